/*
 * Sets only the label and the kind of the copy; prefix and suffix stay the empty ones of the base
 * class, so nothing is put around the HTML.
 */
#pragma once

#include "elements/code/WebDocumentNodeWebCodeElement.h"

// The author's HTML ("html"), written as it is.
class WebDocumentNodeWebCodeElementHTML
    : public ElementClass<WebDocumentNodeWebCodeElementHTML, WebDocumentNodeWebCodeElement, ElementType::CodeHTML>
{
public:
    using ElementClass::ElementClass;

    const char16_t* getLabel() const override { return u"<HTML>"; }

protected:
    WebDocumentNodeWebCodeElement* makeEmptyCopy() const override { return new WebDocumentNodeWebCodeElementHTML(); }
};
