/*
 * Keeps a stack of open lists between calls, one entry per level, and answers from its top. Each
 * answer depends on the children passed before, so skipping or reordering them changes later
 * sizes.
 */
#include "model/richtext/PublishedListFont.h"

#include "model/richtext/WebBulletListData.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextSpan.h"

#include <algorithm>

using kem::s32;

kem::s32 PublishedListFont::sizeAt(WebHierarchicalElement* child)
{
    WebTextSpan* span = asTextSpan(child);
    if (!span && !child->isOfType(ElementType::DocumentNode))
        return 0;
    const s32 alignment = WebDocumentTextNode::getAlignmentFlags(child);
    if (alignment != ParagraphAlignment)
    {
        Lists.clear();
        CurrentItem = -1;
        ParagraphAlignment = alignment;
    }
    const auto* data = static_cast<const WebBulletListData*>(child->getBulletListData());
    if (!data)
    {
        Lists.clear();
        CurrentItem = -1;
        return 0;
    }
    const s32 item = data->getBulletListItemId();
    const bool unordered = data->isUnordered();
    // Levels below 1 count as 1, so the stack holds an entry whenever its top is read below.
    const size_t level = static_cast<size_t>(std::max(data->getBulletLevel(), 1));
    const bool innermostUnordered = Lists.empty() || Lists.back().unordered;
    if (item != CurrentItem || unordered != innermostUnordered || level != Lists.size())
    {
        if (Lists.size() > level)
            Lists.resize(level);
        // Only the list at this level is replaced; the loop below reopens it with this child's
        // size.
        if (Lists.size() == level && Lists.back().unordered != unordered)
            Lists.pop_back();
        const s32 points = span ? span->getTextStyle(true).size : 10;
        // Skipped levels get the same size: going from depth 1 to level 3 at 12 points pushes two
        // 12s, and a later 20-point run there still yields 12.
        while (Lists.size() < level)
            Lists.push_back({unordered, points});
        CurrentItem = item;
    }
    return Lists.back().points;
}
