// The element classes the conformance suite checks: one row per class.

#include "ElementConformance.h"

#include "core/IAttributes.h"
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

const std::vector<ElementTypeCode> textChain = {ElementType::TextNode, ElementType::DocumentNode, ElementType::Unknown};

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
        {"Page", ElementType::Page, pageChain(ElementType::Page), &configurePage},
        {"ResponsivePage", ElementType::ResponsivePage, pageChain(ElementType::ResponsivePage), &configurePage},
        {"PageTemplate", ElementType::StylePage, pageChain(ElementType::StylePage), &configurePage, ElementType::Page,
         false},
        {"MindMap", ElementType::MindMap, pageChain(ElementType::MindMap), &configurePage, 0, false},
        {"Image",
         ElementType::Image,
         {ElementType::Image, ElementType::DocumentNode, ElementType::Unknown},
         &configureImage},
    };
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Elements, ElementConformance, ::testing::ValuesIn(allRows()), caseName);
INSTANTIATE_TEST_SUITE_P(Elements, PublishedElementConformance, ::testing::ValuesIn(publishedRows(allRows())),
                         caseName);
} // namespace conformance
