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
    std::vector<SUnit> units;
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
                units.push_back({runText[k], run, k});
        }
        else
            units.push_back({elementUnit});
    }

    // A line's start counts as a collapsible space before it: a space there
    // is dropped unless it is a non-breaking one.
    bool afterCollapsible = true;
    for (size_t i = 0; i < units.size(); ++i)
    {
        const char16_t c = units[i].character;
        if (endsLine(c))
        {
            afterCollapsible = true;
            continue;
        }
        if (c != u' ')
        {
            afterCollapsible = false;
            continue;
        }
        const bool lastOnLine = i + 1 == units.size() || endsLine(units[i + 1].character);
        const bool keep = afterCollapsible || lastOnLine;
        if (keep && units[i].span == &span)
            kept[units[i].index] = true;
        afterCollapsible = !keep;
    }
    return kept;
}
