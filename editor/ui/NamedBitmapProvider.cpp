#include "ui/NamedBitmapProvider.h"

#include "ui/NamedBitmaps.h"

#include <wx/wx.h>

wxBitmap NamedBitmapProvider::getNamedBitmap(const char* name, kem::s32 size)
{
    const wxBitmap bitmap = ::getNamedBitmap(name, size);
    if (!bitmap.IsOk() || !bitmap.GetMask())
        return bitmap;
    // The renderer keeps an image's pixels and alpha; a mask would be lost
    // on the way and the mask colour drawn.
    wxImage image = bitmap.ConvertToImage();
    image.InitAlpha();
    return wxBitmap(image);
}

namespace
{
NamedBitmapProvider placeholderProvider;
} // namespace

void registerNamedBitmapPlaceholders()
{
    kem::render::namedBitmapProviderSlot.set(&placeholderProvider);
}

void unregisterNamedBitmapPlaceholders()
{
    if (kem::render::namedBitmapProviderSlot.get() == &placeholderProvider)
        kem::render::namedBitmapProviderSlot.set(nullptr);
}
