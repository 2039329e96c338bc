#include "elements/media/MediaFrame.h"

#include "render/TextStyle.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

#include <algorithm>

using kem::s32;
using kem::core::recti;
using kem::core::stringw;
using kem::render::WebImage;
using kem::render::WebRenderer;

namespace mediaframe
{
s32 drawPlaceholder(WebRenderer& renderer, const recti& rect, s32 picture)
{
    WebImage* image = renderer.getBuiltInImage(picture);
    if (!image)
        return -1;
    // In a box from y 100 to 300, a picture 50 high starts at 175 and the result is 225. A picture
    // taller than the box starts above it, and the clip cuts both ends.
    const s32 y = rect.y1 + (rect.getHeight() - image->getHeight()) / 2;
    renderer.setClipRect(rect);
    renderer.drawImage(rect.x1 + (rect.getWidth() - image->getWidth()) / 2, y, image);
    renderer.resetClip();
    return y + image->getHeight();
}

void drawControlBar(WebRenderer& renderer, const recti& rect)
{
    // In a box lower than the bar, the bar starts at the box's top instead of above it.
    const s32 barTop = std::max(rect.y2 - ControlBarHeight, rect.y1);
    renderer.drawGradientRect(recti(rect.x1, barTop, rect.x2, rect.y2), 0xff656565, 0xff000000, true);
    if (WebImage* play = renderer.getBuiltInImage(EP_PLAY))
    {
        renderer.setClipRect(rect);
        renderer.drawImage(rect.x1 + 5, barTop + 5, play);
        renderer.resetClip();
    }
    // A full bar of 32 leaves a strip 12 high, and the box must be wider than 50 for the strip to
    // have any width.
    const recti progress(rect.x1 + 40, barTop + 10, rect.x2 - 10, rect.y2 - 10);
    if (progress.getWidth() > 0 && progress.getHeight() > 0)
        renderer.fillRect(progress, 0xff7b7b7b, 1, 0xff959595, false, false);
}

stringw fileNameOf(const stringw& path)
{
    stringw name = path;
    // Each round works on what the last one left: "a\b/c.mp4" becomes "b/c.mp4", then "c.mp4". A
    // path with neither separator comes back unchanged.
    for (const char16_t separator : {u'\\', u'/'})
        if (const s32 at = name.findLast(separator); at >= 0)
            name = name.subString(static_cast<kem::u32>(at + 1), static_cast<s32>(name.size()) - at - 1);
    return name;
}

void drawFileNameCaption(WebRenderer& renderer, const recti& rect, const stringw& path, s32 pictureBottom)
{
    drawCaption(renderer, rect, fileNameOf(path), pictureBottom);
}

void drawCaption(WebRenderer& renderer, const recti& rect, const stringw& name, s32 pictureBottom)
{
    kem::render::TextStyle style;
    style.size = 12;
    style.lineHeight = 1.0f;
    style.color = 0xff000000;
    s32 width = 0;
    s32 height = 0;
    renderer.getTextSize(name, style, width, height);
    // Zero counts as a real picture bottom; only a negative value centres the text. A bottom of
    // 225 puts the text at 230.
    const s32 y = pictureBottom >= 0 ? pictureBottom + 5 : rect.y1 + (rect.getHeight() - height) / 2;
    // A long name stays inside the box, as every drawing of the element.
    renderer.setClipRect(rect);
    renderer.drawText(rect.x1 + (rect.getWidth() - width) / 2, y, style, name);
    renderer.resetClip();
}
} // namespace mediaframe
