// A connector line between two boxes in the started program: it shows with
// its arrowhead between them, follows the box the user drags with the mouse,
// and goes back with it on Undo. The screenshots stay in the test results.

#include "StartedProgram.h"
#include "elements/support/ElementClasses.h"
#include "elements/lines/WebDocumentLineNode.h"
#include "model/page/Diagram.h"
#include "model/tree/UndoManager.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace connectorlineinprogramtest
{
namespace
{
using namespace startedtest;

// Colours nothing else on the screen has.
constexpr kem::u32 fromColour = 0xffc83296;
constexpr kem::u32 toColour = 0xff2ea05a;
constexpr kem::u32 lineColour = 0xff1040e0;

class ConnectorLineInProgram : public StartedProgram
{
protected:
    std::string saveProject()
    {
        registerModelElementTypes();
        registerPageElementTypes();
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        WebHierarchicalElement* page = project->addPage(nullptr, nullptr, false);
        WebDocumentNode* from = addColouredBox(page, 40, 40, 160, 100, fromColour);
        WebDocumentNode* to = addColouredBox(page, 420, 60, 160, 100, toColour);
        auto* line = static_cast<WebDocumentLineNode*>(createElementByType(ElementType::Line4, page, nullptr));
        line->drop();
        line->setFromId(from->getId());
        line->setToId(to->getId());
        line->setBorderColor(lineColour, nullptr);
        line->setBorderWidth(3, nullptr);
        const std::string path = (Home / "lines.qfdd").string();
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(path.c_str()), 0));
        UndoManager::destroyInstance();
        return path;
    }

    void moveTo(Window window, wxPoint at)
    {
        XWarpPointer(X.get(), None, window, 0, 0, 0, 0, at.x, at.y);
        XSync(X.get(), False);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(X.get(), 1, down ? True : False, CurrentTime);
        XSync(X.get(), False);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }

    // The boxes and the line on the screen once check accepts them.
    struct SShown
    {
        wxImage shot;
        wxRect from;
        wxRect to;
        wxRect line;
    };
    SShown waitForShown(Window main, const std::function<bool(const SShown&)>& check)
    {
        SShown shown;
        waitFor(
            [&]
            {
                shown.shot = X.capture(main);
                shown.from = boundsOf(shown.shot, fromColour & 0xffffff);
                // The page around the first box: the property window shows
                // the selected box's colour too.
                const wxRect page(shown.from.x - 20, shown.from.y - 60, 620, 560);
                shown.to = boundsOf(shown.shot, toColour & 0xffffff, page);
                shown.line = boundsOf(shown.shot, lineColour & 0xffffff, page);
                return !shown.from.IsEmpty() && !shown.to.IsEmpty() && !shown.line.IsEmpty() && check(shown);
            },
            stepTimeLimit);
        return shown;
    }
};
} // namespace

TEST_F(ConnectorLineInProgram, TheLineFollowsTheBoxDraggedWithTheMouseAndGoesBackOnUndo)
{
    start({saveProject()}, {"QF_NO_SPLASH_WAIT=1"});
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << "the program ended before its main window was shown:\n" << readFile(ErrorLog);

    // Right-angled from the first box's right side to the second's left,
    // rounded, with its arrowhead at the second box.
    const SShown before =
        waitForShown(main, [](const SShown& s)
                     { return s.line.GetLeft() >= s.from.GetRight() && s.line.GetRight() <= s.to.GetLeft(); });
    ASSERT_FALSE(before.line.IsEmpty()) << "the line is not on the screen";
    EXPECT_LE(before.line.GetLeft() - before.from.GetRight(), 3);
    EXPECT_LE(before.to.GetLeft() - before.line.GetRight(), 3);
    save(before.shot, "connector-line-between-boxes.png");

    // The second box selected with a click, then dragged 220 pixels down by
    // the move grip the canvas shows above its top-left corner.
    moveTo(main, wxPoint(before.to.x + before.to.width / 2, before.to.y + before.to.height / 2));
    button(true);
    button(false);
    const wxPoint grip(before.to.x + 8, before.to.y - 11);
    moveTo(main, grip);
    button(true);
    for (int step = 1; step <= 11; ++step)
        moveTo(main, grip + wxPoint(0, 20 * step));
    button(false);
    const SShown dragged =
        waitForShown(main, [&](const SShown& s)
                     { return s.to.y >= before.to.y + 200 && s.line.GetBottom() > before.to.GetBottom(); });
    EXPECT_GE(dragged.to.y, before.to.y + 200) << "the box did not move";
    EXPECT_GT(dragged.line.GetBottom(), before.to.GetBottom() + 100) << "the line did not follow the box";
    EXPECT_EQ(dragged.from, before.from);
    save(dragged.shot, "connector-line-follows-dragged-box.png");

    // One Undo puts box and line back; the box stays selected, and its
    // frame covers the arrowhead's last pixel column.
    X.focus(main);
    X.typeKeys({XK_Control_L}, XK_z);
    const auto near = [](const wxRect& a, const wxRect& b)
    {
        return std::abs(a.GetLeft() - b.GetLeft()) <= 1 && std::abs(a.GetTop() - b.GetTop()) <= 1 &&
               std::abs(a.GetRight() - b.GetRight()) <= 1 && std::abs(a.GetBottom() - b.GetBottom()) <= 1;
    };
    const SShown undone =
        waitForShown(main, [&](const SShown& s) { return s.to == before.to && near(s.line, before.line); });
    EXPECT_EQ(undone.to, before.to);
    EXPECT_TRUE(near(undone.line, before.line));
    save(undone.shot, "connector-line-after-undo.png");
    closeAndExpectCleanEnd(main);
}

} // namespace connectorlineinprogramtest
