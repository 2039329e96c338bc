/*
 * Tests shape elements from their settings through to the published page: which picture files are
 * written, which CSS rules refer to them, and what appears on the canvas. SShapeSite supplies a
 * one-page site that can be published into a temporary folder, while MemoryPublisher catches the
 * output of single write calls without files. Tests that need pictures first register the toolkit
 * renderer as the global one. The last two tests cover the flexible shape, whose hover look is
 * written as CSS colours and gradients.
 */
#include "elements/shapes/WebDocumentShapeNode.h"

#include "core/attributes/IAttributes.h"
#include "elements/support/ElementClasses.h"
#include "elements/shapes/WebDocumentFlexibleShapeNode.h"
#include "model/PublisherTestSupport.h"
#include "model/element/SDrawOptions.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "render/WebImage.h"
#include "support/FileTestSupport.h"
#include "support/ScopedRegistration.h"
#include "support/wx/ToolkitRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace webdocumentshapenodetest
{
using kem::s32;
using wxtest::toolkitRenderer;

namespace
{
// Owns a site with a single page and publishes it. The element types have to be registered before
// createElementByType can make the page. Page and elements are dropped straight after creation yet
// used further: their parent keeps them alive, so the raw pointers are valid only as long as this
// object.
struct SShapeSite
{
    SShapeSite()
    {
        registerModelElementTypes();
        registerPageElementTypes();
        page = static_cast<Diagram*>(createElementByType(ElementType::Page, site.get(), nullptr));
        page->drop();
        page->setName(u"index.html");
        page->setTitle(u"Shapes");
    }
    // The body runs before site is released, so the undo manager is gone by the time the elements
    // are.
    ~SShapeSite() { UndoManager::destroyInstance(); }

    // The cast is unchecked, so the caller has to pass the T that belongs to code.
    template <class T> T* add(ElementTypeCode code, s32 x, s32 y)
    {
        auto* element = static_cast<T*>(createElementByType(code, page, nullptr));
        element->drop();
        element->setPosition(x, y, nullptr);
        return element;
    }

    // The published page's text; the pictures land in folder.
    std::string publish(const filetest::TempFolder& folder)
    {
        auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
            new WebSitePublishingRun(site.get(), folder.wide().c_str(), page, false, false, nullptr));
        // The run returns the name of the page file it wrote, which is then read back; the folder
        // has to outlive this call.
        const std::string file = kem::core::stringc(run->publish()).c_str();
        return filetest::readText(file);
    }

    kem::RefPtr<WebDocument> site = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    Diagram* page = nullptr;
};

// Searches subfolders too, because the pictures are put into qfd_images below the page.
int pngCount(const filetest::TempFolder& folder)
{
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        count += entry.path().extension() == ".png";
    return count;
}
} // namespace

TEST(WebDocumentShapeNode, EqualShapesShareOnePictureAndAnotherTransparencyGetsItsOwn)
{
    ASSERT_TRUE(wxtest::ensureGui());
    // Declared before the site, so it is undone after it: the renderer stays registered while the
    // site is torn down.
    ScopedRegistration<kem::render::WebRenderer> global(kem::render::globalRendererSlot, &toolkitRenderer());
    SShapeSite site;
    site.add<WebDocumentShapeNode>(ElementType::Shape, 10, 10);
    site.add<WebDocumentShapeNode>(ElementType::Shape, 10, 100);
    site.add<WebDocumentShapeNode>(ElementType::Shape, 10, 200)->setTransparency(40);
    filetest::TempFolder folder;
    const std::string html = site.publish(folder);
    // The first two shapes differ only in position, which does not affect the picture, so three
    // shapes make two files.
    EXPECT_EQ(pngCount(folder), 2);
    EXPECT_NE(html.find("background-image:url(qfd_images/qfd_1.png);"), std::string::npos) << html;
}

// The hover rule is written when the hover look's fill (the colour fill's
// colour, the gradient's begin colour) or, with a border of at least one
// pixel, its border colour differs; the gradient's end colour never counts.
TEST(WebDocumentShapeNode, HoverRuleFollowsTheFillAndBorderColoursThatCount)
{
    ASSERT_TRUE(wxtest::ensureGui());
    ScopedRegistration<kem::render::WebRenderer> global(kem::render::globalRendererSlot, &toolkitRenderer());
    // The "sha3" shape: a vertical gradient from fff5f5f5 to ffbdbdbd, a
    // 1-pixel border ffacacac.
    const struct
    {
        // hoverFill is the colour of a colour fill but the end colour of a gradient. That is why
        // 0xff102030 alone gives no rule in fill mode 3 and gives one in mode 1.
        const char* name;
        s32 fillMode;
        s32 gradientStyle;
        s32 borderWidth;
        kem::u32 hoverFill, hoverBegin, hoverBorder;
        bool rule;
    } cases[] = {
        {"all hover colours as the normal ones", 3, 0, 1, 0xffbdbdbd, 0xfff5f5f5, 0xffacacac, false},
        {"gradient: only the end colour differs", 3, 0, 1, 0xff102030, 0xfff5f5f5, 0xffacacac, false},
        {"horizontal gradient: only the end colour differs", 3, 1, 1, 0xff102030, 0xfff5f5f5, 0xffacacac, false},
        {"gradient: the begin colour differs", 3, 0, 1, 0xffbdbdbd, 0xff405060, 0xffacacac, true},
        {"colour fill: the fill colour differs", 1, 0, 1, 0xff102030, 0xfff5f5f5, 0xffacacac, true},
        {"colour fill: only the gradient begin differs", 1, 0, 1, 0xffbdbdbd, 0xff405060, 0xffacacac, false},
        {"gradient: the border colour differs", 3, 0, 1, 0xffbdbdbd, 0xfff5f5f5, 0xff000000, true},
        {"invisible fill: the border colour differs", 0, 0, 1, 0xffbdbdbd, 0xfff5f5f5, 0xff000000, true},
        {"invisible fill: the fill colour differs", 0, 0, 1, 0xff102030, 0xff405060, 0xffacacac, false},
        {"border 0 px wide: the border colour differs", 3, 0, 0, 0xffbdbdbd, 0xfff5f5f5, 0xff000000, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new site and folder for each case, so pictures of an earlier case cannot enter the
        // count.
        SShapeSite site;
        auto* shape = site.add<WebDocumentShapeNode>(ElementType::Shape3, 10, 10);
        // The normal colours stay those of the Shape3 type; only the fill mode, gradient style and
        // border width are changed, and the hover colours are compared with the type's own.
        shape->setFillMode(c.fillMode);
        shape->setGradientStyle(c.gradientStyle);
        shape->setBorderWidth(c.borderWidth, nullptr);
        shape->setUseHoverStyles(true);
        shape->setHoverColors(c.hoverFill, c.hoverBegin, c.hoverBorder);
        // The shape's own answer, the rule in the page and the number of files have to agree: the
        // normal picture, plus a second one only where the rule is written.
        EXPECT_EQ(shape->hasHoverPicture(), c.rule);
        filetest::TempFolder folder;
        const std::string html = site.publish(folder);
        EXPECT_EQ(html.find(":hover { background-image:url(qfd_images/qfd_") != std::string::npos, c.rule) << html;
        EXPECT_EQ(pngCount(folder), c.rule ? 2 : 1);
    }
}

TEST(WebDocumentShapeNode, WithoutFilesOrPictureNoBackgroundUrlIsWritten)
{
    SShapeSite site;
    auto* shape = site.add<WebDocumentShapeNode>(ElementType::Shape, 10, 10);
    // Hover colours are set as well, so that a hover rule with a picture would also be caught.
    shape->setUseHoverStyles(true);
    shape->setHoverColors(0xff000000, 0xff000000, 0xff000000);
    MemoryPublisher out;
    // Both calls write into the same page text, so one search covers the element and its rules.
    shape->writeHTML(out.page.get(), out.publisher.get());
    shape->writeCSS(out.page.get(), out.publisher.get());
    EXPECT_EQ(out.pageText().find("url("), std::string::npos) << out.pageText();
}

TEST(WebDocumentShapeNode, HugeShapeMakesNoPicture)
{
    ASSERT_TRUE(wxtest::ensureGui());
    ScopedRegistration<kem::render::WebRenderer> global(kem::render::globalRendererSlot, &toolkitRenderer());
    SShapeSite site;
    auto* shape = site.add<WebDocumentShapeNode>(ElementType::Shape, 0, 0);
    // 50000 x 50000 is 2.5 billion pixels, more than a signed 32-bit number holds (2,147,483,647).
    shape->setLayoutSize(kem::core::dimension2di(50000, 50000));
    kem::RefPtr<kem::render::WebImage> picture =
        kem::RefPtr<kem::render::WebImage>::adopt(shape->renderPicture(false, true));
    EXPECT_FALSE(picture);
    // The same shape at an ordinary size has to give a picture again: the refusal depends on the
    // size alone and leaves nothing behind.
    shape->setLayoutSize(kem::core::dimension2di(130, 50));
    picture = kem::RefPtr<kem::render::WebImage>::adopt(shape->renderPicture(false, true));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getWidth(), 130);
}

// The box shadow falls beside the shape on the canvas, as the published
// page's rule makes the browser draw it.
TEST(WebDocumentShapeNode, ItsBoxShadowIsDrawnAndPublished)
{
    ASSERT_TRUE(wxtest::ensureGui());
    kem::render::WebRendererWxWidgets& renderer = toolkitRenderer();
    ScopedRegistration<kem::render::WebRenderer> global(kem::render::globalRendererSlot, &renderer);
    SShapeSite site;
    auto* shape = site.add<WebDocumentShapeNode>(ElementType::Shape, 20, 20);
    // Red, 12 pixels right and down, not blurred, not spread.
    shape->setBoxShadow(SBoxShadow{true, 0xffff0000, 12, 12, 0, 0}, nullptr);
    constexpr int viewWidth = 400;
    constexpr int viewHeight = 300;
    {
        // Layout gets its own block so that this target ends before the same renderer begins on
        // the canvas.
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, viewWidth, viewHeight);
        site.page->relayout(&renderer, true);
    }
    const kem::core::recti box = shape->getLayoutRect();
    ASSERT_GT(box.getWidth(), 0);
    // The shadow reaches 12 pixels past the box; beyond the view its right-hand strip could not be
    // checked.
    ASSERT_LT(box.x2 + 12, viewWidth);

    rendertest::Canvas canvas(viewWidth, viewHeight);
    {
        auto target =
            kem::render::ScopedRenderBegin::onDC(&renderer, canvas.context(), 1.0f, viewWidth, viewHeight, false);
        ASSERT_TRUE(target.isBegun());
        SDrawOptions options;
        site.page->draw(&renderer, options);
    }
    const wxImage image = canvas.finish();
    const int middle = (box.y1 + box.y2) / 2;
    // The visible shadow is a strip 12 pixels wide to the right and below, so 6 pixels out is its
    // middle. At x2 + 14 it has ended, and to the left of the box there is none.
    EXPECT_TRUE(rendertest::isNear(image, box.x2 + 6, middle, 0xff0000))
        << std::hex << rendertest::rgb(image, box.x2 + 6, middle);
    EXPECT_TRUE(rendertest::isNear(image, (box.x1 + box.x2) / 2, box.y2 + 6, 0xff0000));
    EXPECT_TRUE(rendertest::isWhite(image, box.x1 - 6, middle));
    EXPECT_TRUE(rendertest::isWhite(image, box.x2 + 14, middle));

    filetest::TempFolder folder;
    const std::string html = site.publish(folder);
    EXPECT_NE(html.find("box-shadow: 12px 12px 0px 0px #FF0000; "), std::string::npos) << html;
}

TEST(WebDocumentFlexibleShapeNode, HoverStylesMoveTheBoxStyleIntoRules)
{
    SShapeSite site;
    auto* button = site.add<WebDocumentFlexibleShapeNode>(ElementType::StyledButton, 10, 20);
    // Runs once with the rules in the page and once with them in a separate style sheet. The
    // button is shared by both passes, so hover styles are switched off again at the start.
    for (const bool external : {false, true})
    {
        button->setUseHoverStyles(false);
        MemoryPublisher plain(external);
        button->writeCSS(plain.page.get(), plain.publisher.get());
        // Without hover styles writeCSS adds no rule at all, to neither destination.
        EXPECT_EQ(plain.pageText() + plain.cssText(), "");

        button->setUseHoverStyles(true);
        // Both are needed: given no file, it writes nothing.
        MemoryPublisher none(external);
        button->writeCSS(nullptr, none.publisher.get());
        EXPECT_EQ(none.pageText() + none.cssText(), "");
        MemoryPublisher out(external);
        // The rules are written between beginStyle and endStyle, which open and close the style
        // block around them.
        out.publisher->beginStyle(false, nullptr, nullptr);
        button->writeCSS(out.page.get(), out.publisher.get());
        out.publisher->endStyle(false);
        // Joining both outputs lets the same searches serve either destination. What differs is
        // the two tabs of indent and the !important on the text colour, both found only in the
        // page.
        const std::string css = out.pageText() + out.cssText();
        const std::string id = kem::core::stringc(button->getHTMLId()).c_str();
        const std::string tab = external ? "" : "\t\t";
        EXPECT_NE(css.find(tab + "#" + id + " { "), std::string::npos) << css;
        EXPECT_NE(css.find(tab + "#" + id + ":hover { background-color:#A9A9BC; background: linear-gradient("),
                  std::string::npos)
            << css;
        EXPECT_NE(css.find("border-color:#000000;  }\n"), std::string::npos) << css;
        EXPECT_NE(css.find(tab + "#" + id + ":hover span { color:#FFFFFF" + (external ? ";" : " !important;") + " }\n"),
                  std::string::npos)
            << css;
    }
}

// The button's own CSS goes into a rule of the page's style element: as
// typed (quotes and ampersands are not character references there), unable
// to end the element.
TEST(WebDocumentFlexibleShapeNode, ItsOwnCssInTheStyleElementIsAsTypedAndCannotEndIt)
{
    SShapeSite site;
    auto* button = site.add<WebDocumentFlexibleShapeNode>(ElementType::StyledButton, 10, 20);
    // Needed here because without hover styles the button writes no rule, and its CSS would not
    // appear.
    button->setUseHoverStyles(true);
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    // Saves the full set of attributes, changes one and reads the set back, so the other settings
    // keep their values.
    button->serializeAttributes(attributes.get(), nullptr);
    attributes->setStringW("AdditionalCSSStyle", u"font-family:\"Open Sans\"; content:\"a & b</style><b>\";");
    button->deserializeAttributes(attributes.get(), nullptr);
    MemoryPublisher out(false);
    // Raw text has to begin before the style and end after it: within it, quotes and ampersands
    // are written as they are instead of as character references.
    out.publisher->beginRawTextElement();
    out.publisher->beginStyle(false, nullptr, nullptr);
    button->writeCSS(out.page.get(), out.publisher.get());
    out.publisher->endStyle(false);
    out.publisher->endRawTextElement();
    const std::string css = out.pageText();
    // A "<" becomes the CSS escape \3C followed by a space. The space ends the escape; without it
    // the b of "<b>" would be read as another hexadecimal digit and give a different character.
    EXPECT_NE(css.find("font-family:\"Open Sans\"; content:\"a & b\\3C /style>\\3C b>\";"), std::string::npos) << css;
    EXPECT_EQ(css.find("</"), std::string::npos) << css;
}

} // namespace webdocumentshapenodetest
