#pragma once

#include "render/wx/INamedBitmapProvider.h"

// The named pictures as the renderer asks for them for its placeholder
// images.
class NamedBitmapProvider : public kem::render::INamedBitmapProvider
{
public:
    wxBitmap getNamedBitmap(const char* name, kem::s32 size) override;
};

// Gives the renderer its placeholder pictures; the application calls it at
// start-up, before anything is drawn. The provider has no state and lives as
// long as the program, so it may stay registered until exit.
void registerNamedBitmapPlaceholders();
// Takes the registration back (the renderer then draws no placeholders).
void unregisterNamedBitmapPlaceholders();
