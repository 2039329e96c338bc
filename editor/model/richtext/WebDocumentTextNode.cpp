/*
 * Keeps an editable text whose characters are spread over child runs, where an element standing in
 * the flow counts as one character. The caret, the selection and the edits use indexes that count
 * both, while the plain text holds the runs' characters alone; collectContent gives the map
 * between the two. Text read from attributes is compared with the present one and applied as a
 * deletion and an insertion, so what is equal keeps its runs. The rest answers questions of layout
 * and page writing with defaults that derived kinds may override.
 */
#include "model/richtext/WebDocumentTextNode.h"

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "core/threads/kemClock.h"
#include "core/text/kemUtf16.h"
#include "model/element/BoxBounds.h"
#include "model/richtext/WebTextSpan.h"
#include "model/tree/ScopedAttributeChange.h"

#include <algorithm>

using kem::s32;
using kem::u32;
using kem::core::array;
using kem::core::dimension2di;
using kem::core::position2di;
using kem::core::stringw;
using kem::render::TextStyle;

namespace
{
// One clock for all texts; while it is null, the real time is used.
WebDocumentTextNode::ClockFunction caretClock = nullptr;
} // namespace

WebDocumentTextNode::WebDocumentTextNode(WebHierarchicalElement* parent, UndoManager* undo) : ElementClass(parent, undo)
{
    Size = dimension2di(150, 40);
}

WebDocumentTextNode::~WebDocumentTextNode() = default;

void WebDocumentTextNode::setClock(ClockFunction clock)
{
    caretClock = clock;
}

u32 WebDocumentTextNode::now() const
{
    return caretClock ? caretClock() : kem::core::getRealTimeMs();
}

void WebDocumentTextNode::restartCaretBlink()
{
    CaretBlinkTime = now();
    CaretBlinkStarted = true;
}

WebDocumentNode* WebDocumentTextNode::asFlowElement(WebHierarchicalElement* child)
{
    if (!child || !child->isOfType(ElementType::DocumentNode))
        return nullptr;
    // The type test covers derived kinds and must come before the cast. A document node placed
    // outside the flow gives null, like any child that isn't one.
    auto* node = static_cast<WebDocumentNode*>(child);
    return node->isInTextFlow() ? node : nullptr;
}

const WebDocumentNode* WebDocumentTextNode::asFlowElement(const WebHierarchicalElement* child)
{
    // The cast only lets both overloads share one test; the result is const again.
    return asFlowElement(const_cast<WebHierarchicalElement*>(child));
}

void WebDocumentTextNode::collectContent(array<SContentPiece>& out) const
{
    // A run "ab", an image and a run "c" give the pieces 0 to 2, 2 to 3 and 3 to 4. Other children
    // get no piece and take no index, so the pieces follow each other without gaps. An empty run
    // still gets a piece, of length 0.
    out.clear();
    s32 index = 0;
    for (WebHierarchicalElement* child : getChildren())
    {
        SContentPiece piece;
        piece.child = child;
        piece.start = index;
        if (WebTextSpan* span = asTextSpan(child))
        {
            piece.span = span;
            piece.length = static_cast<s32>(span->getText().size());
        }
        else if (WebDocumentNode* element = asFlowElement(child))
        {
            piece.element = element;
            piece.length = 1;
        }
        else
        {
            continue;
        }
        index += piece.length;
        out.push_back(piece);
    }
}

s32 WebDocumentTextNode::countCharacters() const
{
    // Must count by the same rules as collectContent, so that the sum is the end of its last
    // piece: 4 for "ab", an image and "c".
    s32 count = 0;
    for (const WebHierarchicalElement* child : getChildren())
    {
        if (const WebTextSpan* span = asTextSpan(child))
            count += static_cast<s32>(span->getText().size());
        else if (asFlowElement(child))
            ++count;
    }
    return count;
}

// --- attributes and copies ---

void WebDocumentTextNode::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    WebDocumentNode::serializeAttributes(attributes, options);
    s32 css[4];
    toCssSideOrder(Padding, css);
    // The rectangle serves as four numbers in CSS side order, not as corners, so it must not be
    // normalised or moved.
    attributes->addRect("Padding", kem::core::recti(css[0], css[1], css[2], css[3]));
    if (supportsCenterTextVertically())
        attributes->addBool("CenterTextVertically", CenterTextVertically);
}

void WebDocumentTextNode::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    readTextAttribute(attributes, options);
    WebDocumentNode::deserializeAttributes(attributes, options);
    // A missing key leaves the present padding, so a partial set of attributes can be applied to
    // an existing text.
    if (const s32 at = attributes->indexOf("Padding"); at >= 0)
    {
        const kem::core::recti padding = attributes->getRect(at);
        const s32 css[4] = {boxbounds::clampLength(padding.x1), boxbounds::clampLength(padding.y1),
                            boxbounds::clampLength(padding.x2), boxbounds::clampLength(padding.y2)};
        fromCssSideOrder(css, Padding);
    }
    // Read for every kind, even those that never write it; getVerticalTextPlacement checks the
    // kind again before it uses the flag.
    if (const s32 at = attributes->indexOf("CenterTextVertically"); at >= 0)
        CenterTextVertically = attributes->getBool(at);
}

void WebDocumentTextNode::readTextAttribute(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    const kem::s32 at = attributes ? attributes->indexOf("Text") : -1;
    if (at < 0)
        return;
    // Cleaned before the comparison: a text that differs in control characters alone counts as
    // unchanged and makes no edit.
    const stringw newText = withoutControlCharacters(attributes->getStringW(at));
    const stringw oldText = getText();
    if (newText == oldText)
        return;
    UndoManager* undo = options ? options->undo : nullptr;

    // Only the middle part that differs is replaced: the common beginning
    // and end keep their runs, styles, links and the elements anchored in
    // them.
    const u32 oldSize = oldText.size();
    const u32 newSize = newText.size();
    // From "abcd" to "abXd" the prefix is 2 and the suffix 1, so "c" is cut and "X" put in its
    // place.
    u32 prefix = 0;
    while (prefix < oldSize && prefix < newSize && oldText[prefix] == newText[prefix])
        ++prefix;
    u32 suffix = 0;
    // The suffix may use only what the prefix left, or a repeated letter would count twice: from
    // "aa" to "aaa" the prefix takes 2, the suffix 0, and one "a" is inserted.
    while (suffix < oldSize - prefix && suffix < newSize - prefix &&
           oldText[oldSize - 1 - suffix] == newText[newSize - 1 - suffix])
        ++suffix;
    // A split must not fall between the two units of a surrogate pair.
    if (prefix > 0 && kem::core::isHighSurrogate(oldText[prefix - 1]))
        --prefix;
    // A suffix starting with a low surrogate gives it back to the middle part, where its other
    // half is. A suffix as long as the old text has nothing before it to be parted from.
    if (suffix > 0 && suffix < oldSize && kem::core::isLowSurrogate(oldText[oldSize - suffix]))
        --suffix;

    // Text offsets skip the anchored elements: map them to character indexes.
    array<s32> indexOfUnit;
    // For "ab", an image and "c" the map is 0, 1, 3: the "c" is unit 2 of the text but character
    // 3. A unit past the end maps to the end of the content.
    array<SContentPiece> content;
    collectContent(content);
    for (const SContentPiece& piece : content)
        if (piece.span)
            for (s32 i = 0; i < piece.length; ++i)
                indexOfUnit.push_back(piece.start + i);
    const auto characterIndex = [&](u32 unit) { return unit < indexOfUnit.size() ? indexOfUnit[unit] : TextLength; };

    const u32 deletedUnits = oldSize - prefix - suffix;
    const s32 start = characterIndex(prefix);
    if (deletedUnits > 0)
    {
        // Measured from the last unit cut, not from the first one kept: an element standing right
        // behind the cut stays outside the range, while one between two cut units lies in it.
        const s32 end = indexOfUnit[prefix + deletedUnits - 1] + 1;
        deleteText(start, end - start, undo);
    }
    const stringw inserted = newText.subString(static_cast<s32>(prefix), static_cast<s32>(newSize - prefix - suffix));
    // With "ab", an image and "c", an "x" added after the "b" goes to 1 + 1 = 2, before the image.
    // The map's index for the next unit, 3, would put it behind the image.
    if (!inserted.empty())
    {
        // In place of what was cut; a pure insertion goes right behind the
        // common beginning, so the text joins its run.
        const s32 at = deletedUnits > 0 ? start : prefix > 0 ? characterIndex(prefix - 1) + 1 : 0;
        insertText(inserted, std::min(at, TextLength), undo);
    }
    // The edits may have left the text shorter than the caret's place.
    CaretPosition = std::clamp(CaretPosition, 0, TextLength);
}

WebHierarchicalElement* WebDocumentTextNode::clone()
{
    auto* copy = new WebDocumentTextNode();
    copyAttributesTo(copy);
    // Comes after the attributes, so that the caret, the selection and the length end up as the
    // source has them, whatever setting the attributes did to them.
    copyInternalsTo(copy);
    return copy;
}

void WebDocumentTextNode::offsetForPaste()
{
    Position.X += 10;
    Position.Y += 10;
}

void WebDocumentTextNode::copyInternalsTo(WebHierarchicalElement* target)
{
    // A target of another kind is left as it is, without an error. The blocks of the layout and a
    // mouse selection in progress are not handed over here.
    if (!target || !target->isOfType(ElementType::TextNode))
        return;
    auto* copy = static_cast<WebDocumentTextNode*>(target);
    copy->CaretPosition = CaretPosition;
    copy->SelectionStart = SelectionStart;
    copy->SelectionEnd = SelectionEnd;
    copy->CaretBlinkTime = CaretBlinkTime;
    copy->CaretBlinkStarted = CaretBlinkStarted;
    copy->CaretRect = CaretRect;
    copy->CaretColor = CaretColor;
    copy->TextLength = TextLength;
    copy->CaretLine = CaretLine;
    copy->FirstSpanCreated = FirstSpanCreated;
    copy->DefaultTextStyle = DefaultTextStyle;
}

// --- the virtual surface's defaults ---

bool WebDocumentTextNode::isMouseSelecting() const
{
    return MouseSelecting;
}

void WebDocumentTextNode::getCaretRect(kem::core::recti& out) const
{
    const position2di p = getLayoutPos();
    // CaretRect is relative to the text's layout position and its corners may be swapped. The
    // extra pixel on the right gives an upright line a width: x from 5 to 5 in a text at 100
    // becomes 105 to 106.
    out = kem::core::recti(std::min(CaretRect.x1, CaretRect.x2) + p.X, std::min(CaretRect.y1, CaretRect.y2) + p.Y,
                           std::max(CaretRect.x1, CaretRect.x2) + p.X + 1, std::max(CaretRect.y1, CaretRect.y2) + p.Y);
}

s32 WebDocumentTextNode::getCaretPosition() const
{
    return CaretPosition;
}

void WebDocumentTextNode::setCaretPosition(s32 position)
{
    // TextLength itself is allowed: it is the place behind the last character. The inner maximum
    // keeps the upper bound from falling below the lower one, which std::clamp doesn't permit.
    CaretPosition = std::clamp(position, 0, std::max(TextLength, 0));
}

bool WebDocumentTextNode::hasSelection() const
{
    // Equal ends mean no selection, wherever they are.
    return SelectionStart != SelectionEnd;
}

bool WebDocumentTextNode::allowsLineBreaks() const
{
    return true;
}

bool WebDocumentTextNode::allowsWordWrap() const
{
    return true;
}

s32 WebDocumentTextNode::getDefaultAlignment() const
{
    return TextStyle::AlignLeft;
}

bool WebDocumentTextNode::supportsTextAlignment() const
{
    return true;
}

bool WebDocumentTextNode::clipsTextToInnerRect() const
{
    return false;
}

kem::core::recti WebDocumentTextNode::getTextClipRect() const
{
    return getInnerRect();
}

bool WebDocumentTextNode::boundsChangeNeedsAnotherPass() const
{
    return true;
}

void WebDocumentTextNode::onTextLaidOut() {}

void WebDocumentTextNode::drawOverBackground(kem::render::WebRenderer*) {}

s32 WebDocumentTextNode::getVerticalTextPlacement() const
{
    return supportsCenterTextVertically() && CenterTextVertically ? 1 : 0;
}

s32 WebDocumentTextNode::getTextPlacementHeight() const
{
    return getInnerSize().Height;
}

s32 WebDocumentTextNode::getCentredTextOffset(s32 innerHeight, s32 textHeight) const
{
    // Negative when the text is taller than the box: 40 and 50 give -5, so it sticks out evenly
    // above and below.
    return (innerHeight - textHeight) / 2;
}

bool WebDocumentTextNode::supportsCenterTextVertically() const
{
    return false;
}

stringw WebDocumentTextNode::getHTMLTagName() const
{
    // HTML allows no div inside a heading, so a text that is a heading, or stands anywhere below
    // one, needs an inline tag. getTagForParagraphs makes the same choice and has to stay in step.
    const bool inHeading = isOfType(ElementType::Heading) || findAncestorOfType(ElementType::Heading);
    return stringw(inHeading ? u"span" : u"div");
}

std::optional<TextStyle> WebDocumentTextNode::getParagraphFont() const
{
    // A paragraph holding elements is written with a font size of 0.
    if (hasChildInTextFlow())
        return std::nullopt;
    TextStyle font;
    font.fontFamily = BrowserStandardFamily;
    font.size = 12;
    return font;
}

const char* WebDocumentTextNode::getTagForParagraphs() const
{
    const bool inHeading = isOfType(ElementType::Heading) || findAncestorOfType(ElementType::Heading);
    return inHeading ? "span" : "div";
}

dimension2di WebDocumentTextNode::getInnerSize() const
{
    dimension2di size = WebDocumentNode::getInnerSize();
    if (hasPadding())
    {
        // The padding's order is left, top, right, bottom: 10, 5, 10, 5 turns 150 by 40 into 130
        // by 30. getInnerTopLeft shifts by the first two, so both must change together.
        size.Width -= Padding[0] + Padding[2];
        size.Height -= Padding[1] + Padding[3];
    }
    return size;
}

position2di WebDocumentTextNode::getInnerTopLeft() const
{
    position2di topLeft = WebDocumentNode::getInnerTopLeft();
    if (hasPadding())
    {
        topLeft.X += Padding[0];
        topLeft.Y += Padding[1];
    }
    return topLeft;
}

WebTextAttributesChangeAccess* WebDocumentTextNode::getTextAttributesChangeAccess()
{
    return this;
}

// --- text and selection ---

stringw WebDocumentTextNode::getText() const
{
    stringw text;
    for (const WebHierarchicalElement* child : getChildren())
        if (const WebTextSpan* span = asTextSpan(child))
            text += span->getText();
    return text;
}

bool WebDocumentTextNode::readsInitialText() const
{
    // Compares the joined text, so it doesn't matter how many runs it is split into or how they
    // are styled.
    return getText() == stringw(kem::texts::sWebInitialTextAreaContent);
}

stringw WebDocumentTextNode::getTextRange(s32 from, s32 to, char16_t elementChar) const
{
    stringw text;
    array<SContentPiece> content;
    collectContent(content);
    for (const SContentPiece& piece : content)
    {
        // The range is half open and is cut to each piece, so a range reaching beyond the text is
        // harmless. With an elementChar of 0 elements are left out, and the result may be shorter
        // than the range.
        const s32 begin = std::max(from, piece.start);
        const s32 end = std::min(to, piece.start + piece.length);
        if (begin >= end)
            continue;
        if (piece.span)
            text += piece.span->getText().subString(begin - piece.start, end - begin);
        else if (elementChar)
            text += elementChar;
    }
    return text;
}

stringw WebDocumentTextNode::getSelectedText() const
{
    s32 start = 0;
    s32 end = 0;
    getSelectionRange(start, end, false);
    stringw text = getTextRange(start, end, 0);
    // The end of a list item is a character of its own in the text; whoever takes the selected
    // text gets a plain line feed for it.
    for (u32 i = 0; i < text.size(); ++i)
        if (text[i] == ListItemEnd)
            text[i] = LineFeed;
    return text;
}

void WebDocumentTextNode::getSelectionRange(s32& start, s32& end, bool atEndStepBack) const
{
    if (hasSelection())
    {
        start = std::min(SelectionStart, SelectionEnd);
        end = std::max(SelectionStart, SelectionEnd);
        return;
    }
    // Without a selection the range is the character at the caret. It isn't cut to the text: with
    // a length of 5 and the caret at 5 it is 5 to 6, or 3 to 6 with the step back, and in an empty
    // text the step back starts at -2.
    start = CaretPosition;
    end = CaretPosition + 1;
    if (atEndStepBack && CaretPosition >= TextLength)
        start = CaretPosition - 2;
}

void WebDocumentTextNode::selectAll()
{
    // In an empty text both ends are 0, which counts as no selection.
    SelectionStart = 0;
    SelectionEnd = TextLength;
}

void WebDocumentTextNode::setSelection(s32 start, s32 end)
{
    // Kept as given, in either order and unchecked: an end before the start is a selection made
    // backwards, which getSelectionRange puts in order.
    SelectionStart = start;
    SelectionEnd = end;
}

void WebDocumentTextNode::getFirstTextStyle(TextStyle& out) const
{
    for (const SUnbreakableTextBlock& block : Blocks)
    {
        // Some blocks belong to no run and have no style to give.
        if (!block.span)
            continue;
        takeLookOf(out, block.span->getOwnTextStyle(), false);
        return;
    }
    // Not laid out yet: the first run's style all the same, so that a
    // container measuring the text before its first layout (a menu's
    // entries) measures it in the font it is shown in.
    for (const WebHierarchicalElement* child : getChildren())
        if (child->getType() == ElementType::TextSpan)
        {
            takeLookOf(out, static_cast<const WebTextSpan*>(child)->getOwnTextStyle(), false);
            return;
        }
    // Only a text without any run gets here, and only then is the shadow taken along.
    takeLookOf(out, DefaultTextStyle, true);
}

void WebDocumentTextNode::takeLookOf(TextStyle& out, const TextStyle& style, bool withShadow)
{
    // Flags are joined, not replaced: 1 in out and 4 in the style give 5. The caller's flags, and
    // without withShadow its shadow too, survive, so out must hold meaningful values on entry.
    const s32 flags = out.flags | style.flags;
    const u32 shadowColor = withShadow ? style.shadowColor : out.shadowColor;
    const s32 shadowData = withShadow ? style.shadowData : out.shadowData;
    // The whole record, so that a field added to it is reported too.
    out = style;
    out.flags = flags;
    out.shadowColor = shadowColor;
    out.shadowData = shadowData;
}

void WebDocumentTextNode::setPadding(s32 left, s32 top, s32 right, s32 bottom, UndoManager* undo)
{
    if (Padding[0] == left && Padding[1] == top && Padding[2] == right && Padding[3] == bottom)
        return;
    // Has to stand before the first assignment, while the old padding is still there, and lives
    // until after the last, so the four sides make one change.
    ScopedAttributeChange change(*this, undo);
    Padding[0] = left;
    Padding[1] = top;
    Padding[2] = right;
    Padding[3] = bottom;
}

bool WebDocumentTextNode::hasPadding() const
{
    return Padding[0] != 0 || Padding[1] != 0 || Padding[2] != 0 || Padding[3] != 0;
}

bool isLayoutContainer(const WebHierarchicalElement& element)
{
    // The exact type is compared, so a derived kind with a type code of its own is no layout
    // container, even if it accepts children.
    return element.getType() == ElementType::TextNode && element.acceptsDraggedChild(ElementType::Unknown);
}
