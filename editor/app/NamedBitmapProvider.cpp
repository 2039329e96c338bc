/*
 * Forwards to the global getNamedBitmap; without the :: the method would call itself endlessly.
 */
#include "app/NamedBitmapProvider.h"

#include "ui/NamedBitmaps.h"

wxBitmap NamedBitmapProvider::getNamedBitmap(const char* name, kem::s32 size)
{
    return ::getNamedBitmap(name, size);
}
