#pragma once

// The pure parts of the new-site dialog's list: what a template's description
// file says, where its picture and description lie, its label and its place
// in the list, and where each cell of the list goes.

#include "core/kemString.h"
#include "core/kemTypes.h"

#include <string_view>
#include <vector>

namespace templatelisting
{
// The priority of a template whose description gives none; a smaller number
// comes first.
inline constexpr kem::s32 defaultPriority = 9999999;
inline constexpr kem::s32 cellWidth = 130;
inline constexpr kem::s32 cellHeight = 150;
// The file extension of template projects, without its dot.
inline constexpr const char16_t* templateExtension = u"qfdt";

// A description file: "priority:" followed by a number read as atoi reads it
// (clamped to 32 bits), "displaytext:" followed by the label up to the first
// ';' after it, kept exactly. Each key counts at its first occurrence, with
// exact letter case, anywhere in the text; a zero byte ends the text.
struct SDescription
{
    bool hasPriority = false;
    kem::s32 priority = defaultPriority;
    bool hasLabel = false;
    // UTF-8 decoded; invalid bytes become U+FFFD.
    kem::core::stringw label;
};
SDescription parseDescription(std::string_view bytes);

// atoi's reading of the text's start: blanks skipped, one sign, digits up to
// the first other character; 0 without digits; clamped to the 32-bit range.
kem::s32 readLeadingInteger(std::string_view text);

// The template's path with its extension (what follows the last dot of the
// file name) replaced by extension; nothing else of the path changes, letter
// case included.
kem::core::stringw companionPath(const kem::core::stringw& templatePath, const char16_t* extension);

// Whether path names a template project: its extension is "qfdt" in any
// letter case.
bool isTemplateFileName(const kem::core::stringw& path);

// The label of a template without one of its own: the file name without its
// extension, in small letters.
kem::core::stringw labelFromFileName(const kem::core::stringw& templatePath);

// The list order: the smaller priority first; equal priorities by label,
// UTF-16 units compared as unsigned numbers, a proper prefix first.
bool comesBefore(kem::s32 priorityA, const kem::core::stringw& labelA, kem::s32 priorityB,
                 const kem::core::stringw& labelB);

struct SCellPosition
{
    kem::s32 x = 0;
    kem::s32 y = 0;
};
// Where count cells of cellWidth x cellHeight go in a list clientWidth
// pixels wide: 5 pixels from the edges and apart across, rows 185 apart
// (room for the label), as many in a row as fit, at least one.
std::vector<SCellPosition> arrangeCells(kem::s32 count, kem::s32 clientWidth);
} // namespace templatelisting
