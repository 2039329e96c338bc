/*
 * Checks connector lines: how their ends attach to other elements, how the route, curves and
 * arrowheads are worked out from that, and what is saved, clicked, drawn and published. Most cases
 * build boxes and lines on the page of a shared fixture, give the line ids or free coordinates,
 * add waypoints as its children and lay out the page. The layout fills the route, the curve points
 * and the arrowhead outlines, so a case reads these only after it. Undo records go through one
 * manager for the whole process, which the fixture removes after each case.
 */
#include "elements/lines/WebDocumentLineNode.h"

#include "core/attributes/IAttributes.h"
#include "elements/ElementTestSupport.h"
#include "elements/lines/LineGeometry.h"
#include "elements/lines/WebLinePoint.h"
#include "model/element/SDrawOptions.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "support/FileTestSupport.h"
#include "support/ScopedRegistration.h"
#include "support/wx/ToolkitRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace webdocumentlinenodetest
{
using wxtest::toolkitRenderer;

using kem::f32;
using kem::s32;
using kem::core::position2df;
using kem::core::position2di;
using kem::io::IAttributes;

namespace
{
using Points = std::vector<std::pair<s32, s32>>;

class LineOnPage : public ::testing::Test
{
protected:
    // The body of a destructor runs before the members are destroyed, so the undo records go while
    // the site and its elements still exist.
    ~LineOnPage() override { UndoManager::destroyInstance(); }

    WebDocumentLineNode& line(ElementTypeCode code = ElementType::Line) { return site.add<WebDocumentLineNode>(code); }

    // Takes two corners rather than a size, so that the expected routes can be read off the same
    // numbers.
    WebDocumentNode& box(s32 x1, s32 y1, s32 x2, s32 y2)
    {
        auto& element = site.add<WebDocumentNode>(ElementType::TextNode);
        element.setPosition(x1, y1, nullptr);
        element.setSize(x2 - x1, y2 - y1, nullptr);
        return element;
    }

    // The waypoints follow each other along the route in the order of these calls. The line holds
    // the new point, so the creator's reference is dropped at once and the returned one is good
    // only while the point stays a child of the line.
    static WebLinePoint& waypoint(WebDocumentLineNode& line, s32 x, s32 y)
    {
        auto* point = static_cast<WebLinePoint*>(createElementByType(ElementType::LinePoint, &line, nullptr));
        point->drop();
        point->setPos({x, y});
        return *point;
    }

    void layOut() { layOut(site); }

    static void layOut(elementtest::SitePage& on)
    {
        // Laying out measures with the renderer, so an offscreen target is kept open around it.
        kem::render::WebRendererWxWidgets& renderer = toolkitRenderer();
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 800, 600);
        on.page->relayout(&renderer, true);
    }

    // A line built inside `holder`, which holds it.
    static WebDocumentLineNode& lineIn(WebHierarchicalElement& holder)
    {
        auto* made = static_cast<WebDocumentLineNode*>(createElementByType(ElementType::Line, &holder, nullptr));
        made->drop();
        return *made;
    }

    // Start, the laid-out waypoints, end.
    static Points route(const WebDocumentLineNode& line)
    {
        Points points = {{line.getStartPoint().X, line.getStartPoint().Y}};
        for (const linegeometry::SRoutePoint& p : line.getLayoutedWaypoints())
            points.emplace_back(p.x, p.y);
        points.emplace_back(line.getEndPoint().X, line.getEndPoint().Y);
        return points;
    }

    elementtest::SitePage site;
};

void expectOutline(const kem::core::array<position2df>& outline, const std::vector<position2df>& expected)
{
    // The ASSERT leaves only this helper, not the calling case, but it keeps the loop from
    // indexing past a shorter outline.
    ASSERT_EQ(outline.size(), expected.size());
    for (kem::u32 i = 0; i < outline.size(); ++i)
    {
        EXPECT_NEAR(outline[i].X, expected[i].X, 1e-3) << i;
        EXPECT_NEAR(outline[i].Y, expected[i].Y, 1e-3) << i;
    }
}
} // namespace

TEST_F(LineOnPage, NotchedArrowheadOfAFreeLineAndWhereTheLineStops)
{
    struct SCase
    {
        s32 kind;
        // For a head of 15 at (100, 0) the two wings lie 15 away from the tip at 30 degrees to the
        // line: 15 * cos 30 = 12.99 back and 7.5 to each side. The notch of kind 3 lies 9 back, at
        // 91. Kinds 2 and 3 repeat their first point to close the outline; kind 1 stays open.
        std::vector<position2df> outline;
        bool shortened;
        // A closed head stops the line short by half its size in whole pixels, 15 / 2 = 7, so at
        // 93. The line then ends inside the head and does not show past the tip.
        position2di drawnTo;
    } cases[] = {
        {3, {{87.0096f, -7.5f}, {100, 0}, {87.0096f, 7.5f}, {91, 0}, {87.0096f, -7.5f}}, true, {93, 0}},
        {1, {{87.0096f, -7.5f}, {100, 0}, {87.0096f, 7.5f}}, false, {100, 0}},
        {2, {{87.0096f, -7.5f}, {100, 0}, {87.0096f, 7.5f}, {87.0096f, -7.5f}}, true, {93, 0}},
        // An unknown kind draws nothing and leaves the line whole.
        {9, {}, false, {100, 0}},
    };
    for (const SCase& c : cases)
    {
        WebDocumentLineNode& l = line();
        l.setToCoords({100, 0});
        // The end's kind and size come first, the start's after them. A start kind of 0 means no
        // arrowhead there.
        l.setArrowHeads(c.kind, 15, 0, 15);
        layOut();
        expectOutline(l.getEndArrow().outline, c.outline);
        EXPECT_EQ(l.getEndArrow().shortened, c.shortened) << c.kind;
        // The shortened end counts only if the flag is set; otherwise the line is drawn up to its
        // end point.
        const position2di end = c.shortened ? l.getEndArrow().shortenedEnd : l.getEndPoint();
        EXPECT_EQ(end, c.drawnTo) << c.kind;
        EXPECT_EQ(l.getStartPoint(), position2di(0, 0));
        l.removeFromParent(nullptr);
    }
}

TEST_F(LineOnPage, NewLineHasItsArrowheadCollapsedOntoItsPoint)
{
    // No coordinates are set, so both ends lie at (0, 0) and the line has no direction. The five
    // points of the default head must then all fall on that point instead of becoming undefined
    // numbers, which would fail the comparison below.
    WebDocumentLineNode& l = line(ElementType::Line4);
    EXPECT_EQ(l.getLineStyle(), WebDocumentLineNode::ELS_ORTHOGONAL_ROUNDED);
    l.setLineStyle(WebDocumentLineNode::ELS_STRAIGHT);
    layOut();
    for (const position2df& p : l.getEndArrow().outline)
        EXPECT_TRUE(p.equals(position2df(0, 0)));
    EXPECT_EQ(l.getEndArrow().outline.size(), 5u);
}

TEST_F(LineOnPage, FactoryCodesChooseTheStyle)
{
    // The style is not the number in the name of the code: Line4 gives 5 and Line5 gives 2. Line
    // and Line6 both start out straight.
    const std::pair<ElementTypeCode, s32> cases[] = {
        {ElementType::Line, 0},  {ElementType::Line2, 3}, {ElementType::Line3, 4},
        {ElementType::Line4, 5}, {ElementType::Line5, 2}, {ElementType::Line6, 0},
    };
    for (const auto& [code, style] : cases)
        EXPECT_EQ(line(code).getLineStyle(), style);
}

TEST_F(LineOnPage, NumbersReadFromAFileAreClamped)
{
    const struct
    {
        const char* key;
        s32 stored;
        s32 read;
    } cases[] = {{"Width", 0, 1},
                 {"Width", 300, 200},
                 {"ArrowHeadSize", 1, 2},
                 {"ArrowHeadSize", 1000, 400},
                 {"StartArrowHeadSize", -5, 2},
                 {"StartArrowHeadSize", 401, 400}};
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    for (const auto& c : cases)
    {
        WebDocumentLineNode& l = line();
        // Both ends get an arrowhead because a size is only saved along with one; without this,
        // getInt would find no key to answer with.
        l.setArrowHeads(3, 15, 2, 15);
        auto in = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
        // The set holds this key alone, so each limit is tested by itself: 1 to 200 for the width,
        // 2 to 400 for the two arrowhead sizes.
        in->addInt(c.key, c.stored);
        l.deserializeAttributes(in.get(), &file);
        auto out = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
        l.serializeAttributes(out.get(), &file);
        EXPECT_EQ(out->getInt(c.key), c.read) << c.key << " " << c.stored;
    }
}

TEST_F(LineOnPage, ArrowheadSizesAreSavedOnlyWithTheirArrowheads)
{
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    WebDocumentLineNode& l = line();
    // The sizes are given although there are no arrowheads, and must be left out all the same.
    l.setArrowHeads(0, 20, 0, 20);
    auto out = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    l.serializeAttributes(out.get(), &file);
    EXPECT_FALSE(out->existsAttribute("ArrowHeadSize"));
    EXPECT_FALSE(out->existsAttribute("StartArrowHeadSize"));
    l.setArrowHeads(1, 20, 4, 30);
    // The set is used again, so it is emptied first; keys from the previous writing would
    // otherwise still be found.
    out->clear();
    l.serializeAttributes(out.get(), &file);
    EXPECT_EQ(out->getInt("ArrowHeadSize"), 20);
    EXPECT_EQ(out->getInt("StartArrowHeadSize"), 30);
    // The property window never shows where the ends are attached.
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    out->clear();
    l.serializeAttributes(out.get(), &grid);
    EXPECT_FALSE(out->existsAttribute("FromID"));
    EXPECT_FALSE(out->existsAttribute("ToCoords"));
    EXPECT_TRUE(out->existsAttribute("LineStyle"));
}

TEST_F(LineOnPage, PropertyWindowShowsTheStyleTheLineHasAndReChoosingItChangesNothing)
{
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    struct SCase
    {
        // A line stored as straight (0) that has a waypoint is shown as a polyline (1), and a
        // polyline without one as straight. The other styles are shown as stored.
        s32 stored;
        bool withWaypoint;
        s32 shown;
    } cases[] = {{0, true, 1}, {1, false, 0}, {0, false, 0}, {1, true, 1}, {2, false, 2}, {5, true, 5}};
    for (const SCase& c : cases)
    {
        WebDocumentLineNode& l = line();
        l.setLineStyle(c.stored);
        if (c.withWaypoint)
            waypoint(l, 50, 50);
        EXPECT_EQ(l.getEffectiveLineStyle(), c.shown) << c.stored;
        auto shown = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
        l.serializeAttributes(shown.get(), &grid);
        l.deserializeAttributes(shown.get(), &grid);
        // For the first row the form says 1 while 0 is stored. Reading the unchanged form back
        // must neither store the 1 nor touch the waypoint, so the reader has to compare with the
        // style shown, not with the one stored.
        EXPECT_EQ(l.getLineStyle(), c.stored);
        EXPECT_EQ(l.countChildrenOfTypeExact(ElementType::LinePoint), c.withWaypoint ? 1 : 0);
    }
}

// As the property window applies a choice: snapshots around the read, all
// in one step.
TEST_F(LineOnPage, ChoosingStraightRemovesTheWaypointsInOneUndoStepEvenBeforeALayout)
{
    WebDocumentLineNode& l = line();
    l.setLineStyle(WebDocumentLineNode::ELS_POLYLINE);
    waypoint(l, 40, 60);
    waypoint(l, 80, 20);
    UndoManager* undo = UndoManager::get(true);
    {
        // Gathers the removal of both waypoints and the change of attributes, so that a single
        // undo() brings everything back.
        UndoManager::ScopedUndoStep step(undo);
        SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
        // Gives the reader the manager with which the waypoints it removes can be restored.
        grid.undo = undo;
        auto before = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
        // Has to be taken before the choice is read, as it is what undo() returns the attributes
        // to. A null pass asks for the snapshot form.
        l.serializeAttributes(before.get(), nullptr);
        auto chosen = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
        l.serializeAttributes(chosen.get(), &grid);
        chosen->setInt("LineStyle", WebDocumentLineNode::ELS_STRAIGHT);
        l.deserializeAttributes(chosen.get(), &grid);
        auto after = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
        l.serializeAttributes(after.get(), nullptr);
        undo->addAttributeChange(UndoManager::EUK_ATTRIBUTES, &l, before.get(), after.get());
    }
    EXPECT_EQ(l.getLineStyle(), WebDocumentLineNode::ELS_STRAIGHT);
    EXPECT_EQ(l.countChildrenOfTypeExact(ElementType::LinePoint), 0);
    EXPECT_EQ(l.getEffectiveLineStyle(), WebDocumentLineNode::ELS_STRAIGHT);
    undo->undo();
    EXPECT_EQ(l.getLineStyle(), WebDocumentLineNode::ELS_POLYLINE);
    EXPECT_EQ(l.countChildrenOfTypeExact(ElementType::LinePoint), 2);
    undo->redo();
    EXPECT_EQ(l.countChildrenOfTypeExact(ElementType::LinePoint), 0);

    // Without undo the choice sticks all the same.
    WebDocumentLineNode& other = line();
    // The line is stored as straight but shown as a polyline because of this waypoint. Choosing
    // straight is therefore a real change, although the stored number stays 0.
    waypoint(other, 10, 10);
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    auto chosen = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    other.serializeAttributes(chosen.get(), &grid);
    chosen->setInt("LineStyle", WebDocumentLineNode::ELS_STRAIGHT);
    other.deserializeAttributes(chosen.get(), &grid);
    EXPECT_EQ(other.countChildrenOfTypeExact(ElementType::LinePoint), 0);
}

TEST_F(LineOnPage, OrthogonalRoutesBetweenBoxes)
{
    struct SCase
    {
        const char* name;
        // The boxes are given as left, top, right and bottom.
        std::vector<s32> a;
        std::vector<s32> b;
        std::vector<std::pair<s32, s32>> waypoints;
        // Without waypoints the route turns halfway, first across and then down. In the first row
        // 200 lies between 100 and 300, and 125 between 50 and 200. In the second row both ends
        // have the same height, so the halfway points coincide and stay in the list as doubles.
        Points route;
    } cases[] = {
        {"diagonal",
         {0, 0, 100, 50},
         {300, 200, 400, 250},
         {},
         {{100, 50}, {200, 50}, {200, 125}, {300, 125}, {300, 200}}},
        {"level", {0, 0, 100, 100}, {300, 0, 400, 100}, {}, {{100, 50}, {200, 50}, {200, 50}, {300, 50}, {300, 50}}},
        // Waypoints inside the end box, or leading ones inside the start
        // box, are left out of the route; neither leg from the one left
        // meets a box, so the ends are the nearest outline points.
        {"inside",
         {0, 0, 100, 100},
         {300, 0, 400, 100},
         {{50, 50}, {200, 160}, {350, 30}},
         {{100, 100}, {200, 100}, {200, 160}, {300, 160}, {300, 100}}},
    };
    for (const SCase& c : cases)
    {
        WebDocumentNode& a = box(c.a[0], c.a[1], c.a[2], c.a[3]);
        WebDocumentNode& b = box(c.b[0], c.b[1], c.b[2], c.b[3]);
        // Line3 starts out with style 4, the orthogonal one with sharp corners.
        WebDocumentLineNode& l = line(ElementType::Line3);
        l.setFromId(a.getId());
        l.setToId(b.getId());
        for (const auto& [x, y] : c.waypoints)
            waypoint(l, x, y);
        layOut();
        EXPECT_EQ(route(l), c.route) << c.name;
        // Waypoints left out of the route are still children of the line, so a box moved away
        // later can bring them back into use.
        EXPECT_EQ(l.countChildrenOfTypeExact(ElementType::LinePoint), static_cast<s32>(c.waypoints.size()));
        // Line and boxes are taken off the page, so that the next row meets only its own.
        l.removeFromParent(nullptr);
        a.removeFromParent(nullptr);
        b.removeFromParent(nullptr);
    }
}

TEST_F(LineOnPage, AttachedEndsFollowTheirElementAndIgnoreLines)
{
    WebDocumentNode& a = box(0, 0, 100, 100);
    WebDocumentNode& b = box(300, 0, 400, 100);
    WebDocumentLineNode& other = line();
    other.setFromCoords({500, 500});
    other.setToCoords({600, 500});
    WebDocumentLineNode& l = line();
    // Without arrowheads the layout rectangle depends on the route alone.
    l.setArrowHeads(0, 15, 0, 15);
    l.setFromId(a.getId());
    l.setToId(b.getId());
    layOut();
    EXPECT_EQ(route(l), (Points{{100, 50}, {300, 50}}));
    // The rectangle reaches 6 pixels past the route on every side: 100 becomes 94 and 300 becomes
    // 306, and a level line at 50 still gets a height of 12.
    EXPECT_EQ(l.getLayoutRect(), kem::core::recti(94, 44, 306, 56));

    // The box's centre is now (350, 250). From (50, 50) the way to it leaves the first box at x =
    // 100, where y is 50 + 50 * 200 / 300 = 83. From there it meets x = 300 at 83 + 200 * 167 /
    // 250 = 216.6, rounded to 217.
    b.setPosition(300, 200, nullptr);
    layOut();
    // Cut by the boxes on the way between their centres, the end seen from
    // the start as cut.
    EXPECT_EQ(l.getStartPoint(), position2di(100, 83));
    EXPECT_EQ(l.getEndPoint(), position2di(300, 217));

    // An end attached to a line, or to the line itself, is a free end.
    l.setToCoords({20, 300});
    // Another line, the line itself and an id that no element has. The free coordinates set above
    // are kept beside the id and take over again in each case.
    for (s32 id : {other.getId(), l.getId(), 987654})
    {
        l.setToId(id);
        layOut();
        EXPECT_EQ(l.getEndPoint(), position2di(20, 300)) << id;
    }
}

TEST_F(LineOnPage, AnEndAttachedToAnElementHoldingTheLineIsFree)
{
    // The line sits in the inner box and the inner box in the outer one, so the loop below tries
    // both the direct holder and one further up.
    WebDocumentNode& outer = box(0, 0, 400, 400);
    auto& inner = *static_cast<WebDocumentNode*>(createElementByType(ElementType::TextNode, &outer, nullptr));
    inner.drop();
    inner.setPosition(10, 10, nullptr);
    inner.setSize(200, 200, nullptr);
    WebDocumentLineNode& l = lineIn(inner);
    l.setArrowHeads(0, 15, 0, 15);
    // These free coordinates come out unchanged in the route, without the inner box's offset of
    // (10, 10) added to them.
    l.setFromCoords({30, 40});
    l.setToCoords({150, 160});
    for (WebDocumentNode* holder : {&inner, &outer})
    {
        l.setFromId(holder->getId());
        l.setToId(holder->getId());
        layOut();
        EXPECT_EQ(route(l), (Points{{30, 40}, {150, 160}})) << holder->getId();
    }
}

// Lines attached to the elements that hold them, and two boxes each holding
// a line attached to the other: once the page is gone nothing of it may
// remain (the sanitized build finds what does).
TEST_F(LineOnPage, APageWhoseLinesAttachAcrossTheirHoldersIsFreed)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs the leak checker of the sanitized build";
#else
    {
        // A page apart from the fixture's, which lives until the case is over. This one is gone at
        // the end of the block, before the leak check runs.
        auto page = std::make_unique<elementtest::SitePage>();
        auto& a = page->add<WebDocumentNode>(ElementType::TextNode);
        auto& b = page->add<WebDocumentNode>(ElementType::TextNode);
        a.setSize(100, 100, nullptr);
        b.setPosition(300, 0, nullptr);
        b.setSize(100, 100, nullptr);
        // The two lines form a ring: each sits in one box and points to the other. If a line kept
        // its ends alive by counted references, neither box would ever be released.
        WebDocumentLineNode& fromAToB = lineIn(a);
        fromAToB.setFromId(a.getId());
        fromAToB.setToId(b.getId());
        WebDocumentLineNode& fromBToA = lineIn(b);
        fromBToA.setFromId(b.getId());
        fromBToA.setToId(a.getId());
        // The ids are only numbers until a layout looks up their elements, so without it there
        // would be no attachment to test.
        layOut(*page);
    }
    // The recoverable check returns 0 if nothing leaked and lets the process go on either way.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

TEST_F(LineOnPage, AttachmentModesPlaceTheEnds)
{
    WebDocumentNode& a = box(100, 100, 200, 200);
    struct SCase
    {
        // Mode 0 heads for the box's centre and is cut at the outline, and the unknown 7 does the
        // same. Mode 2 takes a corner; both left corners are equally far from (0, 150), and the
        // upper one is used. Mode 1 goes along the outline: an eighth of 400 pixels is 50, half of
        // the top edge.
        s32 mode;
        f32 fraction;
        position2di start;
    } cases[] = {{0, 0.5f, {100, 150}}, {2, 0.5f, {100, 100}}, {7, 0.5f, {100, 150}}, {1, 0.125f, {150, 100}}};
    for (const SCase& c : cases)
    {
        WebDocumentLineNode& l = line();
        l.setFromId(a.getId());
        // Here the start's value comes first and the end's second, unlike in setArrowHeads. The
        // same goes for the border positions.
        l.setAttachmentModes(c.mode, 0);
        l.setBorderPositions(c.fraction, 0.5f);
        l.setToCoords(c.mode == 1 ? position2di(150, 0) : position2di(0, 150));
        layOut();
        EXPECT_EQ(l.getStartPoint(), c.start) << c.mode;
        l.removeFromParent(nullptr);
    }
}

TEST_F(LineOnPage, CurveAndCornerPointCounts)
{
    struct SCase
    {
        s32 style;
        position2di to;
        std::pair<s32, s32> waypoint;
        // The number of curve points that each part of the route contributes. A sharp corner
        // counts as one point, a rounded one as five, and the end point of the line adds the last
        // one.
        std::vector<s32> groups;
    } cases[] = {
        // Spans of 25 and 1000 pixels: 4 and 64 curve points.
        {2, {1025, 0}, {25, 0}, {4, 64}},
        // Corner with a shorter span of 30: rounded (r = 15).
        {3, {30, 100}, {30, 0}, {5, 1}},
        // Shorter span of 8: r would be 4, below 5, so the corner is sharp.
        {3, {8, 100}, {8, 0}, {1, 1}},
    };
    for (const SCase& c : cases)
    {
        WebDocumentLineNode& l = line();
        l.setLineStyle(c.style);
        // The start stays at (0, 0), so the waypoint's distance from there is the length of the
        // first span.
        l.setToCoords(c.to);
        waypoint(l, c.waypoint.first, c.waypoint.second);
        layOut();
        EXPECT_EQ(l.getCurveGroups(), c.groups) << c.style;
        l.removeFromParent(nullptr);
    }
    WebDocumentLineNode& rounded = line();
    rounded.setLineStyle(3);
    rounded.setToCoords({30, 100});
    waypoint(rounded, 30, 0);
    layOut();
    const auto& curve = rounded.getCurvePoints();
    // Five points for the corner and one for the end. The radius is half the shorter span, 30 / 2
    // = 15, so the arc starts 15 before the corner at (15, 0) and ends 15 after it at (30, 15).
    ASSERT_EQ(curve.size(), 6u);
    EXPECT_TRUE(curve[0].equals(position2df(15, 0)));
    EXPECT_TRUE(curve[4].equals(position2df(30, 15)));
    EXPECT_TRUE(curve[5].equals(position2df(30, 100)));
}

TEST(LineGeometry, SplineParameterOfEachSpanIsAFraction)
{
    // Three points: the second span starts at t = 0.5, on the middle point.
    const std::vector<position2df> points = {{0, 0}, {100, 0}, {200, 100}};
    kem::core::array<position2df> curve;
    std::vector<s32> groups;
    linegeometry::appendSplineCurve(points, curve, groups);
    // One point for ten pixels of span: 100 gives 10, and the second span, 141 long, gives 14.
    ASSERT_EQ(groups, (std::vector<s32>{10, 14}));
    // Each span writes its start but not its end, so curve[10] is the first point of the second
    // span. If t were cut to the whole number 0 there, this point would be (0, 0) again.
    EXPECT_TRUE(curve[0].equals(position2df(0, 0)));
    EXPECT_TRUE(curve[10].equals(position2df(100, 0)));
}

TEST_F(LineOnPage, ClicksHitTheRouteWithinThreePixelsAndTheWaypointSquares)
{
    WebDocumentLineNode& l = line();
    // No arrowheads, so only the route itself can be hit.
    l.setArrowHeads(0, 15, 0, 15);
    l.setFromCoords({100, 100});
    l.setToCoords({300, 100});
    layOut();
    const struct
    {
        s32 x;
        s32 y;
        bool hit;
    } clicks[] = {{200, 103, true}, {200, 97, true},  {200, 104, false},
                  {200, 96, false}, {100, 100, true}, {60, 100, false}};
    for (const auto& click : clicks)
        EXPECT_EQ(l.hitTest(click.x, click.y, 10), click.hit) << click.x << " " << click.y;

    WebDocumentLineNode& bent = line();
    bent.setLineStyle(WebDocumentLineNode::ELS_POLYLINE);
    bent.setFromCoords({100, 300});
    bent.setToCoords({300, 300});
    waypoint(bent, 200, 400);
    layOut();
    // On the square around the waypoint, off both segments.
    EXPECT_TRUE(bent.hitTest(197, 403, 0));
    // The squares reach 3 pixels from the waypoint to each side. (197, 403) is the corner of the
    // square and 4.2 away from the route, so only the square can have caught it; one pixel further
    // out nothing does.
    EXPECT_FALSE(bent.hitTest(196, 404, 0));
    // Inside the bend, 8 above the waypoint: beyond the square, and 5.7 away from both segments.
    // The point after it lies in the middle of the first segment.
    EXPECT_FALSE(bent.hitTest(200, 392, 0));
    EXPECT_TRUE(bent.hitTest(150, 350, 0));
}

TEST_F(LineOnPage, PastedLineFollowsThePastedElements)
{
    WebDocumentNode& a = box(0, 0, 10, 10);
    WebDocumentNode& b = box(20, 0, 30, 10);
    WebDocumentLineNode& l = line();
    l.setFromId(a.getId());
    l.setToId(b.getId());
    WebDocumentNode& copyOfA = box(0, 50, 10, 60);
    // Maps the id of a copied element to its copy. Only the first box was copied, so the other end
    // finds no entry and keeps its id.
    WebElementIdMap map;
    map.insert(a.getId(), &copyOfA);
    l.remapIds(map);
    EXPECT_EQ(l.getFromId(), copyOfA.getId());
    EXPECT_EQ(l.getToId(), b.getId());
}

TEST_F(LineOnPage, TheToolkitDrawsTheLineWithItsArrowheadAndWaypointSquaresOnlyWhenSelected)
{
    WebDocumentLineNode& l = line();
    l.setLineStyle(WebDocumentLineNode::ELS_POLYLINE);
    l.setFromCoords({50, 50});
    l.setToCoords({250, 50});
    l.setBorderColor(0xff000000, nullptr);
    l.setBorderWidth(1, nullptr);
    // The route runs down to (150, 150) and up again, so below the waypoint there is nothing but
    // its square.
    waypoint(l, 150, 150);
    l.setArrowHeads(WebDocumentLineNode::EAH_FILLED, 20, 0, 15);
    layOut();
    kem::render::WebRendererWxWidgets& renderer = toolkitRenderer();
    for (const bool selected : {false, true})
    {
        rendertest::Canvas canvas(400, 300);
        {
            // The last argument names the selected element, and the line draws its squares only if
            // that is itself. The target has to be closed before the canvas is finished, hence the
            // block.
            kem::render::ScopedRenderTarget target(&renderer, canvas.context(), 1.0f, 1.0f, 400, 300, 0, 0, nullptr,
                                                   selected ? &l : nullptr);
            SDrawOptions options;
            l.draw(&renderer, options);
        }
        const wxImage image = canvas.finish();
        // The filled arrowhead by the end; the square around the waypoint
        // beside the route only when the line is selected.
        EXPECT_GT(rendertest::countInked(image, 240, 54, 246, 60), 20);
        EXPECT_EQ(rendertest::countInked(image, 147, 151, 149, 153) > 0, selected);
        // Ink on the whole canvas minus ink inside the layout rectangle: the head and the squares
        // must lie within the rectangle too, or a redraw limited to it would leave traces.
        EXPECT_EQ(rendertest::countInked(image, 0, 0, 400, 300) -
                      rendertest::countInked(image, l.getLayoutRect().x1, l.getLayoutRect().y1, l.getLayoutRect().x2,
                                             l.getLayoutRect().y2),
                  0);
    }
}

TEST_F(LineOnPage, PublishedPageHoldsNothingOfTheLine)
{
    // Laid out by the toolkit, as the program publishes.
    ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &toolkitRenderer());
    filetest::TempFolder folder;
    // Publishes the whole site into a folder of its own and returns the text of the page, whose
    // path publish() answers with.
    const auto publish = [&](const char* name)
    {
        auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
            new WebSitePublishingRun(site.site.get(), folder.wide(name).c_str(), site.page, false, false, nullptr));
        return filetest::readText(kem::core::stringc(run->publish()).c_str());
    };
    const std::string without = publish("without");
    WebDocumentLineNode& l = line();
    l.setToCoords({300, 200});
    waypoint(l, 100, 20);
    const std::string with = publish("with");
    // The page keeps its size (its height; without a width of its own it is
    // as wide as the window) although the line's box reaches past its
    // corner; what the page writes around its elements (an empty paragraph)
    // is all that differs.
    EXPECT_NE(with.find("height:480px; padding:"), std::string::npos) << with;
    // Neither the line's id nor an element that could draw it may appear in the page.
    EXPECT_EQ(with.find(kem::core::stringc(l.getHTMLId()).c_str()), std::string::npos) << with;
    EXPECT_EQ(with.find("<svg"), std::string::npos);
    EXPECT_EQ(with.find("<canvas"), std::string::npos);
}

// Every style with its arrowheads, drawn by the renderer the program draws
// its canvas with, between two boxes each; the picture stays in the test
// results for a look.
TEST_F(LineOnPage, EveryStyleDrawnByTheProgramsRenderer)
{
    // The graphics-context renderer needs the toolkit, whichever test runs first.
    wxtest::ensureGui();
    for (s32 style = 0; style < 6; ++style)
    {
        // Each style gets a band of its own, 95 apart and 80 high; the last one ends at 20 + 5 *
        // 95 + 80 = 575, within the canvas of 600.
        const s32 top = 20 + style * 95;
        WebDocumentNode& a = box(20, top, 120, top + 50);
        WebDocumentNode& b = box(420, top + 30, 520, top + 80);
        a.setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
        a.setBackgroundColor(0xffd0e0f0, nullptr);
        b.setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
        b.setBackgroundColor(0xfff0e0d0, nullptr);
        WebDocumentLineNode& l = line();
        l.setLineStyle(style);
        l.setFromId(a.getId());
        l.setToId(b.getId());
        // The remainders keep the end's kind within 1 to 4 and the start's within 0 to 4, so every
        // kind is drawn at least once.
        l.setArrowHeads(1 + style % 4, 15, style % 5, 12);
        l.setDrawMode(style == 1 ? 2 : 0);
        // The straight style gets no waypoints, as a single one would turn it into a polyline.
        if (style != 0)
        {
            waypoint(l, 200, top + 70);
            waypoint(l, 320, top + 10);
        }
    }
    // The same renderer lays the page out and draws it, so that texts are measured as they are
    // drawn.
    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
    {
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 560, 600);
        site.page->relayout(&renderer, true);
    }
    rendertest::Canvas canvas(560, 600);
    {
        kem::render::ScopedRenderTarget target(&renderer, canvas.context(), 1.0f, 1.0f, 560, 600);
        SDrawOptions options;
        site.page->draw(&renderer, options);
    }
    // The ink is counted between x = 125 and 415, which leaves 5 pixels to each box, so their
    // coloured backgrounds cannot make up for a line that was not drawn.
    const wxImage image = canvas.finish();
    // Each line leaves ink between its boxes.
    for (s32 style = 0; style < 6; ++style)
        EXPECT_GT(rendertest::countInked(image, 125, 20 + style * 95, 415, 20 + style * 95 + 90), 100) << style;
    // Saving does not create folders, so the results folder is made first; if it exists already,
    // nothing happens.
    std::filesystem::create_directories(QF_TEST_RESULTS_DIR);
    EXPECT_TRUE(
        image.SaveFile(wxString::FromUTF8(QF_TEST_RESULTS_DIR "/connector-line-styles.png"), wxBITMAP_TYPE_PNG));
}

} // namespace webdocumentlinenodetest
