/*
 * Checks the geometry of an element's outline and the searches built on it. Polygons are built by
 * buildRoundedOutline() or written by hand, then passed to the polyline functions for the nearest
 * point, the point at a fraction of the length and the crossing with a segment. The same questions
 * are put to laid-out nodes, which answer in page coordinates. The hit tests at the end find
 * elements by point and by rectangle, and they need a layOut() call first because they work on
 * laid-out positions.
 */
#include "model/element/OutlineGeometry.h"

#include "model/PageElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "model/element/WebDocumentNode.h"
#include "model/tree/SAttributeOptions.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace webdocumentnodeoutlinetest
{
using kem::f32;
using kem::s32;
using kem::core::array;
using kem::core::position2df;
using kem::core::position2di;
using kem::core::recti;

namespace
{
using Node = kem::RefPtr<WebDocumentNode>;

// Turns a polygon into one comparable line, such as "1,0 99,0". %g leaves out trailing zeros and
// keeps six significant digits, so smaller differences do not show, and two such numbers fit
// easily into the buffer.
std::string pointsText(const array<position2df>& polygon)
{
    std::string text;
    for (const position2df& p : polygon)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof(buffer), "%s%g,%g", text.empty() ? "" : " ", p.X, p.Y);
        text += buffer;
    }
    return text;
}

// A node with the box style read from the project-file form.
Node styledNode(s32 corners, s32 radius, s32 borderMode = 0, s32 borderWidth = 1)
{
    // In these tests corners 0 gives angular corners and 1 gives round ones; the radius is passed
    // in both cases.
    Node node = Node::adopt(new WebDocumentNode);
    // The style goes in through the file form, so one call sets the four values together without a
    // setter for each.
    readFileForm(*node,
                 [=](kem::io::IAttributes& a)
                 {
                     a.addInt("BorderMode", borderMode);
                     a.addInt("BorderWidth", borderWidth);
                     a.addInt("Corners", corners);
                     a.addInt("BorderRadius", radius);
                 });
    return node;
}

array<position2df> polygonOf(std::initializer_list<position2df> points)
{
    array<position2df> polygon;
    for (const position2df& p : points)
        polygon.push_back(p);
    return polygon;
}

// Closed by repeating its first point and running clockwise on screen from the top left. The
// length is 400, so each side is a quarter, which the fractions below build on.
const array<position2df> square100 = polygonOf({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
} // namespace

// The radius of 15 has no effect with angular corners; each corner loses one pixel instead. The
// outline starts just after the top-left corner, and the ninth point repeats the first.
TEST(Outline, AngularCornersStillCutOnePixel)
{
    Node node = styledNode(0, 15);
    array<position2df> polygon;
    array<s32> corners;
    node->buildRoundedOutline(recti(0, 0, 100, 50), polygon, &corners, false, 0);
    EXPECT_EQ(pointsText(polygon), "1,0 99,0 100,1 100,49 99,50 1,50 0,49 0,1 1,0");
    // Two indices belong to each corner, where its cut begins and ends. With no arc points in
    // between they simply count from 0 to 7.
    std::vector<s32> indices(corners.begin(), corners.end());
    EXPECT_EQ(indices, (std::vector<s32>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// The expected counts fit a quarter of the radius, raised to an odd number and held between 7 and
// 41: 32 gives 8 and so 9, 100 gives 25, and 400 stops at 41. The rectangle is 1000 wide so that
// two corners of radius 400 still fit on a side.
TEST(Outline, ArcSegmentsFollowTheRadius)
{
    const struct
    {
        s32 radius;
        s32 segments;
    } cases[] = {{2, 7}, {24, 7}, {28, 7}, {32, 9}, {100, 25}, {160, 41}, {400, 41}};
    for (const auto& c : cases)
    {
        Node node = styledNode(1, c.radius);
        array<position2df> polygon;
        array<s32> corners;
        node->buildRoundedOutline(recti(0, 0, 1000, 1000), polygon, &corners, false, 0);
        // Each corner adds its n - 1 inner arc points between two edge ends.
        EXPECT_EQ(polygon.size(), 8u + 4u * static_cast<kem::u32>(c.segments - 1) + 1u) << c.radius;
        // Entries 1 and 2 are the two ends of the top-right arc, so their difference is its number
        // of segments.
        EXPECT_EQ(corners[2] - corners[1], c.segments) << c.radius;
        EXPECT_TRUE(polygon[0].equals(polygon[polygon.size() - 1])) << "closed";
    }
}

TEST(Outline, ArcPointsLieOnTheCorner)
{
    Node node = styledNode(1, 20);
    array<position2df> polygon;
    array<s32> corners;
    node->buildRoundedOutline(recti(0, 0, 100, 100), polygon, &corners, false, 0);
    // The top-right arc runs from (80, 0) to (100, 20) around (80, 20).
    for (s32 i = corners[1]; i <= corners[2]; ++i)
    {
        const f32 dx = polygon[static_cast<kem::u32>(i)].X - 80;
        const f32 dy = polygon[static_cast<kem::u32>(i)].Y - 20;
        // Compares squared distances, 20 * 20 = 400, which avoids a square root.
        EXPECT_NEAR(dx * dx + dy * dy, 400.0f, 0.01f) << i;
    }
}

// Half of the border is taken off each side before the corners are cut. With 4 pixels the box
// becomes 2, 2 to 98, 48. With 3 pixels the edges fall on 1.5, 98.5 and 48.5 and are truncated to
// 1, 98 and 48, so the box ends up one pixel nearer to the left and top than to the right and
// bottom.
TEST(Outline, InsetMovesTheOutlineToTheMiddleOfTheBorder)
{
    const struct
    {
        const char* name;
        s32 borderWidth;
        const char* points;
    } cases[] = {
        {"4 px", 4, "3,2 97,2 98,3 98,47 97,48 3,48 2,47 2,3 3,2"},
        {"3 px: halves truncate", 3, "2,1 97,1 98,2 98,47 97,48 2,48 1,47 1,2 2,1"},
    };
    for (const auto& c : cases)
    {
        Node node = styledNode(0, 0, 1, c.borderWidth);
        array<position2df> polygon;
        // The list of corner indices is optional; null is passed when only the points matter.
        node->buildRoundedOutline(recti(0, 0, 100, 50), polygon, nullptr, true, 0);
        EXPECT_EQ(pointsText(polygon), c.points) << c.name;
    }
}

// Growing by 5 turns a radius of 10 into 15, while the one-pixel cut of an angular corner stays 1.
// The second call reuses the polygon and must replace its points, or the first one would still
// read 15.
TEST(Outline, GrowWidensRoundCornersOnly)
{
    Node round = styledNode(1, 10);
    array<position2df> polygon;
    round->buildRoundedOutline(recti(0, 0, 100, 100), polygon, nullptr, false, 5);
    EXPECT_EQ(polygon[0].X, 15.0f);
    Node angular = styledNode(0, 10);
    angular->buildRoundedOutline(recti(0, 0, 100, 100), polygon, nullptr, false, 5);
    EXPECT_EQ(polygon[0].X, 1.0f);
}

// The nearest point is (0, 50). Going clockwise from the top left it lies 100 + 100 + 100 + 50 =
// 350 along a length of 400, which is 0.875.
TEST(Outline, NearestPointLeftOfTheLeftEdgeIsSevenEighthsAround)
{
    f32 distance = 0;
    position2df point;
    EXPECT_FLOAT_EQ(nearestPointOnPolyline(square100, -10, 50, &distance, &point), 0.875f);
    EXPECT_FLOAT_EQ(distance, 10.0f);
    EXPECT_TRUE(point.equals(position2df(0, 50)));

    kem::test::RecordingRenderer renderer;
    Node node = Node::adopt(new WebDocumentNode);
    node->setSizeWithUndo(100, 100, nullptr);
    layOut(renderer, *node, 800, 600);
    // The node's own outline gives the same fraction, and both outputs may be null when only that
    // is wanted.
    EXPECT_FLOAT_EQ(node->nearestPointOnOutline(-10, 50, nullptr, nullptr), 0.875f);
}

// One point, or two equal ones, have no length to measure along. The answer is then 0 and the
// distance keeps the -1 it was given, so a caller cannot tell this from a hit at the start by the
// result alone.
TEST(Outline, NearestPointOfNothingLeavesTheOutputs)
{
    f32 distance = -1;
    EXPECT_EQ(nearestPointOnPolyline(polygonOf({{5, 5}}), 0, 0, &distance, nullptr), 0.0f);
    EXPECT_EQ(nearestPointOnPolyline(polygonOf({{5, 5}, {5, 5}}), 0, 0, &distance, nullptr), 0.0f);
    EXPECT_EQ(distance, -1.0f);
}

// A fraction of 0.375 is 150 of 400: the whole top side and 50 down the right one. A fraction
// above 1 stops at the end, which on a closed polygon is the start again.
TEST(Outline, PointAtAFractionOfTheLength)
{
    const struct
    {
        f32 fraction;
        position2df point;
    } cases[] = {{0, {0, 0}}, {0.25f, {100, 0}}, {0.375f, {100, 50}}, {0.5f, {100, 100}}, {1, {0, 0}}, {2, {0, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(pointsText(polygonOf({pointOnPolyline(square100, c.fraction)})), pointsText(polygonOf({c.point})))
            << c.fraction;
}

// With several crossings the one nearest to the segment's start wins: from x = -50 that is 0, not
// 100. A segment that lies on a side without reaching its corners has no single crossing, so the
// result is the middle between both midpoints, (40 + 50) / 2 = 45.
TEST(Outline, SegmentMeetsThePolygonNearestToItsStart)
{
    const struct
    {
        const char* name;
        f32 x1, y1, x2, y2;
        bool meets;
        position2di point;
    } cases[] = {
        {"centre to far right", 50, 50, 500, 50, true, {100, 50}},
        {"from outside through both sides", -50, 30, 150, 30, true, {0, 30}},
        {"rounded half up", 50, 50.4f, 500, 50.4f, true, {100, 50}},
        {"inside only", 20, 20, 80, 80, false, {}},
        {"along the top edge from its corner", 0, 0, 60, 0, true, {0, 0}},
        {"along the top edge inside it: the middle of both", 20, 0, 60, 0, true, {45, 0}},
    };
    for (const auto& c : cases)
    {
        position2di point(-1, -1);
        EXPECT_EQ(intersectSegmentWithPolygon(square100, c.x1, c.y1, c.x2, c.y2, point), c.meets) << c.name;
        // The point means something only when a crossing was reported.
        if (c.meets)
        {
            EXPECT_EQ(point, c.point) << c.name;
        }
    }
    position2di untouched;
    // A polygon of one point has no side to cross.
    EXPECT_FALSE(intersectSegmentWithPolygon(polygonOf({{0, 0}}), 0, 0, 1, 1, untouched));
}

// The node covers 10, 20 to 110, 80, so the line at y = 50 leaves it at x = 110. Half of its
// outline, 100 + 60 of 320, ends at the corner opposite the start.
TEST(Outline, ElementOutlineMeetsALineFromItsCentre)
{
    kem::test::RecordingRenderer renderer;
    Node node = Node::adopt(new WebDocumentNode);
    node->setPositionAxes(10, 20, true, true, nullptr);
    node->setSizeWithUndo(100, 60, nullptr);
    layOut(renderer, *node, 800, 600);
    position2di point;
    ASSERT_TRUE(node->intersectOutline(60, 50, 1000, 50, point));
    EXPECT_EQ(point, position2di(110, 50));
    EXPECT_EQ(pointsText(polygonOf({node->pointOnOutline(0.5f)})), "110,80");
}

// The node covers 10 to 30, and the far edge does not belong to it: 29 hits, 30 misses. A
// tolerance of 3 widens this to 7 up to but not including 33.
TEST(HitTest, ToleranceGrowsTheRectangleWithExclusiveFarEdges)
{
    kem::test::RecordingRenderer renderer;
    Node node = Node::adopt(new WebDocumentNode);
    node->setPositionAxes(10, 10, true, true, nullptr);
    node->setSizeWithUndo(20, 20, nullptr);
    layOut(renderer, *node, 800, 600);
    const struct
    {
        s32 x, y, tolerance;
        bool hit;
    } cases[] = {{10, 10, 0, true}, {29, 29, 0, true}, {30, 20, 0, false}, {9, 20, 0, false},
                 {7, 20, 3, true},  {32, 20, 3, true}, {33, 20, 3, false}};
    for (const auto& c : cases)
        EXPECT_EQ(node->hitTest(c.x, c.y, c.tolerance), c.hit) << c.x << "," << c.y << " +" << c.tolerance;
}

// The siblings overlap from 30 to 60, so the point 40, 40 lies in both and the later one must win.
// A point outside the container, even one as far off as 500, falls back to the page.
TEST(HitTest, FindElementAtPrefersChildrenAndLaterSiblings)
{
    kem::test::RecordingRenderer renderer;
    auto page = kem::RefPtr<TestPage>::adopt(new TestPage);
    WebDocumentNode* container = addNode(page.get());
    container->setSizeWithUndo(200, 200, nullptr);
    WebDocumentNode* lower = addNode(container);
    lower->setPositionAxes(10, 10, true, true, nullptr);
    lower->setSizeWithUndo(50, 50, nullptr);
    WebDocumentNode* upper = addNode(container);
    upper->setPositionAxes(30, 30, true, true, nullptr);
    upper->setSizeWithUndo(50, 50, nullptr);
    layOut(renderer, *page, 800, 600);

    EXPECT_EQ(page->findElementAt(40, 40, nullptr, false, true, false, 0, -1), upper);
    EXPECT_EQ(page->findElementAt(15, 15, nullptr, false, true, false, 0, -1), lower);
    EXPECT_EQ(page->findElementAt(150, 150, nullptr, false, true, false, 0, -1), container);
    EXPECT_EQ(page->findElementAt(40, 40, upper, false, true, false, 0, -1), lower) << "never the excluded one";
    EXPECT_EQ(page->findElementAt(500, 500, nullptr, false, true, false, 0, -1), page.get());
    // Only the page accepts dragged children until the container does.
    EXPECT_EQ(page->findElementAt(40, 40, nullptr, true, true, false, 0, -1), page.get());
    // The two inner elements still do not accept children, so the search settles on the container
    // although they lie above it.
    container->setAcceptsDraggedLayoutChildren(true);
    EXPECT_EQ(page->findElementAt(40, 40, nullptr, true, true, false, 0, -1), container);
}

// The rectangle starts at x = 90, beyond the first element's right edge of 50. The inner element
// is found at its laid-out 100 to 110, not its own 0 to 10, and it comes before its parent. The
// page the search starts from is not in the list.
TEST(HitTest, SelectionRectangleCollectsChildrenFirst)
{
    kem::test::RecordingRenderer renderer;
    auto page = kem::RefPtr<TestPage>::adopt(new TestPage);
    WebDocumentNode* a = addNode(page.get());
    a->setSizeWithUndo(50, 50, nullptr);
    WebDocumentNode* b = addNode(page.get());
    b->setPositionAxes(100, 0, true, true, nullptr);
    b->setSizeWithUndo(50, 50, nullptr);
    WebDocumentNode* inB = addNode(b);
    inB->setSizeWithUndo(10, 10, nullptr);
    layOut(renderer, *page, 800, 600);

    array<WebDocumentNode*> list;
    WebDocumentNode::collectElementsInRect(page.get(), recti(90, 0, 200, 20), list, page.get());
    std::vector<WebDocumentNode*> found(list.begin(), list.end());
    EXPECT_EQ(found, (std::vector<WebDocumentNode*>{inB, b}));
}

} // namespace webdocumentnodeoutlinetest
