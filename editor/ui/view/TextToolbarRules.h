#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <optional>
#include <span>

// The rules of the text toolbar that need no window: how a style's
// alignment shows, what a typed size or family means, and which families
// the font list offers.
namespace texttoolbar
{
inline constexpr int hyperlinkToolId = 6112;
inline constexpr int alignLeftToolId = 6102;
inline constexpr int alignRightToolId = 6103;
inline constexpr int alignCenterToolId = 6104;
inline constexpr int justifyToolId = 6105;
inline constexpr int boldToolId = 6106;
inline constexpr int italicToolId = 6107;
inline constexpr int underlineToolId = 6108;
inline constexpr int colourButtonId = 6109;
inline constexpr int sizeComboId = 6110;
inline constexpr int familyComboId = 6111;
inline constexpr int textShadowToolId = 6116;
inline constexpr int boxShadowToolId = 6117;
inline constexpr int bulletListToolId = 6118;
inline constexpr int orderedListToolId = 6119;
inline constexpr int indentToolId = 6120;
inline constexpr int outdentToolId = 6121;
inline constexpr int invisibleCharactersToolId = 6122;

// The family shown for text without one, the first of the standard lists.
inline constexpr const char16_t* defaultFamily = u"Arial, Helvetica, sans-serif";
// Sizes offered in the size list, in points.
std::span<const char* const> sizeItems();
// The 24 CSS family lists offered after the document's own families.
std::span<const char16_t* const> standardFamilies();

// The one alignment a style's flags show: right, else centre, else
// justify, else left (no flag means left).
kem::s32 shownAlignment(kem::s32 flags);
// The alignment flag an alignment tool sets (0x40, 0x80, 0x100, 0x200),
// or 0 for any other id.
kem::s32 alignmentOfTool(int toolId);

// A typed font size: a whole number of points from 1 to 999, blanks around
// it allowed; none for anything else (the size stays as it was).
std::optional<kem::s32> parseFontSize(const kem::core::stringw& text);
// A typed family list as it is stored: its characters kept, only those
// that would let it leave its CSS declaration (" ; < > { } \) dropped, and
// blanks at both ends trimmed.
kem::core::stringw cleanFamilyText(const kem::core::stringw& text);

// The font list: up to five families of the document (an empty one shown
// as the default family), the standard families, then the entry that loads
// the installed faces while moreFontsOffered, else the installed faces in
// ascending order.
kem::core::array<kem::core::stringw> fontListItems(const kem::core::array<kem::core::stringw>& documentFamilies,
                                                   bool moreFontsOffered,
                                                   const kem::core::array<kem::core::stringw>& installedFaces);
} // namespace texttoolbar
