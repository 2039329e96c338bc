#include "ui/shell/NamedBitmaps.h"

#include "core/files/ResourceTable.h"
#include "render/wx/WebImageWxWidgetsSVG.h"

#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>
#include <wx/wx.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using kem::s32;
using kem::s64;

namespace
{
// One row per picture: the drawing is resources/icons/<name>.svg, drawn at
// the stored size the row gives.
struct SNamedBitmap
{
    const char* name;
    s32 width;
    s32 height;
};

// clang-format off
const SNamedBitmap namedBitmaps[] = {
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

const wxColour maskColour(255, 0, 255);

const SNamedBitmap* findNamedBitmap(const char* name)
{
    for (const SNamedBitmap& row : namedBitmaps)
        if (std::strcmp(row.name, name) == 0)
            return &row;
    return nullptr;
}

bool hasAlphaKind(const SNamedBitmap& row)
{
    return std::strncmp(row.name, "png_", 4) == 0;
}

// The drawing at resourcePath rasterised at width x height (its own
// proportions kept), with an alpha channel; null when the drawing is missing
// or does not parse.
wxBitmap drawResource(const std::string& resourcePath, s32 width, s32 height)
{
    const kem::core::SResource svg = kem::core::findProgramResource(resourcePath);
    if (!svg)
        return wxBitmap();
    // Through the drawing layer's SVG reader, not the toolkit's bundle
    // directly: it straightens the colours some toolkit releases hand out
    // premultiplied, which would darken every anti-aliased edge.
    return kem::render::SvgDrawing::rasterizeOnce(reinterpret_cast<const char*>(svg.data), svg.size, width, height);
}

wxBitmap drawPicture(const SNamedBitmap& row, s32 width, s32 height)
{
    return drawResource(std::string("icons/") + row.name + ".svg", width, height);
}

// Bitmap-kind pictures keep no alpha: a pixel is either drawn or the mask
// colour, as the pictures' users (menus, image lists, the page editor's
// handle) expect of them.
wxBitmap toMaskedBitmap(const wxBitmap& drawn)
{
    wxImage image = drawn.ConvertToImage();
    if (!image.IsOk())
        return wxBitmap();
    if (image.HasAlpha())
    {
        const int pixels = image.GetWidth() * image.GetHeight();
        unsigned char* rgb = image.GetData();
        const unsigned char* alpha = image.GetAlpha();
        // The colour's parts read once: its accessors are calls into the
        // toolkit, and most pixels of an icon are transparent.
        const unsigned char mask[3] = {maskColour.Red(), maskColour.Green(), maskColour.Blue()};
        for (int i = 0; i < pixels; ++i)
            if (alpha[i] < 128)
            {
                rgb[3 * i] = mask[0];
                rgb[3 * i + 1] = mask[1];
                rgb[3 * i + 2] = mask[2];
            }
        image.ClearAlpha();
    }
    wxBitmap bitmap(image);
    if (bitmap.IsOk())
        bitmap.SetMask(new wxMask(bitmap, maskColour));
    return bitmap;
}

wxBitmap drawPictureOfItsKind(const SNamedBitmap& row, s32 width, s32 height)
{
    const wxBitmap drawn = drawPicture(row, width, height);
    if (!drawn.IsOk() || hasAlphaKind(row))
        return drawn;
    return toMaskedBitmap(drawn);
}

// A picture of up to this many pixels is kept once drawn and handed out
// again: as the program starts, its menus, tool palette and explorer ask for
// the same icons, 174 drawings of 97 pictures. The larger ones (the logo, the
// placeholders) are each kept by the one window that shows them.
constexpr s64 maxKeptPixels = 64 * 64;

struct SKeptPicture
{
    const SNamedBitmap* row;
    s32 width;
    s32 height;
    wxBitmap bitmap;
};

wxBitmap loadPicture(const SNamedBitmap& row, s32 width, s32 height)
{
    static std::vector<SKeptPicture> kept;
    for (const SKeptPicture& picture : kept)
        if (picture.row == &row && picture.width == width && picture.height == height)
            return picture.bitmap;
    const wxBitmap bitmap = drawPictureOfItsKind(row, width, height);
    if (bitmap.IsOk() && s64(width) * height <= maxKeptPixels)
        kept.push_back({&row, width, height, bitmap});
    return bitmap;
}

// A picture drawn only when a window asks for it at a size, once per size:
// the program starts with a few hundred pictures in its menus and tool bars,
// and the doubled ones, four times the pixels, are never shown on a screen
// of scale 1.
class NamedPictureBundle : public wxBitmapBundleImpl
{
public:
    NamedPictureBundle(const SNamedBitmap& row, wxSize size) : row(row), size(size) {}

    wxSize GetDefaultSize() const override { return size; }
    wxSize GetPreferredBitmapSizeAtScale(double scale) const override { return DoGetPreferredSize(scale); }

    wxBitmap GetBitmap(const wxSize& wanted) override
    {
        for (const auto& [drawnSize, bitmap] : drawn)
            if (drawnSize == wanted)
                return bitmap;
        const wxBitmap bitmap = loadPicture(row, wanted.x, wanted.y);
        drawn.emplace_back(wanted, bitmap);
        return bitmap;
    }

protected:
    // The picture's two scales, as a bundle of the picture and its double.
    double GetNextAvailableScale(size_t& i) const override
    {
        switch (i++)
        {
        case 0:
            return 1.0;
        case 1:
            return 2.0;
        default:
            return 0.0;
        }
    }

private:
    const SNamedBitmap& row;
    const wxSize size;
    std::vector<std::pair<wxSize, wxBitmap>> drawn;
};
} // namespace

wxBitmap getNamedBitmap(const char* name, s32 size)
{
    if (!name || !*name)
        return wxBitmap();
    const SNamedBitmap* row = findNamedBitmap(name);
    if (!row)
    {
        // Only a caller's typing mistake leads here; the user can do nothing about it.
        wxLogDebug("No built-in picture named \"%s\"", name);
        return wxBitmap();
    }
    const wxBitmap bitmap = loadPicture(*row, row->width, row->height);
    if (size <= 0 || !bitmap.IsOk())
        return bitmap;
    return scaleBitmapToSize(size, bitmap, !hasAlphaKind(*row));
}

wxBitmap scaleBitmapToSize(s32 size, const wxBitmap& bitmap, bool fast)
{
    if (!bitmap.IsOk() || size <= 0 || bitmap.GetWidth() == size)
        return bitmap;
    const wxImage image = bitmap.ConvertToImage();
    return wxBitmap(image.Scale(size, size, fast ? wxIMAGE_QUALITY_NEAREST : wxIMAGE_QUALITY_HIGH));
}

wxBitmap getNamedBitmapForSize(const char* smallName, const char* largeName, s32 size)
{
    const wxBitmap bitmap = getNamedBitmap(size > 16 ? largeName : smallName, 0);
    const int width = bitmap.IsOk() ? bitmap.GetWidth() : 0;
    if (width <= 0 || width == size || size <= 0)
        return bitmap;
    wxImage image = bitmap.ConvertToImage();
    // Smooth scaling mixes neighbouring pixels: the mask colour must not
    // bleed into the drawn ones.
    if (!image.HasAlpha())
        image.InitAlpha();
    const float ratio = static_cast<float>(size) / static_cast<float>(width);
    wxImageResizeQuality quality = wxIMAGE_QUALITY_NEAREST;
    if (ratio <= 1.0f)
        quality = wxIMAGE_QUALITY_BICUBIC;
    else if (ratio < 1.99f)
        quality = wxIMAGE_QUALITY_BILINEAR;
    return wxBitmap(image.Scale(size, size, quality));
}

wxBitmapBundle getNamedBitmapBundle(const char* name, s32 size)
{
    if (!name || !*name)
        return wxBitmapBundle();
    const SNamedBitmap* row = findNamedBitmap(name);
    if (!row)
        return wxBitmapBundle();
    if (!kem::core::findProgramResource(std::string("icons/") + row->name + ".svg"))
        return wxBitmapBundle();
    const s32 width = size > 0 ? size : row->width;
    const s32 height = size > 0 ? size : row->height;
    return wxBitmapBundle::FromImpl(new NamedPictureBundle(*row, wxSize(width, height)));
}

wxIconBundle getProgramIcons(std::span<const s32> sizes)
{
    wxIconBundle icons;
    for (const s32 size : sizes)
    {
        const wxBitmap drawn = drawResource(programIconResource, size, size);
        if (!drawn.IsOk())
            return wxIconBundle();
        wxIcon icon;
        icon.CopyFromBitmap(drawn);
        icons.AddIcon(icon);
    }
    return icons;
}
