/*
 * Gives responsive pages and mind maps copies of their own kind through one shared helper, and
 * marks the responsive page as such.
 */
#include "model/page/WebPageKinds.h"

namespace
{
template <class Kind> WebHierarchicalElement* cloneAs(WebHierarchicalElement& page)
{
    // No parent or undo manager is passed to the copy.
    auto* copy = new Kind();
    page.copyAttributesTo(copy);
    page.copyInternalsTo(copy);
    return copy;
}
} // namespace

WebResponsivePage::WebResponsivePage(WebHierarchicalElement* parent, UndoManager* undo) : ElementClass(parent, undo) {}

bool WebResponsivePage::isResponsive() const
{
    return true;
}

WebHierarchicalElement* WebResponsivePage::clone()
{
    return cloneAs<WebResponsivePage>(*this);
}

WebHierarchicalElement* WebMindMap::clone()
{
    return cloneAs<WebMindMap>(*this);
}
