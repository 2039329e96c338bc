#pragma once

// An element of pictures (gallery, slide show) on a page of its own site,
// read from the file form a case fills, with fake pictures the application
// renderer knows.

#include "elements/ElementTestSupport.h"
#include "model/PageElementTestSupport.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"

#include <functional>
#include <initializer_list>

namespace elementtest
{
struct SFakePicture
{
    const char16_t* path;
    kem::s32 width;
    kem::s32 height;
};

template <class Element> struct PictureElementSite
{
    PictureElementSite(ElementTypeCode code, std::initializer_list<SFakePicture> pictures) : Code(code)
    {
        for (const SFakePicture& picture : pictures)
            renderer.addFakeImageFile(picture.path, picture.width, picture.height);
    }

    Element& make(const std::function<void(kem::io::IAttributes&)>& fill)
    {
        auto& element = site.add<Element>(Code);
        element.setId(0x2a);
        readFileForm(element, fill);
        return element;
    }

    void layOut()
    {
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 800, 600);
        site.page->relayout(&renderer, true);
    }

    kem::test::RecordingRenderer renderer;
    ScopedRegistration<kem::render::WebRenderer> registered{kem::render::globalRendererSlot, &renderer};
    SitePage site;

private:
    ElementTypeCode Code;
};
} // namespace elementtest
