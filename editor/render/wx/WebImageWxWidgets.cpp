/*
 * Holds a picture's pixels as a wxImage and makes from them a display bitmap and bitmaps scaled to
 * asked sizes. A picture made from a path starts with its declared size alone; the first call that
 * needs pixels goes through decodeIfPending, which reserves room in the shared budget and reads
 * the file. Pixels read that way can be forgotten and read again, so writers first call
 * stopReadingFromFile to keep their changes. Edits to the wxImage reach the bitmaps once
 * endPixelWrite has rebuilt them.
 */
#include "render/wx/WebImageWxWidgets.h"

#include "render/VectorLoops.h"
#include "render/wx/DecodedPictureBudget.h"
#include "render/wx/WebRendererWxWidgets.h"
#include "render/wx/WxText.h"

#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/log.h>

namespace kem::render
{
namespace
{
// Sized bitmaps survive this many frames without being asked for.
constexpr s32 SizedBitmapLifetimeFrames = 10;

// The toolkit keeps red, green and blue together and alpha (if any) apart;
// whole pictures cross in two loops, so that neither asks about the alpha
// channel per pixel.
QF_VECTOR_LOOPS void joinPixels(const unsigned char* __restrict rgb, const unsigned char* __restrict alpha,
                                u32* __restrict argb, size_t count)
{
    // Alpha 0x80 with red 0x10, green 0x20 and blue 0x30 joins to 0x80102030; without an alpha
    // channel the same colour gives 0xFF102030.
    if (alpha)
        for (size_t i = 0; i < count; ++i)
            argb[i] =
                (u32(alpha[i]) << 24) | (u32(rgb[3 * i]) << 16) | (u32(rgb[3 * i + 1]) << 8) | u32(rgb[3 * i + 2]);
    else
        for (size_t i = 0; i < count; ++i)
            argb[i] = 0xFF000000u | (u32(rgb[3 * i]) << 16) | (u32(rgb[3 * i + 1]) << 8) | u32(rgb[3 * i + 2]);
}

// The inverse of joinPixels, except that the top byte of each pixel is dropped when alpha is null.
QF_VECTOR_LOOPS void splitPixels(const u32* __restrict argb, unsigned char* __restrict rgb,
                                 unsigned char* __restrict alpha, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        rgb[3 * i] = static_cast<unsigned char>(argb[i] >> 16);
        rgb[3 * i + 1] = static_cast<unsigned char>(argb[i] >> 8);
        rgb[3 * i + 2] = static_cast<unsigned char>(argb[i]);
    }
    if (alpha)
        for (size_t i = 0; i < count; ++i)
            alpha[i] = static_cast<unsigned char>(argb[i] >> 24);
}

// The text after the last dot, provided that dot is in the file name: "a.tar.gz" gives "gz", while
// "dir.d/photo" gives nothing because its dot comes before the last slash.
wxString extensionOf(const wxString& path)
{
    const int dot = path.Find('.', true);
    const int slash = path.Find('/', true);
    if (dot == wxNOT_FOUND || dot < slash)
        return wxString();
    return path.Mid(static_cast<size_t>(dot) + 1);
}

// The toolkit matches extensions case-sensitively, but "Photo.JPG" names a
// JPEG as much as "photo.jpg" does.
wxImageHandler* findHandlerForExtension(const wxString& extension)
{
    // An empty extension would match a handler that has none set.
    if (extension.empty())
        return nullptr;
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext())
    {
        auto* handler = static_cast<wxImageHandler*>(node->GetData());
        if (handler->GetExtension().IsSameAs(extension, false))
            return handler;
        for (const wxString& alternative : handler->GetAltExtensions())
            if (alternative.IsSameAs(extension, false))
                return handler;
    }
    return nullptr;
}
} // namespace

// Copying a wxImage shares its pixels by reference count, so source and this picture hold the same
// memory until one of them unshares it.
WebImageWxWidgets::WebImageWxWidgets(const wxImage& source, const kem::core::stringw& name, bool withoutBitmap,
                                     bool autoRelease)
    : WebImage(autoRelease), image(source), withoutBitmap(withoutBitmap)
{
    setDebugName("WebImageWxWidgets");
    fileName = name;
    noteSize();
    if (!withoutBitmap)
        buildDisplayBitmap();
}

// Does not touch the file; until the first decode the size getters answer with the declared size.
WebImageWxWidgets::WebImageWxWidgets(const kem::core::stringw& path, s32 declaredWidth, s32 declaredHeight)
    : WebImage(false), undecoded(true), declaredWidth(declaredWidth), declaredHeight(declaredHeight)
{
    setDebugName("WebImageWxWidgets");
    fileName = path;
    noteSize();
}

WebImageWxWidgets::~WebImageWxWidgets()
{
    // reserve was given this object's address, so the budget has to let go of it before the object
    // is gone.
    DecodedPictureBudget::shared().release(this);
}

void WebImageWxWidgets::decodeIfPending() const
{
    // Stands before the early return so that a picture already decoded gets a new use number at
    // each access too.
    if (readFromFile)
        lastUse = DecodedPictureBudget::shared().nextUse();
    if (!undecoded)
        return;
    // Reading the file is no change a caller can see: the picture is the one
    // the file held when it was loaded, so const callers may trigger it.
    auto* self = const_cast<WebImageWxWidgets*>(this);
    // Cleared before the attempt, so a file that is refused or broken is not tried again by the
    // next call.
    self->undecoded = false;
    lastUse = DecodedPictureBudget::shared().nextUse();
    // Room is made before the toolkit allocates: a picture the budget cannot
    // hold stays without pixels and is drawn as not available.
    if (!DecodedPictureBudget::shared().reserve(self, DecodedPictureBudget::costOf(declaredWidth, declaredHeight)))
    {
        // With refused set, noteSize keeps reporting the declared size although image stays empty.
        self->refused = true;
        self->noteSize();
        return;
    }
    wxImage pixels;
    // A body that disagrees with its header counts as broken: callers may
    // already have sized their buffers by the declared size.
    if (WebRendererWxWidgets::readRasterFile(fileName, pixels) && pixels.GetWidth() == declaredWidth &&
        pixels.GetHeight() == declaredHeight)
    {
        self->image = pixels;
        self->readFromFile = true;
    }
    else
        DecodedPictureBudget::shared().release(self);
    // For a broken file neither undecoded nor refused is set now and image is empty, so the size
    // becomes 0 by 0.
    self->noteSize();
    if (!withoutBitmap)
        self->buildDisplayBitmap();
}

// Has to run after each change of image, undecoded or refused, since the getters read only these
// two values. The relaxed stores order nothing else: a size read says nothing about whether the
// pixels are there.
void WebImageWxWidgets::noteSize()
{
    const bool declared = undecoded || refused;
    Width.store(declared ? declaredWidth : (image.IsOk() ? image.GetWidth() : 0), std::memory_order_relaxed);
    Height.store(declared ? declaredHeight : (image.IsOk() ? image.GetHeight() : 0), std::memory_order_relaxed);
}

// Once the flag is off, forgetPixelsReadFromFile leaves the pixels alone, and they no longer count
// against the budget.
void WebImageWxWidgets::stopReadingFromFile()
{
    if (!readFromFile)
        return;
    readFromFile = false;
    DecodedPictureBudget::shared().release(this);
}

// May read the file. False for a picture that was refused or broken, even where its size is not
// zero.
bool WebImageWxWidgets::hasPixels() const
{
    decodeIfPending();
    return image.IsOk();
}

// Does not decode, so asking for the size costs no file access.
s32 WebImageWxWidgets::getWidth() const
{
    return Width.load(std::memory_order_relaxed);
}

s32 WebImageWxWidgets::getHeight() const
{
    return Height.load(std::memory_order_relaxed);
}

bool WebImageWxWidgets::hasAlpha() const
{
    decodeIfPending();
    return image.IsOk() && image.HasAlpha();
}

const wxImage& WebImageWxWidgets::getWxImage() const
{
    decodeIfPending();
    return image;
}

// Null where there are no pixels or no display bitmap was built. The picture keeps ownership, and
// endPixelWrite, setImage and forgetPixelsReadFromFile delete the bitmap.
wxBitmap* WebImageWxWidgets::getBitmap()
{
    decodeIfPending();
    return bitmap.get();
}

bool WebImageWxWidgets::beginPixelWrite()
{
    // Decoding comes first because it is what sets readFromFile; in the other order the flag would
    // be on again during the write, and the changes could be forgotten.
    decodeIfPending();
    stopReadingFromFile();
    return true;
}

// The path's extension alone chooses the format. False when there are no pixels, no handler knows
// the extension or the write fails.
bool WebImageWxWidgets::saveToFile(const kem::core::stringw& path)
{
    decodeIfPending();
    if (!image.IsOk())
        return false;
    const wxString wxPath = toWx(path);
    const wxImageHandler* handler = findHandlerForExtension(extensionOf(wxPath));
    if (!handler)
        return false;
    // Failures are our return value; the toolkit must not show a log window.
    wxLogNull quiet;
    return image.SaveFile(wxPath, handler->GetType());
}

void WebImageWxWidgets::endPixelWrite()
{
    decodeIfPending();
    // Every bitmap made from the old pixels goes, whether or not the image
    // has a display bitmap: the graphics-context renderer draws images
    // without one from their graphics and sized bitmaps.
    clearSizedBitmaps();
    // The graphics bitmap goes too and is not remade here; setGraphicsBitmap supplies a new one.
    deleteDisplayBitmaps();
    if (!withoutBitmap)
        buildDisplayBitmap();
}

// x and y must lie inside the picture. The alpha of argb is lost when the image has no alpha
// channel, and the bitmaps keep the old pixel until endPixelWrite.
void WebImageWxWidgets::setPixel(s32 x, s32 y, u32 argb)
{
    decodeIfPending();
    stopReadingFromFile();
    if (!image.IsOk())
        return;
    // SetRGB/SetAlpha unshare pixels that are still shared with another wxImage.
    image.SetRGB(x, y, static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
                 static_cast<unsigned char>(argb));
    if (image.HasAlpha())
        image.SetAlpha(x, y, static_cast<unsigned char>(argb >> 24));
}

// Leaves argb as it was when there are no pixels, so callers should set it beforehand.
void WebImageWxWidgets::getPixel(s32 x, s32 y, u32& argb) const
{
    decodeIfPending();
    if (!image.IsOk())
        return;
    const u32 alpha = image.HasAlpha() ? image.GetAlpha(x, y) : 255u;
    argb =
        (alpha << 24) | (u32(image.GetRed(x, y)) << 16) | (u32(image.GetGreen(x, y)) << 8) | u32(image.GetBlue(x, y));
}

// argb needs room for width times height values, row after row without padding: 12 for a picture
// of 4 by 3. Without pixels nothing is written to it.
void WebImageWxWidgets::readPixels(u32* argb) const
{
    decodeIfPending();
    if (!image.IsOk())
        return;
    joinPixels(image.GetData(), image.HasAlpha() ? image.GetAlpha() : nullptr, argb,
               size_t(image.GetWidth()) * size_t(image.GetHeight()));
}

void WebImageWxWidgets::writePixels(const u32* argb)
{
    decodeIfPending();
    stopReadingFromFile();
    if (!image.IsOk())
        return;
    // The pixels may still be shared with another toolkit image.
    image.UnShare();
    // The data pointers are taken after UnShare, which may have moved the pixels to a new block.
    splitPixels(argb, image.GetData(), image.HasAlpha() ? image.GetAlpha() : nullptr,
                size_t(image.GetWidth()) * size_t(image.GetHeight()));
}

void WebImageWxWidgets::blit(s32 x, s32 y, WebImage* source, const u8* alphaOverride)
{
    // Both sizes clip the copy, so both must be the decoded ones.
    decodeIfPending();
    stopReadingFromFile();
    if (auto* wxSource = dynamic_cast<WebImageWxWidgets*>(source))
        wxSource->decodeIfPending();
    copyPixels(x, y, source, alphaOverride);
}

// Scales the source first and then blits the result at its own size. Does nothing for a source of
// another class, a size not allowed or a source without pixels.
void WebImageWxWidgets::blitScaled(s32 x, s32 y, s32 width, s32 height, WebImage* source, const u8* alphaOverride)
{
    auto* wxSource = dynamic_cast<WebImageWxWidgets*>(source);
    if (!wxSource || !isImageSizeAllowed(width, height))
        return;
    const wxImage scaled = wxSource->makeScaledImage(width, height);
    if (!scaled.IsOk())
        return;
    // Made without a display bitmap, as only its pixels are read; the reference adopted here frees
    // it on return.
    auto temporary = RefPtr<WebImageWxWidgets>::adopt(new WebImageWxWidgets(scaled, {}, true, false));
    blit(x, y, temporary.get(), alphaOverride);
}

// Carries what was drawn into the display bitmap back into image, the opposite way to
// buildDisplayBitmap.
void WebImageWxWidgets::syncImageFromBitmap()
{
    decodeIfPending();
    stopReadingFromFile();
    if (!bitmap || !bitmap->IsOk())
        return;
    wxImage drawn = bitmap->ConvertToImage();
    if (!drawn.IsOk())
        return;
    // With an alpha channel present, later calls of setPixel and writePixels can store
    // transparency.
    if (!drawn.HasAlpha())
        drawn.InitAlpha();
    image = drawn;
    noteSize();
    // It may show the pixels from before the drawing; the display bitmap stays, being where the
    // new pixels came from.
    graphicsBitmap.reset();
}

// At the picture's own size this is the display bitmap, which may be null. Other sizes are scaled
// once and then found again, each request marking the entry as used in frame.
wxBitmap* WebImageWxWidgets::getBitmapForSize(s32 width, s32 height, s32 frame)
{
    decodeIfPending();
    if (width == getWidth() && height == getHeight())
        return bitmap.get();
    if (!isImageSizeAllowed(width, height))
        return nullptr;
    if (wxBitmap* known = findSizedBitmap(width, height, frame))
        return known;
    const wxImage scaled = makeScaledImage(width, height);
    if (!scaled.IsOk())
        return nullptr;
    return addSizedBitmap(width, height, wxBitmap(scaled), frame);
}

// Returns an image that is not Ok when there are no pixels or the size is not allowed; callers
// test for that.
wxImage WebImageWxWidgets::makeScaledImage(s32 width, s32 height) const
{
    decodeIfPending();
    if (!image.IsOk() || !isImageSizeAllowed(width, height))
        return wxImage();
    return image.Scale(width, height, wxIMAGE_QUALITY_HIGH);
}

void WebImageWxWidgets::setImage(const wxImage& source)
{
    stopReadingFromFile();
    // refused and undecoded must both be off before noteSize, or it would report the declared
    // size. An undecoded flag left on would also let the next access replace source with the
    // file's pixels.
    refused = false;
    clearSizedBitmaps();
    deleteDisplayBitmaps();
    undecoded = false;
    image = source;
    noteSize();
    buildDisplayBitmap();
}

// Applies only to pixels still as the file gave them. The next access decodes again, and the size
// does not change meanwhile, because a decoded file was accepted only at its declared size.
void WebImageWxWidgets::forgetPixelsReadFromFile()
{
    if (!readFromFile)
        return;
    stopReadingFromFile();
    clearSizedBitmaps();
    deleteDisplayBitmaps();
    image = wxImage();
    undecoded = true;
    noteSize();
}

void WebImageWxWidgets::setGraphicsBitmap(const wxGraphicsBitmap& source)
{
    graphicsBitmap = std::make_unique<wxGraphicsBitmap>(source);
}

void WebImageWxWidgets::clearSizedBitmaps()
{
    sizedBitmaps.clear();
}

// A bitmap last used in frame 100 stays through frame 110 and goes in frame 111; with all set,
// each one goes.
void WebImageWxWidgets::dropStaleSizedBitmaps(s32 frame, bool all)
{
    // 64 bits: a frame number near the limit must not wrap into "fresh".
    std::erase_if(sizedBitmaps, [frame, all](const SChangedBitmap& entry)
                  { return all || s64(entry.lastUsedFrame) + SizedBitmapLifetimeFrames < frame; });
}

wxBitmap* WebImageWxWidgets::addSizedBitmap(s32 width, s32 height, const wxBitmap& sized, s32 frame)
{
    if (!sized.IsOk())
        return nullptr;
    SChangedBitmap entry;
    entry.width = width;
    entry.height = height;
    // Held by pointer, so the address returned stays good when the vector grows and moves its
    // entries.
    entry.bitmap = std::make_unique<wxBitmap>(sized);
    entry.lastUsedFrame = frame;
    sizedBitmaps.push_back(std::move(entry));
    return sizedBitmaps.back().bitmap.get();
}

// Entries with part set do not match even at the same size. A hit renews lastUsedFrame, which puts
// off its removal by dropStaleSizedBitmaps.
wxBitmap* WebImageWxWidgets::findSizedBitmap(s32 width, s32 height, s32 frame)
{
    for (SChangedBitmap& entry : sizedBitmaps)
    {
        if (!entry.part && entry.width == width && entry.height == height)
        {
            entry.lastUsedFrame = frame;
            return entry.bitmap.get();
        }
    }
    return nullptr;
}

void WebImageWxWidgets::deleteDisplayBitmaps()
{
    bitmap.reset();
    graphicsBitmap.reset();
}

// A failed conversion leaves bitmap as it was, so endPixelWrite and setImage delete the old one
// before calling this.
void WebImageWxWidgets::buildDisplayBitmap()
{
    if (!image.IsOk() || !isImageSizeAllowed(image.GetWidth(), image.GetHeight()))
        return;
    auto built = std::make_unique<wxBitmap>(image);
    if (built->IsOk())
        bitmap = std::move(built);
}
} // namespace kem::render
