#pragma once

#include "core/kemRegisteredSlot.h"
#include "core/kemTypes.h"

class wxBitmap;

namespace kem::render
{
// The application's named built-in pictures, asked for by the renderer for
// its placeholder images. The application registers its provider at start-up;
// until then (and in tests that register none) the renderer has no
// placeholder pictures and getBuiltInImage answers null.
class INamedBitmapProvider
{
public:
    virtual ~INamedBitmapProvider() = default;

    // The named picture; size 0 keeps its own size, a size above 0 rescales
    // it to size x size. An invalid bitmap for a name it does not hold.
    virtual wxBitmap getNamedBitmap(const char* name, s32 size) = 0;
};

// Not owned: the registered provider must outlive its registration (register
// null before destroying it). Null by default.
inline constinit kem::core::RegisteredSlot<INamedBitmapProvider> namedBitmapProviderSlot;
} // namespace kem::render
