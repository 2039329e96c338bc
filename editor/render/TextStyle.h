#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

namespace kem::io
{
class IAttributes;
} // namespace kem::io

namespace kem::render
{
// How a run of text looks: a plain value record, copied by value. Rich text
// spans, text elements and single-font page elements hold one; the renderers
// read its family list, size, colour and the italic/bold/underline bits.
class TextStyle
{
public:
    enum EFlags : s32
    {
        Italic = 0x1,
        Bold = 0x2,
        Underline = 0x4,
        LineThrough = 0x8,
        Blink = 0x20,
        AlignLeft = 0x40,
        AlignRight = 0x80,
        AlignCenter = 0x100,
        Justify = 0x200,
        AlignmentMask = AlignLeft | AlignRight | AlignCenter | Justify,
    };

    // The flag of the attribute options that selects the property-window form.
    static constexpr s32 PropertyGridOption = 2;

    TextStyle() = default;

    // Sets exactly one alignment bit (one of AlignLeft ... Justify), clearing
    // the other three.
    void setAlignment(s32 alignmentFlag);

    // Writes the record under prefix + key names; nothing for a null
    // container. optionFlags are the caller's attribute-option flags: with
    // PropertyGridOption the property-window form is written, else the file form.
    void serializeAttributes(const kem::core::stringw& prefix, kem::io::IAttributes* out, s32 optionFlags = 0) const;
    // Clears the flags, then reads every key the container holds; absent keys
    // keep their fields. Nothing for a null container.
    void deserializeAttributes(const kem::core::stringw& prefix, const kem::io::IAttributes* in);

    // CSS declarations, each ending in "; ". Font-family names never carry
    // the characters " ; < > { } (they could close the declaration or the
    // style block); numbers are written independently of the locale.
    // Without withColor the text takes the colour of what holds it.
    kem::core::stringw toCss(bool withLineHeight, bool withTextAlign, bool fontListAsCss, bool withColor = true) const;

    // The older "Font" text of single-font elements (CSS-like, colour in
    // decimal). Resets size, flags, family and colour first.
    void fromCss(const kem::core::stringw& text);
    // The oldest form: "size;x;family;Italic;Bold;Underlined". True when all
    // fields were found; on false the fields read so far keep their values.
    bool fromDescription(const kem::core::stringw& text);

    bool operator==(const TextStyle& other) const;
    bool operator!=(const TextStyle& other) const { return !(*this == other); }

    // One family name or several separated by ","; empty means the default.
    kem::core::stringw fontFamily;
    s32 flags = 0;
    // Points.
    s32 size = 12;
    // Factor; 1.0 is normal.
    f32 lineHeight = 1.0f;
    u32 color = 0xff000000;
    u32 shadowColor = 0;
    // Byte 0 enabled (non-zero), byte 1 horizontal offset, byte 2 vertical
    // offset, byte 3 blur radius; the offsets and blur are signed pixels.
    s32 shadowData = 0;
};

// The CSS font-family value of a comma-separated list: pieces trimmed, empty
// ones skipped, joined by ", ", a piece with a blank in single quotes. Pieces
// lose the characters " ' ; < > { } \ so none can leave its quotes or the
// declaration.
kem::core::stringw cssFontFamilyList(const kem::core::stringw& familyList);

// The text before the first "," (all of it without one), untrimmed.
kem::core::stringw getFirstFontFamily(const kem::core::stringw& familyList);

// prefix + name as a narrow attribute key, each unit narrowed to its low
// byte; a null name gives the prefix alone.
kem::core::stringc makePrefixedAttributeName(const kem::core::stringw& prefix, const char16_t* name);
} // namespace kem::render
