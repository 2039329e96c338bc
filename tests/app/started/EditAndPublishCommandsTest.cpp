// The edit and publish commands of the started program, driven as a user
// drives them: an element selected with the mouse, copied, pasted, cut and
// the steps undone with the keyboard's shortcuts; the site published into a
// folder through the folder dialog and the overwrite question, its page
// read and opened in headless Chromium; the preview handed to the
// desktop's browser; the site uploaded to a real FTP server on loopback.

#include "StartedProgram.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "support/HeadlessChromium.h"

#include <X11/keysym.h>

#include <set>

namespace editandpublishcommandstest
{
namespace
{
using namespace startedtest;

constexpr int boxWidth = 200;
constexpr int boxHeight = 120;
// An opaque box that shows where the page lies on the screen.
constexpr kem::u32 markerColour = 0xffc83296;
const wxPoint markerAt(40, 30);
// The box that is copied.
constexpr kem::u32 glassColour = 0xff2060c0;
const wxPoint glassAt(300, 30);

class EditAndPublishCommands : public StartedProgram
{
protected:
    // A project whose one page holds the marker and the glass box and lists
    // the boxes the browser laid out; saved at path.
    void saveProject(const fs::path& path)
    {
        registerModelElementTypes();
        registerPageElementTypes();
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        auto* page = static_cast<Diagram*>(project->addPage(nullptr, nullptr, false));
        page->setHeadCode(kem::core::stringw(chromiumtest::boxListingScript().c_str()));
        for (const auto& [at, colour] : {std::pair{markerAt, markerColour}, std::pair{glassAt, glassColour}})
            addColouredBox(page, at.x, at.y, boxWidth, boxHeight, colour);
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(path.string().c_str()), 0));
        UndoManager::destroyInstance();
    }

    // Starts the program with the project and waits for the marker; where
    // the page's top left corner is on the screen.
    std::optional<wxPoint> startWithProject(const fs::path& project, const std::vector<std::string>& environment = {})
    {
        saveProject(project);
        const std::optional<wxRect> marker =
            startShowingBox(project, Main, markerColour, boxWidth, boxHeight, environment);
        return marker ? std::optional(marker->GetTopLeft() - markerAt) : std::nullopt;
    }

    Window Main = None;
};

// The ids of the glass box and its copies in a published page, in order.
std::vector<std::string> glassIds(const std::string& html)
{
    std::vector<std::string> ids;
    const std::string style = "width:200px; min-height:120px; background-color:#2060C0; \" id=\"";
    for (std::size_t at = html.find(style); at != std::string::npos; at = html.find(style, at + 1))
    {
        const std::size_t begin = at + style.size();
        ids.push_back(html.substr(begin, html.find('"', begin) - begin));
    }
    return ids;
}

// Boxes of the glass box's size and place among what the browser laid out.
std::vector<std::string> glassBoxesInBrowser(const std::string& dom)
{
    std::vector<std::string> found;
    const std::string open = "<pre id=\"boxes\">";
    const std::size_t begin = dom.find(open);
    if (begin == std::string::npos)
        return found;
    std::istringstream lines(dom.substr(begin + open.size(), dom.find("</pre>", begin) - begin - open.size()));
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream fields(line);
        std::string id;
        chromiumtest::SBox box;
        if (fields >> id >> box.x1 >> box.y1 >> box.x2 >> box.y2 && box.x1 == glassAt.x && box.y1 == glassAt.y &&
            box.x2 - box.x1 == boxWidth && box.y2 - box.y1 == boxHeight)
            found.push_back(id);
    }
    return found;
}

// Copy and two pastes make two copies with ids of their own; undo takes one
// paste away, and a cut goes with its undo. Each state is published into a
// folder (the first run into one typed into the folder dialog, the later
// ones overwriting it after asking), and the last opens in Chromium with
// the boxes where the canvas has them.
TEST_F(EditAndPublishCommands, CopiesPastesCutsAndUndoesAsThePublishedPagesShow)
{
    const std::optional<wxPoint> page = startWithProject(Home / "project" / "site.qfdd");
    ASSERT_NE(Main, None) << readFile(ErrorLog);
    ASSERT_TRUE(page) << "the page's boxes are not on the screen";
    const wxPoint glass = *page + glassAt + wxPoint(boxWidth / 2, boxHeight / 2);
    const wxPoint empty = *page + glassAt + wxPoint(boxWidth / 2, boxHeight + 100);
    const fs::path site = Home / "published";
    fs::create_directories(site);
    const fs::path index = site / "index.html";

    // The first run goes into the folder typed; choosing it is an undo step
    // of its own, before the clipboard's.
    publishToFolder(Main, site.string(), false);
    const std::vector<std::string> original = glassIds(readFile(index));
    ASSERT_EQ(original.size(), 1u) << readFile(index);

    // Selected with a click, which gives the canvas the keyboard; pasted
    // onto the page, selected by a click on an empty place of it.
    X.focus(Main);
    X.click(Main, glass.x, glass.y);
    X.typeKeys({XK_Control_L}, XK_c);
    X.click(Main, empty.x, empty.y);
    X.typeKeys({XK_Control_L}, XK_v);
    X.typeKeys({XK_Control_L}, XK_v);
    publishToFolder(Main, "", true);
    save(X.capture(Main), "app-pasted-twice.png");
    const std::vector<std::string> pasted = glassIds(readFile(index));
    ASSERT_EQ(pasted.size(), 3u) << readFile(index);
    EXPECT_EQ(pasted.front(), original.front());
    EXPECT_EQ(std::set<std::string>(pasted.begin(), pasted.end()).size(), 3u) << "the copies share ids";

    // The main window has the keyboard again once a dialog has gone.
    X.focus(Main);
    X.typeKeys({XK_Control_L}, XK_z);
    publishToFolder(Main, "", true);
    const std::vector<std::string> undone = glassIds(readFile(index));
    EXPECT_EQ(undone, std::vector<std::string>(pasted.begin(), pasted.begin() + 2));

    // The top one of the boxes lying on each other goes with the cut.
    X.focus(Main);
    X.click(Main, glass.x, glass.y);
    X.typeKeys({XK_Control_L}, XK_x);
    publishToFolder(Main, "", true);
    EXPECT_EQ(glassIds(readFile(index)), std::vector<std::string>(pasted.begin(), pasted.begin() + 1));

    X.focus(Main);
    X.typeKeys({XK_Control_L}, XK_z);
    publishToFolder(Main, "", true);
    EXPECT_EQ(glassIds(readFile(index)), undone);

    const std::string errors = (Home / "chromium-errors.txt").string();
    const chromiumtest::SDomDump shown = chromiumtest::dumpDom(Home.string(), index.string(), errors, 800, 600);
    ASSERT_TRUE(shown.exitedCleanly()) << readFile(errors);
    EXPECT_EQ(glassBoxesInBrowser(shown.dom), undone) << shown.dom;
    closeGivingUpChangesAndExpectCleanEnd(Main);
}

// fs::path's text percent-encoded as a file URL's path: every byte but the
// unreserved ones and "/".
std::string fileUrl(const fs::path& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : path.string())
    {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            url += static_cast<char>(c);
        else
            url += {'%', hex[c >> 4], hex[c & 15]};
    }
    return url;
}

// Preview opens the page in the desktop's browser through an encoded file
// URL of the written page.
TEST_F(EditAndPublishCommands, PreviewOpensTheWrittenPageInTheDesktopsBrowser)
{
    // The desktop's browser for web pages is a script of the test's that
    // writes down what it was handed.
    const fs::path opened = Home / "opened.txt";
    const fs::path browser = Home / "browser";
    {
        std::ofstream script(browser);
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << opened.string() << "'\n";
    }
    fs::permissions(browser, fs::perms::owner_all);
    fs::create_directories(Home / "data" / "applications");
    {
        std::ofstream entry(Home / "data" / "applications" / "qf-test-browser.desktop");
        entry << "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" << browser.string()
              << " %u\nMimeType=text/html;x-scheme-handler/file;\nNoDisplay=true\n";
    }
    fs::create_directories(Home / "config");
    {
        std::ofstream list(Home / "config" / "mimeapps.list");
        list << "[Default Applications]\ntext/html=qf-test-browser.desktop\n"
                "x-scheme-handler/file=qf-test-browser.desktop\n";
    }
    // A temporary folder whose name needs encoding in a URL.
    const fs::path cache = Home / "cache dir #1 ü%";
    const std::optional<wxPoint> page = startWithProject(
        Home / "project" / "site.qfdd", {"BROWSER=" + browser.string(), "XDG_CACHE_HOME=" + cache.string()});
    ASSERT_NE(Main, None) << readFile(ErrorLog);
    ASSERT_TRUE(page) << "the page's boxes are not on the screen";

    X.focus(Main);
    X.typeKeys({}, XK_F5);
    std::string url;
    ASSERT_TRUE(waitFor(
        [&]
        {
            url = readFile(opened);
            return !url.empty() && url.back() == '\n';
        },
        stepTimeLimit))
        << "no browser was started\n"
        << readFile(ErrorLog);
    url.pop_back();
    // The desktop's opener hands a local page to the browser as a file URL
    // or as the path it decodes from one; either way the page is the one
    // written, found through a folder name that needs encoding.
    const fs::path written = cache / "quillfold" / "quillfold_preview" / "index.html";
    if (url.rfind("file://", 0) == 0)
        EXPECT_EQ(url, fileUrl(written));
    else
        EXPECT_EQ(url, written.string());
    EXPECT_NE(readFile(written).find("boxes"), std::string::npos) << written;

    closeAndExpectCleanEnd(Main);
}
} // namespace

} // namespace editandpublishcommandstest
