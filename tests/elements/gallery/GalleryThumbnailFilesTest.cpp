// The gallery's thumbnails as a publishing run writes them: JPEG files of the
// sizes the columns and the aspect ask for, one file per distinct picture and
// size, showing the picture cut to the aspect, not bent.

#include "elements/ElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/gallery/WebDocumentNodeImageGallery.h"
#include "model/PageElementTestSupport.h"
#include "publish/WebSitePublishingRun.h"
#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "support/FileTestSupport.h"
#include "support/NuHtmlChecker.h"
#include "support/ScopedRegistration.h"
#include "support/wx/ToolkitRenderer.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <string>
#include <vector>

namespace gallerythumbnailfilestest
{
using kem::s32;
using kem::io::IAttributes;
using wxtest::toolkitRenderer;

namespace
{
// A w x h picture whose left and right quarters are blue and whose middle is
// red: a thumbnail cut to a narrower aspect loses blue, one bent keeps it.
void writePicture(const std::string& path, int w, int h)
{
    wxImage image(w, h);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool side = x < w / 4 || x >= w - w / 4;
            unsigned char* p = rgb + (static_cast<size_t>(y) * w + x) * 3;
            p[0] = side ? 0 : 255;
            p[1] = 0;
            p[2] = side ? 255 : 0;
        }
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
}

struct SThumbnail
{
    std::string name;
    int width = 0;
    int height = 0;
};

class GalleryThumbnails : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }

    // A three-column gallery of the pictures with the aspect on the site's
    // page, read as a project file reads it and laid out.
    static WebDocumentNodeImageGallery& addGallery(elementtest::SitePage& site, s32 aspect,
                                                   const std::vector<std::string>& pictures)
    {
        site.page->setTitle(u"Gallery");
        auto& gallery = site.add<WebDocumentNodeImageGallery>(ElementType::ImageGallery);
        gallery.setId(0x2a);
        readFileForm(gallery,
                     [&](IAttributes& a)
                     {
                         a.addInt("Thumbnail", aspect);
                         a.addInt("OpenMode", 3);
                         for (size_t i = 0; i < pictures.size(); ++i)
                             a.addStringW(("ImageFile" + std::to_string(i + 1)).c_str(),
                                          kem::core::stringw(pictures[i].c_str()).c_str());
                     });
        {
            auto target = kem::render::ScopedRenderBegin::offscreen(&toolkitRenderer(), 800, 600);
            site.page->relayout(&toolkitRenderer(), true);
        }
        return gallery;
    }

    // Publishes the site into out and answers the page.
    static std::string publishInto(elementtest::SitePage& site, const filetest::TempFolder& out)
    {
        auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
            new WebSitePublishingRun(site.site.get(), out.wide().c_str(), site.page, false, false, nullptr));
        return filetest::readText(kem::core::wideToUtf8(run->publish()).c_str());
    }

    // Publishes a three-column gallery of the pictures with the aspect and
    // answers the JPEG files in the images folder, and the page.
    std::vector<SThumbnail> publish(s32 aspect, const std::vector<std::string>& pictures, std::string& page)
    {
        elementtest::SitePage site;
        addGallery(site, aspect, pictures);
        filetest::TempFolder out;
        page = publishInto(site, out);
        std::vector<SThumbnail> thumbnails;
        for (const std::string& name : filetest::listFolder(out.path("qfd_images")))
        {
            if (name.size() < 4 || name.substr(name.size() - 4) != ".jpg")
                continue;
            wxImage image;
            EXPECT_TRUE(image.LoadFile(out.path("qfd_images/" + name), wxBITMAP_TYPE_JPEG)) << name;
            thumbnails.push_back({name, image.GetWidth(), image.GetHeight()});
            if (aspect == 4 && image.GetWidth() == 640)
            {
                // 4:3 cut to 16:9 keeps the middle: blue stays on the sides
                // (an eighth of the width each), red in the middle.
                EXPECT_GT(image.GetBlue(30, 180), 200);
                EXPECT_GT(image.GetRed(320, 180), 200);
                EXPECT_LT(image.GetBlue(320, 180), 60);
            }
        }
        return thumbnails;
    }

    filetest::TempFolder pictures;
    ScopedRegistration<kem::render::WebRenderer> global{kem::render::globalRendererSlot, &toolkitRenderer()};
};
} // namespace

TEST_F(GalleryThumbnails, SizesFollowColumnsAndAspectAndEqualPicturesShareOneFile)
{
    const std::string big = pictures.path("big.png");
    const std::string small = pictures.path("small.png");
    writePicture(big, 4000, 3000);
    writePicture(small, 300, 200);
    struct SCase
    {
        s32 aspect;
        std::vector<std::pair<int, int>> sizes;
        // The big picture's thumbnail as the page shows it: as the canvas
        // does, in cells of 340 / 3 padded by 10 (unpadded at the sides for
        // the picture's own proportions).
        std::pair<int, int> shown;
    };
    const SCase cases[] = {
        {4, {{640, 360}, {640, 360}}, {93, 52}},
        {0, {{640, 480}, {300, 200}}, {113, 84}},
        {1, {{640, 640}, {640, 640}}, {93, 93}},
    };
    for (const SCase& row : cases)
    {
        std::string page;
        const std::vector<SThumbnail> files = publish(row.aspect, {big, small, big}, page);
        std::vector<std::pair<int, int>> sizes;
        for (const SThumbnail& file : files)
            sizes.push_back({file.width, file.height});
        EXPECT_EQ(sizes, row.sizes) << row.aspect;
        // The big picture's two containers name the same thumbnail.
        ASSERT_FALSE(files.empty());
        const std::string src = "<img src=\"qfd_images/" + files[0].name + "\"";
        const size_t first = page.find(src);
        ASSERT_NE(first, std::string::npos) << page;
        EXPECT_NE(page.find(src, first + 1), std::string::npos) << page;
        EXPECT_NE(page.find(src + " alt=\"\" id=\"gallery_2a_img1\" width=\"" + std::to_string(row.shown.first) +
                            "\" height=\"" + std::to_string(row.shown.second) + "\""),
                  std::string::npos)
            << page;
    }
}

// A picture whose file is not there has no thumbnail: its cell is published
// without a picture (an empty source is invalid, and browsers load the page
// again for it), the others keep theirs, and the page is valid HTML.
TEST_F(GalleryThumbnails, APictureWithoutAFileLeavesItsCellWithoutAPictureAndThePageValid)
{
    const std::string big = pictures.path("big.png");
    writePicture(big, 400, 300);
    for (const s32 aspect : {0, 4})
    {
        SCOPED_TRACE("aspect " + std::to_string(aspect));
        std::string page;
        const std::vector<SThumbnail> files = publish(aspect, {big, pictures.path("gone.png"), big}, page);
        EXPECT_EQ(files.size(), 1u);
        EXPECT_EQ(page.find("src=\"\""), std::string::npos) << page;
        EXPECT_NE(page.find("id=\"gallery_2a_img1\""), std::string::npos) << page;
        EXPECT_EQ(page.find("id=\"gallery_2a_img2\""), std::string::npos) << page;
        EXPECT_NE(page.find("id=\"gallery_2a_img3\""), std::string::npos) << page;
        const std::string file = pictures.path("page" + std::to_string(aspect) + ".html");
        filetest::writeText(file, page);
        EXPECT_EQ(htmlcheck::runChecker({file}), "");
    }
}

// A photograph read from its file for its thumbnail alone is let go once the
// thumbnail is made: a gallery of a hundred large photographs is published
// holding one at a time. One the editor had read (shown) is kept. The
// thumbnails are the same bytes either way.
TEST_F(GalleryThumbnails, PhotographsReadOnlyForTheirThumbnailsAreLetGoWithTheSameThumbnails)
{
    const std::string wide = pictures.path("wide.png");
    const std::string tall = pictures.path("tall.png");
    writePicture(wide, 800, 600);
    writePicture(tall, 600, 800);
    std::vector<std::string> thumbnails[2];
    for (const bool shownBefore : {false, true})
    {
        SCOPED_TRACE(shownBefore ? "shown before" : "not shown before");
        elementtest::SitePage site;
        WebDocumentNodeImageGallery& gallery = addGallery(site, 4, {wide, tall});
        ASSERT_EQ(gallery.getImages().size(), 2u);
        for (const SGalleryImage& image : gallery.getImages())
        {
            ASSERT_TRUE(image.image);
            ASSERT_TRUE(image.image->isWaitingToBeRead());
            kem::u32 argb = 0;
            if (shownBefore)
                image.image->getPixel(0, 0, argb);
        }
        filetest::TempFolder out;
        publishInto(site, out);
        for (const SGalleryImage& image : gallery.getImages())
        {
            EXPECT_EQ(image.image->isWaitingToBeRead(), !shownBefore);
            EXPECT_EQ(image.image->getWidth() + image.image->getHeight(), 1400);
        }
        for (const std::string& name : filetest::listFolder(out.path("qfd_images")))
            if (name.size() > 4 && name.substr(name.size() - 4) == ".jpg")
                thumbnails[shownBefore].push_back(name + " " + filetest::readText(out.path("qfd_images/" + name)));
    }
    ASSERT_EQ(thumbnails[0].size(), 2u);
    EXPECT_EQ(thumbnails[0], thumbnails[1]);
}

} // namespace gallerythumbnailfilestest
