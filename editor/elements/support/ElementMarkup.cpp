/*
 * Writes the parts that the tags of different elements share, straight into the publisher and in
 * the order of the calls. The functions keep no state, so the caller opens the tag before asking
 * for the style or the id and closes it afterwards.
 */
#include "elements/support/ElementMarkup.h"

#include "core/text/kemHtmlText.h"
#include "model/element/AdditionalCss.h"
#include "model/element/WebDocumentNode.h"
#include "model/output/WebSitePublisher.h"
#include "render/TextStyle.h"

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

void writeBoxStyle(WebDocumentNode& element, WebSitePublisher& publisher, const BoxStyle& style)
{
    publisher.beginStyle(true, &element, nullptr);
    // The flag is the reverse of style.size: true leaves the size out, so the default style passes
    // false and writes both.
    publisher.write(element.writeCSSPositionAndSize(!style.size));
    if (style.background != BoxStyle::Background::None)
        publisher.write(
            element.writeCSSBackground(&publisher, style.background == BoxStyle::Background::WrittenUnlessNone));
    if (style.font)
        publisher.write(style.font->toCss(false, false, true), false);
    if (style.own)
        publisher.write(style.own);
    // Last before endStyle, so that the user's declarations win over equal ones above.
    publisher.write(additionalCssText(element.getAdditionalCSSStyle(), &publisher));
    publisher.endStyle(true);
}
} // namespace elementmarkup
