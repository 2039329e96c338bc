// The navigation menu in the running program, used as a user uses it: its
// palette tool inserts it where the canvas is clicked, clicks on its "Edit
// text here" placeholders add entries and typing names them, the keyboard's
// undo and redo take one step each, the project is saved and read back, and
// the published page opens in headless Chromium, where hovering an entry
// opens its pane. Screenshots of each stage go to the test results.

#include "StartedProgram.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "elements/menu/WebDocumentNodeMenu.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "model/page/Diagram.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "support/HeadlessChromium.h"

#include <X11/keysym.h>

#include <cstring>

namespace menuinprogramtest
{
namespace
{
using namespace startedtest;

constexpr int boxWidth = 200;
constexpr int boxHeight = 120;
constexpr kem::u32 markerColour = 0xffc83296;
// The marker lies below where the menu goes.
const wxPoint markerAt(40, 300);
// Where the menu is inserted, on the page.
const wxPoint menuAt(40, 40);

class MenuInProgram : public StartedProgram
{
protected:
    // Within 6 per channel: the gradient's rows step between its colours.
    bool pixelNear(const wxImage& shot, wxPoint at, kem::u32 rgb) const
    {
        const auto near = [](int a, kem::u32 b) { return std::abs(a - static_cast<int>(b & 0xff)) <= 6; };
        return at.x >= 0 && at.y >= 0 && at.x < shot.GetWidth() && at.y < shot.GetHeight() &&
               near(shot.GetRed(at.x, at.y), rgb >> 16) && near(shot.GetGreen(at.x, at.y), rgb >> 8) &&
               near(shot.GetBlue(at.x, at.y), rgb);
    }

    // The menu's part of the canvas, with room for its panes.
    wxImage menuArea() const
    {
        const wxImage shot = X.capture(Main);
        const wxRect area(Page + menuAt - wxPoint(5, 5), wxSize(420, 200));
        return shot.IsOk() ? shot.GetSubImage(area.Intersect(wxRect(shot.GetSize()))) : wxImage();
    }

    // Does what act does and waits until the canvas shows the menu changed:
    // the program has handled it before the next input arrives.
    void andWaitForChange(const std::function<void()>& act)
    {
        const wxImage before = menuArea();
        act();
        const auto differs = [&]
        {
            const wxImage now = menuArea();
            return now.IsOk() && before.IsOk() &&
                   std::memcmp(now.GetData(), before.GetData(), static_cast<std::size_t>(now.GetWidth()) *
                                                                  static_cast<std::size_t>(now.GetHeight()) * 3) != 0;
        };
        EXPECT_TRUE(waitFor(differs, stepTimeLimit)) << "the menu did not change";
    }

    // A click at a page point, then the key presses of text.
    void clickAndType(wxPoint at, const std::string& text)
    {
        andWaitForChange([&] { X.click(Main, Page.x + at.x, Page.y + at.y); });
        andWaitForChange([&] { X.typeText(text); });
    }

    // The menu of the project saved at path: its entries' texts, sub-entries
    // in brackets after their entry, and its padding.
    static std::string entriesSavedIn(const fs::path& path)
    {
        const kem::RefPtr<WebDocument> project = loadSavedProject(path);
        if (!project)
            return "not loaded";
        WebHierarchicalElement* menu = project->findFirstOfType(ElementType::Menu, true);
        if (!menu)
            return "no menu";
        std::string listed;
        for (WebHierarchicalElement* child : menu->getChildren())
        {
            const auto* entry = WebDocumentNodeMenuEntry::asEntry(child);
            if (!entry)
                continue;
            listed += (listed.empty() ? "" : " ") + std::string(kem::core::wideToUtf8(entry->getText()).c_str());
            std::string rows;
            for (WebHierarchicalElement* grandChild : entry->getChildren())
                if (const auto* row = WebDocumentNodeMenuEntry::asEntry(grandChild))
                    rows += (rows.empty() ? "" : " ") + std::string(kem::core::wideToUtf8(row->getText()).c_str());
            if (!rows.empty())
                listed += " [" + rows + "]";
        }
        listed += ", padding " + std::to_string(static_cast<WebDocumentNodeMenu*>(menu)->getPadding());
        UndoManager::destroyInstance();
        return listed;
    }

    Window Main = None;
    wxPoint Page;
};
} // namespace

TEST_F(MenuInProgram, InsertedWithItsToolFilledByClicksSavedAndPublished)
{
    const fs::path projectPath = Home / "project" / "site.qfdd";
    ASSERT_TRUE(saveProjectWithBox(projectPath, markerAt, boxWidth, boxHeight, markerColour));
    start({projectPath.string()}, {"QF_NO_SPLASH_WAIT=1"});
    Main = waitForMainWindow();
    ASSERT_NE(Main, None) << readFile(ErrorLog);
    const std::optional<wxRect> marker = waitForBox(Main, markerColour, boxWidth, boxHeight);
    ASSERT_TRUE(marker) << "the page is not on the screen";
    Page = marker->GetTopLeft() - markerAt;

    // The palette's tool, then a click on the page: the menu lies there,
    // selected, its grey border at its corner and its placeholder shown.
    wxImage shot = X.capture(Main);
    save(shot, "menu-0-started.png");
    const std::optional<wxPoint> tool = paletteRowOf(shot, ElementType::Menu);
    ASSERT_TRUE(tool) << "no menu tool in the palette";
    X.click(Main, tool->x, tool->y);
    X.click(Main, Page.x + menuAt.x, Page.y + menuAt.y);
    const bool inserted = waitFor(
        [&]
        {
            shot = X.capture(Main);
            // The bar's gradient ends light grey above its bottom border.
            return pixelNear(shot, Page + menuAt + wxPoint(300, 35), 0xe5e5e5);
        },
        stepTimeLimit);
    save(shot, "menu-1-inserted.png");
    ASSERT_TRUE(inserted) << "no menu bar on the canvas";

    // The Properties pane shows the menu's rows: its two pane colours have
    // swatches on neighbouring rows, four rows below "Padding". A padding
    // typed there widens the space before the placeholder; undo and redo
    // take it back and bring it again.
    // A swatch: rows of 8 to 30 pixels of its colour starting at one x.
    std::vector<std::pair<int, int>> swatchRows; // (x, y)
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0, run = 0; x < Page.x - 40; ++x)
        {
            const bool pane = shot.GetRed(x, y) == 0xe6 && shot.GetGreen(x, y) == 0xe6 && shot.GetBlue(x, y) == 0xe6;
            run = pane ? run + 1 : 0;
            const bool ends = pane && (x + 1 == Page.x - 40 || !(shot.GetRed(x + 1, y) == 0xe6 &&
                                                                  shot.GetGreen(x + 1, y) == 0xe6 &&
                                                                  shot.GetBlue(x + 1, y) == 0xe6));
            if (ends && run >= 8 && run <= 30)
                swatchRows.emplace_back(x - run + 1, y);
        }
    ASSERT_FALSE(swatchRows.empty()) << "no pane colour rows in the Properties pane";
    // The first swatch's rows, then the next swatch's at the same x.
    const int swatchX = swatchRows.front().first;
    std::vector<int> tops;
    int previous = -10;
    for (const auto& [x, y] : swatchRows)
        if (x == swatchX)
        {
            if (y != previous + 1)
                tops.push_back(y);
            previous = y;
        }
    ASSERT_GE(tops.size(), 2u) << "the two pane colour rows are not side by side";
    const int rowHeight = tops[1] - tops[0];
    ASSERT_GT(rowHeight, 10);
    const wxPoint paddingValue(swatchX + 60, tops[0] + 5 - 4 * rowHeight);
    andWaitForChange(
        [&]
        {
            X.click(Main, paddingValue.x, paddingValue.y);
            X.typeKeys({XK_Control_L}, XK_a);
            X.typeText("25");
            X.typeKeys({}, XK_Return);
        });
    save(X.capture(Main), "menu-1b-padding-typed.png");
    // Back to the canvas, by a click on the selected menu left of its
    // placeholder: that changes nothing.
    X.click(Main, Page.x + menuAt.x + 10, Page.y + menuAt.y + 19);
    andWaitForChange([&] { X.typeKeys({XK_Control_L}, XK_z); });
    andWaitForChange([&] { X.typeKeys({XK_Control_L}, XK_y); });

    // The placeholder's first letters lie 2P = 50 pixels in; typing replaces
    // "Edit text here". The next ones lie further right, where 250 pixels in
    // still is for entries of a few letters.
    const int barMiddle = menuAt.y + 19;
    clickAndType(wxPoint(menuAt.x + 60, barMiddle), "Home");
    clickAndType(wxPoint(menuAt.x + 250, barMiddle), "Products");
    // The first entry selected opens its pane below it, with its own
    // placeholder row P pixels in and below the bar (25 each).
    andWaitForChange([&] { X.click(Main, Page.x + menuAt.x + 40, Page.y + barMiddle); });
    clickAndType(wxPoint(menuAt.x + 60, menuAt.y + 38 + 31), "News");
    clickAndType(wxPoint(menuAt.x + 60, menuAt.y + 38 + 31 + 26), "Archive");
    save(X.capture(Main), "menu-2-entries-typed.png");

    // One undo takes the whole word typed last away, back to the text it
    // replaced; redo brings it back.
    // Ending the text editing shows as a change only when the caret was in
    // the visible half of its blink; the undo after it always does.
    X.typeKeys({}, XK_Escape);
    andWaitForChange([&] { X.typeKeys({XK_Control_L}, XK_z); });
    save(X.capture(Main), "menu-3-undone.png");
    X.typeKeys({XK_Control_L}, XK_s);
    ASSERT_TRUE(waitFor([&] { return entriesSavedIn(projectPath) == "Home [News Edit text here] Products, padding 25"; },
                        stepTimeLimit))
        << entriesSavedIn(projectPath);
    andWaitForChange([&] { X.typeKeys({XK_Control_L}, XK_y); });
    save(X.capture(Main), "menu-4-redone.png");

    X.typeKeys({XK_Control_L}, XK_s);
    ASSERT_TRUE(waitFor([&] { return entriesSavedIn(projectPath) == "Home [News Archive] Products, padding 25"; }, stepTimeLimit))
        << entriesSavedIn(projectPath);

    // Published into a folder and opened in Chromium with the first entry
    // hovered.
    const fs::path site = Home / "published";
    fs::create_directories(site);
    X.focus(Main);
    X.typeKeys({XK_Control_L}, XK_F5);
    const Window folderDialog = waitForDialog("Publish to local disk");
    ASSERT_NE(folderDialog, None);
    X.typeText(site.string());
    X.typeKeys({}, XK_Return);
    ASSERT_TRUE(waitUntilDialogGone("Publish to local disk"));
    const Window done = waitForDialog("Quillfold");
    ASSERT_NE(done, None);
    EXPECT_TRUE(clickButton(done, 0, 1));
    ASSERT_TRUE(waitUntilDialogGone("Quillfold"));
    const fs::path index = site / "index.html";
    std::string html = readFile(index);
    ASSERT_NE(html.find("qfd_menu.js"), std::string::npos) << html;
    ASSERT_TRUE(fs::exists(site / "qfd_images" / "qfd_menu.js"));
    const std::size_t entryAt = html.find("id=\"menuentry_");
    ASSERT_NE(entryAt, std::string::npos) << html;
    const std::string entryId = html.substr(entryAt + 4, html.find('"', entryAt + 4) - entryAt - 4);
    html.insert(html.rfind("</body>"), "<pre id=\"probe\"></pre><script>\n"
                                       "const e = document.getElementById('" + entryId + "');\n"
                                       "e.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));\n"
                                       "const p = Array.from(document.querySelectorAll('div')).find((d) => "
                                       "d.id.endsWith('_pane') && getComputedStyle(d).visibility == 'visible');\n"
                                       "document.getElementById('probe').textContent = p ? p.textContent : 'none';\n"
                                       "</script>\n");
    std::ofstream(index) << html;
    const std::string errors = (Home / "chromium-errors.txt").string();
    const chromiumtest::SDomDump shown = chromiumtest::dumpDom(
        Home.string(), index.string(), errors, 800, 600, {"--screenshot=" + (Results / "menu-5-chromium.png").string()});
    ASSERT_TRUE(shown.exitedCleanly()) << readFile(errors);
    EXPECT_NE(shown.dom.find("News"), std::string::npos) << shown.dom;
    EXPECT_NE(shown.dom.find("Archive</pre>"), std::string::npos) << shown.dom;
    // Choosing the folder changed the project again.
    closeGivingUpChangesAndExpectCleanEnd(Main);
}

} // namespace menuinprogramtest
