#pragma once

// A page of its own site for the element tests, and the element a factory
// code builds on it.

#include "elements/ElementClasses.h"
#include "model/PublisherTestSupport.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"

#include <string>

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
} // namespace elementtest
