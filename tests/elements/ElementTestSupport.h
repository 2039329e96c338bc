#pragma once

// A page of its own site for the element tests, and the element a factory
// code builds on it.

#include "elements/support/ElementClasses.h"
#include "model/PublisherTestSupport.h"
#include "model/element/SDrawOptions.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "render/ScopedRenderTarget.h"
#include "support/RecordingRenderer.h"

#include <string>
#include <vector>

namespace elementtest
{
struct SitePage
{
    explicit SitePage(ElementTypeCode pageCode = ElementType::Page)
    {
        registerModelElementTypes();
        registerPageElementTypes();
        page = static_cast<Diagram*>(createElementByType(pageCode, site.get(), nullptr));
        page->drop();
        page->setName(u"index.html");
    }

    // Built on the page; the page holds it.
    template <class Element> Element& add(ElementTypeCode code)
    {
        WebHierarchicalElement* made = createElementByType(code, page, nullptr);
        made->drop();
        return static_cast<Element&>(*made);
    }

    kem::RefPtr<WebDocument> site = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    Diagram* page = nullptr;
};

// The element's HTML, and with external CSS the style sheet's rules.
struct SWritten
{
    std::string html;
    std::string css;
};
inline SWritten written(WebHierarchicalElement& element, bool externalCss)
{
    MemoryPublisher out(externalCss);
    element.writeHTML(out.page.get(), out.publisher.get());
    return {out.pageText(), out.cssText()};
}

// The drawing calls of one paint of element, laid out before, in an 800 x 600
// view, without the begin and end lines.
inline std::vector<std::string> drawnCalls(kem::test::RecordingRenderer& renderer, WebDocumentNode& element,
                                           float deviceScale = 1.0f)
{
    renderer.clearCalls();
    {
        kem::render::ScopedRenderTarget target(&renderer, renderer.fakeContext(), 1.0f, deviceScale, 800, 600);
        SDrawOptions options;
        element.draw(&renderer, options);
    }
    std::vector<std::string> calls = renderer.calls();
    calls.erase(calls.begin());
    calls.pop_back();
    return calls;
}
} // namespace elementtest
