#include "ui/NamedBitmaps.h"

#include <wx/bitmap.h>
#include <wx/image.h>

// Stand-in until the picture set arrives: no picture has a name yet.
wxBitmap getNamedBitmap(const char*, kem::s32)
{
    return wxNullBitmap;
}

wxBitmap getNamedBitmapForSize(const char*, const char*, kem::s32)
{
    return wxNullBitmap;
}

wxBitmap scaleBitmapToSize(kem::s32 size, const wxBitmap& bitmap, bool fast)
{
    if (!bitmap.IsOk() || bitmap.GetWidth() == size)
        return bitmap;
    return wxBitmap(bitmap.ConvertToImage().Scale(size, size, fast ? wxIMAGE_QUALITY_NEAREST : wxIMAGE_QUALITY_HIGH));
}
