// The image gallery's attributes, grid, links and published markup, with the
// recording renderer's fixed text metrics and fake picture files.

#include "elements/gallery/WebDocumentNodeImageGallery.h"
#include "core/attributes/IAttributes.h"
#include "elements/ElementTestSupport.h"
#include "elements/basic/WebDocumentImageNode.h"
#include "elements/gallery/PictureElementSite.h"
#include "model/PageElementTestSupport.h"
#include "model/element/SDrawOptions.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "model/tree/SAttributeOptions.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace webdocumentnodeimagegallerytest
{
using kem::s32;
using kem::core::stringw;
using kem::io::IAttributes;

namespace
{
// The pass decides the form the attributes take: the file pass writes a choice as its number
// (Thumbnail=0), the property window pass as its label (Thumbnail=original).
const SAttributeOptions filePass{SAttributeOptions::EAOF_PROJECT_FILE};
const SAttributeOptions gridPass{SAttributeOptions::EAOF_PROPERTY_WINDOW};

// A gallery on a page of its own site, read from the file form a case fills,
// with the fake pictures the application renderer knows.
struct GallerySite : elementtest::PictureElementSite<WebDocumentNodeImageGallery>
{
    // The renderer reports these sizes without a file on disk, and the markup cases derive their
    // numbers from them: at 113 pixels wide, small.jpg is 113 * 200 / 300 = 75 high and wide.jpg
    // 113 * 400 / 800 = 56, fractions cut off. A size changed here changes the markup expected
    // below.
    GallerySite()
        : PictureElementSite(
              ElementType::ImageGallery,
              {{u"/pics/big.jpg", 4000, 3000}, {u"/pics/small.jpg", 300, 200}, {u"/pics/wide.jpg", 800, 400}})
    {
    }
};

std::vector<std::string> fileNames(const WebDocumentNodeImageGallery& gallery)
{
    // Turns the wide file names into narrow strings, so that one comparison with literals checks
    // their count, order and text at once.
    std::vector<std::string> names;
    for (const SGalleryImage& image : gallery.getImages())
        names.push_back(kem::core::stringc(image.fileName).c_str());
    return names;
}

// The keys of an attribute set in order, "key=value" for texts and ints.
std::string keysOf(const IAttributes& attributes)
{
    std::string text;
    for (kem::u32 i = 0; i < attributes.getAttributeCount(); ++i)
    {
        const std::string name = attributes.getAttributeName(static_cast<s32>(i));
        // A key not named here is left out silently, so a new gallery key has to be added before
        // the cases can see it. rfind with position 0 is a prefix test that lets through
        // ImageFile1, ImageText1, ImageAltText1 and ImageToReplace alike. Each pair ends in a
        // space, which is why the expected texts do too.
        if (name == "Padding" || name.rfind("Image", 0) == 0 || name == "OpenMode" || name == "ShowText" ||
            name == "AlternateText" || name == "NavigationButtons" || name == "UseHoverStyles" ||
            name == "HoverBorderColor" || name == "ColumnCount" || name == "Thumbnail" || name == "FontSize")
            text += name + "=" + attributes.getString(static_cast<s32>(i)).c_str() + " ";
    }
    return text;
}
} // namespace

// The picture numbers may have holes, but ten missing numbers in a row end the reading. Number 10
// alone is read, as only 1 to 9 are missing before it; 11 alone is not, as 1 to 10 are. After 5,
// number 14 is reached across eight missing numbers; after 1, number 13 lies behind eleven and is
// lost.
TEST(ImageGalleryAttributes, PicturesAreReadAcrossGapsOfUpToTenNumbers)
{
    struct SCase
    {
        std::vector<int> numbers;
        std::vector<std::string> read;
    };
    const SCase cases[] = {
        {{1, 5, 14}, {"/pics/big.jpg", "/pics/small.jpg", "/pics/wide.jpg"}},
        {{1, 13}, {"/pics/big.jpg"}},
        {{10}, {"/pics/big.jpg"}},
        {{11}, {}},
    };
    for (const SCase& row : cases)
    {
        GallerySite site;
        // The pictures are handed out by position, not by number, so ImageFile14 of the first row
        // holds wide.jpg. A row can therefore list at most three numbers, the length of this
        // array.
        const char16_t* files[] = {u"/pics/big.jpg", u"/pics/small.jpg", u"/pics/wide.jpg"};
        auto& gallery = site.make(
            [&row, &files](IAttributes& a)
            {
                for (size_t i = 0; i < row.numbers.size(); ++i)
                    a.addStringW(("ImageFile" + std::to_string(row.numbers[i])).c_str(), files[i]);
            });
        EXPECT_EQ(fileNames(gallery), row.read) << row.numbers.size();
    }
}

// An added gallery keeps the defaults of a new element. They differ from those of a project that
// lacks the keys: there both choices read as 0, as the first row of the key case below shows.
TEST(ImageGalleryAttributes, NewGalleryOpensSixteenByNineThumbnailsInALayer)
{
    elementtest::SitePage site;
    auto& gallery = site.add<WebDocumentNodeImageGallery>(ElementType::ImageGallery);
    EXPECT_EQ(gallery.getThumbnailAspect(), WebDocumentNodeImageGallery::ETA_16_9);
    EXPECT_EQ(gallery.getOpenMode(), WebDocumentNodeImageGallery::EOM_LAYER);
    EXPECT_EQ(gallery.getSize().Width, 340);
    // A height of -1 means that the gallery has none of its own and takes the one its content
    // needs.
    EXPECT_EQ(gallery.getSize().Height, -1);
    EXPECT_EQ(gallery.getColumnCount(), 3);
    EXPECT_EQ(gallery.getGalleryPadding(), 10);
}

// The column count is held between 1 and 100: 0 and -4 become 1, 250 becomes 100 and 7 stays. The
// width is divided by this count, so a 0 must not get through to the layout.
TEST(ImageGalleryAttributes, ColumnCountIsClampedAndHeightFollowsContent)
{
    const std::pair<s32, s32> cases[] = {{0, 1}, {250, 100}, {-4, 1}, {7, 7}};
    for (const auto& [stored, read] : cases)
    {
        GallerySite site;
        auto& gallery = site.make(
            [stored](IAttributes& a)
            {
                a.addInt("ColumnCount", stored);
                // The width and height are stored together, but the 300 is dropped on reading and
                // the getter still answers -1.
                a.addPosition("Size", {200, 300});
            });
        EXPECT_EQ(gallery.getColumnCount(), read) << stored;
        EXPECT_EQ(gallery.getSize().Height, -1);
    }
}

// Each row fills a gallery, writes it with its pass and compares the keys, then reads the result
// into a second gallery and writes that one again. The second comparison catches a value written
// in a form the reader cannot turn back, such as a label that no longer leads to its number.
TEST(ImageGalleryAttributes, KeysAreWrittenInOrderWithAnEmptyPlaceAfterTheLastPicture)
{
    struct SCase
    {
        const char* name;
        std::function<void(IAttributes&)> fill;
        const SAttributeOptions* pass;
        const char* keys;
    };
    // Several keys depend on another one. In these rows NavigationButtons comes only with layer
    // mode (3), ImageToReplace only with replace mode (2), HoverBorderColor only with
    // UseHoverStyles, ImageText only with ShowText and ImageAltText only with AlternateText.
    // FontSize needs both ShowText and the file pass. The empty place after the last picture
    // brings the same text keys as a filled one.
    const SCase cases[] = {
        {"a project without the choices: both 0", [](IAttributes&) {}, &filePass,
         "Padding=10 ColumnCount=3 Thumbnail=0 ImageFile1= OpenMode=0 ShowText=false AlternateText=false "
         "UseHoverStyles=false "},
        {"layer: navigation buttons",
         [](IAttributes& a)
         {
             a.addInt("OpenMode", 3);
             a.addInt("Thumbnail", 4);
         },
         &filePass,
         "Padding=10 ColumnCount=3 Thumbnail=4 ImageFile1= OpenMode=3 ShowText=false AlternateText=false "
         "NavigationButtons=true UseHoverStyles=false "},
        {"captions, alt texts and hover colour",
         [](IAttributes& a)
         {
             a.addStringW("ImageFile1", u"/pics/small.jpg");
             a.addStringW("ImageText1", u"One");
             a.addStringW("ImageAltText1", u"Alt one");
             a.addBool("ShowText", true);
             a.addBool("AlternateText", true);
             // The row sets no hover colour, so the ff646464 expected below is the gallery's
             // default.
             a.addBool("UseHoverStyles", true);
             a.addInt("OpenMode", 0);
             a.addInt("FontSize", 9);
         },
         &filePass,
         "Padding=10 ColumnCount=3 Thumbnail=0 ImageFile1=/pics/small.jpg ImageText1=One ImageAltText1=Alt one "
         "ImageFile2= ImageText2= ImageAltText2= OpenMode=0 ShowText=true FontSize=9 AlternateText=true "
         "UseHoverStyles=true HoverBorderColor=ff646464 "},
        {"property window: labels, no font, replaced image by label",
         [](IAttributes& a)
         {
             a.addStringW("ImageFile1", u"/pics/small.jpg");
             a.addInt("OpenMode", 2);
             a.addInt("Thumbnail", 0);
             // Has to be the id given to the image element in the loop below, since the expected
             // label is made from that element.
             a.addInt("ImageToReplace", 77);
             a.addBool("ShowText", true);
         },
         &gridPass,
         "Padding=10 ColumnCount=3 Thumbnail=original ImageFile1=/pics/small.jpg ImageText1= ImageFile2= "
         "ImageText2= OpenMode=Open at place of an Image ImageToReplace=small.jpg (50x50) ShowText=true "
         "AlternateText=false UseHoverStyles=false "},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        GallerySite site;
        auto& replaced = site.site.add<WebDocumentImageNode>(ElementType::Image);
        // Every row's site has this element, though only the last row refers to it. The 50x50 in
        // its label is not the size of the picture, which is 300 x 200.
        replaced.setId(77);
        replaced.setImageNameWithUndo(u"/pics/small.jpg", nullptr);
        auto& gallery = site.make(row.fill);
        site.layOut();
        // adopt takes over the reference that createAttributes hands out, so the set is released
        // at the end of each round.
        auto out = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
        gallery.serializeAttributes(out.get(), row.pass);
        EXPECT_EQ(keysOf(*out), row.keys);
        // What was written reads back as the same keys.
        auto& again = site.make([](IAttributes&) {});
        // The second gallery stands in the same site, because the label "small.jpg (50x50)" can
        // only be resolved where that image element exists. An empty ImageFile key must not be
        // read as a picture, or the second writing would list one more empty place than the first.
        again.deserializeAttributes(out.get(), row.pass);
        auto back = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
        again.serializeAttributes(back.get(), row.pass);
        EXPECT_EQ(keysOf(*back), row.keys);
    }
}

TEST(ImageGalleryLayout, ThumbnailSizesFollowTheAspect)
{
    struct SCase
    {
        s32 aspect;
        s32 w, h, c;
        s32 width, height;
    };
    // Aspect 0 keeps the picture's proportions and only shrinks: 4000 x 3000 in a width of 640
    // gives 640 x 480, while 300 x 200 stays as it is. A picture without a size gives 0 x 0
    // instead of a division by zero. The other aspects fill the width whatever the picture is: 400
    // wide gives 300 high for aspect 3, and 640 gives 360 for aspect 4. The unknown 9 is treated
    // like the square 1.
    const SCase cases[] = {
        {0, 4000, 3000, 640, 640, 480}, {0, 300, 200, 640, 300, 200},   {0, 0, 0, 640, 0, 0},
        {1, 4000, 3000, 100, 100, 100}, {2, 4000, 3000, 300, 300, 200}, {3, 4000, 3000, 400, 400, 300},
        {4, 4000, 3000, 640, 640, 360}, {9, 4000, 3000, 50, 50, 50},
    };
    for (const SCase& row : cases)
    {
        GallerySite site;
        auto& gallery = site.make([&row](IAttributes& a) { a.addInt("Thumbnail", row.aspect); });
        const kem::core::dimension2di size = gallery.computeThumbnailSize(row.w, row.h, row.c);
        EXPECT_EQ(size.Width, row.width) << row.aspect << " " << row.w;
        EXPECT_EQ(size.Height, row.height) << row.aspect << " " << row.w;
    }
}

// 340 wide, three columns: cells of 113, thumbnails 93 wide (padding 10).
TEST(ImageGalleryLayout, RowsStackBelowTheTallestThumbnailAndCaption)
{
    GallerySite site;
    auto& gallery = site.make(
        [](IAttributes& a)
        {
            a.addPosition("Position", {20, 30});
            // Square thumbnails make each picture 93 x 93 although wide.jpg is 800 x 400, so the
            // row height depends on the cell width alone.
            a.addInt("Thumbnail", 1);
            a.addBool("ShowText", true);
            for (int n = 1; n <= 4; ++n)
                a.addStringW(("ImageFile" + std::to_string(n)).c_str(), u"/pics/wide.jpg");
            // Two lines of 8-pixel characters in 93 pixels.
            a.addStringW("ImageText2", u"A caption that wraps");
            a.addStringW("ImageText4", u"x");
        });
    site.layOut();
    const auto& images = gallery.getImages();
    // An ASSERT, because the lines below index up to images[3] and must not run with fewer
    // pictures.
    ASSERT_EQ(images.size(), 4u);
    // The image rectangles are in page coordinates, so the gallery's own corner is added to every
    // expected edge.
    const s32 left = gallery.getLayoutPos().X;
    const s32 top = gallery.getLayoutPos().Y;
    EXPECT_EQ(images[0].imageRect, kem::core::recti(left + 10, top + 10, left + 103, top + 103));
    // The second cell begins 113 from the left and its padding puts the thumbnail at 123; 93 more
    // gives 216.
    EXPECT_EQ(images[1].imageRect, kem::core::recti(left + 123, top + 10, left + 216, top + 103));
    // The caption has 20 characters, 160 pixels at 8 each, and eleven fit into 93, so it breaks
    // into "A caption" and "that wraps". Two lines of 14 pixels make the height of 28 checked
    // next.
    EXPECT_EQ(images[1].captionLines.size(), 2u);
    EXPECT_EQ(images[1].captionHeight, 28);
    // Rows count from 0 here: with three columns the fourth picture is the first one of row 1.
    EXPECT_EQ(images[0].row, 0);
    EXPECT_EQ(images[3].row, 1);
    // Row 2 starts below row 1's band (93), its tallest caption (28) and the
    // padding below and above.
    const s32 secondRow = top + 10 + 93 + 28 + 20;
    EXPECT_EQ(images[3].imageRect, kem::core::recti(left + 10, secondRow, left + 103, secondRow + 93));
    // The last row's caption (14) and the padding below it end the gallery.
    EXPECT_EQ(gallery.getLayoutSize().Height, secondRow + 93 + 14 + 10 - top);
}

// Without pictures there are no rows to add up, so the gallery takes a set height of 150, which
// leaves room for its name and the hint.
TEST(ImageGalleryLayout, EmptyGalleryShowsItsHintInTheDefaultHeight)
{
    GallerySite site;
    auto& gallery = site.make([](IAttributes&) {});
    site.layOut();
    EXPECT_EQ(gallery.getLayoutSize().Height, 150);
    // Drops what the layout recorded, so that the texts found below can only come from after it.
    site.renderer.clearCalls();
    {
        // The target has to be open while the gallery draws. The block closes it before the record
        // is read.
        auto target = kem::render::ScopedRenderBegin::offscreen(&site.renderer, 800, 600);
        SDrawOptions options;
        gallery.draw(&site.renderer, options);
    }
    EXPECT_NE(site.renderer.callsText().find("'Image Gallery'"), std::string::npos) << site.renderer.callsText();
    EXPECT_NE(site.renderer.callsText().find("'Select images in the property window to create a gallery'"),
              std::string::npos);
}

// The access object is there in both rounds; what differs is whether the change takes effect.
// Without captions the size stays at 12, with them it becomes 20.
TEST(ImageGalleryText, CaptionFontChangesOnlyWhileCaptionsAreShown)
{
    for (const bool captions : {false, true})
    {
        GallerySite site;
        auto& gallery = site.make([captions](IAttributes& a) { a.addBool("ShowText", captions); });
        WebTextAttributesChangeAccess* access = gallery.getTextAttributesChangeAccess();
        ASSERT_NE(access, nullptr);
        STextAttributeChange change;
        change.fontSize = 20;
        change.changeFontSize = true;
        access->changeTextAttributes(nullptr, true, change);
        EXPECT_EQ(gallery.getCaptionStyle().size, captions ? 20 : 12);
    }
}

namespace
{
// The element's markup and its rules, published without files.
elementtest::SWritten writeGallery(const std::function<void(IAttributes&)>& fill, bool externalCss = false)
{
    GallerySite site;
    // The target for the cases that replace an image. Ids appear in hexadecimal in the markup, so
    // 77 is the img_4d of the expected link.
    auto& image = site.site.add<WebDocumentImageNode>(ElementType::Image);
    image.setId(77);
    auto& gallery = site.make(fill);
    site.layOut();
    MemoryPublisher out(externalCss);
    gallery.writeHTML(out.page.get(), out.publisher.get());
    // The page text goes on growing, so the markup is copied before the rules are written, and its
    // length then marks where the rules begin. With external CSS the rules land in cssText
    // instead; joining both parts returns them in either mode.
    const std::string html = out.pageText();
    gallery.writeCSS(out.page.get(), out.publisher.get());
    return {html, out.pageText().substr(html.size()) + out.cssText()};
}
} // namespace

// Without thumbnails of their own (this publisher writes no files) the
// pictures themselves show in the cells.
TEST(ImageGalleryHtml, WritesOneContainerPerPictureWithTheLinkOfItsOpenMode)
{
    struct SCase
    {
        const char* name;
        std::function<void(IAttributes&)> fill;
        const char* html;
    };
    // The table entries capture this lambda by reference, so it has to be declared before the
    // table and outlive it.
    const auto two = [](IAttributes& a)
    {
        a.addStringW("ImageFile1", u"/pics/small.jpg");
        a.addStringW("ImageFile2", u"/pics/wide.jpg");
    };
// The opening that every expected text shares, joined to the literal after it at compile time. It
// has a width but no height, since the content decides that. The name is undefined again right
// after the table.
#define QF_GALLERY_OPEN                                                                                                \
    "<div id=\"gallery_2a\" style=\"overflow:hidden; position:absolute; left:0px; top:0px; width:340px; \">\n\t"       \
    "<script type=\"text/javascript\" src=\"qfd_images/qfd_gallery.js\"></script>\n"
    // In the first two rows small.jpg is the tallest thumbnail of its row, 113 x 75, so min-height
    // is 75 plus twice the padding of 10, 95. wide.jpg is 113 x 56 and gets half the difference as
    // its top margin, 19 / 2 = 9. The script calls carry the natural sizes, such as 300,200, not
    // those of the thumbnails.
    const SCase cases[] = {
        {"new window", [&two](IAttributes& a) { two(a), a.addInt("OpenMode", 0); },
         QF_GALLERY_OPEN
         "<div class=\"galleryimgcontainer\" style=\"min-height:95px\" ><a "
         "href=\"qfd_images/small.jpg\" target=\"_blank\">"
         "<img src=\"qfd_images/small.jpg\" alt=\"\" id=\"gallery_2a_img1\" width=\"113\" height=\"75\" /> </a></div>"
         "<div class=\"galleryimgcontainer\" style=\"min-height:95px\" ><a "
         "href=\"qfd_images/wide.jpg\" target=\"_blank\">"
         "<img src=\"qfd_images/wide.jpg\" alt=\"\" id=\"gallery_2a_img2\" width=\"113\" height=\"56\" "
         "style=\"margin-top:9px\" /> </a></div>  </div>\n"},
        {"popup", [&two](IAttributes& a) { two(a), a.addInt("OpenMode", 1); },
         QF_GALLERY_OPEN
         "<div class=\"galleryimgcontainer\" style=\"min-height:95px\" ><a "
         "href=\"javascript:qfd_gallery.openpopup('qfd_images/small.jpg',300,200);\"><img src=\"qfd_images/small.jpg\" "
         "alt=\"\" id=\"gallery_2a_img1\" width=\"113\" height=\"75\" /> </a></div><div "
         "class=\"galleryimgcontainer\" style=\"min-height:95px\" ><a "
         "href=\"javascript:qfd_gallery.openpopup('qfd_images/wide.jpg',800,400);\"><img src=\"qfd_images/wide.jpg\" "
         "alt=\"\" id=\"gallery_2a_img2\" width=\"113\" height=\"56\" style=\"margin-top:9px\" /> "
         "</a></div>  </div>\n"},
        {"replace an image element",
         [](IAttributes& a)
         {
             a.addStringW("ImageFile1", u"/pics/small.jpg");
             a.addInt("OpenMode", 2);
             a.addInt("ImageToReplace", 77);
         },
         QF_GALLERY_OPEN "<div class=\"galleryimgcontainer\" style=\"min-height:95px\" ><a "
                         "href=\"javascript:qfd_gallery.replaceimg('qfd_images/small.jpg', 'img_4d', 300, 200);\">"
                         "<img src=\"qfd_images/small.jpg\" alt=\"\" id=\"gallery_2a_img1\" width=\"113\" "
                         "height=\"75\" /> </a></div>  </div>\n"},
        {"replace without an image element: empty href",
         [](IAttributes& a)
         {
             a.addStringW("ImageFile1", u"/pics/small.jpg");
             a.addInt("OpenMode", 2);
             // This is not the image element's id, so there is no target to name. The link stays
             // around the thumbnail with an empty href instead of a call that lacks an argument.
             a.addInt("ImageToReplace", 5);
         },
         QF_GALLERY_OPEN "<div class=\"galleryimgcontainer\" style=\"min-height:95px\" ><a href=\"\"><img "
                         "src=\"qfd_images/small.jpg\" alt=\"\" "
                         "id=\"gallery_2a_img1\" width=\"113\" height=\"75\" /> </a></div>  </div>\n"},
        {"layer with captions and alt texts",
         [](IAttributes& a)
         {
             a.addStringW("ImageFile1", u"/pics/small.jpg");
             a.addStringW("ImageText1", u"Sea & <sky>");
             a.addStringW("ImageAltText1", u"The \"sea\"");
             a.addBool("ShowText", true);
             a.addBool("AlternateText", true);
             // Becomes the false in the openlayer call. The texts are escaped for the place they
             // go to: & and < of the caption as element text, the quotes of the alternate text as
             // part of an attribute.
             a.addBool("NavigationButtons", false);
             a.addInt("OpenMode", 3);
         },
         // The row: the thumbnail, a caption line of 14 and the padding.
         QF_GALLERY_OPEN
         "<div class=\"galleryimgcontainer\" style=\"min-height:109px\" ><a "
         "href=\"javascript:qfd_gallery.openlayer('qfd_images/small.jpg',300,200,false, "
         "'gallery_2a');\"><img src=\"qfd_images/small.jpg\" alt=\"The &quot;sea&quot;\" id=\"gallery_2a_img1\" "
         "width=\"113\" height=\"75\" /> </a>Sea &amp; &lt;sky&gt;</div>  </div>\n"},
        {"don't open: no links",
         [](IAttributes& a) { a.addStringW("ImageFile1", u"/pics/small.jpg"), a.addInt("OpenMode", 4); },
         QF_GALLERY_OPEN "<div class=\"galleryimgcontainer\" style=\"min-height:95px\" ><img "
                         "src=\"qfd_images/small.jpg\" alt=\"\" id=\"gallery_2a_img1\" "
                         "width=\"113\" height=\"75\" /> </div>  </div>\n"},
    };
#undef QF_GALLERY_OPEN
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(writeGallery(row.fill).html, row.html);
    }
}

// A thumbnail of a set aspect fills its container inside the padding; one of
// the picture's own proportions keeps its size unless the container is
// narrower, centred in a container without side padding.
TEST(ImageGalleryHtml, ContainerWidthNeverAddsUpToMoreThanTheRow)
{
    // Both texts continue right after the 10 of the padding: this one makes it 10px on all sides,
    // the next one "10px 0px", which leaves the full cell width to the picture.
    const char* const filled = "px;  } \n#gallery_2a div.galleryimgcontainer img {  display: block; box-sizing: "
                               "border-box; width: 100%; object-fit: cover;  } \n";
    const char* const ownSize = "px 0px;  } \n#gallery_2a div.galleryimgcontainer img {  display: block; "
                                "box-sizing: border-box; max-width: 100%; margin: 0 auto; object-fit: cover;  } \n";
    struct SCase
    {
        s32 columns;
        s32 thumbnail;
        const char* percent;
    };
    // The percentages are cut to two decimals, not rounded: 100 / 7 is 14.2857, and seven
    // containers of 14.29 would add up to 100.03 and wrap the last one, while 14.28 gives 99.96.
    // Trailing zeros are dropped, as in 12.5 and 1.
    const SCase cases[] = {{1, 4, "100"},  {3, 1, "33.33"}, {7, 2, "14.28"},
                           {8, 3, "12.5"}, {100, 4, "1"},   {3, 0, "33.33"}};
    for (const SCase& row : cases)
    {
        // No picture is set, as the rules are written whether or not the gallery has any.
        const auto written = writeGallery(
            [&row](IAttributes& a)
            {
                a.addInt("ColumnCount", row.columns);
                a.addInt("Thumbnail", row.thumbnail);
            },
            true);
        // The grid's rules come before the gallery's own box.
        EXPECT_EQ(written.css.substr(0, written.css.find("#gallery_2a {")),
                  std::string("#gallery_2a div.galleryimgcontainer { box-sizing: border-box; vertical-align: "
                              "top; display: inline-block; width: ") +
                      row.percent + "%; height: auto; padding: 10" + (row.thumbnail == 0 ? ownSize : filled))
            << row.columns << " " << row.thumbnail;
    }
}

TEST(ImageGalleryHtml, HoverRuleGivesABorderOfTheElementsWidthAndStyle)
{
    const auto written = writeGallery(
        [](IAttributes& a)
        {
            a.addInt("Thumbnail", 4);
            a.addBool("UseHoverStyles", true);
            // The alpha byte is not written: 0xff102030 becomes #102030 in the rule.
            a.addColor("HoverBorderColor", 0xff102030);
            a.addInt("BorderMode", 3);
            a.addInt("BorderWidth", 2);
            a.addColor("BorderColor", 0xff405060);
            a.addInt("BackgroundMode", 1);
            a.addColor("BackgroundColor", 0xffc0c0c0);
        });
    // The hover rule takes over the 2px and the dashed style (mode 3) and changes only the colour.
    // It needs the !important: the img rule above it names a class and one element more, so it is
    // the more specific one and its border would win even under the pointer.
    EXPECT_NE(written.css.find("\t\t#gallery_2a div.galleryimgcontainer img {  display: block; box-sizing: "
                               "border-box; width: 100%; object-fit: cover; background-color:#C0C0C0; border: 2px "
                               "dashed #405060;  } \n"
                               "\t\t#gallery_2a img:hover{ border: 2px dashed #102030 !important; } \n"),
              std::string::npos)
        << written.css;
}

// Paths and ids inside the javascript: links are script strings: a quote, a
// backslash or a percent sign of theirs cannot end the string or the call.
TEST(ImageGalleryHtml, LinkTextsAreEscapedAsScriptStringsInAnAttribute)
{
    GallerySite site;
    site.renderer.addFakeImageFile(u"/pics/it's 100%.jpg", 30, 20);
    auto& gallery = site.make(
        [](IAttributes& a)
        {
            a.addStringW("ImageFile1", u"/pics/it's 100%.jpg");
            // An id set this way takes the place of gallery_2a as the last argument of the call.
            a.addStringW("OverriddenHTMLId", u"g1");
            a.addInt("OpenMode", 3);
        });
    // A copy, so that its natural size can be filled in by hand, as no layout runs here. The two
    // numbers appear as 30,20 in the link.
    SGalleryImage image = gallery.getImages()[0];
    image.naturalWidth = 30;
    image.naturalHeight = 20;
    stringw target;
    // A quote gets a backslash, a backslash is doubled and < becomes \x3C. The percent sign
    // becomes %25 because a browser decodes a javascript: address before running it: a plain %27
    // would turn into a quote there and end the string early.
    EXPECT_EQ(std::string(kem::core::stringc(gallery.buildImageLink(image, u"a'b\\c%27</x\"y", target)).c_str()),
              std::string("javascript:qfd_gallery.openlayer('a\\'b\\\\c%2527\\x3C/x\\\"y',30,20,true, 'g1');"));
}

} // namespace webdocumentnodeimagegallerytest
