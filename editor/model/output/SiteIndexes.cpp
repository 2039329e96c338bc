#include "model/output/SiteIndexes.h"

#include "model/page/Diagram.h"
#include "model/tree/WebHierarchicalElement.h"

using kem::s32;
using kem::u32;

namespace
{
// What links of the site name by Id.
bool isLinkTarget(const WebHierarchicalElement& element)
{
    return element.isOfType(ElementType::Page) || element.isOfType(ElementType::Folder) ||
           element.getType() == ElementType::NamedAnchor;
}
} // namespace

WebHierarchicalElement* SiteIndexes::findLinkTarget(WebHierarchicalElement& root, s32 id)
{
    if (LinkTargetRoot != &root)
    {
        LinkTargetRoot = &root;
        LinkTargets.clear();
        indexLinkTargets(root, nullptr, nullptr);
    }
    const auto found = LinkTargets.find(id);
    return found == LinkTargets.end() ? nullptr : found->second;
}

const SiblingPageNames& SiteIndexes::getCssClashNames(const WebHierarchicalElement& folder)
{
    auto found = CssClashNames.find(&folder);
    if (found == CssClashNames.end())
        found = CssClashNames.emplace(&folder, Diagram::cssClashNamesIn(folder)).first;
    return found->second;
}

void SiteIndexes::forget()
{
    LinkTargetRoot = nullptr;
    LinkTargets.clear();
    CssClashNames.clear();
}

void SiteIndexes::indexSite(WebHierarchicalElement& root, kem::core::array<WebHierarchicalElement*>& folders,
                            kem::core::array<WebHierarchicalElement*>& pages)
{
    LinkTargetRoot = &root;
    LinkTargets.clear();
    if (isLinkTarget(root))
        LinkTargets.emplace(root.getId(), &root);
    for (WebHierarchicalElement* child : root.getChildren())
        indexLinkTargets(*child, &folders, &pages);
}

void SiteIndexes::indexLinkTargets(WebHierarchicalElement& element, kem::core::array<WebHierarchicalElement*>* folders,
                                   kem::core::array<WebHierarchicalElement*>* pages)
{
    // The first of an Id wins, as in a search of the tree.
    if (isLinkTarget(element))
        LinkTargets.emplace(element.getId(), &element);
    if (pages && element.isOfType(ElementType::Page))
        pages->push_back(&element);
    if (folders && element.isOfType(ElementType::Folder))
        folders->push_back(&element);
    for (WebHierarchicalElement* child : element.getChildren())
        indexLinkTargets(*child, folders, pages);
}

bool SiteIndexes::mayIndentChildrenOf(const WebHierarchicalElement& parent)
{
    // Each child of a page asks about the page: answered anew, a page of
    // many elements would look at every one of them for each. A parent of a
    // few children (a text and its runs) is answered anew for less than it
    // costs to remember it.
    constexpr u32 fewChildren = 8;
    if (PageWriteDepth == 0 || parent.getChildren().size() <= fewChildren)
        return !parent.hasChildInTextFlow();
    const auto [answer, added] = IndentableParents.try_emplace(&parent, false);
    if (added)
        answer->second = !parent.hasChildInTextFlow();
    return answer->second;
}

void SiteIndexes::endPageWrite()
{
    if (--PageWriteDepth == 0)
        IndentableParents.clear();
}
