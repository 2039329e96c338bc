// A password-protected page in the running program: the project holds the
// page with its protection element and the login page, as the editor leaves
// them when the element is placed (the palette and menus offer no tool for
// it; the element comes with project files and pasted copies). The user picks
// the element on the canvas, types a user name and a password into its rows
// of the Properties pane, takes the password back with Ctrl+Z and gives it
// again with Ctrl+Y, saves with Ctrl+S and publishes with Ctrl+F5. PHP's own
// server then runs the published site: without a session the page sends the
// visitor to the login page, a wrong password keeps them out, the right one
// lets them in. Chromium shows the login page it is sent to.

#include "StartedProgram.h"
#include "core/text/kemUtf.h"
#include "elements/forms/LoginPageBuilder.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/php/PhpPeer.h"
#include "model/platform/PasswordHash.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "support/HeadlessChromium.h"
#include "support/TextContains.h"

#include <X11/keysym.h>

namespace passwordprotectioninprogramtest
{
namespace
{
using namespace startedtest;

constexpr kem::u32 markerColour = 0xffc83296;
const wxPoint markerAt(20, 10);
const wxPoint protectionAt(20, 60);
// The protection element's own fill.
constexpr unsigned long protectionGrey = 0x646464;

class PasswordProtectionInProgram : public StartedProgram
{
protected:
    Window Main = None;

    std::string saveProject()
    {
        Diagram* page = nullptr;
        const kem::RefPtr<WebDocument> project = newProjectWithPage(page);
        page->setName(u"index.html");
        page->setTitle(u"Members");
        page->insertText(u"Members only: the minutes of the last meeting.", 0, nullptr);
        addColouredBox(page, markerAt.x, markerAt.y, 60, 20, markerColour);
        auto* protection =
            static_cast<WebDocumentNode*>(createElementByType(ElementType::PasswordProtection, page, nullptr));
        protection->drop();
        protection->setPosition(protectionAt.x, protectionAt.y, nullptr);
        // What placing the element in the editor does to the project.
        page->setFileExtension(u"php", nullptr);
        bool added = false;
        EXPECT_NE(ensureLoginPage(*project, *page, added, nullptr), nullptr);
        const std::string path = (Home / "members.qfdd").string();
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(path.c_str()), 0));
        UndoManager::destroyInstance();
        return path;
    }

    // The lines of text left of the canvas, top to bottom (menu, tool bar,
    // Documents, Properties), once the last of them are the grid's rows of
    // one element: a few rows with empty grid below them (a page's rows fill
    // the pane). Empty when they do not come.
    std::vector<STextLine> shortGridRows(int paneWidth)
    {
        std::vector<STextLine> rows;
        waitFor(
            [&]
            {
                const wxImage shot = X.capture(Main);
                rows.clear();
                for (const auto& [top, line] : linesOfText(shot, paneWidth))
                    rows.push_back(line);
                return !rows.empty() && rows.back().bottom < shot.GetHeight() - 120;
            },
            stepTimeLimit);
        return rows;
    }

    // Whether the value of the row shows text (a name or a hash).
    bool valueShown(const STextLine& row, int valueLeft, int paneWidth)
    {
        const wxImage shot = X.capture(Main);
        const wxRect value(valueLeft, row.top, paneWidth - valueLeft, row.bottom - row.top + 1);
        for (int y = value.y; y <= value.GetBottom(); ++y)
            for (int x = value.x; x <= value.GetRight(); ++x)
                if (shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y) < 3 * 110)
                    return true;
        return false;
    }

    // Text typed into the value of the row whose label lies at labelY: its
    // label selects it, a click on its value opens the value's editor, and
    // Return ends the edit.
    void typeIntoRow(int labelY, int valueX, const std::string& text)
    {
        const unsigned long unselected = X.pixel(Main, 3, labelY).value_or(0);
        X.click(Main, 3, labelY);
        ASSERT_TRUE(waitFor([&] { return X.pixel(Main, 3, labelY).value_or(0) != unselected; }, stepTimeLimit))
            << "the row at " << labelY << " is not selected";
        // The caret shows at the value's left end once its editor has the
        // keyboard.
        const wxRect valueArea(valueX / 2, labelY - 6, valueX / 2, 12);
        const wxImage closedValue = X.capture(Main).GetSubImage(valueArea);
        X.click(Main, valueX, labelY);
        ASSERT_TRUE(
            waitFor([&] { return !sameImage(X.capture(Main).GetSubImage(valueArea), closedValue); }, stepTimeLimit))
            << "the row's editor does not open";
        X.typeKeys({XK_Control_L}, XK_a);
        X.typeText(text);
        X.typeKeys({}, XK_Return);
    }
};
} // namespace

TEST_F(PasswordProtectionInProgram, AUserTypedIntoThePropertiesLogsInToThePublishedPageUnderPhp)
{
    const std::string path = saveProject();
    start({path}, {"QF_NO_SPLASH_WAIT=1"});
    Main = waitForMainWindow();
    ASSERT_NE(Main, None) << readFile(ErrorLog);
    const std::optional<wxRect> marker = waitForBox(Main, markerColour, 60, 20);
    ASSERT_TRUE(marker) << "the page is not on the screen";
    const wxPoint page = marker->GetTopLeft() - markerAt;
    // The Properties pane lies left of the canvas; its values right of the
    // labels' splitter.
    const int paneWidth = page.x - 20;
    const int valueX = paneWidth - 30;
    const int valueLeft = paneWidth / 2 + 10;

    // The element picked on the canvas: the pane shows its rows (its type,
    // the login page, one empty user and password).
    const wxRect element(page + protectionAt, wxSize(170, 30));
    const wxRect inside = wxRect(element).Deflate(1);
    ASSERT_TRUE(waitFor([&] { return boundsOf(X.capture(Main), protectionGrey, inside) == inside; }, stepTimeLimit))
        << "the protection element is not drawn where it lies";
    X.focus(Main);
    X.click(Main, element.x + element.width / 2, element.y + element.height / 2);
    std::vector<STextLine> rows = shortGridRows(paneWidth);
    ASSERT_GE(rows.size(), 3u) << "the element's rows do not show";
    const size_t rowsOfOneUser = rows.size();
    keep(X.capture(Main), "protection-selected.png",
         "The protection element picked on the canvas (dark box below the text); the Properties pane shows its "
         "rows: Type, Password Page (login.php), User 1 and Password 1, empty.");

    // A user: the grid offers one more empty pair once the name is taken.
    const auto middle = [](const STextLine& row) { return (row.top + row.bottom) / 2; };
    typeIntoRow(middle(rows[rows.size() - 2]), valueX, "alice");
    ASSERT_TRUE(waitFor([&] { return (rows = shortGridRows(paneWidth)).size() == rowsOfOneUser + 2; }, stepTimeLimit))
        << "no further user row after the name was typed";
    const auto passwordRow = [&] { return rows[rows.size() - 3]; };
    typeIntoRow(middle(passwordRow()), valueX, "secret");
    // Once the edit is taken, the grid is built anew with no row selected
    // and shows the hash, which runs past the value's end where the six
    // letters typed do not reach.
    ASSERT_TRUE(waitFor(
        [&]
        {
            rows = shortGridRows(paneWidth);
            return rows.size() == rowsOfOneUser + 2 &&
                   X.pixel(Main, 3, middle(passwordRow())) == X.pixel(Main, 3, middle(rows.back())) &&
                   valueShown(passwordRow(), paneWidth - 25, paneWidth);
        },
        stepTimeLimit))
        << "the password row shows no hash";
    keep(X.capture(Main), "protection-user-typed.png",
         "User 1 \"alice\" and the password typed into the Properties pane: the pane shows the password's bcrypt "
         "hash ($2y$...) and offers an empty User 2 and Password 2.");

    // Ctrl+Z takes back the password alone, Ctrl+Y gives it again. The
    // keyboard goes back to the canvas with a click on the element.
    const auto passwordShownAfter = [&](KeySym key, bool shown)
    {
        X.click(Main, element.x + element.width / 2, element.y + element.height / 2);
        X.typeKeys({XK_Control_L}, key);
        return waitFor(
            [&]
            {
                rows = shortGridRows(paneWidth);
                return rows.size() == rowsOfOneUser + 2 &&
                       (shown ? valueShown(passwordRow(), paneWidth - 25, paneWidth)
                              : !valueShown(passwordRow(), valueLeft, paneWidth)) &&
                       valueShown(rows[rows.size() - 4], valueLeft, paneWidth);
            },
            stepTimeLimit);
    };
    ASSERT_TRUE(passwordShownAfter(XK_z, false)) << "Ctrl+Z does not take back the password alone";
    keep(X.capture(Main), "protection-undone.png",
         "After Ctrl+Z: User 1 is still \"alice\", Password 1 is empty again.");
    ASSERT_TRUE(passwordShownAfter(XK_y, true)) << "Ctrl+Y does not give the password again";
    keep(X.capture(Main), "protection-redone.png", "After Ctrl+Y: Password 1 shows the hash again.");

    const std::string before = readFile(path);
    X.typeKeys({XK_Control_L}, XK_s);
    ASSERT_TRUE(waitFor([&] { return readFile(path) != before; }, stepTimeLimit)) << "the project was not saved";
    // The folder chosen for publishing is kept in the project, which then
    // counts as changed once more.
    const fs::path site = Home / "site";
    fs::create_directories(site);
    publishToFolder(Main, site.string(), false);
    closeGivingUpChangesAndExpectCleanEnd(Main);

    // The saved project holds the one login, its password kept as a hash.
    {
        const kem::RefPtr<WebDocument> saved = loadSavedProject(path);
        ASSERT_TRUE(saved);
        const SPasswordProtectionData& logins = saved->getPasswordProtectionData();
        ASSERT_EQ(logins.users.size(), 1u);
        EXPECT_EQ(std::string(kem::core::wideToUtf8(logins.users[0].userName).c_str()), "alice");
        EXPECT_TRUE(isPasswordHash(logins.users[0].password));
    }
    UndoManager::destroyInstance();
    EXPECT_FALSE(contains(readFile(site / "index.php"), "secret"));

    fs::create_directories(Home / "sessions");
    phppeer::PhpServer php(site.string(), (Home / "sessions").string(), (Home / "php.log").string());
    ASSERT_TRUE(php.running()) << readFile(Home / "php.log");
    const phppeer::Visitor visitor((Home / "jar").string());
    auto answer = visitor.get(php.url("/index.php"));
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, php.url("/login.php"));
    EXPECT_FALSE(contains(answer.body, "Members only"));

    answer = visitor.postForm(php.url("/login.php"), {"name=alice", "password=Secret"});
    EXPECT_EQ(answer.location, php.url("/login.php?msg=wrongpassword"));
    EXPECT_EQ(visitor.get(php.url("/index.php")).status, 302) << "a wrong password let the visitor in";

    answer = visitor.postForm(php.url("/login.php"), {"name=alice", "password=secret"});
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, php.url("/index.php"));
    answer = visitor.get(php.url("/index.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(contains(answer.body, "Members only")) << answer.body;

    // Chromium, sent to the login page by the protected one, and shown the
    // wrong-password note.
    const chromiumtest::SDomDump sent =
        chromiumtest::dumpDom(Home.string(), php.url("/index.php"), (Home / "chromium.txt").string(), 800, 600);
    EXPECT_TRUE(sent.exitedCleanly()) << readFile(Home / "chromium.txt");
    EXPECT_TRUE(contains(sent.dom, "name=\"password\"")) << sent.dom;
    EXPECT_FALSE(contains(sent.dom, "Members only"));
    const chromiumtest::SDomDump refused = chromiumtest::dumpDom(Home.string(), php.url("/login.php?msg=wrongpassword"),
                                                                 (Home / "chromium.txt").string(), 800, 600);
    EXPECT_TRUE(contains(refused.dom, "<span style=\"color:red; font-size:12pt;\">Wrong password!</span>"))
        << refused.dom;
    for (const auto& [address, name, caption] :
         {std::tuple{std::string("/index.php"), std::string("protection-chromium-login.png"),
                     std::string("Chromium opening the published index.php without a session: sent to login.php, the "
                                 "login form the editor made (Name, Password, OK).")},
          std::tuple{std::string("/login.php?msg=wrongpassword"), std::string("protection-chromium-wrong.png"),
                     std::string("Chromium on login.php after a wrong password: the red \"Wrong password!\" the login "
                                 "page's script adds above its last input, the OK button.")}})
    {
        EXPECT_TRUE(chromiumtest::screenshot(Home.string(), php.url(address), (Results / name).string(),
                                             (Home / "chromium.txt").string(), 800, 600))
            << readFile(Home / "chromium.txt");
        keepResult(name, caption);
    }
    // The note is there to be read: red letters in the browser's picture.
    wxImage refusedShot;
    ASSERT_TRUE(refusedShot.LoadFile(wxString::FromUTF8((Results / "protection-chromium-wrong.png").string()),
                                     wxBITMAP_TYPE_PNG));
    const wxRect red = boundsOf(refusedShot, 0xff0000);
    EXPECT_GE(red.GetHeight(), 8) << "\"Wrong password!\" does not show";
    EXPECT_GE(red.GetWidth(), 60) << "\"Wrong password!\" does not show";
}

} // namespace passwordprotectioninprogramtest
