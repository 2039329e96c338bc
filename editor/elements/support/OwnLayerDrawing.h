#pragma once

#include "model/element/SDrawOptions.h"
#include "model/element/WebDocumentNode.h"
#include "render/TextStyle.h"
#include "render/WebRenderer.h"

// The frame in which the elements that paint a look of their own draw:
// nothing of a hidden element or one out of view; its look (drawLook with
// the renderer and the layout rectangle) only in its own draw layer, or
// below the layer painted when lower layers are included; then the
// children, in every layer.
template <class DrawLook>
void drawInOwnLayer(WebDocumentNode& element, kem::render::WebRenderer* renderer, SDrawOptions& options,
                    DrawLook&& drawLook)
{
    if (!renderer || !element.isVisible())
        return;
    if (options.paintsLayer(element.getDrawLayer()))
    {
        if (!element.isLayoutRectVisible(renderer))
            return;
        drawLook(*renderer, element.getLayoutRect());
    }
    element.drawChildren(renderer, options);
}

// label in style centred in rect (halves rounded toward zero), unclipped.
inline void drawCentredLabel(kem::render::WebRenderer& renderer, const kem::core::recti& rect,
                             const kem::render::TextStyle& style, const kem::core::stringw& label)
{
    kem::s32 width = 0;
    kem::s32 height = 0;
    renderer.getTextSize(label, style, width, height);
    renderer.drawText(rect.x1 + (rect.getWidth() - width) / 2, rect.y1 + (rect.getHeight() - height) / 2, style, label);
}
