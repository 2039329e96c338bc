/*
 * Checks how a renderer finds, keeps and gives up its images. The first tests use a
 * RecordingRenderer with pretend files, so that name lookup, alternative names and reference
 * counts are seen without real decoding. The RendererAging tests attach a real renderer to a
 * canvas once per frame, since attaching is what advances the frame counter and drops unused
 * images and sized bitmaps. The rest load SVG and raster files from a temporary folder, where a
 * picture's header is read first and its pixels on first use, and fetch placeholder pictures from
 * a registered provider.
 */
#include "render/WebRenderer.h"

#include "RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "core/files/IReadFile.h"
#include "core/files/kemFileSystem.h"
#include "render/wx/INamedBitmapProvider.h"
#include "render/wx/WebImageWxWidgets.h"
#include "render/wx/WebImageWxWidgetsSVG.h"
#include "support/FileTestSupport.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>

#include <filesystem>

namespace webrendererimagecachetest
{
using kem::RefPtr;
using kem::s32;
using kem::u32;
using kem::core::stringw;
using kem::render::INamedBitmapProvider;
using kem::render::ScopedRenderTarget;
using kem::render::SvgDrawing;
using kem::render::WebImage;
using kem::render::WebImageWxWidgets;
using kem::render::WebRenderer;
using kem::render::WebRendererWxWidgets;
using kem::test::RecordingRenderer;
using namespace rendertest;

namespace
{
// Counted references other than the one the test itself holds.
s32 holders(const WebImage* image)
{
    // Right only while the test holds exactly one reference. With the cache, one alternative name
    // and the test's RefPtr the count is 3, so this gives 2.
    return image->getReferenceCount() - 1;
}

// Needs the toolkit started, as its PNG handler does the writing. The red value marks the file's
// content, so a test can tell from a loaded pixel which version was read. A failed ASSERT leaves
// only this helper, and the calling test goes on.
void savePng(const std::string& path, int width, int height, unsigned char red)
{
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), red, 0, 0);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
}
} // namespace

// --- lookup, names and alternatives (the interface's own logic) ---

TEST(RendererImageCache, EmptyNameFindsNothingEvenWithAnEmptyAlternative)
{
    RecordingRenderer renderer;
    // Kept out of the cache, so the empty alternative name added next is the only way the lookup
    // could reach this image.
    auto image = RefPtr<WebImage>::adopt(renderer.createImage(stringw(), 2, 2, false, true));
    renderer.addAlternativeImage(image.get(), stringw());
    EXPECT_EQ(renderer.getImage(stringw(), true), nullptr);
}

TEST(RendererImageCache, NamesAreComparedNormalisedButFilesOpenedAsGiven)
{
    RecordingRenderer renderer;
    renderer.addFakeImageFile(stringw(u"/home/User/Photo.JPG"), 3, 2);
    WebImage* loaded = renderer.getImage(stringw(u"/home/User/Photo.JPG"), true);
    ASSERT_NE(loaded, nullptr);
    // The image keeps the name as given; only the key it is looked up by is normalised.
    EXPECT_EQ(loaded->fileName, stringw(u"/home/User/Photo.JPG"));
    EXPECT_EQ(renderer.getImage(stringw(u"/home/user/photo.jpg"), false), loaded);
    EXPECT_EQ(renderer.getImage(stringw(u"\\HOME\\USER\\PHOTO.JPG"), true), loaded);
    // Only the name as given names a file: the lower-cased key loads nothing.
    EXPECT_EQ(renderer.getImage(stringw(u"/home/other/Photo.JPG"), true), nullptr);
    // Backslashes become slashes and ASCII letters turn to lower case, but the capital A umlaut
    // stays as it is.
    EXPECT_EQ(WebRenderer::normalizeImageName(stringw(u"C:\\\u00c4rger\\A.PNG")), stringw(u"c:/\u00c4rger/a.png"));
}

TEST(RendererImageCache, FailedLoadIsNotCachedSoTheFileIsTriedAgain)
{
    RecordingRenderer renderer;
    EXPECT_EQ(renderer.getImage(stringw(u"/later.png"), true), nullptr);
    EXPECT_EQ(renderer.getCachedImageCount(), 0u);
    renderer.addFakeImageFile(stringw(u"/later.png"), 1, 1);
    EXPECT_NE(renderer.getImage(stringw(u"/later.png"), true), nullptr);
    EXPECT_EQ(renderer.getCachedImageCount(), 1u);
}

TEST(RendererImageCache, AlternativeNamesAnswerAfterTheCache)
{
    RecordingRenderer renderer;
    // Kept out of the cache, so that the lookups below can find it only through its alternative
    // name.
    auto embedded = RefPtr<WebImage>::adopt(renderer.createImage(stringw(u"x"), 2, 2, false, true));
    renderer.addAlternativeImage(embedded.get(), stringw(u"Templatedata\\Pic.PNG"));
    renderer.addAlternativeImage(nullptr, stringw(u"nothing.png"));
    // The one holder is the list of alternatives; the null image added under the other name leaves
    // nothing to find.
    EXPECT_EQ(holders(embedded.get()), 1);
    EXPECT_EQ(renderer.getImage(stringw(u"templatedata/pic.png"), false), embedded.get());
    EXPECT_EQ(renderer.getImage(stringw(u"nothing.png"), true), nullptr);

    // A cached image of the same name wins over the alternative.
    WebImage* cached = renderer.createImage(stringw(u"TemplateData/pic.png"), 2, 2);
    // Gives back the creator's reference. The cache still holds its own, so the plain pointer
    // stays valid for the comparison.
    cached->drop();
    EXPECT_EQ(renderer.getImage(stringw(u"templatedata/pic.png"), false), cached);

    renderer.clearAlternativeImages();
    EXPECT_EQ(holders(embedded.get()), 0);
}

TEST(RendererImageCache, RemoveImageLeavesTheCacheAndEveryAlternative)
{
    RecordingRenderer renderer;
    // share adds a reference of the test's own beside the one createImage gave, so that one has to
    // be dropped separately. adopt would have taken it over instead.
    auto image = RefPtr<WebImage>::share(renderer.createImage(stringw(u"gen"), 2, 2));
    image->drop(); // the creator's reference; the cache and `image` remain
    renderer.addAlternativeImage(image.get(), stringw(u"a"));
    renderer.addAlternativeImage(image.get(), stringw(u"b"));
    // One for the cache and one for each of the two alternative names. A single removeImage call
    // has to give up all three.
    EXPECT_EQ(holders(image.get()), 3);
    renderer.removeImage(image.get());
    EXPECT_EQ(holders(image.get()), 0);
    EXPECT_EQ(renderer.getImage(stringw(u"gen"), false), nullptr);
    EXPECT_EQ(renderer.getImage(stringw(u"a"), false), nullptr);
    renderer.removeImage(image.get()); // nowhere any more: ignored
    renderer.removeImage(nullptr);
}

TEST(RendererImageCache, CreateImageEntersTheCacheByItsFlags)
{
    struct Case
    {
        bool withoutBitmap, keepOutOfCache, autoRelease, cached;
    };
    // autoRelease puts an image into the cache whatever the other flags say. Without it the image
    // is cached only if it has a bitmap and is not kept out: the second row fails on the first
    // condition, the third row on the other.
    const Case cases[] = {
        {false, false, false, true}, {true, false, false, false}, {false, true, false, false},
        {false, true, true, true},   {true, true, true, true},
    };
    for (const Case& c : cases)
    {
        // A new renderer for each row, so the count starts at 0 and the same name cannot be found
        // from an earlier row.
        RecordingRenderer renderer;
        auto image = RefPtr<WebImage>::adopt(renderer.createImage(stringw(u"Shadow\\One"), 3, 3, c.withoutBitmap,
                                                                  c.keepOutOfCache, false, c.autoRelease));
        ASSERT_TRUE(image);
        EXPECT_EQ(renderer.getCachedImageCount(), c.cached ? 1u : 0u);
        EXPECT_EQ(holders(image.get()), c.cached ? 1 : 0);
        EXPECT_EQ(renderer.getImage(stringw(u"shadow/one"), false), c.cached ? image.get() : nullptr);
    }
}

TEST(RendererImageCache, OverLargeImagesAreRefused)
{
    ASSERT_TRUE(wxtest::ensureGui());
    WebRendererWxWidgets renderer;
    // 20000 x 10 is only 200000 pixels, so a long side is enough for a refusal. The next size has
    // 268451840 pixels, and a zero side is refused too. Each refusal gives null and leaves the
    // cache empty.
    EXPECT_EQ(renderer.createImage(stringw(u"big"), 20000, 10), nullptr);
    EXPECT_EQ(renderer.createImage(stringw(u"big"), 16384, 16385), nullptr);
    EXPECT_EQ(renderer.createImage(stringw(u"empty"), 0, 10), nullptr);
    EXPECT_EQ(renderer.getCachedImageCount(), 0u);
}

TEST(RendererImageCache, ReleaseAllImagesGivesUpEveryReference)
{
    RecordingRenderer renderer;
    auto image = RefPtr<WebImage>::adopt(renderer.createImage(stringw(u"one"), 2, 2));
    renderer.addAlternativeImage(image.get(), stringw(u"two"));
    EXPECT_EQ(holders(image.get()), 2);
    renderer.releaseAllImages();
    EXPECT_EQ(holders(image.get()), 0);
    EXPECT_EQ(renderer.getCachedImageCount(), 0u);
}

// --- frames and aging, driven by real targets ---

class RendererAging : private StartGui, public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }

    // One paint: attaches the canvas (one frame) and runs draw.
    template <typename Draw> void frame(Draw draw)
    {
        // Attaching advances the frame counter before draw runs, so what draw uses is marked with
        // the new number. The target ends with this scope, which leaves the canvas free for the
        // next frame.
        ScopedRenderTarget target(&renderer, canvas.context(), 1.0f, 1.0f, 20, 20);
        draw();
    }
    void frame()
    {
        frame([] {});
    }

    // Members are destroyed in reverse order, so the renderer goes first, while the canvas and its
    // context still exist.
    Canvas canvas{20, 20};
    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
};

TEST_F(RendererAging, GeneratedImageIsDroppedAfterFiveFramesUnused)
{
    // Stops at 9 so that the frame which draws the image is number 10 and the limits below are
    // fixed numbers.
    while (renderer.getFrameCounter() < 9)
        frame();
    // The last flag, autoRelease, caches the image as a generated one that aging may drop,
    // although the flag before the last but one keeps ordinary images out.
    WebImage* shadow = renderer.createImage(stringw(u"shadow"), 4, 4, false, true, false, true);
    auto held = RefPtr<WebImage>::share(shadow);
    shadow->drop(); // its creator lets go; the cache and `held` remain
    frame([&] { renderer.drawImage(0, 0, shadow); });
    ASSERT_EQ(renderer.getFrameCounter(), 10);
    ASSERT_EQ(shadow->getLastUsedFrame(), 10);
    // The age is taken before the counter advances: on the way to 16 it is 15 - 10 = 5, which is
    // still allowed. The lookup in each round does not count as a use, or the image would never
    // grow old here.
    for (int counter = 11; counter <= 16; ++counter)
    {
        frame();
        EXPECT_EQ(renderer.getImage(stringw(u"shadow"), false), shadow) << "frame " << counter;
    }
    frame(); // 16 - 10 > 5: dropped before the counter becomes 17
    EXPECT_EQ(renderer.getFrameCounter(), 17);
    EXPECT_EQ(renderer.getImage(stringw(u"shadow"), false), nullptr);
    EXPECT_EQ(holders(held.get()), 0); // only the cache's own reference went
}

TEST_F(RendererAging, FileImagesStayAndReleaseCachedImagesDropsGeneratedOnesAtOnce)
{
    filetest::TempFolder folder;
    savePng(folder.path("file.png"), 3, 3, 200);
    WebImage* fromFile = renderer.getImage(folder.wide("file.png"), true);
    ASSERT_NE(fromFile, nullptr);
    // drop gives back the creator's reference at once, so the cache alone keeps this image and the
    // next one alive.
    renderer.createImage(stringw(u"a"), 2, 2, false, true, false, true)->drop();
    renderer.createImage(stringw(u"b"), 2, 2, false, true, false, true)->drop();
    EXPECT_EQ(renderer.getCachedImageCount(), 3u);
    renderer.releaseCachedImages();
    EXPECT_EQ(renderer.getCachedImageCount(), 1u);
    // Twenty frames are well past the limit of five that applies to generated images.
    for (int i = 0; i < 20; ++i)
        frame();
    // Asked without loading, so a dropped image would give null and could not be hidden by a
    // second load of the file.
    EXPECT_EQ(renderer.getImage(folder.wide("file.png"), false), fromFile);
}

TEST_F(RendererAging, SizedBitmapsAreDroppedAfterTenFramesUnused)
{
    filetest::TempFolder folder;
    std::filesystem::copy_file(std::string(QF_TEST_DATA_DIR) + "/images/two-boxes.svg", folder.path("Two-Boxes.SVG"));
    auto* svg = dynamic_cast<WebImageWxWidgets*>(renderer.getImage(folder.wide("Two-Boxes.SVG"), true));
    ASSERT_NE(svg, nullptr);
    ASSERT_TRUE(svg->isSVG());
    EXPECT_EQ(svg->getWidth(), 100);
    frame([&] { renderer.drawImage(0, 0, svg); });
    const s32 drawnIn = renderer.getFrameCounter();
    EXPECT_EQ(svg->getSizedBitmapCount(), 1u);
    // Runs up to the last frame in which the bitmap is kept: it is still there at drawnIn + 10 and
    // gone at drawnIn + 11.
    while (renderer.getFrameCounter() < drawnIn + 10)
        frame();
    EXPECT_EQ(svg->getSizedBitmapCount(), 1u);
    frame();
    EXPECT_EQ(svg->getSizedBitmapCount(), 0u);
}

TEST_F(RendererAging, EveryFrameAgesTheSizedBitmapsOfTheCachedImages)
{
    frame();
    auto stale = RefPtr<WebImage>::adopt(renderer.createImage(stringw(u"stale"), 10, 10));
    auto fresh = RefPtr<WebImage>::adopt(renderer.createImage(stringw(u"fresh"), 10, 10));
    auto* staleImage = dynamic_cast<WebImageWxWidgets*>(stale.get());
    auto* freshImage = dynamic_cast<WebImageWxWidgets*>(fresh.get());
    ASSERT_TRUE(staleImage && freshImage);
    const s32 first = renderer.getFrameCounter();
    staleImage->getBitmapForSize(20, 20, first);
    freshImage->getBitmapForSize(20, 20, first);
    // Marks the 30 x 30 bitmap as used in a frame the counter has not reached yet, which spares
    // drawing it later. At first + 11 it is 4 frames old, while both 20 x 20 bitmaps are 11 frames
    // old and go.
    freshImage->getBitmapForSize(30, 30, first + 7);
    while (renderer.getFrameCounter() < first + 10)
        frame();
    EXPECT_EQ(staleImage->getSizedBitmapCount(), 1u);
    frame(); // unused for more than 10 frames
    EXPECT_EQ(staleImage->getSizedBitmapCount(), 0u);
    EXPECT_EQ(freshImage->getSizedBitmapCount(), 1u) << "only the bitmap last asked for in the first frame went";
}

TEST_F(RendererAging, ReloadAllImagesReadsTheFilesAgain)
{
    filetest::TempFolder folder;
    savePng(folder.path("pic.png"), 2, 2, 10);
    WebImage* image = renderer.getImage(folder.wide("pic.png"), true);
    ASSERT_NE(image, nullptr);
    savePng(folder.path("pic.png"), 2, 2, 240);
    renderer.reloadAllImages();
    u32 argb = 0;
    // The pointer from before the reload is still the image: its content is renewed in place, so
    // holders need not look it up again. Red is in bits 16 to 23 of the pixel.
    image->getPixel(1, 1, argb);
    EXPECT_EQ((argb >> 16) & 0xff, 240u);
}

TEST(RendererSvgFiles, LoadSvgFileReadsTheDrawingByItsExactPath)
{
    ASSERT_TRUE(wxtest::ensureGui());
    filetest::TempFolder folder;
    std::filesystem::copy_file(std::string(QF_TEST_DATA_DIR) + "/images/two-boxes.svg", folder.path("Two-Boxes.SVG"));
    const std::unique_ptr<SvgDrawing> drawing = WebRendererWxWidgets::loadSvgFile(folder.wide("Two-Boxes.SVG"));
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->getWidth(), 100.0f);
    // The same name in lower case is another file where file names are case-sensitive, so nothing
    // is loaded. A file that holds no drawing gives null as well.
    EXPECT_FALSE(WebRendererWxWidgets::loadSvgFile(folder.wide("two-boxes.svg")));
    EXPECT_FALSE(WebRendererWxWidgets::loadSvgFile(
        stringw((std::string(QF_TEST_DATA_DIR) + "/images/not-an-image.svg").c_str())));
}

// --- raster files ---

TEST(RendererRasterFiles, HugeDeclaredSizeIsRefusedBeforeTheToolkitSeesTheFile)
{
    ASSERT_TRUE(wxtest::ensureGui());
    filetest::TempFolder folder;
    // A 370-byte PNG whose header declares 100000 x 100000 pixels.
    std::filesystem::copy_file(std::string(QF_TEST_DATA_DIR) + "/images/declares-100000x100000.png",
                               folder.path("bomb.png"));
    // Written before the counter is put in, so that the count begins with the renderer's own
    // loads.
    savePng(folder.path("small.png"), 3, 2, 10);
    rendertest::ScopedCountingHandler counter;
    WebRendererWxWidgets renderer;

    EXPECT_EQ(renderer.getImage(folder.wide("bomb.png"), true), nullptr);
    // Zero offers mean the refusal came from the declared size alone, before a decoder could
    // reserve memory for 10000000000 pixels.
    EXPECT_EQ(counter.handler->offered, 0);

    // An allowed size still goes to the toolkit, from the start of the file.
    WebImage* small = renderer.getImage(folder.wide("small.png"), true);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->getWidth(), 3);
    EXPECT_EQ(small->getHeight(), 2);
    u32 argb = 0;
    small->getPixel(0, 0, argb);
    EXPECT_EQ((argb >> 16) & 0xff, 10u);
    // Looked at after getPixel, because the pixels may be decoded only on first use. It also
    // proves that the counter does notice a file, which gives the zero above its meaning.
    EXPECT_GT(counter.handler->offered, 0);
    EXPECT_EQ(renderer.getCachedImageCount(), 1u);
}

// A file is known by its header until its pixels are needed: a PNG whose
// body is broken loads with the size it declares and, once used, holds no
// pixels and draws nothing, where a file that decodes keeps its size.
TEST(RendererRasterFiles, PictureWhoseBodyIsBrokenTurnsEmptyWhenFirstUsed)
{
    ASSERT_TRUE(wxtest::ensureGui());
    filetest::TempFolder folder;
    savePng(folder.path("sound.png"), 7, 5, 10);
    const auto length = std::filesystem::file_size(folder.path("sound.png"));
    std::filesystem::copy_file(folder.path("sound.png"), folder.path("broken.png"));
    // The signature and the header chunk (33 bytes) stay; the picture data goes.
    std::filesystem::resize_file(folder.path("broken.png"), 40);
    // resize_file also lengthens a shorter file, so only a source of more than 40 bytes makes the
    // step above a cut. The 7 bytes left after the first 33 are less than the length and type that
    // open a PNG chunk.
    ASSERT_GT(length, 40u);
    WebRendererWxWidgets renderer;

    for (const char* name : {"sound.png", "broken.png"})
    {
        SCOPED_TRACE(name);
        auto* picture = dynamic_cast<WebImageWxWidgets*>(renderer.getImage(folder.wide(name), true));
        ASSERT_NE(picture, nullptr);
        // The size has to be asked for before getBitmap: up to then both files answer with the 7 x
        // 5 of their header.
        EXPECT_EQ(picture->getWidth(), 7);
        EXPECT_EQ(picture->getHeight(), 5);
        const bool sound = std::string(name) == "sound.png";
        // The first use decodes the file. When that fails the image stays a valid object, but its
        // size turns to 0 x 0, so a size read earlier no longer holds.
        EXPECT_EQ(picture->getBitmap() != nullptr, sound);
        EXPECT_EQ(picture->getWidth(), sound ? 7 : 0);
        EXPECT_EQ(picture->getHeight(), sound ? 5 : 0);
    }
}

// A picture being copied out of a project is known by the header of its
// bytes before its file is written: the image the file then gives, its
// pixels read from the file once used. A drawing, a picture known already
// under that name, or one the header does not settle gives nothing, and
// nothing is cached.
TEST(RendererRasterFiles, PictureKnownAheadOfItsFileIsTheOneTheFileGives)
{
    ASSERT_TRUE(wxtest::ensureGui());
    filetest::TempFolder folder;
    savePng(folder.path("source.png"), 7, 5, 10);
    const std::string png = filetest::readText(folder.path("source.png"));
    const std::string svg = filetest::readText(std::string(QF_TEST_DATA_DIR) + "/images/two-boxes.svg");
    // Makes a new read file on each call, so no lookup starts where an earlier one stopped
    // reading.
    auto bytesOf = [](const std::string& bytes)
    {
        return RefPtr<kem::io::IReadFile>::adopt(
            kem::io::createMemoryReadFile(bytes.data(), static_cast<s32>(bytes.size()), "", false));
    };
    WebRendererWxWidgets renderer;

    // The read file is a temporary that ends with this statement, so the header has to be read
    // within the call. copy.png does not exist yet.
    WebImage* ahead = renderer.getImageAhead(folder.wide("copy.png"), *bytesOf(png));
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ahead->getWidth(), 7);
    EXPECT_EQ(ahead->getHeight(), 5);
    EXPECT_TRUE(ahead->isWaitingToBeRead());
    // Loading is allowed, yet the image known ahead is returned and the absent file does no harm.
    EXPECT_EQ(renderer.getImage(folder.wide("copy.png"), true), ahead);
    EXPECT_EQ(renderer.getImageAhead(folder.wide("copy.png"), *bytesOf(png)), nullptr);
    // The file has to be in place before getPixel, the first call here that needs its pixels.
    std::filesystem::copy_file(folder.path("source.png"), folder.path("copy.png"));
    u32 argb = 0;
    ahead->getPixel(0, 0, argb);
    EXPECT_EQ((argb >> 16) & 0xff, 10u);

    EXPECT_EQ(renderer.getImageAhead(folder.wide("drawing.svg"), *bytesOf(svg)), nullptr);
    // The name says PNG but the bytes are a drawing, so the header settles nothing and the name
    // alone is not believed.
    EXPECT_EQ(renderer.getImageAhead(folder.wide("drawing.png"), *bytesOf(svg)), nullptr);
    EXPECT_EQ(renderer.getCachedImageCount(), 1u);
}

// --- placeholder pictures ---

namespace
{
// Notes each request as name:size, so a test can see which pictures were asked for, in which order
// and how often.
class FakePictures : public INamedBitmapProvider
{
public:
    wxBitmap getNamedBitmap(const char* name, s32 size) override
    {
        asked.push_back(std::string(name) + ":" + std::to_string(size));
        if (std::string(name) == "pdflogo")
            return wxBitmap(); // a name it does not hold
        // A size of 0 leaves the choice to the provider, which answers with 8 x 4; any positive
        // size gives a square.
        return wxBitmap(size > 0 ? size : 8, size > 0 ? size : 4, 24);
    }
    std::vector<std::string> asked;
};
} // namespace

TEST(RendererPlaceholders, AreNullWithoutAProviderAndAskedOnceWithOne)
{
    ASSERT_TRUE(wxtest::ensureGui());
    WebRendererWxWidgets renderer;
    // This null is not remembered: the same index gives a picture once a provider is registered.
    EXPECT_EQ(renderer.getBuiltInImage(2), nullptr);

    FakePictures pictures;
    // Declared after the pictures, so it is destroyed before them and the slot does not outlive
    // what it points to.
    ScopedRegistration registered(kem::render::namedBitmapProviderSlot, &pictures);
    WebImage* anchor = renderer.getBuiltInImage(2);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->getWidth(), 16);
    EXPECT_EQ(renderer.getBuiltInImage(2), anchor);
    EXPECT_EQ(renderer.getBuiltInImage(0)->getWidth(), 8);
    EXPECT_EQ(renderer.getBuiltInImage(7), nullptr);
    // Asked twice on purpose: the provider's empty answer is remembered, so pdflogo appears only
    // once in the list below.
    EXPECT_EQ(renderer.getBuiltInImage(7), nullptr);
    EXPECT_EQ(renderer.getBuiltInImage(9), nullptr);
    EXPECT_EQ(renderer.getBuiltInImage(-1), nullptr);
    // Three requests for eight calls with a provider: repeats are answered from memory, and the
    // indexes 9 and -1 are turned down before the provider is asked.
    EXPECT_EQ(pictures.asked, (std::vector<std::string>{"png_comp_namedanchor:16", "flashlogo:0", "pdflogo:0"}));
}

} // namespace webrendererimagecachetest
