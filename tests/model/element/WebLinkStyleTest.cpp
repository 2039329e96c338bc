/*
 * Checks how a link style turns into CSS text, into attributes and back, and how a hyperlink
 * refers to it. The helpers capture CSS from an in-memory publisher and attributes from a fresh
 * set, so a test compares plain values. The style's id links the parts: it gives the class name in
 * the CSS rules, and a hyperlink stores that id to find the style again when it writes its own
 * attributes. Styles built with a parent live on through the parent's reference.
 */
#include "model/element/WebLinkStyle.h"

#include "model/PublisherTestSupport.h"
#include "model/TestElements.h"
#include "core/attributes/IAttributes.h"
#include "model/richtext/WebHyperlinkData.h"

#include <gtest/gtest.h>

#include <string>

namespace weblinkstyletest
{
using kem::core::stringc;
using kem::core::stringw;

namespace
{
// The std::string is built before the temporary stringc goes away, so the returned text does not
// point into freed memory.
std::string narrow(const stringw& text)
{
    return stringc(text).c_str();
}

// Each call uses a new publisher, so the text holds the rules of this one call and nothing written
// before.
std::string rulesOf(const WebLinkStyle& style)
{
    MemoryPublisher out;
    style.writeCssRules(out.publisher.get());
    return out.pageText();
}

kem::RefPtr<kem::io::IAttributes> attributesOf(WebHierarchicalElement& element)
{
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    element.serializeAttributes(attributes.get(), nullptr);
    return attributes;
}
} // namespace

TEST(WebLinkStyle, NewStyleWritesItsFourRulesWithHoverLast)
{
    auto style = kem::RefPtr<WebLinkStyle>::adopt(new WebLinkStyle);
    // 31 is 0x1f, which gives the class qfd1f. The four selectors differ by one pseudo-class at
    // most, and among equally specific rules CSS lets the later one win, so hover must come last
    // to show over visited and active.
    style->setId(31);
    // The hover colour's alpha of 0 is dropped: it shows opaque.
    EXPECT_EQ(rulesOf(*style), "\t\ta.qfd1f{ color:#A01FCB; text-decoration: underline} \n"
                               "\t\ta.qfd1f:visited{ color:#800080; text-decoration: underline} \n"
                               "\t\ta.qfd1f:active{ color:#8018CB; text-decoration: underline} \n"
                               "\t\ta.qfd1f:hover{ color:#E3B4F3; text-decoration: underline} \n");
}

TEST(WebLinkStyle, StateWithoutUnderlineWritesNoDecoration)
{
    auto style = kem::RefPtr<WebLinkStyle>::adopt(new WebLinkStyle);
    style->setId(255);
    // Flags of 0 clear the underline, yet the rule still spells out text-decoration: none, because
    // browsers underline links by default. The normal state keeps its own underline.
    style->setFlags(WebLinkStyle::ES_VISITED, 0);
    style->setColor(WebLinkStyle::ES_VISITED, 0xff102030);
    const std::string rules = rulesOf(*style);
    EXPECT_NE(rules.find("\t\ta.qfdff:visited{ color:#102030; text-decoration: none} \n"), std::string::npos);
    EXPECT_NE(rules.find("\t\ta.qfdff{ color:#A01FCB; text-decoration: underline} \n"), std::string::npos);
}

TEST(WebLinkStyle, ClassNameIsTheIdInLowerCaseHex)
{
    const struct
    {
        // The id is signed but is printed as its 32-bit pattern, so -1 becomes ffffffff. There is
        // no zero padding: 4011 is 0xfab and gives three digits.
        kem::s32 id;
        const char* name;
    } cases[] = {{31, "qfd1f"}, {255, "qfdff"}, {4011, "qfdfab"}, {-1, "qfdffffffff"}};
    for (const auto& c : cases)
    {
        WebLinkStyle style;
        style.setId(c.id);
        EXPECT_EQ(std::string(style.getCssClassName().c_str()), c.name);
    }
}

TEST(WebLinkStyle, AttributesInOrderAndRoundTrip)
{
    auto style = kem::RefPtr<WebLinkStyle>::adopt(new WebLinkStyle);
    style->setName(u"Footer links");
    style->setColor(WebLinkStyle::ES_ACTIVE, 0xff010203);
    style->setFlags(WebLinkStyle::ES_HOVER, 0);
    auto attributes = attributesOf(*style);
    const char* keys[] = {"Name",        "Color",           "Underline",    "HoverColor",       "HoverUnderline",
                          "ActiveColor", "ActiveUnderline", "VisitedColor", "VisitedUnderline", "Id"};
    // This has to stop the test on a mismatch, since the loop below asks for names by index up to
    // the expected count.
    ASSERT_EQ(attributes->getAttributeCount(), std::size(keys));
    for (kem::u32 i = 0; i < std::size(keys); ++i)
        EXPECT_STREQ(attributes->getAttributeName(static_cast<kem::s32>(i)), keys[i]);

    // A new style underlines hover, so the false read back below proves that the stored value
    // replaced the default.
    auto copy = kem::RefPtr<WebLinkStyle>::adopt(new WebLinkStyle);
    copy->deserializeAttributes(attributes.get(), nullptr);
    EXPECT_EQ(narrow(copy->getName()), "Footer links");
    EXPECT_EQ(copy->getColor(WebLinkStyle::ES_ACTIVE), 0xff010203u);
    EXPECT_FALSE(copy->isUnderlined(WebLinkStyle::ES_HOVER));
    EXPECT_TRUE(copy->isUnderlined(WebLinkStyle::ES_VISITED));
    EXPECT_EQ(copy->getId(), style->getId());
}

TEST(WebLinkStyle, ReadingOnlyANameLeavesColoursZeroAndNothingUnderlined)
{
    // Missing keys are read as zero and false. They do not leave the constructor's colours and
    // underlines in place.
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    attributes->addStringW("Name", u"bare");
    WebLinkStyle style;
    style.deserializeAttributes(attributes.get(), nullptr);
    for (auto state :
         {WebLinkStyle::ES_NORMAL, WebLinkStyle::ES_HOVER, WebLinkStyle::ES_ACTIVE, WebLinkStyle::ES_VISITED})
    {
        EXPECT_EQ(style.getColor(state), 0u);
        EXPECT_FALSE(style.isUnderlined(state));
    }
}

TEST(WebLinkStyle, CloneCopiesTheAttributesWithoutParent)
{
    TestElement root(ElementType::Document);
    auto* style = new WebLinkStyle(&root);
    // The parent took its own reference in the constructor, so giving up the creator's one leaves
    // the pointer usable while root holds the style.
    style->drop();
    style->setName(u"x");
    style->setColor(WebLinkStyle::ES_NORMAL, 0xff00ff00);
    auto copy = kem::RefPtr<WebHierarchicalElement>::adopt(style->clone());
    // The static_cast at the end relies on this type, so a wrong one must end the test here.
    ASSERT_EQ(copy->getType(), ElementType::LinkStyle);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(narrow(copy->getName()), "x");
    EXPECT_EQ(static_cast<WebLinkStyle&>(*copy).getColor(WebLinkStyle::ES_NORMAL), 0xff00ff00u);
}

TEST(WebLinkStyle, HyperlinkNamesItsStyleClassUntilTheStyleIsDeleted)
{
    TestElement root(ElementType::Document);
    auto* style = new WebLinkStyle(&root);
    style->drop();
    style->setId(255);
    auto* holder = addElement(&root, ElementType::TextSpan);
    auto* link = new WebHyperlinkData(holder);
    link->drop();
    link->setURL(u"https://example.org/");
    link->setLinkStyleId(255);
    EXPECT_EQ(narrow(link->writeLinkAttributes(nullptr)), "href=\"https://example.org/\" class=\"qfdff\"");

    // The link keeps just the number 255. Once no style in the tree answers to it, the class
    // attribute is left out and the href stays. The raw style pointer must not be used after this
    // line.
    root.removeChild(style, nullptr);
    EXPECT_EQ(narrow(link->writeLinkAttributes(nullptr)), "href=\"https://example.org/\"");
}

} // namespace weblinkstyletest
