#include "model/page/Diagram.h"

#include "model/element/SDrawOptions.h"
#include "model/element/SLayoutOptions.h"
#include "render/WebRenderer.h"

using kem::s32;
using kem::core::recti;
using kem::render::WebRenderer;

namespace
{
// After the first pass, while an element asks for another one.
constexpr s32 maxFurtherPasses = 5;
// The canvas around a responsive page's content.
constexpr kem::u32 responsiveCanvasColor = 0xFF404040;
} // namespace

void Diagram::resetLayout()
{
    WebDocumentTextNode::resetLayout();
    DrawLayers.clear();
    DrawLayers.push_back(0);
}

void Diagram::registerDrawLayer(s32 layer)
{
    for (const s32 known : DrawLayers)
        if (known == layer)
            return;
    DrawLayers.push_back(layer);
}

void Diagram::relayout(WebRenderer* renderer, bool inEditor)
{
    resetLayout();
    SLayoutOptions options;
    options.ignoreBreakpoints = !inEditor;
    layout(renderer, options, nullptr);
    // A responsive page's elements size themselves from the first pass's
    // result, so it always gets a second one.
    if (options.anotherPassNeeded || isResponsive())
        for (s32 pass = 0; pass < maxFurtherPasses; ++pass)
        {
            options.anotherPassNeeded = false;
            layout(renderer, options, nullptr);
            if (!options.anotherPassNeeded)
                break;
        }
    options.finalPass = 1;
    layout(renderer, options, nullptr);
    computeContentBounds();
}

void Diagram::computeContentBounds()
{
    ContentBounds = recti(0, 0, 0, 0);
    accumulateContentBounds(this);
    ContentBounds.addInternalRect(getTextBoundingRect());
    if (ContentBounds.getWidth() == 0)
        ++ContentBounds.x2;
    if (ContentBounds.getHeight() == 0)
        ++ContentBounds.y2;
}

void Diagram::accumulateContentBounds(WebHierarchicalElement* element)
{
    if (element->isOfType(ElementType::DocumentNode))
    {
        const auto* node = static_cast<const WebDocumentNode*>(element);
        const recti rect = node->getLayoutRect();
        if (node->isVisible() && !node->excludedFromPageBounds())
        {
            if (PageWidth > 0)
                ContentBounds.addInternalPoint(PageWidth, ContentBounds.y2);
            if (PageHeight > 0)
                ContentBounds.addInternalPoint(ContentBounds.x2, PageHeight);
            ContentBounds.addInternalRect(rect);
        }
        else if (element->isOfType(ElementType::MenuEntry) && rect.y2 > ContentBounds.y2)
        {
            // A menu entry whose submenu is closed still takes its height.
            ContentBounds.y2 = rect.y2;
        }
    }
    for (WebHierarchicalElement* child : element->getChildren())
        accumulateContentBounds(child);
}

void Diagram::draw(WebRenderer* renderer, SDrawOptions& options)
{
    if (!renderer || !options.paintsLayer(getDrawLayer()))
    {
        drawChildren(renderer, options);
        return;
    }
    if (isResponsive())
    {
        renderer->clear(responsiveCanvasColor);
        if (BackgroundMode == EBM_COLOR)
            renderer->fillRect(ContentBounds, BackgroundColor, 0, BackgroundColor, false, false);
    }
    else
        renderer->clear(BackgroundColor);
    WebDocumentTextNode::draw(renderer, options);
}

void Diagram::drawBackground(WebRenderer* renderer, const recti* rect, bool noClip)
{
    // A page's own background is drawn only by draw, right after the clear:
    // one opaque colour is there already, and filling the view with it
    // again took as long as the clear.
    const bool cleared = !rect && !isResponsive() && BackgroundMode == EBM_COLOR && (BackgroundColor >> 24) == 0xFF &&
                         getAlpha() == 0xFF;
    if (!cleared)
        WebDocumentTextNode::drawBackground(renderer, rect, noClip);
}
