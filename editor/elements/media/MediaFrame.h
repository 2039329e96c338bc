#pragma once

#include "core/kemGeometry.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"

namespace kem::render
{
class WebRenderer;
} // namespace kem::render

// The pieces the media elements draw into their box on the canvas, where
// nothing plays: a placeholder picture of the kind, a player's control bar
// and the name of the media file. One look for all of them.
namespace mediaframe
{
// The renderer's placeholder pictures.
enum EPlaceholder : kem::s32
{
    EP_FLASH = 0,
    EP_JAVA = 1,
    EP_QUICKTIME = 3,
    EP_VIDEO_SITE = 4,
    EP_PLAY = 5,
    EP_VIDEO = 6,
    EP_PDF = 7,
};

constexpr kem::s32 ControlBarHeight = 32;

// The picture centred in rect and cut at it; answers the picture's bottom,
// or -1 when the renderer has no such picture (nothing is drawn then).
kem::s32 drawPlaceholder(kem::render::WebRenderer& renderer, const kem::core::recti& rect, kem::s32 picture);
// A dark gradient over the lower ControlBarHeight pixels with the play
// picture and, where there is room, a progress bar.
void drawControlBar(kem::render::WebRenderer& renderer, const kem::core::recti& rect);
// text centred: 5 pixels below a picture's bottom, or in the middle of rect
// when pictureBottom is negative; cut at rect.
void drawCaption(kem::render::WebRenderer& renderer, const kem::core::recti& rect, const kem::core::stringw& text,
                 kem::s32 pictureBottom);
// The caption of the file's name without its folders.
void drawFileNameCaption(kem::render::WebRenderer& renderer, const kem::core::recti& rect,
                         const kem::core::stringw& path, kem::s32 pictureBottom);
// path after its last backslash and, of that, after its last slash.
kem::core::stringw fileNameOf(const kem::core::stringw& path);
} // namespace mediaframe
