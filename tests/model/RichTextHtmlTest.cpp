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
