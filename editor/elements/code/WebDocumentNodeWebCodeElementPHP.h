#pragma once

#include "elements/code/PhpOpeningMark.h"
#include "elements/code/WebDocumentNodeWebCodeElement.h"

// The author's PHP ("phpc"), written inside a PHP block; a browser preview,
// which runs no PHP, gets a comment in its place.
class WebDocumentNodeWebCodeElementPHP
    : public ElementClass<WebDocumentNodeWebCodeElementPHP, WebDocumentNodeWebCodeElement, ElementType::CodePHP>
{
public:
    using ElementClass::ElementClass;

    const char16_t* getLabel() const override { return u"<?PHP>"; }
    // Code written as PHP is usually written, beginning with its own opening
    // mark, gets no second one, and a closing mark only where it leaves PHP
    // open.
    const char* getCodePrefix(const kem::core::stringw& code) const override
    {
        return beginsWithPhpOpeningMark(code) ? "" : "<?PHP\n";
    }
    const char* getCodeSuffix(const kem::core::stringw& code) const override
    {
        return !beginsWithPhpOpeningMark(code) || endsInsidePhp(code) ? "\n?>" : "";
    }
    bool writesPlaceholderInPreview() const override { return true; }
    // That a server runs PHP only in a ".php" page, and the page's own name
    // when it is not one: the page keeps the name the author gave it.
    kem::core::stringw getEditorNote() const override;

protected:
    WebDocumentNodeWebCodeElement* makeEmptyCopy() const override { return new WebDocumentNodeWebCodeElementPHP(); }
};
