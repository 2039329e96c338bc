#pragma once

#include "core/kemTypes.h"

#include <wx/bitmap.h>

// The program's built-in pictures by name; size 0 keeps the picture's own
// size. The null bitmap for a name it does not hold.
wxBitmap getNamedBitmap(const char* name, kem::s32 size);
