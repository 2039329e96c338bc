#include "model/output/SiteIndexes.h"

#include "core/threads/ParallelForEachIndex.h"
#include "model/page/Diagram.h"
#include "model/tree/WebHierarchicalElement.h"

using kem::s32;
using kem::u32;

namespace
{
// What links of the site name by Id: pages, folders and named anchors.
bool isLinkTarget(const WebHierarchicalElement& element, bool page, bool folder)
{
    return page || folder || element.getType() == ElementType::NamedAnchor;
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
    if (isLinkTarget(root, root.isOfType(ElementType::Page), root.isOfType(ElementType::Folder)))
        LinkTargets.emplace(root.getId(), &root);
    // The elements on the pages, most of a site's hundred thousand, are
    // looked through on every core; what they hold is then taken in the
    // order of one walk through the tree.
    std::vector<WebHierarchicalElement*> walked;
    for (WebHierarchicalElement* child : root.getChildren())
        walkOutsidePages(*child, walked);
    std::vector<std::vector<WebHierarchicalElement*>> onPage(walked.size());
    const auto gatherOnPage = [&](size_t i)
    {
        if (walked[i]->isOfType(ElementType::Page))
            for (WebHierarchicalElement* child : walked[i]->getChildren())
                gatherIndexed(*child, onPage[i]);
    };
    // A small site is looked through before threads would have started.
    constexpr size_t fewestEach = 16;
    kem::core::forEachIndexOnEveryCore(walked.size(), gatherOnPage, fewestEach);
    for (size_t i = 0; i < walked.size(); ++i)
    {
        index(*walked[i], &folders, &pages);
        for (WebHierarchicalElement* element : onPage[i])
            index(*element, &folders, &pages);
    }
}

void SiteIndexes::walkOutsidePages(WebHierarchicalElement& element, std::vector<WebHierarchicalElement*>& walked)
{
    walked.push_back(&element);
    if (element.isOfType(ElementType::Page))
        return;
    for (WebHierarchicalElement* child : element.getChildren())
        walkOutsidePages(*child, walked);
}

void SiteIndexes::gatherIndexed(WebHierarchicalElement& element, std::vector<WebHierarchicalElement*>& gathered)
{
    if (isLinkTarget(element, element.isOfType(ElementType::Page), element.isOfType(ElementType::Folder)))
        gathered.push_back(&element);
    for (WebHierarchicalElement* child : element.getChildren())
        gatherIndexed(*child, gathered);
}

void SiteIndexes::index(WebHierarchicalElement& element, kem::core::array<WebHierarchicalElement*>* folders,
                        kem::core::array<WebHierarchicalElement*>* pages)
{
    // Asked once each: a site has a hundred thousand elements and more.
    const bool page = element.isOfType(ElementType::Page);
    const bool folder = !page && element.isOfType(ElementType::Folder);
    // The first of an Id wins, as in a search of the tree.
    if (isLinkTarget(element, page, folder))
        LinkTargets.emplace(element.getId(), &element);
    if (pages && page)
        pages->push_back(&element);
    if (folders && folder)
        folders->push_back(&element);
}

void SiteIndexes::indexLinkTargets(WebHierarchicalElement& element, kem::core::array<WebHierarchicalElement*>* folders,
                                   kem::core::array<WebHierarchicalElement*>* pages)
{
    index(element, folders, pages);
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
