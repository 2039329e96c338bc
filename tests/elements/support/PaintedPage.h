#pragma once

#include "model/element/SDrawOptions.h"
#include "model/page/Diagram.h"
#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "render/wx/WebRendererWxWidgets.h"

#include <gtest/gtest.h>

namespace elementtest
{
// The page laid out and drawn by the real renderer as the canvas draws it,
// on a white view of width x height at its top left corner.
inline wxImage paintPage(kem::render::WebRendererWxWidgets& renderer, Diagram& page, int width, int height)
{
    {
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, width, height);
        page.relayout(&renderer, true);
    }
    rendertest::Canvas canvas(width, height);
    {
        auto target = kem::render::ScopedRenderBegin::onDC(&renderer, canvas.context(), 1.0f, width, height, false);
        EXPECT_TRUE(target.isBegun());
        SDrawOptions options;
        page.draw(&renderer, options);
    }
    return canvas.finish();
}
} // namespace elementtest
