#pragma once

class Diagram;
class wxImage;

namespace kem::render
{
class WebRenderer;
} // namespace kem::render

// The picture the new-site list shows for a template: its first page drawn
// by renderer as the canvas draws it, on white, scaled down to a list cell.
// Lays the page out with renderer. Not OK when the renderer cannot draw into
// a picture.
wxImage drawTemplatePicture(Diagram& page, kem::render::WebRenderer& renderer);
