/*
 * Puts a script tag before and after the code through the two hooks that the base class calls
 * while publishing.
 */
#pragma once

#include "elements/code/WebDocumentNodeWebCodeElement.h"

// The author's script ("jscr"), written inside a script element.
class WebDocumentNodeWebCodeElementJavaScript
    : public ElementClass<WebDocumentNodeWebCodeElementJavaScript, WebDocumentNodeWebCodeElement,
                          ElementType::CodeJavaScript>
{
public:
    using ElementClass::ElementClass;

    const char16_t* getLabel() const override { return u"<JavaScript>"; }
    // The parameter stays unused, since the tags are the same for any code; the author types bare
    // JavaScript without script tags.
    const char* getCodePrefix(const kem::core::stringw& /*code*/) const override
    {
        return "<script type=\"text/javascript\">";
    }
    const char* getCodeSuffix(const kem::core::stringw& /*code*/) const override { return "</script>"; }

protected:
    WebDocumentNodeWebCodeElement* makeEmptyCopy() const override
    {
        return new WebDocumentNodeWebCodeElementJavaScript();
    }
};
