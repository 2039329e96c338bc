#include "elements/support/ScaledPictureCopy.h"

#include "core/IReferenceCounted.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

using kem::s32;
using kem::core::recti;
using kem::core::stringw;
using kem::render::WebImage;
using kem::render::WebRenderer;

namespace
{
// One scaled copy pays off only for an opaque picture (a copy would lose
// the alpha channel) of more than 512 x 512 pixels, shown at least a fifth
// smaller on a screen that does not need the extra pixels.
bool wantsScaledCopy(const WebImage& image, s32 w, s32 h, kem::f32 deviceScale)
{
    const s32 width = image.getWidth();
    const s32 height = image.getHeight();
    return !image.hasAlpha() && (width * 0.8f > w || height * 0.8f > h) && deviceScale <= 1.0f &&
           kem::s64(width) * height > 512 * 512;
}
} // namespace

stringw scaledCopyName(const char16_t* kind, s32 w, s32 h, const WebImage& picture)
{
    stringw name(kind);
    name.appendNumber(w);
    name.append(u"x");
    name.appendNumber(h);
    name.append(u"f:");
    name.append(picture.fileName);
    return name;
}

WebImage* ScaledPictureCopy::pictureForBox(WebRenderer& renderer, WebImage* picture, s32 w, s32 h)
{
    if (!picture || !wantsScaledCopy(*picture, w, h, renderer.getDeviceScale()))
        return picture;
    const stringw name = scaledCopyName(u"#scaled_", w, h, *picture);
    if (WebImage* cached = renderer.getImage(name, false))
        return cached;
    auto copy = kem::RefPtr<WebImage>::adopt(renderer.createImage(name, w, h));
    if (!copy)
        return picture;
    renderer.drawImageScaled(recti(0, 0, w, h), picture, copy.get());
    copy->syncImageFromBitmap();
    if (!CopyName.empty() && CopyName != name)
        renderer.removeImage(renderer.getImage(CopyName, false));
    CopyName = name;
    // The renderer's cache holds the copy from here on.
    return copy.get();
}
