/*
 * Turns keys, typed characters, mouse positions and list or style commands into changes of a text
 * node's child runs, caret and selection. Positions are UTF-16 indices over the text of all
 * children, an embedded element taking one, and CaretPosition, SelectionStart and SelectionEnd
 * share them. Style, link and list changes meet in applyChange, which splits runs at the range
 * borders, then normalizes paragraph marks and merges runs. Editing commands open a scoped undo
 * step around their parts. TextLength caches the character count and must be refreshed before code
 * that compares the caret with it; hit tests and line keys read the laid-out Blocks instead.
 */
#include "model/richtext/WebDocumentTextNode.h"

#include "core/PixelRounding.h"
#include "core/text/kemUtf16.h"
#include "model/richtext/WebBulletListData.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/richtext/WebTextSpan.h"
#include "model/tree/UndoManager.h"

#include <algorithm>

using kem::f32;
using kem::s32;
using kem::u32;
using kem::core::array;
using kem::core::isInsideSurrogatePair;
using kem::core::recti;
using kem::core::roundToInt;
using kem::core::stringw;
using kem::render::TextStyle;

using Block = WebDocumentTextNode::SUnbreakableTextBlock;

namespace
{
// At most this many paragraphs become list items in one list command.
constexpr s32 maxParagraphsPerListCommand = 31;

// Characters that separate words for Ctrl+Left and Ctrl+Right.
bool isWordSeparator(char16_t c)
{
    // Only ASCII can separate: digits and letters fall into the gaps between the ranges, and
    // everything from 127 up counts as part of a word. A line feed (10) and a blank (32) are both
    // covered by the first range.
    return c <= 47 || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

// Characters that end the word a double click selects.
bool endsWord(char16_t c)
{
    // The paragraph separator U+2029 is in the set, so a selected word does not run on into the
    // next list item.
    return c == u'\n' || c == u' ' || c == u',' || c == u'.' || c == u';' || c == 0x2029;
}

// Copies into style only the attributes whose change flag is set and leaves the rest alone. A
// flagged font family that is null, a font size of 0 and a null shadow are ignored. The caller
// decides through alignmentCounts whether alignment applies to this node.
void applyTextStyleChanges(TextStyle& style, const STextAttributeChange& change, bool alignmentCounts)
{
    if (change.changeFontFamily && change.fontFamily)
        style.fontFamily = change.fontFamily;
    if (change.changeFontSize && change.fontSize != 0)
        style.size = change.fontSize;
    // Sets or clears one bit and keeps the others, so switching bold off leaves italic and
    // underline as they were.
    const auto setFlag = [&style](bool on, s32 flag)
    {
        if (on)
            style.flags |= flag;
        else
            style.flags &= ~flag;
    };
    if (change.changeBold)
        setFlag(change.bold, TextStyle::Bold);
    if (change.changeItalic)
        setFlag(change.italic, TextStyle::Italic);
    if (change.changeUnderline)
        setFlag(change.underline, TextStyle::Underline);
    if (change.changeAlignment && alignmentCounts)
        style.setAlignment(change.alignment);
    if (change.changeColor)
        style.color = change.color;
    if (change.changeLineHeight)
        style.lineHeight = change.lineHeight;
    // The shadow is passed as two consecutive values, colour first and then the packed data, so
    // the pointer must reach at least two entries.
    if (change.changeShadow && change.shadow)
    {
        style.shadowColor = change.shadow[0];
        style.shadowData = static_cast<s32>(change.shadow[1]);
    }
}

// A new detached run with the text, look, link and list data given.
kem::RefPtr<WebTextSpan> makeRun(const stringw& text, const TextStyle& style, WebHierarchicalElement* link,
                                 WebHierarchicalElement* listData)
{
    // Nothing here is recorded for undo, since the run has no parent yet. The later insertion into
    // the tree is the recorded step, and it brings the finished run with it.
    auto run = kem::RefPtr<WebTextSpan>::adopt(new WebTextSpan());
    run->setTextNoUndo(text);
    run->setTextStyle(style, nullptr);
    if (link)
        run->setHyperlink(link, nullptr);
    if (listData)
        run->setBulletListData(listData, nullptr);
    return run;
}
} // namespace

// --- caret keys and typing ---

bool WebDocumentTextNode::typeCharacter(char16_t ch, bool ctrl, UndoManager* undo)
{
    // Shortcuts are tested before the check for text characters, which would otherwise decide on
    // their control codes.
    if (ctrl && ch == CtrlSelectAll)
    {
        selectAll();
        return true;
    }
    if (ctrl && ch == CtrlBold)
    {
        if (hasSelection())
        {
            // Bold is toggled against what getTextAttributes reports for the selection: if the
            // Bold bit is set there, the whole selection loses it, otherwise the whole selection
            // gets it.
            TextStyle current;
            getTextAttributes(current);
            UndoManager::ScopedUndoStep step(undo);
            STextAttributeChange change;
            change.bold = (current.flags & TextStyle::Bold) == 0;
            change.changeBold = true;
            changeTextAttributes(undo, false, change);
        }
        // The shortcut counts as handled even without a selection, so it never goes on to be typed
        // as text.
        return true;
    }
    if (!isRunTextCharacter(ch))
        return false;

    // Deleting the selection, inserting the character and restoring the list data belong to one
    // step, so that a single undo takes them all back.
    UndoManager::ScopedUndoStep step(undo);
    bool inserted = false;
    if (hasSelection())
    {
        // Typing over a selection inside one list run keeps the list data.
        kem::RefPtr<WebHierarchicalElement> keptListData;
        // The list data is kept only if all selected children point to the same object. One child
        // with other data, or with none, sets common to null for good, because a later match with
        // null still leaves it null.
        array<WebHierarchicalElement*> selected;
        collectSelectedChildren(selected);
        WebHierarchicalElement* common = selected.empty() ? nullptr : selected[0]->getBulletListData();
        for (WebHierarchicalElement* child : selected)
            if (child->getBulletListData() != common)
                common = nullptr;
        // A clone is taken before deleteSelection, which may remove the runs that hold the
        // original.
        if (common)
            keptListData = kem::RefPtr<WebHierarchicalElement>::adopt(common->clone());

        deleteSelection(undo);
        inserted = insertCharacter(ch, CaretPosition, undo);
        if (inserted)
        {
            // While a step is being undone or redone the newest step is left unmarked, because
            // this typing is then not a new user action.
            if (undo && !undo->isApplyingUndoRedo())
                if (SUndoStep* typed = undo->getNewestStep())
                    typed->markTypedOverSelection();
            ++CaretPosition;
            updateCaretRect();
            if (keptListData)
            {
                // The caret has already moved on, so the typed character lies at CaretPosition - 1
                // and the range covers just that one.
                STextAttributeChange change;
                change.bulletList = static_cast<WebBulletListData*>(keptListData.get());
                change.changeBulletList = true;
                applyChange(CaretPosition - 1, CaretPosition, undo, change);
            }
        }
    }
    else
    {
        inserted = insertCharacter(ch, CaretPosition, undo);
        if (inserted)
        {
            ++CaretPosition;
            updateCaretRect();
            normalizeParagraphMarks(undo);
        }
    }
    if (inserted)
        restartCaretBlink();
    SelectionStart = 0;
    SelectionEnd = 0;
    return inserted;
}

// Handles one editing key. Movement keys only compute a new CaretPosition and leave the switch
// with break, so the common tail can extend or clear the selection. Delete, Backspace and Enter
// return from inside the switch, because the methods they call set the selection themselves.
bool WebDocumentTextNode::handleEditKey(s32 key, bool ctrl, bool shift, UndoManager* undo)
{
    if (key < EK_LEFT || key > EK_END)
        return true;
    TextLength = countCharacters();
    // The tail passes this to extendSelection as the end that was being moved, so it must be read
    // before the switch changes the caret.
    const s32 old = CaretPosition;
    // Elements count as letters for word jumps.
    const stringw text = getTextRange(0, TextLength, u'a');
    const s32 length = static_cast<s32>(text.size());

    switch (key)
    {
    case EK_LEFT:
        if (ctrl)
        {
            // Walks left over the rest of the current word and the separators before it, then
            // stops behind the previous word. In "ab cd" with the caret at 5, the blank at 2 sets
            // the flag, the "b" at 1 ends the search and the caret lands at 2. With no earlier
            // word it goes to 0.
            bool separatorSeen = false;
            s32 target = 0;
            for (s32 i = CaretPosition - 1; i >= 0; --i)
            {
                if (isWordSeparator(text[i]))
                    separatorSeen = true;
                else if (separatorSeen)
                {
                    target = i + 1;
                    break;
                }
            }
            CaretPosition = target;
        }
        else
        {
            CaretPosition = std::max(0, CaretPosition - 1);
            // One step may land between the halves of a surrogate pair. With a pair at 4 and 5,
            // Left from 6 first gives 5 and is then moved on to 4.
            if (isInsideSurrogatePair(text, CaretPosition))
                --CaretPosition;
        }
        break;
    case EK_RIGHT:
        if (ctrl)
        {
            // Unlike the way left, this stops at the start of the next word: in "ab cd" from 0,
            // the blank at 2 sets the flag and the "c" at 3 becomes the target. With no further
            // word the caret goes to the end of the text.
            bool separatorSeen = false;
            s32 target = length;
            for (s32 i = CaretPosition; i < length; ++i)
            {
                if (isWordSeparator(text[i]))
                    separatorSeen = true;
                else if (separatorSeen)
                {
                    target = i;
                    break;
                }
            }
            CaretPosition = target;
        }
        else
        {
            CaretPosition = std::min(length, CaretPosition + 1);
            // The correction goes in the direction of travel. Stepping back here would return the
            // caret to where it was, and Right could never pass the pair.
            if (isInsideSurrogatePair(text, CaretPosition))
                ++CaretPosition;
        }
        break;
    case EK_UP:
    case EK_DOWN:
        moveCaretLines(key == EK_UP ? -1 : 1);
        // A vertical move picks its index by position on the line, so it can also end inside a
        // pair; the caret then goes in front of the character.
        if (isInsideSurrogatePair(text, CaretPosition))
            --CaretPosition;
        break;
    case EK_HOME:
    case EK_END:
        if (ctrl)
        {
            CaretPosition = key == EK_HOME ? 0 : length;
            break;
        }
        {
            // The bounds of the line come from the layout: the first block on CaretLine gives the
            // start and the last one the end, which relies on Blocks being in text order.
            s32 lineStart = -1;
            s32 lineEnd = -1;
            for (const Block& block : Blocks)
            {
                if (block.line != CaretLine)
                    continue;
                if (lineStart < 0)
                    lineStart = block.startIndex;
                lineEnd = block.startIndex + block.length();
            }
            // With no block on the caret's line there is nothing to move to, and the caret stays.
            if (lineStart < 0)
                break;
            // The index at lineEnd already belongs to the next line, so End stops one before it,
            // except on the line that closes the text. In "hello\nyou" the first line spans 0 to 6
            // and End gives 5; the second ends at 9, the text length, and End gives 9.
            if (key == EK_HOME)
                CaretPosition = lineStart;
            else
                CaretPosition = lineEnd == length ? lineEnd : lineEnd - 1;
            if (isInsideSurrogatePair(text, CaretPosition))
                --CaretPosition;
        }
        break;
    case EK_DELETE:
        // At the end of the text there is no character ahead, so Delete acts only if there is a
        // selection.
        if (CaretPosition < length || hasSelection())
            deleteCharacter(true, text, undo);
        updateCaretRect();
        return true;
    case EK_BACKSPACE:
        // leaveList comes first: with the caret at the very start of a list item, Backspace takes
        // the item out of the list and deletes no character. In other places it returns false
        // without a change, and the normal deletion follows.
        if (!leaveList(undo) && ((CaretPosition > 0 && length > 0) || hasSelection()))
            deleteCharacter(false, text, undo);
        updateCaretRect();
        return true;
    case EK_ENTER:
        // At the text's end the caret stands after the last item's mark,
        // where what is typed joins that item: the new item begins as it
        // does at the end of that item's text.
        if (!shift && !hasSelection() && CaretPosition == length && length > 0 && text[length - 1] == ListItemEnd &&
            getBulletListDataAt(length - 1, false, nullptr))
            --CaretPosition;
        // Inside a list item newListItem decides what Enter does, including Shift+Enter. Elsewhere
        // Enter types a line feed, which also replaces a selection, but only if the node allows
        // line breaks.
        if (getBulletListDataAt(CaretPosition, false, nullptr))
            newListItem(shift, undo);
        else if (allowsLineBreaks())
            typeCharacter(LineFeed, false, undo);
        updateCaretRect();
        return true;
    default:
        return true;
    }

    if (shift)
        extendSelection(old, CaretPosition);
    else
    {
        SelectionStart = -1;
        SelectionEnd = -1;
    }
    updateCaretRect();
    restartCaretBlink();
    return true;
}

// Deletes the selection if there is one, otherwise the character on one side of the caret. The
// text argument must be the content from before the call, because the surrogate pairs are looked
// up in it at caret positions.
void WebDocumentTextNode::deleteCharacter(bool forward, const stringw& text, UndoManager* undo)
{
    UndoManager::ScopedUndoStep step(undo);
    bool deleted = false;
    if (hasSelection())
    {
        deleteSelection(undo);
        deleted = true;
    }
    else if (forward)
    {
        // A surrogate pair is one character.
        if (!joinListItemForward(undo))
            deleted = deleteText(CaretPosition, isInsideSurrogatePair(text, CaretPosition + 1) ? 2 : 1, undo);
    }
    else
    {
        // The pair check looks at the middle of the two units before the caret: with a pair at 4
        // and 5 and the caret at 6, index 5 lies inside it, so 2 units go from 4 on and the caret
        // ends at 4. Without a selection the caret must be above 0, which handleEditKey checks.
        const s32 count = isInsideSurrogatePair(text, CaretPosition - 1) ? 2 : 1;
        deleted = deleteText(CaretPosition - count, count, undo);
        if (deleted)
            CaretPosition -= count;
    }
    SelectionStart = -1;
    SelectionEnd = -1;
    if (deleted)
        restartCaretBlink();
}

// Moves the selection end at which the caret stood and keeps the other as anchor. With 3 to 7
// selected and the caret at 7, Left gives 3 to 6. A move across the anchor stores the ends in
// reverse, for example start 3 and end 0.
void WebDocumentTextNode::extendSelection(s32 oldCaret, s32 newCaret)
{
    if (!hasSelection())
    {
        SelectionStart = oldCaret;
        SelectionEnd = oldCaret;
    }
    // The ends may be stored reversed by an earlier move or a mouse drag, so they are put in order
    // before the old caret is compared with them.
    s32 start = std::min(SelectionStart, SelectionEnd);
    s32 end = std::max(SelectionStart, SelectionEnd);
    // If the old caret is at neither end, the direction decides: a move forward sets the end, a
    // move back sets the start. For a fresh selection both ends equal the old caret, and the end
    // is the one that moves.
    if (oldCaret == end || (oldCaret != start && newCaret >= oldCaret))
        end = newCaret;
    else
        start = newCaret;
    SelectionStart = start;
    SelectionEnd = end;
}

bool WebDocumentTextNode::replaceSelection(const stringw& text, UndoManager* undo)
{
    UndoManager::ScopedUndoStep step(undo);
    bool changed = false;
    if (hasSelection())
    {
        deleteSelection(undo);
        changed = true;
    }
    if (!text.empty())
    {
        // Behind what was inserted, which is less than the text when it held
        // control characters.
        const s32 before = countCharacters();
        // The next line relies on insertText to bring TextLength up to date, since the difference
        // to the count taken before is how far the caret moves.
        insertText(text, CaretPosition, undo);
        CaretPosition += TextLength - before;
        changed = changed || TextLength != before;
    }
    if (changed)
        restartCaretBlink();
    updateCaretRect();
    return changed;
}

// --- mouse ---

bool WebDocumentTextNode::placeCaretAt(s32 x, s32 y)
{
    s32 index = 0;
    // A point that hits no character leaves caret and selection as they were.
    if (!hitTestCharacter(x, y, index))
        return false;
    CaretPosition = index;
    // Both ends start at the hit index. During a drag extendSelectionTo moves only SelectionEnd,
    // so SelectionStart stays as the anchor.
    SelectionStart = index;
    SelectionEnd = index;
    updateCaretRect();
    restartCaretBlink();
    return true;
}

bool WebDocumentTextNode::beginTextEditingAt(s32 x, s32 y)
{
    MouseSelecting = true;
    return placeCaretAt(x, y);
}

bool WebDocumentTextNode::extendSelectionTo(s32 x, s32 y, bool buttonDown)
{
    if (!MouseSelecting || !buttonDown)
        return false;
    s32 index = 0;
    // An unchanged index returns false, so the caller learns only of moves that really altered the
    // selection.
    if (!hitTestCharacter(x, y, index) || index == SelectionEnd)
        return false;
    SelectionEnd = index;
    return true;
}

void WebDocumentTextNode::endMouseSelection()
{
    MouseSelecting = false;
    restartCaretBlink();
}

bool WebDocumentTextNode::endTextEditing()
{
    MouseSelecting = false;
    return false;
}

bool WebDocumentTextNode::selectWordAt(s32 x, s32 y)
{
    // Ends a running drag, because a further mouse move would otherwise pull the end of the
    // selected word along.
    MouseSelecting = false;
    s32 index = 0;
    if (!hitTestCharacter(x, y, index))
        return false;
    CaretPosition = index;
    SelectionStart = -1;
    SelectionEnd = -1;
    // Elements are read as blanks here, so they bound the word; for the word jumps of the keyboard
    // they count as letters.
    const stringw text = getTextRange(0, countCharacters(), u' ');
    const s32 length = static_cast<s32>(text.size());
    // Searches outwards from the hit for the nearest word ends, falling back to the start or end
    // of the text. In "one two" with a hit at 5, the blank at 3 gives start 4, and no end is found
    // to the right, so the end is 7.
    s32 start = 0;
    for (s32 i = CaretPosition - 1; i >= 0; --i)
        if (endsWord(text[i]))
        {
            start = i + 1;
            break;
        }
    s32 end = length;
    for (s32 i = CaretPosition + 1; i < length; ++i)
        if (endsWord(text[i]))
        {
            end = i;
            break;
        }
    SelectionStart = start;
    SelectionEnd = end;
    // The caret goes to the end of the word, so that a following Shift+arrow moves that end in
    // extendSelection and keeps the start.
    CaretPosition = end;
    updateCaretRect();
    restartCaretBlink();
    return true;
}

bool WebDocumentTextNode::hitTestSelection(s32 x, s32 y) const
{
    if (!hasSelection())
        return false;
    const s32 low = std::min(SelectionStart, SelectionEnd);
    const s32 high = std::max(SelectionStart, SelectionEnd);
    // Blocks are stored relative to LayoutPos, so the point is brought into the same space before
    // the comparison.
    const s32 px = x - LayoutPos.X;
    const s32 py = y - LayoutPos.Y;
    for (const Block& block : Blocks)
    {
        if (py < block.y || py > block.y + block.height)
            continue;
        // An element takes a single text position and is hit as a whole box; it has no advances to
        // walk through.
        if (block.element)
        {
            if (block.startIndex >= low && block.startIndex < high && px >= block.x && px <= block.x + block.width)
                return true;
            continue;
        }
        s32 left = block.x;
        f32 offset = 0.0f;
        const std::span<const f32> advances = block.advances();
        for (u32 i = 0; i < advances.size(); ++i)
        {
            const s32 index = block.startIndex + static_cast<s32>(i);
            // The running sum is rounded, not each advance, so that rounding errors do not add up
            // along the line. Three advances of 7.4 give right edges at 7, 15 and 22, where
            // rounding each one would give 7, 14 and 21.
            offset += advances[i];
            const s32 right = block.x + roundToInt(offset);
            if (index >= low && index < high && px >= left && px <= right)
                return true;
            left = right;
        }
    }
    return false;
}

bool WebDocumentTextNode::hitTestText(s32 x, s32 y)
{
    // The order matters: a point on selected text succeeds without touching anything, while any
    // other point moves the caret and collapses the selection.
    return hitTestSelection(x, y) || placeCaretAt(x, y);
}

// --- lists ---

bool WebDocumentTextNode::newListItem(bool shift, UndoManager* undo)
{
    // Shift+Enter breaks the line inside the item and makes no new one. It counts as handled even
    // where line breaks are not allowed.
    if (shift)
    {
        if (allowsLineBreaks())
            typeCharacter(LineFeed, false, undo);
        return true;
    }
    WebBulletListData* data = getBulletListDataAt(CaretPosition, false, nullptr);
    if (!data)
        return false;
    array<SContentPiece> content;
    collectContent(content);
    for (const SContentPiece& piece : content)
    {
        const bool holds = CaretPosition >= piece.start && CaretPosition < piece.start + piece.length;
        // At the end of the text no piece contains the caret, so the last one is taken. This
        // compares with the cached TextLength, which must be current when the method is called.
        const bool atEnd = CaretPosition == TextLength && &piece == &content.getLast();
        if (!piece.span || !(holds || atEnd))
            continue;
        const stringw& text = piece.span->getText();
        // Enter in an item that has no text, or only its end mark, closes the list at this point
        // and adds no further empty item.
        if (text.empty() || (text.size() == 1 && text[0] == ListItemEnd))
            return leaveList(undo);
        break;
    }

    UndoManager::ScopedUndoStep step(undo);
    // The item is split by giving everything from the caret to the end of the paragraph a copy of
    // the list data with a new item id. Kind and level stay the same; runs with different ids
    // count as different items.
    const s32 end = findParagraphEnd(CaretPosition, true, true);
    auto newData = kem::RefPtr<WebHierarchicalElement>::adopt(data->clone());
    static_cast<WebBulletListData*>(newData.get())->setBulletListItemId(generateBulletListItemId());
    STextAttributeChange change;
    change.bulletList = static_cast<WebBulletListData*>(newData.get());
    change.changeBulletList = true;
    applyChange(CaretPosition, end, undo, change);
    // One step on, past the mark that now closes the previous item, the caret stands in the new
    // one. The limit keeps it inside the text.
    CaretPosition = std::min(CaretPosition + 1, countCharacters());
    SelectionStart = CaretPosition;
    SelectionEnd = CaretPosition;
    return true;
}

// Finds the children that form one list item with the given child: its neighbours on both sides as
// long as they carry the same item id. The result stays empty if child is null, has no list data
// or is not among the content.
void WebDocumentTextNode::collectListItemSpans(WebHierarchicalElement* child, array<WebHierarchicalElement*>& out) const
{
    out.clear();
    const WebHierarchicalElement* data = child ? child->getBulletListData() : nullptr;
    if (!data)
        return;
    // Items are compared by id and not by pointer, since runs of one item may each hold their own
    // data object.
    const s32 item = static_cast<const WebBulletListData*>(data)->getBulletListItemId();
    const auto sameItem = [item](const WebHierarchicalElement* other)
    {
        const WebHierarchicalElement* otherData = other->getBulletListData();
        return otherData && static_cast<const WebBulletListData*>(otherData)->getBulletListItemId() == item;
    };
    array<SContentPiece> content;
    collectContent(content);
    s32 at = -1;
    for (u32 k = 0; k < content.size(); ++k)
        if (content[k].child == child)
            at = static_cast<s32>(k);
    if (at < 0)
        return;
    // Both searches stop at the first child with another id or without list data, so runs with the
    // same id further away are not included.
    s32 first = at;
    while (first > 0 && sameItem(content[first - 1].child))
        --first;
    s32 last = at;
    while (last + 1 < static_cast<s32>(content.size()) && sameItem(content[last + 1].child))
        ++last;
    for (s32 k = first; k <= last; ++k)
        out.push_back(content[k].child);
}

// Turns the list item at the caret into a normal paragraph, but only if the caret stands at the
// very start of that item. Otherwise it returns false and changes nothing, which lets Backspace go
// on with a deletion.
bool WebDocumentTextNode::leaveList(UndoManager* undo)
{
    array<SContentPiece> content;
    collectContent(content);
    const SContentPiece* at = nullptr;
    const SContentPiece* before = nullptr;
    for (const SContentPiece& piece : content)
    {
        if (CaretPosition >= piece.start && CaretPosition < piece.start + piece.length)
        {
            at = &piece;
            break;
        }
        before = &piece;
    }
    // No piece contains the caret at the end of the text, so that case is refused too.
    if (!at || at->start != CaretPosition)
        return false;
    const WebHierarchicalElement* data = at->child->getBulletListData();
    if (!data)
        return false;
    const s32 item = static_cast<const WebBulletListData*>(data)->getBulletListItemId();
    // A preceding piece with the same item id means the caret is only at a border between two runs
    // of one item, not at its start.
    if (CaretPosition > 0 && before)
    {
        const WebHierarchicalElement* beforeData = before->child->getBulletListData();
        if (beforeData && static_cast<const WebBulletListData*>(beforeData)->getBulletListItemId() == item)
            return false;
    }

    UndoManager::ScopedUndoStep step(undo);
    array<WebHierarchicalElement*> itemChildren;
    // The runs must be collected before their data is cleared, because that search finds them by
    // the item id.
    collectListItemSpans(at->child, itemChildren);
    for (WebHierarchicalElement* child : itemChildren)
        child->setBulletListData(nullptr, undo);
    WebHierarchicalElement* last = itemChildren.empty() ? nullptr : itemChildren.getLast();
    if (WebTextSpan* lastRun = asTextSpan(last))
    {
        // The item becomes a paragraph that ends with a line feed, also when
        // another list follows: its terminator turns into the line feed
        // rather than a blank.
        stringw text = lastRun->getText();
        // The run "milk" followed by the item mark becomes "milk" followed by a line feed. A run
        // without a mark just gets the line feed added.
        if (!text.empty() && text.lastChar() == ListItemEnd)
            text = text.subString(0, static_cast<s32>(text.size()) - 1);
        text += LineFeed;
        lastRun->setText(text, undo);
    }
    normalizeParagraphMarks(undo);
    mergeSpans(undo);
    TextLength = countCharacters();
    return true;
}

// Delete at the end mark of an item pulls the following paragraph into that item. It returns
// false, and the caller deletes normally, unless the caret is on the last character of the item's
// last run and something follows.
bool WebDocumentTextNode::joinListItemForward(UndoManager* undo)
{
    array<SContentPiece> content;
    collectContent(content);
    for (u32 k = 0; k < content.size(); ++k)
    {
        const SContentPiece& piece = content[k];
        if (CaretPosition < piece.start || CaretPosition >= piece.start + piece.length)
            continue;
        if (!piece.span || CaretPosition != piece.start + piece.length - 1)
            return false;
        WebBulletListData* data = piece.span->getListData();
        if (!data)
            return false;
        if (k + 1 < content.size())
        {
            const WebHierarchicalElement* nextData = content[k + 1].child->getBulletListData();
            // If the next piece belongs to the same item, the caret is only at the end of a run
            // and not of the item.
            if (nextData &&
                static_cast<const WebBulletListData*>(nextData)->getBulletListItemId() == data->getBulletListItemId())
                return false;
        }
        else
        {
            return false;
        }
        UndoManager::ScopedUndoStep step(undo);
        const s32 end = findParagraphEnd(CaretPosition + 2, true, true);
        // A copy: applying it may remove the run that holds data.
        auto copy = kem::RefPtr<WebHierarchicalElement>::adopt(data->clone());
        STextAttributeChange change;
        change.bulletList = static_cast<WebBulletListData*>(copy.get());
        change.changeBulletList = true;
        // The following paragraph gets this item's data including its id, so both parts now count
        // as one item. The lower bound of CaretPosition + 1 keeps the range from being empty.
        applyChange(CaretPosition, std::max(end, CaretPosition + 1), undo, change);
        SelectionStart = CaretPosition;
        SelectionEnd = CaretPosition;
        return true;
    }
    return false;
}

void WebDocumentTextNode::toggleBulletList(bool unordered, UndoManager* undo)
{
    // The worker opens no undo step of its own; changeListIndent calls it inside the step it has
    // already opened.
    UndoManager::ScopedUndoStep step(undo);
    toggleBulletListWorker(unordered, undo);
    updateCaretRect();
}

// The list item at the caret decides for the whole selection. If it is already of the wanted kind,
// the touched items become paragraphs again; if it is of the other kind, they switch; if the caret
// is in no list, the paragraphs are turned into items.
void WebDocumentTextNode::toggleBulletListWorker(bool unordered, UndoManager* undo)
{
    WebBulletListData* current = getBulletListDataAt(CaretPosition, false, nullptr);
    array<WebHierarchicalElement*> selected;
    collectSelectedChildren(selected);

    if (current && current->isUnordered() == unordered)
    {
        // The ids are gathered first, since the loops below change runs and data. Duplicates do no
        // harm, as the array is only searched.
        array<s32> items;
        items.push_back(current->getBulletListItemId());
        for (WebHierarchicalElement* child : selected)
            if (const WebHierarchicalElement* data = child->getBulletListData())
                items.push_back(static_cast<const WebBulletListData*>(data)->getBulletListItemId());
        // Length and pieces come from the same moment before any edit, so the test for the run
        // that closes the text stays right while the texts are being replaced.
        const s32 length = countCharacters();
        array<SContentPiece> content;
        collectContent(content);
        for (const SContentPiece& piece : content)
        {
            // Every run of the items, not only the selected ones: the item's
            // end lies in its last run, wherever the caret is.
            const WebBulletListData* data = piece.span ? piece.span->getListData() : nullptr;
            if (!data || items.linear_search(data->getBulletListItemId()) < 0)
                continue;
            // Item ends become paragraph ends again; the one closing the
            // whole text is dropped, so that list on and off is no change.
            stringw text = piece.span->getText();
            for (u32 i = 0; i < text.size(); ++i)
                if (text[i] == ListItemEnd)
                    text[i] = LineFeed;
            // The last character is compared with the unchanged run text, so only a line feed that
            // was an item mark a moment ago is dropped. A real line feed at the end of the text
            // stays.
            if (piece.start + piece.length == length && !text.empty() && text.lastChar() == LineFeed &&
                piece.span->getText().lastChar() == ListItemEnd)
                text = text.subString(0, static_cast<s32>(text.size()) - 1);
            piece.span->setText(text, undo);
        }
        // The list data goes only after the texts are converted, because the loop above finds the
        // runs of an item by it. This loop goes over all children, so that elements inside the
        // items lose their data too.
        for (WebHierarchicalElement* child : getChildren())
        {
            const WebHierarchicalElement* data = child->getBulletListData();
            if (data && items.linear_search(static_cast<const WebBulletListData*>(data)->getBulletListItemId()) >= 0)
                child->setBulletListData(nullptr, undo);
        }
        normalizeParagraphMarks(undo);
        mergeSpans(undo);
    }
    else if (current)
    {
        for (WebHierarchicalElement* child : selected)
            if (WebHierarchicalElement* data = child->getBulletListData())
                static_cast<WebBulletListData*>(data)->setUnordered(unordered, undo);
    }
    else
    {
        const s32 savedStart = SelectionStart;
        const s32 savedEnd = SelectionEnd;
        const bool selection = hasSelection();
        // Without a selection both bounds are the caret, so just the paragraph around it becomes
        // an item.
        const s32 from = selection ? std::min(SelectionStart, SelectionEnd) : CaretPosition;
        const s32 to = selection ? std::max(SelectionStart, SelectionEnd) : CaretPosition;
        s32 paragraph = findParagraphStart(from, true, true);
        for (s32 made = 0; made < maxParagraphsPerListCommand; ++made)
        {
            const s32 length = countCharacters();
            const s32 end = findParagraphEnd(paragraph, true, true);
            // At the end of the text this range is empty, which is why the size is checked before
            // the first character is read.
            const stringw lineEnd = getTextRange(end, end + 1, 0);
            const bool endsWithLineFeed = lineEnd.size() == 1 && lineEnd[0] == LineFeed;
            // The paragraph's line feed is taken over by the item's U+2029.
            const s32 itemEnd = endsWithLineFeed ? end + 1 : end;
            // An empty paragraph at the end of the text has no character that could carry list
            // data. Leaving here also keeps the loop from standing still.
            if (itemEnd <= paragraph)
                break;
            auto data = kem::RefPtr<WebBulletListData>::adopt(new WebBulletListData());
            data->setBulletListItemId(generateBulletListItemId());
            data->setUnordered(unordered, nullptr);
            STextAttributeChange change;
            change.bulletList = data.get();
            change.changeBulletList = true;
            applyChange(paragraph, itemEnd, undo, change);
            // In "ab\ncd" the first paragraph ends at 2 and itemEnd is 3. Once the item has its
            // own mark, the line feed at 2 is removed, so the item is again 3 long and the next
            // paragraph still begins at 3.
            if (endsWithLineFeed)
            {
                array<SContentPiece> content;
                collectContent(content);
                for (const SContentPiece& piece : content)
                {
                    if (!piece.span || end < piece.start || end >= piece.start + piece.length)
                        continue;
                    stringw text = piece.span->getText();
                    const s32 at = end - piece.start;
                    // Normalizing inside applyChange may already have changed this position, so
                    // the character is checked again before it is cut out.
                    if (text[at] == LineFeed)
                    {
                        stringw rest = text.subString(0, at);
                        rest += text.subString(at + 1, static_cast<s32>(text.size()) - at - 1);
                        piece.span->setText(rest, undo);
                    }
                    break;
                }
                normalizeParagraphMarks(undo);
                mergeSpans(undo);
            }
            paragraph = itemEnd;
            // A selection that ends exactly at the start of a paragraph still includes it, because
            // only a start beyond the selection's end stops the loop.
            if (!selection || paragraph > to || paragraph >= length)
                break;
        }
        SelectionStart = savedStart;
        SelectionEnd = savedEnd;
        normalizeParagraphMarks(undo);
    }
    TextLength = countCharacters();
}

void WebDocumentTextNode::changeListIndent(bool increase, UndoManager* undo)
{
    UndoManager::ScopedUndoStep step(undo);
    // Outside a list an unordered one is made first and then indented in the same undo step. If no
    // item could be made, there is no level to change.
    if (!getListAtCursor())
    {
        toggleBulletListWorker(true, undo);
        if (!getListAtCursor())
            return;
    }
    // The children are collected only now, since making the list can replace the runs at the
    // caret.
    array<WebHierarchicalElement*> selected;
    collectSelectedChildren(selected);
    for (WebHierarchicalElement* child : selected)
        if (WebHierarchicalElement* data = child->getBulletListData())
        {
            auto* list = static_cast<WebBulletListData*>(data);
            // Level 1 is the lowest, so decreasing an item at level 1 leaves it there.
            list->setBulletLevel(std::max(1, list->getBulletLevel() + (increase ? 1 : -1)), undo);
        }
}

// --- attributes of the text ---

void WebDocumentTextNode::getAttributeRange(s32& start, s32& end) const
{
    if (hasSelection())
    {
        start = std::min(SelectionStart, SelectionEnd);
        end = std::max(SelectionStart, SelectionEnd);
        return;
    }
    // Without a selection the range covers the character behind the caret position. At the end of
    // the text it reaches back instead: in "abc" with the caret at 3 it is 1 to 4. In an empty
    // text it becomes -2 to 1, which the overlap test in collectSelectedChildren accepts.
    // TextLength must be current.
    end = CaretPosition + 1;
    start = CaretPosition < TextLength ? CaretPosition : CaretPosition - 2;
}

void WebDocumentTextNode::collectSelectedChildren(array<WebHierarchicalElement*>& out) const
{
    out.clear();
    s32 start = 0;
    s32 end = 0;
    getAttributeRange(start, end);
    array<SContentPiece> content;
    collectContent(content);
    // Both ranges are half open, so a piece that merely touches the range at a border is not
    // taken.
    for (const SContentPiece& piece : content)
        if (piece.start < end && piece.start + piece.length > start)
            out.push_back(piece.child);
}

void WebDocumentTextNode::getTextAttributes(TextStyle& out)
{
    TextLength = countCharacters();
    array<WebHierarchicalElement*> selected;
    collectSelectedChildren(selected);
    bool found = false;
    for (WebHierarchicalElement* child : selected)
    {
        const WebTextSpan* span = asTextSpan(child);
        if (!span)
            continue;
        // The flags the caller passed in are cleared once, at the first run, so that they do not
        // mix with those of the text.
        if (!found)
            out.flags = 0;
        found = true;
        takeLookOf(out, span->getOwnTextStyle(), true);
    }
    if (found)
        return;
    // With no text run in the range, the look is the one new text starts with: the default style
    // with the default alignment.
    out = DefaultTextStyle;
    out.setAlignment(getDefaultAlignment());
}

void WebDocumentTextNode::changeTextAttributes(UndoManager* undo, bool wholeText, const STextAttributeChange& change)
{
    TextLength = countCharacters();
    // An empty text has no characters for applyChange to work on, so its look is stored by a
    // separate method.
    if (wholeText && TextLength == 0)
    {
        changeEmptyTextLook(undo, change);
        return;
    }
    s32 start = 0;
    s32 end = TextLength;
    if (!wholeText)
        getSelectionRange(start, end, false);
    applyChange(start, end, undo, change);
    if (!wholeText)
        return;
    // A change of the whole text also updates the default style, so that text added later matches.
    // It takes over the size here and flags, alignment, colour and shadow below; font family and
    // line height stay as they were.
    const bool alignmentCounts = supportsTextAlignment();
    if (change.changeFontSize && change.fontSize != 0)
        DefaultTextStyle.size = change.fontSize;
    STextAttributeChange forDefault = change;
    forDefault.changeFontFamily = false;
    forDefault.changeFontSize = false;
    forDefault.changeLineHeight = false;
    applyTextStyleChanges(DefaultTextStyle, forDefault, alignmentCounts);
}

void WebDocumentTextNode::changeEmptyTextLook(UndoManager* undo, const STextAttributeChange& change)
{
    // The project file holds no default style, and undo records none: the
    // look goes into an empty run, which the file keeps, undo takes back and
    // the first typed text fills.
    WebTextSpan* run = nullptr;
    // The first text run is used if there is one, so repeated changes to an empty text do not add
    // further runs.
    for (WebHierarchicalElement* child : getChildren())
        if ((run = asTextSpan(child)) != nullptr)
            break;
    TextStyle style = run ? run->getOwnTextStyle() : DefaultTextStyle;
    if (!run && !FirstSpanCreated)
        style.setAlignment(getDefaultAlignment());
    applyTextStyleChanges(style, change, supportsTextAlignment());
    if (run)
    {
        run->setTextStyle(style, undo);
        return;
    }
    auto made = kem::RefPtr<WebTextSpan>::adopt(new WebTextSpan());
    // The style needs no undo record of its own, because taking back the addChild below removes
    // the run together with it.
    made->setTextStyle(style, nullptr);
    addChild(made.get(), undo);
    generateUniqueId(made.get());
}

// Applies the change to the characters from start up to, not including, end. Runs that lie fully
// inside are changed in place, and runs that are cut by a border are replaced by up to three new
// ones. The caret and the selection are left to the caller.
void WebDocumentTextNode::applyChange(s32 start, s32 end, UndoManager* undo, const STextAttributeChange& change)
{
    const bool alignmentCounts = change.changeAlignment && supportsTextAlignment();
    array<SContentPiece> content;
    // The positions are taken once and stay valid through the loop, because splitting a run does
    // not change the text. Marks are normalized only afterwards, since that may insert or remove
    // characters.
    collectContent(content);
    for (const SContentPiece& piece : content)
    {
        if (piece.element)
        {
            // Of all the attributes only the alignment is passed on to an embedded element; style,
            // link and list changes skip it.
            if (alignmentCounts && piece.start >= start && piece.start < end)
                piece.element->setAlignmentWhenAnchoredInText(change.alignment, undo);
            continue;
        }
        const s32 runStart = piece.start;
        const s32 runEnd = piece.start + piece.length;
        if (!(runStart < end && runEnd > start))
            continue;
        WebTextSpan* run = piece.span;
        const stringw& text = run->getText();
        // A range that begins or ends inside a surrogate pair (the caret
        // before one gives caret..caret + 1) takes the whole character.
        s32 coverFrom = std::max(start, runStart) - runStart;
        // From here on offsets count from the start of the run. With a pair at offsets 4 and 5, a
        // range of 4 to 5 ends inside it and is widened to 4 to 6.
        s32 coverTo = std::min(end, runEnd) - runStart;
        if (isInsideSurrogatePair(text, coverFrom))
            --coverFrom;
        if (isInsideSurrogatePair(text, coverTo))
            ++coverTo;
        TextStyle changed = run->getOwnTextStyle();
        applyTextStyleChanges(changed, change, alignmentCounts);
        WebHierarchicalElement* oldLink = run->getHyperlink();
        WebHierarchicalElement* oldData = run->getBulletListData();
        WebHierarchicalElement* newLink = change.changeHyperlink ? change.hyperlink : oldLink;
        WebHierarchicalElement* newData = change.changeBulletList ? change.bulletList : oldData;

        // A run that is covered completely keeps its object and its ids; only its attributes
        // change.
        if (coverFrom == 0 && coverTo == piece.length)
        {
            run->setTextStyle(changed, undo);
            if (change.changeHyperlink)
                run->setHyperlink(change.hyperlink, undo);
            if (change.changeBulletList)
                run->setBulletListData(change.bulletList, undo);
            continue;
        }

        // Partly covered: the run is replaced by its parts.
        kem::RefPtr<WebTextSpan> parts[3];
        // For the run "abcdef" and a range of 2 to 4 the parts are "ab", "cd" and "ef". Only the
        // middle one gets the changed style, link and list data; the outer ones keep the old look.
        if (coverFrom > 0)
            parts[0] = makeRun(text.subString(0, coverFrom), run->getOwnTextStyle(), oldLink, oldData);
        parts[1] = makeRun(text.subString(coverFrom, coverTo - coverFrom), changed, newLink, newData);
        if (coverTo < piece.length)
            parts[2] =
                makeRun(text.subString(coverTo, piece.length - coverTo), run->getOwnTextStyle(), oldLink, oldData);
        // Removing the run may drop its last reference, so one is held here to the end of this
        // pass.
        kem::RefPtr<WebHierarchicalElement> keepAlive = kem::RefPtr<WebHierarchicalElement>::share(run);
        // The index has to be read while the run is still a child; the parts then go in at that
        // place one after the other.
        s32 position = getChildIndex(run);
        run->removeFromParent(undo);
        for (const kem::RefPtr<WebTextSpan>& part : parts)
        {
            if (!part)
                continue;
            insertChild(part.get(), position++, undo);
            // The parts are new objects made from one run, so each needs ids of its own.
            part->assignNewIdsRecursive(true, nullptr);
        }
    }
    normalizeParagraphMarks(undo);
    mergeSpans(undo);
    TextLength = countCharacters();
}

// --- queries ---

WebHyperlinkData* WebDocumentTextNode::getHyperlinkAt(s32 index) const
{
    SContentPiece piece;
    if (findContentAt(index, piece))
    {
        if (piece.element)
            return nullptr;
        if (WebHyperlinkData* link = hyperlinkOf(piece.span))
            return link;
    }
    // Helps when the caret stands just behind a selected link: with a link from 3 to 7 selected,
    // index 7 has none, but SelectionStart 3 does. The second call gets SelectionStart as its
    // index, so it cannot repeat the fallback.
    if (hasSelection() && index != SelectionStart)
        return getHyperlinkAt(SelectionStart);
    return nullptr;
}

// Collects the unbroken series of neighbouring runs that show the given link. A link that spans
// several styles is held by several runs, whose data may be equal copies, so both the same object
// and equal content count.
std::vector<WebTextSpan*> WebDocumentTextNode::collectRunsOfLink(const WebHyperlinkData* link) const
{
    std::vector<WebTextSpan*> runs;
    bool found = false;
    for (WebHierarchicalElement* child : getChildren())
    {
        WebTextSpan* run = asTextSpan(child);
        const WebHyperlinkData* own = run ? hyperlinkOf(run) : nullptr;
        if (own && (own == link || own->equals(link)))
        {
            runs.push_back(run);
            found = found || own == link;
            continue;
        }
        // A child that does not match ends the series. If the given object was in it, the search
        // is done; otherwise this was another link with equal content, and collecting starts anew.
        if (found)
            break;
        runs.clear();
    }
    if (!found)
        runs.clear();
    return runs;
}

WebHyperlinkData* WebDocumentTextNode::getHyperlinkAtPoint(s32 x, s32 y) const
{
    s32 index = 0;
    return hitTestCharacter(x, y, index) ? getHyperlinkAt(index) : nullptr;
}

WebHyperlinkData* WebDocumentTextNode::getHyperlinkAtCursor() const
{
    return getHyperlinkAt(CaretPosition);
}

// Finds where something dragged to a point would be inserted, and the line to draw there. The line
// is vertical between characters and horizontal where the dragged object would go onto a line of
// its own. The result is moved by LayoutPos, so it is in the same space as x and y.
recti WebDocumentTextNode::getDropCaret(s32 x, s32 y, s32 draggedWidth, s32* outIndex, kem::u32* outColor) const
{
    const kem::core::position2di p = LayoutPos;
    const kem::core::position2di innerTopLeft = getInnerTopLeft();
    const s32 innerWidth = getInnerSize().Width;
    const s32 innerLeft = innerTopLeft.X - p.X;
    const s32 innerTop = innerTopLeft.Y - p.Y;
    kem::u32 color = DefaultTextStyle.color;
    s32 index = -1;
    recti caret;
    s32 hit = 0;
    if (hitTestCharacter(x, y, hit))
    {
        index = hit;
        for (const Block& block : Blocks)
        {
            // The colour is taken before the range check, so at the end it is that of the last
            // text run up to the hit, also when the hit itself is an element.
            if (block.span)
                color = block.span->getOwnTextStyle().color;
            if (hit < block.startIndex || hit >= block.startIndex + block.length())
                continue;
            if (block.element)
            {
                // If the dragged object fits beside the element, the left or right half decides
                // between before and behind; if not, the upper or lower half does. With an inner
                // width of 300 and an element from 100 to 220, a dragged width of 60 fits (280),
                // while 100 does not (320).
                const bool roomRight = block.x + block.width + draggedWidth < innerWidth;
                const bool before = roomRight ? x - p.X < block.x + block.width / 2 + innerLeft
                                              : y - p.Y < block.y + block.height / 2 + innerTop;
                index = block.startIndex + (before ? 0 : 1);
                const s32 edgeX = before ? block.x : block.x + block.width;
                caret = recti(edgeX, block.y, edgeX, block.y + block.height);
                if (draggedWidth != 0 && !roomRight)
                {
                    const s32 lineY = before ? block.y : block.y + block.height;
                    caret = recti(block.x, lineY, block.x + draggedWidth, lineY);
                }
            }
            else
            {
                const s32 caretX = block.x + block.offsetOf(static_cast<u32>(hit - block.startIndex));
                caret = recti(caretX, block.y, caretX, block.y + block.height);
            }
            break;
        }
        // An untouched rectangle means that no block holds the hit index, as at the end of the
        // text, so the end caret is shown.
        if (caret == recti())
            caret = getEndCaretRect(nullptr);
    }
    else if (y - p.Y >= 0 || x - p.X < 0 || x - p.X > LayoutSize.Width)
    {
        index = TextLength;
        caret = getEndCaretRect(nullptr);
        if (draggedWidth != 0 && !Blocks.empty())
        {
            const Block& last = Blocks.getLast();
            // The counterpart of the room test above: if the dragged object does not fit behind
            // the last element, the line is drawn beneath that element.
            if (last.element && last.x + last.width + draggedWidth >= innerWidth)
                caret = recti(last.x, last.y + last.height, last.x + draggedWidth, last.y + last.height);
        }
    }
    else
    {
        // Above the node there is no text position, which -1 tells the caller; the line is then
        // drawn at the top left corner.
        index = -1;
        caret = recti(2, 2, 2 + draggedWidth, 2);
    }
    if (outIndex)
        *outIndex = index;
    if (outColor)
        *outColor = color;
    return recti(caret.x1 + p.X, caret.y1 + p.Y, caret.x2 + p.X, caret.y2 + p.Y);
}
