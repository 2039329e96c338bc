/*
 * Tests reading a picture's width and height from its headers. Small builder functions assemble
 * headers for each format; probe() and probeStream() hand them to the memory and stream forms of
 * readImageHeaderSize(), which should agree. Three outcomes are kept apart: Known with a size,
 * Malformed when the format is recognised but no valid size can be read, and UnknownFormat with
 * size 0. Where a GIF or an icon states several sizes, the larger value on each axis counts.
 */
#include "core/platform/ImageHeaderSize.h"

#include "core/files/IReadFile.h"
#include "core/files/kemFileSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace imageheadersizetest
{
using kem::RefPtr;
using kem::u32;
using kem::u64;
using kem::core::EImageHeaderFormat;
using kem::core::EImageHeaderStatus;
using kem::core::readImageHeaderSize;
using kem::core::SImageHeaderSize;
using kem::io::IReadFile;

namespace
{
// --- byte builders: just enough of each format to state a size ---

std::string le(u64 value, int count)
{
    // Least significant byte first: le(258, 2) gives 02 01. Bytes above count are dropped, which
    // also turns a negative number cast to u64 into its two's complement field: -5 in 4 bytes is
    // FB FF FF FF.
    std::string out;
    for (int i = 0; i < count; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

std::string be(u64 value, int count)
{
    std::string out;
    for (int i = count - 1; i >= 0; --i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

std::string png(u64 width, u64 height)
{
    // Signature, IHDR (length, type, width, height, depth 8, RGB, ...), a CRC.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be(13, 4) + "IHDR" + be(width, 4) + be(height, 4) +
           std::string("\x08\x02\x00\x00\x00", 5) + be(0, 4);
}

// The six closing bytes start with a NUL, so the string is built with its length; without it
// nothing would be added. One frame takes 15 bytes.
std::string gifFrame(u64 width, u64 height)
{
    // Image descriptor, LZW code size, one data sub-block, terminator.
    return "\x2C" + le(0, 2) + le(0, 2) + le(width, 2) + le(height, 2) + std::string("\x00\x02\x02\x4C\x01\x00", 6);
}

std::string gif(u64 screenWidth, u64 screenHeight, const std::string& frames)
{
    // Logical screen with a two-colour global table, a graphic control
    // extension, the frames, the trailer.
    return "GIF89a" + le(screenWidth, 2) + le(screenHeight, 2) + std::string("\x80\x00\x00", 3) +
           std::string("\x00\x00\x00\xFF\xFF\xFF", 6) + std::string("\x21\xF9\x04\x00\x00\x00\x00\x00", 8) + frames +
           "\x3B";
}

std::string jpegSegment(unsigned char marker, const std::string& body)
{
    // The length field counts its own two bytes but not the marker: a body of 4 bytes is stored as
    // 6.
    return std::string("\xFF", 1) + char(marker) + be(body.size() + 2, 2) + body;
}

std::string jpeg(u64 width, u64 height, unsigned char frameMarker = 0xC0, const std::string& before = {})
{
    const std::string frame = "\x08" + be(height, 2) + be(width, 2) + std::string("\x01\x01\x11\x00", 4);
    return std::string("\xFF\xD8", 2) + jpegSegment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14)) +
           before + jpegSegment(frameMarker, frame) + jpegSegment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
}

std::string bmpInfo(long long width, long long height)
{
    // 14 bytes of file header and a 40-byte info header put the pixels at 54. A negative height
    // marks rows stored top-down, so the reader must return its magnitude.
    return "BM" + le(0, 4) + le(0, 4) + le(54, 4) + le(40, 4) + le(u64(width), 4) + le(u64(height), 4) + le(1, 2) +
           le(24, 2) + std::string(24, '\0');
}

std::string bmpCore(u64 width, u64 height)
{
    return "BM" + le(0, 4) + le(0, 4) + le(26, 4) + le(12, 4) + le(width, 2) + le(height, 2) + le(1, 2) + le(24, 2);
}

// A classic TIFF whose first directory holds a leading tag, then the two sizes
// with the given field type (3 SHORT, 4 LONG).
std::string tiff(bool bigEndian, u64 width, u64 height, int type = 3)
{
    const auto n = [&](u64 value, int count) { return bigEndian ? be(value, count) : le(value, count); };
    // A SHORT sits in the first 2 bytes of the 4-byte value field in either byte order, with zeros
    // behind it. Writing 11 as a 4-byte big-endian number would put zeros where the reader looks.
    const auto field = [&](u64 value) { return type == 3 ? n(value, 2) + std::string(2, '\0') : n(value, 4); };
    std::string out = bigEndian ? std::string("MM\0*", 4) : std::string("II*\0", 4);
    // The directory follows the 8-byte header. It has 3 entries of 12 bytes, so the width entry
    // starts at 22 and the height entry at 34.
    out += n(8, 4) + n(3, 2);
    out += n(254, 2) + n(4, 2) + n(1, 4) + n(0, 4); // NewSubfileType
    out += n(256, 2) + n(type, 2) + n(1, 4) + field(width);
    out += n(257, 2) + n(type, 2) + n(1, 4) + field(height);
    return out + n(0, 4);
}

std::string bigTiff(u64 width, u64 height)
{
    // Entries take 20 bytes here. Width uses type 16 (8 bytes) and height type 4 (4 bytes), so
    // both kinds of value are read.
    std::string out = std::string("II+\0", 4) + le(8, 2) + le(0, 2) + le(16, 8);
    out += le(2, 8);
    out += le(256, 2) + le(16, 2) + le(1, 8) + le(width, 8);
    out += le(257, 2) + le(4, 2) + le(1, 8) + le(height, 8);
    return out + le(0, 8);
}

struct SIconEntry
{
    int directoryWidth;  // 0 stands for 256
    int directoryHeight; // the same
    std::string picture; // a DIB or a PNG stream
};

// An icon's bitmap states twice the visible height, because mask rows are stored after the colour
// rows: dib(16, 32) belongs to a 16 x 16 icon.
std::string dib(long long width, long long height)
{
    return le(40, 4) + le(u64(width), 4) + le(u64(height), 4) + le(1, 2) + le(32, 2) + std::string(24, '\0');
}

std::string icon(int type, const std::vector<SIconEntry>& entries)
{
    std::string out = le(0, 2) + le(type, 2) + le(entries.size(), 2);
    // Pictures follow the 6-byte header and the 16-byte directory entries, so with 3 entries the
    // first one starts at 6 + 48 = 54.
    u64 offset = 6 + 16 * entries.size();
    std::string pictures;
    for (const SIconEntry& entry : entries)
    {
        // Making the second byte a string turns + into joining; char + char would add the two
        // numbers.
        out += char(entry.directoryWidth) + std::string(1, char(entry.directoryHeight)) + std::string(2, '\0') +
               le(1, 2) + le(32, 2) + le(entry.picture.size(), 4) + le(offset, 4);
        offset += entry.picture.size();
        pictures += entry.picture;
    }
    return out + pictures;
}

std::string chunk(const std::string& id, const std::string& body)
{
    // The size field leaves out the padding byte that brings odd chunks to an even length: a body
    // of 1 byte takes 8 + 1 + 1 = 10 bytes but states size 1.
    return id + le(body.size(), 4) + body + (body.size() % 2 ? std::string(1, '\0') : std::string());
}

std::string riff(const std::string& type, const std::string& chunks)
{
    return "RIFF" + le(chunks.size() + 4, 4) + type + chunks;
}

std::string vp8(u64 width, u64 height)
{
    // Bit 0 of the first byte is 0 for a key frame, the kind that carries the start code 9D 01 2A
    // and the sizes.
    return chunk("VP8 ", std::string("\x50\x02\x00\x9D\x01\x2A", 6) + le(width, 2) + le(height, 2) + "\0\0");
}

std::string vp8l(u64 width, u64 height)
{
    // Both sizes are stored less one, 14 bits each: 31 x 21 gives 30 | (20 << 14) = 327710.
    return chunk("VP8L", "\x2F" + le((width - 1) | ((height - 1) << 14), 4) + "\0\0");
}

std::string vp8x(u64 width, u64 height)
{
    // 24 bits per axis, stored less one, so 1 << 24 is the largest size and is written as FF FF
    // FF.
    return chunk("VP8X", std::string("\x10\0\0\0", 4) + le(width - 1, 3) + le(height - 1, 3));
}

std::string ani(const std::vector<std::string>& frames)
{
    std::string icons;
    for (const std::string& frame : frames)
        icons += chunk("icon", frame);
    return riff("ACON", chunk("anih", le(36, 4) + std::string(32, '\0')) + chunk("LIST", "fram" + icons));
}

std::string iff(u64 width, u64 height)
{
    const std::string bmhd = be(width, 2) + be(height, 2) + std::string(16, '\0');
    // The odd-sized ANNO chunk with its padding byte stands before BMHD, so a reader that forgets
    // the padding would miss the bitmap header.
    const std::string body = "ILBM" + std::string("ANNO") + be(3, 4) + "abc" + '\0' + "BMHD" + be(20, 4) + bmhd;
    return "FORM" + be(body.size(), 4) + body;
}

std::string pcx(u64 xMin, u64 yMin, u64 xMax, u64 yMax)
{
    // The edges are inclusive: 10 to 19 is 10 columns and 20 to 24 is 5 rows. With 0 to 65535 the
    // result 65536 no longer fits 16 bits.
    return std::string("\x0A\x05\x01\x08", 4) + le(xMin, 2) + le(yMin, 2) + le(xMax, 2) + le(yMax, 2) +
           std::string(116, '\0');
}

std::string tga(u64 width, u64 height)
{
    // TGA has no signature at its start. Bytes 0 to 3 here, 00 00 02 00, are also how a cursor
    // file begins; a cursor would have its entry count in bytes 4 and 5, which are 0 here.
    return std::string("\0\0\x02\0\0\0\0\0", 8) + le(0, 2) + le(0, 2) + le(width, 2) + le(height, 2) + "\x18\x20" +
           std::string(12, '\x7F');
}

SImageHeaderSize probe(const std::string& bytes)
{
    return readImageHeaderSize(bytes.data(), bytes.size());
}

SImageHeaderSize probeStream(const std::string& bytes)
{
    auto file =
        RefPtr<IReadFile>::adopt(kem::io::createMemoryReadFile(bytes.data(), kem::s32(bytes.size()), "", false));
    return readImageHeaderSize(file.get());
}

struct SCase
{
    const char* name;
    std::string bytes;
    EImageHeaderFormat format;
    u32 width;
    u32 height;
};

void expectKnown(const SCase& c)
{
    for (const SImageHeaderSize& found : {probe(c.bytes), probeStream(c.bytes)})
    {
        EXPECT_EQ(found.status, EImageHeaderStatus::Known) << c.name;
        EXPECT_EQ(found.format, c.format) << c.name;
        EXPECT_EQ(found.width, c.width) << c.name;
        EXPECT_EQ(found.height, c.height) << c.name;
    }
}

using F = EImageHeaderFormat;
const std::string Png2x3 = png(2, 3);
const std::string Dib16 = dib(16, 32);
} // namespace

TEST(ImageHeaderSize, SmallHeadersStateTheirSize)
{
    const SCase cases[] = {
        {"png", png(2, 3), F::Png, 2, 3},
        {"gif screen and frame", gif(5, 4, gifFrame(5, 4)), F::Gif, 5, 4},
        {"gif87 without frames", "GIF87a" + le(7, 2) + le(6, 2) + std::string("\0\0\0", 3), F::Gif, 7, 6},
        {"jpeg baseline", jpeg(640, 480), F::Jpeg, 640, 480},
        {"jpeg progressive", jpeg(20, 10, 0xC2), F::Jpeg, 20, 10},
        {"jpeg tables, fill bytes and a restart marker before the frame",
         jpeg(9, 8, 0xC1,
              jpegSegment(0xC4, std::string(20, '\x01')) + jpegSegment(0xDB, std::string(65, '\x02')) +
                  std::string("\xFF\xFF\xFF\xD0", 4)),
         F::Jpeg, 9, 8},
        {"bmp info header", bmpInfo(4, 5), F::Bmp, 4, 5},
        {"bmp top-down", bmpInfo(4, -5), F::Bmp, 4, 5},
        {"bmp core header", bmpCore(6, 7), F::Bmp, 6, 7},
        {"tiff little-endian shorts", tiff(false, 11, 12), F::Tiff, 11, 12},
        {"tiff big-endian shorts", tiff(true, 11, 12), F::Tiff, 11, 12},
        {"tiff big-endian longs", tiff(true, 70000, 3, 4), F::Tiff, 70000, 3},
        {"bigtiff", bigTiff(13, 14), F::Tiff, 13, 14},
        {"ico", icon(1, {{16, 16, Dib16}}), F::Ico, 16, 16},
        {"cur", icon(2, {{32, 32, dib(32, 64)}}), F::Cur, 32, 32},
        {"ico, the largest entry", icon(1, {{16, 16, Dib16}, {48, 48, dib(48, 96)}, {32, 32, dib(32, 64)}}), F::Ico, 48,
         48},
        {"ico with a PNG entry, 0 for 256", icon(1, {{16, 16, Dib16}, {0, 0, png(256, 256)}}), F::Ico, 256, 256},
        {"ani", ani({icon(2, {{32, 32, dib(32, 64)}}), icon(2, {{16, 16, Dib16}})}), F::Ani, 32, 32},
        {"webp lossy", riff("WEBP", vp8(30, 20)), F::WebP, 30, 20},
        {"webp lossless", riff("WEBP", vp8l(31, 21)), F::WebP, 31, 21},
        {"webp extended", riff("WEBP", vp8x(40, 30) + chunk("ALPH", "a") + vp8l(40, 30)), F::WebP, 40, 30},
        {"webp animation canvas", riff("WEBP", vp8x(64, 48) + chunk("ANIM", std::string(6, '\0'))), F::WebP, 64, 48},
        {"pnm with a comment", "P6\n# made by hand 999 999\n 3   4\n255\n", F::Pnm, 3, 4},
        {"pbm", "P1 8 2\n", F::Pnm, 8, 2},
        {"xpm", "/* XPM */\nstatic char* x[] = {\n/* columns rows colors chars-per-pixel */\n\"5 6 2 1\",\n", F::Xpm, 5,
         6},
        {"iff ilbm", iff(320, 200), F::Iff, 320, 200},
        {"pcx", pcx(10, 20, 19, 24), F::Pcx, 10, 5},
        {"tga, though it starts like a cursor", tga(33, 44), F::Tga, 33, 44},
    };
    for (const SCase& c : cases)
        expectKnown(c);
}

TEST(ImageHeaderSize, HugeDeclaredSizesAreReadNotRefused)
{
    // Values that do not fit 32 bits become 0xFFFFFFFF, as for 1 << 40. The icon with a 16 x 16
    // entry and a 100000 x 2 PNG gives 100000 x 16. The BMP height -0x80000000 comes back as
    // 0x80000000, a magnitude that a signed 32-bit number cannot hold.
    const SCase cases[] = {
        {"png", png(100000, 100000), F::Png, 100000, 100000},
        {"gif frame beyond its screen", gif(10, 10, gifFrame(10, 10) + gifFrame(65535, 40000)), F::Gif, 65535, 40000},
        {"jpeg", jpeg(65535, 65535), F::Jpeg, 65535, 65535},
        {"bmp", bmpInfo(0x7FFFFFFF, -0x80000000LL), F::Bmp, 0x7FFFFFFF, 0x80000000u},
        {"tiff", tiff(false, 4000000000u, 4000000000u, 4), F::Tiff, 4000000000u, 4000000000u},
        {"bigtiff saturates", bigTiff(u64(1) << 40, 5), F::Tiff, 0xFFFFFFFFu, 5},
        {"ico PNG entry", icon(1, {{16, 16, png(100000, 2)}}), F::Ico, 100000, 16},
        {"ico DIB entry", icon(1, {{16, 16, dib(50000, 80000)}}), F::Ico, 50000, 40000},
        {"webp extended canvas", riff("WEBP", vp8x(1 << 24, 1 << 24)), F::WebP, 1u << 24, 1u << 24},
        {"webp lossy", riff("WEBP", vp8(16383, 16383)), F::WebP, 16383, 16383},
        {"pnm saturates", "P5 99999999999999999999 70000\n255\n", F::Pnm, 0xFFFFFFFFu, 70000},
        {"xpm", "/* XPM */ {\"100000 100000 1 1\",", F::Xpm, 100000, 100000},
        {"iff", iff(65535, 65535), F::Iff, 65535, 65535},
        {"pcx", pcx(0, 0, 65535, 65535), F::Pcx, 65536, 65536},
        {"tga", tga(65535, 65535), F::Tga, 65535, 65535},
    };
    for (const SCase& c : cases)
        expectKnown(c);
}

// Cutting a header anywhere before its size is complete must never be read
// as a (smaller) size.
TEST(ImageHeaderSize, TruncatedHeadersAreMalformed)
{
    struct SCut
    {
        const char* name;
        std::string bytes;
        size_t signature; // shortest cut that still names the format
        size_t complete;  // shortest cut that states the size
    };
    // The second number ends with the last byte the reader needs. For tiff that is 8 + 2 + 12 + 12
    // + 10 = 44, just behind the 2-byte height. For gif it is 11, as the flag byte after the sizes
    // at 6 to 9 counts too. For pnm it is 6, where the single digit of the height ends.
    const SCut cuts[] = {
        {"png", png(2, 3), 8, 24},
        {"gif", gif(5, 4, gifFrame(5, 4)), 6, 11},
        {"jpeg", jpeg(640, 480), 2, 20 + 9},
        {"bmp", bmpInfo(4, 5), 2, 26},
        {"bmp core", bmpCore(4, 5), 2, 22},
        {"tiff", tiff(true, 11, 12), 4, 44},
        {"bigtiff", bigTiff(13, 14), 4, 16 + 8 + 36},
        {"ico", icon(1, {{16, 16, Dib16}}), 4, 22 + 12},
        {"ico png entry", icon(1, {{16, 16, Png2x3}}), 4, 22 + 24},
        {"ani", ani({icon(2, {{32, 32, dib(32, 64)}})}), 12, 12 + 44 + 12 + 8 + 34},
        {"webp lossy", riff("WEBP", vp8(30, 20)), 12, 30},
        {"webp lossless", riff("WEBP", vp8l(31, 21)), 12, 25},
        {"webp extended", riff("WEBP", vp8x(40, 30)), 12, 30},
        {"pnm", "P6\n3 4\n255\n", 3, 6},
        {"xpm", "/* XPM */\n{\"5 6 2 1\",", 9, 15},
        {"iff", iff(320, 200), 12, 12 + 12 + 8 + 4},
    };
    for (const SCut& c : cuts)
    {
        ASSERT_LE(c.complete, c.bytes.size()) << c.name;
        // In the icon rows the directory already names 16 x 16, yet the result must stay Malformed
        // until the picture's own sizes are there.
        for (size_t length = c.signature; length < c.complete; ++length)
        {
            const std::string cut = c.bytes.substr(0, length);
            EXPECT_EQ(probe(cut).status, EImageHeaderStatus::Malformed) << c.name << " cut at " << length;
            EXPECT_EQ(probeStream(cut).status, EImageHeaderStatus::Malformed) << c.name << " cut at " << length;
        }
        // The shortest complete cut is Known although the rest of the picture is missing, so the
        // reader must not insist on whole files.
        EXPECT_EQ(probe(c.bytes.substr(0, c.complete)).status, EImageHeaderStatus::Known) << c.name;
    }
}

TEST(ImageHeaderSize, ImpossibleHeadersAreMalformed)
{
    const std::string jpegStart = std::string("\xFF\xD8", 2) + jpegSegment(0xE0, "JFIF");
    // A JPEG segment length below 2 cannot even cover its own field, so it gives no valid place to
    // go on. The tiff cut at 34 ends just before the height entry, and the icon entry points to
    // offset 5000 in a file of 22 bytes.
    const std::pair<const char*, std::string> cases[] = {
        {"png zero width", png(0, 3)},
        {"png beyond 31 bits", png(0x80000000u, 3)},
        {"png without IHDR first", std::string("\x89PNG\r\n\x1a\n", 8) + be(0, 4) + "IEND" + be(0, 4) + be(1, 4)},
        {"gif without any size", gif(0, 0, "")},
        {"jpeg scan before its frame", jpegStart + jpegSegment(0xDA, "\x01") + jpegSegment(0xC0, "\x08\0\x01\0\x01")},
        {"jpeg end before its frame", jpegStart + std::string("\xFF\xD9", 2)},
        {"jpeg height left to a DNL marker", jpeg(10, 0)},
        {"jpeg segment length below 2", jpegStart + std::string("\xFF\xE1\x00\x01", 4)},
        {"bmp negative width", bmpInfo(-4, 5)},
        {"bmp unknown header size", "BM" + std::string(12, '\0') + le(8, 4) + std::string(20, '\0')},
        {"tiff without a length", tiff(false, 11, 12).substr(0, 34)},
        {"tiff directory past the end", std::string("II*\0", 4) + le(1000, 4) + std::string(8, '\0')},
        {"tiff size of an unusable type", tiff(false, 11, 12, 2)},
        {"ico without entries", icon(1, {})},
        {"ico picture past the end", le(0, 2) + le(1, 2) + le(1, 2) + std::string(8, '\0') + le(40, 4) + le(5000, 4)},
        {"ani without frames", riff("ACON", chunk("anih", std::string(36, '\0')))},
        {"ani frame that is no icon", ani({"not an icon at all"})},
        {"webp lossy not a key frame", riff("WEBP", chunk("VP8 ", "\x01\x02\x00\x9D\x01\x2A\x01\0\x01\0"))},
        {"webp lossy bad start code", riff("WEBP", chunk("VP8 ", "\x50\x02\x00\x9D\x01\x2B\x01\0\x01\0"))},
        {"webp lossless bad signature", riff("WEBP", chunk("VP8L", "\x2E\0\0\0\0"))},
        {"webp unknown first chunk", riff("WEBP", chunk("ALPH", "a") + vp8l(2, 2))},
        {"pnm zero height", "P3 4 0 255"},
        {"pnm without numbers", "P6\n# only a comment\n"},
        {"xpm with an endless comment", "/* XPM */ /* \"4 4 1 1\""},
        {"iff without a bitmap header", "FORM" + be(4, 4) + "ILBM"},
    };
    for (const auto& [name, bytes] : cases)
    {
        EXPECT_EQ(probe(bytes).status, EImageHeaderStatus::Malformed) << name;
        EXPECT_EQ(probeStream(bytes).status, EImageHeaderStatus::Malformed) << name;
    }
}

TEST(ImageHeaderSize, OtherBytesAreUnknownSoTheDecoderDecides)
{
    // Several of these begin like a known format: RIFF and FORM containers of another type, a P7
    // header and a GIF version other than 87a and 89a.
    const std::string cases[] = {
        "",
        "hello, world: plain text is no picture",
        riff("WAVE", chunk("fmt ", std::string(16, '\0'))),
        "FORM" + be(4, 4) + "AIFF",
        "P7\nWIDTH 4\nHEIGHT 4\n",
        "GIF90a",
        // A PCX whose right edge lies left of its left one.
        std::string("\x0A\x05\x01\x08\x05\0\0\0\x01\0\x01\0", 12),
    };
    for (const std::string& bytes : cases)
    {
        const SImageHeaderSize found = probe(bytes);
        EXPECT_EQ(found.status, EImageHeaderStatus::UnknownFormat) << bytes;
        EXPECT_EQ(found.width, 0u);
        EXPECT_EQ(found.height, 0u);
    }
    // A null pointer counts as unknown bytes, even with a length of 10. The cast below names the
    // stream form explicitly.
    EXPECT_EQ(readImageHeaderSize(nullptr, 10).status, EImageHeaderStatus::UnknownFormat);
    EXPECT_EQ(readImageHeaderSize(static_cast<IReadFile*>(nullptr)).status, EImageHeaderStatus::UnknownFormat);
}

// The frame header of a photo often follows tens of kilobytes of metadata;
// the stream form must find it beyond its read window, and leave the stream
// where it found it.
TEST(ImageHeaderSize, StreamFindsAFrameHeaderFarInAndKeepsItsPosition)
{
    std::string metadata;
    // Each segment takes 65000 + 4 bytes, near the 65535 its 16-bit length can state, so the frame
    // header starts at 20 + 3 * 65004 = 195032.
    for (int i = 0; i < 3; ++i)
        metadata += jpegSegment(0xE1, std::string(65000, char('a' + i)));
    const std::string bytes = jpeg(1234, 567, 0xC0, metadata);
    auto file =
        RefPtr<IReadFile>::adopt(kem::io::createMemoryReadFile(bytes.data(), kem::s32(bytes.size()), "", false));
    // Starting at 100 shows two things: the header is read from the beginning of the stream, and
    // the position is put back afterwards.
    ASSERT_TRUE(file->seek(100));
    const SImageHeaderSize found = readImageHeaderSize(file.get());
    EXPECT_EQ(found.status, EImageHeaderStatus::Known);
    EXPECT_EQ(found.width, 1234u);
    EXPECT_EQ(found.height, 567u);
    EXPECT_EQ(file->getPos(), 100);
}

// A stream cut short behind the logical screen is still shown by decoders up
// to where it ends, so it keeps what it has stated so far.
TEST(ImageHeaderSize, GifCutInsideItsFramesKeepsTheSizesSeen)
{
    const std::string bytes = gif(5, 4, gifFrame(300, 2) + gifFrame(1, 1));
    // The 12 bytes are the trailer and 11 of the second frame's 15, so the cut falls inside its
    // descriptor. The first frame gives width 300, the screen gives height 4.
    const std::string cut = bytes.substr(0, bytes.size() - 12);
    const SImageHeaderSize found = probe(cut);
    EXPECT_EQ(found.status, EImageHeaderStatus::Known);
    EXPECT_EQ(found.width, 300u);
    EXPECT_EQ(found.height, 4u);
}

} // namespace imageheadersizetest
