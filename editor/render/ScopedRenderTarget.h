#pragma once

#include "render/WebRenderer.h"

namespace kem::render
{
// Attaches a device context to the renderer for one paint or layout and
// detaches it when the scope ends, so the renderer never holds a context past
// the paint that gave it. A null renderer is allowed (nothing happens).
class ScopedRenderTarget
{
public:
    ScopedRenderTarget(WebRenderer* renderer, wxDC* dc, f32 zoom, f32 deviceScale, s32 width, s32 height,
                       s32 scrollX = 0, s32 scrollY = 0, WebHierarchicalElement* editedElement = nullptr,
                       WebHierarchicalElement* selectedElement = nullptr, s32 mode = 0)
        : renderer(renderer)
    {
        attached = renderer && renderer->setTarget(dc, zoom, deviceScale, width, height, scrollX, scrollY,
                                                   editedElement, selectedElement, mode);
    }
    ScopedRenderTarget(const ScopedRenderTarget&) = delete;
    ScopedRenderTarget& operator=(const ScopedRenderTarget&) = delete;
    ~ScopedRenderTarget()
    {
        if (attached)
            renderer->setTarget(nullptr, renderer->getZoom(), renderer->getDeviceScale(), 0, 0, 0, 0, nullptr, nullptr,
                                0);
    }

    // False when the renderer refused the target (a begin was in force).
    bool isAttached() const { return attached; }

private:
    WebRenderer* renderer;
    bool attached = false;
};

// Pairs a begin (measuring, offscreen, on a caller's context) with end.
class ScopedRenderBegin
{
public:
    static ScopedRenderBegin measuring(WebRenderer* renderer, s32 width = WebRenderer::defaultMeasuringWidth,
                                       s32 height = WebRenderer::defaultMeasuringHeight)
    {
        return ScopedRenderBegin(renderer, renderer && renderer->beginMeasuring(width, height));
    }
    static ScopedRenderBegin offscreen(WebRenderer* renderer, s32 width, s32 height, s32 mode = 0, s32 scrollX = 0,
                                       s32 scrollY = 0)
    {
        return ScopedRenderBegin(renderer, renderer && renderer->beginOffscreen(width, height, mode, scrollX, scrollY));
    }
    static ScopedRenderBegin onDC(WebRenderer* renderer, wxDC* dc, f32 zoom, s32 width, s32 height, bool plain,
                                  s32 mode = 0)
    {
        return ScopedRenderBegin(renderer, renderer && renderer->beginOnDC(dc, zoom, width, height, plain, mode));
    }

    ScopedRenderBegin(ScopedRenderBegin&& other) noexcept : renderer(other.renderer), begun(other.begun)
    {
        other.begun = false;
    }
    ScopedRenderBegin(const ScopedRenderBegin&) = delete;
    ScopedRenderBegin& operator=(const ScopedRenderBegin&) = delete;
    ScopedRenderBegin& operator=(ScopedRenderBegin&&) = delete;
    ~ScopedRenderBegin()
    {
        if (begun)
            renderer->end();
    }

    bool isBegun() const { return begun; }

private:
    ScopedRenderBegin(WebRenderer* renderer, bool begun) : renderer(renderer), begun(begun) {}

    WebRenderer* renderer;
    bool begun = false;
};
} // namespace kem::render
