/*
 * Checks the image element without a page or publisher: its attributes written and read back, its
 * layout size, its undo step and the drawing calls it makes. The fixture registers a recording
 * renderer for the life of each test, and the pictures come from there by file name, so results
 * are compared as text lines, picture pointers and counts of cached pictures. Tests mostly build
 * an element with placed, then lay it out before asking for anything that depends on its box.
 * Drawing through drawn includes that layout.
 */
#include "elements/basic/WebDocumentImageNode.h"

#include "elements/ElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "model/PageElementTestSupport.h"
#include "model/PublisherTestSupport.h"
#include "model/element/SDrawOptions.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "render/WebImage.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace webdocumentimagenodetest
{
using kem::s32;
using kem::core::stringw;
using kem::io::IAttributes;

namespace
{
using Image = kem::RefPtr<WebDocumentImageNode>;

// "name=value" per attribute, in order.
std::string dump(IAttributes& attributes)
{
    std::string text;
    for (kem::u32 i = 0; i < attributes.getAttributeCount(); ++i)
        text += std::string(attributes.getAttributeName(static_cast<s32>(i))) + "=" +
                utf8(attributes.getStringW(static_cast<s32>(i))) + "\n";
    return text;
}

// A null options pointer is a pass of its own, tested beside the project file and the property
// window.
kem::RefPtr<IAttributes> written(WebDocumentImageNode& image, const SAttributeOptions* options)
{
    auto attributes = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    image.serializeAttributes(attributes.get(), options);
    return attributes;
}

// Reads from a fresh set holding just what fill adds, so a second read of the same element shows
// what happens to values whose attributes are absent.
void read(WebDocumentImageNode& image, const std::function<void(IAttributes&)>& fill,
          const SAttributeOptions* options = nullptr)
{
    auto attributes = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    fill(*attributes);
    image.deserializeAttributes(attributes.get(), options);
}

// The application renderer, a recording one that knows a few picture files.
class ImageElement : public ::testing::Test
{
protected:
    ImageElement()
    {
        renderer.addFakeImageFile(u"/pics/photo.jpg", 640, 480);
        renderer.addFakeImageFile(u"/pics/big.jpg", 2000, 1500);
        renderer.addFakeImageFile(u"/pics/small.jpg", 320, 240);
    }
    // Runs before the members are destroyed, so the undo history goes while the renderer is still
    // registered, and the next test starts without steps of this one.
    ~ImageElement() override { UndoManager::destroyInstance(); }

    // The drawing calls of one paint of the element, laid out in an 800 x
    // 600 view, without the begin and end lines.
    std::vector<std::string> drawn(WebDocumentImageNode& image, float deviceScale = 1.0f)
    {
        // Laid out anew for each paint, so a size set since the last one is the size drawn.
        layOut(renderer, image, 800, 600);
        return elementtest::drawnCalls(renderer, image, deviceScale);
    }

    kem::test::RecordingRenderer renderer;
    // Declared after the renderer: it is registered once built and unregistered before it is
    // destroyed.
    ScopedRegistration<kem::render::WebRenderer> registered{kem::render::globalRendererSlot, &renderer};
};

// The element has no parent and is not laid out yet; a caller that needs its layout size must call
// layOut first.
Image placed(const std::function<void(IAttributes&)>& fill)
{
    Image image = Image::adopt(new WebDocumentImageNode);
    read(*image, fill);
    return image;
}
} // namespace

TEST_F(ImageElement, NewElementIs50By50AndDrawsImageNotFoundCentred)
{
    // Without a picture the text is drawn at its full 120 pixels, wider than the box: (50 - 120) /
    // 2 = -35 across and (50 - 14) / 2 = 18 down.
    Image image = Image::adopt(new WebDocumentImageNode);
    EXPECT_EQ(image->getSize().Width, 50);
    EXPECT_EQ(image->getSize().Height, 50);
    EXPECT_EQ(image->getImage(), nullptr);
    // 15 characters of 8 pixels, 14 high, centred in 50 x 50: halves
    // truncated toward zero.
    EXPECT_EQ(drawn(*image),
              std::vector<std::string>{"drawText -35,18 'Image not found' size=12 flags=0 color=ff000000 family=''"});
}

TEST_F(ImageElement, AttributesAreWrittenInTheirOrderAndReadBackInEveryPass)
{
    Image image = placed(
        [](IAttributes& a)
        {
            a.addStringW("ImageName", u"/pics/photo.jpg");
            a.addStringW("AlternateText", u"A \"photo\" & more");
            a.addStringW("Tooltip", u"Tip");
            a.addBool("UseHoverStyles", true);
            a.addInt("HoverBrightness", 65);
        });
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    // The cast gives the null the same type as the two addresses, which the list needs to be
    // deduced.
    for (const SAttributeOptions* options : {&file, &grid, static_cast<const SAttributeOptions*>(nullptr)})
    {
        kem::RefPtr<IAttributes> out = written(*image, options);
        // Stops the test before the indexes below, where last - 1 would be negative for a single
        // attribute.
        ASSERT_GE(out->getAttributeCount(), 5u);
        const s32 last = static_cast<s32>(out->getAttributeCount()) - 1;
        EXPECT_STREQ(out->getAttributeName(0), "ImageName");
        EXPECT_STREQ(out->getAttributeName(1), "AlternateText");
        EXPECT_STREQ(out->getAttributeName(2), "Tooltip");
        // The image's attributes frame the others: three at the front and the hover pair at the
        // very end, so whatever lies between may grow without breaking this test.
        EXPECT_STREQ(out->getAttributeName(last - 1), "UseHoverStyles");
        EXPECT_STREQ(out->getAttributeName(last), "HoverBrightness");

        Image copy = Image::adopt(new WebDocumentImageNode);
        copy->deserializeAttributes(out.get(), options);
        // Compares names, values and order at once; the checks after it make sure that the values
        // reached the element and not just the list.
        EXPECT_EQ(dump(*written(*copy, options)), dump(*out));
        // The same pointer, not an equal picture: both elements get the one the renderer holds for
        // that name.
        EXPECT_EQ(copy->getImage(), image->getImage());
        EXPECT_EQ(utf8(copy->getAlternateText()), "A \"photo\" & more");
        EXPECT_EQ(copy->getHoverBrightness(), 65);
    }
}

TEST_F(ImageElement, HoverBrightnessIsClampedAndWrittenOnlyWithHoverStyles)
{
    struct SCase
    {
        bool hover;
        s32 stored;
        // The brightness expected after reading: 150 is held to 100 and -5 to 0. The last case is
        // read although hover styles are off, since the attribute UseHoverStyles is there, if
        // false.
        s32 read;
    } cases[] = {{true, 150, 100}, {true, -5, 0}, {true, 42, 42}, {false, 42, 42}};
    for (const SCase& c : cases)
    {
        Image image = placed(
            [&c](IAttributes& a)
            {
                a.addBool("UseHoverStyles", c.hover);
                a.addInt("HoverBrightness", c.stored);
            });
        EXPECT_EQ(image->getHoverBrightness(), c.read) << c.stored;
        // Writing goes by the value of the switch, reading by its presence: with false, 42 is kept
        // in the element but left out of what it writes.
        EXPECT_EQ(written(*image, nullptr)->existsAttribute("HoverBrightness"), c.hover) << c.stored;
    }
    // Without "UseHoverStyles" the brightness is not read.
    Image image = placed([](IAttributes& a) { a.addInt("HoverBrightness", 10); });
    // 80 is what a new element starts with; the 10 was passed over.
    EXPECT_EQ(image->getHoverBrightness(), 80);
}

TEST_F(ImageElement, ReadingTheSameNameAgainKeepsThePicture)
{
    Image image = placed([](IAttributes& a) { a.addStringW("ImageName", u"/pics/photo.jpg"); });
    // Kept as a raw pointer for comparison; the element's own hold on the picture is what must
    // outlast the emptied cache.
    kem::render::WebImage* first = image->getImage();
    ASSERT_NE(first, nullptr);
    // A fetch now would load a new picture: the cache has let go of the old.
    renderer.releaseAllImages();
    read(*image, [](IAttributes& a) { a.addStringW("ImageName", u"/pics/photo.jpg"); });
    EXPECT_EQ(image->getImage(), first);
    // Another name does fetch again. The unknown file gives no picture, yet the name is kept as
    // read.
    read(*image, [](IAttributes& a) { a.addStringW("ImageName", u"/pics/missing.jpg"); });
    EXPECT_EQ(image->getImage(), nullptr);
    EXPECT_EQ(utf8(image->getImageName()), "/pics/missing.jpg");
}

TEST_F(ImageElement, AutomaticHeightFollowsThePictureAndResizingKeepsIt)
{
    Image image = placed(
        [](IAttributes& a)
        {
            a.addStringW("ImageName", u"/pics/photo.jpg");
            a.addPosition("Size", {320, -1});
        });
    layOut(renderer, *image, 800, 600);
    // 320 wide at the picture's 640 x 480 makes 320 * 480 / 640 = 240 high.
    EXPECT_EQ(image->getLayoutSize().Width, 320);
    EXPECT_EQ(image->getLayoutSize().Height, 240);
    // The bottom handle dragged to 300 pixels high.
    image->setSize(320, 300, nullptr);
    // The dragged height decides: 300 * 640 / 480 = 400 wide. The stored height stays -1, so it
    // goes on following the picture.
    EXPECT_EQ(image->getSize().Width, 400);
    EXPECT_EQ(image->getSize().Height, -1);
}

TEST_F(ImageElement, PositionTypesThatFillTheParentAreNotOffered)
{
    Image image = Image::adopt(new WebDocumentImageNode);
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    kem::RefPtr<IAttributes> shown = written(*image, &grid);
    // A negative index means not found, which would make the lookup of the labels below
    // meaningless.
    const s32 index = shown->findAttribute("PositionType");
    ASSERT_GE(index, 0);
    kem::core::array<stringw> labels;
    shown->getEnumLiterals(index, labels);
    EXPECT_EQ(labels.size(), 4u);
    EXPECT_FALSE(image->supportsFillPositionTypes());
}

TEST_F(ImageElement, ChoiceLabelIsTheFileNameAndTheLayoutSize)
{
    Image image = placed(
        [](IAttributes& a)
        {
            a.addStringW("ImageName", u"C:\\pics\\dog.png");
            a.addPosition("Size", {120, 80});
        });
    // The label shows the layout size, so it needs this first. The renderer knows no dog.png: name
    // and size do not depend on a loaded picture.
    layOut(renderer, *image, 800, 600);
    EXPECT_EQ(utf8(image->getChoiceLabel()), "dog.png (120x80)");
}

TEST_F(ImageElement, ChoosingAnotherFileIsOneUndoStep)
{
    Image image = placed([](IAttributes& a) { a.addStringW("ImageName", u"/pics/photo.jpg"); });
    kem::render::WebImage* photo = image->getImage();
    UndoManager* undo = UndoManager::get(true);
    {
        // The block ends the step before undo is called, so name and picture go back together.
        UndoManager::ScopedUndoStep step;
        image->setImageNameWithUndo(u"/pics/big.jpg", undo);
    }
    EXPECT_EQ(image->getImage()->getWidth(), 2000);
    undo->undo();
    EXPECT_EQ(utf8(image->getImageName()), "/pics/photo.jpg");
    EXPECT_EQ(image->getImage(), photo);
}

// Which picture a big opaque one is drawn from.
TEST_F(ImageElement, BigOpaquePictureIsDrawnFromAScaledCopyOnlyWhereThatPays)
{
    // An opaque 2000 x 1500 picture and one with alpha, both in a 200 x 150
    // box at (10, 20).
    kem::RefPtr<kem::render::WebImage> withAlpha = kem::RefPtr<kem::render::WebImage>::adopt(
        renderer.createImage(u"/pics/big.png", 2000, 1500, false, false, true));
    // One box of 200 x 150 in each case. At scale 1 the opaque picture is drawn from a copy of
    // just that size; the one with alpha, and the opaque one at scale 2, are drawn from the
    // original.
    struct SCase
    {
        const char16_t* file;
        float deviceScale;
        const char* drawnFrom;
    } cases[] = {
        {u"/pics/big.jpg", 1.0f, "#scaled_200x150f:/pics/big.jpg"},
        {u"/pics/big.png", 1.0f, "/pics/big.png"},
        {u"/pics/big.jpg", 2.0f, "/pics/big.jpg"},
    };
    for (const SCase& c : cases)
    {
        Image image = placed(
            [&c](IAttributes& a)
            {
                a.addStringW("ImageName", c.file);
                a.addPosition("Position", {10, 20});
                a.addPosition("Size", {200, 150});
            });
        const std::vector<std::string> calls = drawn(*image, c.deviceScale);
        ASSERT_FALSE(calls.empty());
        // Just the last call is compared, as others may come before it. The numbers are edges, not
        // a size: 10 + 200 = 210 and 20 + 150 = 170.
        EXPECT_EQ(calls.back(), "drawImageScaled 10,20,210,170 '" + std::string(c.drawnFrom) + "'") << c.drawnFrom;
    }
}

TEST_F(ImageElement, RoundedCornersClipThePicture)
{
    Image image = placed(
        [](IAttributes& a)
        {
            a.addStringW("ImageName", u"/pics/small.jpg");
            a.addPosition("Size", {64, 48});
            a.addInt("Corners", WebDocumentNode::EC_ROUND);
            a.addInt("BorderRadius", 8);
        });
    const std::vector<std::string> calls = drawn(*image);
    // Exactly three: the clip must be taken back after the picture, or it would cut whatever is
    // painted next.
    ASSERT_EQ(calls.size(), 3u);
    // A match at position 0 means the line starts so; the points of the polygon are left open.
    EXPECT_EQ(calls[0].rfind("setClipPolygon ", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1], "drawImageScaled 0,0,64,48 '/pics/small.jpg'");
    EXPECT_EQ(calls[2], "resetClip");
}

// Dragging a big picture's size through many sizes must not leave one
// scaled copy per size in the renderer's cache.
TEST_F(ImageElement, ResizingKeepsOnlyTheNewestScaledCopy)
{
    Image image = placed(
        [](IAttributes& a)
        {
            a.addStringW("ImageName", u"/pics/big.jpg");
            a.addPosition("Size", {200, 150});
        });
    drawn(*image);
    // Counted after the first paint, so it already includes the 200 x 150 copy.
    const kem::u32 cachedWithOneCopy = renderer.getCachedImageCount();
    for (s32 step = 1; step <= 5; ++step)
    {
        // Sizes run from 210 x 160 to 250 x 200, each painted, so each asks for a copy of its own.
        image->setSize(200 + 10 * step, 150 + 10 * step, nullptr);
        drawn(*image);
    }
    // An equal count alone could also mean that no new copy was made; the two lookups below show
    // that the first is gone and the last is there.
    EXPECT_EQ(renderer.getCachedImageCount(), cachedWithOneCopy);
    EXPECT_EQ(renderer.getImage(u"#scaled_200x150f:/pics/big.jpg", false), nullptr);
    EXPECT_NE(renderer.getImage(u"#scaled_250x200f:/pics/big.jpg", false), nullptr);
}

} // namespace webdocumentimagenodetest
