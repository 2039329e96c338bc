// A box that a breakpoint places elsewhere on a phone, moved in the started
// program at the phone's width with the keys and the mouse: it moves there,
// dropped over a container it stays on the page, and at full width it is
// where it always was; the published page in Chromium shows it so at both
// widths. Screenshots of each stage go to the test results (and, with
// QF_SHOTS_DIR set, there too, with a line of captions.txt each).

#include "StartedProgram.h"
#include "model/element/WebBreakPoint.h"
#include "model/element/WebBreakPointAttributeValue.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "support/HeadlessChromium.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace breakpointmovesinprogramtest
{
namespace
{
using namespace startedtest;

// The moved box: 100 x 60, half the page across and 40 down; below 480
// pixels the breakpoint puts it 10 across and 200 down.
constexpr unsigned long boxColour = 0x20a040;
constexpr int boxWidth = 100;
constexpr int boxHeight = 60;
const wxPoint narrowAt(10, 200);
// The container it is dropped over, which no breakpoint moves.
constexpr unsigned long containerColour = 0xe08020;
const wxPoint containerAt(20, 320);
constexpr int containerWidth = 300;
constexpr int containerHeight = 150;
// Where in the container the box is dropped.
const wxPoint dropInContainer(30, 20);
// Steps of the arrow keys.
const wxPoint nudged(5, 3);
constexpr int phoneWidth = 414;
constexpr int desktopWidth = 1177;

class BreakpointMovesInProgram : public StartedProgram
{
protected:
    // A responsive page with the box and the container, listing the boxes
    // the browser laid out.
    void saveProject(const fs::path& path)
    {
        Diagram* page = nullptr;
        kem::RefPtr<WebDocument> project = newProjectWithPage(page, true);
        page->setName(u"index.html");
        page->setHeadCode(kem::core::stringw(chromiumtest::boxListingScript().c_str()));
        WebDocumentNode* container = addColouredBox(page, containerAt.x, containerAt.y, containerWidth, containerHeight,
                                                    0xff000000 | containerColour);
        container->setOverriddenHTMLId(u"container");
        WebDocumentNode* box = addColouredBox(page, 0, 40, boxWidth, boxHeight, 0xff000000 | boxColour);
        box->setOverriddenHTMLId(u"moved");
        box->setPositionXInPercent(true);
        box->setPositionAxes(50, 40, true, true, nullptr);
        auto* breakPoints = new WebBreakPointDataContainer(box, nullptr);
        auto* breakPoint = new WebBreakPoint(breakPoints, nullptr);
        breakPoint->setScreenWidth(480);
        auto* position = new WebBreakPointAttributeValue(breakPoint, nullptr);
        position->setKind(EBPVK_POSITION);
        position->setIntValue(narrowAt.x);
        position->setIntValue2(narrowAt.y);
        position->drop();
        breakPoint->drop();
        breakPoints->drop();
        EXPECT_TRUE(saveNewProject(*project, path));
    }

    // Where the canvas shows the box of colour and size, right of the
    // Properties pane (whose swatch shows the selected element's colour);
    // empty when it is not there.
    wxRect shown(unsigned long colour, int width, int height)
    {
        const wxImage shot = X.capture(Main);
        const wxRect found =
            boundsOf(shot, colour, wxRect(CanvasLeft, 0, shot.GetWidth() - CanvasLeft, shot.GetHeight()));
        return found.GetWidth() == width && found.GetHeight() == height ? found : wxRect();
    }
    bool waitForBoxAt(const wxPoint& at)
    {
        return waitFor([&] { return shown(boxColour, boxWidth, boxHeight).GetTopLeft() == at; }, stepTimeLimit);
    }
    wxRect container() { return shown(containerColour, containerWidth, containerHeight); }

    // The device-width bar's preset list under the canvas, moved steps
    // entries down (up when negative) and taken.
    void choosePreset(int steps)
    {
        const int presetsY = X.size(Main)->second - 26;
        ASSERT_TRUE(clickOpeningMenu(Main, CanvasLeft + 30, presetsY, 1)) << "the preset list does not open";
        press(steps > 0 ? XK_Down : XK_Up, std::abs(steps));
        press(XK_Return);
    }

    void moveTo(wxPoint at)
    {
        XWarpPointer(X.get(), None, Main, 0, 0, 0, 0, at.x, at.y);
        XSync(X.get(), False);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(X.get(), 1, down ? True : False, CurrentTime);
        XSync(X.get(), False);
    }

    Window Main = None;
    int CanvasLeft = 0;
};

// The boxes Chromium lays out in the published page shown in a view width
// pixels wide, with the window's picture kept at shot.
std::map<std::string, chromiumtest::SBox> boxesInBrowser(const fs::path& home, const fs::path& page, int width,
                                                         const fs::path& shot)
{
    return chromiumtest::boxesInFrame(home.string(), page.string(), width, 700, shot.string());
}

// Where box lies relative to the window's top left corner.
wxPoint offsetIn(const std::map<std::string, chromiumtest::SBox>& boxes, const std::string& id)
{
    if (!boxes.contains(id) || !boxes.contains("window"))
        return wxPoint(-100000, -100000);
    return wxPoint(static_cast<int>(std::lround(boxes.at(id).x1 - boxes.at("window").x1)),
                   static_cast<int>(std::lround(boxes.at(id).y1 - boxes.at("window").y1)));
}
} // namespace

TEST_F(BreakpointMovesInProgram, KeysAndMouseMoveTheBoxWhereTheBreakpointPlacesItAndNowhereElse)
{
    ASSERT_TRUE(startWindowManager()) << Manager->output();
    const fs::path project = Home / "project" / "site.qfdd";
    saveProject(project);
    start({project.string()}, {"QF_NO_SPLASH_WAIT=1"});
    Main = waitForMainWindow();
    ASSERT_NE(Main, None) << readFile(ErrorLog);
    wxRect around;
    ASSERT_TRUE(waitFor([&]
                        { return (around = boundsOf(X.capture(Main), containerColour)).GetWidth() == containerWidth; },
                        stepTimeLimit))
        << "the container is not on the screen";
    CanvasLeft = around.x - containerAt.x;
    wxRect full;
    ASSERT_TRUE(waitFor([&] { return !(full = shown(boxColour, boxWidth, boxHeight)).IsEmpty(); }, stepTimeLimit))
        << "the box is not on the screen";
    keep(screen(), "breakpoint-moves-1-full-width.png", "At full width the box stands half the page across");

    // "Apple iPhone 11", the fourth preset below "Desktop".
    choosePreset(4);
    wxPoint page;
    ASSERT_TRUE(waitFor(
        [&]
        {
            page = container().GetTopLeft() - containerAt;
            return shown(boxColour, boxWidth, boxHeight).GetTopLeft() == page + narrowAt;
        },
        stepTimeLimit))
        << "the breakpoint does not place the box at 414 px";
    const wxPoint narrow = page + narrowAt;

    // Selected with a click, which gives the canvas the keyboard (the
    // preset list that had it is gone: the main window takes it again), then
    // five steps right and three down, once the Properties pane shows the
    // box's colour, that is once the click has selected it.
    X.focus(Main);
    X.click(Main, narrow.x + 20, narrow.y + 20);
    ASSERT_FALSE(waitForSwatch(Main, boxColour, CanvasLeft).IsEmpty()) << "the click does not select the box";
    press(XK_Right, nudged.x);
    press(XK_Down, nudged.y);
    ASSERT_TRUE(waitForBoxAt(narrow + nudged)) << "the arrow keys do not move the box at 414 px";
    keep(screen(), "breakpoint-moves-2-nudged.png", "At 414 px the arrow keys move the box 5 right and 3 down");

    // Its move handle (above its top left corner) dragged so that the box's
    // corner lands inside the container.
    const wxPoint handle = narrow + nudged + wxPoint(5, -8);
    const wxPoint dropped = page + containerAt + dropInContainer;
    const wxPoint by = dropped - (narrow + nudged);
    moveTo(handle);
    button(true);
    for (int step = 1; step <= 8; ++step)
        moveTo(handle + wxPoint(by.x * step / 8, by.y * step / 8));
    button(false);
    ASSERT_TRUE(waitForBoxAt(dropped)) << "the box does not lie where it was dropped at 414 px";
    keep(screen(), "breakpoint-moves-3-dropped.png", "At 414 px the box dragged onto the container lies there");

    choosePreset(-4);
    EXPECT_TRUE(waitForBoxAt(full.GetTopLeft()))
        << "at full width the box moved: " << shown(boxColour, boxWidth, boxHeight).GetTopLeft().x << ","
        << shown(boxColour, boxWidth, boxHeight).GetTopLeft().y << " instead of " << full.x << "," << full.y;
    keep(screen(), "breakpoint-moves-4-full-width-again.png", "At full width the box is where it was");

    const fs::path site = Home / "published";
    fs::create_directories(site);
    publishToFolder(Main, site.string(), false);
    const fs::path index = site / "index.html";
    const fs::path phone = Results / "breakpoint-moves-chromium-414.png";
    const fs::path desktop = Results / "breakpoint-moves-chromium-1177.png";
    const auto atPhone = boxesInBrowser(Home, index, phoneWidth, phone);
    const auto atDesktop = boxesInBrowser(Home, index, desktopWidth, desktop);
    // On the phone the box lies in the container where it was dropped; at
    // full width half the page across and 40 down, as the file said.
    EXPECT_EQ(offsetIn(atPhone, "moved") - offsetIn(atPhone, "container"), dropInContainer);
    EXPECT_EQ(offsetIn(atPhone, "container"), containerAt);
    // left: 50 % of 1177 pixels.
    EXPECT_NEAR(offsetIn(atDesktop, "moved").x, desktopWidth / 2, 1);
    EXPECT_EQ(offsetIn(atDesktop, "moved").y, 40);
    EXPECT_EQ(offsetIn(atDesktop, "container"), containerAt);
    keepResult(phone.filename().string(), "The published page in Chromium 414 px wide: the box lies in the container");
    keepResult(desktop.filename().string(),
               "The published page in Chromium 1177 px wide: the box is half the page across");
    closeGivingUpChangesAndExpectCleanEnd(Main);
}
} // namespace breakpointmovesinprogramtest
