#pragma once

// How high headless Chromium makes a line of a font in line-height: normal,
// read here from the faces' own files through FreeType, apart from the
// renderer's code: Chromium's rule is the face's ascent, descent and line
// gap (the typographic ones where the face asks for them), scaled to the
// size FreeType takes in 26.6 fixed point and each rounded; a fallback face
// the line's text is drawn in makes it reach as high and as deep as that
// face's ascent and descent.

#include "core/kemTypes.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace rendertest
{
// A face's ascent, descent and line gap in pixels as the browser rounds them.
struct BrowserFaceMetrics
{
    kem::s32 ascent = 0;
    kem::s32 descent = 0;
    kem::s32 lineGap = 0;
    bool known = false;
};

// Those of the face of a font Pango loaded, read from its file.
inline BrowserFaceMetrics browserFaceMetrics(PangoFont* loaded)
{
    if (!loaded || !PANGO_IS_FC_FONT(loaded))
        return {};
    FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(loaded));
    FcChar8* file = nullptr;
    int index = 0;
    double pixels = 0;
    const bool described = FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch &&
                           FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch &&
                           FcPatternGetDouble(pattern, FC_PIXEL_SIZE, 0, &pixels) == FcResultMatch;
    if (!described)
        return {};
    const std::string path = reinterpret_cast<const char*>(file);

    static std::map<std::tuple<std::string, int, double>, BrowserFaceMetrics> known;
    const auto key = std::make_tuple(path, index, pixels);
    if (const auto found = known.find(key); found != known.end())
        return found->second;
    static FT_Library library = []
    {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, path.c_str(), index, &face) != 0)
        return {};
    double ascender = face->ascender;
    double descender = face->descender;
    double gap = face->height - face->ascender + face->descender;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && (os2->fsSelection & (1u << 7)))
    {
        ascender = os2->sTypoAscender;
        descender = os2->sTypoDescender;
        gap = os2->sTypoLineGap;
    }
    const double scale = std::floor(pixels * 64.0) / 64.0 / face->units_per_EM;
    FT_Done_Face(face);
    const auto rounded = [scale](double units) { return static_cast<kem::s32>(std::lround(units * scale)); };
    BrowserFaceMetrics metrics{rounded(ascender), rounded(-descender), std::max(rounded(gap), 0), true};
    known.emplace(key, metrics);
    return metrics;
}

// The face the toolkit takes for font on dc's target, loaded; null where
// it cannot be loaded. The caller lets it go.
inline PangoFont* loadedFace(wxDC& dc, const wxFont& font)
{
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    auto* cairo = graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
    if (!cairo)
        return nullptr;
    PangoContext* context = pango_cairo_create_context(cairo);
    PangoFont* loaded = pango_context_load_font(context, font.GetNativeFontInfo()->description);
    g_object_unref(context);
    return loaded;
}

// The line height in pixels of the face the toolkit takes for font on dc's
// target; 0 where the face cannot be read.
inline kem::s32 browserLineHeight(wxDC& dc, const wxFont& font)
{
    PangoFont* loaded = loadedFace(dc, font);
    const BrowserFaceMetrics metrics = browserFaceMetrics(loaded);
    if (loaded)
        g_object_unref(loaded);
    return metrics.known ? metrics.ascent + metrics.descent + metrics.lineGap : 0;
}

// How high the browser makes a line of font holding text drawn in the faces
// of layout's runs: the font's line with its half of the gap above and the
// rest below, as deep below and as high above the baseline as any of them.
inline kem::s32 browserLineHeightWith(wxDC& dc, const wxFont& font, PangoLayout* layout)
{
    PangoFont* loaded = loadedFace(dc, font);
    const BrowserFaceMetrics primary = browserFaceMetrics(loaded);
    if (loaded)
        g_object_unref(loaded);
    if (!primary.known)
        return 0;
    kem::s32 above = primary.ascent + primary.lineGap / 2;
    kem::s32 below = primary.ascent + primary.descent + primary.lineGap - above;
    for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next)
        for (GSList* run = static_cast<PangoLayoutLine*>(line->data)->runs; run; run = run->next)
        {
            const BrowserFaceMetrics used =
                browserFaceMetrics(static_cast<PangoGlyphItem*>(run->data)->item->analysis.font);
            above = std::max(above, used.ascent);
            below = std::max(below, used.descent);
        }
    return above + below;
}

// The lines the toolkit's layout makes of a text: one more than its line
// and paragraph breaks, a carriage return and line feed one break.
inline kem::s32 laidOutLines(const std::u16string_view text)
{
    kem::s32 lines = 1;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        if (c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029')
            ++lines;
    }
    return lines;
}
} // namespace rendertest
