#include "model/richtext/PublishedListNesting.h"

#include "model/richtext/WebBulletListData.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextSpan.h"

#include <algorithm>

using kem::s32;

namespace
{
// What the layout follows the page with: it writes nothing.
class NoMarkup final : public PublishedListNesting::IMarkup
{
public:
    void changeParagraph(s32) override {}
    void openList(WebHierarchicalElement*, const WebBulletListData&, s32, bool) override {}
    void openItem(bool) override {}
    void closeItem() override {}
    void closeList(bool) override {}
};
} // namespace

void PublishedListNesting::follow(WebHierarchicalElement* child)
{
    NoMarkup none;
    follow(child, none);
}

void PublishedListNesting::follow(WebHierarchicalElement* child, IMarkup& markup)
{
    WebTextSpan* span = asTextSpan(child);
    if (!span && !child->isOfType(ElementType::DocumentNode))
        return;
    const s32 alignment = WebDocumentTextNode::getAlignmentFlags(child);
    if (alignment != ParagraphAlignment)
    {
        closeListsDownTo(0, markup);
        markup.changeParagraph(alignment);
        ParagraphAlignment = alignment;
    }
    const auto* data = static_cast<const WebBulletListData*>(child->getBulletListData());
    const s32 item = data ? data->getBulletListItemId() : -1;
    if (!data)
    {
        if (item != CurrentItem)
            closeListsDownTo(0, markup);
        return;
    }
    const bool unordered = data->isUnordered();
    const s32 level = std::max(data->getBulletLevel(), 1);
    if (item == CurrentItem && unordered == innermostUnordered() && level == depth())
        return;
    // Deeper lists than the item's level close, and so does a list of the
    // other kind at its level.
    closeListsDownTo(level, markup);
    if (depth() == level && innermostUnordered() != unordered)
        closeListsDownTo(level - 1, markup);
    if (depth() == level)
        markup.closeItem();
    // The item open at the level kept holds the first list opened; the
    // levels skipped over need one each to hold the next.
    const s32 keptLevel = depth();
    // A link's look changes the colour and the flags, never the size.
    const s32 points = span ? span->getOwnTextStyle().size : 10;
    while (depth() < level)
    {
        if (depth() > keptLevel)
            markup.openItem(false);
        markup.openList(child, *data, depth() + 1, depth() + 1 == level);
        Lists.push_back({unordered, points});
    }
    markup.openItem(true);
    CurrentItem = item;
}

void PublishedListNesting::closeListsDownTo(s32 level, IMarkup& markup)
{
    while (depth() > level)
    {
        markup.closeItem();
        markup.closeList(Lists.back().unordered);
        Lists.pop_back();
    }
    if (level == 0)
        CurrentItem = -1;
}
