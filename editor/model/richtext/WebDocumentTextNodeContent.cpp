/*
 * Edits the content of a rich text element by flat position, where a text run counts its UTF-16
 * units and a flow element counts as one. An edit asks collectContent for the pieces, finds the
 * one that holds the index, and changes, splits or removes child runs, handing the undo manager on
 * to each step. Inserting a child and deleting text then run normalizeParagraphMarks and
 * mergeSpans, in that order, while typing text skips both; all of them refresh TextLength at the
 * end. The paragraph searches work on a flat copy of the text instead, which uses the same
 * positions.
 */
#include "model/richtext/WebDocumentTextNode.h"

#include "core/threads/kemClock.h"
#include "core/text/kemUtf16.h"
#include "model/richtext/WebBulletListData.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/richtext/WebTextSpan.h"
#include "model/tree/UndoManager.h"

#include <algorithm>
#include <variant>

using kem::s32;
using kem::u32;
using kem::core::array;
using kem::core::isInsideSurrogatePair;
using kem::core::stringw;
using kem::render::TextStyle;

namespace
{
// Keystrokes into one run closer together than this extend one undo step.
constexpr u32 typingMergeMs = 999;

// Bounds the search in generateBulletListItemId, which would otherwise not end if each candidate
// were taken.
constexpr s32 idSearchTries = 10000;
// Must divide into the tries by remainder: with 1000, the generator is reset after the 1000th,
// 2000th and further failed tries.
constexpr s32 idReseedInterval = 1000;

// Both absent, or both present and equal: list data and hyperlinks of runs
// that may merge.
template <class Record> bool sameRecord(const Record* a, const Record* b)
{
    // With one side absent the answer is true just when the other is absent too, so equals is not
    // reached with a null record.
    if (!a || !b)
        return !a && !b;
    return a->equals(b);
}

stringw replaced(const stringw& text, char16_t what, char16_t with)
{
    // One unit replaces one unit, so the length of the run and the positions of all that follows
    // it stay as they were.
    stringw result = text;
    for (u32 i = 0; i < result.size(); ++i)
        if (result[i] == what)
            result[i] = with;
    return result;
}

// Extends the newest completed step instead of recording a new change when
// it holds nothing but the last keystrokes into this run, or ends in them
// after the selection the first of them replaced, or after the run's own
// making when the first of them made it (typing into an empty text): a word
// typed over a selected text, or into a new table cell, is one step.
bool mergeTyping(UndoManager& undo, WebTextSpan& run, const stringw& newText)
{
    SUndoStep* step = undo.findStep(undo.getLastCompletedStep());
    if (!step || step->getRecordCount() == 0)
        return false;
    // The newest record must be the typing itself; the ones before it may only be what made the
    // run, or a replaced selection.
    const u32 last = step->getRecordCount() - 1;
    bool madeTheRun = true;
    // With a single record there is nothing to check and the flag stays true: a step of plain
    // keystrokes passes here.
    for (u32 i = 0; i < last; ++i)
        madeTheRun = madeTheRun && step->getRecord(i).Kind == UndoManager::EUK_CHILD_ADDED &&
                     step->getRecord(i).Element.get() == &run;
    if (!madeTheRun && !step->wasTypedOverSelection())
        return false;
    const UndoManager::SUndoPartData& record = step->getRecord(last);
    // Null when the record holds another kind of data, which the test below relies on.
    const auto* field = std::get_if<UndoManager::SUndoPartData::SField<stringw>>(&record.Data);
    // The recorded new value must still be the run's text. If something else changed the run
    // since, extending the record would swallow that change and undo would lose it.
    if (record.Kind != UndoManager::EUK_STRING || record.Element.get() != &run || !field ||
        field->Target != run.getTextField() || field->NewValue != run.getText())
        return false;
    const u32 now = undo.now();
    if (now - step->getTimeStamp() > typingMergeMs)
        return false;
    // Just the new text is swapped. The old text of the record stays, so one undo leads back to
    // before the first keystroke.
    step->replaceNewString(last, newText);
    // The window runs from the latest keystroke, not the first: keys at 0, 900 and 1800 ms all
    // join one step, while a gap of 1000 ms starts another.
    step->setTimeStamp(now);
    // The step now ends in another state: a project saved after the first
    // keystroke must count as modified again.
    undo.restampStep(*step);
    return true;
}
} // namespace

// Makes an empty run in DefaultTextStyle and puts it among the children at childPosition, or last
// when that is negative. The caller gets a plain pointer, which the tree keeps alive.
WebTextSpan* WebDocumentTextNode::createSpanAt(s32 childPosition, UndoManager* undo)
{
    auto* span = new WebTextSpan();
    TextStyle style = DefaultTextStyle;
    // The default alignment goes to the first run this element makes; later ones take
    // DefaultTextStyle as it stands.
    if (!FirstSpanCreated)
        style.setAlignment(getDefaultAlignment());
    FirstSpanCreated = true;
    span->setTextStyle(style, nullptr);
    if (childPosition < 0)
        addChild(span, undo);
    else
        insertChild(span, childPosition, undo);
    // Gives up the reference from new. This has to come after the insertion, when the parent holds
    // the run.
    span->drop();
    generateUniqueId(span);
    return span;
}

// Finds or makes the run that takes the text, then splices the text in at the offset. Text that is
// empty once control characters are gone counts as success and leaves content and undo untouched.
// An index that no piece holds appends a new run at the end.
bool WebDocumentTextNode::insertText(const stringw& given, s32 index, UndoManager* undo)
{
    const stringw text = withoutControlCharacters(given);
    if (text.empty())
        return true;
    array<SContentPiece> content;
    collectContent(content);

    WebTextSpan* target = nullptr;
    bool created = false;
    s32 offset = 0;
    for (u32 k = 0; k < content.size(); ++k)
    {
        const SContentPiece& piece = content[k];
        // Reached for an element with no run ending right before it, since pieces are tried in
        // order and a run also accepts its own end. With a run "abc" and an element at 3, text at
        // index 3 joins "abc"; with the element first, a new run is made in front of it.
        if (piece.element && piece.start == index)
        {
            target = createSpanAt(getChildIndex(piece.element), undo);
            created = true;
            break;
        }
        // The end is included, unlike in deleteText: text can be inserted behind the last unit,
        // but nothing can be deleted there.
        if (!piece.span || index < piece.start || index > piece.start + piece.length)
            continue;
        WebTextSpan* run = piece.span;
        offset = index - piece.start;
        // Applies to a lone line feed; longer text that contains one still joins the link.
        if (offset == piece.length && text.size() == 1 && text[0] == LineFeed && run->getHyperlink())
        {
            // A line feed typed at the end of a link does not join the link.
            target = createSpanAt(getChildIndex(run) + 1, undo);
            created = true;
            offset = 0;
        }
        else if (offset == piece.length)
        {
            // The end of a list item lies behind its U+2029: text typed there
            // starts the next run. Children that hold no text (free elements,
            // breakpoint data) stand between runs without separating them.
            WebTextSpan* next = k + 1 < content.size() ? content[k + 1].span : nullptr;
            if (next && (run->getBulletListData() || next->getBulletListData()))
            {
                target = next;
                offset = 0;
            }
            else
            {
                target = run;
            }
        }
        else
        {
            target = run;
        }
        break;
    }
    if (!target)
    {
        target = createSpanAt(-1, undo);
        created = true;
        offset = 0;
    }

    const stringw& old = target->getText();
    // Text never goes between the halves of a surrogate pair: before it.
    if (isInsideSurrogatePair(old, offset))
        --offset;
    // For "abc", offset 1 and text "X" this builds "aXbc". The result is a separate string, as old
    // refers to the run's own text.
    stringw newText = old.subString(0, offset);
    newText += text;
    newText += old.subString(offset, static_cast<s32>(old.size()) - offset);
    // A run made just now is not offered for merging: its text change belongs with the record of
    // its insertion. The next keystroke can then extend that step.
    if (undo && (created || !mergeTyping(*undo, *target, newText)))
        undo->addStringChange(UndoManager::EUK_STRING, target, target->getText(), newText, target->getTextField());
    // Set without undo, because the change was recorded or merged just above; recording it here
    // would store it twice.
    target->setTextNoUndo(newText);
    TextLength = countCharacters();
    return true;
}

bool WebDocumentTextNode::insertCharacter(char16_t ch, s32 index, UndoManager* undo)
{
    // The zero ends the one-character string.
    const char16_t text[2] = {ch, 0};
    return insertText(stringw(text), index, undo);
}

bool WebDocumentTextNode::insertChildAt(WebHierarchicalElement* child, s32 index, UndoManager* undo)
{
    return insertChildAtWorker(child, index, undo) != 0;
}

// Puts child at the index, cutting the run there in two if needed, and returns the length added:
// the text size of a run, 1 for another element. Returns 0 for a null child or one that already
// stands at the index, before anything was changed.
s32 WebDocumentTextNode::insertChildAtWorker(WebHierarchicalElement* child, s32 index, UndoManager* undo)
{
    if (!child)
        return 0;
    // The child may be one of ours, kept alive only by this element.
    kem::RefPtr<WebHierarchicalElement> keepAlive = kem::RefPtr<WebHierarchicalElement>::share(child);
    const WebTextSpan* childSpan = asTextSpan(child);
    // Measured now, because mergeSpans may later fold the child's text into a neighbour and remove
    // the child.
    const s32 added = childSpan ? static_cast<s32>(childSpan->getText().size()) : 1;
    // Takes the child out when it is ours, so that positions are counted
    // without it.
    const auto detachIfOurs = [&]
    {
        if (child->getParent() == this)
            child->removeFromParent(undo);
    };

    array<SContentPiece> content;
    collectContent(content);
    bool placed = false;
    for (const SContentPiece& piece : content)
    {
        if (piece.span && index >= piece.start && index <= piece.start + piece.length)
        {
            WebTextSpan* run = piece.span;
            if (run == child)
                return 0;
            s32 offset = index - piece.start;
            // The run is cut before a surrogate pair, never inside it.
            if (isInsideSurrogatePair(run->getText(), offset))
                --offset;
            // Both parts are taken before any change to the run. Inserting into "hello" at 2 gives
            // "he" and "llo".
            const stringw left = run->getText().subString(0, offset);
            const stringw right = run->getText().subString(offset, piece.length - offset);
            // One of ours that already stands at the index stays where it is.
            if (child->getParent() == this && ((left.empty() && run->getPreviousSibling() == child) ||
                                               (right.empty() && run->getNextSibling() == child)))
                return 0;
            // Detached only once it is certain that the child moves, and before getChildIndex is
            // asked, since taking it out shifts the children behind it.
            detachIfOurs();
            if (left.empty())
            {
                insertChild(child, getChildIndex(run), undo);
            }
            else
            {
                if (!right.empty())
                {
                    // The right part keeps the run's look, link and list data.
                    kem::RefPtr<WebHierarchicalElement> copy = kem::RefPtr<WebHierarchicalElement>::adopt(run->clone());
                    run->cloneChildrenInto(copy.get(), nullptr, false);
                    // The copy gets its text before it enters the tree, so undo needs just the
                    // insertion of the copy and the shortening of the run.
                    static_cast<WebTextSpan*>(copy.get())->setTextNoUndo(right);
                    insertChild(copy.get(), getChildIndex(run) + 1, undo);
                    copy->assignNewIdsRecursive(true, nullptr);
                    run->setText(left, undo);
                }
                // Takes the same position as the copy did and so pushes it back: "he", child,
                // "llo".
                insertChild(child, getChildIndex(run) + 1, undo);
            }
            placed = true;
            break;
        }
        if (piece.element && piece.start == index)
        {
            if (piece.element == child)
                return 0;
            detachIfOurs();
            insertChild(child, getChildIndex(piece.element), undo);
            placed = true;
            break;
        }
    }
    if (!placed)
        addChild(child, undo);

    TextLength = countCharacters();
    // Marks are put right before runs are merged. If an item's first run still ends in U+2029,
    // "ab" and "cd" become "ab cd"; merged first, the mark would be dropped from inside the joined
    // run and leave "abcd".
    normalizeParagraphMarks(undo);
    mergeSpans(undo);
    // Counted again, as the marks may have added or removed units.
    TextLength = countCharacters();
    return added;
}

// Removes count positions from index on, one piece per round, and returns false if the content
// ends first. The index stays put while later content moves up to it. With runs "abcdef" and
// "ghij", deleting 5 from 4 first cuts "ef", then finds the second run starting at 4 and cuts
// "ghi".
bool WebDocumentTextNode::deleteText(s32 index, s32 count, UndoManager* undo)
{
    array<SContentPiece> content;
    while (count > 0)
    {
        // Collected anew each round, since the last removal made starts, lengths and perhaps a run
        // pointer stale.
        collectContent(content);
        bool found = false;
        for (const SContentPiece& piece : content)
        {
            if (piece.element && piece.start == index)
            {
                piece.element->removeFromParent(undo);
                --count;
                found = true;
                break;
            }
            if (!piece.span || index < piece.start || index >= piece.start + piece.length)
                continue;
            WebTextSpan* run = piece.span;
            const stringw& text = run->getText();
            s32 offset = index - piece.start;
            // Half a surrogate pair is deleted with its other half.
            if (isInsideSurrogatePair(text, offset))
            {
                // Index and count move together with the offset, so the end of the range stays
                // where it was: deleting 1 from the second half becomes deleting 2 from the first.
                --offset;
                --index;
                ++count;
            }
            // Tested after the step back above, so that a run holding just one surrogate pair is
            // removed whole.
            if (offset == 0 && count >= piece.length)
            {
                // Text typed into the emptied element keeps this look.
                DefaultTextStyle = run->getOwnTextStyle();
                run->removeFromParent(undo);
                count -= piece.length;
            }
            else
            {
                s32 cut = std::min(count, piece.length - offset);
                if (isInsideSurrogatePair(text, offset + cut))
                {
                    ++cut;
                    // Raised along with cut, so that taking cut off below still ends at zero and
                    // no further unit is deleted.
                    ++count;
                }
                stringw rest = text.subString(0, offset);
                rest += text.subString(offset + cut, piece.length - offset - cut);
                run->setText(rest, undo);
                count -= cut;
            }
            found = true;
            break;
        }
        // Nothing stands at the index any more; without this exit the loop would run for ever.
        if (!found)
            break;
    }
    normalizeParagraphMarks(undo);
    mergeSpans(undo);
    TextLength = countCharacters();
    return count <= 0;
}

void WebDocumentTextNode::deleteSelection(UndoManager* undo)
{
    if (!hasSelection())
        return;
    // The selection may have been made backwards, so its two ends are put in order.
    s32 start = std::min(SelectionStart, SelectionEnd);
    const s32 end = std::max(SelectionStart, SelectionEnd);
    // A selection from inside a surrogate pair takes the whole character,
    // and the caret goes where it stood.
    if (start > 0 && isInsideSurrogatePair(getTextRange(start - 1, start + 1, u' '), 1))
        --start;
    deleteText(start, end - start, undo);
    CaretPosition = start;
    SelectionStart = -1;
    SelectionEnd = -1;
}

bool WebDocumentTextNode::deleteAllText(UndoManager* undo)
{
    // Uses a fresh count rather than TextLength. Children outside the text flow are not reached
    // this way; removeNonFlowChildren takes those.
    return deleteText(0, countCharacters(), undo);
}

void WebDocumentTextNode::removeNonFlowChildren(UndoManager* undo)
{
    // A copy of the list, because removals change the element's own list during the loop.
    const WebElementList children = getChildren();
    for (WebHierarchicalElement* child : children)
    {
        const bool breakPoints = child->getType() == ElementType::BreakPointData;
        const bool freeElement = child->isOfType(ElementType::DocumentNode) && !asFlowElement(child);
        if (breakPoints || freeElement)
            child->removeFromParent(undo);
    }
    TextLength = countCharacters();
}

WebBulletListData* WebDocumentTextNode::getListAtCursor() const
{
    // If the text at the caret has no list data, the start of the selection is asked instead.
    return getBulletListDataAt(CaretPosition, true, nullptr);
}

// Finds the piece that covers the index. At a border that is the piece starting there, not the one
// ending there. Leaves out unchanged when it returns false.
bool WebDocumentTextNode::findContentAt(s32 index, SContentPiece& out) const
{
    array<SContentPiece> content;
    collectContent(content);
    const s32 length = content.empty() ? 0 : content.getLast().start + content.getLast().length;
    // The position behind the last unit belongs to the last piece: in "abc", index 3 is looked up
    // as 2.
    const s32 at = index == length && index > 0 ? index - 1 : index;
    for (const SContentPiece& piece : content)
    {
        if (at >= piece.start && at < piece.start + piece.length)
        {
            out = piece;
            return true;
        }
    }
    return false;
}

WebBulletListData* WebDocumentTextNode::getBulletListDataAt(s32 index, bool orSelectionStart, s32* offset) const
{
    SContentPiece piece;
    if (findContentAt(index, piece))
    {
        if (piece.element)
            return nullptr;
        if (WebBulletListData* data = piece.span->getListData())
        {
            // Counted from the index as given, so at the very end of the text it equals the run's
            // length.
            if (offset)
                *offset = index - piece.start;
            return data;
        }
    }
    // The second call passes false, so the fallback happens once at most.
    if (orSelectionStart && hasSelection())
        return getBulletListDataAt(SelectionStart, false, offset);
    return nullptr;
}

// Keeps the rule that the last run of a list item ends in a single U+2029 and that no other run
// holds one. Only texts are changed here, so the collected run pointers stay valid, though starts
// and lengths may not.
void WebDocumentTextNode::normalizeParagraphMarks(UndoManager* undo)
{
    array<SContentPiece> content;
    collectContent(content);
    for (u32 k = 0; k < content.size(); ++k)
    {
        WebTextSpan* run = content[k].span;
        if (!run)
            continue;
        const SContentPiece* next = k + 1 < content.size() ? &content[k + 1] : nullptr;
        const WebBulletListData* data = run->getListData();
        const stringw& text = run->getText();
        stringw normal;
        // These runs do not end an item: they have no list data, a flow element follows, or the
        // next run continues the same item. A mark in them turns into a space, which keeps words
        // apart.
        if (!data || (next && next->element) ||
            (next && next->span && next->span->getListItemId() == data->getBulletListItemId() &&
             next->span->getListData()))
        {
            normal = replaced(text, ListItemEnd, u' ');
        }
        else if (text.empty())
        {
            // An empty list item keeps one unit this way, and mergeSpans does not remove it as an
            // empty run.
            normal += ListItemEnd;
        }
        else if (text.findFirst(ListItemEnd) == static_cast<s32>(text.size()) - 1)
        {
            normal = text;
        }
        else
        {
            // Marks inside the run are dropped and one is put at the end: "a", mark, "b" becomes
            // "ab", mark.
            for (u32 i = 0; i < text.size(); ++i)
                if (text[i] != ListItemEnd)
                    normal += text[i];
            normal += ListItemEnd;
        }
        // Unchanged runs are skipped, so they add nothing to the undo step.
        if (normal != text)
            run->setText(normal, undo);
    }
}

// First joins neighbouring runs with the same look, list data and link, then removes runs without
// text. Both loops start over after each removal, because it changes the list they are walking.
void WebDocumentTextNode::mergeSpans(UndoManager* undo)
{
    bool restart = true;
    while (restart)
    {
        restart = false;
        WebTextSpan* previous = nullptr;
        for (WebHierarchicalElement* child : getChildren())
        {
            WebTextSpan* run = asTextSpan(child);
            if (!run)
            {
                // A flow element separates the runs around it. Other children without text leave
                // previous set, so runs on both sides of them can merge.
                if (asFlowElement(child))
                    previous = nullptr;
                continue;
            }
            if (previous && sameLook(previous->getOwnTextStyle(), run->getOwnTextStyle()) &&
                sameRecord(previous->getListData(), run->getListData()) &&
                sameRecord(hyperlinkOf(previous), hyperlinkOf(run)))
            {
                // The earlier run survives with both texts, so a pointer to the later one must not
                // be used after this.
                previous->setText(previous->getText() + run->getText(), undo);
                run->removeFromParent(undo);
                restart = true;
                break;
            }
            previous = run;
        }
    }
    restart = true;
    while (restart)
    {
        restart = false;
        for (WebHierarchicalElement* child : getChildren())
        {
            WebTextSpan* run = asTextSpan(child);
            if (run && run->getText().empty())
            {
                run->removeFromParent(undo);
                restart = true;
                break;
            }
        }
    }
}

namespace
{
// The text as the paragraph searches see it: one unit per character, with
// the list item of each.
struct SFlatText
{
    // Runs parallel to items: the entries at one index describe the same position.
    array<char16_t> units;
    array<s32> items;
};

void flattenForParagraphs(const WebDocumentTextNode& node, bool stopAtElements, SFlatText& flat)
{
    for (const WebHierarchicalElement* child : node.getChildren())
    {
        if (const WebTextSpan* span = asTextSpan(child))
        {
            const s32 item = span->getListItemId();
            for (u32 i = 0; i < span->getText().size(); ++i)
            {
                flat.units.push_back(span->getText()[i]);
                flat.items.push_back(item);
            }
        }
        else if (WebDocumentTextNode::asFlowElement(child))
        {
            // An element fills one position either way. As a line feed it ends a paragraph; as a
            // letter it is passed over like text.
            flat.units.push_back(stopAtElements ? u'\n' : u'a');
            const WebHierarchicalElement* data = child->getBulletListData();
            flat.items.push_back(data ? static_cast<const WebBulletListData*>(data)->getBulletListItemId() : -1);
        }
    }
}
} // namespace

// Returns the position of the line feed itself, not the one behind it, or the first position of
// another list item, or the length. In "ab", line feed, "cd" the end from 0 is 2 and from 3 is 5.
s32 WebDocumentTextNode::findParagraphEnd(s32 index, bool stopAtElements, bool sameListOnly) const
{
    SFlatText flat;
    flattenForParagraphs(*this, stopAtElements, flat);
    const s32 length = static_cast<s32>(flat.units.size());
    if (index >= length)
        return length;
    index = std::max(index, 0);
    const s32 item = flat.items[index];
    for (s32 i = index; i < length; ++i)
        if (flat.units[i] == LineFeed || (sameListOnly && flat.items[i] != item))
            return i;
    return length;
}

// Looks back from the unit before index and returns the position behind the line feed or item
// change it meets. In "ab", line feed, "cd" the start from 4 is 3, and from the line feed at 2 it
// is 0.
s32 WebDocumentTextNode::findParagraphStart(s32 index, bool stopAtElements, bool sameListOnly) const
{
    SFlatText flat;
    flattenForParagraphs(*this, stopAtElements, flat);
    const s32 length = static_cast<s32>(flat.units.size());
    if (length == 0 || index <= 0)
        return 0;
    index = std::min(index, length);
    // An index at the very end has no unit of its own and takes the item of the last one.
    const s32 item = flat.items[std::min(index, length - 1)];
    for (s32 i = index - 1; i >= 0; --i)
        if (flat.units[i] == LineFeed || (sameListOnly && flat.items[i] != item))
            return i + 1;
    return 0;
}

// Draws random numbers until one is not in use. The search starts at the root, so ids held by
// other elements of the tree count as taken too.
s32 WebDocumentTextNode::generateBulletListItemId() const
{
    WebHierarchicalElement* root = getRoot();
    for (s32 tries = 1; tries <= idSearchTries; ++tries)
    {
        const s32 candidate = kem::core::randomNext();
        if (!findBulletListDataByItemId(root, candidate))
            return candidate;
        if (tries % idReseedInterval == 0)
            kem::core::randomReset();
    }
    return 1;
}
