/*
 * Answers the renderer's requests for named pictures from the shell's own, through one static
 * provider placed in the renderer's slot.
 */
#include "ui/shell/NamedBitmapProvider.h"

#include "ui/shell/NamedBitmaps.h"

#include <wx/wx.h>

wxBitmap NamedBitmapProvider::getNamedBitmap(const char* name, kem::s32 size)
{
    // Without the leading :: the name would find this method and call itself forever.
    return ::getNamedBitmap(name, size);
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
    // Another provider registered in the meantime stays in place.
    if (kem::render::namedBitmapProviderSlot.get() == &placeholderProvider)
        kem::render::namedBitmapProviderSlot.set(nullptr);
}
