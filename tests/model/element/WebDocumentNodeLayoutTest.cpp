/*
 * Checks where the layout pass of WebDocumentNode puts elements and how sizes react to dragging,
 * breakpoints and natural or fixed proportions. A test builds a small tree through place(), runs
 * layOut() with a recording renderer and a view size, then compares the resulting rectangles as
 * text. The children's rectangles in a sized container come from a table run by one parameterised
 * test; cases that need a page, a subclass or several passes have their own tests. Setters change
 * only the stored values, so layOut() has to run after them and before a layout rectangle or
 * visibility is read.
 */
#include "model/element/WebDocumentNode.h"

#include "model/PageElementTestSupport.h"
#include "model/element/SDrawOptions.h"
#include "model/element/WebBreakPoint.h"
#include "model/element/WebBreakPointAttributeValue.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace webdocumentnodelayouttest
{
using kem::s32;
using kem::core::recti;

namespace
{
using Root = kem::RefPtr<WebDocumentNode>;

// Rectangles are compared as strings so that a failed check prints both sets of corners, such as
// (0,0,100,300).
std::string text(const recti& r)
{
    // Appended piece by piece, not joined by +: gcc 12 at -O3 reads the join
    // as an overflow.
    std::string out = "(";
    for (const kem::s32 value : {r.x1, r.y1, r.x2})
    {
        out += std::to_string(value);
        out += ",";
    }
    // The last corner stands outside the loop because no comma follows it.
    out += std::to_string(r.y2);
    out += ")";
    return out;
}

// A child of `parent` with that position type, position and size.
WebDocumentNode* place(WebDocumentNode* parent, s32 type, s32 x, s32 y, s32 w, s32 h)
{
    // Callers keep the returned pointer without dropping it, so it may be used only while the tree
    // it belongs to is alive.
    WebDocumentNode* node = addNode(parent);
    node->setPositionType(type, nullptr);
    // The two true flags go with x and y; cases that want a percentage switch it on afterwards
    // with setPositionXInPercent or setPositionYInPercent.
    node->setPositionAxes(x, y, true, true, nullptr);
    // A width or height of -1 stands for an automatic dimension, which the layout pass works out.
    node->setSizeWithUndo(w, h, nullptr);
    return node;
}

void giveBorder(WebDocumentNode* node, s32 width)
{
    // Mode and width are set together, as the tests that use this expect a solid border that takes
    // up room on each side.
    node->setBorderMode(WebDocumentNode::EBRD_SOLID, nullptr);
    node->setBorderWidth(width, nullptr);
}

using Expectations = std::vector<std::pair<WebDocumentNode*, recti>>;

struct SLayoutCase
{
    // Shown by PrintTo and again in the failure message, so it should say what the row expects.
    const char* name;
    // Builds the children of a 400 x 300 container at (0, 0), laid out as the
    // root of a pass in an 800 x 600 view, and names what to expect.
    std::function<void(WebDocumentNode& container, Expectations& expect)> build;
};

const SLayoutCase layoutCases[] = {
    {"fill left then fill: the left strip, the rest to its right",
     [](WebDocumentNode& c, Expectations& e)
     {
         // The strip keeps its width of 100 but its own height of 20 gives way to the container's
         // 300. The fill child drops both of its sizes and gets x from 100 to 400.
         WebDocumentNode* left = place(&c, WebDocumentNode::EPT_FILL_LEFT, 0, 0, 100, 20);
         WebDocumentNode* rest = place(&c, WebDocumentNode::EPT_FILL, 0, 0, 20, 20);
         e = {{left, recti(0, 0, 100, 300)}, {rest, recti(100, 0, 400, 300)}};
     }},
    {"fill first in the child list: the same",
     [](WebDocumentNode& c, Expectations& e)
     {
         // Here the fill child comes first and must still start at 100, so strips have to be taken
         // off the free area before a fill child is placed, whatever the child order.
         WebDocumentNode* rest = place(&c, WebDocumentNode::EPT_FILL, 0, 0, 20, 20);
         WebDocumentNode* left = place(&c, WebDocumentNode::EPT_FILL_LEFT, 0, 0, 100, 20);
         e = {{left, recti(0, 0, 100, 300)}, {rest, recti(100, 0, 400, 300)}};
     }},
    {"fill right and fill bottom share what is left",
     [](WebDocumentNode& c, Expectations& e)
     {
         // Strips are cut in child order: the right one takes 400 - 60 = 340 to 400 at full
         // height, so the bottom one is only 340 wide and begins at 300 - 40 = 260.
         WebDocumentNode* right = place(&c, WebDocumentNode::EPT_FILL_RIGHT, 0, 0, 60, 20);
         WebDocumentNode* bottom = place(&c, WebDocumentNode::EPT_FILL_BOTTOM, 0, 0, 20, 40);
         WebDocumentNode* rest = place(&c, WebDocumentNode::EPT_FILL, 0, 0, 20, 20);
         e = {{right, recti(340, 0, 400, 300)}, {bottom, recti(0, 260, 340, 300)}, {rest, recti(0, 0, 340, 260)}};
     }},
    {"two fill-top children stack in child order",
     [](WebDocumentNode& c, Expectations& e)
     {
         // Each strip moves the free top down for the next: the first ends at 50, so the second
         // runs from 50 to 50 + 70 = 120.
         WebDocumentNode* first = place(&c, WebDocumentNode::EPT_FILL_TOP, 0, 0, 20, 50);
         WebDocumentNode* second = place(&c, WebDocumentNode::EPT_FILL_TOP, 0, 0, 20, 70);
         e = {{first, recti(0, 0, 400, 50)}, {second, recti(0, 50, 400, 120)}};
     }},
    {"fill bottom taller than what is left is cut and starts at the free top",
     [](WebDocumentNode& c, Expectations& e)
     {
         // After the top strip 300 - 250 = 50 pixels are free. Measured from the bottom, a height
         // of 100 would start at 200 and overlap that strip, so the expected start is held at 250.
         WebDocumentNode* top = place(&c, WebDocumentNode::EPT_FILL_TOP, 0, 0, 20, 250);
         WebDocumentNode* bottom = place(&c, WebDocumentNode::EPT_FILL_BOTTOM, 0, 0, 20, 100);
         e = {{top, recti(0, 0, 400, 250)}, {bottom, recti(0, 250, 400, 300)}};
     }},
    {"free child beyond the right edge is cut to it",
     [](WebDocumentNode& c, Expectations& e)
     {
         // Its right edge would be 380 + 50 = 430; the width shrinks to 20 while the position
         // stays. A page does not cut its children like this, see ChildrenOfAPageAreNotCut.
         WebDocumentNode* child = place(&c, WebDocumentNode::EPT_FREE, 380, 10, 50, 20);
         e = {{child, recti(380, 10, 400, 30)}};
     }},
    {"percent width of an inner width of 333 truncates",
     [](WebDocumentNode& c, Expectations& e)
     {
         // Replaces the 400 x 300 set by the test body, which works because build runs before the
         // layout pass.
         c.setSizeWithUndo(333, 300, nullptr);
         WebDocumentNode* child = place(&c, WebDocumentNode::EPT_FREE, 0, 0, 50, 10);
         // With this flag the stored 50 is read as a percentage: 333 * 50 / 100 = 166.5, which
         // becomes 166.
         child->setSizeXInPercent(true, nullptr);
         e = {{child, recti(0, 0, 166, 10)}};
     }},
    {"percent position is taken of the parent's inner size",
     [](WebDocumentNode& c, Expectations& e)
     {
         // 25 percent of 400 is 100 and 10 percent of 300 is 30. The flags touch the position
         // alone, so the size stays 10 x 10 pixels.
         WebDocumentNode* child = place(&c, WebDocumentNode::EPT_FREE, 25, 10, 10, 10);
         child->setPositionXInPercent(true);
         child->setPositionYInPercent(true);
         e = {{child, recti(100, 30, 110, 40)}};
     }},
    {"percent position truncates the whole share, as the browser does",
     [](WebDocumentNode& c, Expectations& e)
     {
         c.setSizeWithUndo(300, 300, nullptr);
         // 300 * 21 / 100 is exactly 63. Truncation makes this sensitive: a product that came out
         // a little below 63 would land on 62.
         WebDocumentNode* child = place(&c, WebDocumentNode::EPT_FREE, 21, 0, 10, 10);
         child->setPositionXInPercent(true);
         e = {{child, recti(63, 0, 73, 10)}};
     }},
    {"automatic width without flow content takes the default 50",
     [](WebDocumentNode& c, Expectations& e)
     {
         // The width of -1 is automatic, and with no text or in-flow child to measure it becomes
         // 50, giving a right edge of 10 + 50 = 60.
         WebDocumentNode* child = place(&c, WebDocumentNode::EPT_FREE, 10, 10, -1, 30);
         e = {{child, recti(10, 10, 60, 40)}};
     }},
    {"centred horizontally with an odd remainder rounds down",
     [](WebDocumentNode& c, Expectations& e)
     {
         // An odd width leaves 301 - 200 = 101 pixels to share, and half of that, 50.5, becomes
         // 50.
         c.setSizeWithUndo(301, 300, nullptr);
         WebDocumentNode* child = place(&c, WebDocumentNode::EPT_CENTER_HORIZONTALLY, 0, 7, 200, 10);
         e = {{child, recti(50, 7, 250, 17)}};
     }},
    {"centred horizontally ignores the percent flag of y",
     [](WebDocumentNode& c, Expectations& e)
     {
         WebDocumentNode* child = place(&c, WebDocumentNode::EPT_CENTER_HORIZONTALLY, 0, 20, 100, 10);
         // Were the flag obeyed, y would be 20 percent of 300, which is 60; the expected 20 shows
         // that it is read as pixels in this position type.
         child->setPositionYInPercent(true);
         e = {{child, recti(150, 20, 250, 30)}};
     }},
    {"centred both ways",
     [](WebDocumentNode& c, Expectations& e)
     {
         // The offsets are (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125; the position given to
         // place() is 0, 0.
         WebDocumentNode* child = place(&c, WebDocumentNode::EPT_CENTER, 0, 0, 100, 50);
         e = {{child, recti(150, 125, 250, 175)}};
     }},
    {"minimum above maximum: the maximum wins",
     [](WebDocumentNode& c, Expectations& e)
     {
         WebDocumentNode* child = place(&c, WebDocumentNode::EPT_FREE, 0, 0, 100, 10);
         // The order of the two limits matters: 100 is raised to 300 by the minimum and then
         // lowered to 200 by the maximum. Applied the other way round, the result would be 300.
         child->setMinWidth(300, nullptr);
         child->setMaxWidth(200, false);
         e = {{child, recti(0, 0, 200, 10)}};
     }},
    {"children of a bordered container are placed inside the border",
     [](WebDocumentNode& c, Expectations& e)
     {
         // The container keeps its 400 x 300 outside, so a 5 pixel border leaves 5 to 395 by 5 to
         // 295 inside. The free child's 10, 10 counts from that inner corner and becomes 15, 15.
         giveBorder(&c, 5);
         WebDocumentNode* free = place(&c, WebDocumentNode::EPT_FREE, 10, 10, 30, 30);
         WebDocumentNode* fill = place(&c, WebDocumentNode::EPT_FILL, 0, 0, 20, 20);
         e = {{free, recti(15, 15, 45, 45)}, {fill, recti(5, 5, 395, 295)}};
     }},
    {"with border-box sizing the border is inside the size",
     [](WebDocumentNode& c, Expectations& e)
     {
         // A plain node counts the border as part of its size, so 100 x 50 stays as it is;
         // ContentBoxSizingAddsTheBorderOutside covers the opposite mode.
         WebDocumentNode* child = place(&c, WebDocumentNode::EPT_FREE, 0, 0, 100, 50);
         giveBorder(child, 3);
         e = {{child, recti(0, 0, 100, 50)}};
     }},
};

// Holds nothing itself; it ties TEST_P to the row type so that GetParam() returns an SLayoutCase.
class LayoutTable : public ::testing::TestWithParam<SLayoutCase>
{
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SLayoutCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const SLayoutCase& c, std::ostream* os)
{
    *os << c.name;
}
} // namespace

// The container gets its default size before build runs so that a row can override it, and the
// pass follows once the tree is complete. The expectations hold plain pointers into the tree, so
// the container must outlive the loop.
TEST_P(LayoutTable, PlacesTheChildren)
{
    kem::test::RecordingRenderer renderer;
    Root container = Root::adopt(new WebDocumentNode);
    container->setSizeWithUndo(400, 300, nullptr);
    Expectations expect;
    GetParam().build(*container, expect);
    layOut(renderer, *container, 800, 600);
    for (const auto& [node, rect] : expect)
        EXPECT_EQ(text(node->getLayoutRect()), text(rect)) << GetParam().name;
}

// Each row becomes a test of its own, numbered by its place in the table, so a row inserted in the
// middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Node, LayoutTable, ::testing::ValuesIn(layoutCases));

// The same child as in the table's cutting case, but under a page: its right edge stays at 380 +
// 50 = 430 although the view ends at 400. The page was given no size and takes the view's.
TEST(Layout, ChildrenOfAPageAreNotCut)
{
    kem::test::RecordingRenderer renderer;
    auto page = kem::RefPtr<TestPage>::adopt(new TestPage);
    WebDocumentNode* child = place(page.get(), WebDocumentNode::EPT_FREE, 380, 10, 50, 20);
    layOut(renderer, *page, 400, 300);
    EXPECT_EQ(text(page->getLayoutRect()), text(recti(0, 0, 400, 300)));
    EXPECT_EQ(text(child->getLayoutRect()), text(recti(380, 10, 430, 30)));
}

// The minimum applies to each axis by itself: 1000 replaces the view's 400 in width, while the
// height stays at the view's 300.
TEST(Layout, PageRootTakesAtLeastItsMinimumSize)
{
    kem::test::RecordingRenderer renderer;
    auto page = kem::RefPtr<TestPage>::adopt(new TestPage);
    page->MinimumWidth = 1000;
    layOut(renderer, *page, 400, 300);
    EXPECT_EQ(text(page->getLayoutRect()), text(recti(0, 0, 1000, 300)));
}

// The border comes on top of the size on both sides: 100 + 2 * 3 = 106 and 50 + 2 * 3 = 56.
TEST(Layout, ContentBoxSizingAddsTheBorderOutside)
{
    struct ContentBox : public WebDocumentNode
    {
        // Returning 0 selects content-box sizing for this element; the method is overridden
        // because the test needs a node that differs from the plain one.
        kem::s32 boxSizingMode() const override { return 0; }
    };
    kem::test::RecordingRenderer renderer;
    auto node = kem::RefPtr<WebDocumentNode>::adopt(new ContentBox);
    node->setSizeWithUndo(100, 50, nullptr);
    giveBorder(node.get(), 3);
    layOut(renderer, *node, 800, 600);
    EXPECT_EQ(text(node->getLayoutRect()), text(recti(0, 0, 106, 56)));
}

// Both dimensions are automatic and the only child is 40 x 30. The single layOut() call has to
// arrive at the child's bounds, not stop at the first estimate.
TEST(Layout, AutomaticSizeFollowsTheFlowChildrenOnTheNextPass)
{
    kem::test::RecordingRenderer renderer;
    Root container = Root::adopt(new WebDocumentNode);
    container->setSizeWithUndo(-1, -1, nullptr);
    // The text layout would place an in-flow child; here it stays at the
    // container's corner.
    place(container.get(), WebDocumentNode::EPT_IN_TEXT_FLOW, 0, 0, 40, 30);
    layOut(renderer, *container, 800, 600);
    // First the parent's width (it has flow content) and the default height,
    // then, once its children are known, their bounds.
    EXPECT_EQ(text(container->getLayoutRect()), text(recti(0, 0, 40, 30)));
}

// An automatic strip needs more care than a fixed one, since its width is settled during layout.
// It becomes the default 50, and the rest must start at 50; a strip taken off twice would push it
// to 100.
TEST(Layout, FillSideWithAutomaticSizeTakesItsStripOnce)
{
    kem::test::RecordingRenderer renderer;
    Root container = Root::adopt(new WebDocumentNode);
    container->setSizeWithUndo(400, 300, nullptr);
    WebDocumentNode* left = place(container.get(), WebDocumentNode::EPT_FILL_LEFT, 0, 0, -1, 20);
    WebDocumentNode* rest = place(container.get(), WebDocumentNode::EPT_FILL, 0, 0, 20, 20);
    layOut(renderer, *container, 800, 600);
    EXPECT_EQ(text(left->getLayoutRect()), text(recti(0, 0, 50, 300)));
    EXPECT_EQ(text(rest->getLayoutRect()), text(recti(50, 0, 400, 300)));
}

// A value that switches visibility off sits in a breakpoint of 480 pixels. The tree is laid out at
// 400, at 400 with the last argument true, and at 600, and only the first pass may hide the
// element, so hiding must also be undone by a later pass.
TEST(Layout, BreakpointHidesTheElementAndItsChildrenOnlyInEditorViews)
{
    kem::test::RecordingRenderer renderer;
    Root container = Root::adopt(new WebDocumentNode);
    container->setSizeWithUndo(400, 300, nullptr);
    WebDocumentNode* hidden = place(container.get(), WebDocumentNode::EPT_FREE, 10, 10, 100, 100);
    WebDocumentNode* grandChild = place(hidden, WebDocumentNode::EPT_FREE, 5, 5, 10, 10);
    // Container, breakpoint and value are chained through their constructors, each receiving the
    // object it belongs to.
    auto* breakPoints = new WebBreakPointDataContainer(hidden);
    auto* breakPoint = new WebBreakPoint(breakPoints);
    breakPoint->setScreenWidth(480);
    auto* invisible = new WebBreakPointAttributeValue(breakPoint);
    invisible->setKind(EBPVK_VISIBLE);
    invisible->setBoolValue(false);
    // Gives up the creating reference; the parent passed to the constructor is relied on to keep
    // the object for the layouts below.
    invisible->drop();
    breakPoint->drop();
    breakPoints->drop();

    layOut(renderer, *container, 400, 300);
    EXPECT_FALSE(hidden->isVisible());
    // A hidden element reports no size at all, and its child counts as hidden too although nothing
    // was set on the child.
    EXPECT_EQ(hidden->getLayoutSize(), kem::core::dimension2di(0, 0));
    EXPECT_FALSE(grandChild->isVisible());

    // Same width, but with the last argument true the breakpoint is left out, and the full 100 x
    // 100 size returns.
    layOut(renderer, *container, 400, 300, true);
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_EQ(text(hidden->getLayoutRect()), text(recti(10, 10, 110, 110)));
    EXPECT_TRUE(grandChild->isVisible());

    // Wider than the breakpoint: shown.
    layOut(renderer, *container, 600, 300);
    EXPECT_TRUE(hidden->isVisible());
}

TEST(Layout, HiddenElementIsNotDrawn)
{
    kem::test::RecordingRenderer renderer;
    Root container = Root::adopt(new WebDocumentNode);
    container->setSizeWithUndo(400, 300, nullptr);
    WebDocumentNode* child = place(container.get(), WebDocumentNode::EPT_FREE, 10, 10, 100, 100);
    // The child needs a background, otherwise there would be no fill to miss and the check would
    // pass for a visible child as well.
    child->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    child->setVisible(false);
    layOut(renderer, *container, 800, 600);
    // Drops what the layout pass may have recorded, so the check below sees the drawing alone.
    renderer.clearCalls();
    {
        // The inner block ends the offscreen rendering before the recorded calls are read.
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 800, 600);
        SDrawOptions options;
        container->draw(&renderer, options);
    }
    EXPECT_EQ(renderer.callsText().find("fillRect"), std::string::npos) << renderer.callsText();
}

namespace
{
// A picture-like element: 200 x 100 on its own.
struct WithNaturalSize : public WebDocumentNode
{
    bool getNaturalSize(kem::f32& width, kem::f32& height) const override
    {
        width = 200;
        height = 100;
        // True tells the caller that width and height were filled in; the proportion of 2 to 1 is
        // what the tests rely on.
        return true;
    }
};

// An element that keeps height = width x Ratio.
struct WithFixedRatio : public WebDocumentNode
{
    bool getFixedAspectRatio(kem::f32& ratio) const override
    {
        ratio = Ratio;
        return true;
    }
    // Keeps the new ratio in the object, with no undo step, so that a test can read what a resize
    // asked for.
    void setAspectRatio(kem::f32 ratio, UndoManager*) override { Ratio = ratio; }
    // Height divided by width: at 0.5 a width of 120 gives a height of 60.
    kem::f32 Ratio = 0.5f;
};
} // namespace

// One given dimension fixes the other through 200 x 100: width 100 gives height 50, and height 40
// gives width 80. With both automatic the natural size is not taken over; the result is 50 x 50.
TEST(Layout, NaturalSizeGivesTheAutomaticDimension)
{
    const struct
    {
        s32 width;
        s32 height;
        recti rect;
    } cases[] = {{100, -1, recti(0, 0, 100, 50)}, {-1, 40, recti(0, 0, 80, 40)}, {-1, -1, recti(0, 0, 50, 50)}};
    for (const auto& c : cases)
    {
        kem::test::RecordingRenderer renderer;
        auto node = kem::RefPtr<WebDocumentNode>::adopt(new WithNaturalSize);
        node->setSizeWithUndo(c.width, c.height, nullptr);
        layOut(renderer, *node, 800, 600);
        EXPECT_EQ(text(node->getLayoutRect()), text(c.rect)) << c.width << " x " << c.height;
    }
}

// The stored height of 10 is overruled by 120 * 0.5 = 60, and the CSS must carry the laid-out 60
// as well, or the browser would show another shape than the editor.
TEST(Layout, FixedRatioSetsTheHeight)
{
    kem::test::RecordingRenderer renderer;
    auto node = kem::RefPtr<WebDocumentNode>::adopt(new WithFixedRatio);
    node->setSizeWithUndo(120, 10, nullptr);
    layOut(renderer, *node, 800, 600);
    EXPECT_EQ(text(node->getLayoutRect()), text(recti(0, 0, 120, 60)));
    EXPECT_EQ(std::string(node->writeCSSPositionAndSize(false).c_str()),
              "position:absolute; left:0px; top:0px; width:120px; height:60px; ");
}

// setSizeWithUndo() stores the numbers as given, while setSize() treats them as the result of a
// drag and decides what to store. No layout pass is needed for that.
TEST(Layout, ResizingKeepsAnAutomaticDimensionOrTheRatio)
{
    auto picture = kem::RefPtr<WebDocumentNode>::adopt(new WithNaturalSize);
    picture->setSizeWithUndo(100, -1, nullptr);
    // 150 x 75 keeps the 2 to 1 shape, so the new width is stored and the height stays automatic
    // at -1.
    picture->setSize(150, 75, nullptr);
    EXPECT_EQ(picture->getSize(), kem::core::dimension2di(150, -1));
    // Only the height dragged: the width follows the picture's ratio.
    picture->setSize(150, 80, nullptr);
    // A height of 80 at 2 to 1 asks for a width of 160; storing 80 itself would end the automatic
    // height.
    EXPECT_EQ(picture->getSize(), kem::core::dimension2di(160, -1));

    auto ratio = kem::RefPtr<WithFixedRatio>::adopt(new WithFixedRatio);
    ratio->setSizeWithUndo(100, 50, nullptr);
    ratio->setSize(200, 50, nullptr);
    EXPECT_EQ(ratio->getSize(), kem::core::dimension2di(100, 50)) << "the size itself is left alone";
    // The drag to 200 x 50 is turned into a ratio, 50 / 200 = 0.25, in place of a new size.
    EXPECT_FLOAT_EQ(ratio->Ratio, 0.25f);
}

// A drag must change the number that sizes the element at the shown width and leave the others
// alone. With a width-only value the dragged height has nowhere else to go than the element's own
// size, so it shows at 800 too: 320x120. In percent, 300 of 390 is 76.9, stored as 77, and laid
// out again 77 percent of 390 is 300.3, hence 300.
TEST(Layout, ADragAtANarrowWidthSizesTheBreakpointValueThatSizesItThere)
{
    // A 320 x 200 element, below 640 pixels sized by one value; dragged to
    // 300 x 120 while shown 390 or 800 pixels wide. The root takes the view's
    // width, so a percentage is of 390 pixels there.
    const struct
    {
        const char* name;
        s32 kind;
        bool widthPercent;
        s32 shownAt;
        const char* sizes;   // own, then the value's two numbers
        const char* laidOut; // at 390, then at 800
    } cases[] = {
        {"size", EBPVK_SIZE, false, 390, "320x200 300x120", "300x120 320x200"},
        {"width alone", EBPVK_WIDTH, false, 390, "320x120 300x100", "300x120 320x120"},
        {"size in percent", EBPVK_SIZE, true, 390, "320x200 77x120", "300x120 320x200"},
        {"wider than the breakpoint", EBPVK_SIZE, false, 800, "300x120 160x100", "160x100 300x120"},
    };
    for (const auto& c : cases)
    {
        kem::test::RecordingRenderer renderer;
        Root container = Root::adopt(new WebDocumentNode);
        container->setSizeWithUndo(400, 300, nullptr);
        WebDocumentNode* element = place(container.get(), WebDocumentNode::EPT_FREE, 10, 10, 320, 200);
        auto* breakPoints = new WebBreakPointDataContainer(element);
        auto* breakPoint = new WebBreakPoint(breakPoints);
        breakPoint->setScreenWidth(640);
        auto* value = new WebBreakPointAttributeValue(breakPoint);
        value->setKind(c.kind);
        // Starting numbers differ from the dragged 300 x 120, so an untouched value can be told
        // from a written one.
        value->setIntValue(c.widthPercent ? 40 : 160);
        value->setIntValue2(100);
        // For a size value the flag marks the first number as a percentage; the second stays in
        // pixels, as the 77x120 row shows.
        value->setBoolValue(c.widthPercent);
        value->drop();
        breakPoint->drop();
        breakPoints->drop();

        layOut(renderer, *container, c.shownAt, 300);
        // Runs after a pass at the same width, so the parent's laid-out width matches the width
        // the drag is said to happen at.
        element->setSizeShownAt(c.shownAt, 300, 120, nullptr);
        const auto pair = [](s32 width, s32 height) { return std::to_string(width) + "x" + std::to_string(height); };
        // Reads the value after its drop(), which is valid only because the breakpoint still holds
        // it.
        EXPECT_EQ(pair(element->getSize().Width, element->getSize().Height) + " " +
                      pair(value->getIntValue(), value->getIntValue2()),
                  c.sizes)
            << c.name;
        std::string laidOut;
        // Laying out at both widths shows that the drag had its effect on one side of the 640
        // pixel breakpoint and, except for the width-only value's height, none on the other.
        for (const s32 viewWidth : {390, 800})
        {
            layOut(renderer, *container, viewWidth, 300);
            laidOut +=
                (laidOut.empty() ? "" : " ") + pair(element->getLayoutSize().Width, element->getLayoutSize().Height);
        }
        EXPECT_EQ(laidOut, c.laidOut) << c.name;
    }
}

// The rows fall into three groups: tools that go into the text flow on both kinds of page, those
// that do so only on a responsive page, and those that never do. The second argument of
// shouldInsertInTextFlow() is the responsive flag.
TEST(Layout, InsertionToolsThatGoIntoTheTextFlow)
{
    const struct
    {
        ElementTypeCode tool;
        bool onPlainPage;
        bool onResponsivePage;
    } cases[] = {
        {ElementType::ResponsiveText, true, true}, {ElementType::ResponsiveContainer, true, true},
        {ElementType::FlexibleShape, true, true},  {ElementType::Button, false, true},
        {ElementType::Heading5, false, true},      {ElementType::TextNode, false, false},
        {ElementType::StyledButton, false, false}, {ElementType::Image, false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(WebDocumentNode::shouldInsertInTextFlow(c.tool, false), c.onPlainPage) << c.tool;
        EXPECT_EQ(WebDocumentNode::shouldInsertInTextFlow(c.tool, true), c.onResponsivePage) << c.tool;
    }
}

} // namespace webdocumentnodelayouttest
