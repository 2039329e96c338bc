// What the code and media elements draw on the canvas, call by call: the
// label of a code element, the control bar, the file-name caption and the
// note of a video-site element without a video.

#include "elements/ElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "model/PageElementTestSupport.h"
#include "model/tree/UndoManager.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mediaelementdrawingtest
{
using kem::io::IAttributes;

namespace
{
// Each row goes through the fixture's drawn: the element is created from the code, filled, laid
// out and painted, and the recorded calls must then equal the row's list.
struct SDrawingCase
{
    const char* name;
    ElementTypeCode code;
    // May be null; the element then keeps its defaults apart from the position.
    std::function<void(IAttributes&)> fill;
    // Compared as a whole, so the order and exact text of the calls count. An empty list demands
    // that nothing is drawn.
    std::vector<std::string> calls;
};

class MediaElementDrawing : public ::testing::Test
{
protected:
    // The body runs before the members are destroyed, so the undo manager goes while the renderer
    // still exists.
    ~MediaElementDrawing() override { UndoManager::destroyInstance(); }

    // The drawing calls of one paint of the element at (10, 20), without the
    // begin and end lines.
    std::vector<std::string> drawn(const SDrawingCase& row)
    {
        // Lives for this call only, so every row paints on a fresh page; the returned strings
        // outlast it.
        elementtest::SitePage site;
        auto& element = site.add<WebDocumentNode>(row.code);
        readFileForm(element,
                     [&row](IAttributes& a)
                     {
                         a.addPosition("Position", {10, 20});
                         if (row.fill)
                             row.fill(a);
                     });
        // Layout has to come before the paint, which needs the element's box.
        layOut(renderer, *site.page, 800, 600);
        return elementtest::drawnCalls(renderer, element);
    }

    // Declared before registered, which takes its address, so it is built first and destroyed
    // last. One renderer serves all rows of a test.
    kem::test::RecordingRenderer renderer;
    ScopedRegistration<kem::render::WebRenderer> registered{kem::render::globalRendererSlot, &renderer};
};
} // namespace

TEST_F(MediaElementDrawing, DrawsTheKindsPiecesInsideTheBox)
{
    // Rectangles are written as left, top, right, bottom: 150 by 100 pixels from (10, 20) give
    // 10,20,160,120, while the border lines run on the last pixels, 159 and 119. The control bar
    // takes the bottom 32 pixels, so a box ending at 270 has its bar from 238. Texts are centred:
    // 'beach.webm' counts as 80 by 14 pixels, and in a box centred on (120, 145) it starts at
    // 80,138.
    const SDrawingCase cases[] = {
        {"a new JavaScript element: its label centred in bold grey",
         ElementType::CodeJavaScript,
         nullptr,
         {"fillRect 10,20,160,120 fill=ffe5e5e5 line=0 00000000", "drawLine 10,20 159,20 line=1 ffa0a0a0",
          "drawLine 10,119 10,20 line=1 ffa0a0a0", "drawLine 159,20 159,119 line=1 ffa0a0a0",
          "drawLine 159,119 10,119 line=1 ffa0a0a0", "setClipRect 10,20,160,120",
          "drawText 37,63 '<JavaScript>' size=12 flags=2 color=ff646464 family=''", "resetClip"}},
        {"a new audio element: the outline, then the bar filling it",
         ElementType::HTML5Audio,
         nullptr,
         {"drawRectOutline 10,20,230,52 line=1 ff787878", "drawGradientRect 10,20,230,52 ff656565 ff000000 vertical",
          "fillRect 50,30,220,42 fill=ff7b7b7b line=1 ff959595"}},
        {"an audio element without controls draws nothing",
         ElementType::HTML5Audio,
         [](IAttributes& a) { a.addBool("Controls", false); },
         {}},
        {"a narrow QuickTime element: the bar without a progress bar",
         ElementType::Quicktime,
         [](IAttributes& a) {
             // In the wider rows the progress bar starts 40 pixels from the left edge and ends 10
             // before the right one. At a width of 50 nothing is left between the two.
             a.addPosition("Size", {50, 100});
         },
         {"fillRect 10,20,60,120 fill=ffd1d1d1 line=0 00000000", "drawLine 10,20 59,20 line=1 ffa0a0a0",
          "drawLine 10,119 10,20 line=1 ffa0a0a0", "drawLine 59,20 59,119 line=1 ffa0a0a0",
          "drawLine 59,119 10,119 line=1 ffa0a0a0", "drawGradientRect 10,88,60,120 ff656565 ff000000 vertical"}},
        {"a video with a file: the file's name without its folders",
         ElementType::HTML5Video,
         [](IAttributes& a) { a.addStringW("VideoFilename", u"C:\\films/holiday\\beach.webm"); },
         {"fillRect 10,20,230,270 fill=ffd1d1d1 line=0 00000000", "drawLine 10,20 229,20 line=1 ffa0a0a0",
          "drawLine 10,269 10,20 line=1 ffa0a0a0", "drawLine 229,20 229,269 line=1 ffa0a0a0",
          "drawLine 229,269 10,269 line=1 ffa0a0a0", "setClipRect 10,20,230,270",
          "drawText 80,138 'beach.webm' size=12 flags=0 color=ff000000 family=''", "resetClip",
          "drawGradientRect 10,238,230,270 ff656565 ff000000 vertical",
          "fillRect 50,248,220,260 fill=ff7b7b7b line=1 ff959595"}},
        {"a video-site element without a video id says so",
         ElementType::Youtube,
         [](IAttributes& a) { a.addStringW("YoutubeVideo", u"not a video"); },
         {"fillRect 10,20,522,340 fill=ffd1d1d1 line=0 00000000", "drawLine 10,20 521,20 line=1 ffa0a0a0",
          "drawLine 10,339 10,20 line=1 ffa0a0a0", "drawLine 521,20 521,339 line=1 ffa0a0a0",
          "drawLine 521,339 10,339 line=1 ffa0a0a0", "drawGradientRect 10,308,522,340 ff656565 ff000000 vertical",
          "fillRect 50,318,512,330 fill=ff7b7b7b line=1 ff959595", "setClipRect 10,20,522,340",
          "drawText 226,173 'Invalid id' size=12 flags=0 color=ff000000 family=''", "resetClip"}},
    };
    for (const SDrawingCase& row : cases)
        EXPECT_EQ(drawn(row), row.calls) << row.name;
}

TEST_F(MediaElementDrawing, ABigOpaquePosterIsDrawnFromOneScaledCopyPerSize)
{
    renderer.addFakeImageFile(u"/pics/big.jpg", 1000, 800);
    renderer.addFakeImageFile(u"/pics/small.jpg", 400, 400);
    // The list of calls stays empty because this test doesn't compare it; the row only carries
    // attributes to drawn.
    const SDrawingCase big{"big", ElementType::HTML5Video,
                           [](IAttributes& a)
                           {
                               a.addStringW("PosterImage", u"/pics/big.jpg");
                               a.addBool("Controller", false);
                           },
                           {}};
    // The paint has to come before the lookup below, which finds the scaled copy under a name made
    // of the box size, 220 by 250, and the file.
    const std::vector<std::string> calls = drawn(big);
    ASSERT_FALSE(calls.empty());
    EXPECT_NE(renderer.getImage(u"#scaled_220x250f:/pics/big.jpg", false), nullptr);
    const SDrawingCase small{"small", ElementType::HTML5Video,
                             [](IAttributes& a) { a.addStringW("PosterImage", u"/pics/small.jpg"); }, {}};
    drawn(small);
    // At 400 by 400 this poster is larger than the box too, so exceeding the box is not enough to
    // get a scaled copy.
    EXPECT_EQ(renderer.getImage(u"#scaled_220x250f:/pics/small.jpg", false), nullptr);
}

} // namespace mediaelementdrawingtest
