// The heading: its level's presets, the "Heading" attribute in each pass,
// and its HTML, which without per-run tags when all its text has one look.

#include "elements/basic/WebDocumentNodeHeading.h"
#include "elements/ElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/tree/SAttributeOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace webdocumentnodeheadingtest
{
using kem::s32;
using kem::render::TextStyle;

namespace
{
using elementtest::SitePage;

// Inserts the words at index 0 and then sets the font family. The true given to
// changeTextAttributes makes the change cover the whole text whatever is selected; a test that
// wants part of it changed passes false and selects first. With empty words the text stays as it
// is and just the family changes.
void type(WebDocumentTextNode& text, const char16_t* words, const char16_t* family = u"Arial")
{
    text.insertText(words, 0, nullptr);
    // Size and colour are left out of the change, so the text keeps those it was typed in. That is
    // why a level 1 heading is expected below with 24pt beside the Arial set here.
    STextAttributeChange font;
    font.fontFamily = family;
    font.changeFontFamily = true;
    text.changeTextAttributes(nullptr, true, font);
}

// A level-1 heading with a known Id, with its text.
WebDocumentNodeHeading& placedHeading(SitePage& site, const char16_t* words)
{
    auto& heading = site.add<WebDocumentNodeHeading>(ElementType::Heading);
    // The Id is written in hexadecimal, so 0x2a gives the "heading_2a" found in all expected
    // markup and style rules.
    heading.setId(0x2a);
    // Null words leave the heading with neither text nor the Arial family, which is the state the
    // test of the empty heading needs.
    if (words)
        type(heading, words);
    return heading;
}

// Sends the heading through a write and a read under the same options, with nothing but the level
// changed in between. What differs afterwards therefore comes from reading the level or from the
// pass itself.
void readHeading(WebDocumentNodeHeading& heading, s32 level, const SAttributeOptions* options)
{
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    heading.serializeAttributes(attributes.get(), options);
    // Set after serializeAttributes, so that this level is the one read back and not the heading's
    // own.
    attributes->setInt("Heading", level);
    heading.deserializeAttributes(attributes.get(), options);
}

TEST(Heading, EachFactoryCodeGivesItsLevelsPresets)
{
    // One row for each factory code: the preset box in pixels, the font size new text gets and the
    // tag the level is written with.
    const struct
    {
        ElementTypeCode code;
        s32 width, height, fontSize;
        const char16_t* tag;
    } cases[] = {
        {ElementType::Heading, 280, 50, 24, u"h1"},  {ElementType::Heading2, 230, 40, 18, u"h2"},
        {ElementType::Heading3, 200, 35, 14, u"h3"}, {ElementType::Heading4, 100, 30, 12, u"h4"},
        {ElementType::Heading5, 90, 25, 10, u"h5"},
    };
    for (const auto& c : cases)
    {
        // A fresh site for each row, so that no heading of an earlier row shares the page.
        SitePage site;
        auto& heading = site.add<WebDocumentNodeHeading>(c.code);
        // The factory code picks the level and its presets and is not kept: a heading made as
        // Heading3 also reports Heading. Code that needs the level must ask getLevel or the tag
        // name.
        EXPECT_EQ(heading.getType(), ElementType::Heading);
        EXPECT_EQ(heading.getSize().Width, c.width);
        EXPECT_EQ(heading.getSize().Height, c.height);
        EXPECT_EQ(heading.getDefaultTextStyle().size, c.fontSize);
        EXPECT_TRUE(heading.getHTMLTagName() == c.tag);
        EXPECT_EQ(heading.getPositionType(), WebDocumentNode::EPT_FREE);
    }
}

TEST(Heading, OnAResponsivePageItFlowsWithTheTextElementsSize)
{
    SitePage site(ElementType::ResponsivePage);
    auto& heading = site.add<WebDocumentNodeHeading>(ElementType::Heading3);
    EXPECT_EQ(heading.getPositionType(), WebDocumentNode::EPT_IN_TEXT_FLOW);
    // The preset box of level 3, 200 x 35, gives way to 150 x 40 in the flow of a responsive page,
    // while the level's font size of 14 stays.
    EXPECT_EQ(heading.getSize().Width, 150);
    EXPECT_EQ(heading.getSize().Height, 40);
    EXPECT_EQ(heading.getDefaultTextStyle().size, 14);
}

TEST(Heading, LevelIsReadClampedAndTheHeightBecomesAutomatic)
{
    // Levels run from 1 to 5. A stored 0 or -2 is raised to 1, a 7 is lowered to 5, and a 3 passes
    // unchanged.
    const struct
    {
        s32 stored;
        s32 level;
    } cases[] = {{0, 1}, {7, 5}, {-2, 1}, {3, 3}};
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    for (const auto& c : cases)
    {
        SitePage site;
        // The heading starts at level 2, which no row expects, so a level that was never read
        // cannot pass by chance.
        auto& heading = site.add<WebDocumentNodeHeading>(ElementType::Heading2);
        readHeading(heading, c.stored, &file);
        EXPECT_EQ(heading.getLevel(), c.level) << c.stored;
        // The attributes were written while the heading had its preset height of 40, and still the
        // read ends with -1, the mark of an automatic height.
        EXPECT_EQ(heading.getSize().Height, -1) << c.stored;
    }
    // A set without the key reads as level 1.
    SitePage site;
    // Started at level 4, so that the 1 expected below can come only from the missing key and not
    // from a level left alone.
    auto& heading = site.add<WebDocumentNodeHeading>(ElementType::Heading4);
    auto empty = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    heading.deserializeAttributes(empty.get(), &file);
    EXPECT_EQ(heading.getLevel(), 1);
}

// The user choosing another level gets its font size for new text; a file,
// a clipboard copy or an undo snapshot keeps the size the heading had.
TEST(Heading, OnlyThePropertyWindowsLevelChangeSetsTheSizeOfNewText)
{
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    // The heading starts as level 1 with size 24 and is read as level 4, whose preset is 12. The
    // property window's pass is expected to give 12; the other two keep 24. Null options stand for
    // the undo snapshot.
    const struct
    {
        const char* pass;
        const SAttributeOptions* options;
        s32 fontSize;
    } cases[] = {{"property window", &grid, 12}, {"file or clipboard", &file, 24}, {"undo snapshot", nullptr, 24}};
    for (const auto& c : cases)
    {
        SitePage site;
        auto& heading = site.add<WebDocumentNodeHeading>(ElementType::Heading);
        readHeading(heading, 4, c.options);
        // The level itself changes in all three passes; only the size of new text depends on the
        // pass.
        EXPECT_EQ(heading.getLevel(), 4) << c.pass;
        EXPECT_EQ(heading.getDefaultTextStyle().size, c.fontSize) << c.pass;
    }
}

TEST(Heading, CloneTypesInTheFontSizeOfItsOriginal)
{
    SitePage site;
    auto& heading = site.add<WebDocumentNodeHeading>(ElementType::Heading3);
    // clone hands its caller a reference; adopt takes it over without adding another, so the copy
    // is released when the test ends.
    auto copy = kem::RefPtr<WebHierarchicalElement>::adopt(heading.clone());
    auto& clone = static_cast<WebDocumentNodeHeading&>(*copy);
    EXPECT_EQ(clone.getLevel(), 3);
    // Level 3 is used because its 14 differs from the 24 of a level 1 heading. A clone that was
    // set up as a plain heading and then given its level would show here.
    EXPECT_EQ(clone.getDefaultTextStyle().size, 14);
    EXPECT_TRUE(clone.getHTMLTagName() == u"h3");
}

TEST(Heading, UniformTextIsWrittenOnTheTagWithoutRunTags)
{
    SitePage site;
    auto& heading = placedHeading(site, u"Welcome home");
    // With one look for all the text, font, colour and alignment join the position and size in the
    // style of the h1 itself, and the words follow with no span around them.
    EXPECT_EQ(elementtest::written(heading, false).html,
              "<h1 style=\"position:absolute; left:0px; top:0px; width:280px; height:50px; background:none; "
              "font-size:24pt; font-family:Arial; color:#000000; text-align:left; \" id=\"heading_2a\">Welcome "
              "home</h1>");
    // With an external style sheet the tag keeps just its id, and the same declarations move into
    // a rule for that id. Whole strings are compared, so even the two spaces before the closing
    // brace count.
    const elementtest::SWritten external = elementtest::written(heading, true);
    EXPECT_EQ(external.html, "<h1 id=\"heading_2a\">Welcome home</h1>");
    EXPECT_EQ(external.css, "#heading_2a { position:absolute; left:0px; top:0px; width:280px; height:50px; "
                            "background:none; font-size:24pt; font-family:Arial; color:#000000; text-align:left;  "
                            "}\n");
}

TEST(Heading, UniformLinkedTextKeepsItsLinkWithoutARunTag)
{
    SitePage site;
    auto& heading = placedHeading(site, u"Shop");
    // The change below holds the plain pointer from link.get(), so link has to stay alive until
    // changeTextAttributes has run.
    auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
    link->setURL(u"https://example.org/shop");
    STextAttributeChange linked;
    linked.hyperlink = link.get();
    linked.changeHyperlink = true;
    // The link goes on the whole text, so the text still has one look. A link on a part of it
    // would be a second look.
    heading.changeTextAttributes(nullptr, true, linked);
    // Both out parameters may be null when only the answer matters. The markup below is worth
    // reading only if the text counts as uniform, hence the ASSERT.
    ASSERT_TRUE(heading.getUniformTextStyle(nullptr, nullptr));
    const std::string html = elementtest::written(heading, false).html;
    // The anchor stands directly inside the heading's tag and carries no style of its own, since
    // the font is already on the h1.
    EXPECT_NE(html.find("id=\"heading_2a\"><a href=\"https://example.org/shop\">Shop</a></h1>"), std::string::npos)
        << html;
    EXPECT_EQ(html.find("<span"), std::string::npos) << html;
}

TEST(Heading, OneBoldWordMakesItWriteParagraphsAndRuns)
{
    SitePage site;
    auto& heading = placedHeading(site, u"Welcome home");
    // "Welcome" covers the indexes 0 to 6, so the selection ends before the space at index 7, and
    // that space belongs to the second run.
    heading.setSelection(0, 7);
    STextAttributeChange bold;
    bold.bold = true;
    bold.changeBold = true;
    // False limits the change to the selection, which splits the text into a bold and a normal
    // run.
    heading.changeTextAttributes(nullptr, false, bold);
    EXPECT_FALSE(heading.getUniformTextStyle(nullptr, nullptr));
    // Once the looks differ, the h1 keeps only its box and background. The alignment moves to the
    // paragraph's block span, and each run repeats the full font, so no run relies on the tag for
    // it.
    EXPECT_EQ(elementtest::written(heading, false).html,
              "<h1 style=\"position:absolute; left:0px; top:0px; width:280px; height:50px; background:none; \" "
              "id=\"heading_2a\">\n"
              "  <span style=\"text-align:left;display: block\">\n"
              // The space before "home" stays in its run, side by side with the
              // bold word's, not a line break of the paragraph's font.
              "<span style=\"font-size:24pt; font-family:Arial; color:#000000; font-weight:bold; \">Welcome</span>"
              "<span style=\"font-size:24pt; font-family:Arial; color:#000000; \"> home</span>    </span>\n"
              "  </h1>\n");
}

TEST(Heading, EmptyHeadingWritesTheDefaultStyle)
{
    SitePage site;
    auto& heading = placedHeading(site, nullptr);
    TextStyle style;
    ASSERT_TRUE(heading.getUniformTextStyle(&style, nullptr));
    // An empty heading still counts as uniform, but the style it reports has size 12 and the
    // family list seen below, not the 24 that level 1 presets for text typed into it.
    EXPECT_EQ(style.size, 12);
    EXPECT_EQ(elementtest::written(heading, false).html,
              "<h1 style=\"position:absolute; left:0px; top:0px; width:280px; height:50px; background:none; "
              "font-size:12pt; font-family:Arial, Helvetica, sans-serif; color:#000000; text-align:left; \" "
              "id=\"heading_2a\"></h1>");
}

TEST(Heading, AnElementAnchoredInTheTextIsNeverUniform)
{
    SitePage site;
    auto& heading = placedHeading(site, u"Logo");
    WebHierarchicalElement* anchored = createElementByType(ElementType::TextNode, nullptr, nullptr);
    // Set before the insertion, so that the element enters the heading as one that flows with its
    // text and not as one placed freely.
    static_cast<WebDocumentNode*>(anchored)->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
    heading.insertChildAt(anchored, 2, nullptr);
    // Gives up the reference that createElementByType returned. The heading keeps the element from
    // here on, and the pointer is not used again.
    anchored->drop();
    // The word "Logo" has a single look, so the false is due to the anchored element alone. A
    // heading with such a child has to take the path that writes paragraphs and runs.
    EXPECT_FALSE(heading.getUniformTextStyle(nullptr, nullptr));
}

// Each level's tag, preset size and font size, inline and in the style
// sheet.
TEST(Heading, EachLevelWritesItsTagSizeAndFont)
{
    // Levels 2 to 5; level 1 has its own test above. Each row holds the tag with inline style, the
    // bare tag and the style sheet rule, and both styles must carry the same declarations.
    const struct
    {
        ElementTypeCode code;
        const char* html;
        const char* externalHtml;
        const char* css;
    } levels[] = {
        {ElementType::Heading2,
         "<h2 style=\"position:absolute; left:0px; top:0px; width:230px; height:40px; background:none; "
         "font-size:18pt; font-family:Arial; color:#000000; text-align:left; \" id=\"heading_2a\">Words</h2>",
         "<h2 id=\"heading_2a\">Words</h2>",
         "#heading_2a { position:absolute; left:0px; top:0px; width:230px; height:40px; background:none; "
         "font-size:18pt; font-family:Arial; color:#000000; text-align:left;  }\n"},
        {ElementType::Heading3,
         "<h3 style=\"position:absolute; left:0px; top:0px; width:200px; height:35px; background:none; "
         "font-size:14pt; font-family:Arial; color:#000000; text-align:left; \" id=\"heading_2a\">Words</h3>",
         "<h3 id=\"heading_2a\">Words</h3>",
         "#heading_2a { position:absolute; left:0px; top:0px; width:200px; height:35px; background:none; "
         "font-size:14pt; font-family:Arial; color:#000000; text-align:left;  }\n"},
        {ElementType::Heading4,
         "<h4 style=\"position:absolute; left:0px; top:0px; width:100px; height:30px; background:none; "
         "font-size:12pt; font-family:Arial; color:#000000; text-align:left; \" id=\"heading_2a\">Words</h4>",
         "<h4 id=\"heading_2a\">Words</h4>",
         "#heading_2a { position:absolute; left:0px; top:0px; width:100px; height:30px; background:none; "
         "font-size:12pt; font-family:Arial; color:#000000; text-align:left;  }\n"},
        {ElementType::Heading5,
         "<h5 style=\"position:absolute; left:0px; top:0px; width:90px; height:25px; background:none; "
         "font-size:10pt; font-family:Arial; color:#000000; text-align:left; \" id=\"heading_2a\">Words</h5>",
         "<h5 id=\"heading_2a\">Words</h5>",
         "#heading_2a { position:absolute; left:0px; top:0px; width:90px; height:25px; background:none; "
         "font-size:10pt; font-family:Arial; color:#000000; text-align:left;  }\n"},
    };
    for (const auto& level : levels)
    {
        SitePage site;
        auto& heading = site.add<WebDocumentNodeHeading>(level.code);
        // The same Id serves for all rows because each has its own site, which keeps the expected
        // ids alike.
        heading.setId(0x2a);
        type(heading, u"Words");
        EXPECT_EQ(elementtest::written(heading, false).html, level.html);
        const elementtest::SWritten external = elementtest::written(heading, true);
        EXPECT_EQ(external.html, level.externalHtml);
        EXPECT_EQ(external.css, level.css);
    }
}

// Browsers give every heading level margins; the page's reset names the
// lower levels only where a heading of theirs is on the page.
TEST(Heading, PageResetsTheMarginsOfTheLevelsItHolds)
{
    // h1, h2 and h3 are named on all three pages, even where no heading of theirs exists; h4 and
    // h5 join only with a heading of that level. A page holding just a Heading5 thus names h5 and
    // skips h4.
    const struct
    {
        std::vector<ElementTypeCode> codes;
        const char* reset;
    } pages[] = {
        {{ElementType::Heading, ElementType::Heading3}, "\t\th1, h2, h3 { margin:0;"},
        {{ElementType::Heading5}, "\t\th1, h2, h3, h5 { margin:0;"},
        {{ElementType::Heading2, ElementType::Heading4, ElementType::Heading5}, "\t\th1, h2, h3, h4, h5 { margin:0;"},
    };
    for (const auto& page : pages)
    {
        SitePage site;
        for (ElementTypeCode code : page.codes)
            site.add<WebDocumentNodeHeading>(code);
        MemoryPublisher out;
        // The whole page is written here rather than one heading, since the reset is part of the
        // page's own style block.
        site.page->writeHTML(out.page.get(), out.publisher.get());
        // The text searched for runs from the tabs before h1 to the margin, so a level too many in
        // the list fails the test just like a missing one.
        EXPECT_NE(out.pageText().find(page.reset), std::string::npos) << out.pageText();
    }
}

// A family name beyond Latin-1 reaches the page as its UTF-8 bytes, inline
// and in the style sheet alike.
TEST(Heading, UniformStylesFamilyIsWrittenAsUtf8)
{
    SitePage site;
    auto& heading = placedHeading(site, u"Welcome");
    // The empty words add no text; the call serves to change the family of "Welcome" from Arial.
    type(heading, u"", u"Noto Sans \u65e5\u672c");
    // U+65E5 becomes the bytes e6 97 a5 and U+672C becomes e6 9c ac. The name is put in single
    // quotes, as double quotes would end the style attribute it stands in.
    const std::string family = "font-family:'Noto Sans \xe6\x97\xa5\xe6\x9c\xac';";
    EXPECT_NE(elementtest::written(heading, false).html.find(family), std::string::npos)
        << elementtest::written(heading, false).html;
    EXPECT_NE(elementtest::written(heading, true).css.find(family), std::string::npos)
        << elementtest::written(heading, true).css;
}
} // namespace

} // namespace webdocumentnodeheadingtest
