/*
 * Draws the picture of a shape in software. drawShapePixels fills an array of ARGB values in
 * stages: flat colour, then picture or gradient, then the straight border, then the rounded
 * corners. The stages share that array through SCanvas, and each later one overwrites or reads
 * what the earlier ones left, so their order matters. renderShapePicture checks the size, runs the
 * drawing and copies the result into a new image. SShapeLook supplies the settings and can reduce
 * itself to the fields that are drawn, from which a picture's key is made.
 */
#include "elements/shapes/ShapePicture.h"

#include "render/WebImage.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <cmath>

using kem::f32;
using kem::s32;
using kem::u32;
using kem::u8;
using kem::core::stringw;

namespace
{
u32 channel(u32 color, int shift)
{
    // Shift 0 is blue, 8 green, 16 red and 24 alpha.
    return (color >> shift) & 0xff;
}

u32 withAlpha(u32 color, u8 alpha)
{
    // The old alpha is replaced, not multiplied, and the colour channels stay as they are.
    return (color & 0x00ffffff) | (u32(alpha) << 24);
}

// X * f + Y * (1 - f) per channel, alpha included, f clamped to 0..1.
u32 blendColors(u32 x, u32 y, f32 f)
{
    f = std::clamp(f, 0.0f, 1.0f);
    u32 out = 0;
    // Each result is cut off, not rounded: 255 and 0 mixed half and half give 127.
    for (int shift = 0; shift < 32; shift += 8)
        out |=
            static_cast<u32>(static_cast<f32>(channel(x, shift)) * f + static_cast<f32>(channel(y, shift)) * (1.0f - f))
            << shift;
    return out;
}

// Red, green and blue multiplied by factor (at most 255), alpha kept.
u32 scaleColorBrightness(u32 color, f32 factor)
{
    u32 out = color & 0xff000000;
    for (int shift = 0; shift < 24; shift += 8)
        out |= std::min(255u, static_cast<u32>(static_cast<f32>(channel(color, shift)) * factor)) << shift;
    return out;
}

// A view of the caller's pixel array, which must hold width x height values and outlive it.
struct SCanvas
{
    s32 width;
    s32 height;
    std::vector<u32>& pixels;

    // Rows lie one after another. Nothing is checked here, so callers have to clip their
    // coordinates first.
    u32& at(s32 x, s32 y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The copies of one axis: at start, then every `step` towards the far edge
// (while the copy starts at most at `size`) and, from a start inside,
// towards 0 until the first copy that begins before the edge.
std::vector<s32> tileStarts(s32 start, s32 step, s32 size)
{
    // With start 30, step 20 and size 100 this gives 30, 10, -10, 50, 70 and 90. A start below 0
    // already covers the near edge and needs no copies before it. The step must be above 0, or the
    // loops would not end; fillWithPicture rules out empty pictures before calling. Copies that
    // lie fully outside are harmless, since copyPicture clips them.
    std::vector<s32> starts{start};
    if (start >= 0)
        for (s32 at = start - step;; at -= step)
        {
            starts.push_back(at);
            if (at < 0)
                break;
        }
    for (s32 at = start + step; at <= size; at += step)
        starts.push_back(at);
    return starts;
}

// The fill picture copied (not blended) at (x, y) with alpha, clipped.
void copyPicture(SCanvas& canvas, const std::vector<u32>& picture, s32 pw, s32 ph, s32 x0, s32 y0, u8 alpha)
{
    // For a negative origin the loops begin at the first picture row and column that falls on the
    // canvas: at x0 = -10 the first ten columns are skipped.
    for (s32 y = std::max(0, -y0); y < ph && y0 + y < canvas.height; ++y)
        for (s32 x = std::max(0, -x0); x < pw && x0 + x < canvas.width; ++x)
            canvas.at(x0 + x, y0 + y) = withAlpha(picture[static_cast<size_t>(y) * pw + x], alpha);
}

void fillWithPicture(SCanvas& canvas, const SShapeLook& look, u8 alpha, const kem::render::WebImage& image)
{
    const s32 iw = image.getWidth();
    const s32 ih = image.getHeight();
    // An empty picture leaves the flat fill colour in place.
    if (iw <= 0 || ih <= 0)
        return;
    std::vector<u32> picture(static_cast<size_t>(iw) * ih);
    image.readPixels(picture.data());
    // Alignment 0 is the near edge, 1 the centre and 2 the far edge. A picture 40 wide on a canvas
    // of 100 starts at 0, 30 or 60. One larger than the canvas gets a negative start when centred
    // or aligned to the far edge and is clipped.
    const s32 xs[] = {0, (canvas.width - iw) / 2, canvas.width - iw};
    const s32 ys[] = {0, (canvas.height - ih) / 2, canvas.height - ih};
    const s32 x0 = xs[std::clamp(look.imageHAlignment, 0, 2)];
    const s32 y0 = ys[std::clamp(look.imageVAlignment, 0, 2)];
    // Repeat 0 tiles both ways, 1 across, 2 down, and other values place a single copy. Pixels
    // that no copy reaches keep the fill colour.
    const bool repeatX = look.imageRepeat == 0 || look.imageRepeat == 1;
    const bool repeatY = look.imageRepeat == 0 || look.imageRepeat == 2;
    const std::vector<s32> columns = repeatX ? tileStarts(x0, iw, canvas.width) : std::vector<s32>{x0};
    const std::vector<s32> rows = repeatY ? tileStarts(y0, ih, canvas.height) : std::vector<s32>{y0};
    for (s32 y : rows)
        for (s32 x : columns)
            copyPicture(canvas, picture, iw, ih, x, y, alpha);
}

void fillWithGradient(SCanvas& canvas, const SShapeLook& look, u8 alpha)
{
    const u32 begin = withAlpha(look.gradientBegin, alpha);
    const u32 end = withAlpha(look.fillColor, alpha);
    const auto rowColor = [&](s32 y) -> u32
    {
        // The blend weight belongs to the end colour, so the first row is purely the begin colour.
        // The last row has a weight of (height - 1) / height and stays just short of the end
        // colour.
        if (look.gradientStyle == 0)
            return blendColors(end, begin, static_cast<f32>(y) / static_cast<f32>(canvas.height));
        // The Web20 style uses darker shades of the begin colour in two halves with a visible step
        // between them. At a darkening of 100, c is 0: the upper half runs from full brightness
        // towards 0.45 and the lower half from 0.35 towards 0.25. At a darkening of 0 the same
        // points are 1, 0.95, 0.85 and 0.75.
        const f32 c = 1.0f - static_cast<f32>(look.darkeningFactor) / 100.0f;
        const s32 half = canvas.height / 2;
        // A canvas one pixel high has a half of 0; the minimum of 1 avoids dividing by it.
        const f32 halfHeight = static_cast<f32>(std::max(half, 1));
        if (y < half)
            return blendColors(scaleColorBrightness(begin, (c + 0.9f) * 0.5f), begin, static_cast<f32>(y) / halfHeight);
        return blendColors(scaleColorBrightness(begin, (c + 0.5f) * 0.5f),
                           scaleColorBrightness(begin, (c + 0.7f) * 0.5f), static_cast<f32>(y - half) / halfHeight);
    };
    for (s32 y = 0; y < canvas.height; ++y)
        for (s32 x = 0; x < canvas.width; ++x)
            canvas.at(x, y) = look.gradientStyle == 1
                                  ? blendColors(end, begin, static_cast<f32>(x) / static_cast<f32>(canvas.width))
                                  : rowColor(y);
}

void drawStraightBorder(SCanvas& canvas, const SShapeLook& look)
{
    // Each pass draws one frame of lines, k pixels in from the edges. The tests of k against the
    // canvas size keep both the near and the mirrored index in range when the border is wider than
    // the shape.
    for (s32 k = 0; k < look.borderWidth; ++k)
    {
        for (s32 x = 0; x < canvas.width && k < canvas.height; ++x)
            canvas.at(x, k) = canvas.at(x, canvas.height - 1 - k) = look.borderColor;
        for (s32 y = 0; y < canvas.height && k < canvas.width; ++y)
            canvas.at(k, y) = canvas.at(canvas.width - 1 - k, y) = look.borderColor;
    }
}

// One corner box of rx x ry pixels at (left, top) against the quarter
// ellipse around (cx, cy).
void roundCorner(SCanvas& canvas, const SShapeLook& look, u8 alpha, s32 left, s32 top, s32 rx, s32 ry, s32 cx, s32 cy)
{
    // A box without width or height has nothing to round, and its radius would be a divisor below.
    if (rx < 1 || ry < 1)
        return;
    const bool withBorder = look.border == 1 && look.borderWidth >= 1;
    // Distances are measured in radii, so 1 is the outer edge of the arc. With a border of 2 and a
    // radius of 10, samples further out than 0.8 belong to the border. A border wider than the
    // radius makes this negative, and the whole quarter becomes border.
    const f32 ringFrom = 1.0f - static_cast<f32>(look.borderWidth) / static_cast<f32>(rx);
    for (s32 y = top; y < top + ry; ++y)
        for (s32 x = left; x < left + rx; ++x)
        {
            int inside = 0;
            int ring = 0;
            // The 16 samples lie at offsets 0, 0.25, 0.5 and 0.75 in both directions. Samples in
            // the ring are counted as inside too, so ring never exceeds inside.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                {
                    const f32 dx = (static_cast<f32>(x) + 0.25f * static_cast<f32>(sx) - static_cast<f32>(cx)) /
                                   static_cast<f32>(rx);
                    const f32 dy = (static_cast<f32>(y) + 0.25f * static_cast<f32>(sy) - static_cast<f32>(cy)) /
                                   static_cast<f32>(ry);
                    const f32 d = std::sqrt(dx * dx + dy * dy);
                    if (d < 1.0f)
                    {
                        ++inside;
                        if (d > ringFrom)
                            ++ring;
                    }
                }
            const f32 cover = static_cast<f32>(inside) / 16.0f;
            const f32 ringPart = static_cast<f32>(ring) / 16.0f;
            u32& pixel = canvas.at(x, y);
            if (ring > 0 && withBorder)
            {
                // The old pixel is saved first because the next statement overwrites it. On the
                // outer edge of the border the alpha falls with the share of the pixel covered, so
                // the border fades out.
                const u32 old = pixel;
                pixel =
                    withAlpha(look.borderColor, static_cast<u8>(std::min(255, static_cast<s32>(ringPart * 255.0f))));
                // Some samples lie further in than the border, so this is its inner edge and it
                // mixes with what was there. With 16 samples inside and 4 of them in the ring, the
                // result is a quarter border colour and three quarters old pixel.
                if (cover > ringPart)
                    pixel = blendColors(look.borderColor, old, std::min(ringPart, 1.0f));
            }
            else
                pixel = withAlpha(pixel, static_cast<u8>(std::clamp(static_cast<s32>(alpha * cover), 0, 255)));
        }
}

void roundCorners(SCanvas& canvas, const SShapeLook& look, u8 alpha)
{
    const s32 w = canvas.width;
    const s32 h = canvas.height;
    const s32 radii[4] = {
        look.corners == 1 ? look.borderRadius : look.cornerRadii[0],
        look.corners == 1 ? look.borderRadius : look.cornerRadii[1],
        look.corners == 1 ? look.borderRadius : look.cornerRadii[2],
        look.corners == 1 ? look.borderRadius : look.cornerRadii[3],
    };
    // Limiting each radius to half the side keeps neighbouring corner boxes from overlapping, and
    // a negative radius becomes 0. The two axes are limited separately, so a radius of 15 on a
    // shape of 100 x 20 gives an ellipse of 15 x 10.
    const auto rxOf = [&](int corner) { return std::clamp(radii[corner], 0, w / 2); };
    const auto ryOf = [&](int corner) { return std::clamp(radii[corner], 0, h / 2); };
    // The centre of each quarter ellipse is the corner of its box that points to the middle of the
    // shape.
    roundCorner(canvas, look, alpha, 0, 0, rxOf(0), ryOf(0), rxOf(0), ryOf(0));
    roundCorner(canvas, look, alpha, w - rxOf(1), 0, rxOf(1), ryOf(1), w - rxOf(1), ryOf(1));
    roundCorner(canvas, look, alpha, 0, h - ryOf(2), rxOf(2), ryOf(2), rxOf(2), h - ryOf(2));
    roundCorner(canvas, look, alpha, w - rxOf(3), h - ryOf(3), rxOf(3), ryOf(3), w - rxOf(3), h - ryOf(3));
}

void appendField(stringw& key, s32 value)
{
    key.appendNumber(value);
    // Without a separator the values 1 and 12 would read the same as 11 and 2.
    key += u'_';
}

void appendField(stringw& key, u32 value)
{
    key.appendNumber(value);
    key += u'_';
}
} // namespace

bool SShapeLook::operator==(const SShapeLook& other) const
{
    // This compares all fields, drawn or not. To ask whether two looks draw alike, compare their
    // drawnFields(). A new field has to be added here, in drawnFields and in pictureKey.
    return fillMode == other.fillMode && fillColor == other.fillColor && transparency == other.transparency &&
           border == other.border && borderColor == other.borderColor && borderWidth == other.borderWidth &&
           imageName == other.imageName && imageVAlignment == other.imageVAlignment &&
           imageHAlignment == other.imageHAlignment && imageRepeat == other.imageRepeat &&
           gradientBegin == other.gradientBegin && gradientStyle == other.gradientStyle &&
           darkeningFactor == other.darkeningFactor && corners == other.corners && borderRadius == other.borderRadius &&
           std::equal(cornerRadii, cornerRadii + 4, other.cornerRadii);
}

SShapeLook SShapeLook::drawnFields() const
{
    // Fields not copied below keep the defaults of the struct, the same for any look. The
    // darkening factor thus stays 100 outside the gradient mode.
    SShapeLook drawn;
    drawn.fillMode = fillMode;
    drawn.fillColor = fillColor;
    // An invisible fill is drawn with alpha 0 whatever the transparency is, so the value is
    // dropped.
    drawn.transparency = fillMode == 0 ? 0 : transparency;
    if (fillMode == 2)
    {
        drawn.imageName = imageName;
        drawn.imageVAlignment = imageVAlignment;
        drawn.imageHAlignment = imageHAlignment;
        drawn.imageRepeat = imageRepeat;
    }
    if (fillMode == 3)
    {
        drawn.gradientBegin = gradientBegin;
        drawn.gradientStyle = gradientStyle;
        drawn.darkeningFactor = gradientStyle == 2 ? darkeningFactor : 0;
        // The Web20 style does not draw the end colour.
        if (gradientStyle == 2)
            drawn.fillColor = 0;
    }
    drawn.border = border;
    if (border != 0)
    {
        drawn.borderColor = borderColor;
        drawn.borderWidth = borderWidth;
    }
    drawn.corners = corners;
    if (corners == 1)
        drawn.borderRadius = borderRadius;
    if (corners == 2)
        std::copy(cornerRadii, cornerRadii + 4, drawn.cornerRadii);
    return drawn;
}

stringw SShapeLook::pictureKey(s32 width, s32 height) const
{
    // The key is built from the reduced look, so a change to a setting that is not drawn gives the
    // same key. The alpha handed to drawShapePixels is not part of it; transparency is.
    const SShapeLook d = drawnFields();
    stringw key(u"shape_");
    for (s32 value : {d.fillMode, d.transparency, d.border, d.borderWidth, d.imageVAlignment, d.imageHAlignment,
                      d.imageRepeat, d.gradientStyle, d.darkeningFactor, d.corners, d.borderRadius, d.cornerRadii[0],
                      d.cornerRadii[1], d.cornerRadii[2], d.cornerRadii[3]})
        appendField(key, value);
    for (u32 color : {d.fillColor, d.borderColor, d.gradientBegin})
        appendField(key, color);
    // The name may hold the separator: its length keeps it apart from what
    // follows.
    appendField(key, d.imageName.size());
    key += d.imageName;
    key += u'_';
    key.appendNumber(width);
    key += u'x';
    key.appendNumber(height);
    key += u".png";
    return key;
}

void drawShapePixels(const SShapeLook& look, u8 alpha, s32 width, s32 height, const kem::render::WebImage* fillPicture,
                     std::vector<u32>& pixels)
{
    // The flat fill is the whole result of mode 1 and the base for a picture that is missing or
    // does not cover the shape. Negative sizes count as 0, since converted to size_t they would
    // ask for a huge array.
    pixels.assign(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)),
                  withAlpha(look.fillColor, look.fillMode == 0 ? 0 : alpha));
    // An invisible fill ends here, so such a shape gets neither border nor corners.
    if (width <= 0 || height <= 0 || look.fillMode == 0)
        return;
    SCanvas canvas{width, height, pixels};
    if (look.fillMode == 2 && fillPicture)
        fillWithPicture(canvas, look, alpha, *fillPicture);
    else if (look.fillMode == 3)
        fillWithGradient(canvas, look, alpha);
    if (look.border == 1)
        drawStraightBorder(canvas, look);
    // Corners come last because roundCorner reads the filled pixels and cuts away the straight
    // border outside the arc.
    if (look.corners == 1 || look.corners == 2)
        roundCorners(canvas, look, alpha);
}

kem::render::WebImage* renderShapePicture(kem::render::WebRenderer* renderer, const SShapeLook& look, u8 alpha,
                                          s32 width, s32 height, const kem::render::WebImage* fillPicture)
{
    // The product is taken in 64 bits because 65536 x 65536 would overflow 32 and could slip under
    // the limit. The test comes before anything is allocated.
    if (!renderer || width <= 0 || height <= 0 || kem::s64(width) * height > MaxShapePicturePixels)
        return nullptr;
    kem::render::WebImage* image = renderer->createImage(stringw(), width, height, false, true, true);
    if (!image)
        return nullptr;
    std::vector<u32> pixels;
    drawShapePixels(look, alpha, width, height, fillPicture, pixels);
    if (!image->beginPixelWrite())
    {
        // The new image is released here, so a failed write leaves the caller nothing to free.
        image->drop();
        return nullptr;
    }
    image->writePixels(pixels.data());
    image->endPixelWrite();
    return image;
}
