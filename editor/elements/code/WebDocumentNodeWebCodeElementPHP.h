#pragma once

#include "elements/code/WebDocumentNodeWebCodeElement.h"

// The author's PHP ("phpc"), written inside a PHP block; a browser preview,
// which runs no PHP, gets a comment in its place.
class WebDocumentNodeWebCodeElementPHP
    : public ElementClass<WebDocumentNodeWebCodeElementPHP, WebDocumentNodeWebCodeElement, ElementType::CodePHP>
{
public:
    using ElementClass::ElementClass;

    const char16_t* getLabel() const override { return u"<?PHP>"; }
    const char* getCodePrefix() const override { return "<?PHP\n"; }
    const char* getCodeSuffix() const override { return "\n?>"; }
    bool writesPlaceholderInPreview() const override { return true; }

protected:
    WebDocumentNodeWebCodeElement* makeEmptyCopy() const override { return new WebDocumentNodeWebCodeElementPHP(); }
};
