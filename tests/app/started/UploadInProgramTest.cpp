// Publish to the Internet in the started program, driven as a user drives
// it: the command chosen in the menu, the server's address, user name and
// password typed into the options dialog, the program's questions answered
// by clicking their buttons; what arrives on a real FTP server on loopback is
// compared with what a publish to a local folder of the same project writes.

#include "../../publish/UploadPeers.h"
#include "StartedProgram.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"

#include <X11/keysym.h>

#include <map>

namespace uploadinprogramtest
{
namespace
{
using namespace startedtest;
using uploadpeers::EKind;
using uploadpeers::ServerFolder;
using uploadpeers::UploadPeers;

constexpr int boxWidth = 200;
constexpr int boxHeight = 120;
// An opaque box that shows where the page lies on the screen.
constexpr kem::u32 markerColour = 0xffc83296;
const wxPoint markerAt(40, 30);
// The box that the edit deletes.
constexpr kem::u32 doomedColour = 0xff2060c0;
const wxPoint doomedAt(300, 30);
// A box whose background is a picture of the project's folder.
const wxPoint pictureAt(40, 200);

// Every file below folder by its relative path, with its bytes.
std::map<std::string, std::string> filesBelow(const fs::path& folder)
{
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            found[fs::relative(entry.path(), folder).string()] = readFile(entry.path());
    return found;
}

std::vector<std::string> namesOf(const std::map<std::string, std::string>& files)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files)
        names.push_back(name);
    return names;
}

class UploadInProgram : public StartedProgram
{
protected:
    // A project with external CSS whose page holds the marker, the box to
    // delete and a box showing a picture that lies beside the project file.
    void saveProject(const fs::path& path)
    {
        registerModelElementTypes();
        registerPageElementTypes();
        fs::create_directories(path.parent_path());
        const fs::path picture = path.parent_path() / "tile.png";
        fs::copy_file(fs::path(QF_TEST_DATA_DIR) / "images" / "red-2x2.png", picture);
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        project->setUseExternalCSS(true);
        auto* page = static_cast<Diagram*>(project->addPage(nullptr, nullptr, false));
        addColouredBox(page, markerAt.x, markerAt.y, boxWidth, boxHeight, markerColour);
        addColouredBox(page, doomedAt.x, doomedAt.y, boxWidth, boxHeight, doomedColour);
        WebDocumentNode* pictured = addColouredBox(page, pictureAt.x, pictureAt.y, boxWidth, boxHeight, 0xffffffff);
        // As the project file names it: the picture is read when the
        // program opens the project.
        auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        attributes->addInt("BackgroundMode", WebDocumentNode::EBM_IMAGE);
        attributes->addStringW("BackgroundImage", kem::core::utf8ToWide(picture.string().c_str()).c_str());
        const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
        pictured->deserializeAttributes(attributes.get(), &file);
        pictured->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
        pictured->setSizeXInPercent(false, nullptr);
        pictured->setSizeYInPercent(false, nullptr);
        pictured->setPosition(pictureAt.x, pictureAt.y, nullptr);
        pictured->setSize(boxWidth, boxHeight, nullptr);
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(path.string().c_str()), 0));
        UndoManager::destroyInstance();
    }

    // Starts the program with the project and waits for the marker; where
    // the page's top left corner is on the screen.
    std::optional<wxPoint> startWithProject(const fs::path& project)
    {
        saveProject(project);
        const std::optional<wxRect> marker = startShowingBox(project, Main, markerColour, boxWidth, boxHeight);
        return marker ? std::optional(marker->GetTopLeft() - markerAt) : std::nullopt;
    }

    // The shown dialog titled title with a row of count buttons; None when
    // none came. Two windows may carry one title: the warning before an
    // upload shares "Publish" with the progress window of the run that
    // writes the site.
    Window waitForDialogWithButtons(const std::string& title, int count)
    {
        Window window = None;
        if (!waitFor(
                [&]
                {
                    window = dialogTitled(title);
                    return window != None && looksPainted(X.capture(window)) &&
                           buttonInRow(window, 0, count).has_value();
                },
                stepTimeLimit))
            return None;
        return window;
    }

    // Types with keys into dialog and waits until it shows what was typed
    // and has settled.
    void typeInto(Window dialog, const std::function<void()>& keys)
    {
        const wxImage before = X.capture(dialog);
        keys();
        wxImage now;
        ASSERT_TRUE(waitFor(
            [&]
            {
                const wxImage previous = now;
                now = X.capture(dialog);
                return sameImage(previous, now) && !sameImage(before, now);
            },
            stepTimeLimit, std::chrono::milliseconds(300)))
            << "the dialog does not show what was typed";
    }

    // The question titled title with count buttons, answered with the
    // button at index, and gone afterwards.
    void clickAnswer(const std::string& title, int index, int count, const std::string& shot = "")
    {
        const Window dialog = waitForDialogWithButtons(title, count);
        ASSERT_NE(dialog, None) << "no dialog titled \"" << title << "\" with " << count << " buttons\n"
                                << readFile(ErrorLog);
        if (!shot.empty())
            save(X.capture(dialog), shot);
        if (!clickButton(dialog, index, count))
        {
            save(X.capture(dialog), "upload-unclicked.png");
            FAIL() << "\"" << title << "\" takes no click";
        }
        ASSERT_TRUE(waitFor([&] { return dialogTitled(title) != dialog; }, stepTimeLimit))
            << "\"" << title << "\" stays open";
    }

    // Publish to local disk by its shortcut into folder, existing files
    // overwritten with Yes to All.
    void publishToFolder(const fs::path& folder, bool overwrites)
    {
        X.focus(Main);
        X.typeKeys({XK_Control_L}, XK_F5);
        const Window chooser = waitForDialog("Publish to local disk");
        ASSERT_NE(chooser, None) << "no folder dialog\n" << readFile(ErrorLog);
        X.typeText(folder.string());
        X.typeKeys({}, XK_Return);
        if (overwrites)
            clickAnswer("Overwrite file?", 1, 4);
        clickAnswer("Quillfold", 0, 1);
    }

    // File > Publish > Publish to the Internet by the menu's keys; the
    // options dialog answered with the address (only the first time, when
    // the project holds none), the user name and the password typed; the
    // warning, the question whether the password may travel unencrypted and
    // the closing summary answered with their buttons.
    void uploadTo(const std::string& address, const std::string& shotPrefix)
    {
        X.focus(Main);
        X.typeKeys({XK_Alt_L}, XK_f);
        // New, Open, Open Recent File, Save, Save As, Save as Template, then
        // the Publish submenu: Preview, Publish to local disk, Publish to
        // the Internet.
        for (int i = 0; i < 6; ++i)
            X.typeKeys({}, XK_Down);
        X.typeKeys({}, XK_Right);
        X.typeKeys({}, XK_Down);
        X.typeKeys({}, XK_Down);
        X.typeKeys({}, XK_Return);

        const Window options = waitForDialog("Publish to the Internet");
        ASSERT_NE(options, None) << "no upload options dialog\n" << readFile(ErrorLog);
        // The address field has the keyboard with its text selected; each
        // field is filled once the one before shows what was typed.
        if (!address.empty())
            typeInto(options, [&] { X.typeText(address); });
        typeInto(options,
                 [&]
                 {
                     X.typeKeys({}, XK_Tab);
                     X.typeKeys({XK_Control_L}, XK_a);
                     X.typeText(UploadPeers::instance().user());
                 });
        typeInto(options,
                 [&]
                 {
                     X.typeKeys({}, XK_Tab);
                     X.typeText(UploadPeers::instance().password());
                 });
        if (!shotPrefix.empty())
            save(X.capture(options), shotPrefix + "-options.png");
        X.typeKeys({}, XK_Return);
        ASSERT_TRUE(waitUntilDialogGone("Publish to the Internet")) << "the options dialog stays";

        // Cancel, then OK.
        clickAnswer("Publish", 1, 2, shotPrefix.empty() ? "" : shotPrefix + "-warning.png");
        // Yes, No, Cancel.
        clickAnswer("Quillfold", 0, 3, shotPrefix.empty() ? "" : shotPrefix + "-unencrypted.png");
        clickAnswer("Quillfold", 0, 1, shotPrefix.empty() ? "" : shotPrefix + "-summary.png");
    }

    Window Main = None;
};

// The site uploaded from the program holds the bytes of a local publish: the
// page, its style sheet and its picture. After an edit a second upload sends
// what changed and leaves the rest as it was on the server.
TEST_F(UploadInProgram, UploadsTheFilesALocalPublishWritesAndAfterAnEditWhatChanged)
{
    const int port = UploadPeers::instance().port(EKind::Ftp);
    ASSERT_NE(port, 0);
    const ServerFolder server;
    const std::optional<wxPoint> page = startWithProject(Home / "project" / "site.qfdd");
    ASSERT_NE(Main, None) << readFile(ErrorLog);
    ASSERT_TRUE(page) << "the page's boxes are not on the screen\n" << readFile(ErrorLog);
    const fs::path local = Home / "published";
    fs::create_directories(local);

    publishToFolder(local, false);
    const std::map<std::string, std::string> published = filesBelow(local);
    ASSERT_EQ(published.count("index.html"), 1u) << ::testing::PrintToString(namesOf(published));
    // The page, its style sheet and its picture at least.
    ASSERT_GE(published.size(), 3u) << ::testing::PrintToString(namesOf(published));

    uploadTo(server.address(EKind::Ftp), "upload-first");
    EXPECT_EQ(server.files(), published) << UploadPeers::instance().ftpLog(EKind::Ftp);
    const std::map<std::string, long long> firstTimes = server.modificationTimes();

    // The box deleted by a click and the Delete key.
    const wxPoint doomed = *page + doomedAt + wxPoint(boxWidth / 2, boxHeight / 2);
    X.focus(Main);
    X.click(Main, doomed.x, doomed.y);
    X.typeKeys({}, XK_Delete);
    ASSERT_TRUE(waitFor([&] { return boundsOf(X.capture(Main), doomedColour & 0xffffff).IsEmpty(); }, stepTimeLimit))
        << "the box stays on the page";
    save(X.capture(Main), "upload-edited.png");

    publishToFolder(local, true);
    const std::map<std::string, std::string> edited = filesBelow(local);
    ASSERT_NE(edited.at("index.html"), published.at("index.html"));

    uploadTo("", "");
    EXPECT_EQ(server.files(), edited);
    const std::map<std::string, long long> secondTimes = server.modificationTimes();
    for (const auto& [name, bytes] : edited)
    {
        if (bytes == published.at(name))
            EXPECT_EQ(secondTimes.at(name), firstTimes.at(name)) << name << " was sent again unchanged";
        else
            EXPECT_NE(secondTimes.at(name), firstTimes.at(name)) << name;
    }
    closeGivingUpChangesAndExpectCleanEnd(Main);
}
} // namespace

} // namespace uploadinprogramtest
