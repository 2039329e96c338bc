// The rich text element's HTML: paragraphs by alignment, lists nested inside
// items and closed before their paragraph, escaped runs, the padding wrapper.

#include "model/PageTestSupport.h"
#include "model/RichTextHtmlCases.h"
#include "model/TestElements.h"
#include "model/element/WebLinkStyle.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/site/WebFolder.h"

#include <gtest/gtest.h>

namespace richtexthtmltest
{
using kem::s32;
using kem::render::TextStyle;

namespace
{
TEST(RichTextHtml, ParagraphAndListCombinationsMatchTheirGoldenHtml)
{
    for (const SHtmlCase& c : richTextHtmlCases())
    {
        SCOPED_TRACE(c.name);
        RichText text;
        text->setId(0x1f);
        c.build(text);
        EXPECT_EQ(writeRichTextHtml(text), c.html);
    }
}

// A browser collapses runs of spaces and drops those at a line's ends; the
// runs keep what the canvas shows by writing some as non-breaking spaces,
// which depends on the runs beside them on the line.
TEST(RichTextHtml, SpacesTheBrowserWouldDropAreWrittenNonBreaking)
{
    const struct
    {
        const char* name;
        std::vector<std::string> runs;
        std::vector<std::string> written;
    } cases[] = {
        {"one run: a line's ends and every second space", {"  a  b "}, {"&nbsp; a &nbsp;b&nbsp;"}},
        {"a blank on each side of a joint", {"a ", " b"}, {"a ", "&nbsp;b"}},
        {"two spaces then a word after the joint", {"a  b", " c "}, {"a &nbsp;b", " c&nbsp;"}},
        {"a run of spaces alone between words", {"a", "  ", "b"}, {"a", " &nbsp;", "b"}},
        {"a paragraph mark starts a new line", {"a ", "\n b"}, {"a&nbsp;", "<br/>&nbsp;b"}},
        {"single spaces between words", {"a b c", "d e"}, {"a b c", "d e"}},
        {"a space before a paragraph mark in one run", {"a \nb c"}, {"a&nbsp;<br/>b c"}},
        {"a space after a paragraph mark in one run", {"a\n b c"}, {"a<br/>&nbsp;b c"}},
        {"a word ends a run, a space starts the next", {"a b", " c d"}, {"a b", " c d"}},
        {"a space ends a run, a word starts the next", {"a b ", "c d"}, {"a b ", "c d"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RichText text;
        // Alternate looks keep the runs apart.
        s32 flags = 0;
        for (const std::string& run : c.runs)
        {
            text.run(run, flags);
            flags ^= TextStyle::Bold;
        }
        const std::string html = writeRichTextHtml(text);
        std::vector<std::string> written;
        for (size_t at = html.find("<span"); at != std::string::npos; at = html.find("<span", at))
        {
            const size_t start = html.find('>', at) + 1;
            const size_t end = html.find("</span>", start);
            written.push_back(html.substr(start, end - start));
            at = end;
        }
        EXPECT_EQ(written, c.written) << html;
    }
}
} // namespace

namespace
{
TEST(RichTextHtml, AuthorTextOnAPhpPageStaysEscaped)
{
    RichText text;
    text.run("<?php echo 'x'; ?> & more");
    auto publisher =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
    publisher->setPhpPagesEnabled(true);
    auto page = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    page->setFileName("shop.php");
    publisher->setPageOutputFile(page.get());
    ASSERT_TRUE(publisher->isWritingPhpPage());
    text->writeHTML(page.get(), publisher.get());
    publisher->setPageOutputFile(nullptr);
    const std::string html(reinterpret_cast<const char*>(page->getData()), page->getSize());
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
            text.run("x")->setTextNoUndo(kem::core::stringw(c.text));
            auto publisher = kem::RefPtr<WebSitePublisher>::adopt(
                new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
            publisher->setEncodeUnicodeCharacters(encode);
            auto page = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
            publisher->setPageOutputFile(page.get());
            text->writeHTML(page.get(), publisher.get());
            publisher->setPageOutputFile(nullptr);
            const std::string html(reinterpret_cast<const char*>(page->getData()), page->getSize());
            const std::string expected = std::string(">") + (encode ? c.encoded : c.utf8) + "</span>";
            EXPECT_NE(html.find(expected), std::string::npos) << html;
        }
}

TEST(RichTextHtml, ParagraphsInsideAHeadingAreBlockSpans)
{
    auto heading = kem::RefPtr<TestElement>::adopt(new TestElement(ElementType::Heading));
    RichText text(heading.get());
    text->setId(0x1f);
    text.run("left ");
    text.run("centred", TextStyle::AlignCenter);
    const std::string html = writeRichTextHtml(text);
    EXPECT_NE(html.find("<span style=\"text-align:left;display: block\">"), std::string::npos) << html;
    EXPECT_NE(html.find("</span>\n  <span style=\"text-align:center;display: block\">"), std::string::npos) << html;
    EXPECT_EQ(html.find("<div style=\"text-align"), std::string::npos) << html;
}

TEST(RichTextHtml, NothingWithoutAnOutputFile)
{
    RichText text;
    text.run("a");
    auto publisher =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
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
    return hyperlinkOf(run);
}

// White space beside an element in the text flow would stand between it
// and its neighbours on the line, where the canvas puts none: the runs
// beside one share their line, on every page written after it was put in
// the flow, even by the same publisher.
TEST(RichTextHtml, RunsBesideAnElementInTheFlowShareItsLine)
{
    pagetest::SSite site;
    Diagram* page = site.addPage(nullptr, u"index.html");
    RichText text(page);
    text.run("ab");
    WebDocumentNode* element = text.element(10, 10);
    element->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
    MemoryPublisher out;
    const auto written = [&]
    {
        const size_t before = out.pageText().size();
        pagetest::layOutForPublishing(*page);
        page->writeHTML(out.page.get(), out.publisher.get());
        return out.pageText().substr(before);
    };
    const std::string placed = written();
    EXPECT_NE(placed.find(">ab</span>\n"), std::string::npos) << placed;

    element->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
    const std::string inFlow = written();
    EXPECT_NE(inFlow.find(">ab</span>"), std::string::npos) << inFlow;
    EXPECT_EQ(inFlow.find(">ab</span>\n"), std::string::npos) << inFlow;

    element->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
    EXPECT_EQ(written(), placed);
}

TEST(RichTextHtml, PublishedPageLinksEveryKindOfTextLink)
{
    pagetest::SSite site;
    WebFolder* folder = site.addFolder(nullptr, u"news");
    Diagram* page = site.addPage(folder, u"index.html");
    Diagram* about = site.addPage(nullptr, u"about.html");
    auto* style = pagetest::add<WebLinkStyle>(site.root.get());
    auto* slides = pagetest::add<TestSlideShow>(page);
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
    const std::string styleClass = style->getCssClassName().c_str();
    for (const std::string& tag : {
             "<a href=\"https://example.org/?a=1&amp;b=2\" target=\"_blank\" class=\"" + styleClass + "\">typed </a>",
             std::string("<a href=\"../about.html\">page </a>"),
             std::string("<a href=\"javascript:js_slide_4011.gotoNextFrame();\">next </a>"),
             std::string("<a href=\"../qfd_images/annual_report.pdf\">file</a>"),
         })
        EXPECT_NE(html.find(tag), std::string::npos) << tag << "\nin\n" << html;
}
} // namespace

namespace
{
// The author's extra CSS reaches the text element's style as UTF-8; in a
// style attribute nothing in it can end the attribute, in the site's style
// sheet it stands as typed.
TEST(RichTextHtml, AdditionalCssIsUtf8AndStaysInsideTheStyleAttribute)
{
    for (const bool externalCss : {false, true})
    {
        SCOPED_TRACE(externalCss ? "external style sheet" : "inline style");
        pagetest::SSite site;
        Diagram* page = site.addPage(nullptr, u"index.html");
        RichText text(page);
        text->setId(0x1f);
        text.run("hover me");
        readFileForm(*text, [](kem::io::IAttributes& a)
                     { a.addStringW("AdditionalCSSStyle", u"--arrow:\u2192; color:red;\" onmouseover=\"alert(1)"); });
        pagetest::layOutForPublishing(*page);
        const pagetest::SWrittenPage written = pagetest::writeToMemory(*page, externalCss);

        EXPECT_EQ(written.html.find("onmouseover=\""), std::string::npos) << written.html;
        if (externalCss)
        {
            EXPECT_NE(written.css.find("--arrow:\xE2\x86\x92; color:red;\" onmouseover=\"alert(1) }"),
                      std::string::npos)
                << written.css;
        }
        else
        {
            EXPECT_NE(
                written.html.find("--arrow:\xE2\x86\x92; color:red;&quot; onmouseover=&quot;alert(1)\" id=\"text_1f\""),
                std::string::npos)
                << written.html;
        }
    }
}
} // namespace

namespace
{
// The page a rich text element on its own page publishes.
struct STextOnAPage
{
    STextOnAPage() : page(site.addPage(nullptr, u"index.html")), text(page) { text->setId(0x1f); }
    std::string publishedHtml()
    {
        pagetest::layOutForPublishing(*page);
        return pagetest::writeToMemory(*page).html;
    }

    pagetest::SSite site;
    Diagram* page;
    RichText text;
};

void makeBold(RichText& text)
{
    STextAttributeChange bold;
    bold.bold = true;
    bold.changeBold = true;
    UndoManager::ScopedUndoStep step;
    text->changeTextAttributes(UndoManager::get(true), false, bold);
}

// Switching a list off from any run of an item keeps the item's end as the
// paragraph's end, however many runs the item has.
TEST(RichTextHtml, ListSwitchedOffFromAnyRunOfAnItemKeepsTheLineBreak)
{
    struct SCase
    {
        const char* name;
        s32 caret;
    };
    for (const SCase& c : {SCase{"in the first run", 1}, SCase{"at the start", 0}, SCase{"in the last run", 3}})
    {
        SCOPED_TRACE(c.name);
        ScopedTestClocks clocks;
        STextOnAPage on;
        RichText::listItem(on.text.run("He", TextStyle::Bold), 1);
        RichText::listItem(on.text.run("llo¶"), 1);
        on.text.run("Next");
        on.text->setCaretPosition(c.caret);
        on.text->toggleBulletList(true, UndoManager::get(true));
        EXPECT_EQ(on.text.runs(), "B:He|llo⏎Next");
        const std::string html = on.publishedHtml();
        EXPECT_NE(html.find(">llo<br/>Next</span>"), std::string::npos) << html;
        EXPECT_EQ(html.find("<li>"), std::string::npos) << html;
    }
}

// A run is never cut between the two halves of a surrogate pair: a change
// that begins or ends inside one takes the whole character, and text or an
// element put inside one goes before it.
TEST(RichTextHtml, SplitsKeepSurrogatePairsWhole)
{
    struct SCase
    {
        const char* name;
        std::function<void(RichText&)> change;
        const char* runs;
    };
    const SCase cases[] = {
        {"bold at the caret before the pair",
         [](RichText& t)
         {
             t->setCaretPosition(1);
             makeBold(t);
         },
         "a|B:😀|b"},
        {"bold from inside the pair",
         [](RichText& t)
         {
             t->setSelection(2, 3);
             makeBold(t);
         },
         "a|B:😀|b"},
        {"bold up to inside the pair",
         [](RichText& t)
         {
             t->setSelection(0, 2);
             makeBold(t);
         },
         "B:a😀|b"},
        {"text inserted inside the pair", [](RichText& t) { t->insertText(u"x", 2, UndoManager::get(true)); }, "ax😀b"},
        {"an element inserted inside the pair",
         [](RichText& t) { t->insertChildAt(t.element(8, 8), 2, UndoManager::get(true)); }, "a|[E]|😀b"},
        {"half of the pair deleted", [](RichText& t) { t->deleteText(2, 1, UndoManager::get(true)); }, "ab"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedTestClocks clocks;
        STextOnAPage on;
        on.text.run("a😀b");
        c.change(on.text);
        EXPECT_EQ(on.text.runs(), c.runs);
        const std::string html = on.publishedHtml();
        EXPECT_EQ(html.find("\xEF\xBF\xBD"), std::string::npos) << "U+FFFD in\n" << html;
        if (std::string(c.runs).find("😀") != std::string::npos)
        {
            EXPECT_NE(html.find("\xF0\x9F\x98\x80"), std::string::npos) << html;
        }
    }
}
} // namespace

} // namespace richtexthtmltest
