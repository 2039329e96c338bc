/*
 * Paints a scrollable page of presets and turns clicks into a choice. Each paint first lays the
 * page out for the current width, then corrects the scroll position against the new height, draws,
 * and finally writes position and range back to the scroll bar. Clicks are tested against the
 * layout, so they rely on an earlier paint; they only change the chosen pointer and ask for a
 * repaint, which draws the frame.
 */
#include "dialogs/MyWebPagePane.h"

#include "model/element/SDrawOptions.h"
#include "model/page/WebPageKinds.h"
#include "render/ScopedRenderTarget.h"
#include "render/WebRenderer.h"

#include <wx/dcbuffer.h>
#include <wx/scrolbar.h>

#include <algorithm>

using kem::s32;

MyWebPagePane::MyWebPagePane(wxWindow* parent, WebResponsivePage* previewDocument, wxScrollBar* scrollBar)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel"),
      previewDocument(previewDocument), scrollBar(scrollBar)
{
    // wxAutoBufferedPaintDC needs this style: the background is not erased separately, so onPaint
    // has to cover the whole pane.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &MyWebPagePane::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &MyWebPagePane::onLeftDown, this);
}

void MyWebPagePane::onPaint(wxPaintEvent&)
{
    // Created before the early return because a paint handler must always construct a paint DC, or
    // some platforms keep sending paint events.
    wxAutoBufferedPaintDC dc(this);
    kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer();
    if (!renderer || !previewDocument)
        return;
    const wxSize client = GetClientSize();
    const double scale = GetDPIScaleFactor();
    s32 scroll = scrollBar ? scrollBar->GetThumbPosition() : 0;
    {
        // The text flow wraps the presets within the pane's width.
        kem::render::ScopedRenderTarget target(renderer, &dc, 1.0f, static_cast<float>(scale),
                                               static_cast<s32>(client.x / scale), static_cast<s32>(client.y / scale),
                                               0, scroll);
        if (target.isAttached())
            previewDocument->relayout(renderer, true);
    }
    // A wider pane holds the gallery in fewer rows: the old position may lie
    // past its new end.
    const kem::core::recti content = previewDocument->getContentBounds();
    const int page = static_cast<int>(client.y / scale);
    const int range = content.y2 - content.y1;
    // With content 900 high and a page of 400, an old position of 700 becomes 500. The inner max
    // keeps the upper bound at 0 when the content is shorter than the page, as clamp requires
    // bounds in order.
    scroll = std::clamp(scroll, 0, std::max(0, range - page));
    {
        kem::render::ScopedRenderTarget target(renderer, &dc, 1.0f, static_cast<float>(scale), client.x, client.y, 0,
                                               scroll);
        if (target.isAttached())
            drawGallery(*renderer);
    }
    if (scrollBar)
        scrollBar->SetScrollbar(scroll, page, range, page, true);
}

void MyWebPagePane::drawGallery(kem::render::WebRenderer& renderer)
{
    const kem::core::array<s32>& layers = previewDocument->getDrawLayers();
    for (kem::u32 i = 0; i < static_cast<kem::u32>(previewDocument->getDrawLayerCount()); ++i)
    {
        SDrawOptions options;
        options.layer = layers[i];
        options.includeLowerLayers = false;
        previewDocument->draw(&renderer, options);
    }
    if (chosenPreset)
    {
        const kem::core::recti r = chosenPreset->getLayoutRect();
        // The frames lie outside the preset: a left edge at 100 puts the white one at 97 and the
        // black one at 96.
        renderer.drawRectOutline(kem::core::recti(r.x1 - 3, r.y1 - 3, r.x2 + 3, r.y2 + 3), 0xffffffff, 2, false, false);
        renderer.drawRectOutline(kem::core::recti(r.x1 - 4, r.y1 - 4, r.x2 + 4, r.y2 + 4), 0xff000000, 2, false, false);
    }
}

void MyWebPagePane::onLeftDown(wxMouseEvent& event)
{
    if (previewDocument)
    {
        const double scale = GetDPIScaleFactor();
        const s32 x = static_cast<s32>(event.GetX() / scale);
        // Mouse positions are unscaled and relative to the pane: at scale 1.5 with the thumb at
        // 200, a click at 150 gives 100 + 200 = 300 on the page.
        const s32 y = static_cast<s32>(event.GetY() / scale) + (scrollBar ? scrollBar->GetThumbPosition() : 0);
        WebDocumentNode* hit = previewDocument->findElementAt(x, y, nullptr, false, true, false, 0, -1);
        if (hit && hit->isOfType(ElementType::FlexibleShape))
            chosenPreset = hit;
    }
    Refresh(false);
}
