// The rich text element's HTML: paragraphs by alignment, lists nested inside
// items and closed before their paragraph, escaped runs, the padding wrapper.

#include "PageTestSupport.h"
#include "RichTextHtmlCases.h"
#include "TestElements.h"
#include "model/WebFolder.h"
#include "model/WebHyperlinkData.h"
#include "model/WebLinkStyle.h"

#include <gtest/gtest.h>

using kem::s32;
using kem::render::TextStyle;

namespace
{
TEST(RichTextHtml, ParagraphAndListCombinationsMatchTheirGoldenHtml)
{
    // The cases run in one test body, and since the check below is an EXPECT, a case that differs
    // does not keep the later ones from running.
    for (const SHtmlCase& c : richTextHtmlCases())
    {
        SCOPED_TRACE(c.name);
        RichText text;
        // The HTML is compared whole, so the id is pinned: anything the writer derives from it has
        // to come out the same on each run.
        text->setId(0x1f);
        c.build(text);
        EXPECT_EQ(writeRichTextHtml(text), c.html);
    }
}
} // namespace

namespace
{
TEST(RichTextHtml, AuthorTextOnAPhpPageStaysEscaped)
{
    RichText text;
    text.run("<?php echo 'x'; ?> & more");
    // The publisher gets null for its collaborators, so this test reaches only what the text
    // element and the output file need.
    auto publisher =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
    publisher->setPhpPagesEnabled(true);
    auto page = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    // The page counts as PHP only through the steps taken together here: PHP pages enabled, a file
    // name ending in .php, and that file set as the publisher's output. The ASSERT below holds
    // this premise, because on a plain page the escaping checks could pass without showing
    // anything about PHP.
    page->setFileName("shop.php");
    publisher->setPageOutputFile(page.get());
    ASSERT_TRUE(publisher->isWritingPhpPage());
    text->writeHTML(page.get(), publisher.get());
    // The page is declared after the publisher and is therefore released first. Clearing the
    // pointer keeps the publisher from still naming that file when the test's own reference goes.
    publisher->setPageOutputFile(nullptr);
    const std::string html(reinterpret_cast<const char*>(page->getData()), page->getSize());
    // The apostrophes are expected unchanged while <, > and & become entities. The second check
    // covers the whole output, so no raw opening tag may stand anywhere else either.
    EXPECT_NE(html.find("&lt;?php echo 'x'; ?&gt; &amp; more"), std::string::npos) << html;
    EXPECT_EQ(html.find("<?php"), std::string::npos);
}

// A run's text reaches the page escaped, then as UTF-8 or, with the Unicode
// encoding on, as character references; an entity beside a pair, or beside a
// half of one, changes nothing around it.
TEST(RichTextHtml, RunTextIsEscapedThenEncoded)
{
    struct SCase
    {
        const char16_t* text;
        const char* utf8;
        const char* encoded;
    };
    // In the second row the emoji is two UTF-16 units but must give one reference, 0x1F600 =
    // 128512. In the third row the & parts the two halves, so each half alone becomes U+FFFD: the
    // bytes EF BF BD in UTF-8, or &#65533; when encoded.
    const SCase cases[] = {
        {u"a&b<c>\"d\ne", "a&amp;b&lt;c&gt;&quot;d<br/>e", "a&amp;b&lt;c&gt;&quot;d<br/>e"},
        {u"\u00e9&\U0001F600<", "\xc3\xa9&amp;\xf0\x9f\x98\x80&lt;", "&#233;&amp;&#128512;&lt;"},
        {u"\xD83D&\xDE00", "\xef\xbf\xbd&amp;\xef\xbf\xbd", "&#65533;&amp;&#65533;"},
        {u"&&", "&amp;&amp;", "&amp;&amp;"},
    };
    for (const SCase& c : cases)
        for (const bool encode : {false, true})
        {
            SCOPED_TRACE(std::string(c.utf8) + (encode ? " encoded" : ""));
            RichText text;
            // run() takes UTF-8, which cannot carry half a surrogate pair, so the run starts with
            // a placeholder and then receives the UTF-16 text directly.
            text.run("x")->setTextNoUndo(kem::core::stringw(c.text));
            auto publisher = kem::RefPtr<WebSitePublisher>::adopt(
                new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
            publisher->setEncodeUnicodeCharacters(encode);
            auto page = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
            publisher->setPageOutputFile(page.get());
            text->writeHTML(page.get(), publisher.get());
            publisher->setPageOutputFile(nullptr);
            const std::string html(reinterpret_cast<const char*>(page->getData()), page->getSize());
            // The closing > of the start tag and the </span> frame the expected text, so a stray
            // character at either end of the run fails the check too.
            const std::string expected = std::string(">") + (encode ? c.encoded : c.utf8) + "</span>";
            EXPECT_NE(html.find(expected), std::string::npos) << html;
        }
}

TEST(RichTextHtml, ParagraphsInsideAHeadingAreBlockSpans)
{
    // The parent only has to report the Heading type. It is declared before the text and so
    // outlives it.
    auto heading = kem::RefPtr<TestElement>::adopt(new TestElement(ElementType::Heading));
    RichText text(heading.get());
    text->setId(0x1f);
    text.run("left ");
    text.run("centred", TextStyle::AlignCenter);
    const std::string html = writeRichTextHtml(text);
    EXPECT_NE(html.find("<span style=\"text-align:left;display: block\">"), std::string::npos) << html;
    // This also fixes the line break and the indentation of two spaces between the two paragraphs.
    // A div is not allowed inside an HTML heading, hence the block spans and the check that no
    // aligned div appears.
    EXPECT_NE(html.find("</span>\n  <span style=\"text-align:center;display: block\">"), std::string::npos) << html;
    EXPECT_EQ(html.find("<div style=\"text-align"), std::string::npos) << html;
}

TEST(RichTextHtml, NothingWithoutAnOutputFile)
{
    RichText text;
    text.run("a");
    auto publisher =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
    // The publisher is a real one, so the missing file alone must lead to the empty result.
    EXPECT_TRUE(text->writeHTML(nullptr, publisher.get()).empty());
}
} // namespace

namespace
{
// A slide show as far as a link needs one: a page element of its type.
class TestSlideShow : public ElementClass<TestSlideShow, WebDocumentNode, ElementType::SlideShow>
{
public:
    using ElementClass::ElementClass;
};

WebHyperlinkData* addLinkedRun(RichText& text, const char* words, s32 kind)
{
    WebTextSpan* run = text.run(words);
    auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
    link->setHyperlinkType(kind);
    run->setHyperlink(link.get(), nullptr);
    // Answers the link as the run holds it, not the local object, so that what a caller sets
    // afterwards reaches the run even if setHyperlink() keeps a copy.
    return hyperlinkOf(run);
}

// White space between in-flow elements sized in percent would move them:
// the runs beside one share their line, on every page written after it was
// so sized, even by the same publisher.
TEST(RichTextHtml, RunsBesideAnElementSizedInPercentShareItsLine)
{
    pagetest::SSite site;
    Diagram* page = site.addPage(nullptr, u"index.html");
    RichText text(page);
    text.run("ab");
    WebDocumentNode* element = text.element(10, 10);
    MemoryPublisher out;
    const auto written = [&]
    {
        // The same output collects all the pages written here, so each call remembers the length
        // before it and answers only what it added itself.
        const size_t before = out.pageText().size();
        pagetest::layOutForPublishing(*page);
        page->writeHTML(out.page.get(), out.publisher.get());
        return out.pageText().substr(before);
    };
    const std::string inPixels = written();
    EXPECT_NE(inPixels.find(">ab</span>\n"), std::string::npos) << inPixels;

    element->setSizeXInPercent(true, nullptr);
    const std::string inPercent = written();
    EXPECT_NE(inPercent.find(">ab</span>"), std::string::npos) << inPercent;
    EXPECT_EQ(inPercent.find(">ab</span>\n"), std::string::npos) << inPercent;

    element->setSizeXInPercent(false, nullptr);
    // Back in pixels, the page must equal the first one byte for byte, which shows that nothing of
    // the percent state stays behind in the publisher or the element.
    EXPECT_EQ(written(), inPixels);
}

TEST(RichTextHtml, PublishedPageLinksEveryKindOfTextLink)
{
    pagetest::SSite site;
    WebFolder* folder = site.addFolder(nullptr, u"news");
    // This page lies in the folder "news" while the linked page lies at the root, so the relative
    // addresses expected below have to climb one level with "../".
    Diagram* page = site.addPage(folder, u"index.html");
    Diagram* about = site.addPage(nullptr, u"about.html");
    auto* style = pagetest::add<WebLinkStyle>(site.root.get());
    auto* slides = pagetest::add<TestSlideShow>(page);
    // The action link names the slide show by its id in hexadecimal: 0x4011 becomes js_slide_4011.
    slides->setId(0x4011);
    RichText text(page);
    text->setId(0x1f);

    WebHyperlinkData* url = addLinkedRun(text, "typed ", WebHyperlinkData::EHT_URL);
    url->setURL(u"https://example.org/?a=1&b=2");
    url->setTarget(u"_blank");
    url->setLinkStyleId(style->getId());
    addLinkedRun(text, "page ", WebHyperlinkData::EHT_PAGE)->setLinkedPage(about->getId());
    WebHyperlinkData* action = addLinkedRun(text, "next ", WebHyperlinkData::EHT_ACTION);
    action->setActionTargetId(slides->getId());
    action->setActionType(WebHyperlinkData::EAT_NEXT_IMAGE);
    addLinkedRun(text, "file", WebHyperlinkData::EHT_FILE)->setURL(u"/srv/files/Annual Report.PDF");

    pagetest::layOutForPublishing(*page);
    const std::string html = pagetest::writeToMemory(*page).html;
    // The class name is asked from the style, so the test does not depend on how such names are
    // formed.
    const std::string styleClass = style->getCssClassName().c_str();
    // Each tag is matched up to its </a>, so the space after a word must stay inside its link. For
    // the file link only the name survives: the folders go, "Annual Report.PDF" turns to lower
    // case and its space becomes an underscore.
    for (const std::string& tag : {
             "<a href=\"https://example.org/?a=1&amp;b=2\" target=\"_blank\" class=\"" + styleClass + "\">typed </a>",
             std::string("<a href=\"../about.html\">page </a>"),
             std::string("<a href=\"javascript:js_slide_4011.gotoNextFrame();\">next </a>"),
             std::string("<a href=\"../qfd_images/annual_report.pdf\">file</a>"),
         })
        EXPECT_NE(html.find(tag), std::string::npos) << tag << "\nin\n" << html;
}
} // namespace
