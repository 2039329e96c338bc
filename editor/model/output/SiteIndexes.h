#pragma once

#include "core/containers/kemArray.h"
#include "core/kemTypes.h"
#include "model/site/SiblingPageNames.h"

#include <unordered_map>
#include <vector>

class WebHierarchicalElement;

// What the writers of a site ask about its tree again and again, gathered
// once: the elements links name by Id, the names that clash with a page's
// CSS file in its folder, and, while a page is written, whether an element's
// children may be indented. The pages of a site are not renamed, nor its link
// targets made or removed, while it is written.
class SiteIndexes
{
public:
    // The page, folder or named anchor with this Id under root (what links of
    // the site name by Id), or null. The first call indexes them, so a site
    // of many linked pages is not searched once per link: the elements a run
    // makes or removes (menu entries and the like) are never link targets.
    WebHierarchicalElement* findLinkTarget(WebHierarchicalElement& root, kem::s32 id);
    // The folders and the pages below root (not root itself), each before
    // what it holds, as collectAllOfType finds them. The same walk indexes
    // root's link targets for findLinkTarget: a run over a site of many
    // thousand elements goes through it once instead of once for each.
    void indexSite(WebHierarchicalElement& root, kem::core::array<WebHierarchicalElement*>& folders,
                   kem::core::array<WebHierarchicalElement*>& pages);
    // Diagram::cssClashNamesIn(folder), gathered on the first call for the
    // folder: the pages of a site are not renamed while it is written, and
    // each page of a folder of many would otherwise ask all the others.
    const SiblingPageNames& getCssClashNames(const WebHierarchicalElement& folder);
    // Takes over other's index of link targets (made by indexSite or a
    // look-up): a second publisher of the same run need not walk the site.
    void shareLinkTargets(const SiteIndexes& other)
    {
        LinkTargetRoot = other.LinkTargetRoot;
        LinkTargets = other.LinkTargets;
    }
    // Drops what findLinkTarget and getCssClashNames gathered: a publisher
    // used for another run sees the site as it is then, and a folder made at
    // the address of a removed one is not taken for it.
    void forget();

    // Whether the children of parent may stand on lines of their own: white
    // space between in-flow children sized in percent would change their
    // layout. Remembered for each parent while a page is written (between
    // beginPageWrite and endPageWrite, which may nest), as the page does not
    // change meanwhile; otherwise asked anew.
    bool mayIndentChildrenOf(const WebHierarchicalElement& parent);
    void beginPageWrite() { ++PageWriteDepth; }
    void endPageWrite();

private:
    // Indexes the link targets at and below element; with folders and pages
    // given, gathers those below it too.
    void indexLinkTargets(WebHierarchicalElement& element, kem::core::array<WebHierarchicalElement*>* folders,
                          kem::core::array<WebHierarchicalElement*>* pages);
    // Appends element and what it holds, pages excepted, in the order of a
    // walk through the tree; a page is appended without what it holds.
    static void walkOutsidePages(WebHierarchicalElement& element, std::vector<WebHierarchicalElement*>& walked);
    // Appends element and what it holds that indexSite indexes, in the order
    // of a walk through the tree.
    static void gatherIndexed(WebHierarchicalElement& element, std::vector<WebHierarchicalElement*>& gathered);
    // Indexes element when it is a link target; with folders and pages
    // given, gathers it into them when it is one.
    void index(WebHierarchicalElement& element, kem::core::array<WebHierarchicalElement*>* folders,
               kem::core::array<WebHierarchicalElement*>* pages);

    // Link targets by Id under LinkTargetRoot, made on the first look-up.
    WebHierarchicalElement* LinkTargetRoot = nullptr;
    std::unordered_map<kem::s32, WebHierarchicalElement*> LinkTargets;
    std::unordered_map<const WebHierarchicalElement*, SiblingPageNames> CssClashNames;
    kem::s32 PageWriteDepth = 0;
    // mayIndentChildrenOf's answers while a page is written.
    std::unordered_map<const WebHierarchicalElement*, bool> IndentableParents;
};
