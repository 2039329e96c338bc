/*
 * Checks how an element paints itself by comparing the text lines that a RecordingRenderer keeps
 * for each drawing call. A test builds an element with box(), passes it to drawn(), which lays it
 * out and draws it off screen, and then compares the whole list or the part picked by only().
 * Order matters in these lists, since it decides what covers what and what a clip applies to.
 * Images made while drawing stay with the renderer under their names, so tests about sharing use
 * one renderer for several elements, while table cases take a fresh one each.
 */
#include "model/element/WebDocumentNode.h"

#include "model/PageElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "model/element/SDrawOptions.h"
#include "model/tree/SAttributeOptions.h"
#include "render/WebImage.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace webdocumentnodedrawingtest
{
using kem::s32;
using kem::u32;
using kem::io::IAttributes;

namespace
{
using Node = kem::RefPtr<WebDocumentNode>;

// A 100 x 50 element at (0, 0) whose box is read from the project-file form.
Node box(const std::function<void(IAttributes&)>& fill, s32 width = 100, s32 height = 50)
{
    Node node = Node::adopt(new WebDocumentNode);
    readFileForm(*node,
                 [&fill, width, height](IAttributes& a)
                 {
                     // Size goes in after the case's own attributes. Readers take the first
                     // attribute of a name, so a Size added by `fill` would win over width and
                     // height.
                     fill(a);
                     a.addPosition("Size", {width, height});
                 });
    return node;
}

// Lays the element out and draws it (layer 0) in a target of the given mode;
// answers the drawing calls, without the begin and end lines.
std::vector<std::string> drawn(kem::test::RecordingRenderer& renderer, WebDocumentNode& node, s32 mode = 0,
                               SDrawOptions options = SDrawOptions())
{
    layOut(renderer, node, 800, 600);
    // Forgets what the layout recorded, so that only calls made while drawing remain.
    renderer.clearCalls();
    {
        // The target's end is recorded when this object is destroyed. The inner block forces that
        // before the calls are copied; otherwise the last line removed below would be a real
        // drawing call.
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 800, 600, mode);
        node.draw(&renderer, options);
    }
    std::vector<std::string> calls = renderer.calls();
    // Begin and end are always recorded around the drawing, so there are at least two entries, and
    // an element that draws nothing gives an empty list.
    calls.erase(calls.begin());
    calls.pop_back();
    return calls;
}

std::vector<std::string> only(const std::vector<std::string>& calls, const std::string& prefix)
{
    std::vector<std::string> kept;
    // rfind with start position 0 can match only at the beginning, so this is a starts-with test.
    // A short prefix such as setClip therefore catches setClipPolygon and setClipRect alike.
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0)
            kept.push_back(call);
    return kept;
}

// One string with a line per call makes a mismatch readable in the failure message. An empty list
// gives an empty string, which the tests use for "nothing drawn".
std::string joined(const std::vector<std::string>& calls)
{
    std::string text;
    for (const std::string& call : calls)
        text += call + "\n";
    return text;
}
} // namespace

TEST(Drawing, ThinAngularBorderIsFourLinesPulledBackOnePixel)
{
    kem::test::RecordingRenderer renderer;
    Node node = box(
        [](IAttributes& a)
        {
            a.addInt("BorderMode", 1);
            a.addColor("BorderColor", 0xff112233);
            a.addInt("BorderWidth", 1);
        });
    // The right and bottom edges of the 100 x 50 box lie at 100 and 50, just outside its pixels,
    // so these lines run at 99 and 49. The sides come in the order top, left, right, bottom.
    EXPECT_EQ(joined(drawn(renderer, *node)), "drawLine 0,0 99,0 line=1 ff112233\n"
                                              "drawLine 0,49 0,0 line=1 ff112233\n"
                                              "drawLine 99,0 99,49 line=1 ff112233\n"
                                              "drawLine 99,49 0,49 line=1 ff112233\n");
}

TEST(Drawing, PerSideThinLinesSkipSidesThatAreOff)
{
    kem::test::RecordingRenderer renderer;
    Node node = box(
        [](IAttributes& a)
        {
            // Mode 4 reads a mode, colour and width for each side. Top and right get no mode here
            // and leave no trace in the calls; the other two keep the usual order, left before
            // bottom.
            a.addInt("BorderMode", 4);
            a.addInt("BorderModeLeft", 2);
            a.addColor("BorderColorLeft", 0xff00ff00);
            a.addInt("BorderWidthLeft", 1);
            a.addInt("BorderModeBottom", 3);
            a.addColor("BorderColorBottom", 0xff0000ff);
            a.addInt("BorderWidthBottom", 1);
        });
    EXPECT_EQ(joined(drawn(renderer, *node)), "drawLine 0,49 0,0 line=1 ff00ff00 dotted\n"
                                              "drawLine 99,49 0,49 line=1 ff0000ff dashed\n");
}

TEST(Drawing, ThickBorderStrokesTheInsetOutlineInsideAClip)
{
    kem::test::RecordingRenderer renderer;
    Node node = box(
        [](IAttributes& a)
        {
            a.addInt("BorderMode", 1);
            a.addColor("BorderColor", 0xff112233);
            a.addInt("BorderWidth", 3);
        });
    const std::vector<std::string> calls = drawn(renderer, *node);
    // Stops the test here if too little was drawn, because front(), back() and calls[1] below
    // would read outside the vector.
    ASSERT_GE(calls.size(), 3u);
    // The clip is the element's full outline with each corner cut by one pixel, and its first
    // point is repeated to close it. It keeps the wide strokes from spilling over the edge of the
    // element.
    EXPECT_EQ(calls.front(), "setClipPolygon 1,0 99,0 100,1 100,49 99,50 1,50 0,49 0,1 1,0");
    EXPECT_EQ(calls.back(), "resetClip");
    // The outline inset by half the width, one segment per line.
    EXPECT_EQ(only(calls, "drawLine").size(), 8u);
    // Half of 3, rounded down, moves the top line to y 1. The corner piece takes one more pixel,
    // so the line starts at x 2. Four sides and four corner pieces make the eight segments.
    EXPECT_EQ(calls[1], "drawLine 2,1 97,1 line=3 ff112233");
}

TEST(Drawing, TwoPixelBorderNeedsNoClip)
{
    kem::test::RecordingRenderer renderer;
    Node node = box(
        [](IAttributes& a)
        {
            a.addInt("BorderMode", 1);
            // The width between the two other methods: 1 gives four plain lines, 2 already gives
            // the eight-part outline, and from the 3 of the previous test on there is a clip
            // around it.
            a.addInt("BorderWidth", 2);
        });
    const std::vector<std::string> calls = drawn(renderer, *node);
    EXPECT_TRUE(only(calls, "setClip").empty()) << joined(calls);
    EXPECT_EQ(only(calls, "drawLine").size(), 8u);
}

TEST(Drawing, PerSideOutlineDrawsEdgesAndTheCornersBetweenSidesThatAreOn)
{
    kem::test::RecordingRenderer renderer;
    Node node = box(
        [](IAttributes& a)
        {
            a.addInt("BorderMode", 4);
            a.addInt("BorderModeTop", 1);
            a.addColor("BorderColorTop", 0xffaa0000);
            // Each side is moved inwards by half its own width: 2 puts the top line at y 1, and
            // the left side's 4 puts its line at x 2. Right and bottom are off and not moved, so
            // the outline reaches x 100 and y 50 there.
            a.addInt("BorderWidthTop", 2);
            a.addInt("BorderModeLeft", 3);
            a.addColor("BorderColorLeft", 0xff00aa00);
            a.addInt("BorderWidthLeft", 4);
        });
    const std::vector<std::string> lines = only(drawn(renderer, *node), "drawLine");
    // Top edge, its corner towards the right (top only), the left edge, the
    // bottom-left corner (left only), the top-left corner (both: the wider
    // width, solid, the left side's colour as the first of the pair).
    EXPECT_EQ(joined(lines), "drawLine 3,1 99,1 line=2 ffaa0000\n"
                             "drawLine 99,1 100,2 line=2 ffaa0000\n"
                             "drawLine 3,50 2,49 line=4 ff00aa00 dashed\n"
                             "drawLine 2,49 2,2 line=4 ff00aa00 dashed\n"
                             "drawLine 2,2 3,1 line=4 ff00aa00\n");
}

// The guide depends on bit 1 of the target's mode, which is why mode 2 shows none. A one-pixel
// border already marks the edge and suppresses it, but a four-pixel border does not.
TEST(Drawing, GuideOutlineOnlyInTheEditorModeAndNotAfterThinLines)
{
    const struct
    {
        const char* name;
        s32 borderMode;
        s32 borderWidth;
        s32 mode;
        bool guide;
    } cases[] = {
        {"no border, editor", 0, 1, 1, true},          {"no border, plain", 0, 1, 0, false},
        {"thin border, editor", 1, 1, 1, false},       {"thick border, editor", 1, 4, 1, true},
        {"no border, other mode bit", 0, 1, 2, false},
    };
    for (const auto& c : cases)
    {
        kem::test::RecordingRenderer renderer;
        Node node = box(
            [&c](IAttributes& a)
            {
                a.addInt("BorderMode", c.borderMode);
                a.addInt("BorderWidth", c.borderWidth);
            });
        const std::vector<std::string> outlines = only(drawn(renderer, *node, c.mode), "drawRectOutline");
        // An empty expected string means that no outline call was made at all, since joined() ends
        // each call with a line break.
        EXPECT_EQ(joined(outlines), c.guide ? "drawRectOutline 0,0,100,50 line=1 ff7f7f7f dotted\n" : "") << c.name;
    }
}

TEST(Drawing, BackgroundByMode)
{
    const struct
    {
        const char* name;
        std::function<void(IAttributes&)> fill;
        std::string calls;
    } cases[] = {
        {"colour, opaque",
         [](IAttributes& a)
         {
             a.addInt("BackgroundMode", 1);
             a.addColor("BackgroundColor", 0xff336699);
         },
         "fillRect 0,0,100,50 fill=ff336699 line=0 00000000\n"},
        {"colour, fully transparent is still blended",
         [](IAttributes& a)
         {
             a.addInt("BackgroundMode", 1);
             a.addColor("BackgroundColor", 0xff336699);
             // Transparency 100 gives alpha 00, and the call is still made; 50 gives 127, which is
             // 7f. Both carry the aa flag that the opaque fill lacks.
             a.addInt("Transparency", 100);
         },
         "fillRect 0,0,100,50 fill=00336699 line=0 00000000 aa\n"},
        {"colour, half transparent",
         [](IAttributes& a)
         {
             a.addInt("BackgroundMode", 1);
             a.addColor("BackgroundColor", 0xff336699);
             a.addInt("Transparency", 50);
         },
         "fillRect 0,0,100,50 fill=7f336699 line=0 00000000 aa\n"},
        {"gradient",
         [](IAttributes& a)
         {
             a.addInt("BackgroundMode", 3);
             a.addColor("GradientBegin", 0xff000000);
             a.addColor("GradientEnd", 0xffffffff);
             a.addInt("GradientDirection", 1);
         },
         "drawGradientRect 0,0,100,50 ff000000 ffffffff horizontal\n"},
        {"gradient with round corners is a polygon",
         [](IAttributes& a)
         {
             a.addInt("BackgroundMode", 3);
             a.addColor("GradientBegin", 0xff000000);
             a.addColor("GradientEnd", 0xffffffff);
             a.addInt("Corners", 1);
             // Even with radius 0 the rounded outline cuts one pixel off each corner, so the shape
             // is no longer a rectangle. The polygon carries the end colour as its fill and the
             // begin colour as its gradient.
             a.addInt("BorderRadius", 0);
         },
         "drawPolygon 1,0 99,0 100,1 100,49 99,50 1,50 0,49 0,1 1,0 fill=ffffffff line=0 00000000 "
         "gradient=ff000000 vertical\n"},
        {"styled button: two halves in three shades",
         [](IAttributes& a)
         {
             a.addInt("BackgroundMode", 4);
             a.addColor("BackgroundColor", 0xff6464c8);
             // At factor 100 the darker shades are 45, 25 and 35 percent of 100, 100, 200, which
             // gives 2d2d5a, 191932 and 232346. The halves meet at y 25, half of the height.
             a.addInt("DarkeningFactor", 100);
         },
         "drawGradientRect 0,0,100,25 ff6464c8 ff2d2d5a vertical\n"
         "drawGradientRect 0,25,100,50 ff191932 ff232346 vertical\n"},
    };
    for (const auto& c : cases)
    {
        kem::test::RecordingRenderer renderer;
        Node node = box(c.fill);
        EXPECT_EQ(joined(drawn(renderer, *node)), c.calls) << c.name;
    }
}

// A shadow is painted before the background. An opaque colour covers the part beneath the element,
// so no clip is needed; without a background that part would show through, so the element's
// outline is excluded first.
TEST(Drawing, ShadowWithoutBlurClipsTheElementOutOnlyOverAnOpenBackground)
{
    const struct
    {
        const char* name;
        s32 backgroundMode;
        std::string calls;
    } cases[] = {
        {"opaque colour", 1,
         "fillRect 3,4,103,54 fill=80000000 line=0 00000000 aa\n"
         "fillRect 0,0,100,50 fill=ffffffff line=0 00000000\n"},
        {"no background", 0,
         "setClipOutsidePolygon 1,0 99,0 100,1 100,49 99,50 1,50 0,49 0,1 1,0\n"
         "fillRect 3,4,103,54 fill=80000000 line=0 00000000 aa\n"
         "resetClip\n"},
    };
    for (const auto& c : cases)
    {
        kem::test::RecordingRenderer renderer;
        Node node = box([&c](IAttributes& a) { a.addInt("BackgroundMode", c.backgroundMode); });
        SBoxShadow shadow;
        shadow.enabled = true;
        shadow.color = 0x80000000;
        // The offsets move the 0,0,100,50 box to 3,4,103,54. Spread and blur keep their defaults,
        // and the shadow is then a plain filled rectangle without an image.
        shadow.offsetX = 3;
        shadow.offsetY = 4;
        node->setBoxShadow(shadow, nullptr);
        EXPECT_EQ(joined(drawn(renderer, *node)), c.calls) << c.name;
    }
}

TEST(Drawing, BlurredShadowImagesAreSharedByNameAndTheNameHoldsTheBorder)
{
    kem::test::RecordingRenderer renderer;
    SBoxShadow shadow;
    shadow.enabled = true;
    shadow.color = 0xff000000;
    shadow.blur = 6;
    shadow.spread = 2;
    // The element is built anew on each call, so two results with equal settings share nothing but
    // what the renderer stores by name.
    const auto withShadow = [&shadow](s32 borderWidth)
    {
        Node node = box(
            [borderWidth](IAttributes& a)
            {
                a.addInt("BackgroundMode", 1);
                a.addInt("BorderMode", borderWidth > 0 ? 1 : 0);
                a.addInt("BorderWidth", borderWidth);
                a.addInt("Corners", 1);
                a.addInt("BorderRadius", 5);
            });
        node->setBoxShadow(shadow, nullptr);
        return node;
    };
    Node first = withShadow(0);
    Node second = withShadow(0);
    Node bordered = withShadow(4);

    std::vector<std::string> created;
    // One renderer draws the three elements in turn. The second asks for a name that the first has
    // already created, so only two creations are recorded.
    for (Node* node : {&first, &second, &bordered})
        for (const std::string& call : only(drawn(renderer, **node), "createImage"))
            created.push_back(call);
    // 110 x 60 is the 100 x 50 box plus a spread of 2 and a padding of 3 on each side. The colour
    // appears as a signed number: 0xff000000 is -16777216. The last group holds the border widths,
    // which is what separates the two names.
    EXPECT_EQ(joined(created), "createImage '#boxshadow_110x60r:6c:-16777216b:6s:2br:5_5_5_5bi:0_0_0_0' 110x60 "
                               "keepOutOfCache withAlpha autoRelease\n"
                               "createImage '#boxshadow_110x60r:6c:-16777216b:6s:2br:5_5_5_5bi:4_4_4_4' 110x60 "
                               "keepOutOfCache withAlpha autoRelease\n");
    // Pad 3 around the shadow rectangle (-2, -2, 102, 52).
    EXPECT_EQ(joined(only(drawn(renderer, *first), "drawImage")),
              "drawImage -5,-5 '#boxshadow_110x60r:6c:-16777216b:6s:2br:5_5_5_5bi:0_0_0_0'\n");
}

TEST(Drawing, ShadowPictureFadesTowardsItsEdges)
{
    kem::test::RecordingRenderer renderer;
    Node node = box([](IAttributes& a) { a.addInt("BackgroundMode", 1); }, 40, 40);
    SBoxShadow shadow;
    shadow.enabled = true;
    shadow.color = 0xff102030;
    shadow.blur = 10;
    node->setBoxShadow(shadow, nullptr);
    // Called for its side effect: drawing creates the shadow image in the renderer, where it can
    // then be fetched by name.
    drawn(renderer, *node);
    // The size is part of the name, so it has to match what drawing used: 40 plus 5 of padding on
    // each side for a blur of 10 makes 50. With any other size the lookup would miss.
    kem::render::WebImage* image = renderer.getImage(node->getBoxShadowImageName(node->getBoxShadow(), 50, 50), false);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 50);
    u32 centre = 0;
    u32 corner = 0;
    image->getPixel(25, 25, centre);
    image->getPixel(0, 0, corner);
    // The shift leaves the alpha byte. Comparing only centre against corner keeps the test
    // independent of the exact blur curve.
    EXPECT_GT(centre >> 24, corner >> 24);
}

TEST(Drawing, TiledBackgroundRowsAndColumnsFromTheAnchor)
{
    kem::test::RecordingRenderer renderer;
    renderer.addFakeImageFile(u"/pictures/tile.png", 40, 30);
    // Declared after the renderer so that it is undone first, and before box() so that the picture
    // can be found while the element is read.
    ScopedRegistration registered(kem::render::globalRendererSlot, &renderer);
    Node node = box(
        [](IAttributes& a)
        {
            a.addInt("BackgroundMode", 2);
            a.addStringW("BackgroundImage", u"/pictures/tile.png");
            a.addInt("BackgroundRepeat", 0);
        });
    std::string expected = "setClipRect 0,0,100,50\nfillRect 0,0,100,50 fill=ffffffff line=0 00000000\n";
    // Tiling starts at the anchor, goes one tile back and then forward until the box is covered:
    // rows at 0, -30 and 30 reach y 60, columns at 0, -40, 40 and 80 reach x 120. The clip cuts
    // off what lies outside 100 x 50, and the white fill lies under the tiles.
    for (s32 y : {0, -30, 30})
        for (s32 x : {0, -40, 40, 80})
            expected += "drawImage " + std::to_string(x) + "," + std::to_string(y) + " '/pictures/tile.png'\n";
    expected += "resetClip\n";
    EXPECT_EQ(joined(drawn(renderer, *node)), expected);
}

TEST(Drawing, TinyTileOverALargeAreaDrawsALargerTileInstead)
{
    kem::test::RecordingRenderer renderer;
    renderer.addFakeImageFile(u"/pictures/dot.png", 1, 1);
    ScopedRegistration registered(kem::render::globalRendererSlot, &renderer);
    Node node = box(
        [](IAttributes& a)
        {
            a.addInt("BackgroundMode", 2);
            a.addStringW("BackgroundImage", u"/pictures/dot.png");
            a.addInt("BackgroundRepeat", 0);
        },
        2000, 2000);
    // drawn() uses an 800 x 600 target, too small for this element, so layout and drawing are
    // repeated here with 4000 x 4000. The begin and end lines stay in the list, which does no harm
    // because only() filters by call name.
    layOut(renderer, *node, 4000, 4000);
    renderer.clearCalls();
    {
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 4000, 4000);
        SDrawOptions options;
        node->draw(&renderer, options);
    }
    const std::vector<std::string> calls = renderer.calls();
    // Drawn one by one, a 1 x 1 tile would take 2000 * 2000, or four million, calls. With a tile
    // of 257 pixels, eight per direction cover the element, or nine with the extra one before the
    // anchor: 81 calls at most.
    EXPECT_LT(only(calls, "drawImage").size(), 200u);
    EXPECT_EQ(joined(only(calls, "createImage")),
              "createImage '#bgtile_257x257_/pictures/dot.png' 257x257 keepOutOfCache autoRelease\n");
}

TEST(Drawing, ElementPaintsOnlyOnItsLayerButChildrenAreVisited)
{
    struct OnLayerTwo : public WebDocumentNode
    {
        // The parent keeps the default layer, and its fill shows up when layer 0 is drawn.
        s32 getDrawLayer() const override { return 2; }
    };
    const struct
    {
        s32 layer;
        bool includeLower;
        s32 fills;
    } cases[] = {{0, false, 1}, {2, false, 1}, {2, true, 2}, {1, false, 0}};
    // Layer 2 alone finds the child although the parent does not paint then, so the walk goes on
    // through a parent on another layer. With lower layers included both paint, and layer 1 alone
    // matches neither.
    for (const auto& c : cases)
    {
        kem::test::RecordingRenderer renderer;
        Node parent = box([](IAttributes& a) { a.addInt("BackgroundMode", 1); });
        auto* child = new OnLayerTwo;
        parent->addChild(child, nullptr);
        child->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
        // The parent holds its own reference since addChild, so this gives up the one from `new`,
        // and the child is released together with the parent.
        child->drop();
        SDrawOptions options;
        options.layer = c.layer;
        options.includeLowerLayers = c.includeLower;
        EXPECT_EQ(static_cast<s32>(only(drawn(renderer, *parent, 0, options), "fillRect").size()), c.fills)
            << "layer " << c.layer << (c.includeLower ? " and lower" : "");
    }
}

} // namespace webdocumentnodedrawingtest
