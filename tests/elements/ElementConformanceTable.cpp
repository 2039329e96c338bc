// The element classes the conformance suite checks: one row per class.

#include "ElementConformance.h"

#include "core/IAttributes.h"
#include "elements/WebDocumentFlexibleShapeNode.h"
#include "elements/WebDocumentShapeNode.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"

namespace conformance
{
namespace
{
void writeText(WebDocumentTextNode& text, const char16_t* words)
{
    text.insertText(words, 0, nullptr);
    // A font the toolkit and the browser measure alike.
    STextAttributeChange font;
    font.fontFamily = u"DejaVu Sans";
    font.changeFontFamily = true;
    text.changeTextAttributes(nullptr, true, font);
}

void configureText(WebDocumentNode& element)
{
    auto& text = static_cast<WebDocumentTextNode&>(element);
    text.setPosition(40, 30, nullptr);
    text.setSize(220, 80, nullptr);
    text.setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    text.setBackgroundColor(0xffe0f0c0, nullptr);
    text.setBorderMode(WebDocumentNode::EBRD_SOLID, nullptr);
    text.setBorderWidth(3, nullptr);
    text.setBorderColor(0xff204060, nullptr);
    text.setPadding(6, 4, 6, 4, nullptr);
    writeText(text, u"A few words in a box");
}

void configureHeading(WebDocumentNode& element)
{
    auto& heading = static_cast<WebDocumentTextNode&>(element);
    heading.setPosition(40, 30, nullptr);
    // As every heading is once it has been read: its height follows its text.
    heading.setSizeWithUndo(280, -1, nullptr);
    writeText(heading, u"A heading");
}

void configureContainer(WebDocumentNode& element)
{
    auto& container = static_cast<WebDocumentTextNode&>(element);
    container.setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    container.setBackgroundColor(0xffe0f0c0, nullptr);
    container.setMinHeight(90);
    container.setSizeWithUndo(60, -1, nullptr);
    writeText(container, u"Words in a box");
}

void configurePage(WebDocumentNode& element)
{
    auto& page = static_cast<Diagram&>(element);
    page.setName(u"conformance.html");
    page.setTitle(u"Conformance");
    page.setKeywords(u"element, page");
    page.setLanguage(u"en");
    page.setPageSize(640, 480);
    page.setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    page.setBackgroundColor(0xfff8f4e8, nullptr);
    writeText(page, u"Page text");
}

void configureShape(WebDocumentNode& element)
{
    auto& shape = static_cast<WebDocumentShapeNode&>(element);
    shape.setPosition(50, 40, nullptr);
    shape.setUseHoverStyles(true);
    shape.setHoverColors(0xff2040a0, 0xff80c0ff, 0xff102030);
    writeText(shape, u"Shape");
}

void configureButton(WebDocumentNode& element)
{
    auto& button = static_cast<WebDocumentFlexibleShapeNode&>(element);
    button.setPosition(30, 60, nullptr);
    button.setUseHoverStyles(true);
    button.setHoverColors(0xff4060a0, 0xffa9a9aa, 0xff000000, 0xffffff00);
    writeText(button, u"Button");
}

void configureImage(WebDocumentNode& element)
{
    element.setPosition(40, 30, nullptr);
    element.setSize(160, 120, nullptr);
    element.setBorderMode(WebDocumentNode::EBRD_SOLID, nullptr);
    element.setBorderWidth(2, nullptr);
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    element.serializeAttributes(attributes.get(), nullptr);
    attributes->setStringW("ImageName", kem::core::stringw(QF_TEST_DATA_DIR "/images/red-2x2.png").c_str());
    attributes->setStringW("AlternateText", u"A red square");
    attributes->setStringW("Tooltip", u"Red");
    attributes->setBool("UseHoverStyles", true);
    attributes->addInt("HoverBrightness", 60);
    element.deserializeAttributes(attributes.get(), nullptr);
}

// Reads attributes a test sets over the element's own, in the file form.
void readOver(WebDocumentNode& element, void (*fill)(kem::io::IAttributes&))
{
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    element.serializeAttributes(attributes.get(), nullptr);
    fill(*attributes);
    element.deserializeAttributes(attributes.get(), nullptr);
}

void configureGallery(WebDocumentNode& element)
{
    element.setPosition(30, 40, nullptr);
    element.setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    element.setBackgroundColor(0xff80a0c0, nullptr);
    readOver(element,
             [](kem::io::IAttributes& a)
             {
                 a.setInt("ColumnCount", 3);
                 a.setStringW("ImageFile1", kem::core::stringw(QF_TEST_DATA_DIR "/images/red-2x2.png").c_str());
                 a.addStringW("ImageFile2", kem::core::stringw(QF_TEST_DATA_DIR "/images/red-2x2.png").c_str());
                 a.addStringW("ImageFile3", kem::core::stringw(QF_TEST_DATA_DIR "/images/red-2x2.png").c_str());
             });
}

void configureSlideShow(WebDocumentNode& element)
{
    element.setPosition(40, 30, nullptr);
    element.setSize(200, 120, nullptr);
    readOver(element,
             [](kem::io::IAttributes& a)
             {
                 a.setBool("FixedAspectRatio", false);
                 a.setStringW("ImageFile1", kem::core::stringw(QF_TEST_DATA_DIR "/images/red-2x2.png").c_str());
                 a.setInt("AnimationMode", 2);
             });
}

const std::vector<ElementTypeCode> textChain = {ElementType::TextNode, ElementType::DocumentNode, ElementType::Unknown};

// A kind built on the rich text element.
std::vector<ElementTypeCode> textKind(ElementTypeCode own)
{
    std::vector<ElementTypeCode> chain = textChain;
    chain.insert(chain.begin(), own);
    return chain;
}

std::vector<ElementTypeCode> pageChain(ElementTypeCode own)
{
    std::vector<ElementTypeCode> chain = {ElementType::Page, ElementType::TextNode, ElementType::DocumentNode,
                                          ElementType::Unknown};
    if (own != ElementType::Page)
        chain.insert(chain.begin(), own);
    return chain;
}
} // namespace

const std::vector<SConformanceCase>& allRows()
{
    static const std::vector<SConformanceCase> rows = {
        {"Text", ElementType::TextNode, textChain, &configureText},
        {"Shape",
         ElementType::Shape,
         {ElementType::Shape, ElementType::TextNode, ElementType::DocumentNode, ElementType::Unknown},
         &configureShape},
        {"Button",
         ElementType::FlexibleShape,
         {ElementType::FlexibleShape, ElementType::TextNode, ElementType::DocumentNode, ElementType::Unknown},
         &configureButton},
        {"Page", ElementType::Page, pageChain(ElementType::Page), &configurePage},
        {"ResponsivePage", ElementType::ResponsivePage, pageChain(ElementType::ResponsivePage), &configurePage},
        {"PageTemplate", ElementType::StylePage, pageChain(ElementType::StylePage), &configurePage, ElementType::Page,
         false},
        {"MindMap", ElementType::MindMap, pageChain(ElementType::MindMap), &configurePage, 0, false},
        {"Heading", ElementType::Heading, textKind(ElementType::Heading), &configureHeading},
        {"ResponsiveContainer", ElementType::ResponsiveContainer, textKind(ElementType::ResponsiveContainer),
         &configureContainer},
        {"Image",
         ElementType::Image,
         {ElementType::Image, ElementType::DocumentNode, ElementType::Unknown},
         &configureImage},
        {"ImageGallery",
         ElementType::ImageGallery,
         {ElementType::ImageGallery, ElementType::DocumentNode, ElementType::Unknown},
         &configureGallery},
        {"SlideShow",
         ElementType::SlideShow,
         {ElementType::SlideShow, ElementType::DocumentNode, ElementType::Unknown},
         &configureSlideShow},
    };
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Elements, ElementConformance, ::testing::ValuesIn(allRows()), caseName);
INSTANTIATE_TEST_SUITE_P(Elements, PublishedElementConformance, ::testing::ValuesIn(publishedRows(allRows())),
                         caseName);
} // namespace conformance
