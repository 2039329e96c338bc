#pragma once

#include "core/kemTypes.h"

class wxBitmap;

// The program's built-in pictures by name. Null bitmap on failure; size 0
// means the stored size.
wxBitmap getNamedBitmap(const char* name, kem::s32 size);
wxBitmap getNamedBitmapForSize(const char* smallName, const char* largeName, kem::s32 size);
wxBitmap scaleBitmapToSize(kem::s32 size, const wxBitmap& bitmap, bool fast);
