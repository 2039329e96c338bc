// The site explorer and the element browser in the started program, found
// on the screen by the pictures they draw and driven with the mouse and the
// keyboard through the X server: both list the project, a pick in the
// browser selects on the canvas, a clashing name typed into the explorer is
// refused, and a page dragged onto another lands after it, in one undo
// step.

#include "StartedProgram.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "ui/explorer/ExplorerListing.h"
#include "ui/palette/ToolPaletteEntries.h"
#include "ui/shell/NamedBitmaps.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>

namespace explorersinprogramtest
{
namespace
{
using namespace startedtest;

constexpr kem::u32 boxColour = 0xff30a060;

// Where the picture's opaque pixels appear in the image, top to bottom
// (within 2 per channel: the toolkit may draw it through another format);
// the picture's mask or alpha channel marks its see-through pixels.
std::vector<wxPoint> findPicture(const wxImage& shot, const wxImage& picture)
{
    std::vector<wxPoint> found;
    // A window can go between being listed and being captured.
    if (!shot.IsOk())
        return found;
    const int w = picture.GetWidth();
    const int h = picture.GetHeight();
    std::vector<wxPoint> opaque;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            if (picture.HasAlpha() ? picture.GetAlpha(px, py) == 255
                                   : !picture.HasMask() || !picture.IsTransparent(px, py))
                opaque.emplace_back(px, py);
    const auto near = [](unsigned char a, unsigned char b) { return std::abs(int(a) - int(b)) <= 2; };
    for (int y = 0; y + h <= shot.GetHeight(); ++y)
        for (int x = 0; x + w <= shot.GetWidth(); ++x)
        {
            bool same = !opaque.empty();
            for (std::size_t i = 0; i < opaque.size() && same; ++i)
            {
                const wxPoint p = opaque[i];
                same = near(shot.GetRed(x + p.x, y + p.y), picture.GetRed(p.x, p.y)) &&
                       near(shot.GetGreen(x + p.x, y + p.y), picture.GetGreen(p.x, p.y)) &&
                       near(shot.GetBlue(x + p.x, y + p.y), picture.GetBlue(p.x, p.y));
            }
            if (same)
                found.emplace_back(x, y);
        }
    return found;
}

wxImage pictureOf(const char* name)
{
    return getNamedBitmap(name, 16).ConvertToImage();
}

class ExplorersInProgram : public StartedProgram
{
protected:
    void saveProject()
    {
        registerModelElementTypes();
        registerPageElementTypes();
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        Diagram* index = static_cast<Diagram*>(project->addPage(nullptr, nullptr, false));
        index->setName(u"index.html");
        for (const char16_t* name : {u"wwwwwwwwwww.html", u"w.html"})
            static_cast<Diagram*>(project->addPage(nullptr, nullptr, false))->setName(name);
        auto* box = addColouredBox(index, 60, 60, 120, 80, boxColour);
        const kem::s32 picture = explorer::itemPicture(*box);
        boxPicture =
            pictureOf(picture < explorer::pictureFirstTool
                          ? explorer::basePictureName(picture, true)
                          : getToolPaletteEntries()[static_cast<kem::u32>(picture - explorer::pictureFirstTool)].icon);
        pagePicture = pictureOf("htmlpage");
        Path = (Home / "trees.qfdd").string();
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(Path.c_str()), 0));
        UndoManager::destroyInstance();
    }

    // Moves the pointer there in steps from a pixel away, as a hand does.
    void moveTo(Window window, wxPoint at)
    {
        for (const int step : {1, 0})
        {
            XWarpPointer(X.get(), None, window, 0, 0, 0, 0, at.x - step, at.y);
            XSync(X.get(), False);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(X.get(), 1, down ? True : False, CurrentTime);
        XSync(X.get(), False);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    void click(Window window, wxPoint at)
    {
        moveTo(window, at);
        button(true);
        button(false);
    }

    // The page rows of the explorer, top to bottom: the page picture's
    // places in the main window.
    std::vector<wxPoint> pageRows(Window main, wxImage& shot, std::size_t count)
    {
        std::vector<wxPoint> rows;
        waitFor(
            [&]
            {
                shot = X.capture(main);
                rows = findPicture(shot, pagePicture);
                return rows.size() == count;
            },
            stepTimeLimit);
        return rows;
    }

    // The strip of the row right of its picture: its label.
    wxImage labelStrip(const wxImage& shot, wxPoint picture) const
    {
        return shot.GetSubImage(wxRect(picture.x + 18, picture.y, 150, 16));
    }

    // A screenshot once the program stopped changing the window.
    wxImage quietCapture(Window window)
    {
        wxImage previous = X.capture(window);
        for (int i = 0; i < 40; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            wxImage next = X.capture(window);
            if (sameImage(next, previous))
                return next;
            previous = next;
        }
        return previous;
    }

    // The titles of the menu bar, left to right: the middles of the runs of
    // dark text pixels along its top row.
    std::vector<wxPoint> menuTitles(Window main)
    {
        const wxImage shot = X.capture(main);
        std::vector<wxPoint> titles;
        int runStart = -1;
        int lastDark = -100;
        for (int x = 0; x < shot.GetWidth(); ++x)
        {
            bool dark = false;
            for (int y = 4; y < 20 && !dark; ++y)
                dark = shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y) < 300;
            if (!dark)
                continue;
            if (x - lastDark > 8)
            {
                if (runStart >= 0)
                    titles.emplace_back((runStart + lastDark) / 2, 12);
                runStart = x;
            }
            lastDark = x;
        }
        if (runStart >= 0)
            titles.emplace_back((runStart + lastDark) / 2, 12);
        return titles;
    }

    // View (the third title), its fourth item: "Show Element Browser".
    // The titles are found once, while no other window covers the bar.
    void toggleElementBrowser(Window main)
    {
        if (titles.empty())
            titles = menuTitles(main);
        ASSERT_GE(titles.size(), 3u);
        click(main, titles[2]);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (int i = 0; i < 4; ++i)
            X.typeKeys({}, XK_Down);
        X.typeKeys({}, XK_Return);
    }

    std::vector<wxPoint> titles;
    std::string Path;
    wxImage pagePicture;
    wxImage boxPicture;
};
} // namespace

TEST_F(ExplorersInProgram, BothTreesListTheProjectAndFollowTheUser)
{
    saveProject();
    start({Path});
    Window main = None;
    waitFor([&] { return (main = X.findWindow(Child, EWindowKind::Normal)) != None || !running(); }, startTimeLimit);
    ASSERT_NE(main, None) << readFile(ErrorLog);

    // The explorer lists the three pages under the project.
    wxImage shot;
    std::vector<wxPoint> rows = pageRows(main, shot, 3);
    ASSERT_EQ(rows.size(), 3u) << "the explorer does not show the three pages";
    EXPECT_EQ(findPicture(shot, pictureOf("documentroot")).size(), 1u);
    save(shot, "explorer-site-tree.png");

    // The element browser, shown from the View menu, lists the page and its
    // box in a window of its own.
    toggleElementBrowser(main);
    Window browser = None;
    wxImage browserShot;
    std::vector<wxPoint> boxRows;
    waitFor(
        [&]
        {
            for (const auto& [window, type] : X.shownWindows(Child))
            {
                if (window == main)
                    continue;
                browserShot = X.capture(window);
                boxRows = findPicture(browserShot, boxPicture);
                if (!boxRows.empty() && findPicture(browserShot, pagePicture).size() == 1)
                {
                    browser = window;
                    return true;
                }
            }
            return false;
        },
        stepTimeLimit);
    save(X.capture(DefaultRootWindow(X.get())), "explorer-both-trees.png");
    ASSERT_NE(browser, None) << "no element browser shows the page and its box";

    // A click on the box's row selects it on the canvas: its handles appear
    // around it.
    const wxImage before = quietCapture(main);
    const wxRect box = [&]
    {
        int x1 = before.GetWidth(), y1 = before.GetHeight(), x2 = -1, y2 = -1;
        for (int y = 0; y < before.GetHeight(); ++y)
            for (int x = 0; x < before.GetWidth(); ++x)
                if (before.GetRed(x, y) == 0x30 && before.GetGreen(x, y) == 0xa0 && before.GetBlue(x, y) == 0x60)
                {
                    x1 = std::min(x1, x);
                    y1 = std::min(y1, y);
                    x2 = std::max(x2, x);
                    y2 = std::max(y2, y);
                }
        return x2 < 0 ? wxRect() : wxRect(wxPoint(x1, y1), wxPoint(x2, y2));
    }();
    ASSERT_FALSE(box.IsEmpty()) << "the box is not on the canvas";
    const wxRect around = wxRect(box).Inflate(12).Intersect(wxRect(0, 0, before.GetWidth(), before.GetHeight()));
    click(browser, boxRows.front() + wxPoint(30, 8));
    EXPECT_TRUE(waitFor([&] { return !sameImage(X.capture(main).GetSubImage(around), before.GetSubImage(around)); },
                        stepTimeLimit))
        << "the canvas did not show the box selected";
    save(X.capture(main), "explorer-box-picked.png");

    // The browser put away again, so that it covers nothing of the explorer.
    toggleElementBrowser(main);
    waitFor([&] { return X.shownWindows(Child).size() == 1; }, stepTimeLimit);

    // Rows 0 to 2 are index.html, the long name and w.html.
    rows = pageRows(main, shot, 3);
    ASSERT_EQ(rows.size(), 3u);
    const auto settledStrips = [&]
    {
        click(main, rows[0] + wxPoint(30, 8));
        const wxImage quiet = quietCapture(main);
        return std::pair{labelStrip(quiet, rows[1]), labelStrip(quiet, rows[2])};
    };
    const auto [longLabel, shortLabel] = settledStrips();
    ASSERT_FALSE(sameImage(longLabel, shortLabel));

    // Renaming w.html to index.html is refused: the row shows its old name.
    // The row shows itself selected before the second click opens its name
    // field: keys typed before the field is there go to the tree.
    click(main, rows[2] + wxPoint(30, 8));
    const wxImage selectedLabel = labelStrip(quietCapture(main), rows[2]);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    click(main, rows[2] + wxPoint(30, 8));
    ASSERT_TRUE(waitFor([&] { return !sameImage(labelStrip(X.capture(main), rows[2]), selectedLabel); }, stepTimeLimit))
        << "no name field opened";
    X.typeKeys({XK_Control_L}, XK_a);
    for (const KeySym key : {XK_i, XK_n, XK_d, XK_e, XK_x, XK_period, XK_h, XK_t, XK_m, XK_l})
        X.typeKeys({}, key);
    X.typeKeys({}, XK_Return);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto [longAfterRename, shortAfterRename] = settledStrips();
    EXPECT_TRUE(sameImage(shortAfterRename, shortLabel)) << "the refused name shows";
    EXPECT_TRUE(sameImage(longAfterRename, longLabel));
    save(quietCapture(main), "explorer-rename-refused.png");

    // The long name dragged with the mouse onto w.html lands after it.
    // The tree starts a drag only after a few motion events, and a busy
    // program gets moves that wait in its queue merged into one: the pointer
    // moves once the press has been handled, and lingers on the target.
    moveTo(main, rows[1] + wxPoint(30, 8));
    button(true);
    quietCapture(main);
    for (int step = 1; step <= 16; ++step)
    {
        const wxPoint at = rows[1] + wxPoint(30 + step % 2, 8) + (rows[2] - rows[1]) * std::min(step, 10) / 10;
        XWarpPointer(X.get(), None, main, 0, 0, 0, 0, at.x, at.y);
        XSync(X.get(), False);
        std::this_thread::sleep_for(std::chrono::milliseconds(step < 10 ? 40 : 100));
    }
    button(false);
    EXPECT_TRUE(waitFor(
        [&]
        {
            const auto [second, third] = settledStrips();
            return sameImage(second, shortLabel) && sameImage(third, longLabel);
        },
        stepTimeLimit))
        << "the dragged page is not after the other";
    save(quietCapture(main), "explorer-page-dragged.png");

    // The move was one undo step: one Undo brings the old order back whole.
    X.focus(main);
    X.typeKeys({XK_Control_L}, XK_z);
    EXPECT_TRUE(waitFor(
        [&]
        {
            const auto [second, third] = settledStrips();
            return sameImage(second, longLabel) && sameImage(third, shortLabel) && pageRows(main, shot, 3).size() == 3;
        },
        stepTimeLimit))
        << "one undo did not bring the old order back";
    EXPECT_TRUE(waitFor([&] { return X.utf8Text(main, "_NET_WM_NAME").find('*') == std::string::npos; }, stepTimeLimit))
        << "the project still counts as changed: " << X.utf8Text(main, "_NET_WM_NAME");

    X.askToClose(main);
    EXPECT_EQ(waitForExit(), 0);
    const std::string errors = readFile(ErrorLog);
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error"})
        EXPECT_EQ(errors.find(report), std::string::npos) << errors;
}

// Under a window manager the element browser opens over the window's client
// area, clear of its menus and toolbar, and a modal dialog of the program
// (the file chooser of Open) comes up above it.
TEST_F(ExplorersInProgram, TheElementBrowserOpensOverTheCanvasAndStaysBelowAModalDialog)
{
    ASSERT_TRUE(startWindowManager()) << Manager->output();
    saveProject();
    start({Path});
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << readFile(ErrorLog);
    X.focus(main);

    // The menu bar and the toolbar: the main window's rows above the
    // explorer's tree, whose top item is the project root.
    wxImage shot;
    ASSERT_EQ(pageRows(main, shot, 3).size(), 3u) << "the explorer does not show the three pages";
    const std::vector<wxPoint> root = findPicture(shot, pictureOf("documentroot"));
    ASSERT_EQ(root.size(), 1u);
    const auto mainRect = X.screenRect(main);
    ASSERT_TRUE(mainRect);
    const auto [mainOrigin, mainSize] = *mainRect;
    // The explorer's caption lies between the toolbar and the tree.
    const int barsBottom = mainOrigin.second + root.front().y - 24;

    toggleElementBrowser(main);
    Window browser = None;
    ASSERT_TRUE(waitFor(
        [&]
        {
            for (const auto& [window, type] : X.shownWindows(Child))
                if (window != main && !findPicture(X.capture(window), boxPicture).empty())
                    browser = window;
            return browser != None;
        },
        stepTimeLimit))
        << "no element browser shows the page's box";
    save(X.capture(DefaultRootWindow(X.get())), "element-browser-placed.png");
    const auto browserRect = X.screenRect(browser);
    ASSERT_TRUE(browserRect);
    const auto [at, size] = *browserRect;
    EXPECT_GT(at.second, barsBottom) << "the browser covers the menus or the toolbar";
    EXPECT_GE(at.first, mainOrigin.first);
    EXPECT_LE(at.first + size.first, mainOrigin.first + mainSize.first);
    EXPECT_LE(at.second + size.second, mainOrigin.second + mainSize.second);

    // Open's file chooser comes up above the browser, and the browser does
    // not come back above it.
    X.focus(main);
    X.typeKeys({XK_Control_L}, XK_o);
    Window chooser = None;
    ASSERT_TRUE(waitFor(
        [&]
        {
            for (const auto& [window, type] : X.shownWindows(Child))
                if (window != main && window != browser)
                    chooser = window;
            return chooser != None && looksPainted(X.capture(chooser));
        },
        stepTimeLimit))
        << "no file chooser";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    save(X.capture(DefaultRootWindow(X.get())), "element-browser-under-file-chooser.png");
    EXPECT_GT(X.stackingPlace(chooser), X.stackingPlace(browser)) << "the browser stays above the modal file chooser";
    EXPECT_GT(X.stackingPlace(chooser), X.stackingPlace(main));

    X.focus(chooser);
    X.typeKeys({}, XK_Escape);
    ASSERT_TRUE(waitFor([&] { return X.shownWindows(Child).size() == 2; }, stepTimeLimit)) << "the chooser stays";
    closeAndExpectCleanEnd(main);
}

} // namespace explorersinprogramtest
