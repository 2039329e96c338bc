/*
 * Builds one image element on a page held in memory, has it write its HTML and CSS, and compares
 * the text with literal markup. Both tests go through writeImage, which registers a recording
 * renderer knowing a single 640 x 480 picture, reads a case's attributes into the element, lays
 * the page out and collects the output from a memory publisher. The first test compares both texts
 * whole, so a changed blank or attribute order fails it. The second looks for the box part of the
 * style, with numbers at the edges of 32-bit integers.
 */
#include "elements/basic/WebDocumentImageNode.h"

#include "core/attributes/IAttributes.h"
#include "model/PageElementTestSupport.h"
#include "model/PublisherTestSupport.h"
#include "model/richtext/WebHyperlinkData.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace webdocumentimagenodehtmltest
{
using kem::io::IAttributes;

namespace
{
// An image at (20, 10) on a page one folder below the site's root, with the
// attributes a case adds, laid out and written by a publisher that keeps the
// page and its CSS in memory.
struct SWritten
{
    std::string html;
    std::string css;
};

// Renderer, page and publisher are local to the call, so a case sees no picture, id or CSS left by
// the one before.
SWritten writeImage(const std::function<void(IAttributes&)>& fill, bool externalCss, bool withLink)
{
    kem::test::RecordingRenderer renderer;
    renderer.addFakeImageFile(u"/pics/photo.jpg", 640, 480);
    // Registered before the element exists, because reading ImageName looks the picture up through
    // the global slot. Declared after the renderer, so the registration ends before the renderer
    // is destroyed.
    ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &renderer);
    auto page = kem::RefPtr<TestPage>::adopt(new TestPage);
    page->RelativePathToRoot = u"../";
    auto* image = new WebDocumentImageNode(page.get());
    // Gives up the reference from new; the page, as parent, keeps the element alive for the rest
    // of the function.
    image->drop();
    // The id is published in hexadecimal: 0x2a becomes the img_2a of the expected tags and rules.
    image->setId(0x2a);
    readFileForm(*image,
                 [&fill](IAttributes& a)
                 {
                     // The case fills first and the default follows where it set no Position, so a
                     // case with its own is read with that one alone.
                     fill(a);
                     if (!a.existsAttribute("Position"))
                         a.addPosition("Position", {20, 10});
                 });
    if (withLink)
    {
        auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData);
        link->setHyperlinkType(WebHyperlinkData::EHT_URL);
        link->setURL(u"https://example.org/?a=1&b=2");
        image->setHyperlink(link.get(), nullptr);
    }
    layOut(renderer, *page, 800, 600);
    MemoryPublisher out(externalCss);
    image->writeHTML(out.page.get(), out.publisher.get());
    // With external CSS the tag has no style attribute, and its declarations arrive here under
    // #img_2a; without it the CSS text stays empty.
    image->writeCSS(out.page.get(), out.publisher.get());
    return {out.pageText(), out.cssText()};
}

struct SHtmlCase
{
    const char* name;
    std::function<void(IAttributes&)> fill;
    bool externalCss;
    bool withLink;
    const char* html;
    const char* css;
};
} // namespace

TEST(ImageElementHtml, WritesTheImgTagItsStyleAndItsHoverRule)
{
    const SHtmlCase cases[] = {
        {"no picture: empty src, no size attributes",
         [](IAttributes& a) { a.addStringW("ImageName", u"/pics/missing.jpg"); }, false, false,
         "<img src=\"\" style=\"position:absolute; left:20px; top:10px; width:50px; height:50px; background:none; \" "
         "id=\"img_2a\" alt=\"\" title=\"\" />\n",
         ""},
        {"automatic height: the picture's size, height:auto before the user's CSS; hover rule",
         [](IAttributes& a)
         {
             a.addStringW("ImageName", u"/pics/photo.jpg");
             a.addStringW("AlternateText", u"Say \"cheese\" & <smile>");
             a.addStringW("Tooltip", u"Caf\u00e9");
             // Height -1 means automatic: the tag carries the picture's own 640 and 480 and an
             // aspect-ratio beside width:320px. The cases with a fixed 64 x 48 box have no width
             // and height attributes.
             a.addPosition("Size", {320, -1});
             a.addStringW("AdditionalCSSStyle", u"opacity:0.5;");
             a.addBool("UseHoverStyles", true);
             a.addInt("HoverBrightness", 80);
         },
         false, false,
         "<img src=\"../qfd_images/photo.jpg\" width=\"640\" height=\"480\" style=\"position:absolute; left:20px; "
         "top:10px; width:320px; height:auto; aspect-ratio:640 / 480; background:none; height:auto; opacity:0.5;\" id=\"img_2a\" "
         "alt=\"Say &quot;cheese&quot; &amp; &lt;smile&gt;\" title=\"Caf\xC3\xA9\" />\n"
         "\t\t#img_2a:hover { filter: brightness( 80%);  } \n",
         ""},
        {"hyperlink: the code before inside the link, border 0",
         [](IAttributes& a)
         {
             a.addStringW("ImageName", u"/pics/photo.jpg");
             a.addPosition("Size", {64, 48});
             a.addStringW("AdditionalHTMLCodeBefore", u"<b>before</b>");
             // The value starts with its own blank, which parts it from border="0" in the expected
             // tag.
             a.addStringW("AdditionalHTMLAttributes", u" data-x=\"1\"");
         },
         false, true,
         "<a href=\"https://example.org/?a=1&amp;b=2\"><b>before</b><img src=\"../qfd_images/photo.jpg\" "
         "style=\"position:absolute; left:20px; top:10px; width:64px; height:48px; background:none; \" id=\"img_2a\" "
         "alt=\"\" title=\"\" border=\"0\" data-x=\"1\" /></a>\n",
         ""},
        {"external CSS: the style and the hover rule in the CSS file",
         [](IAttributes& a)
         {
             a.addStringW("ImageName", u"/pics/photo.jpg");
             a.addPosition("Size", {64, 48});
             a.addBool("UseHoverStyles", true);
             a.addInt("HoverBrightness", 30);
         },
         true, false,
         "<img src=\"../qfd_images/photo.jpg\" id=\"img_2a\" alt=\"\" title=\"\" />\n"
         "#img_2a:hover { filter: brightness( 30%);  } \n",
         "#img_2a { position:absolute; left:20px; top:10px; width:64px; height:48px; background:none;  }\n"},
    };
    for (const SHtmlCase& c : cases)
    {
        const SWritten written = writeImage(c.fill, c.externalCss, c.withLink);
        EXPECT_EQ(written.html, c.html) << c.name;
        EXPECT_EQ(written.css, c.css) << c.name;
    }
}

// Sizes and positions from a project file (or the clipboard, which carries
// one) beyond the range of a box are held to it: the published page places
// and sizes the picture at the bound, never at an overflowed negative.
TEST(ImageElementHtml, ASizeOrPositionBeyondTheBoxRangeIsPublishedAtTheBound)
{
    // Traced: a left of -2147483648 is held to -1000000 and a top of 2147483647 to 1000000, while
    // the sizes -40 and -2147483647 become 0. Only -1 as a height is no number of pixels but the
    // automatic height.
    const struct
    {
        const char* name;
        kem::core::position2di position;
        kem::core::position2di size;
        // A part of the style attribute; the automatic case stops after the width, as no pixel
        // height follows there.
        const char* style;
    } cases[] = {
        {"the largest width", {20, 10}, {2147483647, 50}, "left:20px; top:10px; width:1000000px; height:50px;"},
        {"far off to the left, negative size",
         {-2147483647 - 1, 2147483647},
         {-40, -2147483647},
         "left:-1000000px; top:1000000px; width:0px; height:0px;"},
        {"automatic height stays automatic", {20, 10}, {1000001, -1}, "left:20px; top:10px; width:1000000px;"},
    };
    for (const auto& c : cases)
    {
        const SWritten written = writeImage(
            [&c](IAttributes& a)
            {
                a.addStringW("ImageName", u"/pics/photo.jpg");
                // Set here, so writeImage adds no default position beside it.
                a.addPosition("Position", c.position);
                a.addPosition("Size", c.size);
            },
            false, false);
        EXPECT_NE(written.html.find(c.style), std::string::npos) << c.name << "\n" << written.html;
    }
}

} // namespace webdocumentimagenodehtmltest
