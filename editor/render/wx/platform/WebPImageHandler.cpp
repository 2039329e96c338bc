/*
 * Plugs libwebp into wxImage's list of handlers, so that WebP data can be recognised, counted,
 * loaded and saved. Loading buffers the whole stream, reads the header's features, checks the size
 * and then decodes either a still picture or one composed animation frame. Saving imports the
 * pixels into a WebPPicture, whose encoded bytes reach the output stream through a callback. The
 * libwebp decoder, demuxer and picture are released by hand, so a new early return after their
 * creation must release them too.
 */
#include "render/wx/platform/WebPImageHandler.h"

#include "render/WebImage.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <wx/image.h>
#include <wx/stream.h>

namespace kem::render
{
namespace
{
// wx 3.2 has no WebP type of its own; this value is free in wxBitmapType
// and still inside the enumeration's range.
constexpr wxBitmapType WebPBitmapType = static_cast<wxBitmapType>(wxBITMAP_TYPE_MAX + 1);

// Largest WebP file read into memory (a RIFF size is 32-bit anyway).
constexpr size_t MaxWebPFileBytes = size_t(256) << 20;

// Reads the rest of the stream, bounded; false for a read error or a stream
// longer than MaxWebPFileBytes.
bool readWholeStream(wxInputStream& stream, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    uint8_t chunk[64 * 1024];
    while (true)
    {
        stream.Read(chunk, sizeof(chunk));
        const size_t got = stream.LastRead();
        if (got > 0)
        {
            // Tested before the append, so the buffer never holds more than the limit; a stream of
            // exactly that size passes.
            if (bytes.size() + got > MaxWebPFileBytes)
                return false;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        // The last read can deliver bytes and set the end flag together, so the bytes are stored
        // first. The end is tested before IsOk, which is false at the end of a stream as well.
        if (stream.Eof() || got == 0)
            break;
        if (!stream.IsOk())
            return false;
    }
    return !bytes.empty();
}

// Splits tightly packed RGBA into the image's colour and alpha planes.
bool imageFromRgba(wxImage& image, const uint8_t* rgba, int width, int height, bool withAlpha)
{
    if (!image.Create(width, height, false))
        return false;
    // Allocates the alpha plane without filling it, which has to happen before GetAlpha is asked
    // for its address.
    if (withAlpha)
        image.SetAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = withAlpha ? image.GetAlpha() : nullptr;
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i)
    {
        // Pixel 2, for example, takes colour bytes 8 to 10 into 6 to 8, and byte 11 into alpha[2].
        rgb[3 * i] = rgba[4 * i];
        rgb[3 * i + 1] = rgba[4 * i + 1];
        rgb[3 * i + 2] = rgba[4 * i + 2];
        if (alpha)
            alpha[i] = rgba[4 * i + 3];
    }
    return true;
}

// Opaque pictures are decoded straight into wxImage's packed RGB buffer. Those with alpha need an
// interleaved buffer in between, because wxImage keeps alpha in a plane of its own.
bool decodeStill(wxImage& image, const std::vector<uint8_t>& bytes, const WebPBitstreamFeatures& features)
{
    const int width = features.width;
    const int height = features.height;
    if (features.has_alpha)
    {
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), rgba.data(), rgba.size(), width * 4))
            return false;
        return imageFromRgba(image, rgba.data(), width, height, true);
    }
    if (!image.Create(width, height, false))
        return false;
    const size_t planeSize = size_t(width) * size_t(height) * 3;
    if (!WebPDecodeRGBInto(bytes.data(), bytes.size(), image.GetData(), planeSize, width * 3))
    {
        // The image was created with unset pixels, so it is dropped before the failure is
        // reported.
        image.Destroy();
        return false;
    }
    return true;
}

// Frames of an animation are composed onto its canvas; index picks one.
bool decodeAnimationFrame(wxImage& image, const std::vector<uint8_t>& bytes, int index)
{
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return false;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPData data;
    // WebPData only points at the bytes, which must stay unchanged until the decoder is deleted.
    data.bytes = bytes.data();
    data.size = bytes.size();
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder)
        return false;
    bool done = false;
    WebPAnimInfo info;
    if (WebPAnimDecoderGetInfo(decoder, &info) && isImageSizeAllowed(info.canvas_width, info.canvas_height) &&
        index >= 0 && u32(index) < info.frame_count)
    {
        uint8_t* canvas = nullptr;
        int timestamp = 0;
        bool decoded = true;
        // A frame may build on the ones before it, so index 2 takes three calls. The canvas
        // belongs to the decoder, hence the copy into the image before the decoder is deleted.
        for (int frame = 0; frame <= index && decoded; ++frame)
            decoded = WebPAnimDecoderGetNext(decoder, &canvas, &timestamp) != 0;
        if (decoded && canvas)
            done = imageFromRgba(image, canvas, int(info.canvas_width), int(info.canvas_height), true);
    }
    WebPAnimDecoderDelete(decoder);
    return done;
}

// Called by WebPEncode for each piece of output; custom_ptr must hold the wxOutputStream.
// Returning 0 for a short write makes the encoding fail.
int writeToStream(const uint8_t* data, size_t size, const WebPPicture* picture)
{
    auto* stream = static_cast<wxOutputStream*>(picture->custom_ptr);
    stream->Write(data, size);
    return stream->LastWrite() == size ? 1 : 0;
}

class WebPImageHandler : public wxImageHandler
{
public:
    WebPImageHandler()
    {
        SetName(wxS("WebP file"));
        SetExtension(wxS("webp"));
        SetType(WebPBitmapType);
        SetMimeType(wxS("image/webp"));
    }

    bool LoadFile(wxImage* image, wxInputStream& stream, bool, int index) override
    {
        if (!image)
            return false;
        std::vector<uint8_t> bytes;
        if (!readWholeStream(stream, bytes))
            return false;
        WebPBitstreamFeatures features;
        if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
            return false;
        // The header's size decides before any pixel memory is taken.
        if (!isImageSizeAllowed(features.width, features.height))
            return false;
        // Decoding into a separate image leaves the caller's untouched when it fails.
        wxImage loaded;
        // A negative index means the first picture. A still one accepts -1 or 0 and fails for 1;
        // an animation fails for an index at or past its frame count.
        const bool ok = features.has_animation ? decodeAnimationFrame(loaded, bytes, index < 0 ? 0 : index)
                                               : (index <= 0 && decodeStill(loaded, bytes, features));
        if (!ok)
            return false;
        *image = loaded;
        return true;
    }

    bool SaveFile(wxImage* image, wxOutputStream& stream, bool) override
    {
        if (!image || !image->IsOk())
            return false;
        const int width = image->GetWidth();
        const int height = image->GetHeight();
        // libwebp's own limit is 16383 per side.
        if (!isImageSizeAllowed(width, height) || width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION)
            return false;

        wxImage source = *image;
        // A mask becomes transparency: the format has no mask colour.
        if (!source.HasAlpha() && source.HasMask())
        {
            // The deep copy gives source its own pixels, so the caller's image keeps its mask
            // while InitAlpha turns this one into alpha.
            source = source.Copy();
            source.InitAlpha();
        }

        WebPConfig config;
        if (!WebPConfigInit(&config))
            return false;
        if (image->HasOption(wxIMAGE_OPTION_QUALITY))
        {
            config.lossless = 0;
            // A requested quality of 150 is saved as 100, and -5 as 0.
            config.quality = float(std::clamp(image->GetOptionInt(wxIMAGE_OPTION_QUALITY), 0, 100));
        }
        else
        {
            // Nothing is lost unless the caller asked for a quality, not even
            // the colour under fully transparent pixels.
            config.lossless = 1;
            config.exact = 1;
        }
        if (!WebPValidateConfig(&config))
            return false;

        WebPPicture picture;
        if (!WebPPictureInit(&picture))
            return false;
        // The import uses the size and use_argb to choose and allocate its buffer, so they are set
        // first.
        picture.width = width;
        picture.height = height;
        picture.use_argb = 1;
        bool imported = false;
        if (source.HasAlpha())
        {
            // Interleaves the two planes, the reverse of imageFromRgba; the import copies them, so
            // the buffer may go at the end of this block.
            std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
            const unsigned char* rgb = source.GetData();
            const unsigned char* alpha = source.GetAlpha();
            for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i)
            {
                rgba[4 * i] = rgb[3 * i];
                rgba[4 * i + 1] = rgb[3 * i + 1];
                rgba[4 * i + 2] = rgb[3 * i + 2];
                rgba[4 * i + 3] = alpha[i];
            }
            imported = WebPPictureImportRGBA(&picture, rgba.data(), width * 4) != 0;
        }
        else
        {
            imported = WebPPictureImportRGB(&picture, source.GetData(), width * 3) != 0;
        }
        bool written = false;
        if (imported)
        {
            picture.writer = writeToStream;
            picture.custom_ptr = &stream;
            written = WebPEncode(&config, &picture) != 0;
        }
        // Reached after a failed import or encoding too, since both only leave written false.
        WebPPictureFree(&picture);
        return written && stream.IsOk();
    }

protected:
    // Fails on fewer than 12 bytes. Bytes 4 to 7, the RIFF size, are not compared.
    bool DoCanRead(wxInputStream& stream) override
    {
        unsigned char header[12];
        if (!stream.ReadAll(header, sizeof(header)))
            return false;
        return std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WEBP", 4) == 0;
    }

    // Gives 0 when the data cannot be read or parsed, and 1 for a still picture.
    int DoGetImageCount(wxInputStream& stream) override
    {
        std::vector<uint8_t> bytes;
        if (!readWholeStream(stream, bytes))
            return 0;
        WebPData data;
        data.bytes = bytes.data();
        data.size = bytes.size();
        WebPDemuxer* demuxer = WebPDemux(&data);
        if (!demuxer)
            return 0;
        const u32 frames = WebPDemuxGetI(demuxer, WEBP_FF_FRAME_COUNT);
        WebPDemuxDelete(demuxer);
        // The cap of 1048576 keeps the unsigned count well within int.
        return int(std::min<u32>(frames, 1u << 20));
    }
};
} // namespace

void registerWebPImageHandler()
{
    // The lookup by type makes a repeated call do nothing.
    if (wxImage::FindHandler(WebPBitmapType))
        return;
    // wxImage owns the handler from here on and deletes it at cleanup.
    wxImage::AddHandler(new WebPImageHandler());
}
} // namespace kem::render
