/*
 * Lays out a page, draws it layer by layer into an off-screen bitmap and shrinks the result to the
 * size of a list cell.
 */
#include "dialogs/TemplatePicture.h"

#include "dialogs/TemplateListing.h"
#include "model/element/SDrawOptions.h"
#include "model/page/Diagram.h"
#include "render/ScopedRenderTarget.h"
#include "render/WebRenderer.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace
{
// Drawn at eight times the cell, so the scaled picture still shows the
// page's blocks and headings.
constexpr kem::s32 pictureWidth = 8 * templatelisting::cellWidth;
// With a cell of 130 x 150 the page is drawn at 1040 x 1200.
constexpr kem::s32 pictureHeight = 8 * templatelisting::cellHeight;
} // namespace

wxImage drawTemplatePicture(Diagram& page, kem::render::WebRenderer& renderer)
{
    wxBitmap drawn(pictureWidth, pictureHeight, 24);
    {
        // The inner block ends before ConvertToImage, so the DC has let go of the bitmap by the
        // time its pixels are read. Inside it, target is declared after dc and is therefore
        // destroyed first, while the dc it was given still exists.
        wxMemoryDC dc(drawn);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        kem::render::ScopedRenderTarget target(&renderer, &dc, 1.0f, 1.0f, pictureWidth, pictureHeight);
        if (!target.isAttached())
            return wxImage();
        page.relayout(&renderer, true);
        const kem::core::array<kem::s32>& layers = page.getDrawLayers();
        for (kem::u32 i = 0; i < static_cast<kem::u32>(page.getDrawLayerCount()); ++i)
        {
            SDrawOptions options;
            options.layer = layers[i];
            page.draw(&renderer, options);
        }
    }
    wxImage image = drawn.ConvertToImage();
    image.Rescale(templatelisting::cellWidth, templatelisting::cellHeight, wxIMAGE_QUALITY_HIGH);
    return image;
}
