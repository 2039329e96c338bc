// The editor started with a project file named on its command line, as a
// file manager or a shell starts it: the page shows, drawn on the screen, or
// the user is told why the file did not open. The page is then scrolled with
// the wheel and the window resized as a user would, and the program is run
// at twice the content scale; the screenshots stay in the test results.

#include "StartedProgram.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"

#include <X11/keysym.h>

namespace projectfromcommandlinetest
{
namespace
{
using namespace startedtest;

// A colour nothing else on the screen has.
constexpr kem::u32 boxColour = 0xffc83296;
constexpr int boxWidth = 200;
constexpr int boxHeight = 120;

// Boxes that make the page wider and higher than any window.
constexpr kem::u32 farBoxColour = 0xff2060c0;

// How many pixels of the picture have the box's colour.
int boxPixels(const wxImage& image)
{
    int count = 0;
    const unsigned char* rgb = image.GetData();
    for (long i = 0; i < static_cast<long>(image.GetWidth()) * image.GetHeight(); ++i, rgb += 3)
        if (rgb[0] == ((boxColour >> 16) & 0xff) && rgb[1] == ((boxColour >> 8) & 0xff) && rgb[2] == (boxColour & 0xff))
            ++count;
    return count;
}

class ProjectFromCommandLine : public StartedProgram
{
protected:
    // A project whose one page holds one coloured box, saved in the test's
    // folder.
    std::string saveProject()
    {
        registerModelElementTypes();
        registerPageElementTypes();
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        WebHierarchicalElement* page = project->addPage(nullptr, nullptr, false);
        addColouredBox(page, 40, 30, boxWidth, boxHeight, boxColour);
        for (const auto& [x, y] : {std::pair{1900, 300}, std::pair{40, 2600}})
            addColouredBox(page, x, y, 100, 100, farBoxColour);
        const std::string path = (Home / "site.qfdd").string();
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(path.c_str()), 0));
        UndoManager::destroyInstance();
        return path;
    }

    // The box on the screen once check accepts where it is; the last
    // screenshot in shot.
    wxRect waitForBox(Window main, wxImage& shot, const std::function<bool(const wxRect&)>& check)
    {
        wxRect box;
        waitFor(
            [&]
            {
                shot = X.capture(main);
                box = boundsOf(shot, boxColour);
                return !box.IsEmpty() && check(box);
            },
            stepTimeLimit);
        return box;
    }

    // Clicks of the wheel (X buttons 4 up, 5 down, 6 left, 7 right) with
    // the pointer at (x, y) in window.
    void turnWheel(Window window, int x, int y, unsigned button, int clicks)
    {
        XWarpPointer(X.get(), None, window, 0, 0, 0, 0, x, y);
        XSync(X.get(), False);
        for (int i = 0; i < clicks; ++i)
        {
            XTestFakeButtonEvent(X.get(), button, True, CurrentTime);
            XTestFakeButtonEvent(X.get(), button, False, CurrentTime);
        }
        XSync(X.get(), False);
    }
};
} // namespace

TEST_F(ProjectFromCommandLine, ThePageOfTheProjectShowsInTheMainWindow)
{
    start({saveProject()}, {"QF_NO_SPLASH_WAIT=1"});
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << "the program ended before its main window was shown:\n" << readFile(ErrorLog);

    wxImage shot;
    EXPECT_TRUE(waitFor(
        [&]
        {
            shot = X.capture(main);
            return boxPixels(shot) >= boxWidth * boxHeight * 9 / 10;
        },
        stepTimeLimit))
        << "the page's box is not on the screen (" << boxPixels(shot) << " pixels of its colour)";
    save(shot, "app-project-from-command-line.png");
    closeAndExpectCleanEnd(main);
}

TEST_F(ProjectFromCommandLine, AFileThatDoesNotOpenIsExplainedAndTheProgramGoesOn)
{
    start({(Home / "missing.qfdd").string()}, {"QF_NO_SPLASH_WAIT=1"});
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << "the program ended before its main window was shown:\n" << readFile(ErrorLog);

    Window message = None;
    ASSERT_TRUE(waitFor([&] { return (message = windowTitled("Loading Failed")) != None; }, stepTimeLimit))
        << "no message about the file";
    wxImage shot;
    EXPECT_TRUE(waitFor(
        [&]
        {
            shot = X.capture(message);
            return looksPainted(shot) && distinctColours(shot) > 8;
        },
        stepTimeLimit));
    save(shot, "app-project-not-loaded.png");
    X.focus(message);
    X.typeKeys({}, XK_Return);
    ASSERT_TRUE(waitFor([&] { return windowTitled("Loading Failed") == None; }, stepTimeLimit)) << "the message stays";
    EXPECT_TRUE(running());
    closeAndExpectCleanEnd(main);
}

TEST_F(ProjectFromCommandLine, ThePageScrollsWithTheWheelAndStaysInPlaceWhenTheWindowShrinks)
{
    start({saveProject()}, {"QF_NO_SPLASH_WAIT=1"});
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << readFile(ErrorLog);
    wxImage shot;
    const wxRect opened = waitForBox(main, shot, [](const wxRect& box) { return box.GetWidth() == boxWidth; });
    ASSERT_EQ(opened.GetSize(), wxSize(boxWidth, boxHeight));
    save(shot, "app-page-opened.png");

    // Two notches down scroll 120 pixels, one to the right 60: the box's
    // far corner moves that far (its near edges leave the canvas).
    turnWheel(main, opened.x + 100, opened.y + 60, 5, 2);
    const wxPoint down = opened.GetBottomRight() - wxPoint(0, 120);
    EXPECT_EQ(waitForBox(main, shot, [&](const wxRect& box) { return box.GetBottomRight() == down; }).GetBottomRight(),
              down);
    save(shot, "app-page-scrolled-down.png");
    turnWheel(main, opened.x + 100, opened.y + 60, 7, 1);
    const wxPoint right = opened.GetBottomRight() - wxPoint(60, 120);
    EXPECT_EQ(waitForBox(main, shot, [&](const wxRect& box) { return box.GetBottomRight() == right; }).GetBottomRight(),
              right);
    save(shot, "app-page-scrolled-right.png");

    // Back to the start, and a smaller window: the page stays where it was.
    turnWheel(main, opened.x + 100, opened.y + 60, 4, 3);
    turnWheel(main, opened.x + 100, opened.y + 60, 6, 2);
    EXPECT_EQ(waitForBox(main, shot, [&](const wxRect& box) { return box == opened; }), opened);
    XResizeWindow(X.get(), main, 640, 480);
    XSync(X.get(), False);
    EXPECT_TRUE(waitFor(
        [&]
        {
            const auto size = X.size(main);
            return size && size->first == 640 && size->second == 480;
        },
        stepTimeLimit));
    // Laid out again, the narrower canvas cuts the box at its right edge;
    // the box itself stays where it was.
    const wxRect cut = waitForBox(main, shot,
                                  [&](const wxRect& box)
                                  {
                                      return shot.GetWidth() == 640 && box.GetTopLeft() == opened.GetTopLeft() &&
                                             box.GetWidth() < boxWidth;
                                  });
    EXPECT_EQ(cut.GetTopLeft(), opened.GetTopLeft());
    EXPECT_LT(cut.GetWidth(), boxWidth);
    EXPECT_EQ(cut.GetHeight(), boxHeight);
    save(shot, "app-page-window-smaller.png");
    closeAndExpectCleanEnd(main);
}

TEST_F(ProjectFromCommandLine, ThePageIsDrawnAtTwiceTheContentScale)
{
    start({saveProject()}, {"QF_NO_SPLASH_WAIT=1", "GDK_SCALE=2"});
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << readFile(ErrorLog);
    wxImage shot;
    const wxRect box = waitForBox(main, shot, [](const wxRect& found) { return found.GetWidth() == 2 * boxWidth; });
    save(shot, "app-page-scale-2.png");
    EXPECT_EQ(box.GetSize(), wxSize(2 * boxWidth, 2 * boxHeight));
    closeAndExpectCleanEnd(main);
}

} // namespace projectfromcommandlinetest
