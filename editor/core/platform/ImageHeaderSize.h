#pragma once

#include "core/kemTypes.h"

#include <cstddef>

namespace kem::io
{
class IReadFile;
}

namespace kem::core
{
enum class EImageHeaderStatus
{
    // The format was recognised and its header states a size.
    Known,
    // No format this reader knows: decoding is the only way to learn the size.
    UnknownFormat,
    // A recognised format whose header is cut short, states a zero or
    // impossible size, or cannot be followed to the size (a JPEG without a
    // frame header before its scan or its end).
    Malformed,
};

enum class EImageHeaderFormat
{
    None,
    Png,
    Gif,
    Jpeg,
    Bmp,
    Tiff,
    Ico,
    Cur,
    Ani,
    WebP,
    Pnm,
    Xpm,
    Iff,
    Pcx,
    Tga,
};

struct SImageHeaderSize
{
    EImageHeaderStatus status = EImageHeaderStatus::UnknownFormat;
    EImageHeaderFormat format = EImageHeaderFormat::None;
    // Both at least 1 when Known, both 0 otherwise. Files holding several
    // pictures (GIF frames, icon entries, animated cursors) answer the largest
    // width and the largest height among them. Sizes stated in text or in 64
    // bits are saturated at 2^32 - 1.
    u32 width = 0;
    u32 height = 0;
};

// Tells the picture size a raster file declares without decoding it, so that
// a small file stating a huge size can be refused before a decoder allocates
// its pixels. Reads PNG, GIF, JPEG, BMP, TIFF (and BigTIFF), ICO, CUR, ANI,
// WebP, PNM (P1-P6), XPM, IFF ILBM, PCX and TGA. The bytes are outside input:
// nothing is read outside them, and the work is bounded by their length.
SImageHeaderSize readImageHeaderSize(const void* data, std::size_t length);

// The same over a stream, read from its start whatever its position; the
// position is put back afterwards. The stream stays the caller's (no grab or
// drop). A null stream answers UnknownFormat.
SImageHeaderSize readImageHeaderSize(kem::io::IReadFile* file);
} // namespace kem::core
