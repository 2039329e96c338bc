/*
 * Checks that a PangoTextLayout notices when the cairo context it was attached to changes
 * underneath it. One layout is kept through a series of context changes, and after each one its
 * measurements must equal those of a layout attached just then. Both go through measure, which
 * packs a result into a comparable value.
 */
#include "render/wx/platform/PangoTextLayout.h"

#include "RendererTestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <wx/font.h>
#include <wx/graphics.h>

#include <functional>
#include <string>
#include <vector>

using kem::render::PangoTextLayout;
using rendertest::Canvas;

namespace
{
struct Measured
{
    int width = 0;
    int height = 0;
    std::vector<int> extents;
    // Equality covers the extents as well as the overall size, so a shifted position inside a text
    // counts even where the total width agrees.
    bool operator==(const Measured&) const = default;
};

Measured measure(PangoTextLayout& layout, const wxFont& font, const std::u16string& text)
{
    PangoTextLayout::SResult result;
    EXPECT_TRUE(layout.measure(font, text.c_str(), static_cast<kem::u32>(text.size()), result));
    return {result.width, result.height, result.extents};
}

cairo_t* cairoOf(wxDC& dc)
{
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    return graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
}

// Starts from the options the context already has, so only the metrics hinting changes and the
// other font settings stay.
void setHintMetrics(cairo_t* context, cairo_hint_metrics_t hint)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(context, options);
    cairo_font_options_set_hint_metrics(options, hint);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
}
} // namespace

// The context measured on may change its transformation or font options
// between two texts: a layout kept across the change, with texts told ahead
// before it, measures after it as one attached afterwards does.
TEST(PangoTextLayout, MeasuresAfterTheContextChangesAsAFreshOne)
{
    ASSERT_TRUE(wxtest::ensureGui());
    Canvas canvas(10, 10);
    wxMemoryDC& dc = *canvas.context();
    cairo_t* context = cairoOf(dc);
    ASSERT_NE(context, nullptr);
    PangoTextLayout kept;
    ASSERT_TRUE(kept.attach(dc));
    const wxFont font(wxFontInfo(11).FaceName("DejaVu Sans"));
    const std::u16string texts[] = {u"Wavy fjords, AVAWA 1234", u"To Ta Te Yo LT P. F, r. y,", u"office ffi"};

    struct Change
    {
        const char* name;
        std::function<void(cairo_t*)> apply;
    };
    // The changes add up: the rotation is applied on top of the scaling, and the last entry resets
    // the transformation but not the hinting.
    const Change changes[] = {
        {"scaled", [](cairo_t* c) { cairo_scale(c, 1.37, 1.37); }},
        {"metrics not hinted", [](cairo_t* c) { setHintMetrics(c, CAIRO_HINT_METRICS_OFF); }},
        {"rotated", [](cairo_t* c) { cairo_rotate(c, 0.3); }},
        {"metrics hinted", [](cairo_t* c) { setHintMetrics(c, CAIRO_HINT_METRICS_ON); }},
        {"back to the start", [](cairo_t* c) { cairo_identity_matrix(c); }},
    };
    bool anyChanged = false;
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        std::vector<Measured> before;
        for (const std::u16string& text : texts)
            before.push_back(measure(kept, font, text));
        // These texts are announced under the old state of the context; anything prepared from
        // them must not be used after the change below.
        for (const std::u16string& text : texts)
            kept.measureAhead(font, text.c_str(), static_cast<kem::u32>(text.size()));
        change.apply(context);

        PangoTextLayout fresh;
        ASSERT_TRUE(fresh.attach(dc));
        for (size_t i = 0; i < std::size(texts); ++i)
        {
            const Measured expected = measure(fresh, font, texts[i]);
            EXPECT_EQ(measure(kept, font, texts[i]), expected) << i;
            // Guards against an empty success: if no change altered a measurement, a layout that
            // ignored the context would pass too.
            anyChanged = anyChanged || !(expected == before[i]);
        }
    }
    EXPECT_TRUE(anyChanged) << "no change made a difference: the test shows nothing";
}
