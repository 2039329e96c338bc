#pragma once

#include "core/text/kemString.h"

namespace kem::render
{
class WebRenderer;
} // namespace kem::render

namespace kem::app
{
// Gives the template saved at templatePath the picture the new-site list
// shows beside it, as the shipped templates have one: its first page, read
// back from the file as a new site gets it and drawn by renderer, saved as
// PNG under the template's name with the extension ".bmp". False when the
// template does not load, has no page or the picture cannot be written.
bool writeTemplatePicture(const core::stringw& templatePath, render::WebRenderer& renderer);
// Where writeTemplatePicture puts the picture of the template at templatePath.
core::stringw templatePicturePath(const core::stringw& templatePath);
} // namespace kem::app
