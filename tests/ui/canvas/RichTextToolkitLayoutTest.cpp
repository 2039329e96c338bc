// The rich text element laid out with the toolkit's own metrics, as the
// canvas lays it out: a paragraph ended by a line feed and a list item ended
// by its mark are each one line of the font's height, the words of every line
// are measured as that line, and the caret stands on the line it is in.

#include "model/RichTextTestSupport.h"
#include "render/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace richtexttoolkitlayouttest
{
using kem::s32;
using kem::core::recti;
using kem::core::stringw;
using kem::render::TextStyle;
using Block = WebDocumentTextNode::SUnbreakableTextBlock;

namespace
{
// Pinned: 12 points, 16 pixels.
const char16_t* const family = u"DejaVu Sans";

WebTextSpan* run(RichText& text, const std::string& utf8, s32 flags = 0)
{
    WebTextSpan* span = text.run(utf8, flags);
    TextStyle style = span->getOwnTextStyle();
    style.fontFamily = family;
    span->setTextStyle(style, nullptr);
    return span;
}

WebTextSpan* item(RichText& text, const std::string& utf8, s32 id, bool unordered)
{
    WebTextSpan* span = run(text, utf8);
    RichText::listItem(span, id, 1, unordered);
    return span;
}

bool isParagraphMark(char16_t c)
{
    return c == u'\n' || c == u'\x2029';
}

struct SParagraphCase
{
    const char* name;
    std::function<void(RichText&)> build;
    s32 lines;
    // Left edge of every line's text: the list indent.
    s32 indent;
};

class RichTextWithToolkitMetrics : public rendertest::RendererTest
{
protected:
    // The renderer stays attached to a canvas, as to the editor's view,
    // while the test lays out and measures.
    void SetUp() override
    {
        rendertest::RendererTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        canvas = std::make_unique<rendertest::Canvas>(640, 480);
        target =
            std::make_unique<kem::render::ScopedRenderTarget>(renderer.get(), canvas->context(), 1.0f, 1.0f, 640, 480);
        ASSERT_TRUE(target->isAttached());
    }
    void TearDown() override
    {
        target.reset();
        canvas.reset();
    }

    // In passes, as the page does.
    void layOut(WebDocumentTextNode& text)
    {
        SLayoutOptions options;
        int passes = 0;
        do
        {
            options.anotherPassNeeded = false;
            text.layout(renderer.get(), options, nullptr);
        } while (options.anotherPassNeeded && ++passes < 7);
    }

    // The renderer's numbers for a text alone on a line.
    rendertest::TextMeasurement oneLine(const stringw& line, const TextStyle& style)
    {
        rendertest::TextMeasurement m;
        renderer->getTextSize(line, style, m.width, m.height);
        kem::core::array<s32> widths;
        renderer->getCharWidths(line, style, widths);
        m.widths.assign(widths.begin(), widths.end());
        s32 height = 0;
        kem::core::array<float> advances;
        renderer->measureText(line, style, m.exactWidth, height, advances);
        m.exactWidths.assign(advances.begin(), advances.end());
        return m;
    }

    s32 fontHeight()
    {
        TextStyle style;
        style.fontFamily = family;
        return renderer->getFontHeight(style);
    }

    std::unique_ptr<rendertest::Canvas> canvas;
    std::unique_ptr<kem::render::ScopedRenderTarget> target;
};

TEST_P(RichTextWithToolkitMetrics, EachParagraphAndListItemIsOneLineOfTheFont)
{
    const std::vector<SParagraphCase> cases = {
        {"line feeds in one run", [](RichText& t) { run(t, "one⏎two⏎three⏎four"); }, 4, 0},
        {"a paragraph a run",
         [](RichText& t)
         {
             run(t, "first words⏎");
             run(t, "second words⏎", TextStyle::Bold);
             run(t, "third words");
         },
         3, 0},
        {"an empty paragraph between two", [](RichText& t) { run(t, "above⏎⏎below"); }, 3, 0},
        {"a numbered list",
         [](RichText& t)
         {
             item(t, "alpha one¶", 1, false);
             item(t, "beta two¶", 2, false);
             item(t, "gamma three¶", 3, false);
         },
         3, WebBulletListData::IndentPerLevel},
        {"a bullet list",
         [](RichText& t)
         {
             item(t, "red apples¶", 1, true);
             item(t, "green pears¶", 2, true);
             item(t, "blue plums¶", 3, true);
             item(t, "white grapes¶", 4, true);
         },
         4, WebBulletListData::IndentPerLevel},
    };
    for (const SParagraphCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RichText text;
        text->setSizeWithUndo(600, 40, nullptr);
        c.build(text);
        layOut(*text);
        const s32 lineHeight = fontHeight();
        // One line of the font, not several.
        ASSERT_GT(lineHeight, 12);
        ASSERT_LT(lineHeight, 24);

        const auto& blocks = text->getBlocks();
        ASSERT_FALSE(blocks.empty());
        EXPECT_EQ(blocks.getLast().line + 1, c.lines) << blocksOf(*text);
        s32 size[2];
        text->getTextContentSize(size, false);
        EXPECT_EQ(size[1], c.lines * lineHeight) << blocksOf(*text);

        // Each line as the toolkit measures its text alone; the mark that
        // ends it takes no room.
        for (s32 line = 0; line < c.lines; ++line)
        {
            SCOPED_TRACE("line " + std::to_string(line));
            stringw lineText;
            std::vector<float> advances;
            const Block* first = nullptr;
            for (const Block& block : blocks)
            {
                if (block.line != line)
                    continue;
                first = first ? first : &block;
                EXPECT_EQ(block.y, line * lineHeight);
                EXPECT_EQ(block.height, lineHeight);
                const std::u16string_view units = block.text();
                for (size_t i = 0; i < units.size(); ++i)
                {
                    if (isParagraphMark(units[i]))
                    {
                        EXPECT_EQ(block.advances()[i], 0.0f);
                        continue;
                    }
                    lineText += units[i];
                    advances.push_back(block.advances()[i]);
                }
            }
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->x, c.indent);
            if (lineText.empty())
                continue;
            const rendertest::TextMeasurement alone = oneLine(lineText, first->span->getTextStyle(true));
            EXPECT_EQ(advances, alone.exactWidths) << narrow(lineText);

            // The caret after the line's first character.
            text->setCaretPosition(first->startIndex + 1);
            text->updateCaretRect();
            recti caret;
            text->getCaretRect(caret);
            EXPECT_EQ(caret.x1, c.indent + alone.widths[0]);
            EXPECT_EQ(caret.y1, line * lineHeight);
            EXPECT_EQ(caret.y2, (line + 1) * lineHeight);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, RichTextWithToolkitMetrics,
                         ::testing::Values(rendertest::Kind::DeviceContext, rendertest::Kind::GraphicsContext),
                         rendertest::kindName);
} // namespace

} // namespace richtexttoolkitlayouttest
