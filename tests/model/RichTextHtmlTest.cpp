// The rich text element's HTML: paragraphs by alignment, lists nested inside
// items and closed before their paragraph, escaped runs, the padding wrapper.

#include "RichTextHtmlCases.h"

#include <gtest/gtest.h>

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

TEST(RichTextHtml, NothingWithoutAnOutputFile)
{
    RichText text;
    text.run("a");
    auto publisher =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
    EXPECT_TRUE(text->writeHTML(nullptr, publisher.get()).empty());
}
} // namespace
