#pragma once

#include "core/kemTypes.h"

#include <span>

class wxBitmap;
class wxBitmapBundle;
class wxIconBundle;

// The program's built-in pictures (icons, the about box logo, the renderer's
// placeholders), asked for by their short ASCII name, letter case
// significant. A small picture (up to 64 x 64 pixels) is drawn from the
// program's resources once and handed out again, a larger one afresh at each
// call: callers load a picture once and keep it. The values are independent
// as toolkit bitmaps are (drawing into one through a memory DC leaves the
// others alone); nobody writes into their pixels directly. Never throws; a
// name that is not a picture gives the null bitmap, which callers test
// before use. GUI thread only.
//
// Names beginning with "png_" carry an alpha channel and scale smoothly; all
// others are bitmaps whose transparent pixels are the mask colour magenta
// (255, 0, 255) and scale by nearest neighbour.

// The picture at its stored size (size 0 or below), else rescaled to
// size x size unless its width already equals size.
wxBitmap getNamedBitmap(const char* name, kem::s32 size);

// largeName when size > 16, else smallName, rescaled to size x size (with an
// alpha channel) unless it failed or its width already equals size: shrunk
// bicubically, enlarged bilinearly below twice its size and by nearest
// neighbour from twice on.
wxBitmap getNamedBitmapForSize(const char* smallName, const char* largeName, kem::s32 size);

// The bitmap itself when its width equals size (its height is not looked
// at), else a new size x size bitmap, by nearest neighbour when fast, else
// smoothly. A null bitmap or a size of 0 or below gives the bitmap unchanged.
wxBitmap scaleBitmapToSize(kem::s32 size, const wxBitmap& bitmap, bool fast);

// The picture for windows that may show it at a higher content scale, at
// size x size (the stored size for 0 or below) and at twice that, each drawn
// from the drawing itself rather than scaled pixels, with the kind's
// transparency, when a window first asks for it at that size. An invalid
// bundle for a name that is not a picture.
wxBitmapBundle getNamedBitmapBundle(const char* name, kem::s32 size);

// The program's own icon (its windows', the desktop entry's), a drawing among
// the resources beside the named pictures.
inline constexpr const char* programIconResource = "quillfold.svg";
// The sizes a window's frame, task bar and menus show the icon at, and the
// larger ones task switchers and docks ask for.
inline constexpr kem::s32 programIconFrameSizes[] = {16, 24, 32, 48, 64};
inline constexpr kem::s32 programIconLargeSizes[] = {128, 256};
// The icon drawn at the given sizes; empty when it cannot be drawn.
wxIconBundle getProgramIcons(std::span<const kem::s32> sizes);
