#include "publish/ParallelPageLayout.h"

#include "core/threads/ParallelForEachIndex.h"
#include "core/platform/kemThreadStart.h"
#include "model/page/Diagram.h"
#include "model/tree/ElementTypeCodes.h"
#include "publish/SubtreeOfTypes.h"
#include "render/WebRenderer.h"

#include <exception>

namespace
{
// The elements on a page whose layout reads and writes the element and its
// children, the page's own settings and the renderer's measurements, and
// nothing else: no picture, no cache of the site's, no other page. A page
// inside another (a damaged file may hold one) is laid out with it: never
// on a thread of its own beside it.
constexpr ElementTypeCode laidOutAloneTypes[] = {
    ElementType::TextNode,       ElementType::TextSpan, ElementType::Hyperlink,
    ElementType::BulletListData, ElementType::Heading,  ElementType::Heading2,
    ElementType::Heading3,       ElementType::Heading4, ElementType::Heading5,
};

// Fewer pages are laid out before the threads that would share them have
// started.
constexpr size_t fewestPagesShared = 16;
} // namespace

ParallelPageLayout::ParallelPageLayout(kem::render::WebRenderer& renderer, const std::vector<Diagram*>& pages)
    : Renderer(renderer), Pages(pages)
{
}

bool ParallelPageLayout::canLayOutAside(const Diagram& page)
{
    if (page.getType() != ElementType::Page && page.getType() != ElementType::ResponsivePage)
        return false;
    for (const WebHierarchicalElement* above = page.getParent(); above; above = above->getParent())
        if (above->isOfType(ElementType::Page))
            return false;
    for (const WebHierarchicalElement* child : page.getChildren())
        if (!isSubtreeOfTypes(*child, laidOutAloneTypes))
            return false;
    return true;
}

std::vector<bool> ParallelPageLayout::layOut()
{
    std::vector<bool> done(Pages.size(), false);
    // With one core the run lays the pages out as fast by itself.
    if (Pages.size() < fewestPagesShared || kem::platform::usableCores() < 2 || !Renderer.shareMeasuring(true))
        return done;
    struct SUnshared
    {
        kem::render::WebRenderer& renderer;
        ~SUnshared() { renderer.shareMeasuring(false); }
    } unshared{Renderer};

    std::vector<char> laidOut(Pages.size(), 0);
    const auto layOutAside = [&](size_t index)
    {
        Diagram& page = *Pages[index];
        try
        {
            // Asked here rather than by the run: a look at every element of
            // every page takes a good part of laying them out.
            if (!canLayOutAside(page))
                return;
            page.relayout(&Renderer, false);
            laidOut[index] = 1;
        }
        catch (const std::exception&)
        {
            // Out of memory, say: the run lays it out again and meets the
            // failure there.
        }
    };
    kem::core::forEachIndexOnEveryCore(Pages.size(), layOutAside);
    for (size_t i = 0; i < Pages.size(); ++i)
        done[i] = laidOut[i] != 0;
    return done;
}
