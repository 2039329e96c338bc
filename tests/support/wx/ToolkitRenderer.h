#pragma once

// The toolkit's renderer, for tests that measure, draw or publish as the
// program does: made once per test program, once the toolkit's GUI is up, and
// kept to the program's end.

#include "render/wx/WebRendererWxWidgets.h"
#include "support/wx/WxTestGui.h"

namespace wxtest
{
inline kem::render::WebRendererWxWidgets& toolkitRenderer()
{
    static auto* renderer = []
    {
        ensureGui();
        return new kem::render::WebRendererWxWidgets();
    }();
    return *renderer;
}
} // namespace wxtest
