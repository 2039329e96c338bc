// The built-in pictures as their users get them: every name at its stored
// size and kind, the rescaling rules, the renderer's placeholders drawn on a
// canvas, and a contact sheet of the whole set for a reviewer's eyes.

#include "ui/shell/NamedBitmaps.h"
#include "core/files/ResourceTable.h"
#include "render/RendererTestSupport.h"
#include "render/WebImage.h"
#include "ui/shell/NamedBitmapProvider.h"

#include <gtest/gtest.h>
#include <wx/bmpbndl.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace namedbitmapstest
{
using kem::s32;

namespace
{
// One row of the table the tests below share. The name is the key given to getNamedBitmap, and the
// sizes are what it must return for a wanted size of 0. The row count is checked against the
// drawings in the resources, so a new icon needs exactly one row.
struct SPictureCase
{
    const char* name;
    int width;
    int height;
};

// Every picture with its stored size.
// clang-format off
const SPictureCase pictures[] = {
    {"edit_delete", 16, 16},
    {"htmlpagestyle", 16, 16},
    {"htmlpage", 16, 16},
    {"folder", 16, 16},
    {"comp_cursor", 16, 16},
    {"comp_text", 16, 16},
    {"comp_borderedarea", 16, 16},
    {"comp_image", 16, 16},
    {"comp_table", 16, 16},
    {"comp_javascript", 16, 16},
    {"file_new", 16, 16},
    {"file_open", 16, 16},
    {"file_save", 16, 16},
    {"position_anchor", 16, 16},
    {"position_center_all", 16, 16},
    {"position_center_horizontally", 16, 16},
    {"position_center_vertically", 16, 16},
    {"position_edge_ll", 16, 16},
    {"position_edge_lu", 16, 16},
    {"position_edge_rl", 16, 16},
    {"position_edge_ru", 16, 16},
    {"position_fill_left", 16, 16},
    {"position_fill_lower", 16, 16},
    {"position_fill_parent", 16, 16},
    {"position_fill_right", 16, 16},
    {"position_fill_upper", 16, 16},
    {"position_free", 16, 16},
    {"publish_settings", 16, 16},
    {"publish_test", 16, 16},
    {"publish_publish", 16, 16},
    {"publish_local", 16, 16},
    {"scene_add", 16, 16},
    {"scene_delete", 16, 16},
    {"scene_settings", 16, 16},
    {"documentroot", 16, 16},
    {"undo", 16, 16},
    {"redo", 16, 16},
    {"link", 16, 16},
    {"edit_cut", 16, 16},
    {"edit_copy", 16, 16},
    {"edit_paste", 16, 16},
    {"text_align_left", 16, 16},
    {"text_align_center", 16, 16},
    {"text_align_right", 16, 16},
    {"text_align_justify", 16, 16},
    {"text_bold", 16, 16},
    {"text_italic", 16, 16},
    {"text_underline", 16, 16},
    {"comp_flash", 16, 16},
    {"comp_java", 16, 16},
    {"comp_form", 16, 16},
    {"comp_button", 16, 16},
    {"file_win32", 16, 16},
    {"file_flash", 16, 16},
    {"htmlpageadd", 16, 16},
    {"comp_textfield", 16, 16},
    {"open_folder_image", 16, 16},
    {"move_tofront", 16, 16},
    {"move_back", 16, 16},
    {"move_forward", 16, 16},
    {"move_toback", 16, 16},
    {"comp_shape", 16, 16},
    {"comp_shape_trans", 16, 16},
    {"comp_shape_gradient", 16, 16},
    {"comp_slideshow", 16, 16},
    {"comp_php", 16, 16},
    {"comp_html", 16, 16},
    {"comp_iframe", 16, 16},
    {"comp_combobox", 16, 16},
    {"comp_checkbox", 16, 16},
    {"comp_placeholder", 16, 16},
    {"comp_namedanchor", 16, 16},
    {"nextpage", 16, 16},
    {"prevpage", 16, 16},
    {"comp_quicktime", 16, 16},
    {"comp_html5audio", 16, 16},
    {"comp_youtube", 16, 16},
    {"comp_menu", 16, 16},
    {"tableedit_delete_row", 16, 16},
    {"tableedit_insert_column_left", 16, 16},
    {"tableedit_insert_column_right", 16, 16},
    {"tableedit_insert_row_below", 16, 16},
    {"tableedit_insert_row_above", 16, 16},
    {"tableedit_delete_column", 16, 16},
    {"comp_gallery", 16, 16},
    {"comp_html5video", 16, 16},
    {"comp_rborderedarea", 16, 16},
    {"comp_container_trans", 16, 16},
    {"comp_container_grad", 16, 16},
    {"comp_container_columns", 16, 16},
    {"comp_h1", 16, 16},
    {"comp_h2", 16, 16},
    {"comp_h3", 16, 16},
    {"comp_h4", 16, 16},
    {"comp_h5", 16, 16},
    {"comp_radiobutton", 16, 16},
    {"shadow", 16, 16},
    {"comp_password", 16, 16},
    {"boxshadow", 16, 16},
    {"comp_list", 16, 16},
    {"comp_list_ordered", 16, 16},
    {"indent", 16, 16},
    {"indent_out", 16, 16},
    {"pdf_doc", 16, 16},
    {"invisible_characters", 16, 16},
    {"comp_datepicker", 16, 16},
    {"logo", 512, 206},
    {"prefab_no_icon", 130, 150},
    {"newsite_template", 64, 64},
    {"newsite_empty", 64, 64},
    {"newsite_open", 64, 64},
    {"marker_move", 17, 17},
    {"marker_move32", 21, 21},
    {"flashlogo", 115, 116},
    {"javalogo", 115, 116},
    {"quicktimelogo", 70, 70},
    {"youtubelogo", 70, 70},
    {"html5videologo", 70, 70},
    {"pdflogo", 70, 70},
    {"html5audioplaybutton", 22, 22},
    {"png_file_open", 32, 32},
    {"png_file_save", 32, 32},
    {"png_file_new", 32, 32},
    {"png_undo", 32, 32},
    {"png_redo", 32, 32},
    {"png_htmlpageadd", 32, 32},
    {"png_publish_local", 32, 32},
    {"png_publish_publish", 32, 32},
    {"png_publish_settings", 32, 32},
    {"png_publish_test", 32, 32},
    {"png_text_align_underline", 32, 32},
    {"png_text_align_center", 32, 32},
    {"png_text_align_right", 32, 32},
    {"png_text_align_left", 32, 32},
    {"png_text_align_justify", 32, 32},
    {"png_text_italic", 32, 32},
    {"png_text_bold", 32, 32},
    {"png_link", 32, 32},
    {"png_shadow", 32, 32},
    {"png_invisible_characters", 32, 32},
    {"png_edit_copy", 16, 16},
    {"png_edit_paste", 16, 16},
    {"png_edit_delete", 16, 16},
    {"png_edit_cut", 16, 16},
    {"png_folder", 16, 16},
    {"png_documentroot", 16, 16},
    {"png_comp_image", 16, 16},
    {"png_comp_button", 16, 16},
    {"png_comp_gallery", 16, 16},
    {"png_comp_rborderedarea", 16, 14},
    {"png_comp_text", 50, 50},
    {"png_comp_namedanchor", 50, 50},
    {"png_comp_slideshow", 50, 50},
    {"png_comp_list", 32, 31},
    {"png_comp_list_ordered", 32, 31},
    {"png_indent", 32, 31},
    {"png_indent_out", 32, 31},
};
// clang-format on

bool isAlphaKind(std::string_view name)
{
    // The prefix decides what the tests expect: an alpha channel and no mask for these names, a
    // mask and no alpha channel for the others.
    return name.starts_with("png_");
}

// A failed assertion in SetUp makes googletest skip the test body, so no bitmap is made without a
// working GUI.
class NamedBitmaps : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }
};

// Pixels compared as the user sees them: colour where drawn, nothing where
// transparent (mask or alpha 0).
bool samePicture(const wxImage& a, const wxImage& b)
{
    // Checked first because the loop reads both images at the same coordinates, and reads alpha
    // from b whenever a has it.
    if (a.GetSize() != b.GetSize() || a.HasAlpha() != b.HasAlpha())
        return false;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
        {
            if (a.IsTransparent(x, y, 0) != b.IsTransparent(x, y, 0))
                return false;
            // Both pixels are transparent here, so whatever colour lies underneath is allowed to
            // differ.
            if (a.IsTransparent(x, y, 0))
                continue;
            if (rendertest::rgb(a, x, y) != rendertest::rgb(b, x, y) ||
                (a.HasAlpha() && a.GetAlpha(x, y) != b.GetAlpha(x, y)))
                return false;
        }
    return true;
}

// Each pixel of `large` repeats the pixel of `small` under it: blocky.
bool isNearestEnlargement(const wxImage& small, const wxImage& large)
{
    // Taken from the widths and used for both axes, so large must be at least as wide as small and
    // a whole multiple of it. From 16 to 32 the factor is 2, and pixel (5, 3) of the large image
    // is held against (2, 1) of the small one.
    const int factor = large.GetWidth() / small.GetWidth();
    for (int y = 0; y < large.GetHeight(); ++y)
        for (int x = 0; x < large.GetWidth(); ++x)
        {
            const int sx = x / factor;
            const int sy = y / factor;
            if (small.IsTransparent(sx, sy, 0) != large.IsTransparent(x, y, 0))
                return false;
            // Colour alone is compared; differing alpha values do not make the answer false.
            if (!small.IsTransparent(sx, sy, 0) && rendertest::rgb(small, sx, sy) != rendertest::rgb(large, x, y))
                return false;
        }
    return true;
}

int countOpaquePixels(const wxImage& image)
{
    int count = 0;
    // With the threshold at 128, a pixel counts when it is not masked out and its alpha, if it has
    // any, is at least 128. Faint edge pixels are left out.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += image.IsTransparent(x, y, 128) ? 0 : 1;
    return count;
}
} // namespace

TEST_F(NamedBitmaps, EveryNameGivesItsPictureAtItsStoredSizeAndKind)
{
    // Wanted size 0 asks for the stored size, so the table's numbers are compared with an unscaled
    // picture.
    for (const SPictureCase& picture : pictures)
    {
        SCOPED_TRACE(picture.name);
        const wxBitmap bitmap = getNamedBitmap(picture.name, 0);
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetWidth(), picture.width);
        EXPECT_EQ(bitmap.GetHeight(), picture.height);
        const wxImage image = bitmap.ConvertToImage();
        if (isAlphaKind(picture.name))
        {
            EXPECT_TRUE(image.HasAlpha());
            // The two kinds of transparency exclude each other: a picture with alpha must not
            // carry a mask as well.
            EXPECT_EQ(bitmap.GetMask(), nullptr);
        }
        else
        {
            EXPECT_FALSE(image.HasAlpha());
            EXPECT_NE(bitmap.GetMask(), nullptr);
        }
        // A drawing that did not draw would still have its size.
        EXPECT_GT(countOpaquePixels(image), picture.width * picture.height / 20);
    }
}

TEST_F(NamedBitmaps, EveryDrawingAmongTheResourcesHasAName)
{
    // Works in the opposite direction from the test above: it starts from the embedded resources
    // and looks for a row for each icon, so a drawing added without a table entry is noticed.
    const kem::core::SResourceTable& table = quillfoldResources();
    int drawings = 0;
    for (kem::u32 i = 0; i < table.count; ++i)
    {
        const std::string_view name = table.entries[i].name;
        // The table also may hold resources of other sorts, which must not enter the count.
        if (!name.starts_with("icons/"))
            continue;
        ++drawings;
        // Cuts 6 characters for "icons/" and 4 for the extension: "icons/htmlpage.svg" has 18
        // characters, which leaves the 8 of "htmlpage". The cut goes by length, so the extension
        // itself is checked on the next line.
        const std::string stem(name.substr(6, name.size() - 6 - 4));
        EXPECT_TRUE(name.ends_with(".svg")) << name;
        EXPECT_TRUE(std::any_of(std::begin(pictures), std::end(pictures),
                                [&stem](const SPictureCase& p) { return stem == p.name; }))
            << name;
    }
    // Finding a row for each drawing would not reveal a surplus or repeated row; comparing the
    // totals does.
    EXPECT_EQ(drawings, static_cast<int>(std::size(pictures)));
}

namespace
{
enum class Scaling
{
    Stored, // the picture as stored, pixel for pixel
    Blocky, // enlarged by nearest neighbour
    Smooth, // reduced by averaging
};

// The size is what the caller asks for, with 0 meaning as stored. Width and height are what must
// come back, and they need not be square: png_comp_list asked for 32 stays 32 x 31.
struct SSizeCase
{
    const char* name;
    s32 size;
    int width;
    int height;
    Scaling scaling;
};

const SSizeCase sizeCases[] = {
    {"htmlpage", 0, 16, 16, Scaling::Stored},
    {"htmlpage", 16, 16, 16, Scaling::Stored},
    {"htmlpage", 32, 32, 32, Scaling::Blocky},
    {"png_file_open", 0, 32, 32, Scaling::Stored},
    {"png_file_open", 32, 32, 32, Scaling::Stored},
    {"png_file_open", 16, 16, 16, Scaling::Smooth},
    // Only the width is compared with the size wanted.
    {"png_comp_list", 32, 32, 31, Scaling::Stored},
    {"png_comp_list", 0, 32, 31, Scaling::Stored},
};
} // namespace

TEST_F(NamedBitmaps, RescaleByKindAndLeaveAMatchingWidthAlone)
{
    for (const SSizeCase& c : sizeCases)
    {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.size));
        // The picture at its stored size is the reference for all three comparisons below.
        const wxBitmap stored = getNamedBitmap(c.name, 0);
        const wxBitmap bitmap = getNamedBitmap(c.name, c.size);
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetWidth(), c.width);
        EXPECT_EQ(bitmap.GetHeight(), c.height);
        // Rescaling must not turn a masked picture into one with alpha, or the reverse.
        EXPECT_EQ(bitmap.GetMask() != nullptr, !isAlphaKind(c.name));
        const wxImage image = bitmap.ConvertToImage();
        const wxImage original = stored.ConvertToImage();
        switch (c.scaling)
        {
        case Scaling::Stored:
            EXPECT_TRUE(samePicture(image, original));
            break;
        case Scaling::Blocky:
            EXPECT_TRUE(isNearestEnlargement(original, image));
            break;
        case Scaling::Smooth:
        {
            // Halved by averaging: each pixel's alpha is the mean of the
            // 2 x 2 block under it, not one of its pixels.
            ASSERT_TRUE(image.HasAlpha());
            // Counts pixels whose alpha differs from the top left pixel of their block. If scaling
            // merely picked that pixel, the count would stay 0.
            int mixed = 0;
            for (int y = 0; y < image.GetHeight(); ++y)
                for (int x = 0; x < image.GetWidth(); ++x)
                {
                    // For a 16 x 16 result the highest index read is 2 * 15 + 1 = 31, the last
                    // pixel of the 32 x 32 original.
                    const int sum = original.GetAlpha(2 * x, 2 * y) + original.GetAlpha(2 * x + 1, 2 * y) +
                                    original.GetAlpha(2 * x, 2 * y + 1) + original.GetAlpha(2 * x + 1, 2 * y + 1);
                    // The tolerance leaves room for rounding. A block with alphas 0, 255, 255 and
                    // 255 has the mean 191.25, so 190 to 193 pass.
                    EXPECT_NEAR(image.GetAlpha(x, y), sum / 4.0, 2.0) << x << "," << y;
                    mixed += image.GetAlpha(x, y) != original.GetAlpha(2 * x, 2 * y) ? 1 : 0;
                }
            EXPECT_GT(mixed, 0);
            break;
        }
        }
    }
}

TEST_F(NamedBitmaps, MagentaPixelsAreTransparent)
{
    const wxBitmap bitmap = getNamedBitmap("htmlpage", 0);
    const wxImage shown = bitmap.ConvertToImage();
    // Converting a masked bitmap may repaint the hidden pixels in a mask colour chosen by the
    // toolkit. Taking a second bitmap and dropping its mask shows the colours really stored there.
    wxBitmap bare = bitmap.GetSubBitmap(wxRect(0, 0, 16, 16));
    bare.SetMask(nullptr);
    const wxImage pixels = bare.ConvertToImage();
    ASSERT_TRUE(shown.HasMask());
    ASSERT_FALSE(pixels.HasMask());
    int transparent = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const bool magenta = rendertest::rgb(pixels, x, y) == 0xff00ff;
            // Holds in both directions: a magenta pixel must be hidden, and a pixel of another
            // colour must not be.
            EXPECT_EQ(shown.IsTransparent(x, y), magenta) << x << "," << y;
            transparent += magenta ? 1 : 0;
        }
    // The page stands in the middle of its square: the left columns are
    // background, the middle is paper.
    EXPECT_TRUE(shown.IsTransparent(0, 8));
    EXPECT_FALSE(shown.IsTransparent(8, 12));
    // Two full columns of 16 pixels are the least expected, which guards against a picture with
    // hardly any background.
    EXPECT_GE(transparent, 2 * 16);
}

TEST_F(NamedBitmaps, TranslucentEdgesKeepTheirColour)
{
    // One colour on transparency: every pixel with any alpha is that red,
    // however little of it covers the pixel (premultiplied colours taken
    // for straight ones would darken the edges).
    const wxImage image = getNamedBitmap("png_edit_delete", 0).ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    int edges = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const int alpha = image.GetAlpha(x, y);
            // Colours that pass through premultiplied storage come back coarser the lower the
            // alpha. At alpha 40 one premultiplied step is already about 6 levels of straight
            // colour, the same as the tolerance used below.
            if (alpha < 40)
                continue;
            edges += alpha < 255 ? 1 : 0;
            // At alpha 128 a premultiplied red of 0xd2 would read about 105 instead of 210, far
            // outside the tolerance.
            EXPECT_NEAR(image.GetRed(x, y), 0xd2, 6) << x << "," << y << " alpha " << alpha;
            EXPECT_NEAR(image.GetGreen(x, y), 0x3f, 6) << x << "," << y;
            EXPECT_NEAR(image.GetBlue(x, y), 0x31, 6) << x << "," << y;
        }
    // Without partly covered pixels the colour checks would prove nothing about edges, so at least
    // one must have been seen.
    EXPECT_GT(edges, 0);
}

TEST_F(NamedBitmaps, NamesOutsideTheTableGiveTheNullBitmap)
{
    // The cast gives the list a single element type; a bare nullptr next to string literals would
    // not deduce. The entries cover a null and an empty name, wrong case, a trailing space, a bare
    // prefix, and resource paths in place of names.
    for (const char* name : {static_cast<const char*>(nullptr), "", "HTMLPAGE", "Htmlpage", "htmlpage ", "png_",
                             "icons/htmlpage.svg", "htmlpage.svg"})
    {
        SCOPED_TRACE(name ? name : "(null)");
        EXPECT_FALSE(getNamedBitmap(name, 0).IsOk());
        EXPECT_FALSE(getNamedBitmap(name, 32).IsOk());
        EXPECT_FALSE(getNamedBitmapBundle(name, 16).IsOk());
    }
}

TEST_F(NamedBitmaps, EachCallGivesAnIndependentPicture)
{
    // wxBitmap shares its data by reference counting, so two calls returning the same underlying
    // bitmap would both show what is drawn on one of them.
    wxBitmap first = getNamedBitmap("folder", 0);
    const wxBitmap second = getNamedBitmap("folder", 0);
    {
        wxMemoryDC dc(first);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
    }
    // One pixel is enough, provided the folder picture is not black at (8, 10).
    EXPECT_NE(rendertest::rgb(first.ConvertToImage(), 8, 10), rendertest::rgb(second.ConvertToImage(), 8, 10));
}

namespace
{
// Names which of the two pictures must be chosen for a size and how it must then be scaled. The
// quality is a pointer so that null can stand for no scaling at all.
struct SForSizeCase
{
    s32 size;
    const char* picked;
    // Null: returned as loaded.
    const wxImageResizeQuality* quality;
};

// Named constants, because the table below stores addresses and an enumerator has none.
const wxImageResizeQuality bicubic = wxIMAGE_QUALITY_BICUBIC;
const wxImageResizeQuality bilinear = wxIMAGE_QUALITY_BILINEAR;
const wxImageResizeQuality nearest = wxIMAGE_QUALITY_NEAREST;

const SForSizeCase forSizeCases[] = {
    {16, "text_bold", nullptr},      // the small picture, unchanged
    {8, "text_bold", &bicubic},      // the small one shrunk
    {17, "png_text_bold", &bicubic}, // the large one from 17 on
    {24, "png_text_bold", &bicubic},  {32, "png_text_bold", nullptr}, {48, "png_text_bold", &bilinear}, // ratio 1.5
    {63, "png_text_bold", &bilinear}, // ratio 1.97, below 1.99
    {64, "png_text_bold", &nearest},  // ratio 2.0
};
} // namespace

TEST_F(NamedBitmaps, ForSizePicksByTheSizeAndScalesByTheRatio)
{
    for (const SForSizeCase& c : forSizeCases)
    {
        SCOPED_TRACE(c.size);
        const wxBitmap bitmap = getNamedBitmapForSize("text_bold", "png_text_bold", c.size);
        ASSERT_TRUE(bitmap.IsOk());
        const wxBitmap source = getNamedBitmap(c.picked, 0);
        // An unscaled result keeps its own kind, mask or alpha, so it is compared with the source
        // directly and the alpha checks further down are skipped.
        if (!c.quality)
        {
            EXPECT_TRUE(samePicture(bitmap.ConvertToImage(), source.ConvertToImage()));
            continue;
        }
        EXPECT_EQ(bitmap.GetWidth(), c.size);
        EXPECT_EQ(bitmap.GetHeight(), c.size);
        // Builds the reference by hand. A masked source such as text_bold first gets an alpha
        // channel, in which InitAlpha makes the masked pixels transparent and the rest opaque,
        // since the scaled result is expected to have alpha.
        wxImage image = source.ConvertToImage();
        if (!image.HasAlpha())
            image.InitAlpha();
        const wxImage result = bitmap.ConvertToImage();
        ASSERT_TRUE(result.HasAlpha());
        // Exactly the chosen quality, and told apart from the others.
        for (const wxImageResizeQuality quality : {bicubic, bilinear, nearest})
            EXPECT_EQ(samePicture(result, image.Scale(c.size, c.size, quality)), quality == *c.quality)
                << "quality " << quality;
    }
}

TEST_F(NamedBitmaps, ForSizeWithAMissingNameGivesTheNullBitmap)
{
    // In both calls the missing name is the one the size selects: 24 goes to the large picture, 16
    // to the small one. There is no falling back to the name that does exist.
    EXPECT_FALSE(getNamedBitmapForSize("text_bold", "no_such_picture", 24).IsOk());
    EXPECT_FALSE(getNamedBitmapForSize(nullptr, "png_text_bold", 16).IsOk());
}

TEST_F(NamedBitmaps, ScalingLeavesNullBitmapsAndNonPositiveSizesAlone)
{
    EXPECT_FALSE(scaleBitmapToSize(16, wxBitmap(), true).IsOk());
    const wxBitmap folder = getNamedBitmap("folder", 0);
    // Zero and negative sizes both mean leave it alone, so the folder stays 16 pixels wide.
    // getNamedBitmap must follow the same rule for a negative size.
    EXPECT_EQ(scaleBitmapToSize(0, folder, false).GetWidth(), 16);
    EXPECT_EQ(scaleBitmapToSize(-4, folder, true).GetWidth(), 16);
    EXPECT_EQ(getNamedBitmap("folder", -4).GetWidth(), 16);
}

TEST_F(NamedBitmaps, BundlesAreDrawnAfreshAtTwiceTheSize)
{
    // One masked picture, one with alpha, and a large one that is not square: the logo goes from
    // 512 x 206 to 1024 x 412.
    for (const char* name : {"htmlpage", "png_file_open", "logo"})
    {
        SCOPED_TRACE(name);
        const wxBitmap normal = getNamedBitmap(name, 0);
        const wxBitmapBundle bundle = getNamedBitmapBundle(name, 0);
        ASSERT_TRUE(bundle.IsOk());
        const wxSize doubleSize = normal.GetSize() * 2;
        const wxBitmap doubled = bundle.GetBitmap(doubleSize);
        ASSERT_TRUE(doubled.IsOk());
        EXPECT_EQ(doubled.GetSize(), doubleSize);
        EXPECT_EQ(doubled.GetMask() != nullptr, !isAlphaKind(name));
        // At the normal size the bundle must agree with getNamedBitmap, so a caller can switch
        // between the two without a visible change.
        EXPECT_TRUE(samePicture(bundle.GetBitmap(normal.GetSize()).ConvertToImage(), normal.ConvertToImage()));
        // Drawn from the drawing, so finer than the pixels doubled.
        EXPECT_FALSE(isNearestEnlargement(normal.ConvertToImage(), doubled.ConvertToImage()));
    }
    // Here the bundle is asked for at 16 although the picture is stored at 32, so 32 x 32 is twice
    // the bundle's size, not twice the stored one.
    EXPECT_EQ(getNamedBitmapBundle("png_file_open", 16).GetBitmap(wxSize(32, 32)).GetSize(), wxSize(32, 32));
}

namespace
{
// The index is the number the renderer knows the built-in image by; the size is the one it must
// report.
struct SPlaceholderCase
{
    s32 index;
    int width;
    int height;
};

const SPlaceholderCase placeholderCases[] = {
    {0, 115, 116}, {1, 115, 116}, {2, 16, 16}, {3, 70, 70}, {4, 70, 70},
    {5, 22, 22},   {6, 70, 70},   {7, 70, 70}, {8, 16, 16},
};
} // namespace

TEST_F(NamedBitmaps, TheRendererDrawsItsPlaceholdersWithoutTheMaskColour)
{
    // Fills a slot shared by the whole program, so it has to come before the renderers look up
    // their images, and it is undone at the end of the test.
    registerNamedBitmapPlaceholders();
    for (const rendertest::Kind kind : {rendertest::Kind::DeviceContext, rendertest::Kind::GraphicsContext})
    {
        const auto renderer = rendertest::makeRenderer(kind);
        for (const SPlaceholderCase& c : placeholderCases)
        {
            SCOPED_TRACE(testing::Message() << "placeholder " << c.index << " renderer " << static_cast<int>(kind));
            kem::render::WebImage* image = renderer->getBuiltInImage(c.index);
            // A fatal check, because the pointer is used straight away for the size and the
            // drawing.
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->getWidth(), c.width);
            EXPECT_EQ(image->getHeight(), c.height);

            // As it is, and stretched over an element twice its size.
            const int w = 3 * c.width + 6;
            // Two pixels of margin surround the pictures and lie between them. For 16 x 16 the
            // canvas is 54 x 36: the plain picture starts at (2, 2), and the stretched one spans x
            // 20 to 52 and y 2 to 34.
            const int h = 2 * c.height + 4;
            rendertest::Canvas canvas(w, h);
            {
                // The target goes out of scope before canvas.finish(), so drawing has ended by the
                // time the pixels are taken.
                kem::render::ScopedRenderTarget target(renderer.get(), canvas.context(), 1.0f, 1.0f, w, h);
                ASSERT_TRUE(target.isAttached());
                renderer->drawImage(2, 2, image);
                renderer->drawImageScaled(kem::core::recti(c.width + 4, 2, 3 * c.width + 4, 2 + 2 * c.height), image);
            }
            const wxImage drawn = canvas.finish();
            int magenta = 0;
            int coloured = 0;
            for (int y = 0; y < drawn.GetHeight(); ++y)
                for (int x = 0; x < drawn.GetWidth(); ++x)
                {
                    const kem::u32 colour = rendertest::rgb(drawn, x, y);
                    // Counts near misses as well as pure magenta, because stretching can blend the
                    // mask colour with its neighbours: 0xf020f0 is caught just like 0xff00ff.
                    magenta += (colour >> 16) > 0xe0 && ((colour >> 8) & 0xff) < 0x40 && (colour & 0xff) > 0xe0;
                    coloured += colour != 0xffffff;
                }
            EXPECT_EQ(magenta, 0);
            // Rules out passing the magenta check by drawing nothing. White is taken as blank
            // canvas, and for 16 x 16 more than 128 of the 1280 pixels covered by the two pictures
            // must differ from it.
            EXPECT_GT(coloured, c.width * c.height / 2);
        }
    }
    unregisterNamedBitmapPlaceholders();
    // The slot must be empty again, so that tests running later do not find this provider still in
    // place.
    EXPECT_EQ(kem::render::namedBitmapProviderSlot.get(), nullptr);
}

// Not a check: the whole set at 1x and 2x on one sheet, for a reviewer
// (and whoever draws the next picture) to look at.
TEST_F(NamedBitmaps, ContactSheet)
{
    const int sheetWidth = 1700;
    const int gap = 10;
    const int label = 14;
    struct SCell
    {
        const SPictureCase* picture;
        wxRect rect;
    };
    // The layout is worked out before anything is drawn, because the bitmap needs its height up
    // front and that is known once the last cell has been placed.
    std::vector<SCell> cells;
    wxPoint pen(gap, gap);
    int rowHeight = 0;
    for (const SPictureCase& picture : pictures)
    {
        // Room for the picture at 1x and 2x side by side, but at least 120 so that short pictures
        // leave space for their name. A 16 pixel picture needs 58 and gets 120; the logo needs
        // 1546, which still fits the sheet.
        const int w = std::max(3 * picture.width + gap, 120);
        const int h = 2 * picture.height + label + 4;
        // Wraps before a cell would cross the right edge. Cells 120 wide advance by 130, so 13 of
        // them fit in a row: the last starts at 1570 and ends at 1690.
        if (pen.x + w > sheetWidth)
        {
            pen = wxPoint(gap, pen.y + rowHeight + gap);
            rowHeight = 0;
        }
        // Keeps a pointer into the static picture table, which outlives the cells.
        cells.push_back({&picture, wxRect(pen, wxSize(w, h))});
        pen.x += w + gap;
        // A row is as tall as its tallest cell, so mixed sizes do not overlap the row below.
        rowHeight = std::max(rowHeight, h);
    }
    // Wrapping adds the height of finished rows only, so the last row is added here.
    const int sheetHeight = pen.y + rowHeight + gap;

    wxBitmap sheet(sheetWidth, sheetHeight, 24);
    {
        // As with the other bitmaps, the DC must be gone before the sheet is converted and saved.
        wxMemoryDC dc(sheet);
        dc.SetBackground(wxBrush(wxColour(246, 247, 249)));
        dc.Clear();
        dc.SetFont(wxFontInfo(7).FaceName("DejaVu Sans"));
        dc.SetTextForeground(wxColour(60, 60, 60));
        for (const SCell& cell : cells)
        {
            const SPictureCase& p = *cell.picture;
            const wxBitmap normal = getNamedBitmap(p.name, 0);
            // Through an image: the bundle's bitmap carries its scale and
            // would be drawn at the 1x size.
            const wxBitmap doubled(
                getNamedBitmapBundle(p.name, 0).GetBitmap(wxSize(2 * p.width, 2 * p.height)).ConvertToImage());
            // The last argument makes DrawBitmap honour the mask, so the sheet's background shows
            // where the picture is transparent.
            dc.DrawBitmap(normal, cell.rect.x, cell.rect.y, true);
            dc.DrawBitmap(doubled, cell.rect.x + p.width + gap / 2, cell.rect.y, true);
            // The name goes just below the 2x picture, the taller of the two, in the strip that
            // the cell height sets aside for it.
            dc.DrawText(p.name, cell.rect.x, cell.rect.y + 2 * p.height + 2);
        }
    }
    // An existing directory is no error here, so the test can be run repeatedly and writes to the
    // same file.
    std::filesystem::create_directories(QF_TEST_RESULTS_DIR);
    const std::string file = std::string(QF_TEST_RESULTS_DIR) + "/icons.png";
    // Saving fails if wxWidgets has no PNG handler registered or the file cannot be written, and
    // these are the ways this test can fail once the drawing is done.
    ASSERT_TRUE(sheet.ConvertToImage().SaveFile(file, wxBITMAP_TYPE_PNG));
}

} // namespace namedbitmapstest
