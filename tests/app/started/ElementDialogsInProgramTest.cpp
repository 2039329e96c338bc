// The element dialogs of the started program under a window manager, driven
// as a user drives them: the breakpoint editor from the canvas's context
// menu, whose narrower width shows on the canvas at a phone's width and in
// Chromium, and goes with one Ctrl+Z; the styled-button chooser that opens
// before a button is inserted; the HTML code dialog, whose attribute and CSS
// rule reach the published page and whose Cancel keeps what was there.
// Screenshots of each stage go to the test results (and, with QF_SHOTS_DIR
// set, there too, with a line of captions.txt each).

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

#include <cstdlib>

namespace elementdialogsinprogramtest
{
namespace
{
using namespace startedtest;

constexpr int boxWidth = 300;
constexpr int boxHeight = 120;
// The Width override's value below the 480 px breakpoint.
constexpr int narrowWidth = 150;
constexpr unsigned long boxColour = 0x2060c0;
const wxPoint boxAt(40, 30);
// The red tint of the chooser's grey looks; no look of the first row has it.
constexpr unsigned long redLook = 0xc00000;
constexpr unsigned long outlineColour = 0xff0000;

class ElementDialogsInProgram : public StartedProgram
{
protected:
    // A responsive page with the box, listing the boxes the browser laid
    // out.
    void saveProject(const fs::path& path)
    {
        registerModelElementTypes();
        registerPageElementTypes();
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        auto* page = static_cast<Diagram*>(project->addPage(nullptr, nullptr, true));
        page->setHeadCode(kem::core::stringw(chromiumtest::boxListingScript().c_str()));
        addColouredBox(page, boxAt.x, boxAt.y, boxWidth, boxHeight, 0xff000000 | boxColour);
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(path.string().c_str()), 0));
        UndoManager::destroyInstance();
    }

    // Starts the program with the project under the window manager; where
    // the box shows in the main window.
    std::optional<wxRect> startWithProject()
    {
        if (!startWindowManager())
        {
            ADD_FAILURE() << Manager->output();
            return std::nullopt;
        }
        const fs::path project = Home / "project" / "site.qfdd";
        saveProject(project);
        return startShowingBox(project, Main, boxColour, boxWidth, boxHeight);
    }

    // The box selected with a click, its context menu opened with a right
    // click and its entry upPresses from the bottom taken: the dialog
    // titled title, or None.
    Window openFromContextMenu(const wxRect& box, int upPresses, const std::string& title)
    {
        const wxPoint at(box.x + 20, box.y + 20);
        X.focus(Main);
        X.click(Main, at.x, at.y);
        if (!clickOpeningMenu(Main, at.x, at.y, 3))
            return None;
        press(XK_Up, upPresses);
        press(XK_Return);
        return waitForDialog(title);
    }

    // Whether the box shows width pixels wide on the page, whose top left
    // corner is at page: the Properties pane's colour swatch has its colour
    // too.
    bool waitForBoxWidth(const wxPoint& page, int width)
    {
        return waitFor(
            [&]
            {
                const wxRect shown = boundsOf(X.capture(Main), boxColour, wxRect(page, wxSize(600, 400)));
                return shown.GetWidth() == width && shown.GetHeight() == boxHeight;
            },
            stepTimeLimit);
    }

    Window Main = None;
};

// The first row of the property grid in the breakpoint dialog: the grid is
// the white area left of the override buttons, and a row is white space
// above a row line; its middle's height and the grid's left and right
// edges, or none while the grid has no row.
std::optional<std::pair<int, wxRect>> firstGridRow(const wxImage& shot)
{
    const int w = shot.GetWidth();
    const int h = shot.GetHeight();
    const wxRect grid = boundsOf(shot, 0xffffff, wxRect(0, h / 4, w * 3 / 4, h / 2));
    if (grid.IsEmpty())
        return std::nullopt;
    const int x = grid.GetRight() - 3;
    const auto white = [&](int y)
    { return shot.GetRed(x, y) == 255 && shot.GetGreen(x, y) == 255 && shot.GetBlue(x, y) == 255; };
    // From the grid's bottom up to the first row's line, all white.
    int y = grid.GetBottom();
    while (y > 0 && white(y))
        --y;
    const int line = y;
    if (std::abs(line - grid.y) > 30)
        return std::nullopt;
    while (y > 0 && !white(y) && line - y < 3)
        --y;
    int top = y;
    while (top > 0 && white(top))
        --top;
    if (y - top < 8)
        return std::nullopt;
    return std::pair{(top + line) / 2, grid};
}

// The width of the element with that id as the browser laid the page out
// in a view width pixels wide, with its screenshot kept at shot. Chromium
// makes no window narrower than 500 pixels: the page is shown in a frame
// that wide of a page of the test's (the frame's width is the width its
// media queries see), which copies the page's list of boxes out.
double widthInBrowser(const fs::path& home, const fs::path& page, const std::string& id, int width,
                      const fs::path& shot)
{
    const fs::path framing = home / ("framed-" + std::to_string(width) + ".html");
    std::ofstream(framing) << "<!DOCTYPE html>\n<html><body style=\"margin:0\">\n"
                           << "<iframe id=\"view\" src=\"file://" << page.string() << "\" width=\"" << width
                           << "\" height=\"600\" style=\"border:0; display:block\"></iframe>\n"
                           << "<script>\ndocument.getElementById('view').addEventListener('load', function () {\n"
                           << "  const out = document.createElement('pre');\n  out.id = 'boxes';\n"
                           << "  out.textContent = this.contentDocument.getElementById('boxes').textContent;\n"
                           << "  document.body.appendChild(out);\n});\n</script>\n</body></html>\n";
    const std::string errors = (home / "chromium-errors.txt").string();
    const chromiumtest::SDomDump shown =
        chromiumtest::dumpDom(home.string(), framing.string(), errors, std::max(width, 800), 600,
                              {"--allow-file-access-from-files", "--screenshot=" + shot.string()});
    EXPECT_TRUE(shown.exitedCleanly()) << readFile(errors);
    const auto boxes = chromiumtest::listedBoxes(shown.dom);
    const auto found = boxes.find(id);
    if (found == boxes.end())
    {
        ADD_FAILURE() << "no box " << id << " in\n" << shown.dom;
        return -1;
    }
    return found->second.x2 - found->second.x1;
}

// The id the published page gives the box.
std::string boxId(const std::string& html)
{
    const std::string style = "background-color:#2060C0; \" id=\"";
    const std::size_t at = html.find(style);
    if (at == std::string::npos)
        return {};
    const std::size_t begin = at + style.size();
    return html.substr(begin, html.find('"', begin) - begin);
}

// A breakpoint at 480 px with a narrower width, added in the dialog the
// context menu opens: the canvas at the 414 px preset shows the box that
// narrow, one Ctrl+Z takes the whole dialog back and Ctrl+Y brings it again;
// published, Chromium lays the box out narrow in a view 414 px wide and at
// its own width in one of 800 px.
TEST_F(ElementDialogsInProgram, BreakpointNarrowsTheBoxOnAPhoneOnCanvasAndInChromium)
{
    const std::optional<wxRect> box = startWithProject();
    ASSERT_NE(Main, None) << readFile(ErrorLog);
    ASSERT_TRUE(box) << "the box is not on the screen";

    // "Edit Breakpoints...", above "HTML Code..." and "Show outlines".
    const Window dialog = openFromContextMenu(*box, 3, "Breakpoints for this element");
    ASSERT_NE(dialog, None) << "no breakpoint editor";
    keep(screen(), "breakpoints-opened.png", "The breakpoint editor, opened from the box's context menu");

    // The keyboard starts on "+", the list being empty.
    press(XK_space);
    answer("Add...",
           [&](Window)
           {
               X.typeKeys({XK_Control_L}, XK_a);
               X.typeText("480");
               press(XK_Return);
           });
    const wxImage added = settled(dialog);
    // "Add..." of the overrides, past "-", "Edit..." and the grid.
    press(XK_Tab, 4);
    press(XK_space);
    ASSERT_TRUE(waitFor([&] { return !sameImage(X.capture(dialog), added); }, stepTimeLimit)) << "no override menu";
    keep(screen(), "breakpoints-override-menu.png", "Breakpoint 480 added; the Add... menu of overrides");
    // "Width", the second entry.
    press(XK_Down, 2);
    press(XK_Return);
    std::optional<std::pair<int, wxRect>> row;
    ASSERT_TRUE(waitFor([&] { return (row = firstGridRow(settled(dialog))).has_value(); }, stepTimeLimit))
        << "no Width row in the grid";
    const auto& [rowY, grid] = *row;
    // Its label selects the row; a click into its value then opens its text.
    // The menu gone, the dialog takes the pointer again once it has
    // painted what the menu covered.
    const wxImage unselected = settled(dialog);
    X.click(dialog, grid.x + 10, rowY);
    ASSERT_TRUE(waitFor([&] { return !sameImage(X.capture(dialog), unselected); }, stepTimeLimit))
        << "the Width row is not selected";
    const wxImage selected = settled(dialog);
    X.click(dialog, grid.x + grid.width / 2, rowY);
    ASSERT_TRUE(waitFor([&] { return !sameImage(X.capture(dialog), selected); }, stepTimeLimit))
        << "the Width value does not open for typing";
    X.typeKeys({XK_Control_L}, XK_a);
    X.typeText(std::to_string(narrowWidth));
    press(XK_Return);
    keep(settled(dialog), "breakpoints-width-150.png", "The Width override of breakpoint 480 set to 150");
    ASSERT_TRUE(clickButton(dialog, 1, 2));
    ASSERT_TRUE(waitUntilDialogGone("Breakpoints for this element"));

    // The device-width bar under the canvas: its preset list, then the
    // fourth preset below "Desktop", "Apple iPhone 11" at 414 px.
    const wxPoint pageAt = box->GetTopLeft() - boxAt;
    const int presetsY = X.size(Main)->second - 26;
    ASSERT_TRUE(clickOpeningMenu(Main, pageAt.x + 30, presetsY, 1)) << "the preset list does not open";
    press(XK_Down, 4);
    press(XK_Return);
    ASSERT_TRUE(waitForBoxWidth(pageAt, narrowWidth)) << "the box is not narrower at 414 px";
    keep(screen(), "breakpoints-canvas-414.png", "At the 414 px preset the canvas shows the box 150 px wide");

    // A click on an empty place of the page gives the canvas the keyboard.
    X.focus(Main);
    X.click(Main, box->x + 20, box->GetBottom() + 60);
    X.typeKeys({XK_Control_L}, XK_z);
    ASSERT_TRUE(waitForBoxWidth(pageAt, boxWidth)) << "Ctrl+Z does not take the dialog back";
    keep(screen(), "breakpoints-undone.png", "One Ctrl+Z: the box is 300 px wide again at 414 px");
    X.typeKeys({XK_Control_L}, XK_y);
    ASSERT_TRUE(waitForBoxWidth(pageAt, narrowWidth)) << "Ctrl+Y does not bring the breakpoint back";

    const fs::path site = Home / "published";
    fs::create_directories(site);
    publishToFolder(Main, site.string(), false);
    const fs::path index = site / "index.html";
    const std::string id = boxId(readFile(index));
    ASSERT_FALSE(id.empty()) << readFile(index);
    const fs::path phone = Results / "breakpoints-chromium-414.png";
    const fs::path desktop = Results / "breakpoints-chromium-800.png";
    EXPECT_NEAR(widthInBrowser(Home, index, id, 414, phone), narrowWidth, 1);
    EXPECT_NEAR(widthInBrowser(Home, index, id, 800, desktop), boxWidth, 1);
    for (const auto& [path, caption] :
         {std::pair{phone, "The published page in Chromium 414 px wide: the box is 150 px wide"},
          std::pair{desktop, "The published page in Chromium 800 px wide: the box keeps its 300 px"}})
    {
        wxImage shot;
        if (shot.LoadFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG))
            keep(shot, path.filename().string(), caption);
    }
    closeGivingUpChangesAndExpectCleanEnd(Main);
}

// The Shape tool and a click on the page open the chooser first: a red look
// chosen there is the look of the button inserted; Cancel in a second try
// inserts nothing.
TEST_F(ElementDialogsInProgram, ChosenLookIsInsertedAndCancelInsertsNothing)
{
    const std::optional<wxRect> box = startWithProject();
    ASSERT_NE(Main, None) << readFile(ErrorLog);
    ASSERT_TRUE(box) << "the box is not on the screen";
    // The Toolset's selected "Select" row is black; "Shape" is the fourth
    // row below it, past two separators (rows of 20 pixels, separators of
    // 10).
    wxImage shot = X.capture(Main);
    const wxRect selectRow = boundsOf(shot, 0x000000, wxRect(shot.GetWidth() - 25, 90, 1, 120));
    ASSERT_FALSE(selectRow.IsEmpty()) << "no Toolset";
    const wxPoint shapeTool(shot.GetWidth() - 120, selectRow.y + selectRow.height / 2 + 80);
    const wxRect page(box->x - boxAt.x, box->y - boxAt.y, 500, 500);

    X.focus(Main);
    X.click(Main, shapeTool.x, shapeTool.y);
    X.click(Main, box->x + 20, box->GetBottom() + 80);
    Window chooser = waitForDialog("Shape");
    ASSERT_NE(chooser, None) << "no button chooser";
    // The gallery is drawn once the dialog is shown; the first red look in
    // it is taken.
    wxRect red;
    ASSERT_TRUE(waitFor([&] { return !(red = boundsOf(X.capture(chooser), redLook)).IsEmpty(); }, stepTimeLimit))
        << "no red look in the chooser";
    shot = X.capture(chooser);
    wxPoint first(-1, -1);
    for (int y = red.y; y <= red.GetBottom() && first.x < 0; ++y)
        for (int x = red.x; x <= red.GetRight() && first.x < 0; ++x)
            if (shot.GetRed(x, y) == 0xc0 && shot.GetGreen(x, y) == 0 && shot.GetBlue(x, y) == 0)
                first = wxPoint(x, y);
    X.click(chooser, first.x + 20, first.y + 10);
    ASSERT_TRUE(waitFor([&] { return !sameImage(X.capture(chooser), shot); }, stepTimeLimit))
        << "the look is not marked as chosen";
    keep(screen(), "chooser-red-look.png", "The button chooser with a red look (not the first) chosen");
    ASSERT_TRUE(clickButton(chooser, 1, 2));
    ASSERT_TRUE(waitUntilDialogGone("Shape"));
    wxRect inserted;
    ASSERT_TRUE(waitFor(
        [&]
        {
            inserted = boundsOf(X.capture(Main), redLook, page);
            return inserted.GetWidth() >= 100 && inserted.GetHeight() >= 20;
        },
        stepTimeLimit))
        << "no red button on the page";
    EXPECT_GT(inserted.y, box->GetBottom()) << "the button is not where the page was clicked";
    keep(screen(), "chooser-button-inserted.png", "The inserted button has the red look chosen");

    // The second try: the chooser's Cancel leaves the page as it was.
    const wxImage before = settled(Main).GetSubImage(page);
    X.click(Main, shapeTool.x, shapeTool.y);
    X.click(Main, box->GetRight() - 20, box->GetBottom() + 250);
    chooser = waitForDialog("Shape");
    ASSERT_NE(chooser, None) << "no button chooser the second time";
    ASSERT_TRUE(clickButton(chooser, 0, 2));
    ASSERT_TRUE(waitUntilDialogGone("Shape"));
    const wxImage after = settled(Main).GetSubImage(page);
    EXPECT_TRUE(sameImage(before, after)) << "Cancel changed the page";
    keep(screen(), "chooser-cancelled.png", "Cancel in the second try: no second button");
    closeGivingUpChangesAndExpectCleanEnd(Main);
}

// An attribute and a CSS rule typed into the HTML code dialog's slots reach
// the published page, where Chromium draws the outline; what is typed in a
// second run ended with Cancel is not kept.
TEST_F(ElementDialogsInProgram, HtmlCodeReachesThePublishedPageAndCancelKeepsTheOld)
{
    const std::optional<wxRect> box = startWithProject();
    ASSERT_NE(Main, None) << readFile(ErrorLog);
    ASSERT_TRUE(box) << "the box is not on the screen";

    // "HTML Code...", above "Show outlines"; the keyboard starts in the
    // code of the first slot, "Additional attributes".
    Window dialog = openFromContextMenu(*box, 2, "Edit code");
    ASSERT_NE(dialog, None) << "no HTML code dialog";
    X.typeText(" data-x=\"1\"");
    // The slot list is two steps back from the code; "Additional CSS
    // styles" two entries down.
    X.typeKeys({XK_Control_L, XK_Shift_L}, XK_Tab);
    X.typeKeys({XK_Control_L, XK_Shift_L}, XK_Tab);
    press(XK_Down, 2);
    // The code below the slot list: the white above the button row.
    wxImage shot = settled(dialog);
    int codeBottom = shot.GetHeight() - 1;
    const int middle = shot.GetWidth() / 2;
    while (codeBottom > 0 && !(shot.GetRed(middle, codeBottom) == 255 && shot.GetGreen(middle, codeBottom) == 255 &&
                               shot.GetBlue(middle, codeBottom) == 255))
        --codeBottom;
    X.click(dialog, middle, codeBottom - 10);
    // Typed once the code has the keyboard, which the caret shows.
    const wxImage clicked = settled(dialog);
    X.typeText("outline: 3px solid rgb(255, 0, 0);");
    ASSERT_TRUE(waitFor([&] { return !sameImage(X.capture(dialog), clicked); }, stepTimeLimit))
        << "the CSS rule does not show where it was typed";
    settled(dialog);
    keep(screen(), "html-code-typed.png",
         "The HTML code dialog: data-x=\"1\" added, the outline rule typed into Additional CSS styles");
    ASSERT_TRUE(clickButton(dialog, 1, 2));
    ASSERT_TRUE(waitUntilDialogGone("Edit code"));

    const fs::path site = Home / "published";
    fs::create_directories(site);
    publishToFolder(Main, site.string(), false);
    const fs::path index = site / "index.html";
    std::string html = readFile(index);
    EXPECT_NE(html.find(" data-x=\"1\""), std::string::npos) << html;
    EXPECT_NE(html.find("outline: 3px solid rgb(255, 0, 0);"), std::string::npos) << html;
    const fs::path shown = Results / "html-code-chromium.png";
    const std::string errors = (Home / "chromium-errors.txt").string();
    const chromiumtest::SDomDump dump =
        chromiumtest::dumpDom(Home.string(), index.string(), errors, 800, 600, {"--screenshot=" + shown.string()});
    ASSERT_TRUE(dump.exitedCleanly()) << readFile(errors);
    wxImage browser;
    ASSERT_TRUE(browser.LoadFile(wxString::FromUTF8(shown.string()), wxBITMAP_TYPE_PNG));
    const wxRect outline = boundsOf(browser, outlineColour);
    EXPECT_EQ(outline.GetWidth(), boxWidth + 6);
    EXPECT_EQ(outline.GetHeight(), boxHeight + 6);
    keep(browser, "html-code-chromium.png", "The published page in Chromium: the box has the red 3 px outline");

    // The second run: more typed into the attributes, then Cancel.
    dialog = openFromContextMenu(*box, 2, "Edit code");
    ASSERT_NE(dialog, None) << "no HTML code dialog the second time";
    const wxImage opened = settled(dialog);
    X.typeKeys({XK_Control_L}, XK_End);
    X.typeText(" data-y=\"2\"");
    ASSERT_TRUE(waitFor([&] { return !sameImage(X.capture(dialog), opened); }, stepTimeLimit))
        << "what is typed does not show";
    settled(dialog);
    keep(screen(), "html-code-second-run.png", "The second run: data-y=\"2\" typed, then Cancel");
    ASSERT_TRUE(clickButton(dialog, 0, 2));
    ASSERT_TRUE(waitUntilDialogGone("Edit code"));
    publishToFolder(Main, "", true);
    html = readFile(index);
    EXPECT_NE(html.find(" data-x=\"1\""), std::string::npos) << html;
    EXPECT_EQ(html.find("data-y"), std::string::npos) << html;
    EXPECT_NE(html.find("outline: 3px solid rgb(255, 0, 0);"), std::string::npos) << html;
    closeGivingUpChangesAndExpectCleanEnd(Main);
}
} // namespace

} // namespace elementdialogsinprogramtest
