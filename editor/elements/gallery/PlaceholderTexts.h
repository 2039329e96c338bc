#pragma once

#include "core/kemGeometry.h"
#include "core/text/kemString.h"

namespace kem::render
{
class WebRenderer;
} // namespace kem::render

// What an element with nothing to show yet draws in its rectangle: a title
// (12 pt) and below it a hint two points smaller, each centred. Shadowed
// texts are light grey with a black copy one pixel up and left (readable on
// any background); the others black.
void drawPlaceholderTexts(kem::render::WebRenderer& renderer, const kem::core::recti& rect,
                          const kem::core::stringw& title, const kem::core::stringw& hint, bool shadowed);
