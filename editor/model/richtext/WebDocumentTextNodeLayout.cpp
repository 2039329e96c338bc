#include "model/richtext/WebDocumentTextNode.h"

#include "core/PixelRounding.h"
#include "core/platform/kemLongWorkStop.h"
#include "model/element/SLayoutOptions.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "model/richtext/InlineBoxReach.h"
#include "model/richtext/PublishedListNesting.h"
#include "model/richtext/SpacesKeptInBrowser.h"
#include "model/richtext/WebBulletListData.h"
#include "model/richtext/WebTextSpan.h"
#include "render/TextReach.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

using kem::f32;
using kem::f64;
using kem::s32;
using kem::u32;
using kem::u64;
using kem::core::array;
using kem::core::dimension2di;
using kem::core::position2di;
using kem::core::recti;
using kem::core::roundToInt;
using kem::core::stringw;
using kem::render::STextReach;
using kem::render::TextStyle;
using kem::render::WebRenderer;

using Block = WebDocumentTextNode::SUnbreakableTextBlock;

namespace
{

s32 alignmentOf(s32 flags)
{
    return WebDocumentTextNode::alignmentOfFlags(flags);
}

bool isBreakCharacter(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u' ' || (c >= 0x4E00 && c <= 0x9FFF);
}

bool isParagraphMark(char16_t c)
{
    return c == WebDocumentTextNode::LineFeed || c == WebDocumentTextNode::ListItemEnd;
}

bool hasParagraphMark(const stringw& text)
{
    const char16_t* units = text.c_str();
    return std::any_of(units, units + text.size(), isParagraphMark);
}

// Calls line(start, end) for each stretch of text between paragraph marks
// that is not empty, the marks left out.
template <typename Line> void forEachLine(const stringw& text, Line line)
{
    const u32 size = text.size();
    u32 start = 0;
    for (u32 i = 0; i <= size; ++i)
        if (i == size || isParagraphMark(text[i]))
        {
            if (i > start)
                line(start, i);
            start = i + 1;
        }
}

// The toolkit measures a text holding line feeds or list item ends as the
// lines it makes of it: as high as all of them, and its advances running on
// across the line ends. The layout puts each of those lines on a line of its
// own, so each is measured alone, the marks taking no room (as the line
// breaks of the published page take none); the run is one line high. Each
// line reaches as far above and below the baseline as the faces on it.
void measureRun(WebRenderer& renderer, const stringw& text, const TextStyle& style, f32& width, s32& height,
                array<f32>& advances, STextReach& reach)
{
    if (!hasParagraphMark(text))
    {
        renderer.measureText(text, style, width, height, advances, &reach);
        return;
    }
    width = 0.0f;
    height = 0;
    advances.set_used(text.size());
    std::fill(advances.begin(), advances.end(), 0.0f);
    reach.stretches.clear();
    array<f32> lineAdvances;
    STextReach lineReach;
    forEachLine(text,
                [&](u32 start, u32 end)
                {
                    f32 lineWidth = 0.0f;
                    s32 lineHeight = 0;
                    renderer.measureText(text.subString(static_cast<s32>(start), static_cast<s32>(end - start)), style,
                                         lineWidth, lineHeight, lineAdvances, &lineReach);
                    for (u32 i = 0; i < end - start && i < lineAdvances.size(); ++i)
                        advances[start + i] = lineAdvances[i];
                    width += lineWidth;
                    height = std::max(height, lineHeight);
                    reach.above = lineReach.above;
                    reach.below = lineReach.below;
                    reach.ascent = lineReach.ascent;
                    reach.descent = lineReach.descent;
                    reach.addStretchesOf(lineReach, start);
                });
    // Marks alone: the line of an empty paragraph.
    if (height == 0)
    {
        renderer.getFontReach(style, reach);
        height = reach.above + reach.below;
    }
}

s32 listItemOf(const WebHierarchicalElement* element)
{
    const WebHierarchicalElement* data = element->getBulletListData();
    return data ? static_cast<const WebBulletListData*>(data)->getBulletListItemId() : -1;
}

s32 indentOf(const WebHierarchicalElement* element)
{
    const WebHierarchicalElement* data = element->getBulletListData();
    return data ? static_cast<const WebBulletListData*>(data)->getIndent() : 0;
}

// The spaces and tabs that end a piece of a run and hang past the line's
// end in the browser, taking no room in it: the ordinary ones. Those the
// page writes as non-breaking spaces (spacesKeptInBrowser) take room like
// any character, so they end the hanging ones. Which those are is asked
// only where it decides whether a piece fits.
class HangingSpaces
{
public:
    HangingSpaces(const WebTextSpan& span, const stringw& text, const array<f32>& advances)
        : Span(span), Text(text), Advances(advances)
    {
    }

    // Whether units [start, end) of the run, width wide, fit with the pen at
    // penX before limit.
    bool fit(f32 penX, f32 width, f32 limit, u32 start, u32 end)
    {
        return penX + width <= limit || penX + (width - widthOf(start, end)) <= limit;
    }

private:
    f32 widthOf(u32 start, u32 end)
    {
        f32 width = 0.0f;
        for (u32 i = end; i > start && (Text[i - 1] == u' ' || Text[i - 1] == u'\t'); --i)
        {
            if (Text[i - 1] == u' ' && kept()[i - 1])
                break;
            width += Advances[i - 1];
        }
        return width;
    }
    const std::vector<bool>& kept()
    {
        if (Kept.size() != Text.size())
            Kept = spacesKeptInBrowser(Span);
        return Kept;
    }

    const WebTextSpan& Span;
    const stringw& Text;
    const array<f32>& Advances;
    std::vector<bool> Kept;
};

// Places a block of text width wide with the pen at penX: at the whole
// pixels nearest to where the browser puts its start and its end, so that
// blocks side by side meet.
void placeAtPen(Block& block, f32 penX, f32 width)
{
    block.x = roundToInt(penX);
    block.width = roundToInt(penX + width) - block.x;
    block.endsPastWidth = penX + width > static_cast<f32>(block.x + block.width) + 1e-3f;
}

// Makes block show units [start, start + length) of the run's measurement.
void setBlockText(Block& block, const WebTextSpan::SMeasurement& measured, u32 start, u32 length)
{
    block.measured = measured.units.get();
    block.runOffset = start;
    block.unitCount = length;
}

// The block's alignment as the line aligner reads it.
s32 blockAlignment(Block& block)
{
    if (block.span)
        return alignmentOf(block.span->getTextStyle(true).flags);
    if (block.element)
        return block.element->getAlignmentWhenAnchoredInText();
    return TextStyle::AlignLeft;
}
} // namespace

void WebDocumentTextNode::numberListItem(array<SIdentationTracking>& stack, const WebBulletListData& data)
{
    const s32 level = data.getBulletLevel();
    if (stack.empty())
        stack.push_back({0, level});
    if (stack.getLast().level == level)
    {
        ++stack.getLast().itemNumber;
    }
    else if (stack.getLast().level < level)
    {
        stack.push_back({1, level});
    }
    else
    {
        while (!stack.empty() && stack.getLast().level > level)
            stack.erase(stack.size() - 1);
        if (!stack.empty() && stack.getLast().level == level)
            ++stack.getLast().itemNumber;
        else
            stack.push_back({1, level});
    }
    // An ordered list interrupted by unordered items of its level counts
    // again from 1.
    if (data.isUnordered())
        stack.getLast().itemNumber = 0;
}

// The line breaker's state (all pixels relative to the element).
struct WebDocumentTextNode::SLineState
{
    s32 insets[4] = {0, 0, 0, 0};
    s32 layoutWidth = 0;
    // At fractions of a pixel, as the browser places text; blocks stand at
    // the whole pixel nearest.
    f32 penX = 0.0f;
    // The line's top at the whole pixel nearest to where the browser puts
    // it: lines of a set line height may be a fraction of a pixel high.
    s32 penY = 0;
    f64 exactPenY = 0.0;
    // The tallest element on the line.
    s32 lineHeight = 0;
    // How far the line's text reaches above and below the baseline its
    // blocks share.
    s32 textAbove = 0;
    f32 textBelow = 0.0f;
    s32 blocksOnLine = 0;
    s32 lineNumber = 0;
    s32 characterIndex = 0;
    s32 leftMargin = 0;
    s32 rightLimit = 0;
    s32 leftFloatBottom = 0;
    s32 rightFloatBottom = 0;
    s32 currentAlignment = std::numeric_limits<s32>::max();
    s32 currentListItem = -1;
    // The font size of the list the current item stands in on the page.
    s32 listPoints = 0;
    // The list indent already in penX on this line: a second run of a list
    // item that starts a line after a line feed must not indent again.
    s32 indentApplied = 0;
    array<SIdentationTracking> numbering;

    void applyIndent(s32 indent)
    {
        penX += indent - indentApplied;
        indentApplied = indent;
    }

    // How far the strut of the run being placed reaches above and below
    // the baseline: the paragraph font's, in a list item the list's font's.
    s32 strutAbove = 0;
    s32 strutBelow = 0;

    // Takes a block of text reaching that far above and below its baseline
    // onto the line: the line is as high as the inline boxes on it and the
    // strut make it.
    void addText(const SInlineBoxReach& box)
    {
        textAbove = std::max({textAbove, box.above, strutAbove});
        textBelow = std::max({textBelow, box.below, static_cast<f32>(strutBelow)});
    }

    f64 exactHeight() const { return std::max<f64>(lineHeight, static_cast<f64>(textAbove) + textBelow); }
    // The line's height so far, in whole pixels.
    s32 height() const { return std::max(lineHeight, textAbove + roundToInt(textBelow)); }
};

s32 WebDocumentTextNode::alignmentOfFlags(s32 flags)
{
    if (flags & TextStyle::AlignRight)
        return TextStyle::AlignRight;
    if (flags & TextStyle::AlignCenter)
        return TextStyle::AlignCenter;
    if (flags & TextStyle::Justify)
        return TextStyle::Justify;
    return TextStyle::AlignLeft;
}

void WebDocumentTextNode::getContentInsets(s32 (&insets)[4]) const
{
    for (s32 i = 0; i < 4; ++i)
        insets[i] = Padding[i];
    if (BorderMode == EBRD_NONE || boxSizingMode() != 1)
        return;
    s32 border[4];
    getBorderInsets(border);
    for (s32 i = 0; i < 4; ++i)
        insets[i] += border[i];
}

void WebDocumentTextNode::layout(WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent)
{
    if (!options.finalPass)
    {
        layoutSelf(renderer, options, parent);
        layoutText(renderer, options);
    }
    if (isVisible())
        layoutChildren(renderer, options);
    else
        invalidateChildrenLayout();
    if (options.finalPass)
        return;

    // The lines were broken with the anchored elements' sizes of the last
    // pass: when one has changed since, the lines are wrong until another.
    for (const SUnbreakableTextBlock& block : Blocks)
    {
        if (!block.element)
            continue;
        dimension2di size = block.element->getLayoutSize();
        if (block.isFloating() && block.element->isVisible())
        {
            const s32* margin = block.element->getMargin();
            size.Width += margin[0] + margin[2];
            size.Height += margin[1] + margin[3];
        }
        if (size.Width != block.width || size.Height != block.height)
            options.anotherPassNeeded = true;
    }

    // An automatic size grows around the text too (computeFlowChildrenBounds);
    // when that changes the bounds, the page lays out once more.
    const recti remembered = FlowChildrenBounds;
    relayoutAutoSize(renderer, options, parent);
    if (FlowChildrenBounds != remembered && boundsChangeNeedsAnotherPass())
        options.anotherPassNeeded = true;
    updateCaretRect();
}

void WebDocumentTextNode::computeFlowChildrenBounds()
{
    WebDocumentNode::computeFlowChildrenBounds();
    s32 size[2];
    getTextContentSize(size, true);
    FlowChildrenBounds.addInternalPoint(LayoutPos.X, LayoutPos.Y);
    FlowChildrenBounds.addInternalPoint(LayoutPos.X + size[0], LayoutPos.Y + size[1]);
}

void WebDocumentTextNode::newLine(SLineState& state, s32 lineHeight, s32 indent) const
{
    state.exactPenY += state.exactHeight();
    state.penY = roundToInt(state.exactPenY);
    ++state.lineNumber;
    state.blocksOnLine = 0;
    state.lineHeight = lineHeight;
    state.textAbove = 0;
    state.textBelow = 0.0f;
    if (state.leftFloatBottom < state.penY)
        state.leftMargin = state.insets[0];
    if (state.rightFloatBottom < state.penY)
        state.rightLimit = state.layoutWidth - state.insets[2];
    state.penX = state.insets[0] + indent;
    if (state.leftMargin > state.insets[0] && state.penY < state.leftFloatBottom)
        state.penX = state.leftMargin + indent;
    state.indentApplied = indent;
}

s32 WebDocumentTextNode::fontSizeOverrideFor(WebRenderer* renderer, const SLayoutOptions& options) const
{
    if (options.ignoreBreakpoints || !renderer)
        return -1;
    const auto* breakPoints = static_cast<const WebBreakPointDataContainer*>(getBreakPointData());
    if (!breakPoints)
        return -1;
    s32 viewWidth = 0;
    s32 viewHeight = 0;
    renderer->getTargetSize(viewWidth, viewHeight);
    return breakPoints->getFontSizeFor(viewWidth);
}

const TextStyle& WebDocumentTextNode::runStyle(WebTextSpan& span, s32 fontSizeOverride, TextStyle& overridden)
{
    const TextStyle& style = span.getTextStyle(true);
    if (fontSizeOverride == -1)
        return style;
    overridden = style;
    overridden.size = fontSizeOverride;
    return overridden;
}

void WebDocumentTextNode::measureTextsAhead(WebRenderer* renderer, const SLayoutOptions& options)
{
    if (!renderer || !isVisibleInLayout(options))
        return;
    const s32 fontSizeOverride = fontSizeOverrideFor(renderer, options);
    TextStyle overridden;
    for (WebHierarchicalElement* child : getChildren())
        if (WebTextSpan* span = asTextSpan(child))
        {
            const stringw& text = span->getText();
            const TextStyle& style = runStyle(*span, fontSizeOverride, overridden);
            if (text.empty() || span->getMeasurement().isOf(text, style, renderer))
                continue;
            if (!hasParagraphMark(text))
            {
                renderer->measureTextAhead(text, style);
                continue;
            }
            // As measured: line by line.
            forEachLine(text,
                        [&](u32 start, u32 end) {
                            renderer->measureTextAhead(
                                text.subString(static_cast<s32>(start), static_cast<s32>(end - start)), style);
                        });
        }
    WebDocumentNode::measureTextsAhead(renderer, options);
}

void WebDocumentTextNode::layoutText(WebRenderer* renderer, SLayoutOptions& options)
{
    if (!isVisible())
        return;

    const s32 fontSizeOverride = fontSizeOverrideFor(renderer, options);

    STextLayoutInputs inputs;
    getContentInsets(inputs.insets);
    inputs.layoutSize = LayoutSize;
    inputs.placementHeight = getTextPlacementHeight();
    inputs.fontSizeOverride = fontSizeOverride;
    inputs.verticalPlacement = getVerticalTextPlacement();
    inputs.lineBreaks = allowsLineBreaks();
    inputs.wordWrap = allowsWordWrap();
    measureStrut(renderer, inputs.strutAbove, inputs.strutBelow);
    // A page laid out again for each publishing run, or again in the next
    // pass of one layout, mostly has texts nothing changed in since.
    if (keepsLastTextLayout(renderer, inputs))
        return;
    SLaidOutState& laidOut = laidOutState();
    laidOut.inputs = inputs;
    // The old blocks are not read again, only overwritten: what they showed
    // may go. The room stays for the next runs, as the blocks' does.
    laidOut.runs.set_used(0);
    laidOut.elements.set_used(0);
    laidOut.bullets.set_used(0);
    bool keepable = true;

    // The new blocks replace the last layout's one by one in the same array;
    // the rest go at the end. A fresh array for each layout of tens of
    // thousands of text elements cost an allocation, a copy of every block
    // and a free each.
    u32 placed = 0;
    const auto place = [this, &placed](const Block& block)
    {
        if (placed < Blocks.size())
            Blocks[placed] = block;
        else
            Blocks.push_back(block);
        ++placed;
    };
    SLineState state;
    std::copy(std::begin(inputs.insets), std::end(inputs.insets), state.insets);
    state.layoutWidth = LayoutSize.Width;
    state.penX = state.insets[0];
    state.penY = state.insets[1];
    state.exactPenY = state.insets[1];
    state.leftMargin = state.insets[0];
    state.rightLimit = state.layoutWidth - state.insets[2];
    state.leftFloatBottom = state.insets[1];
    state.rightFloatBottom = state.insets[1];
    laidOut.itemStruts.set_used(0);
    PublishedListNesting listNesting;
    const bool lineBreaks = inputs.lineBreaks;
    const bool wordWrap = inputs.wordWrap;
    TextStyle overriddenStyle;
    for (WebHierarchicalElement* child : getChildren())
    {
        // A page stopped half laid out is never shown: the program ends.
        if (kem::platform::isLongWorkStopRequested())
            break;
        listNesting.follow(child);
        const s32 listPoints = listNesting.listPoints();
        if (WebDocumentNode* element = asFlowElement(child))
        {
            keepable = false;
            const dimension2di size = element->getLayoutSize();
            s32 boxWidth = size.Width;
            s32 boxHeight = size.Height;
            if (element->isVisible())
            {
                const s32* margin = element->getMargin();
                boxWidth += margin[0] + margin[2];
                boxHeight += margin[1] + margin[3];
            }
            const s32 indent = indentOf(element);
            if (state.blocksOnLine == 0)
                state.applyIndent(indent);

            laidOut.elements.push_back(kem::RefPtr<WebHierarchicalElement>::share(element));
            Block block;
            block.element = element;
            block.startIndex = state.characterIndex;
            if (element->isFloating())
            {
                s32 x = 0;
                s32 y = 0;
                // The pen already stands right of the left floats: their
                // width is not counted a second time.
                const bool fits = state.penX + boxWidth <= state.rightLimit;
                if (element->getFloat() == 1)
                {
                    if (!fits)
                    {
                        x = state.insets[0];
                        y = std::max(state.leftFloatBottom, state.penY + state.height());
                        state.leftMargin = state.insets[0] + boxWidth;
                    }
                    else
                    {
                        x = state.leftMargin;
                        y = state.penY;
                        state.penX += boxWidth;
                        state.leftMargin += boxWidth;
                    }
                    for (u32 i = 0; i < placed; ++i)
                        if (!Blocks[i].isFloating() && Blocks[i].y >= y)
                            Blocks[i].x += boxWidth;
                    state.leftFloatBottom = std::max(state.leftFloatBottom, y + boxHeight);
                    block.floatSide = 1;
                }
                else
                {
                    if (!fits)
                    {
                        state.rightLimit = state.layoutWidth - state.insets[2] - boxWidth;
                        x = std::max(state.leftMargin, state.rightLimit);
                        y = std::max(state.rightFloatBottom, state.penY + state.height());
                    }
                    else
                    {
                        x = state.rightLimit - boxWidth;
                        y = state.penY;
                        state.rightLimit -= boxWidth;
                    }
                    state.rightFloatBottom = std::max(state.rightFloatBottom, y + boxHeight);
                    block.floatSide = 2;
                }
                block.x = x;
                block.y = y;
                block.width = boxWidth;
                block.height = boxHeight;
            }
            else
            {
                const bool fits = state.penX + boxWidth <= state.rightLimit;
                const s32 alignment = element->getAlignmentWhenAnchoredInText();
                const s32 item = listItemOf(element);
                const bool wrap = !fits && lineBreaks && wordWrap;
                if (state.blocksOnLine > 0 &&
                    (wrap || alignment != state.currentAlignment || item != state.currentListItem))
                    newLine(state, boxHeight, indent);
                state.currentAlignment = alignment;
                state.currentListItem = item;
                block.x = roundToInt(state.penX);
                block.y = state.penY;
                block.width = size.Width;
                block.height = size.Height;
                state.penX += boxWidth;
                ++state.blocksOnLine;
                state.lineHeight = std::max(state.lineHeight, boxHeight);
            }
            block.line = state.lineNumber;
            element->setLayoutPos(position2di(LayoutPos.X + block.x, LayoutPos.Y + block.y));
            place(block);
            ++state.characterIndex;
            continue;
        }

        WebTextSpan* span = asTextSpan(child);
        if (!span)
            continue;

        const TextStyle& style = runStyle(*span, fontSizeOverride, overriddenStyle);

        const WebBulletListData* data = span->getListData();
        keepable = keepable && !data;
        const s32 indent = data ? data->getIndent() : 0;
        const s32 item = data ? data->getBulletListItemId() : -1;
        const s32 alignment = alignmentOf(style.flags);
        if (state.blocksOnLine > 0 && (alignment != state.currentAlignment || item != state.currentListItem))
            newLine(state, 0, indent);
        else if (state.blocksOnLine == 0)
            state.applyIndent(indent);

        const bool newItem = data && item != state.currentListItem;
        if (!data)
        {
            state.strutAbove = inputs.strutAbove;
            state.strutBelow = inputs.strutBelow;
        }
        else if (newItem || listPoints != state.listPoints)
        {
            measureItemStrut(renderer, item, listPoints, state.strutAbove, state.strutBelow);
        }
        state.listPoints = listPoints;
        if (!data)
            state.numbering.clear();
        if (newItem)
            numberListItem(state.numbering, *data);
        state.currentAlignment = alignment;
        state.currentListItem = item;

        const bool hasHyperlink = span->getHyperlink() != nullptr;
        // Goes with the run's first block, when it gets one.
        SListBullet bullet;
        if (newItem)
        {
            char16_t symbol = data->getBulletCharacterSymbol();
            if (data->getBulletLevel() > 1 && symbol == WebDocumentTextNode::LargeBullet)
                symbol =
                    data->getBulletLevel() == 2 ? WebDocumentTextNode::WhiteBullet : WebDocumentTextNode::SquareBullet;
            bullet.text += symbol;
            if (!data->isUnordered() && !state.numbering.empty())
            {
                bullet.text = stringw(state.numbering.getLast().itemNumber);
                bullet.text += u'.';
            }
            s32 spaceWidth = 0;
            s32 spaceHeight = 0;
            if (renderer)
                renderer->getTextSize(stringw(u"  "), style, spaceWidth, spaceHeight);
            bullet.width = spaceWidth + 7;
        }

        // Measured once per text and style; pieces reuse the advances.
        WebTextSpan::SMeasurement& measured = span->getMeasurement();
        const stringw& text = span->getText();
        if (!measured.isOf(text, style, renderer))
        {
            // Blocks of the last layout may still show the old one.
            measured.units = kem::RefPtr<MeasuredRunText>::adopt(new MeasuredRunText);
            measured.units->text = text;
            measured.style = style;
            measured.rendererSerial = renderer ? renderer->getMeasuringSerial() : 0;
            measured.width = 0.0f;
            measured.height = 0;
            if (renderer)
            {
                STextReach& reach = measured.units->reach;
                if (text.empty())
                {
                    renderer->getFontReach(style, reach);
                    measured.height = reach.above + reach.below;
                }
                else
                {
                    measureRun(*renderer, text, style, measured.width, measured.height, measured.units->advances,
                               reach);
                }
            }
            // A renderer without a target measures nothing; try again next time.
            measured.valid = measured.height > 0;
        }
        const array<f32>& advances = measured.units->advances;
        const STextReach& reach = measured.units->reach;
        if (advances.size() != text.size())
            measured.units->advances.set_used(text.size());
        laidOut.runs.push_back({kem::RefPtr<const WebHierarchicalElement>::share(span),
                                kem::RefPtr<const MeasuredRunText>::share(measured.units.get()), measured.width,
                                measured.height, style.flags, style.lineHeight, hasHyperlink});

        const bool hasLineFeed = text.findFirst(LineFeed) >= 0;
        HangingSpaces hanging(*span, text, advances);
        const bool fits =
            !wordWrap || hanging.fit(state.penX, measured.width, static_cast<f32>(state.rightLimit), 0, text.size());
        if ((fits && !hasLineFeed) || !lineBreaks)
        {
            Block block;
            block.span = span;
            block.hasHyperlink = hasHyperlink;
            setBlockText(block, measured, 0, text.size());
            placeAtPen(block, state.penX, measured.width);
            const SInlineBoxReach box = inlineBoxReach(reach, 0, text.size(), style);
            block.y = state.penY;
            block.height = box.above + roundToInt(box.below);
            block.baseline = box.above;
            block.startIndex = state.characterIndex;
            block.line = state.lineNumber;
            state.penX += measured.width;
            ++state.blocksOnLine;
            state.addText(box);
            state.characterIndex += static_cast<s32>(text.size());
            if (newItem)
            {
                bullet.block = placed;
                laidOut.bullets.push_back(std::move(bullet));
            }
            place(block);
            continue;
        }

        bool previousEndedWithLineFeed = false;
        const u32 size = text.size();
        // A run cut into words makes a block for each: room for them at once
        // (and for as many again), rather than doubling up to it block by
        // block.
        u32 pieces = 1;
        for (u32 i = 0; i < size; ++i)
            pieces += isBreakCharacter(text[i]) ? 1 : 0;
        if (placed + pieces > Blocks.allocated_size())
            Blocks.reallocate(std::max(placed + pieces, 2 * Blocks.allocated_size()));
        if (newItem && size > 0)
        {
            bullet.block = placed;
            laidOut.bullets.push_back(std::move(bullet));
        }
        for (u32 start = 0; start < size;)
        {
            u32 end = start;
            while (end < size && !isBreakCharacter(text[end]))
                ++end;
            if (end < size)
                ++end;
            f32 width = 0.0f;
            for (u32 i = start; i < end; ++i)
                width += advances[i];
            // A piece reaches only as far as the faces drawing its own
            // characters: a word of a fallback face makes its line taller,
            // not the run's other lines.
            const SInlineBoxReach box = inlineBoxReach(reach, start, end, style);

            bool wrapped = false;
            if (previousEndedWithLineFeed ||
                (wordWrap && state.blocksOnLine > 0 &&
                 !hanging.fit(state.penX, width, static_cast<f32>(state.rightLimit), start, end)))
            {
                wrapped = !previousEndedWithLineFeed;
                newLine(state, 0, indent);
            }
            Block block;
            block.span = span;
            block.hasHyperlink = hasHyperlink;
            setBlockText(block, measured, start, end - start);
            placeAtPen(block, state.penX, width);
            block.y = state.penY;
            block.height = box.above + roundToInt(box.below);
            block.baseline = box.above;
            block.startIndex = state.characterIndex;
            block.line = state.lineNumber;
            block.startsWrappedLine = wrapped;
            state.penX += width;
            ++state.blocksOnLine;
            state.addText(box);
            state.characterIndex += static_cast<s32>(end - start);
            previousEndedWithLineFeed = text[end - 1] == LineFeed;
            place(block);
            start = end;
        }
        if (previousEndedWithLineFeed)
            newLine(state, 0, indent);
    }

    Blocks.erase(placed, Blocks.size() - placed);
    onTextLaidOut();
    alignLines();
    laidOut.kept = keepable;
}

void WebDocumentTextNode::measureStrut(WebRenderer* renderer, s32& above, s32& below)
{
    above = 0;
    below = 0;
    const std::optional<TextStyle> font = getParagraphFont();
    if (!renderer || !font)
        return;
    SLaidOutState& laidOut = laidOutState();
    const kem::u64 serial = renderer->getMeasuringSerial();
    if (!laidOut.strutFont || !sameLook(*laidOut.strutFont, *font) || laidOut.strutSerial != serial)
    {
        STextReach reach;
        renderer->getFontReach(*font, reach);
        laidOut.strutFont = font;
        laidOut.strutSerial = serial;
        laidOut.strutAbove = reach.above;
        laidOut.strutBelow = reach.below;
    }
    above = laidOut.strutAbove;
    below = laidOut.strutBelow;
}

void WebDocumentTextNode::measureItemStrut(WebRenderer* renderer, s32 item, s32 points, s32& above, s32& below)
{
    above = 0;
    below = 0;
    SLaidOutState& laidOut = laidOutState();
    // Most lists of a text share a size: measured once.
    const SLaidOutState::SItemStrut* same = nullptr;
    for (const SLaidOutState::SItemStrut& strut : laidOut.itemStruts)
        if (strut.points == points)
            same = &strut;
    if (same)
    {
        above = same->above;
        below = same->below;
    }
    else if (renderer && points > 0)
    {
        TextStyle font;
        font.fontFamily = BrowserStandardFamily;
        font.size = points;
        STextReach reach;
        renderer->getFontReach(font, reach);
        above = reach.above;
        below = reach.below;
    }
    laidOut.itemStruts.push_back({item, points, above, below});
}

void WebDocumentTextNode::strutOf(const Block& block, s32& above, s32& below) const
{
    above = 0;
    below = 0;
    if (!LaidOut)
        return;
    const s32 item = block.span ? block.span->getListItemId() : -1;
    if (item == -1)
    {
        above = LaidOut->inputs.strutAbove;
        below = LaidOut->inputs.strutBelow;
        return;
    }
    for (const SLaidOutState::SItemStrut& strut : LaidOut->itemStruts)
        if (strut.item == item)
        {
            above = strut.above;
            below = strut.below;
        }
}

WebDocumentTextNode::SLaidOutState& WebDocumentTextNode::laidOutState()
{
    if (!LaidOut)
        LaidOut = std::make_unique<SLaidOutState>();
    return *LaidOut;
}

const kem::core::array<WebDocumentTextNode::SListBullet>& WebDocumentTextNode::getBullets() const
{
    static const kem::core::array<SListBullet> none;
    return LaidOut ? LaidOut->bullets : none;
}

bool WebDocumentTextNode::keepsLastTextLayout(WebRenderer* renderer, const STextLayoutInputs& inputs)
{
    if (!LaidOut || !LaidOut->kept || !(inputs == LaidOut->inputs))
        return false;
    const kem::core::array<SLaidOutRun>& laidOutRuns = LaidOut->runs;
    u32 run = 0;
    for (WebHierarchicalElement* child : getChildren())
    {
        if (asFlowElement(child))
            return false;
        WebTextSpan* span = asTextSpan(child);
        if (!span)
            continue;
        if (run >= laidOutRuns.size())
            return false;
        const SLaidOutRun& laidOut = laidOutRuns[run++];
        if (laidOut.span.get() != span || span->getListData() ||
            (span->getHyperlink() != nullptr) != laidOut.hasHyperlink)
            return false;
        // As the line breaking reads it, without a copy unless the size is
        // overridden.
        const TextStyle& effective = span->getTextStyle(true);
        TextStyle overridden;
        const TextStyle* style = &effective;
        if (inputs.fontSizeOverride != -1)
        {
            overridden = effective;
            overridden.size = inputs.fontSizeOverride;
            style = &overridden;
        }
        const WebTextSpan::SMeasurement& measured = span->getMeasurement();
        if (!measured.isOf(span->getText(), *style, renderer) || measured.units.get() != laidOut.measured.get() ||
            measured.width != laidOut.width || measured.height != laidOut.height || style->flags != laidOut.flags ||
            style->lineHeight != laidOut.lineHeight)
            return false;
    }
    return run == laidOutRuns.size();
}

void WebDocumentTextNode::alignLines()
{
    s32 insets[4];
    getContentInsets(insets);
    const s32 width = LayoutSize.Width;
    const u32 count = Blocks.size();
    u32 i = 0;
    while (i < count)
    {
        while (i < count && Blocks[i].isFloating())
            ++i;
        if (i >= count)
            break;
        const u32 first = i;
        const s32 line = Blocks[first].line;
        u32 lastInFlow = first;
        s32 top = std::numeric_limits<s32>::max();
        s32 bottom = std::numeric_limits<s32>::min();
        s32 textAbove = 0;
        s32 textBelow = 0;
        u32 end = first;
        for (; end < count && Blocks[end].line == line; ++end)
        {
            const Block& block = Blocks[end];
            if (block.isFloating())
                continue;
            lastInFlow = end;
            top = std::min(top, block.y);
            bottom = std::max(bottom, block.y + block.height);
            if (block.span)
            {
                s32 strutAbove = 0;
                s32 strutBelow = 0;
                strutOf(block, strutAbove, strutBelow);
                textAbove = std::max({textAbove, block.baseline, strutAbove});
                textBelow = std::max({textBelow, block.height - block.baseline, strutBelow});
            }
        }
        // The text stands on one baseline: the line reaches as high above it
        // and as deep below it as any of its blocks and the strut.
        bottom = std::max(bottom, top + textAbove + textBelow);
        const s32 lineStart = Blocks[first].x;
        const s32 lineEnd = Blocks[lastInFlow].x + Blocks[lastInFlow].width;
        const s32 alignment = blockAlignment(Blocks[first]);

        s32 leftLimit = insets[0];
        s32 rightLimit = width - insets[2];
        if (alignment != TextStyle::AlignLeft)
        {
            for (const Block& floating : Blocks)
            {
                if (!floating.isFloating() || !(floating.y < bottom && top < floating.y + floating.height))
                    continue;
                if (floating.floatSide == 1)
                    leftLimit = std::max(leftLimit, floating.x + floating.width);
                else
                    rightLimit = std::min(rightLimit, floating.x);
            }
        }
        const s32 freeWidth = (rightLimit - leftLimit) - (lineEnd - lineStart);
        const s32 blocksInLine = static_cast<s32>(end - first);
        if (alignment == TextStyle::AlignRight || alignment == TextStyle::AlignCenter)
        {
            const s32 shift = alignment == TextStyle::AlignRight ? freeWidth : freeWidth / 2;
            for (u32 k = first; k < end; ++k)
                if (!Blocks[k].isFloating())
                    Blocks[k].x += shift;
        }
        else if (alignment == TextStyle::Justify && end < count && Blocks[end].startsWrappedLine && blocksInLine >= 2)
        {
            const s32 share = static_cast<s32>(static_cast<f32>(freeWidth) / static_cast<f32>(blocksInLine - 1));
            const s32 remainder = freeWidth - (blocksInLine - 1) * share;
            for (u32 k = first + 1; k < end; ++k)
                if (!Blocks[k].isFloating())
                    Blocks[k].x += static_cast<s32>(k - first) * share + remainder;
        }

        // A block alone on its line stands at its top unless the strut
        // reaches higher than its text.
        for (u32 k = first; k < end; ++k)
        {
            Block& block = Blocks[k];
            if (block.isFloating())
                continue;
            if (block.span)
            {
                block.y = bottom - textBelow - block.baseline;
                continue;
            }
            const s32 vertical = block.element ? block.element->getVerticalAlignment() : 1;
            if (vertical == 0)
                block.y = top;
            else if (vertical == 1)
                block.y = bottom - block.height;
            else if (vertical == 2)
                block.y = top + (bottom - block.height - top) / 2;
        }
        i = end;
    }

    const s32 placement = getVerticalTextPlacement();
    s32 content[2];
    getTextContentSize(content, false);
    if (placement != 0 && content[1] != 0)
    {
        const s32 height = getTextPlacementHeight();
        const s32 offset = placement == 1 ? getCentredTextOffset(height, content[1]) : height - content[1];
        for (Block& block : Blocks)
            block.y += offset;
    }

    for (Block& block : Blocks)
    {
        if (!block.element)
            continue;
        const s32* margin = block.element->getMargin();
        block.element->setLayoutPos(position2di(LayoutPos.X + block.x + margin[0], LayoutPos.Y + block.y + margin[1]));
        block.x += margin[0];
        block.y += margin[1];
    }
}

void WebDocumentTextNode::getTextContentSize(s32 (&out)[2], bool withPadding) const
{
    out[0] = 0;
    out[1] = 0;
    if (!Blocks.empty())
    {
        s32 minX = std::numeric_limits<s32>::max();
        s32 minY = std::numeric_limits<s32>::max();
        s32 maxX = std::numeric_limits<s32>::min();
        s32 maxY = std::numeric_limits<s32>::min();
        // A line of text smaller than its strut's font (the paragraph's or
        // the list's) reaches as far as that strut, past its blocks.
        for (const Block& block : Blocks)
        {
            minX = std::min(minX, block.x);
            minY = std::min(minY, block.y);
            maxX = std::max(maxX, block.x + block.width + (block.endsPastWidth ? 1 : 0));
            maxY = std::max(maxY, block.y + block.height);
            if (block.span)
            {
                s32 strutAbove = 0;
                s32 strutBelow = 0;
                strutOf(block, strutAbove, strutBelow);
                minY = std::min(minY, block.y + block.baseline - strutAbove);
                maxY = std::max(maxY, block.y + block.baseline + strutBelow);
            }
        }
        out[0] = maxX - minX;
        out[1] = maxY - minY;
    }
    if (withPadding)
    {
        // Both full insets: an automatic size that left out the left border
        // would wrap the last word of its own text.
        s32 insets[4];
        getContentInsets(insets);
        out[0] += insets[0] + insets[2];
        out[1] += insets[1] + insets[3];
    }
}

recti WebDocumentTextNode::getTextBoundingRect() const
{
    const position2di p = LayoutPos;
    recti bounds(p.X, p.Y, p.X, p.Y);
    const recti caret = getEndCaretRect(nullptr);
    bounds.addInternalRect(recti(caret.x1 + p.X, caret.y1 + p.Y, caret.x2 + p.X + 1, caret.y2 + p.Y));
    for (const Block& block : Blocks)
        bounds.addInternalRect(
            recti(block.x + p.X, block.y + p.Y, block.x + block.width + p.X, block.y + block.height + p.Y));
    if (TextLength == 0 && bounds.getWidth() < MinimumEmptyWidth)
    {
        const s32 flags = DefaultTextStyle.flags;
        if ((flags & TextStyle::AlignRight) || !(flags & TextStyle::AlignCenter))
        {
            bounds.x2 += MinimumEmptyWidth;
        }
        else
        {
            bounds.x1 -= MinimumEmptyWidth / 2;
            bounds.x2 += MinimumEmptyWidth / 2;
        }
    }
    return bounds;
}

// --- caret geometry ---

recti WebDocumentTextNode::getEndCaretRect(s32* line) const
{
    s32 insets[4];
    getContentInsets(insets);
    if (!Blocks.empty())
    {
        const Block& last = Blocks.getLast();
        s32 x = last.x + last.width;
        recti caret(x, last.y, x, last.y + last.height);
        s32 caretLine = last.line;
        if (!last.text().empty() && last.text().back() == LineFeed)
        {
            caret.y1 += last.height;
            caret.y2 += last.height;
            ++caretLine;
            const s32 alignment = last.span ? alignmentOf(last.span->getOwnTextStyle().flags) : TextStyle::AlignLeft;
            x = alignment == TextStyle::AlignCenter  ? LayoutSize.Width / 2
                : alignment == TextStyle::AlignRight ? LayoutSize.Width - 1
                                                     : insets[0];
            caret.x1 = x;
            caret.x2 = x;
        }
        if (line)
            *line = caretLine;
        return caret;
    }
    recti caret(insets[0], insets[1], insets[0],
                insets[1] + static_cast<s32>(static_cast<kem::f64>(DefaultTextStyle.size) * 1.3333));
    const s32 placement = getVerticalTextPlacement();
    const s32 height = LayoutSize.Height;
    if (placement == 1)
    {
        const s32 offset = (height + caret.y1 - caret.y2) / 2;
        caret.y1 += offset;
        caret.y2 += offset;
    }
    else if (placement == 2)
    {
        const s32 oldBottom = caret.y2;
        caret.y2 = height + caret.y1;
        caret.y1 += height + caret.y1 - oldBottom;
    }
    if (getDefaultAlignment() == TextStyle::AlignCenter)
    {
        caret.x1 += LayoutSize.Width / 2;
        caret.x2 += LayoutSize.Width / 2;
    }
    if (line)
        *line = 0;
    return caret;
}

void WebDocumentTextNode::updateCaretRect()
{
    CaretRect = recti(1, 0, 1, 14);
    CaretColor = DefaultTextStyle.color;
    CaretLine = 0;
    s32 index = 0;
    bool found = false;
    for (const Block& block : Blocks)
    {
        const s32 length = block.length();
        if (!found && block.span)
            CaretColor = block.span->getOwnTextStyle().color;
        if (!found && CaretPosition >= index && CaretPosition < index + length)
        {
            const s32 x = block.x + block.offsetOf(static_cast<u32>(CaretPosition - index));
            CaretRect = recti(x, block.y, x, block.y + block.height);
            CaretLine = block.line;
            found = true;
        }
        index += length;
    }
    // The children, not the blocks: an edit since the last layout changed
    // the length, and the caret must stay clamped to the real text.
    TextLength = countCharacters();
    if (!found && CaretPosition == index)
        CaretRect = getEndCaretRect(&CaretLine);
}

s32 WebDocumentTextNode::SUnbreakableTextBlock::offsetOf(u32 units) const
{
    const std::span<const f32> all = advances();
    f32 offset = 0.0f;
    for (u32 i = 0; i < units && i < all.size(); ++i)
        offset += all[i];
    return roundToInt(offset);
}

bool WebDocumentTextNode::hitTestCharacter(s32 x, s32 y, s32& index) const
{
    const s32 px = x - LayoutPos.X;
    const s32 py = y - LayoutPos.Y;
    const Block* candidate = nullptr;
    for (u32 k = 0; k < Blocks.size(); ++k)
    {
        const Block& block = Blocks[k];
        const bool atHeight = py >= block.y && py < block.y + block.height;
        if (atHeight && px >= block.x && px < block.x + block.width)
        {
            s32 count = 0;
            f32 advance = 0.0f;
            const std::span<const f32> advances = block.advances();
            for (u32 i = 0; i < advances.size(); ++i)
            {
                advance += advances[i];
                if (block.x + roundToInt(advance) > px)
                    break;
                count = static_cast<s32>(i) + 1;
            }
            index = block.startIndex + count;
            return true;
        }
        if (atHeight)
        {
            const bool firstOfLine = k == 0 || Blocks[k - 1].line != block.line;
            if (px < block.x && firstOfLine)
            {
                index = block.startIndex;
                return true;
            }
            candidate = &block;
        }
        else if (block.y + block.height <= py)
        {
            candidate = &block;
        }
    }
    if (!candidate)
        return false;
    const bool isLast = candidate == &Blocks.getLast();
    index = candidate->startIndex + candidate->length() - (isLast ? 0 : 1);
    return true;
}

void WebDocumentTextNode::moveCaretLines(s32 delta)
{
    const s32 target = CaretLine + delta;
    if (target < 0)
        return;
    s32 caretLineStart = -1;
    s32 first = -1;
    s32 end = -1;
    for (const Block& block : Blocks)
    {
        if (block.line == CaretLine && caretLineStart < 0)
            caretLineStart = block.startIndex;
        if (block.line == target)
        {
            if (first < 0)
                first = block.startIndex;
            end = block.startIndex + block.length();
        }
    }
    if (first < 0)
        return;
    const s32 offset = std::max(0, CaretPosition - std::max(caretLineStart, 0));
    CaretPosition = std::min(first + offset, end - 1);
    CaretLine = target;
}
