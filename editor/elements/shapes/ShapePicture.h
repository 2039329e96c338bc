#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <vector>

namespace kem::render
{
class WebImage;
class WebRenderer;
} // namespace kem::render

// Everything a shape's picture is drawn from, with the colours of the look
// drawn (the normal one or the hover one). Two equal looks of one size give
// the same pixels.
struct SShapeLook
{
    // 0 invisible, 1 colour, 2 picture, 3 gradient.
    kem::s32 fillMode = 3;
    // The fill colour, also the gradient's end colour.
    kem::u32 fillColor = 0;
    kem::s32 transparency = 0;
    // 0 none, 1 solid.
    kem::s32 border = 0;
    kem::u32 borderColor = 0;
    kem::s32 borderWidth = 0;
    kem::core::stringw imageName;
    kem::s32 imageVAlignment = 0;
    kem::s32 imageHAlignment = 0;
    kem::s32 imageRepeat = 0;
    kem::u32 gradientBegin = 0;
    // 0 vertical, 1 horizontal, 2 "Web20".
    kem::s32 gradientStyle = 0;
    kem::s32 darkeningFactor = 100;
    // 0 angular, 1 one radius, 2 one per corner.
    kem::s32 corners = 0;
    kem::s32 borderRadius = 0;
    // Top left, top right, bottom left, bottom right.
    kem::s32 cornerRadii[4] = {0, 0, 0, 0};

    bool operator==(const SShapeLook& other) const;

    // The same look with every field its fill mode, border and corners do
    // not draw from set to 0 (or empty): equal for looks that draw alike.
    SShapeLook drawnFields() const;
    // A name that differs for any two looks that draw differently at one
    // size: the drawn fields, each ended by a separator, the picture's name
    // with its length before it.
    kem::core::stringw pictureKey(kem::s32 width, kem::s32 height) const;
};

// The largest shape picture made: a shape larger than this in pixels gets
// no picture (the editor and the page show its text only), so that a huge
// box never makes the renderer allocate gigabytes.
inline constexpr kem::s64 MaxShapePicturePixels = kem::s64(4096) * 4096;

// Draws the look into width x height ARGB values (row by row) in software:
// fill, border, then the corners anti-aliased with 4 x 4 samples per pixel.
// fillPicture is the picture of fill mode 2 (may be null); alpha is the
// look's opacity 0..255. `pixels` is resized to width x height.
void drawShapePixels(const SShapeLook& look, kem::u8 alpha, kem::s32 width, kem::s32 height,
                     const kem::render::WebImage* fillPicture, std::vector<kem::u32>& pixels);

// A new picture of the look made by renderer, outside its cache, with one
// reference for the caller; null without a renderer, for an empty size or
// one above MaxShapePicturePixels, or when the renderer makes none.
kem::render::WebImage* renderShapePicture(kem::render::WebRenderer* renderer, const SShapeLook& look, kem::u8 alpha,
                                          kem::s32 width, kem::s32 height, const kem::render::WebImage* fillPicture);
