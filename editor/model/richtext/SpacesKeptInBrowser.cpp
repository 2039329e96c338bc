#include "model/richtext/SpacesKeptInBrowser.h"

#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextSpan.h"

#include <vector>

using kem::s32;
using kem::u32;

namespace
{
// A character of the line as the browser sees it: a unit of a run's text, or
// one that stands for an element in the flow.
struct SUnit
{
    char16_t character = 0;
    const WebTextSpan* span = nullptr;
    u32 index = 0;
};

constexpr char16_t elementUnit = u'\xFFFC';

bool endsLine(char16_t c)
{
    return c == u'\n' || c == u'\x2029';
}

bool startsNewBlock(WebHierarchicalElement* before, WebHierarchicalElement* after)
{
    return !writtenOnOneLine(before, after);
}

// Whether any space of text can be one to keep. A space between two
// characters of the text that are neither spaces nor a line's end follows
// no collapsible space and ends no line, whatever the runs around: nearly
// every text has only such spaces, and its line need not be read.
bool mayKeepSpaces(const kem::core::stringw& text)
{
    const u32 size = text.size();
    const auto isBlankOrEnd = [](char16_t c) { return c == u' ' || endsLine(c); };
    for (u32 i = 0; i < size; ++i)
        if (text[i] == u' ' && (i == 0 || i + 1 == size || isBlankOrEnd(text[i - 1]) || isBlankOrEnd(text[i + 1])))
            return true;
    return false;
}

// Runs and elements in the flow; floating elements, lists' and links' data
// stand on no line.
bool isOnLine(WebHierarchicalElement* child)
{
    if (asTextSpan(child))
        return true;
    const WebDocumentNode* element = WebDocumentTextNode::asFlowElement(child);
    return element && !element->isFloating();
}
} // namespace

bool writtenOnOneLine(WebHierarchicalElement* before, WebHierarchicalElement* after)
{
    if (WebDocumentTextNode::getAlignmentFlags(before) != WebDocumentTextNode::getAlignmentFlags(after))
        return false;
    const WebTextSpan* first = asTextSpan(before);
    const WebTextSpan* second = asTextSpan(after);
    const s32 firstItem = first ? first->getListItemId() : -1;
    const s32 secondItem = second ? second->getListItemId() : -1;
    return firstItem == secondItem;
}

std::vector<bool> spacesKeptInBrowser(const WebTextSpan& span)
{
    const kem::core::stringw& text = span.getText();
    std::vector<bool> kept(text.size(), false);
    WebHierarchicalElement* parent = span.getParent();
    if (!mayKeepSpaces(text) || !parent)
        return kept;

    // The block of the parent's children that the writer puts in one
    // paragraph or list item with this run. Every text of a page asks while
    // the page is laid out and written: the children are walked in place and
    // the line read unit by unit, without copies to allocate.
    const WebElementList& children = parent->getChildren();
    auto at = children.begin();
    while (at != children.end() && *at != &span)
        ++at;
    if (at == children.end())
        return kept;
    auto first = at;
    auto previous = at;
    for (auto i = at; (--i).isValid();)
    {
        if (!isOnLine(*i))
            continue;
        if (startsNewBlock(*i, *previous))
            break;
        first = i;
        previous = i;
    }

    // A space's fate needs the unit after it, so each unit is settled when
    // the next one comes. A line's start counts as a collapsible space
    // before it: a space there is dropped unless it is a non-breaking one.
    bool afterCollapsible = true;
    SUnit waiting;
    bool anyWaiting = false;
    bool spanSettled = false;
    const auto settle = [&](bool lastOnLine)
    {
        const char16_t c = waiting.character;
        if (endsLine(c))
            afterCollapsible = true;
        else if (c != u' ')
            afterCollapsible = false;
        else
        {
            const bool keep = afterCollapsible || lastOnLine;
            if (keep && waiting.span == &span)
                kept[waiting.index] = true;
            afterCollapsible = !keep;
        }
        // Nothing after the run's last unit changes its flags.
        spanSettled = waiting.span == &span && waiting.index + 1 == text.size();
    };
    const auto take = [&](const SUnit& unit)
    {
        if (anyWaiting)
            settle(endsLine(unit.character));
        waiting = unit;
        anyWaiting = true;
    };
    WebHierarchicalElement* last = nullptr;
    for (auto i = first; i != children.end() && !spanSettled; ++i)
    {
        WebHierarchicalElement* child = *i;
        if (!isOnLine(child))
            continue;
        if (last && startsNewBlock(last, child))
            break;
        last = child;
        if (const WebTextSpan* run = asTextSpan(child))
        {
            const kem::core::stringw& runText = run->getText();
            for (u32 k = 0; k < runText.size() && !spanSettled; ++k)
                take({runText[k], run, k});
        }
        else
            take({elementUnit});
    }
    if (anyWaiting && !spanSettled)
        settle(true);
    return kept;
}
