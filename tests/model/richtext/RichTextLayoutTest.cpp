// Line layout of the rich text element with the fake's fixed metrics (size
// 12: 8 pixels a character and 14 a line; size 17: 12 and 20), and what its
// drawing leaves in the fake's log.

#include "model/RichTextTestSupport.h"
#include "model/element/WebBreakPoint.h"
#include "model/element/WebBreakPointAttributeValue.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "model/richtext/WebHyperlinkData.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <utility>
#include <vector>

namespace richtextlayouttest
{
using kem::s32;
using kem::render::TextStyle;

namespace
{
using Build = std::function<void(RichText&)>;

struct SLayoutCase
{
    const char* name;
    // The width is set before the text is built; the height is 100 pixels in each case, so a case
    // varies the width alone.
    s32 width;
    Build build;
    const char* blocks;
};

TEST(RichTextLayout, LinesBreakAlignAndJustify)
{
    const s32 justify = TextStyle::Justify;
    // The numbers follow from 8 pixels a character. "ab cd" needs 40 of 32 pixels and wraps. "abc"
    // is 24 wide: centred in 31 it moves by 7 / 2 = 3, right-aligned in 40 by 16. Justified in 82,
    // "aa bb cc " takes 72 and the 10 left give 5 to each gap, so bb moves from 24 to 29 and cc
    // from 48 to 58; in 83 the first gap gets 6. The last line, "dd", is not stretched.
    const std::vector<SLayoutCase> cases = {
        {"wrap after the space", 32, [](RichText& t) { t.run("ab cd"); }, "ab @0,0 / cd@0,14"},
        {"a line feed ends its piece", 200, [](RichText& t) { t.run("a⏎b"); }, "a⏎@0,0 / b@0,14"},
        {"a run after a line feed starts a line", 200,
         [](RichText& t)
         {
             // The line feed is the last character of its run, so the new line has to start at the
             // run after it, not at a cut inside one run.
             t.run("a⏎");
             t.run("b", TextStyle::Bold);
         },
         "a⏎@0,0 / b@0,14"},
        {"CJK characters break anywhere", 16, [](RichText& t) { t.run("一二三"); }, "一@0,0 二@8,0 / 三@0,14"},
        {"a piece wider than the box overflows", 16, [](RichText& t) { t.run("abcdef"); }, "abcdef@0,0"},
        {"centre: 7 free pixels move by 3", 31, [](RichText& t) { t.run("abc", TextStyle::AlignCenter); }, "abc@3,0"},
        {"right", 40, [](RichText& t) { t.run("abc", TextStyle::AlignRight); }, "abc@16,0"},
        {"justify: 10 free over 2 gaps", 82, [=](RichText& t) { t.run("aa bb cc dd", justify); },
         "aa @0,0 bb @29,0 cc @58,0 / dd@0,14"},
        {"justify: the remainder goes to the first gap", 83, [=](RichText& t) { t.run("aa bb cc dd", justify); },
         "aa @0,0 bb @30,0 cc @59,0 / dd@0,14"},
        {"a new alignment starts a line", 200,
         [](RichText& t)
         {
             // No line feed stands between the runs; the change of alignment alone ends the line.
             // The 16 pixels of "cd" then end at the right edge, at 200 - 16 = 184.
             t.run("ab");
             t.run("cd", TextStyle::AlignRight);
         },
         "ab@0,0 / cd@184,14"},
        // 17 points are 22.66 pixels (in sixty-fourths): the line is 33.98
        // high, its text at the whole pixel nearest.
        {"line height 1.5 makes a line 1.5 times the font size", 200,
         [](RichText& t)
         {
             WebTextSpan* span = t.run("a⏎b", 0, 17);
             // The style is a copy, so the change takes effect through setTextStyle; everything
             // but the line height stays as the run had it.
             TextStyle style = span->getOwnTextStyle();
             style.lineHeight = 1.5f;
             span->setTextStyle(style, nullptr);
         },
         "a⏎@0,0 / b@0,34"},
        {"line height within a millionth adds nothing", 200,
         [](RichText& t)
         {
             // A factor this close to 1 counts as none: the line keeps the 20 pixels the font
             // measures and is not worked out from the 22.66 pixels of the font size.
             WebTextSpan* span = t.run("a⏎b", 0, 17);
             TextStyle style = span->getOwnTextStyle();
             style.lineHeight = 1.0000005f;
             span->setTextStyle(style, nullptr);
         },
         "a⏎@0,0 / b@0,20"},
        {"a left float that fits pushes the line right", 200,
         [](RichText& t)
         {
             // The float comes after "ab" in the text but goes to the line's left edge, so "ab",
             // already placed at 0, has to move to 20 and "cd" follows at 20 + 16 = 36.
             t.run("ab");
             t.element(20, 10)->setFloat(1, nullptr);
             t.run("cd", TextStyle::Bold);
         },
         "ab@20,0 [E]@0,0 cd@36,0"},
        {"two left floats fill the line exactly", 40,
         [](RichText& t)
         {
             // 20 + 20 is exactly the width of 40: a float that leaves no pixel over still fits.
             t.element(20, 10)->setFloat(1, nullptr);
             t.element(20, 10)->setFloat(1, nullptr);
         },
         "[E]@0,0 [E]@20,0"},
        {"a left float that does not fit goes below the line", 40,
         [](RichText& t)
         {
             // "abcd" leaves 40 - 32 = 8 pixels, too few for the 20 of the float, which goes below
             // the 14 pixels of the line and leaves the text where it was.
             t.run("abcd");
             t.element(20, 10)->setFloat(1, nullptr);
         },
         "abcd@0,0 [E]@0,14"},
        {"a right float that fits narrows the line from the right", 200,
         [](RichText& t)
         {
             t.run("ab");
             t.element(20, 30)->setFloat(2, nullptr);
             t.run("cd", TextStyle::AlignRight);
         },
         "ab@0,0 [E]@180,0 / cd@164,14"},
        {"a right float that does not fit goes below the line", 40,
         [](RichText& t)
         {
             // The same lack of room as for the left float, but below the line the float keeps to
             // its own side: 40 - 20 = 20.
             t.run("abcd");
             t.element(20, 10)->setFloat(2, nullptr);
         },
         "abcd@0,0 [E]@20,14"},
        {"vertical alignment in a line: text at the bottom, top, middle", 200,
         [](RichText& t)
         {
             // The 100-pixel element sets the height of the first line, so its line feed sits at
             // 100 - 14 = 86 and the second line starts at 100. That line is 40 high from its
             // tallest element: text at 100 + 40 - 14 = 126, alignment 0 at the top, 100, and
             // alignment 2 in the middle, 100 + (40 - 20) / 2 = 110.
             t.element(10, 100);
             t.run("⏎");
             t.run("ab", TextStyle::Bold);
             t.element(10, 40);
             const s32 alignments[] = {0, 2};
             for (const s32 alignment : alignments)
             {
                 WebDocumentNode* element = t.element(10, 20);
                 // The alignment goes in through the element's file form. Position type and size
                 // are set after the read, so the element stands in the flow at 10 by 20 whatever
                 // the read did to them.
                 readFileForm(*element, [&](kem::io::IAttributes& a) { a.addInt("VercialAlignment", alignment); });
                 element->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
                 element->setSizeWithUndo(10, 20, nullptr);
             }
         },
         "[E]@0,0 ⏎@10,86 / ab@0,126 [E]@16,100 [E]@26,100 [E]@36,110"},
        {"a line feed inside a list item indents the next line once", 200,
         [](RichText& t)
         {
             // Both runs belong to item 1, and the second starts a line inside it. The 30 pixels
             // of level 1 must be there for that line too, but not added again for the new run,
             // which would give 60.
             RichText::listItem(t.run("a⏎"), 1);
             RichText::listItem(t.run("b¶", TextStyle::Bold), 1);
         },
         "a⏎@30,0 / b¶@30,14"},
    };
    for (const SLayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Renderer and text are made anew for each case, so no measurement or block is carried
        // from one case to the next.
        kem::test::RecordingRenderer renderer;
        RichText text;
        text->setSizeWithUndo(c.width, 100, nullptr);
        c.build(text);
        layOutText(renderer, *text);
        EXPECT_EQ(blocksOf(*text), c.blocks);
    }
}

TEST(RichTextLayout, WrappedLinesAreMarkedAndLineFeedsAreNot)
{
    kem::test::RecordingRenderer renderer;
    RichText text;
    text->setSizeWithUndo(32, 100, nullptr);
    // The text has one break of each kind: "ab cd" is 40 pixels wide and breaks at the box's 32,
    // while "ef" starts a line because of the line feed.
    text.run("ab cd⏎ef");
    layOutText(renderer, *text);
    ASSERT_EQ(blocksOf(*text), "ab @0,0 / cd⏎@0,14 / ef@0,28");
    const auto& blocks = text->getBlocks();
    // The positions alone cannot tell the two kinds of break apart; startsWrappedLine does. Block
    // 1 begins a line the width forced, block 2 one the text asked for.
    EXPECT_TRUE(blocks[1].startsWrappedLine);
    EXPECT_FALSE(blocks[2].startsWrappedLine);
}

// A layout again takes what it can over from the last one; whatever changed
// in between (the text, the style, the run itself, nothing), the blocks and
// their advances are those of the element as it is now.
TEST(RichTextLayout, LayingOutAgainGivesTheBlocksOfTheTextAsItIsNow)
{
    kem::test::RecordingRenderer renderer;
    RichText text;
    text->setSizeWithUndo(32, 100, nullptr);
    WebTextSpan* first = text.run("ab cd ef");
    // Writes the advances of each block in whole pixels, a comma after every advance and a space
    // between blocks, so "8,8,8, 8,8," is a block of three characters and one of two.
    const auto advancesOf = [&text]
    {
        std::string out;
        for (const WebDocumentTextNode::SUnbreakableTextBlock& block : text->getBlocks())
        {
            out += out.empty() ? "" : " ";
            for (const float advance : block.advances())
                out += std::to_string(static_cast<s32>(advance)) + ",";
        }
        return out;
    };
    layOutText(renderer, *text);
    ASSERT_EQ(blocksOf(*text), "ab @0,0 / cd @0,14 / ef@0,28");

    // Nothing changed since the last layout, so everything could be taken over from it; the result
    // must not differ from the first.
    layOutText(renderer, *text);
    EXPECT_EQ(blocksOf(*text), "ab @0,0 / cd @0,14 / ef@0,28") << "unchanged";
    EXPECT_EQ(advancesOf(), "8,8,8, 8,8,8, 8,8,");

    // The new text has the same length, the same advances and the same places to break, so a
    // layout that compared just those would go on showing the old letters.
    first->setTextNoUndo(wide("xy zw uv"));
    layOutText(renderer, *text);
    EXPECT_EQ(blocksOf(*text), "xy @0,0 / zw @0,14 / uv@0,28") << "same length, other text";

    kem::render::TextStyle small;
    // At size 6 a character is 4 pixels wide, so the 8 characters take exactly the 32 pixels of
    // the box and the three pieces become one block.
    small.size = 6;
    first->setTextStyle(small, nullptr);
    layOutText(renderer, *text);
    // On the baseline the paragraph font's strut (12 points, 14 pixels to
    // the fake) puts below the line's top.
    EXPECT_EQ(blocksOf(*text), "xy zw uv@0,7") << "other advances, one piece";
    EXPECT_EQ(advancesOf(), "4,4,4,4,4,4,4,4,");

    // The new run has the default size again, so the advances go back from 4 to 8 and the text is
    // cut in three; nothing of the small run may be left.
    text->removeChild(first, nullptr);
    text.run("12 34 56");
    layOutText(renderer, *text);
    EXPECT_EQ(blocksOf(*text), "12 @0,0 / 34 @0,14 / 56@0,28") << "another run in the same place";
    EXPECT_EQ(advancesOf(), "8,8,8, 8,8,8, 8,8,");
}

// A text that can be centred vertically, as some kinds of text elements can.
class CentringText : public WebDocumentTextNode
{
public:
    bool supportsCenterTextVertically() const override { return true; }
};

// A change made in the same way to a text already laid out and to one that was not. It gets the
// text and its first run, and must show in the blocks' positions, sizes or link marks; the case
// named "no change" is the exception.
struct SChangeCase
{
    const char* name;
    std::function<void(RichText&, WebTextSpan*)> change;
};

// Laid out again after a change of anything its lines depend on, a text has
// the blocks of one made that way and laid out once; laid out again after
// no change, the same blocks as before.
TEST(RichTextLayout, LayingOutAgainAfterAChangeGivesTheBlocksOfAFreshLayout)
{
    // Edits a copy of the run's own style and sets it back, so a case changes one property and
    // keeps the others.
    const auto styled = [](WebTextSpan* run, const std::function<void(TextStyle&)>& edit)
    {
        TextStyle style = run->getOwnTextStyle();
        edit(style);
        run->setTextStyle(style, nullptr);
    };
    // Each case starts from "ab cd ef gh", 88 pixels in a box of 64, so the text is already
    // wrapped before the change. The name "no change" is compared further down and has to stay the
    // same in both places.
    const std::vector<SChangeCase> cases = {
        {"no change", [](RichText&, WebTextSpan*) {}},
        {"narrower", [](RichText& text, WebTextSpan*) { text->setSizeWithUndo(40, 100, nullptr); }},
        {"padding", [](RichText& text, WebTextSpan*) { text->setPadding(5, 3, 0, 0, nullptr); }},
        {"border",
         [](RichText& text, WebTextSpan*)
         {
             text->setBorderMode(WebDocumentNode::EBRD_SOLID, nullptr);
             text->setBorderWidth(4, nullptr);
         }},
        {"centred vertically", [](RichText& text, WebTextSpan*) { text->setCenterTextVertically(true); }},
        {"centred vertically and lower",
         [](RichText& text, WebTextSpan*)
         {
             // The height goes from 100 to 60 at the same width, so the centred text has 40 pixels
             // less free height to be placed in.
             text->setCenterTextVertically(true);
             text->setSizeWithUndo(64, 60, nullptr);
         }},
        {"text", [](RichText&, WebTextSpan* run) { run->setTextNoUndo(wide("ab cd ef gh ij")); }},
        {"centred", [&styled](RichText&, WebTextSpan* run)
         { styled(run, [](TextStyle& s) { s.flags = TextStyle::AlignCenter; }); }},
        {"larger", [&styled](RichText&, WebTextSpan* run) { styled(run, [](TextStyle& s) { s.size = 17; }); }},
        {"line height",
         [&styled](RichText&, WebTextSpan* run) { styled(run, [](TextStyle& s) { s.lineHeight = 2.0f; }); }},
        {"a second run", [](RichText& text, WebTextSpan*) { text.run(" kl", TextStyle::Bold); }},
        {"run removed", [](RichText& text, WebTextSpan* run) { text->removeChild(run, nullptr); }},
        {"list item", [](RichText&, WebTextSpan* run) { RichText::listItem(run, 1); }},
        {"anchored element", [](RichText& text, WebTextSpan*) { text.element(10, 10); }},
        {"link",
         [](RichText&, WebTextSpan* run)
         {
             // A link need not move or resize a block, so this case counts on the L that detailsOf
             // writes for a block with a hyperlink.
             auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData);
             run->setHyperlink(link.get(), nullptr);
         }},
    };
    // The blocks with their sizes and whether they are links.
    const auto detailsOf = [](const WebDocumentTextNode& text)
    {
        // After the positions come the sizes in block order, with an L for a link: a linked block
        // of 16 by 14 pixels adds " 16x14L".
        std::string out = blocksOf(text);
        // Appended piece by piece, not joined by +: gcc 12 at -O3 reads the
        // join as an overflow.
        for (const WebDocumentTextNode::SUnbreakableTextBlock& block : text.getBlocks())
        {
            out += " ";
            out += std::to_string(block.width);
            out += "x";
            out += std::to_string(block.height);
            out += block.hasHyperlink ? "L" : "";
        }
        return out;
    };
    for (const SChangeCase& test : cases)
    {
        // Both texts are measured by the same renderer, so a difference between them can come only
        // from what the earlier layout left in one of them.
        kem::test::RecordingRenderer renderer;
        RichText kept;
        RichText fresh;
        WebTextSpan* keptRun = nullptr;
        WebTextSpan* freshRun = nullptr;
        // The pairs hold pointers to the text and to the variable for its run, so that one loop
        // body fills both pairs in the same way.
        for (auto [text, run] : {std::pair{&kept, &keptRun}, std::pair{&fresh, &freshRun}})
        {
            // This replaces the node that RichText made with one that can be centred. It has to
            // come first: the size and the run set below go to whichever node is in place.
            text->node = kem::RefPtr<WebDocumentTextNode>::adopt(new CentringText);
            (*text)->setSizeWithUndo(64, 100, nullptr);
            *run = text->run("ab cd ef gh");
        }
        // Only the kept text is laid out before the change, so it alone has an earlier layout to
        // take anything over from; the fresh one is first laid out after the change.
        layOutText(renderer, *kept);
        const std::string before = detailsOf(*kept);
        test.change(kept, keptRun);
        test.change(fresh, freshRun);
        layOutText(renderer, *kept);
        layOutText(renderer, *fresh);
        EXPECT_EQ(detailsOf(*kept), detailsOf(*fresh)) << test.name;
        // Equal results would prove nothing if the change had no effect, so the fresh layout must
        // also differ from the one before the change; for "no change" the kept text must match its
        // own earlier blocks instead.
        if (std::string(test.name) == "no change")
            EXPECT_EQ(detailsOf(*kept), before);
        else
            EXPECT_NE(detailsOf(*fresh), before) << test.name << ": the change shows in a fresh layout";
    }
}

// The run that replaced another was measured as often as the one before it
// and is cut at the same places: its blocks still hold its own text.
TEST(RichTextLayout, ARunInPlaceOfAnotherMeasuredAsOftenShowsItsOwnText)
{
    kem::test::RecordingRenderer renderer;
    RichText text;
    text->setSizeWithUndo(32, 100, nullptr);
    WebTextSpan* first = text.run("ab cd ef");
    layOutText(renderer, *text);
    ASSERT_EQ(blocksOf(*text), "ab @0,0 / cd @0,14 / ef@0,28");

    // Each of the two runs is measured once and has 8 characters with breaks in the same places,
    // so neither a count of measurements nor the cuts can tell them apart.
    text->removeChild(first, nullptr);
    text.run("12 34 56");
    layOutText(renderer, *text);
    EXPECT_EQ(blocksOf(*text), "12 @0,0 / 34 @0,14 / 56@0,28");
    // The second layout may take over what the first one after the swap stored, so it has to hold
    // the new run's text as well.
    layOutText(renderer, *text);
    EXPECT_EQ(blocksOf(*text), "12 @0,0 / 34 @0,14 / 56@0,28") << "laid out again";
}

// A run taken into another element and measured anew there: the blocks
// the first element laid out still show the run as they measured it until
// that element is laid out again.
TEST(RichTextLayout, BlocksKeepTheirTextWhenTheirRunIsMeasuredAnewElsewhere)
{
    kem::test::RecordingRenderer renderer;
    RichText first;
    RichText second;
    first->setSizeWithUndo(32, 100, nullptr);
    second->setSizeWithUndo(32, 100, nullptr);
    WebTextSpan* run = first.run("ab cd ef");
    layOutText(renderer, *first);
    ASSERT_EQ(blocksOf(*first), "ab @0,0 / cd @0,14 / ef@0,28");

    // Holds a reference of its own while the run changes parents, so the run stays alive between
    // leaving the first element and joining the second.
    const auto kept = kem::RefPtr<WebTextSpan>::share(run);
    first->removeChild(run, nullptr);
    second->addChild(run, nullptr);
    // From here the run holds another text, measured in the second element, while the first
    // element has not been laid out since it lost the run.
    run->setTextNoUndo(wide("a much longer text than before"));
    layOutText(renderer, *second);
    EXPECT_EQ(blocksOf(*first), "ab @0,0 / cd @0,14 / ef@0,28");

    // The run is no longer a child of the first element, so its next layout has nothing to show
    // and drops the old blocks.
    layOutText(renderer, *first);
    EXPECT_EQ(blocksOf(*first), "");
}

// Runs and anchored elements removed from the element (an edit, an undo)
// stay alive while the blocks of the last layout show them: drawing before
// the next layout still finds them.
TEST(RichTextLayout, BlocksHoldWhatTheyShowUntilTheNextLayout)
{
    kem::test::RecordingRenderer renderer;
    RichText text;
    text->setSizeWithUndo(200, 100, nullptr);
    text.run("ab");
    WebDocumentNode* element = text.element(10, 10);
    text.run("cd", TextStyle::Bold);
    layOutText(renderer, *text);
    // The element stands on the bottom of the 14-pixel line: 10 high, it starts at y 4. Its 10
    // pixels of width put "cd" at 16 + 10 = 26.
    ASSERT_EQ(blocksOf(*text), "ab@0,0 [E]@16,4 cd@26,0");

    // The first child is looked up anew on each turn because removing it changes the list that is
    // being walked.
    while (!text->getChildren().empty())
        text->removeChild(*text->getChildren().begin(), nullptr);
    // The one reference left is that of the blocks, and it alone keeps this plain pointer valid.
    // After the next layout the pointer must not be used any more.
    EXPECT_EQ(element->getReferenceCount(), 1);
    // The runs are drawn where the last layout put them, "cd" still at 26, although the element
    // has no children now.
    EXPECT_EQ(joined(drawText(renderer, *text, false)), "drawText 0,0 'ab' size=12 flags=0 color=ff000000 family=''\n"
                                                        "drawText 26,0 'cd' size=12 flags=2 color=ff000000 family=''");

    layOutText(renderer, *text);
    EXPECT_EQ(blocksOf(*text), "");
}

// Measures every character twice as wide as the fake does.
class WideRenderer : public kem::test::RecordingRenderer
{
public:
    // Both ways of measuring are doubled, character by character and for a whole text, so that the
    // two agree; the height stays that of the fake.
    void getCharWidths(const kem::core::stringw& text, const TextStyle& style, kem::core::array<s32>& widths) override
    {
        RecordingRenderer::getCharWidths(text, style, widths);
        for (s32& width : widths)
            width *= 2;
    }
    void getTextSize(const kem::core::stringw& text, const TextStyle& style, s32& width, s32& height) override
    {
        RecordingRenderer::getTextSize(text, style, width, height);
        width *= 2;
    }
};

// Texts keep their measurements for the renderer that took them; a renderer
// made later where a gone one lived measures in its own metrics.
TEST(RichTextLayout, ARendererMadeWhereAnotherWasMeasuresAnew)
{
    RichText text;
    text->setSizeWithUndo(64, 100, nullptr);
    text.run("ab cd ef");
    // Sized and aligned for the derived class, so the storage holds either renderer, one after the
    // other at the same address.
    alignas(WideRenderer) unsigned char storage[sizeof(WideRenderer)];
    // In this test narrow, and wide below, are renderers and hide the text helpers of the same
    // names.
    auto* narrow = new (storage) kem::test::RecordingRenderer;
    layOutText(*narrow, *text);
    EXPECT_EQ(blocksOf(*text), "ab cd ef@0,0");
    // An object made by placement new is not destroyed by itself; this must run before the storage
    // is used again. There is nothing to delete, as the bytes belong to the test's stack.
    narrow->~RecordingRenderer();

    auto* wide = new (storage) WideRenderer;
    // The test rests on this: with equal addresses, a text that knew its renderer by the pointer
    // alone would reuse the narrow widths.
    ASSERT_EQ(static_cast<void*>(wide), static_cast<void*>(narrow));
    layOutText(*wide, *text);
    // At 16 pixels a character "ab " takes 48 of 64 and "cd" needs 32 more, so each word gets its
    // own line; with the old widths all 64 pixels would fit on one.
    EXPECT_EQ(blocksOf(*text), "ab @0,0 / cd @0,14 / ef@0,28");
    wide->~WideRenderer();
}

// List items in order, and the marks expected for them from top to bottom.
struct SListCase
{
    const char* name;
    std::vector<std::tuple<s32, bool>> items; // level, unordered
    std::vector<std::string> bullets;
};

TEST(RichTextLayout, ListsAreNumberedAndBulletedByLevel)
{
    // In the first case the level 2 item counts from 1 without disturbing level 1, which goes on
    // from 3 to 4. In the last one the fourth level repeats the mark of the third.
    const std::vector<SListCase> cases = {
        {"ordered items count, a deeper level restarts, the outer level continues",
         {{1, false}, {1, false}, {1, false}, {2, false}, {1, false}},
         {"1.", "2.", "3.", "1.", "4."}},
        {"an unordered item restarts the numbering of its level",
         {{1, false}, {1, true}, {1, false}},
         {"1.", "●", "1."}},
        {"bullets by level", {{1, true}, {2, true}, {3, true}, {4, true}}, {"●", "◦", "▪", "▪"}},
    };
    for (const SListCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        kem::test::RecordingRenderer renderer;
        RichText text;
        text->setSizeWithUndo(300, 200, nullptr);
        // Each run gets an item number of its own, so neighbouring runs of the same level are
        // separate items and not one item in two runs.
        s32 item = 1;
        for (const auto& [level, unordered] : c.items)
        {
            RichText::listItem(text.run("x¶"), item, level, unordered);
            ++item;
        }
        layOutText(renderer, *text);
        std::vector<std::string> bullets;
        // Entries with an empty text are passed over; the comparison is about the marks that show.
        for (const auto& bullet : text->getBullets())
            if (!bullet.text.empty())
                bullets.push_back(narrow(bullet.text));
        EXPECT_EQ(bullets, c.bullets);
        // Two spaces of the item's size and 7 pixels, left of the first
        // block; the text indented by 30 pixels a level.
        ASSERT_FALSE(text->getBullets().empty());
        // Each case begins with an item of level 1 at size 12, so the same numbers hold for all of
        // them: 2 * 8 + 7 = 23 for the mark and one indent of 30 for the text.
        EXPECT_EQ(text->getBullets()[0].block, 0u);
        EXPECT_EQ(text->getBullets()[0].width, 23);
        EXPECT_EQ(text->getBlocks()[0].x, 30);
    }
}

TEST(RichTextLayout, AutomaticWidthWithABorderKeepsTheTextOnOneLine)
{
    kem::test::RecordingRenderer renderer;
    RichText text;
    // A size of -1 leaves width and height to the content. The frame must then be added around the
    // text and not taken from its width, or "two words" would wrap.
    text->setSizeWithUndo(-1, -1, nullptr);
    text->setBorderMode(WebDocumentNode::EBRD_SOLID, nullptr);
    text->setBorderWidth(3, nullptr);
    text->setPadding(2, 1, 4, 1, nullptr);
    text.run("two words");
    const int passes = layOutText(renderer, *text);
    // layOutText returns the number of passes it made; the automatic size has to settle in fewer
    // than 7.
    EXPECT_LT(passes, 7);
    // The text starts inside border and padding, at 3 + 2 = 5 and 3 + 1 = 4. Its 9 characters take
    // 72 pixels, and on the right 3 + 4 = 7 follow.
    EXPECT_EQ(blocksOf(*text), "two words@5,4");
    EXPECT_EQ(text->getLayoutSize().Width, 5 + 72 + 7) << "both borders and both paddings";
    EXPECT_EQ(text->getLayoutSize().Height, 4 + 14 + 4);
}

TEST(RichTextLayout, EmptyElementKeepsRoomForTheCaret)
{
    kem::test::RecordingRenderer renderer;
    for (const s32 alignment : {TextStyle::AlignLeft, TextStyle::AlignCenter})
    {
        RichText text;
        TextStyle style;
        style.setAlignment(alignment);
        // There is no run to carry an alignment, so it has to come from the element's default
        // style.
        text->setDefaultTextStyle(style);
        layOutText(renderer, *text);
        s32 size[2];
        text->getTextContentSize(size, false);
        EXPECT_EQ(size[0], 0);
        EXPECT_EQ(size[1], 0);
        // The content measures nothing, yet the bounds keep 11 by 15 pixels. Centred, the same
        // rectangle moves left by half its width, 11 / 2 = 5, and runs from -5 to 6.
        const kem::core::recti bounds = text->getTextBoundingRect();
        if (alignment == TextStyle::AlignLeft)
            EXPECT_EQ(bounds, kem::core::recti(0, 0, 11, 15));
        else
            EXPECT_EQ(bounds, kem::core::recti(-5, 0, 6, 15));
    }
}

// --- caret and hit tests ---

TEST(RichTextCaret, EndCaretAfterALineFeedStartsTheNextLineByAlignment)
{
    // The empty line has no character to stand beside, so the alignment gives the caret its x in
    // the 200-pixel box: the left edge, the middle, or 199, the last pixel inside the right edge.
    const struct
    {
        s32 alignment;
        s32 x;
    } cases[] = {{TextStyle::AlignLeft, 0}, {TextStyle::AlignCenter, 100}, {TextStyle::AlignRight, 199}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.alignment);
        kem::test::RecordingRenderer renderer;
        RichText text;
        text->setSizeWithUndo(200, 100, nullptr);
        text.run("ab⏎", c.alignment);
        layOutText(renderer, *text);
        // Starts at a value no line has, so the check below fails if the call does not set it.
        s32 line = -1;
        EXPECT_EQ(text->getEndCaretRect(&line), kem::core::recti(c.x, 14, c.x, 28));
        EXPECT_EQ(line, 1) << "the empty line after the line feed, where Home, End and Up start from";
        text->setCaretPosition(3);
        // The caret's rectangle is worked out here; it must be brought up to date after the caret
        // moves and before it is read.
        text->updateCaretRect();
        EXPECT_EQ(text->getCaretRectRaw(), kem::core::recti(c.x, 14, c.x, 28)) << "the caret at the end";
    }
}

TEST(RichTextCaret, CaretAndHitTestsStepOverSurrogatePairs)
{
    ScopedTestClocks clocks;
    kem::test::RecordingRenderer renderer;
    RichText text;
    // Four UTF-16 units: a is 0, the pair 1 and 2, b 3, and the end is position 4. Position 2 lies
    // inside the pair, and the caret must not stop there.
    text.run("a😀b");
    layOutText(renderer, *text);
    struct SStep
    {
        s32 key;
        s32 expected;
    };
    text->setCaretPosition(1);
    const std::vector<SStep> steps = {{WebDocumentTextNode::EK_RIGHT, 3},
                                      {WebDocumentTextNode::EK_LEFT, 1},
                                      {WebDocumentTextNode::EK_RIGHT, 3},
                                      {WebDocumentTextNode::EK_RIGHT, 4}};
    for (const SStep& step : steps)
    {
        text->handleEditKey(step.key, false, false, UndoManager::get(true));
        EXPECT_EQ(text->getCaretPosition(), step.expected);
    }
    // The pair is 8 pixels wide in its first unit, 0 in its second: no point
    // lands between them.
    for (s32 x = 0; x < 24; ++x)
    {
        // The loop goes over each x of the text, 8 + 8 + 0 + 8 = 24 pixels, so the point where the
        // two halves meet is tried as well.
        s32 index = -1;
        ASSERT_TRUE(text->hitTestCharacter(x, 5, index));
        EXPECT_NE(index, 2) << "at x " << x;
    }
    // The caret is just behind the pair. One backspace takes both units, so the caret goes back by
    // two, to 1.
    text->setCaretPosition(3);
    text->handleEditKey(WebDocumentTextNode::EK_BACKSPACE, false, false, UndoManager::get(true));
    EXPECT_EQ(narrow(text->getText()), "ab");
    EXPECT_EQ(text->getCaretPosition(), 1);
    // Inserting does not move the caret: it stays at 1, before the pair, so delete takes the pair.
    // Had it moved behind the pair, the b would go instead.
    text->insertText(wide("😀"), 1, nullptr);
    text->handleEditKey(WebDocumentTextNode::EK_DELETE, false, false, UndoManager::get(true));
    EXPECT_EQ(narrow(text->getText()), "ab");
}

TEST(RichTextCaret, HitTestsLandOnCharactersLineStartsAndTheEnd)
{
    kem::test::RecordingRenderer renderer;
    RichText text;
    text->setSizeWithUndo(32, 100, nullptr);
    text.run("ab cd");
    layOutText(renderer, *text);
    struct SHit
    {
        s32 x, y, index;
    };
    // "ab " is on the first line and "cd" on the second, from y 14. A point right of the first
    // line's text, x 30, gives the space at 2 and not 3, which starts the next line. Right of the
    // last line or below it, the result is the end, 5.
    const std::vector<SHit> hits = {
        {0, 2, 0}, {9, 2, 1}, {30, 2, 2}, {1, 16, 3}, {100, 16, 5}, {5, 60, 5},
    };
    for (const SHit& hit : hits)
    {
        s32 index = -1;
        ASSERT_TRUE(text->hitTestCharacter(hit.x, hit.y, index));
        EXPECT_EQ(index, hit.index) << hit.x << "," << hit.y;
    }
}

// --- drawing ---

TEST(RichTextDrawing, TextSelectionBulletsAndCaret)
{
    ScopedTestClocks clocks;
    kem::test::RecordingRenderer renderer;
    RichText text;
    text->setSizeWithUndo(200, 100, nullptr);
    RichText::listItem(text.run("ab¶"), 1);
    text.run("cd");
    layOutText(renderer, *text);
    // The characters are a, b, the item's end, c, d, so 1 to 4 takes b, the end and c. That gives
    // a rectangle on each line: 30 + 8 = 38 to 46 for the b and 0 to 8 for the c.
    text->setSelection(1, 4);
    text->setCaretPosition(4);
    text->updateCaretRect();
    // Starts the blinking at the test clock's present time, so the caret is in its visible half
    // when it is drawn next.
    text->restartCaretBlink();
    // The item's end takes no room: the selection ends after the b.
    EXPECT_EQ(joined(drawText(renderer, *text, true)),
              "fillRect 38,0,46,14 fill=ff6e6e6e line=0 00000000\n"
              "fillRect 0,14,8,28 fill=ff6e6e6e line=0 00000000\n"
              "drawText 30,0 'ab' size=12 flags=0 color=ff000000 family=''\n"
              "drawText 0,14 'cd' size=12 flags=0 color=ff000000 family=''\n"
              "drawText 7,1 '\xE2\x97\x8F' size=9 flags=0 color=ff000000 family='Times New Roman'\n"
              "drawLine 8,14 8,28 line=1 ff000000");

    // The caret is drawn last, so when it is off the last call in the log is the bullet's text.
    ScopedTestClocks::advance(500);
    EXPECT_EQ(drawText(renderer, *text, true).back().rfind("drawText", 0), 0u) << "the caret blinks off for 500 ms";
    EXPECT_EQ(drawText(renderer, *text, false).front(), "drawText 30,0 'ab' size=12 flags=0 color=ff000000 family=''")
        << "no selection or caret unless edited";
}

// A text drawn as edited before anything restarted its blinking shows its
// caret at that first paint, however long after the text was made.
TEST(RichTextDrawing, ACaretShowsAtTheFirstPaintOfItsEditing)
{
    ScopedTestClocks clocks;
    kem::test::RecordingRenderer renderer;
    RichText text;
    text.run("ab");
    layOutText(renderer, *text);
    text->setCaretPosition(2);
    text->updateCaretRect();
    // Counted from when the text was made, 1700 ms would fall in the fourth stretch of 500 ms, one
    // with the caret off. It shows because the blinking starts with this first paint, and 500 ms
    // later it is off.
    ScopedTestClocks::advance(1700);
    EXPECT_EQ(drawText(renderer, *text, true).back().rfind("drawLine", 0), 0u);
    ScopedTestClocks::advance(500);
    EXPECT_EQ(drawText(renderer, *text, true).back().rfind("drawText", 0), 0u);
}

TEST(RichTextDrawing, WhitespaceMarks)
{
    kem::test::RecordingRenderer renderer;
    RichText text;
    text->setSizeWithUndo(200, 100, nullptr);
    text.run("a b\t⏎");
    layOutText(renderer, *text);
    std::vector<std::string> marks;
    // The last argument turns the marks on. The search includes the quotes around a drawn text, so
    // it finds calls that draw a mark and nothing else.
    for (const std::string& call : drawText(renderer, *text, false, true))
        if (call.find("'\xC2\xB7'") != std::string::npos || call.find("'\xE2\x86\x92'") != std::string::npos ||
            call.find("'\xC2\xB6'") != std::string::npos)
            marks.push_back(call);
    // Each mark stands at the left edge of the character it is for: the space at 8, the tab at 24,
    // the line feed at 32.
    EXPECT_EQ(marks, (std::vector<std::string>{
                         "drawText 8,0 '\xC2\xB7' size=12 flags=0 color=ff000000 family=''",
                         "drawText 24,0 '\xE2\x86\x92' size=12 flags=0 color=ff000000 family=''",
                         "drawText 32,0 '\xC2\xB6' size=12 flags=0 color=ff000000 family=''",
                     }));
}

// A breakpoint's font size replaces the size of every run of the element,
// whatever size the run has of its own, in the text, its shadow and the
// bullets of list items cut into several blocks; laid out again without
// breakpoints, the runs draw in their own sizes.
TEST(RichTextDrawing, BreakpointFontSizeDrawsEveryRunAndBulletUntilTheNextLayout)
{
    kem::test::RecordingRenderer renderer;
    RichText text;
    text->setSizeWithUndo(120, 200, nullptr);
    // Views narrower than 800 pixels (the fake's is 640) take size 17.
    auto* breakPoints = new WebBreakPointDataContainer(&*text);
    // Gives up the reference that came with new. The pointer is still used below, which relies on
    // the parent passed to the constructor holding one; the same goes for the two objects that
    // follow.
    breakPoints->drop();
    auto* breakPoint = new WebBreakPoint(breakPoints);
    breakPoint->drop();
    breakPoint->setScreenWidth(800);
    auto* value = new WebBreakPointAttributeValue(breakPoint);
    value->drop();
    value->setKind(EBPVK_FONT_SIZE);
    value->setIntValue(17);

    // The indent leaves 120 - 30 = 90 pixels. At size 17 the 11 characters need 132, so the run is
    // cut at each break into four blocks; at its own size 12 they need 88 and stay in one.
    RichText::listItem(text.run("aa bb cc dd"), 1);
    WebTextSpan* shadowed = text.run("ee¶", TextStyle::Bold, 10);
    RichText::listItem(shadowed, 1);
    TextStyle style = shadowed->getOwnTextStyle();
    style.shadowColor = 0xff000000;
    // Enabled, offsets 1 and 1, no blur.
    style.shadowData = 1 | (1 << 8) | (1 << 16);
    shadowed->setTextStyle(style, nullptr);
    // An item of its own, ordered, after an unordered one: its mark is "1." and is drawn at the
    // full size of the run, unlike the round bullet.
    RichText::listItem(text.run("ff", 0, 20), 2, 1, false);

    // Reduces the log to the drawn texts and their sizes, as in "'ee' size=17", so positions and
    // colours do not matter here. The text is cut at the next quote, so the runs must not contain
    // one.
    const auto sizesDrawn = [&]
    {
        std::vector<std::string> drawn;
        for (const std::string& call : drawText(renderer, *text, false))
            if (call.rfind("drawText", 0) == 0)
            {
                const size_t quote = call.find('\'');
                const size_t size = call.find("size=");
                drawn.push_back(call.substr(quote, call.find('\'', quote + 1) - quote + 1) + " " +
                                call.substr(size, call.find(' ', size) - size));
            }
        return drawn;
    };

    layOutText(renderer, *text);
    ASSERT_EQ(text->getBlocks().size(), 6u) << blocksOf(*text);
    // The shadow first, the texts, then the bullets; the large bullet at 0.8
    // of the size.
    EXPECT_EQ(sizesDrawn(), (std::vector<std::string>{"'ee' size=17", "'aa ' size=17", "'bb ' size=17", "'cc ' size=17",
                                                      "'dd' size=17", "'ee' size=17", "'ff' size=17", "'●' size=13",
                                                      "'1.' size=17"}));

    // The layout is called directly here, as it needs options of its own, and this target stays
    // open for it. It is 640 wide, so the breakpoint would still apply without ignoreBreakpoints.
    auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 640, 480);
    SLayoutOptions options;
    options.ignoreBreakpoints = true;
    text->layout(&renderer, options, nullptr);
    // The breakpoint is still attached, but each run is back to its own size: 12, 10 and 20. The
    // round bullet is 0.8 of 12, cut down from 9.6 to 9.
    EXPECT_EQ(sizesDrawn(), (std::vector<std::string>{"'ee' size=10", "'aa bb cc dd' size=12", "'ee' size=10",
                                                      "'ff' size=20", "'●' size=9", "'1.' size=20"}));
}

TEST(RichTextDrawing, BlurredShadowIsPaddedOnEverySide)
{
    kem::test::RecordingRenderer renderer;
    RichText text;
    WebTextSpan* span = text.run("ab");
    TextStyle style = span->getOwnTextStyle();
    style.shadowColor = 0xff000000;
    // Enabled, offsets 2 and 3, blur 4.
    style.shadowData = 1 | (2 << 8) | (3 << 16) | (4 << 24);
    span->setTextStyle(style, nullptr);
    layOutText(renderer, *text);
    const std::vector<std::string> calls = drawText(renderer, *text, false);
    // Blur 4 is sigma 2, whose kernel reaches 6 pixels each way.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].rfind("createImage", 0), 0u);
    // The text is 16 by 14 pixels; 6 more on each side make the image 28 by 26.
    EXPECT_NE(calls[0].find(" 28x26 "), std::string::npos) << calls[0];
    // The image starts 6 pixels before the shadow's offset, at 2 - 6 = -4 and 3 - 6 = -3, so the
    // shadow itself lands at 2,3. Any call may be the one that draws it, as blurring can log
    // others before.
    bool drawnAtPad = false;
    for (const std::string& call : calls)
        drawnAtPad = drawnAtPad || call.rfind("drawImage -4,-3 ", 0) == 0;
    EXPECT_TRUE(drawnAtPad) << joined(calls);
}
} // namespace

namespace
{
TEST(RichTextCaret, MouseSelectsWordsAndDragsTheSelectionEnd)
{
    ScopedTestClocks clocks;
    kem::test::RecordingRenderer renderer;
    RichText text;
    text.run("a,word. b");
    layOutText(renderer, *text);
    // Double click inside "word" (characters 2 to 5, x 16 to 48).
    ASSERT_TRUE(text->selectWordAt(30, 5));
    // The comma before the word and the full stop after it are left out, and the caret goes to the
    // end of the selection.
    EXPECT_EQ(text->getSelectionStart(), 2);
    EXPECT_EQ(text->getSelectionEnd(), 6);
    EXPECT_EQ(text->getCaretPosition(), 6);
    EXPECT_TRUE(text->hitTestSelection(17, 5));
    EXPECT_FALSE(text->hitTestSelection(60, 5));

    // A press at x 9 puts the fixed end of the selection before the comma, at 1, and replaces the
    // selected word.
    ASSERT_TRUE(text->beginTextEditingAt(9, 5));
    EXPECT_TRUE(text->isMouseSelecting());
    // x 48 is the left edge of the full stop, position 6. One pixel further is the same position,
    // so the next call reports no change.
    EXPECT_TRUE(text->extendSelectionTo(48, 5, true));
    EXPECT_FALSE(text->extendSelectionTo(49, 5, true)) << "no change";
    text->endMouseSelection();
    // After the button is released a move to another character, here the space at 7, must leave
    // the selection as it was.
    EXPECT_FALSE(text->extendSelectionTo(60, 5, true));
    EXPECT_EQ(narrow(text->getSelectedText()), ",word");
}
} // namespace

} // namespace richtextlayouttest
