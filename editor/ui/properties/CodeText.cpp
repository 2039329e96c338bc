/*
 * Replaces typographic quotation marks in its own copy of the text and returns that.
 */
#include "ui/properties/CodeText.h"

#include "core/kemHtmlText.h"

kem::core::stringw codeAsEntered(kem::core::stringw text)
{
    kem::core::replaceTypographicQuotes(text);
    return text;
}
