#pragma once

// The template projects the program ships in its templates folder, made with
// the program's own model: each a project file (.qfdt), a picture of its
// first page as the toolkit's renderer draws it, scaled to the new-site
// list's cell (.bmp by name, PNG inside), and a description (.txt).

#include <string>
#include <vector>

namespace kem::render
{
class WebRenderer;
} // namespace kem::render

namespace shippedtemplates
{
// The file names the shipped templates are saved under, without extension.
std::vector<std::string> templateNames();

// Writes every shipped template into folder (which must exist). Needs the
// toolkit running, its image handlers, the model's and the page elements'
// classes registered, and renderer registered as the program's renderer.
// Empty on success, else what failed.
std::string writeShippedTemplates(const std::string& folder, kem::render::WebRenderer& renderer);
} // namespace shippedtemplates
