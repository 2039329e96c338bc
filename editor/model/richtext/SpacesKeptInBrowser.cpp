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
    bool anySpace = false;
    for (u32 i = 0; i < text.size() && !anySpace; ++i)
        anySpace = text[i] == u' ';
    WebHierarchicalElement* parent = span.getParent();
    if (!anySpace || !parent)
        return kept;

    // The block of the parent's children that the writer puts in one
    // paragraph or list item with this run.
    std::vector<WebHierarchicalElement*> children;
    for (WebHierarchicalElement* child : parent->getChildren())
        children.push_back(child);
    s32 at = -1;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] == &span)
            at = static_cast<s32>(i);
    if (at < 0)
        return kept;
    s32 first = at;
    s32 previous = at;
    for (s32 i = at - 1; i >= 0; --i)
    {
        if (!isOnLine(children[i]))
            continue;
        if (startsNewBlock(children[i], children[previous]))
            break;
        first = i;
        previous = i;
    }
    // The block's characters in order, each decided when the one after it
    // is known: a space is kept where it follows a collapsible one (a
    // line's start counts as one) or ends a line. Walked in place: a long
    // text is laid out at every keystroke.
    bool afterCollapsible = true;
    SUnit pending;
    bool hasPending = false;
    const auto decide = [&](const SUnit& unit, bool lastOnLine)
    {
        const char16_t c = unit.character;
        if (endsLine(c))
        {
            afterCollapsible = true;
            return;
        }
        if (c != u' ')
        {
            afterCollapsible = false;
            return;
        }
        const bool keep = afterCollapsible || lastOnLine;
        if (keep && unit.span == &span)
            kept[unit.index] = true;
        afterCollapsible = !keep;
    };
    const auto visit = [&](const SUnit& unit)
    {
        if (hasPending)
            decide(pending, endsLine(unit.character));
        pending = unit;
        hasPending = true;
    };
    WebHierarchicalElement* last = nullptr;
    for (size_t i = static_cast<size_t>(first); i < children.size(); ++i)
    {
        WebHierarchicalElement* child = children[i];
        if (!isOnLine(child))
            continue;
        if (last && startsNewBlock(last, child))
            break;
        last = child;
        if (const WebTextSpan* run = asTextSpan(child))
        {
            const kem::core::stringw& runText = run->getText();
            for (u32 k = 0; k < runText.size(); ++k)
                visit({runText[k], run, k});
        }
        else
            visit({elementUnit});
    }
    if (hasPending)
        decide(pending, true);
    return kept;
}
