#include "render/wx/platform/PangoTextLayout.h"

#include "core/text/kemUtf16.h"
#include "render/wx/WholePixelCairoContext.h"
#include "render/wx/platform/BackgroundTextShaper.h"
#include "render/wx/platform/CairoContextInputs.h"
#include "render/wx/platform/PangoLayoutCache.h"
#include "render/wx/platform/ShapedRunSums.h"
#include "render/wx/platform/GlyphRunBatch.h"

#include <hb-ot.h>
#include <pango/pangocairo.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/fontutil.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kem::render
{
static_assert(PangoTextLayout::UnitsPerPixel == PANGO_SCALE);

namespace
{
// A character the layout places itself: a control character (tab, line and
// paragraph ends among them) or a line or paragraph separator.
constexpr bool isPlacedByLayout(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

void freeItems(GList* items)
{
    g_list_free_full(items, [](gpointer item) { pango_item_free(static_cast<PangoItem*>(item)); });
}

// Equal descriptions may still differ in what they set, or in the case of
// the family name; either could change what the font attribute does.
bool sameDescription(const PangoFontDescription* kept, const PangoFontDescription* description)
{
    if (!kept || !pango_font_description_equal(kept, description) ||
        pango_font_description_get_set_fields(kept) != pango_font_description_get_set_fields(description))
        return false;
    const char* keptFamily = pango_font_description_get_family(kept);
    const char* family = pango_font_description_get_family(description);
    return keptFamily == family || (keptFamily && family && std::strcmp(keptFamily, family) == 0);
}

// Every printable ASCII character, the space first: the itemizer finds the
// first character's font itself and lets later spaces keep the one before.
constexpr char printableAscii[] = " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                  "abcdefghijklmnopqrstuvwxyz{|}~";
constexpr int printableAsciiLength = static_cast<int>(sizeof(printableAscii) - 1);

// Kept fonts beyond this are let go, and with them the texts told ahead (a
// site uses a few dozen at most).
constexpr size_t MaxAsciiRuns = 256;

// How the context has glyph positions rounded.
PangoShapeFlags roundingFlags(PangoContext* context)
{
    return pango_context_get_round_glyph_positions(context) ? PANGO_SHAPE_ROUND_POSITIONS : PANGO_SHAPE_NONE;
}

constexpr bool isAsciiLetter(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// The browser lays text out in the faces' own advances at fractions of a
// pixel: unhinted metrics, glyphs placed where their advances end. Set on a
// context once, the options stay through every update from the Cairo
// context (they are merged over the surface's).
void measureAsTheBrowser(PangoContext* context)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

// The UTF-16 units that the first bytes of a UTF-8 text hold, counted on
// from the last offset asked for while the offsets grow (runs come in the
// order of the text but where it runs right to left).
class Utf16Offsets
{
public:
    explicit Utf16Offsets(const std::string& utf8) : Utf8(utf8) {}

    u32 at(int byte)
    {
        if (byte < Byte)
        {
            Byte = 0;
            Units = 0;
        }
        const int size = static_cast<int>(Utf8.size());
        for (; Byte < byte && Byte < size; ++Byte)
        {
            // A lead byte starts a character; four bytes make a pair.
            const auto c = static_cast<unsigned char>(Utf8[static_cast<size_t>(Byte)]);
            if ((c & 0xC0) != 0x80)
                Units += c >= 0xF0 ? 2 : 1;
        }
        return Units;
    }

private:
    const std::string& Utf8;
    int Byte = 0;
    u32 Units = 0;
};

// As the layout's pixel size rounds a line's logical box (from the baseline,
// top up, bottom down, total wide): outwards.
void setLineSize(PangoTextLayout::SResult& result, int total, int top, int bottom)
{
    result.width = PANGO_PIXELS_CEIL(std::max(total, 0)) - PANGO_PIXELS_FLOOR(std::min(total, 0));
    result.height = PANGO_PIXELS_CEIL(bottom - top);
}
} // namespace

PangoTextLayout::PangoTextLayout()
    : UpdatedFrom(std::make_unique<CairoContextInputs>()), CurrentInputs(std::make_unique<CairoContextInputs>()),
      Ahead(std::make_unique<BackgroundTextShaper>()), TakenSums(std::make_unique<SShapedRunSums>()),
      DrawnLayouts(std::make_unique<PangoLayoutCache>(measureAsTheBrowser)),
      Waiting(std::make_unique<GlyphRunBatch>())
{
}

PangoTextLayout::~PangoTextLayout()
{
    detach();
    if (Glyphs)
        pango_glyph_string_free(Glyphs);
    if (Attributes)
        pango_attr_list_unref(Attributes);
    if (AttributesFont)
        pango_font_description_free(AttributesFont);
}

bool PangoTextLayout::attach(wxDC& dc)
{
    detach();
    cairo_t* context = cairoContextOf(dc);
    if (!context)
        return false;
    Context = cairo_reference(context);
    Layout = pango_cairo_create_layout(Context);
    ShapingContext = pango_cairo_create_context(Context);
    measureAsTheBrowser(pango_layout_get_context(Layout));
    measureAsTheBrowser(ShapingContext);
    return true;
}

bool PangoTextLayout::attachLike(const PangoTextLayout& other)
{
    detach();
    if (!other.Context)
        return false;
    cairo_surface_t* surface =
        cairo_surface_create_similar_image(cairo_get_target(other.Context), CAIRO_FORMAT_ARGB32, 1, 1);
    Context = cairo_create(surface);
    cairo_surface_destroy(surface);
    cairo_matrix_t matrix;
    cairo_get_matrix(other.Context, &matrix);
    cairo_set_matrix(Context, &matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(other.Context, options);
    cairo_set_font_options(Context, options);
    cairo_font_options_destroy(options);
    CairoContextInputs mine;
    CairoContextInputs theirs;
    mine.read(Context);
    theirs.read(other.Context);
    Layout = pango_cairo_create_layout(Context);
    ShapingContext = pango_cairo_create_context(Context);
    measureAsTheBrowser(pango_layout_get_context(Layout));
    measureAsTheBrowser(ShapingContext);
    // Fonts are sized at the resolution: the context's own, else its font
    // map's (each thread's font map has its own).
    const auto resolution = [](PangoContext* context)
    {
        const double own = pango_cairo_context_get_resolution(context);
        return own > 0 ? own
                       : pango_cairo_font_map_get_resolution(PANGO_CAIRO_FONT_MAP(pango_context_get_font_map(context)));
    };
    if (cairo_status(Context) != CAIRO_STATUS_SUCCESS || !(mine == theirs) ||
        resolution(ShapingContext) != resolution(other.ShapingContext))
    {
        detach();
        return false;
    }
    return true;
}

void PangoTextLayout::letGlyphsWait(bool wait)
{
    if (!wait)
        Waiting->flush();
    GlyphsMayWait = wait;
}

void PangoTextLayout::drawWaiting()
{
    Waiting->flush();
}

u32 PangoTextLayout::getGlyphShowCount() const
{
    return Waiting->getShowCount();
}

void PangoTextLayout::detach()
{
    Waiting->flush();
    forgetAsciiRuns();
    if (Layout)
        g_object_unref(Layout);
    if (ShapingContext)
        g_object_unref(ShapingContext);
    if (Context)
        cairo_destroy(Context);
    Layout = nullptr;
    ShapingContext = nullptr;
    Context = nullptr;
    ShapingContextUpdated = false;
    AsciiRunsSerial = 0;
}

void PangoTextLayout::updateShapingContext()
{
    CurrentInputs->read(Context);
    if (ShapingContextUpdated && *CurrentInputs == *UpdatedFrom)
        return;
    pango_cairo_update_context(Context, ShapingContext);
    std::swap(CurrentInputs, UpdatedFrom);
    ShapingContextUpdated = true;
}

u32 PangoTextLayout::convert(const char16_t* text, u32 length, bool& plainLine, bool& asciiWords, bool& hasLineFeed)
{
    // A pair takes 4 bytes for its 2 units, never more than 3 per unit.
    Utf8.resize(static_cast<size_t>(length) * 3);
    char* out = Utf8.data();
    plainLine = true;
    bool ascii = true;
    bool letter = false;
    hasLineFeed = false;
    // Printable ASCII, most texts wholly, a byte each.
    u32 i = 0;
    for (; i < length && text[i] >= 0x20 && text[i] <= 0x7E; ++i)
    {
        const char16_t c = text[i];
        letter = letter || isAsciiLetter(c);
        *out++ = static_cast<char>(c);
    }
    // The toolkit's string ends at the first NUL (which ends the printable
    // ASCII too); a surrogate pair is cut there like anywhere else.
    const u32 size = i == length ? length : static_cast<u32>(std::find(text + i, text + length, u'\0') - text);
    u32 characters = i;
    while (i < size)
    {
        const kem::core::CodePointAt character = kem::core::codePointAt(text, size, i);
        i += character.units;
        const char32_t c = character.codePoint;
        plainLine = plainLine && !isPlacedByLayout(c);
        ascii = ascii && c >= 0x20 && c <= 0x7E;
        letter = letter || isAsciiLetter(c);
        hasLineFeed = hasLineFeed || c == U'\n';
        out = kem::core::writeUtf8(c, out);
        ++characters;
    }
    Utf8.resize(static_cast<size_t>(out - Utf8.data()));
    asciiWords = ascii && letter;
    return characters;
}

bool PangoTextLayout::measure(const wxFont& font, const char16_t* text, u32 length, SResult& result)
{
    result.extents.clear();
    if (!Layout || !text || !font.IsOk())
        return false;
    if (measureShapedAhead(font, std::u16string_view(text, length), result))
    {
        ++ShapedCount;
        return true;
    }
    bool plainLine = true;
    bool asciiWords = false;
    const u32 characters = convert(text, length, plainLine, asciiWords, result.hasLineFeed);
    if (characters == 0)
        return false;
    std::vector<int>& extents = result.extents;
    if (plainLine && measureShaped(font, asciiWords, result))
    {
        ++ShapedCount;
        // A copy: the array may move while it grows.
        const int whole = extents.back();
        extents.resize(std::max<size_t>(extents.size(), characters), whole);
        return true;
    }

    // The toolkit makes a new layout for each call, which takes the context's
    // transformation and font options as they are then; the kept one is
    // brought up to date instead (nothing happens when they did not change).
    pango_cairo_update_layout(Context, Layout);
    pango_layout_set_font_description(Layout, font.GetNativeFontInfo()->description);
    pango_layout_set_text(Layout, Utf8.data(), static_cast<int>(Utf8.size()));

    int pixelWidth = 0;
    int pixelHeight = 0;
    pango_layout_get_pixel_size(Layout, &pixelWidth, &pixelHeight);
    result.width = pixelWidth;
    result.height = pixelHeight;
    result.lines = pango_layout_get_line_count(Layout);

    // Each cluster's logical width added in Pango units; missing entries
    // repeat the total.
    int total = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(Layout);
    do
    {
        PangoRectangle logical;
        pango_layout_iter_get_cluster_extents(iter, nullptr, &logical);
        total += logical.width;
        extents.push_back(total);
    } while (pango_layout_iter_next_cluster(iter));
    pango_layout_iter_free(iter);
    extents.resize(std::max<size_t>(extents.size(), characters), total);
    result.usedAscent = 0;
    result.usedDescent = 0;
    result.faces.clear();
    Utf16Offsets units(Utf8);
    for (GSList* line = pango_layout_get_lines_readonly(Layout); line; line = line->next)
        for (GSList* run = static_cast<PangoLayoutLine*>(line->data)->runs; run; run = run->next)
        {
            const PangoItem* item = static_cast<PangoGlyphItem*>(run->data)->item;
            const u32 start = units.at(item->offset);
            addUsedFace(item->analysis.font, start, units.at(item->offset + item->length), result);
        }
    return true;
}

bool PangoTextLayout::draw(cairo_t* on, const wxFont& font, const char16_t* text, u32 length, double x, double y,
                           u32 argb, const double* clip)
{
    if (!Layout || !text || !font.IsOk())
        return false;
    bool plainLine = true;
    bool asciiWords = false;
    bool hasLineFeed = false;
    if (convert(text, length, plainLine, asciiWords, hasLineFeed) == 0)
        return true;
    cairo_t* const target = on ? on : Context;
    // A line of text is underlined as the browser underlines it, not where
    // and as thin as the face's own underline metrics say.
    const bool ownUnderline = font.GetUnderlined() && !hasLineFeed;
    // Held, the font's data stays what it is: the same data is the same
    // description, and its number is looked up once.
    if (!font.IsSameAs(DrawnFont) || DrawnFontForgotten != DrawnLayouts->getFontsForgotten())
    {
        DrawnFontNumber = DrawnLayouts->fontNumber(font.GetNativeFontInfo()->description);
        DrawnFont = font;
        DrawnFontForgotten = DrawnLayouts->getFontsForgotten();
    }
    const PangoLayoutCache::SLayout* kept =
        DrawnLayouts->layoutFor(target, std::string_view(Utf8.data(), Utf8.size()), DrawnFontNumber,
                                font.GetUnderlined() && !ownUnderline, font.GetStrikethrough());
    if (!kept)
        return false;
    // A face drawing some of the text that reaches higher than the font
    // lowers the layout's baseline; the browser keeps every face's glyphs on
    // the line's baseline, which the caller places as the font's.
    double lowered = 0.0;
    int ascent = kept->baseline;
    if (SLineMetrics line; lineMetrics(font, line))
    {
        lowered = static_cast<double>(kept->baseline - line.layoutAscent) / PANGO_SCALE;
        ascent = line.layoutAscent;
    }
    const double top = y - lowered;
    // Text whose ink keeps a pixel inside the box needs no clip; the ink box
    // leaves out an underline of our own, so underlined text always gets one.
    bool clipped = false;
    if (clip && (ownUnderline || (kept->inkWidth > 0 && kept->inkHeight > 0)))
    {
        // Antialiasing reaches into the pixels the ink box touches: a pixel
        // of room more than that.
        const double inkX1 = x + static_cast<double>(kept->inkX) / PANGO_SCALE;
        const double inkY1 = top + static_cast<double>(kept->inkY) / PANGO_SCALE;
        const double inkX2 = inkX1 + static_cast<double>(kept->inkWidth) / PANGO_SCALE;
        const double inkY2 = inkY1 + static_cast<double>(kept->inkHeight) / PANGO_SCALE;
        clipped = ownUnderline || std::floor(inkX1) - 1.0 < clip[0] || std::floor(inkY1) - 1.0 < clip[1] ||
                  std::ceil(inkX2) + 1.0 > clip[2] || std::ceil(inkY2) + 1.0 > clip[3];
    }
    const auto channel = [argb](int shift) { return static_cast<double>((argb >> shift) & 0xFF) / 255.0; };
    const double colour[4] = {channel(16), channel(8), channel(0), channel(24)};
    if (GlyphsMayWait && kept->plainLine && !ownUnderline)
    {
        // Placed from the current point as Cairo keeps it, as showPlainLine
        // places them.
        cairo_move_to(target, x, top);
        double originX = 0.0;
        double originY = 0.0;
        cairo_get_current_point(target, &originX, &originY);
        if (Waiting->add(target, *kept, originX, originY, colour, clipped ? clip : nullptr))
            return true;
    }
    else
        Waiting->flush();
    cairo_save(target);
    if (clipped)
    {
        // The rectangle the toolkit's clip makes, on this context alone and
        // for this text alone.
        cairo_new_path(target);
        cairo_rectangle(target, clip[0], clip[1], clip[2] - clip[0], clip[3] - clip[1]);
        cairo_clip(target);
    }
    cairo_set_source_rgba(target, colour[0], colour[1], colour[2], colour[3]);
    cairo_move_to(target, x, top);
    if (kept->plainLine)
        DrawnLayouts->showPlainLine(target, *kept);
    else
        pango_cairo_show_layout(target, kept->layout);
    if (ownUnderline)
        drawUnderline(target, kept->layout, x, y + static_cast<double>(ascent) / PANGO_SCALE);
    cairo_restore(target);
    return true;
}

void PangoTextLayout::drawUnderline(cairo_t* target, PangoLayout* layout, double x, double baseline)
{
    // The browser's underline of a font of size s pixels: s / 10 thick in
    // whole pixels (at least one), its top on the whole pixel nearest to
    // half that thickness, rounded up, below the baseline.
    const PangoFontDescription* description = pango_layout_get_font_description(layout);
    double size = description ? static_cast<double>(pango_font_description_get_size(description)) / PANGO_SCALE : 0;
    if (description && !pango_font_description_get_size_is_absolute(description))
    {
        const double resolution = pango_cairo_context_get_resolution(pango_layout_get_context(layout));
        size *= (resolution > 0 ? resolution : 96.0) / 72.0;
    }
    const double thickness = std::max(1.0, size / 10.0);
    const double gap = std::max(1.0, std::ceil(thickness / 2.0));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    cairo_rectangle(target, x + static_cast<double>(logical.x) / PANGO_SCALE, std::round(baseline + gap),
                    static_cast<double>(logical.width) / PANGO_SCALE, std::floor(thickness));
    cairo_fill(target);
}

PangoAttrList* PangoTextLayout::fontAttributes(const wxFont& font)
{
    const PangoFontDescription* description = font.GetNativeFontInfo()->description;
    if (Attributes && sameDescription(AttributesFont, description))
        return Attributes;
    if (Attributes)
        pango_attr_list_unref(Attributes);
    if (AttributesFont)
        pango_font_description_free(AttributesFont);
    AttributesFont = pango_font_description_copy(description);
    Attributes = pango_attr_list_new();
    pango_attr_list_insert(Attributes, pango_attr_font_desc_new(description));
    return Attributes;
}

void PangoTextLayout::forgetWhenContextChanged()
{
    // Another font map, resolution, transformation or set of font options
    // may itemize differently and give other fonts. The context's serial
    // changes with any of them, but also when it is brought up to date with
    // the same values.
    if (const unsigned serial = pango_context_get_serial(ShapingContext); serial != AsciiRunsSerial)
    {
        SContextState state = contextState();
        if (!(state == AsciiRunsContext))
        {
            forgetAsciiRuns();
            AsciiRunsContext = std::move(state);
        }
        AsciiRunsSerial = serial;
    }
}

bool PangoTextLayout::lineMetrics(const wxFont& font, SLineMetrics& metrics)
{
    if (!Layout || !font.IsOk())
        return false;
    updateShapingContext();
    forgetWhenContextChanged();
    if (LastMetricsFont.IsOk() && font.IsSameAs(LastMetricsFont))
    {
        metrics = LastMetrics;
        return true;
    }
    const PangoFontDescription* description = font.GetNativeFontInfo()->description;
    for (const auto& [kept, keptMetrics] : KeptLineMetrics)
        if (sameDescription(kept, description))
        {
            metrics = keptMetrics;
            keepAsLast(font, metrics);
            return true;
        }

    PangoFont* loaded = pango_context_load_font(ShapingContext, description);
    if (!loaded)
        return false;
    const SFaceMetrics& face = faceMetrics(loaded);
    hb_font_t* shaping = pango_font_get_hb_font(loaded);
    hb_codepoint_t glyph = 0;
    if (!face.known ||
        (!hb_font_get_nominal_glyph(shaping, U' ', &glyph) && !hb_font_get_nominal_glyph(shaping, U'H', &glyph)))
    {
        g_object_unref(loaded);
        return false;
    }
    // The layout's line box is the font's logical box, the same for every
    // glyph of it.
    PangoRectangle logical;
    pango_font_get_glyph_extents(loaded, glyph, nullptr, &logical);
    g_object_unref(loaded);
    metrics.layoutHeight = PANGO_PIXELS_CEIL(logical.height);
    metrics.layoutBaseline = PANGO_PIXELS(-logical.y);
    metrics.layoutAscent = -logical.y;
    metrics.normalHeight = face.ascent + face.descent + face.lineGap;
    metrics.normalBaseline = face.ascent + face.lineGap / 2;
    metrics.ascent = face.ascent;
    metrics.descent = face.descent;

    KeptLineMetrics.emplace_back(pango_font_description_copy(description), metrics);
    keepAsLast(font, metrics);
    return true;
}

void PangoTextLayout::keepAsLast(const wxFont& font, const SLineMetrics& metrics)
{
    LastMetricsFont = font;
    LastMetrics = metrics;
}

const PangoTextLayout::SFaceMetrics& PangoTextLayout::faceMetrics(PangoFont* font)
{
    for (const auto& [kept, metrics] : KeptFaceMetrics)
        if (kept == font)
            return metrics;
    SFaceMetrics metrics;
    hb_font_t* shaping = pango_font_get_hb_font(font);
    hb_face_t* face = shaping ? hb_font_get_face(shaping) : nullptr;
    const unsigned unitsPerEm = face ? hb_face_get_upem(face) : 0;
    if (unitsPerEm != 0)
    {
        // Chromium reads the face's metrics unhinted, in design units scaled
        // to the font's pixel size (a font of its own face at the em's scale
        // gives them unscaled; the same table and fallbacks, typographic
        // metrics where the face asks for them).
        hb_font_t* design = hb_font_create(face);
        hb_position_t ascender = 0;
        hb_position_t descender = 0;
        hb_position_t gap = 0;
        hb_ot_metrics_get_position_with_fallback(design, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &ascender);
        hb_ot_metrics_get_position_with_fallback(design, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &descender);
        hb_ot_metrics_get_position_with_fallback(design, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP, &gap);
        hb_font_destroy(design);
        PangoFontDescription* absolute = pango_font_describe_with_absolute_size(font);
        const double pixels = static_cast<double>(pango_font_description_get_size(absolute)) / PANGO_SCALE;
        pango_font_description_free(absolute);
        // Chromium sets the size on FreeType in 26.6 fixed point, cut off
        // towards zero, and scales the face's metrics by the size it took.
        const double scale = std::floor(pixels * 64.0) / 64.0 / unitsPerEm;
        const auto rounded = [scale](hb_position_t units)
        { return static_cast<s32>(std::floor(static_cast<double>(units) * scale + 0.5)); };
        metrics.ascent = rounded(ascender);
        metrics.descent = rounded(-descender);
        metrics.lineGap = std::max(rounded(gap), 0);
        metrics.known = true;
    }
    g_object_ref(font);
    KeptFaceMetrics.emplace_back(font, metrics);
    return KeptFaceMetrics.back().second;
}

void PangoTextLayout::addUsedFace(PangoFont* font, u32 start, u32 end, SResult& result)
{
    if (!font)
        return;
    const SFaceMetrics& face = faceMetrics(font);
    result.usedAscent = std::max(result.usedAscent, face.ascent);
    result.usedDescent = std::max(result.usedDescent, face.descent);
    std::vector<STextReach::SStretch>& faces = result.faces;
    if (!faces.empty() && faces.back().end == start && faces.back().above == face.ascent &&
        faces.back().below == face.descent)
        faces.back().end = end;
    else
        faces.push_back({start, end, face.ascent, face.descent});
}

s32 PangoTextLayout::browserLineHeight(const SLineMetrics& font, const SResult& result)
{
    return std::max(font.normalBaseline, result.usedAscent) +
           std::max(font.normalHeight - font.normalBaseline, result.usedDescent);
}

PangoTextLayout::SAsciiRun* PangoTextLayout::asciiRun(const wxFont& font)
{
    forgetWhenContextChanged();
    const PangoFontDescription* description = font.GetNativeFontInfo()->description;
    const auto found = [this](size_t i) { return AsciiRuns[i].item ? &AsciiRuns[i] : nullptr; };
    if (LastAsciiRun < AsciiRuns.size() && sameDescription(AsciiRuns[LastAsciiRun].description, description))
        return found(LastAsciiRun);
    for (size_t i = 0; i < AsciiRuns.size(); ++i)
        if (sameDescription(AsciiRuns[i].description, description))
        {
            LastAsciiRun = i;
            return found(i);
        }
    if (AsciiRuns.size() >= MaxAsciiRuns)
        forgetAsciiRuns();

    // One run over every printable ASCII character means each of them is
    // given this run's font, and, as none is written right to left and a
    // letter makes the whole run Latin, any text of them with a letter is
    // itemized as this one run. Otherwise such texts are itemized each.
    GList* items = pango_itemize_with_base_dir(ShapingContext, PANGO_DIRECTION_LTR, printableAscii, 0,
                                               printableAsciiLength, fontAttributes(font), nullptr);
    PangoItem* item = nullptr;
    std::vector<std::pair<int, int>> asciiBoxes;
    const auto* only = items && !items->next ? static_cast<PangoItem*>(items->data) : nullptr;
    if (only && only->offset == 0 && only->length == printableAsciiLength && only->analysis.level == 0 &&
        only->analysis.script == PANGO_SCRIPT_LATIN)
    {
        item = static_cast<PangoItem*>(items->data);
        g_list_free(items);
    }
    else
        freeItems(items);
    // Shaping a character the font lacks asks the font for a box drawn in
    // its place, which Pango makes unguarded: texts are shaped on other
    // threads only in a font that has every printable ASCII character. (The
    // itemizer keeps a space, or a character no font has, in the font before
    // it.) This also makes the font's shaping data here, where nothing else
    // makes it at the same time.
    if (item)
    {
        PangoGlyphString* probe = pango_glyph_string_new();
        pango_shape_with_flags(printableAscii, printableAsciiLength, printableAscii, printableAsciiLength,
                               &item->analysis, probe, roundingFlags(ShapingContext));
        bool everyGlyph = probe->num_glyphs > 0;
        for (int g = 0; everyGlyph && g < probe->num_glyphs; ++g)
            everyGlyph = (probe->glyphs[g].glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0;
        if (everyGlyph)
            for (int g = 0; g < probe->num_glyphs; ++g)
                keepGlyphBox(item->analysis.font, probe->glyphs[g].glyph, asciiBoxes);
        pango_glyph_string_free(probe);
        if (!everyGlyph)
        {
            pango_item_free(item);
            item = nullptr;
        }
    }
    AsciiRuns.push_back({pango_font_description_copy(description), item, asciiBoxes, std::move(asciiBoxes)});
    LastAsciiRun = AsciiRuns.size() - 1;
    return found(LastAsciiRun);
}

bool PangoTextLayout::measureAhead(const wxFont& font, const char16_t* text, u32 length)
{
    if (!Layout || !text || !font.IsOk())
        return false;
    bool plainLine = true;
    bool asciiWords = false;
    bool hasLineFeed = false;
    if (convert(text, length, plainLine, asciiWords, hasLineFeed) == 0 || !plainLine || !asciiWords)
        return false;
    updateShapingContext();
    const SAsciiRun* run = asciiRun(font);
    return run && Ahead->queue(run->item->analysis, std::u16string_view(text, length), Utf8,
                               roundingFlags(ShapingContext), run->asciiGlyphBoxes);
}

bool PangoTextLayout::measureShapedAhead(const wxFont& font, std::u16string_view units, SResult& result)
{
    if (!Ahead->hasQueued())
        return false;
    updateShapingContext();
    SAsciiRun* run = asciiRun(font);
    if (!run || !Ahead->take(run->item->analysis, units, roundingFlags(ShapingContext), Utf8, Glyphs, *TakenSums))
        return false;
    // Told texts are printable ASCII: a character a byte, no line feed.
    SShapedRunSums& sums = *TakenSums;
    std::vector<int>& extents = result.extents;
    extents.swap(sums.extents);
    if (extents.empty())
        return false;
    int top = sums.top;
    int bottom = sums.bottom;
    if (!sums.boxesKnown)
    {
        top = 0;
        bottom = 0;
        addGlyphBoxes(*run, *Glyphs, top, bottom);
    }
    setLineSize(result, sums.total, top, bottom);
    result.hasLineFeed = false;
    result.lines = 1;
    result.usedAscent = 0;
    result.usedDescent = 0;
    result.faces.clear();
    addUsedFace(run->item->analysis.font, 0, static_cast<u32>(units.size()), result);
    // A copy: the array may move while it grows.
    const int whole = extents.back();
    extents.resize(std::max(extents.size(), Utf8.size()), whole);
    return true;
}

std::pair<int, int> PangoTextLayout::glyphBox(SAsciiRun& run, unsigned glyph)
{
    if (glyph < run.glyphBoxes.size() && run.glyphBoxes[glyph].second >= 0)
        return run.glyphBoxes[glyph];
    return keepGlyphBox(run.item->analysis.font, glyph, run.glyphBoxes);
}

void PangoTextLayout::addGlyphBoxes(SAsciiRun& run, const PangoGlyphString& glyphs, int& top, int& bottom)
{
    // The run's box is the union of its glyphs' (an empty run has none),
    // each the same every time it is asked for.
    for (int g = 0; g < glyphs.num_glyphs; ++g)
    {
        const std::pair<int, int> box = glyphBox(run, glyphs.glyphs[g].glyph);
        top = std::min(top, box.first);
        bottom = std::max(bottom, box.first + box.second);
    }
}

std::pair<int, int> PangoTextLayout::keepGlyphBox(PangoFont* font, unsigned glyph,
                                                  std::vector<std::pair<int, int>>& boxes)
{
    // Glyphs of the font itself are kept; a box drawn for a character the
    // font lacks, or an empty glyph, is asked for each time.
    constexpr unsigned kept = 0xFFFF;
    PangoRectangle logical;
    pango_font_get_glyph_extents(font, glyph, nullptr, &logical);
    const std::pair<int, int> box{logical.y, logical.height};
    if (glyph <= kept && box.second >= 0)
    {
        if (glyph >= boxes.size())
            boxes.resize(glyph + 1, {0, -1});
        boxes[glyph] = box;
    }
    return box;
}

u32 PangoTextLayout::getShapedAheadCount() const
{
    return Ahead->getTakenCount();
}

void PangoTextLayout::finishShapingAhead()
{
    Ahead->finishQueued();
}

PangoTextLayout::SContextState PangoTextLayout::contextState() const
{
    SContextState state;
    PangoFontMap* fonts = pango_context_get_font_map(ShapingContext);
    state.fontMap = fonts;
    state.fontMapSerial = fonts ? pango_font_map_get_serial(fonts) : 0;
    if (const PangoMatrix* matrix = pango_context_get_matrix(ShapingContext))
        state.matrix = {matrix->xx, matrix->xy, matrix->yx, matrix->yy, matrix->x0, matrix->y0};
    state.resolution = pango_cairo_context_get_resolution(ShapingContext);
    if (const cairo_font_options_t* options = pango_cairo_context_get_font_options(ShapingContext))
        state.fontOptions = {cairo_font_options_hash(options), cairo_font_options_get_antialias(options),
                             cairo_font_options_get_subpixel_order(options), cairo_font_options_get_hint_style(options),
                             cairo_font_options_get_hint_metrics(options)};
    state.language = pango_context_get_language(ShapingContext);
    state.gravity = pango_context_get_base_gravity(ShapingContext);
    state.gravityHint = pango_context_get_gravity_hint(ShapingContext);
    state.roundPositions = pango_context_get_round_glyph_positions(ShapingContext);
    return state;
}

void PangoTextLayout::forgetAsciiRuns()
{
    // Texts being shaped use the runs' analyses.
    Ahead->forgetAll();
    for (const SAsciiRun& run : AsciiRuns)
    {
        pango_font_description_free(run.description);
        if (run.item)
            pango_item_free(run.item);
    }
    AsciiRuns.clear();
    LastAsciiRun = 0;
    for (auto& kept : KeptLineMetrics)
        pango_font_description_free(kept.first);
    KeptLineMetrics.clear();
    LastMetricsFont = wxFont();
    for (auto& kept : KeptFaceMetrics)
        g_object_unref(kept.first);
    KeptFaceMetrics.clear();
}

bool PangoTextLayout::measureShaped(const wxFont& font, bool asciiWords, SResult& result)
{
    const char* utf8 = Utf8.data();
    const int length = static_cast<int>(Utf8.size());
    std::vector<int>& extents = result.extents;
    // What the layout does for one line without a width: runs as itemized in
    // its font (given as an attribute, as the layout gives it), each shaped
    // with the whole text as context and positions rounded to pixels, placed
    // one after the other from 0.
    updateShapingContext();
    if (!Glyphs)
        Glyphs = pango_glyph_string_new();
    const PangoShapeFlags rounding = roundingFlags(ShapingContext);

    // The line's logical box starts empty at the baseline and takes in each
    // run's; a cluster's extent is the sum of its glyphs' widths, clusters in
    // order, as the layout's iterator walks them.
    int top = 0;
    int bottom = 0;
    int total = 0;
    result.usedAscent = 0;
    result.usedDescent = 0;
    result.faces.clear();
    Utf16Offsets units(Utf8);
    const auto addRun = [&](const PangoAnalysis& analysis, int offset, int runLength, SAsciiRun* ascii)
    {
        const u32 start = units.at(offset);
        addUsedFace(analysis.font, start, units.at(offset + runLength), result);
        pango_shape_with_flags(utf8 + offset, runLength, utf8, length, &analysis, Glyphs, rounding);
        addClusterExtents(*Glyphs, total, extents);
        if (ascii)
            addGlyphBoxes(*ascii, *Glyphs, top, bottom);
        else
        {
            PangoRectangle logical;
            pango_glyph_string_extents(Glyphs, analysis.font, nullptr, &logical);
            bottom = std::max(bottom, logical.y + logical.height);
            top = std::min(top, logical.y);
        }
    };

    if (SAsciiRun* run = asciiWords ? asciiRun(font) : nullptr)
        addRun(run->item->analysis, 0, length, run);
    else
    {
        GList* items = pango_itemize_with_base_dir(ShapingContext, PANGO_DIRECTION_LTR, utf8, 0, length,
                                                   fontAttributes(font), nullptr);
        // Left to right throughout is level 0 everywhere; the layout would
        // find the same base direction then (no strong right-to-left
        // character).
        for (GList* link = items; link; link = link->next)
            if (static_cast<PangoItem*>(link->data)->analysis.level != 0)
            {
                freeItems(items);
                return false;
            }
        for (GList* link = items; link; link = link->next)
        {
            const auto* item = static_cast<const PangoItem*>(link->data);
            addRun(item->analysis, item->offset, item->length, nullptr);
        }
        freeItems(items);
    }
    if (extents.empty())
        return false;
    setLineSize(result, total, top, bottom);
    result.lines = 1;
    return true;
}
} // namespace kem::render
