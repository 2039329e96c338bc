#pragma once

#include "core/kemTypes.h"

class wxArrayInt;
class wxDC;
class wxFont;
class wxString;
struct _cairo;
struct _PangoContext;
struct _PangoGlyphString;
struct _PangoLayout;

namespace kem::render
{
// Measures text on a device context the way the toolkit's GTK graphics
// context does (a Pango layout on the context's Cairo context, in the font's
// Pango description), but answers the size and the prefix extents at once,
// where the toolkit lays the text out once for each. A text of one line, no
// tab, left to right throughout, is shaped without a layout: the layout would
// find the same runs and glyphs, and for one such line its numbers are sums of
// theirs. Other texts go through one layout, kept for every text measured on
// the same context.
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

    // How many texts were measured without a layout so far (for tests).
    u32 getShapedCount() const { return ShapedCount; }

private:
    // The numbers of measure for a text of one line (utf8, length bytes)
    // from its runs' glyphs; false, leaving extents empty, when the text
    // runs right to left anywhere.
    bool measureShaped(const wxFont& font, const char* utf8, int length, s32& width, s32& height, wxArrayInt& extents);

    _cairo* Context = nullptr;
    _PangoLayout* Layout = nullptr;
    // Set up from the Cairo context like the layout's own context.
    _PangoContext* ShapingContext = nullptr;
    // Reused by every text shaped.
    _PangoGlyphString* Glyphs = nullptr;
    u32 ShapedCount = 0;
};
} // namespace kem::render
