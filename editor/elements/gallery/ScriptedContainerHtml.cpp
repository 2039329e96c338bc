/*
 * Writes the opening and the closing of a container div that loads its runtime script from inside
 * itself. Whatever else the element puts into the div has to be written between the two calls. The
 * answer of the first must reach the second unchanged, so that an indent is matched by exactly one
 * unindent.
 */
#include "elements/gallery/ScriptedContainerHtml.h"

#include "core/text/kemHtmlText.h"
#include "model/element/AdditionalCss.h"
#include "model/element/WebDocumentNode.h"
#include "model/output/WebSitePublisher.h"

using kem::core::stringw;

bool beginScriptedContainer(WebDocumentNode& element, WebSitePublisher& publisher, const char16_t* scriptName,
                            bool withBackground)
{
    if (!element.getAdditionalHTMLCodeBefore().empty())
        publisher.writeHtmlCode(element.getAdditionalHTMLCodeBefore());
    // The publisher has to be given the script first: its answer is what the link target in the
    // script tag is made from.
    const stringw script = element.getPageLinkTarget(publisher.addRuntimeScript(scriptName), &publisher);
    const bool indenting = element.allowsHTMLIndentation(&publisher);
    if (indenting)
        publisher.indent();

    publisher.write("<div id=\"");
    publisher.write(element.getHTMLId(), false);
    publisher.write("\"");
    // The style and the user's attributes belong to the start tag, so they come before its closing
    // bracket.
    publisher.beginStyle(true, &element, nullptr);
    publisher.write(element.writeCSSPositionAndSize(false));
    if (withBackground)
        publisher.write(element.writeCSSBackground(&publisher, false));
    publisher.write(additionalCssText(element.getAdditionalCSSStyle(), &publisher));
    publisher.endStyle(true);
    publisher.writeUserAttributes(element.getAdditionalHTMLAttributes());
    publisher.write(">");
    publisher.write("\n\t<script type=\"text/javascript\" src=\"");
    publisher.write(kem::core::escapeHtmlAttribute(script), false);
    publisher.write("\"></script>\n");
    return indenting;
}

void endScriptedContainer(WebDocumentNode& element, kem::io::IWriteFile* file, WebSitePublisher& publisher,
                          bool indenting)
{
    element.writeChildrenHTML(file, &publisher);
    if (indenting)
        publisher.unindent(true);
    publisher.write("</div>");
    if (indenting)
        publisher.write("\n");
}
