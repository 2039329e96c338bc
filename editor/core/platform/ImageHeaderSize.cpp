#include "core/platform/ImageHeaderSize.h"

#include "core/files/IReadFile.h"

#include <algorithm>
#include <cstring>

namespace kem::core
{
namespace
{
using Format = EImageHeaderFormat;

constexpr u64 SaturatedSize = 0xFFFFFFFFu;
constexpr char PngSignature[] = "\x89PNG\r\n\x1a\n";

// Where the bytes come from: a caller's memory block or a stream.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual u64 size() const = 0;
    // Copies count bytes from offset; false when fewer are there.
    virtual bool read(u64 offset, u8* out, u32 count) = 0;
};

class MemorySource final : public ByteSource
{
public:
    MemorySource(const u8* data, std::size_t length) : data(data), length(data ? length : 0) {}
    u64 size() const override { return length; }
    bool read(u64 offset, u8* out, u32 count) override
    {
        if (offset > length || count > length - offset)
            return false;
        if (count > 0)
            std::memcpy(out, data + offset, count);
        return true;
    }

private:
    const u8* data;
    u64 length;
};

// Reads the stream through a window, so that walking many tiny blocks (JPEG
// segments, GIF sub-blocks) costs one stream read per window, not per block.
class StreamSource final : public ByteSource
{
public:
    explicit StreamSource(kem::io::IReadFile& file) : file(file), length(u64(std::max<s32>(0, file.getSize()))) {}
    u64 size() const override { return length; }
    bool read(u64 offset, u8* out, u32 count) override
    {
        if (offset > length || count > length - offset)
            return false;
        if (count > sizeof(window))
            return file.seek(s32(offset)) && file.read(out, count) == s32(count);
        if (offset < windowStart || offset + count > windowStart + windowLength)
        {
            windowStart = offset;
            windowLength = 0;
            if (!file.seek(s32(offset)))
                return false;
            const s32 got = file.read(window, sizeof(window));
            windowLength = got > 0 ? u32(got) : 0;
            // A stream that shrank since it stated its size reads as cut short.
            if (count > windowLength)
                return false;
        }
        std::memcpy(out, window + (offset - windowStart), count);
        return true;
    }

private:
    kem::io::IReadFile& file;
    u64 length;
    u8 window[4096];
    u64 windowStart = 0;
    u32 windowLength = 0;
};

// A range of a source. Offsets are relative to its start; nothing outside the
// range is ever read, so a picture inside a container cannot reach past its
// own chunk.
class Bytes
{
public:
    Bytes(ByteSource& source, u64 start, u64 length) : source(&source), start(start), length(length) {}

    u64 size() const { return length; }

    bool get(u64 offset, u8* out, u32 count) const
    {
        if (offset > length || count > length - offset)
            return false;
        return source->read(start + offset, out, count);
    }

    bool byteAt(u64 offset, u8& value) const { return get(offset, &value, 1); }

    // An unsigned number of byteCount (at most 8) bytes in either order.
    bool number(u64 offset, u32 byteCount, bool bigEndian, u64& value) const
    {
        u8 raw[8];
        if (byteCount > sizeof(raw) || !get(offset, raw, byteCount))
            return false;
        value = 0;
        for (u32 i = 0; i < byteCount; ++i)
            value |= u64(raw[bigEndian ? i : byteCount - 1 - i]) << (8 * (byteCount - 1 - i));
        return true;
    }
    bool le16(u64 offset, u64& value) const { return number(offset, 2, false, value); }
    bool le24(u64 offset, u64& value) const { return number(offset, 3, false, value); }
    bool le32(u64 offset, u64& value) const { return number(offset, 4, false, value); }
    bool be16(u64 offset, u64& value) const { return number(offset, 2, true, value); }
    bool be32(u64 offset, u64& value) const { return number(offset, 4, true, value); }

    bool matches(u64 offset, const char* text, u32 count) const
    {
        u8 raw[16];
        return count <= sizeof(raw) && get(offset, raw, count) && std::memcmp(raw, text, count) == 0;
    }

    // Cut to what the range holds.
    Bytes sub(u64 offset, u64 count = ~u64(0)) const
    {
        offset = std::min(offset, length);
        return Bytes(*source, start + offset, std::min(count, length - offset));
    }

private:
    ByteSource* source;
    u64 start;
    u64 length;
};

// The largest width and the largest height among several pictures.
struct SExtent
{
    u64 width = 0;
    u64 height = 0;

    void include(u64 w, u64 h)
    {
        width = std::max(width, w);
        height = std::max(height, h);
    }
};

SImageHeaderSize malformed(Format format)
{
    SImageHeaderSize result;
    result.status = EImageHeaderStatus::Malformed;
    result.format = format;
    return result;
}

SImageHeaderSize known(Format format, u64 width, u64 height)
{
    if (width == 0 || height == 0)
        return malformed(format);
    SImageHeaderSize result;
    result.status = EImageHeaderStatus::Known;
    result.format = format;
    result.width = u32(std::min(width, SaturatedSize));
    result.height = u32(std::min(height, SaturatedSize));
    return result;
}

bool isSpace(u8 c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(u8 c)
{
    return c >= '0' && c <= '9';
}

// Decimal digits at pos, saturated; false when there is none.
bool readDigits(const Bytes& bytes, u64& pos, u64& value)
{
    u8 c = 0;
    if (!bytes.byteAt(pos, c) || !isDigit(c))
        return false;
    value = 0;
    while (bytes.byteAt(pos, c) && isDigit(c))
    {
        value = std::min(value * 10 + (c - '0'), SaturatedSize);
        ++pos;
    }
    return true;
}

// Calls visit(id, body) for each RIFF-style chunk from pos (4-byte id, 4-byte
// size, body padded to an even length) until visit answers false, the data
// ends or a chunk header is cut short. Bodies are cut to the data.
template <typename Visit> void forEachChunk(const Bytes& bytes, u64 pos, bool bigEndian, Visit visit)
{
    while (true)
    {
        u8 id[4];
        u64 size = 0;
        if (!bytes.get(pos, id, 4) || !bytes.number(pos + 4, 4, bigEndian, size))
            return;
        if (!visit(id, bytes.sub(pos + 8, size)))
            return;
        pos += 8 + size + (size & 1);
    }
}

bool isChunk(const u8* id, const char* name)
{
    return std::memcmp(id, name, 4) == 0;
}

// --- formats with a fixed signature ---

SImageHeaderSize readPng(const Bytes& bytes)
{
    // The first chunk must be IHDR, which starts with the width and height.
    u64 width = 0;
    u64 height = 0;
    if (!bytes.matches(12, "IHDR", 4) || !bytes.be32(16, width) || !bytes.be32(20, height))
        return malformed(Format::Png);
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return malformed(Format::Png);
    return known(Format::Png, width, height);
}

// Steps over a chain of data sub-blocks ending with an empty one.
bool skipGifSubBlocks(const Bytes& bytes, u64& pos)
{
    while (true)
    {
        u8 length = 0;
        if (!bytes.byteAt(pos, length))
            return false;
        pos += 1 + u64(length);
        if (length == 0)
            return true;
    }
}

SImageHeaderSize readGif(const Bytes& bytes)
{
    u64 screenWidth = 0;
    u64 screenHeight = 0;
    u8 flags = 0;
    if (!bytes.le16(6, screenWidth) || !bytes.le16(8, screenHeight) || !bytes.byteAt(10, flags))
        return malformed(Format::Gif);
    SExtent extent;
    extent.include(screenWidth, screenHeight);
    u64 pos = 13;
    if (flags & 0x80)
        pos += 3u << ((flags & 7) + 1);
    // Every frame is allocated at its own size, so each one counts. A stream
    // cut short is still shown up to where it ends: the walk stops quietly at
    // the end of the data, at the trailer or at anything it does not know.
    while (true)
    {
        u8 introducer = 0;
        if (!bytes.byteAt(pos, introducer))
            break;
        if (introducer == 0x2C)
        {
            u64 width = 0;
            u64 height = 0;
            u8 frameFlags = 0;
            if (!bytes.le16(pos + 5, width) || !bytes.le16(pos + 7, height) || !bytes.byteAt(pos + 9, frameFlags))
                break;
            extent.include(width, height);
            pos += 10;
            if (frameFlags & 0x80)
                pos += 3u << ((frameFlags & 7) + 1);
            ++pos; // the LZW code size
        }
        else if (introducer == 0x21)
            pos += 2; // the label
        else
            break;
        if (!skipGifSubBlocks(bytes, pos))
            break;
    }
    return known(Format::Gif, extent.width, extent.height);
}

bool isJpegFrameMarker(u8 marker)
{
    // SOF0-SOF15 less DHT, JPG and DAC, which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

SImageHeaderSize readJpeg(const Bytes& bytes)
{
    u64 pos = 2;
    while (true)
    {
        u8 byte = 0;
        // Decoders step over stray bytes before a marker, and any number of
        // fill bytes may stand before its code.
        do
        {
            if (!bytes.byteAt(pos++, byte))
                return malformed(Format::Jpeg);
        } while (byte != 0xFF);
        do
        {
            if (!bytes.byteAt(pos++, byte))
                return malformed(Format::Jpeg);
        } while (byte == 0xFF);

        const u8 marker = byte;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length follows
        // A second start, the end, or a scan before any frame header: no
        // decoder finds a size here.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
            return malformed(Format::Jpeg);
        u64 length = 0;
        if (!bytes.be16(pos, length) || length < 2)
            return malformed(Format::Jpeg);
        if (isJpegFrameMarker(marker))
        {
            u64 height = 0;
            u64 width = 0;
            // A zero height (set later by a DNL marker) is refused by the decoder too.
            if (length < 8 || !bytes.be16(pos + 3, height) || !bytes.be16(pos + 5, width))
                return malformed(Format::Jpeg);
            return known(Format::Jpeg, width, height);
        }
        pos += length;
    }
}

// Width and height of a DIB header (BITMAPCOREHEADER or any later one) at
// offset; a negative height marks a top-down picture. False when the header is
// cut short or of no known kind.
bool readDibSize(const Bytes& bytes, u64 offset, s64& width, s64& height)
{
    u64 headerSize = 0;
    if (!bytes.le32(offset, headerSize))
        return false;
    u64 w = 0;
    u64 h = 0;
    if (headerSize == 12)
    {
        if (!bytes.le16(offset + 4, w) || !bytes.le16(offset + 6, h))
            return false;
        width = s64(w);
        height = s64(h);
        return true;
    }
    if (headerSize < 16 || !bytes.le32(offset + 4, w) || !bytes.le32(offset + 8, h))
        return false;
    width = s32(u32(w));
    height = s32(u32(h));
    return true;
}

SImageHeaderSize readBmp(const Bytes& bytes)
{
    s64 width = 0;
    s64 height = 0;
    if (!readDibSize(bytes, 14, width, height) || width <= 0)
        return malformed(Format::Bmp);
    return known(Format::Bmp, u64(width), u64(height < 0 ? -height : height));
}

SImageHeaderSize readTiff(const Bytes& bytes)
{
    const bool bigEndian = bytes.matches(0, "MM", 2);
    u64 version = 0;
    if (!bytes.number(2, 2, bigEndian, version))
        return malformed(Format::Tiff);
    const bool bigTiff = version == 43;
    u64 directory = 0;
    if (bigTiff)
    {
        u64 offsetSize = 0;
        u64 reserved = 0;
        if (!bytes.number(4, 2, bigEndian, offsetSize) || offsetSize != 8 || !bytes.number(6, 2, bigEndian, reserved) ||
            reserved != 0 || !bytes.number(8, 8, bigEndian, directory))
            return malformed(Format::Tiff);
    }
    else if (!bytes.number(4, 4, bigEndian, directory))
        return malformed(Format::Tiff);

    const u32 countBytes = bigTiff ? 8 : 2;
    const u32 entryBytes = bigTiff ? 20 : 12;
    const u32 valueOffset = bigTiff ? 12 : 8;
    u64 count = 0;
    if (!bytes.number(directory, countBytes, bigEndian, count))
        return malformed(Format::Tiff);
    u64 width = 0;
    u64 height = 0;
    // Every entry is read from the data, so a huge count ends with the data.
    for (u64 i = 0; i < count && (width == 0 || height == 0); ++i)
    {
        const u64 entry = directory + countBytes + i * entryBytes;
        u64 tag = 0;
        u64 type = 0;
        if (!bytes.number(entry, 2, bigEndian, tag) || !bytes.number(entry + 2, 2, bigEndian, type))
            return malformed(Format::Tiff);
        if (tag != 256 && tag != 257) // ImageWidth, ImageLength
            continue;
        // SHORT, LONG and (BigTIFF) LONG8 values sit at the start of the value field.
        const u32 valueBytes = type == 3 ? 2 : type == 4 ? 4 : (bigTiff && type == 16) ? 8 : 0;
        u64 value = 0;
        if (valueBytes == 0 || !bytes.number(entry + valueOffset, valueBytes, bigEndian, value))
            return malformed(Format::Tiff);
        (tag == 256 ? width : height) = value;
    }
    return known(Format::Tiff, width, height);
}

// One icon entry's picture: a PNG stream or a DIB whose height covers the
// colour and the mask rows.
bool readIconPicture(const Bytes& bytes, u64 offset, u64& width, u64& height)
{
    if (bytes.matches(offset, PngSignature, 8))
    {
        const SImageHeaderSize png = readPng(bytes.sub(offset));
        width = png.width;
        height = png.height;
        return png.status == EImageHeaderStatus::Known;
    }
    s64 w = 0;
    s64 h = 0;
    if (!readDibSize(bytes, offset, w, h))
        return false;
    width = w > 0 ? u64(w) : 0;
    height = u64(h < 0 ? -h : h) / 2;
    return true;
}

// ICO and CUR: every entry is looked at, since the decoder picks one by its
// own rules. Both the directory's size and the entry picture's own count.
SImageHeaderSize readIcon(const Bytes& bytes, Format format)
{
    u64 count = 0;
    if (!bytes.le16(4, count) || count == 0)
        return malformed(format);
    SExtent extent;
    for (u64 i = 0; i < count; ++i)
    {
        const u64 entry = 6 + 16 * i;
        u8 width = 0;
        u8 height = 0;
        u64 offset = 0;
        if (!bytes.byteAt(entry, width) || !bytes.byteAt(entry + 1, height) || !bytes.le32(entry + 12, offset))
            return malformed(format);
        // 0 stands for 256.
        extent.include(width ? width : 256, height ? height : 256);
        u64 pictureWidth = 0;
        u64 pictureHeight = 0;
        if (!readIconPicture(bytes, offset, pictureWidth, pictureHeight))
            return malformed(format);
        extent.include(pictureWidth, pictureHeight);
    }
    return known(format, extent.width, extent.height);
}

Format iconFormat(const Bytes& bytes)
{
    if (bytes.matches(0, "\0\0\1\0", 4))
        return Format::Ico;
    if (bytes.matches(0, "\0\0\2\0", 4))
        return Format::Cur;
    return Format::None;
}

// An animated cursor: every frame is an ICO or CUR file of its own, and all
// of them are decoded.
SImageHeaderSize readAni(const Bytes& bytes)
{
    SExtent extent;
    bool anyFrame = false;
    bool bad = false;
    forEachChunk(bytes, 12, false,
                 [&](const u8* id, const Bytes& body)
                 {
                     if (!isChunk(id, "LIST") || !body.matches(0, "fram", 4))
                         return true;
                     forEachChunk(body, 4, false,
                                  [&](const u8* frameId, const Bytes& frame)
                                  {
                                      if (!isChunk(frameId, "icon"))
                                          return true;
                                      const Format format = iconFormat(frame);
                                      const SImageHeaderSize icon =
                                          format == Format::None ? malformed(Format::Ani) : readIcon(frame, format);
                                      bad = icon.status != EImageHeaderStatus::Known;
                                      anyFrame = true;
                                      extent.include(icon.width, icon.height);
                                      return !bad;
                                  });
                     return !bad;
                 });
    if (bad || !anyFrame)
        return malformed(Format::Ani);
    return known(Format::Ani, extent.width, extent.height);
}

// The size inside a VP8 (lossy) or VP8L (lossless) bitstream chunk.
bool readWebPBitstream(const u8* id, const Bytes& body, SExtent& extent)
{
    u64 width = 0;
    u64 height = 0;
    if (isChunk(id, "VP8 "))
    {
        // A key frame (bit 0 clear), its start code, then 14-bit sizes with
        // two scaling bits above them.
        u8 tag = 0;
        if (!body.byteAt(0, tag) || (tag & 1) != 0 || !body.matches(3, "\x9D\x01\x2A", 3) || !body.le16(6, width) ||
            !body.le16(8, height))
            return false;
        width &= 0x3FFF;
        height &= 0x3FFF;
    }
    else
    {
        // Its signature, then width - 1 and height - 1 in 14 bits each.
        u8 signature = 0;
        u64 bits = 0;
        if (!body.byteAt(0, signature) || signature != 0x2F || !body.le32(1, bits))
            return false;
        width = (bits & 0x3FFF) + 1;
        height = ((bits >> 14) & 0x3FFF) + 1;
    }
    if (width == 0 || height == 0)
        return false;
    extent.include(width, height);
    return true;
}

SImageHeaderSize readWebP(const Bytes& bytes)
{
    SExtent extent;
    bool first = true;
    bool bad = false;
    // The first chunk is the bitstream or the extended header (VP8X), whose
    // canvas size counts together with the still picture's bitstream found
    // after it.
    forEachChunk(bytes, 12, false,
                 [&](const u8* id, const Bytes& body)
                 {
                     const bool bitstream = isChunk(id, "VP8 ") || isChunk(id, "VP8L");
                     if (first && !bitstream)
                     {
                         u64 canvasWidth = 0;
                         u64 canvasHeight = 0;
                         bad = !isChunk(id, "VP8X") || !body.le24(4, canvasWidth) || !body.le24(7, canvasHeight);
                         extent.include(canvasWidth + 1, canvasHeight + 1);
                         first = false;
                         return !bad;
                     }
                     first = false;
                     if (!bitstream)
                         return true;
                     bad = !readWebPBitstream(id, body, extent);
                     return false;
                 });
    if (bad || first)
        return malformed(Format::WebP);
    return known(Format::WebP, extent.width, extent.height);
}

SImageHeaderSize readIff(const Bytes& bytes)
{
    SExtent extent;
    bool found = false;
    forEachChunk(bytes, 12, true,
                 [&](const u8* id, const Bytes& body)
                 {
                     if (!isChunk(id, "BMHD"))
                         return true;
                     u64 width = 0;
                     u64 height = 0;
                     found = body.be16(0, width) && body.be16(2, height);
                     extent.include(width, height);
                     return false;
                 });
    if (!found)
        return malformed(Format::Iff);
    return known(Format::Iff, extent.width, extent.height);
}

// Whitespace and comments (from '#' to the end of the line) before a number.
bool skipPnmSeparators(const Bytes& bytes, u64& pos)
{
    u8 c = 0;
    while (bytes.byteAt(pos, c))
    {
        if (c == '#')
        {
            while (bytes.byteAt(pos, c) && c != '\n' && c != '\r')
                ++pos;
        }
        else if (isSpace(c))
            ++pos;
        else
            return true;
    }
    return false;
}

SImageHeaderSize readPnm(const Bytes& bytes)
{
    u64 pos = 2;
    u64 width = 0;
    u64 height = 0;
    if (!skipPnmSeparators(bytes, pos) || !readDigits(bytes, pos, width) || !skipPnmSeparators(bytes, pos) ||
        !readDigits(bytes, pos, height))
        return malformed(Format::Pnm);
    return known(Format::Pnm, width, height);
}

// The first string of the C array holds "width height colours chars-per-pixel".
SImageHeaderSize readXpm(const Bytes& bytes)
{
    u64 pos = 9;
    u8 c = 0;
    while (true)
    {
        if (!bytes.byteAt(pos, c))
            return malformed(Format::Xpm);
        if (c == '"')
            break;
        if (c == '/' && bytes.matches(pos, "/*", 2))
        {
            pos += 2;
            while (!bytes.matches(pos, "*/", 2))
            {
                if (pos >= bytes.size())
                    return malformed(Format::Xpm);
                ++pos;
            }
            pos += 2;
            continue;
        }
        ++pos;
    }
    ++pos;
    u64 width = 0;
    u64 height = 0;
    const auto skipBlanks = [&]
    {
        while (bytes.byteAt(pos, c) && (c == ' ' || c == '\t'))
            ++pos;
    };
    skipBlanks();
    if (!readDigits(bytes, pos, width))
        return malformed(Format::Xpm);
    skipBlanks();
    if (!readDigits(bytes, pos, height))
        return malformed(Format::Xpm);
    return known(Format::Xpm, width, height);
}

// --- formats told apart only by plausible header values ---

bool readPcx(const Bytes& bytes, SExtent& extent)
{
    u8 head[4];
    u64 xMin = 0;
    u64 yMin = 0;
    u64 xMax = 0;
    u64 yMax = 0;
    if (!bytes.get(0, head, 4) || head[0] != 0x0A || head[1] > 5 || head[1] == 1 || head[2] != 1 ||
        (head[3] != 1 && head[3] != 2 && head[3] != 4 && head[3] != 8))
        return false;
    if (!bytes.le16(4, xMin) || !bytes.le16(6, yMin) || !bytes.le16(8, xMax) || !bytes.le16(10, yMax) || xMax < xMin ||
        yMax < yMin)
        return false;
    extent.include(xMax - xMin + 1, yMax - yMin + 1);
    return true;
}

bool readTga(const Bytes& bytes, SExtent& extent)
{
    u8 head[18];
    if (!bytes.get(0, head, sizeof(head)))
        return false;
    const u8 mapType = head[1];
    const u8 imageType = head[2];
    const u8 depth = head[16];
    const bool knownType =
        imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 || imageType == 10 || imageType == 11;
    const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    const u64 width = head[12] | (u64(head[13]) << 8);
    const u64 height = head[14] | (u64(head[15]) << 8);
    if (mapType > 1 || !knownType || !knownDepth || width == 0 || height == 0)
        return false;
    extent.include(width, height);
    return true;
}

// PCX and TGA have no real signature (decoders guess from the header's values),
// and a file can pass for both: the larger reading counts. No match is not
// malformed but unknown, since another decoder may still take the file.
SImageHeaderSize readHeaderWithoutSignature(const Bytes& bytes)
{
    SExtent extent;
    const bool pcx = readPcx(bytes, extent);
    const bool tga = readTga(bytes, extent);
    if (!pcx && !tga)
        return SImageHeaderSize();
    return known(pcx ? Format::Pcx : Format::Tga, extent.width, extent.height);
}

SImageHeaderSize readHeader(const Bytes& bytes)
{
    u8 head[12] = {};
    bytes.get(0, head, u32(std::min<u64>(bytes.size(), sizeof(head))));
    const auto startsWith = [&](const char* signature, u32 count) { return bytes.matches(0, signature, count); };

    if (startsWith(PngSignature, 8))
        return readPng(bytes);
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6))
        return readGif(bytes);
    if (startsWith("\xFF\xD8", 2))
        return readJpeg(bytes);
    if (startsWith("BM", 2))
        return readBmp(bytes);
    if (startsWith("II*\0", 4) || startsWith("MM\0*", 4) || startsWith("II+\0", 4) || startsWith("MM\0+", 4))
        return readTiff(bytes);
    if (const Format format = iconFormat(bytes); format != Format::None)
    {
        // "00 00 02 00" also starts every plain true-colour TGA file.
        const SImageHeaderSize icon = readIcon(bytes, format);
        if (icon.status == EImageHeaderStatus::Known)
            return icon;
        const SImageHeaderSize other = readHeaderWithoutSignature(bytes);
        return other.status == EImageHeaderStatus::Known ? other : icon;
    }
    if (startsWith("RIFF", 4) && bytes.matches(8, "WEBP", 4))
        return readWebP(bytes);
    if (startsWith("RIFF", 4) && bytes.matches(8, "ACON", 4))
        return readAni(bytes);
    if (startsWith("FORM", 4) && (bytes.matches(8, "ILBM", 4) || bytes.matches(8, "PBM ", 4)))
        return readIff(bytes);
    if (startsWith("/* XPM */", 9))
        return readXpm(bytes);
    if (head[0] == 'P' && head[1] >= '1' && head[1] <= '6' && (isSpace(head[2]) || head[2] == '#'))
        return readPnm(bytes);
    return readHeaderWithoutSignature(bytes);
}
} // namespace

SImageHeaderSize readImageHeaderSize(const void* data, std::size_t length)
{
    MemorySource source(static_cast<const u8*>(data), length);
    return readHeader(Bytes(source, 0, source.size()));
}

SImageHeaderSize readImageHeaderSize(kem::io::IReadFile* file)
{
    if (!file)
        return SImageHeaderSize();
    const s32 position = file->getPos();
    StreamSource source(*file);
    const SImageHeaderSize result = readHeader(Bytes(source, 0, source.size()));
    file->seek(position);
    return result;
}
} // namespace kem::core
