#include "render/wx/WebRendererWxWidgets.h"

#include "core/files/CPositionalReadFile.h"
#include "core/files/CReadFile.h"
#include "core/files/FileHelpers.h"
#include "core/files/IReadFile.h"
#include "core/platform/ImageHeaderSize.h"
#include "core/platform/kemSystemFiles.h"
#include "render/wx/WebImageWxWidgets.h"
#include "render/wx/WebImageWxWidgetsSVG.h"
#include "render/wx/WxText.h"

#include <wx/clipbrd.h>
#include <wx/wfstream.h>
#include <wx/wx.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace kem::render
{
using kem::core::stringw;

namespace
{
// Pictures with more pixels than this are offered for reduction.
constexpr s64 ReduceThresholdPixels = 1440000;
constexpr s32 ReducedMaxSide = 1200;

// The toolkit's stream seen as one of our read streams, so that the header
// reader looks at the very file the toolkit is about to decode.
class ToolkitReadStream final : public kem::io::IReadFile
{
public:
    explicit ToolkitReadStream(wxInputStream& stream) : stream(stream) {}

    s32 read(void* buffer, u32 sizeToRead) override
    {
        stream.Read(buffer, sizeToRead);
        return static_cast<s32>(stream.LastRead());
    }
    bool seek(s32 finalPos, bool relativeMovement = false) override
    {
        const wxFileOffset target = relativeMovement ? stream.TellI() + finalPos : finalPos;
        if (target < 0 || target > getSize())
            return false;
        return stream.SeekI(target) == target;
    }
    s32 getSize() const override
    {
        // Asked at every seek; the toolkit finds a file's length by seeking
        // to its end and back, a few system calls each time, and a project
        // being opened reads the header of every picture it shows.
        if (size < 0)
        {
            const wxFileOffset length = stream.GetLength();
            size = length < 0 ? 0 : static_cast<s32>(std::min<wxFileOffset>(length, std::numeric_limits<s32>::max()));
        }
        return size;
    }
    s32 getPos() const override { return static_cast<s32>(std::max<wxFileOffset>(stream.TellI(), 0)); }
    const char* getFileName() const override { return ""; }
    const char16_t* getFileNameW() const override { return u""; }

private:
    wxInputStream& stream;
    // The stream's length once asked; -1 before.
    mutable s32 size = -1;
};

// The toolkit allocates a picture's pixels before anyone can look at its
// size, so a small file that declares a huge picture is judged by its header
// first. A header that cannot be read is refused; a format the reader does
// not know is decoded and checked afterwards, as always.
bool isDeclaredSizeAllowed(wxInputStream& stream)
{
    ToolkitReadStream file(stream);
    const kem::core::SImageHeaderSize declared = kem::core::readImageHeaderSize(&file);
    switch (declared.status)
    {
    case kem::core::EImageHeaderStatus::Known:
        return isImageSizeAllowed(declared.width, declared.height);
    case kem::core::EImageHeaderStatus::Malformed:
        return false;
    case kem::core::EImageHeaderStatus::UnknownFormat:
        break;
    }
    return true;
}

// Hands `read` the file at the exact path (a regular file) as a toolkit
// stream, with the toolkit's messages silenced; false when it does not open.
template <class Read> bool readFileStream(const stringw& path, Read read)
{
    s32 size = 0;
    kem::platform::UniqueFile file =
        kem::platform::openRegularFile(path, kem::platform::EFileAccess::Read, false, size);
    if (!file)
        return false;
    wxLogNull noToolkitMessages;
    wxFFileInputStream stream(file.release()); // takes the file over
    return stream.IsOk() && read(stream);
}

// The size a PNG or JPEG file declares, read without decoding it: for these
// two formats the header states exactly the size the toolkit decodes. Other
// formats (several pictures in one file, no header the reader knows) answer
// false and are decoded at once, as are headers that do not read.
bool readTrustedHeaderSize(kem::io::IReadFile& content, s32& width, s32& height)
{
    const kem::core::SImageHeaderSize declared = kem::core::readImageHeaderSize(&content);
    if (declared.status != kem::core::EImageHeaderStatus::Known ||
        (declared.format != kem::core::EImageHeaderFormat::Png &&
         declared.format != kem::core::EImageHeaderFormat::Jpeg) ||
        !isImageSizeAllowed(declared.width, declared.height))
        return false;
    width = static_cast<s32>(declared.width);
    height = static_cast<s32>(declared.height);
    return true;
}

bool readTrustedHeaderSize(const stringw& path, s32& width, s32& height)
{
    // Read by position: a picture's header costs a read or two where the
    // toolkit's stream (which finds a file's length by seeking to its end
    // and back at every seek) makes a dozen system calls, and a project
    // being opened reads the header of each of its pictures.
    const kem::io::CReadFile file(path);
    if (!file.isOpen())
        return false;
    kem::io::CPositionalReadFile reader(file, 0, file.getSize());
    return readTrustedHeaderSize(reader, width, height);
}

// Drawings are read whole, whatever their header says.
bool isSvgPath(const stringw& path)
{
    if (path.size() <= 4)
        return false;
    stringw extension = path.subString(static_cast<s32>(path.size()) - 4, 4);
    extension.make_lower();
    return extension == u".svg";
}

// 32-bit FNV-1a over the UTF-16 units: short, stable between runs, enough to
// keep the copies of equally named pictures from different folders apart.
u32 pathHash(const stringw& path)
{
    u32 hash = 2166136261u;
    for (u32 i = 0; i < path.size(); ++i)
    {
        hash ^= path[i] & 0xff;
        hash *= 16777619u;
        hash ^= path[i] >> 8;
        hash *= 16777619u;
    }
    return hash;
}

stringw hexText(u32 value)
{
    static const char16_t digits[] = u"0123456789abcdef";
    stringw text;
    for (s32 shift = 28; shift >= 0; shift -= 4)
        text.append(digits[(value >> shift) & 0xf]);
    return text;
}

// Saves in the format the path's extension names, through a file we open
// ourselves: the exact path, no pipes or devices, and with refuseSymlink no
// link as the last part. A failed save removes the partial file.
bool saveImageByExtension(const wxImage& image, const stringw& path, bool refuseSymlink)
{
    stringw extension;
    kem::core::getFileBasename(path, true, &extension);
    if (path.empty() || extension.empty())
        return false;
    extension.make_lower();
    wxImageHandler* handler = wxImage::FindHandler(toWx(extension), wxBITMAP_TYPE_ANY);
    if (!handler)
        return false;

    s32 size = 0;
    kem::platform::UniqueFile file =
        kem::platform::openRegularFile(path, kem::platform::EFileAccess::Write, refuseSymlink, size);
    if (!file)
        return false;
    bool saved = false;
    {
        wxLogNull noToolkitMessages;
        wxFFileOutputStream stream(file.release()); // takes the file over
        saved = stream.IsOk() && image.SaveFile(stream, handler->GetType()) && stream.Close();
    }
    if (!saved)
        kem::platform::removeFile(path);
    return saved;
}
} // namespace

bool WebRendererWxWidgets::saveOffscreen(const stringw& path)
{
    if (targetKind != ETargetKind::Offscreen || !ownDC || !ownBitmap)
        return false;
    drawWaiting();
    if (path.empty())
    {
        if (wxTheClipboard->Open())
        {
            wxTheClipboard->Clear();
            wxTheClipboard->SetData(new wxBitmapDataObject(*ownBitmap));
            wxTheClipboard->Close();
            return true;
        }
        return false;
    }
    wxImage picture = ownBitmap->ConvertToImage();
    if (!picture.IsOk())
        return false;
    picture.SetOption(wxIMAGE_OPTION_QUALITY, wxString("92"));
    return saveImageByExtension(picture, path, false);
}

bool WebRendererWxWidgets::readRasterFile(const stringw& path, wxImage& image)
{
    return readFileStream(path,
                          [&image](wxInputStream& stream)
                          {
                              if (!isDeclaredSizeAllowed(stream))
                                  return false;
                              wxImage loaded;
                              if (!loaded.LoadFile(stream, wxBITMAP_TYPE_ANY) || !loaded.IsOk() ||
                                  !isImageSizeAllowed(loaded.GetWidth(), loaded.GetHeight()))
                                  return false;
                              image = loaded;
                              return true;
                          });
}

void WebRendererWxWidgets::loadImage(WebImage* image)
{
    auto* picture = dynamic_cast<WebImageWxWidgets*>(image);
    if (!picture)
        return;
    if (auto* svg = dynamic_cast<WebImageWxWidgetsSVG*>(picture))
    {
        if (std::unique_ptr<SvgDrawing> drawing = loadSvgFile(svg->fileName))
            svg->setSVG(std::move(drawing));
        return;
    }
    wxImage pixels;
    if (readRasterFile(picture->fileName, pixels))
        picture->setImage(pixels);
}

std::unique_ptr<SvgDrawing> WebRendererWxWidgets::loadSvgFile(const stringw& path)
{
    return SvgDrawing::loadFile(path);
}

void WebRendererWxWidgets::computeReducedSize(s32 width, s32 height, s32& newWidth, s32& newHeight)
{
    newWidth = ReducedMaxSide;
    newHeight = static_cast<s32>(static_cast<f32>(height) / static_cast<f32>(width) * ReducedMaxSide);
    if (newHeight > ReducedMaxSide)
    {
        newHeight = ReducedMaxSide;
        newWidth = static_cast<s32>(static_cast<f32>(width) / static_cast<f32>(height) * ReducedMaxSide);
    }
    // A very thin picture keeps at least one pixel across.
    if (newWidth < 1)
        newWidth = 1;
    if (newHeight < 1)
        newHeight = 1;
}

stringw WebRendererWxWidgets::makeReducedImagePath(const stringw& sourcePath, s32 width, s32 height)
{
    stringw path = kem::core::getTempFolder();
    if (path.empty())
        return stringw();
    stringw extension;
    const stringw base = kem::core::getFileBasename(sourcePath, false, &extension);
    path += base;
    path += u'_';
    path += stringw(width);
    path += u'x';
    path += stringw(height);
    path += u'_';
    path += hexText(pathHash(sourcePath));
    if (!extension.empty())
    {
        path += u'.';
        path += extension;
    }
    return path;
}

WebImage* WebRendererWxWidgets::loadImageFile(const stringw& path, bool offerReduce)
{
    if (isSvgPath(path))
    {
        std::unique_ptr<SvgDrawing> drawing = loadSvgFile(path);
        if (!drawing)
            return nullptr;
        return new WebImageWxWidgetsSVG(wxImage(), path, false, false, std::move(drawing));
    }

    // A picture whose header can be trusted is decoded when first used. Its
    // file is then only known to exist with a sound header: one whose body
    // is broken loads as an image that turns empty when used, where a full
    // decode would have refused it here.
    wxImage pixels;
    bool decoded = false;
    s32 width = 0;
    s32 height = 0;
    if (!readTrustedHeaderSize(path, width, height))
    {
        if (!readRasterFile(path, pixels))
            return nullptr;
        decoded = true;
        width = pixels.GetWidth();
        height = pixels.GetHeight();
    }
    stringw name = path;
    if (offerReduce && static_cast<s64>(width) * height > ReduceThresholdPixels)
    {
        s32 newWidth = 0;
        s32 newHeight = 0;
        computeReducedSize(width, height, newWidth, newHeight);
        const stringw reducedPath = makeReducedImagePath(path, newWidth, newHeight);
        if (!reducedPath.empty())
        {
            if (WebImage* reduced = findCached(normalizeImageName(reducedPath)))
            {
                reduced->grab();
                return reduced;
            }
        }
        if (decideReduce(path, width, height))
        {
            if (!decoded && !readRasterFile(path, pixels))
                return nullptr;
            decoded = true;
            pixels = pixels.Scale(newWidth, newHeight, wxIMAGE_QUALITY_HIGH);
            pixels.SetOption(wxIMAGE_OPTION_QUALITY, wxString("92"));
            // The private folder is ours alone, but a planted link must
            // still not redirect the write.
            if (!reducedPath.empty() && saveImageByExtension(pixels, reducedPath, true))
                name = reducedPath;
        }
    }
    if (!decoded)
        return new WebImageWxWidgets(path, width, height);
    return new WebImageWxWidgets(pixels, name, false, false);
}

WebImage* WebRendererWxWidgets::loadImageAhead(const stringw& path, kem::io::IReadFile& content)
{
    s32 width = 0;
    s32 height = 0;
    if (isSvgPath(path) || !readTrustedHeaderSize(content, width, height))
        return nullptr;
    return new WebImageWxWidgets(path, width, height);
}

} // namespace kem::render
