#include "elements/support/ElementMarkup.h"

#include "core/kemHtmlText.h"
#include "model/element/WebDocumentNode.h"
#include "model/output/WebSitePublisher.h"

namespace elementmarkup
{
void writeCodeBefore(const WebDocumentNode& element, WebSitePublisher& publisher)
{
    if (!element.getAdditionalHTMLCodeBefore().empty())
        publisher.writeHtmlCode(element.getAdditionalHTMLCodeBefore());
}

void writeIdAndAttributes(const WebDocumentNode& element, WebSitePublisher& publisher)
{
    publisher.write(" id=\"");
    publisher.write(element.getHTMLId(), false);
    publisher.write("\"");
    publisher.writeUserAttributes(element.getAdditionalHTMLAttributes());
}

void writeAttributeText(WebSitePublisher& publisher, const kem::core::stringw& text)
{
    publisher.write(kem::core::escapeHtmlAttribute(text), false);
}
} // namespace elementmarkup
