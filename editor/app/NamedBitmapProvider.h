#pragma once

#include "render/wx/INamedBitmapProvider.h"

// The renderer's placeholder pictures from the program's named bitmaps.
class NamedBitmapProvider : public kem::render::INamedBitmapProvider
{
public:
    wxBitmap getNamedBitmap(const char* name, kem::s32 size) override;
};
