#include "render/wx/platform/PangoTextLayout.h"

#include <pango/pangocairo.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

namespace kem::render
{
PangoTextLayout::~PangoTextLayout()
{
    detach();
}

bool PangoTextLayout::attach(wxDC& dc)
{
    detach();
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    if (!graphics || graphics->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return false;
    auto* context = static_cast<cairo_t*>(graphics->GetNativeContext());
    if (!context)
        return false;
    Context = cairo_reference(context);
    Layout = pango_cairo_create_layout(Context);
    return true;
}

void PangoTextLayout::detach()
{
    if (Layout)
        g_object_unref(Layout);
    if (Context)
        cairo_destroy(Context);
    Layout = nullptr;
    Context = nullptr;
}

bool PangoTextLayout::measure(const wxFont& font, const wxString& text, s32& width, s32& height, wxArrayInt& extents)
{
    extents.clear();
    if (!Layout || text.empty() || !font.IsOk())
        return false;
    const wxCharBuffer utf8 = text.utf8_str();
    if (!utf8 || utf8.length() == 0)
        return false;
    // The toolkit makes a new layout for each call, which takes the context's
    // transformation and font options as they are then; the kept one is
    // brought up to date instead (nothing happens when they did not change).
    pango_cairo_update_layout(Context, Layout);
    pango_layout_set_font_description(Layout, font.GetNativeFontInfo()->description);
    pango_layout_set_text(Layout, utf8.data(), static_cast<int>(utf8.length()));

    int pixelWidth = 0;
    int pixelHeight = 0;
    pango_layout_get_pixel_size(Layout, &pixelWidth, &pixelHeight);
    width = pixelWidth;
    height = pixelHeight;

    // The toolkit's sums: each cluster's logical width added in Pango units,
    // the running total rounded to pixels; missing entries repeat the total.
    int total = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(Layout);
    do
    {
        PangoRectangle logical;
        pango_layout_iter_get_cluster_extents(iter, nullptr, &logical);
        total += logical.width;
        extents.push_back(PANGO_PIXELS(total));
    } while (pango_layout_iter_next_cluster(iter));
    pango_layout_iter_free(iter);
    while (extents.size() < text.length())
        extents.push_back(PANGO_PIXELS(total));
    return true;
}
} // namespace kem::render
