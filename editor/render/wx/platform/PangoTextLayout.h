#pragma once

#include "core/kemTypes.h"

class wxArrayInt;
class wxDC;
class wxFont;
class wxString;
struct _cairo;
struct _PangoLayout;

namespace kem::render
{
// Measures text on a device context the way the toolkit's GTK graphics
// context does (a Pango layout on the context's Cairo context, in the font's
// Pango description), but answers the size and the prefix extents from one
// layout, where the toolkit lays the text out once for each, and keeps that
// layout for every text measured on the same context.
class PangoTextLayout
{
public:
    PangoTextLayout() = default;
    ~PangoTextLayout();
    PangoTextLayout(const PangoTextLayout&) = delete;
    PangoTextLayout& operator=(const PangoTextLayout&) = delete;

    // Measures on dc from now on; false, measuring nothing, when dc draws
    // through no Cairo context.
    bool attach(wxDC& dc);
    void detach();
    bool isAttached() const { return Layout != nullptr; }

    // For non-empty text: width and height as wxDC::GetTextExtent gives them
    // and the prefix extents as wxDC::GetPartialTextExtents does (one per
    // cluster, then the whole width up to the text's length), in target
    // pixels. False when not attached or the text does not convert.
    bool measure(const wxFont& font, const wxString& text, s32& width, s32& height, wxArrayInt& extents);

private:
    _cairo* Context = nullptr;
    _PangoLayout* Layout = nullptr;
};
} // namespace kem::render
