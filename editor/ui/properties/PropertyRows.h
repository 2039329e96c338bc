#pragma once

#include "core/attributes/IAttribute.h"
#include "core/text/kemString.h"

// How the property window shows one attribute of an element's property-grid
// set, decided from the attribute's type and name alone (no toolkit), so the
// grid building and the write-back read the same table.
enum class EPropertyRowKind
{
    NoRow,    // no row; the window's row list keeps an empty entry
    Integer,  // whole number
    Float,    // number, written back as 32-bit float
    Text,     // plain text, also the text form of vectors, rectangles, bytes
    FileName, // text with a button that opens a file dialog
    Code,     // text with a button that opens the code dialog
    Font,     // font chooser over the "Font" description text
    Advanced, // button that opens the advanced settings dialog
    CheckBox, // bool
    Choice,   // one of the enumeration's literals
    Colour,   // RRGGBB text with a swatch and a colour chooser
};

EPropertyRowKind propertyRowKind(kem::io::AttributeType type, const char* name);

// The text of the category row that starts before the attribute of that name,
// or empty when none starts there (also when its UI text is empty).
kem::core::stringw propertyCategoryBefore(const char* name);

// The file-dialog wildcard of a file-name attribute, null for other names.
// "ImageFile" is a prefix; every other name is matched exactly.
const char16_t* fileNameWildcard(const char* name);

// The row's label: the attribute's translated label, else its name.
kem::core::stringw propertyLabel(const char* name);

namespace kem::render
{
class TextStyle;
} // namespace kem::render

// The "Font" text of single-font elements for a style: the short CSS form
// that TextStyle::fromCss reads (size in points, family, colour in decimal,
// italic, bold, underline).
kem::core::stringw fontDescriptionText(const kem::render::TextStyle& style);
