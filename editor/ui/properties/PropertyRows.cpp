/*
 * Decides how an attribute appears in the property grid: the kind of row, its label, the category
 * that starts before it, the file dialog's wildcard and the text of a font row. All of it follows
 * from the attribute's type and name through the tables below, without any state. The row kind
 * relies on the wildcard lookup, so a string attribute becomes a file row by having a file filter.
 */
#include "ui/properties/PropertyRows.h"

#include "core/attributes/AttributeLabels.h"
#include "core/text/UiTexts.h"
#include "render/TextStyle.h"

#include <cstring>

using kem::core::stringw;
using kem::io::AttributeType;

namespace
{
// Ties a category to the attribute that opens it. The text is held as the address of its variable,
// so each lookup reads what that variable holds at the time.
struct SCategory
{
    const char* key;
    const char16_t* const* text;
    // Keeps the category's name apart from a row of the same label.
    bool trailingBlank;
};

using namespace kem::texts;
const SCategory categories[] = {
    {"BackgroundMode", &sPropertyWindowBackgroundAndBorder, false},
    {"PositionType", &sPropertyWindowPositionAndSize, false},
    {"Border", &sPropertyWindowBorderAndCorners, false},
    {"UseHoverStyles", &sPropertyWindowHoverColors, false},
    {"UseMasterPage", &sPropertyWindowMasterPage, true},
    {"MenuAnimations", &sPropertyWindowAnimations, false},
    {"AdvancedSettings", &sAdvancedSettings, false},
};

struct SFileFilter
{
    const char* name;
    const char16_t* const* wildcard;
};

// Names here must match in full; the numbered image names are handled by prefix in
// fileNameWildcard instead.
const SFileFilter fileFilters[] = {
    {"ImageName", &sImageFileLoadDialogExtensions},          {"BackgroundImage", &sImageFileLoadDialogExtensions},
    {"PosterImage", &sImageFileLoadDialogExtensions},        {"FlashFilename", &sSWFFileLoadDialogExtensions},
    {"AppletFileName", &sJavaFileLoadDialogExtensions},      {"MovFilename", &sMovFileLoadDialogExtensions},
    {"VideoFilename", &sHTML5VideoFileLoadDialogExtensions}, {"PDFFilename", &sPDFFileLoadDialogExtensions},
    {"SoundFileName", &sHTML5AudioFileLoadDialogExtensions},
};

constexpr const char imageListPrefix[] = "ImageFile";

// Null equals nothing, not even another null, so callers may pass a missing name.
bool same(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}
} // namespace

EPropertyRowKind propertyRowKind(AttributeType type, const char* name)
{
    switch (type)
    {
    case kem::io::EAT_INT:
        return EPropertyRowKind::Integer;
    case kem::io::EAT_FLOAT:
        return EPropertyRowKind::Float;
    case kem::io::EAT_STRING:
        if (same(name, "AdvancedSettings"))
            return EPropertyRowKind::Advanced;
        if (same(name, "Font"))
            return EPropertyRowKind::Font;
        if (same(name, "Code"))
            return EPropertyRowKind::Code;
        // The three names above are tested first, so a filter added for one of them would not
        // change its row.
        if (fileNameWildcard(name))
            return EPropertyRowKind::FileName;
        return EPropertyRowKind::Text;
    case kem::io::EAT_BOOL:
        return EPropertyRowKind::CheckBox;
    case kem::io::EAT_ENUM:
        return EPropertyRowKind::Choice;
    case kem::io::EAT_COLOR:
    case kem::io::EAT_COLORF:
        return EPropertyRowKind::Colour;
    // These types have no editor of their own and are edited as text, as are strings with no
    // special name.
    case kem::io::EAT_VECTOR3D:
    case kem::io::EAT_POSITION2D:
    case kem::io::EAT_RECT:
    case kem::io::EAT_BINARY:
        return EPropertyRowKind::Text;
    default:
        return EPropertyRowKind::NoRow;
    }
}

stringw propertyCategoryBefore(const char* name)
{
    for (const SCategory& category : categories)
        if (same(name, category.key))
        {
            // A null text becomes empty and gets no trailing blank, because an empty result is how
            // callers learn that no category starts here.
            stringw text = *category.text ? *category.text : u"";
            if (!text.empty() && category.trailingBlank)
                text += u" ";
            return text;
        }
    return stringw();
}

const char16_t* fileNameWildcard(const char* name)
{
    if (!name)
        return nullptr;
    // The length leaves out the terminating zero, so "ImageFile" and "ImageFile12" both match.
    // What follows the prefix is not checked.
    if (std::strncmp(name, imageListPrefix, sizeof(imageListPrefix) - 1) == 0)
        return sImageFileLoadDialogExtensions;
    for (const SFileFilter& filter : fileFilters)
        if (same(name, filter.name))
            return *filter.wildcard;
    return nullptr;
}

stringw propertyLabel(const char* name)
{
    // Without a translation the attribute's own name serves as the label, and a null name gives an
    // empty one.
    if (const char16_t* label = translatePropertyLabel(name))
        return stringw(label);
    return stringw(name ? name : "");
}

stringw fontDescriptionText(const kem::render::TextStyle& style)
{
    using kem::render::TextStyle;
    stringw text(u"font-size:");
    text += stringw(style.size);
    text += u"pt; font-family:";
    text += style.fontFamily;
    text += u"; color:";
    // The mask keeps the low 24 bits, so the top byte is dropped and the number cannot turn
    // negative: 0xFFFF8000 is written as 16744448.
    text += stringw(static_cast<kem::s32>(style.color & 0xFFFFFFu));
    text += u"; ";
    // Each flag adds its own part only when set, so a plain style ends after the colour.
    if (style.flags & TextStyle::Italic)
        text += u"font-style:italic; ";
    if (style.flags & TextStyle::Bold)
        text += u"font-weight:bold; ";
    if (style.flags & TextStyle::Underline)
        text += u"text-decoration:underline; ";
    return text;
}
