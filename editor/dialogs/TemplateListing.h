#pragma once

// The pure parts of the new-site dialog's list: where a template's picture
// and description lie, its label and its place in the list, and where each
// cell of the list goes.

#include "core/text/kemString.h"
#include "core/kemTypes.h"
#include "dialogs/TemplateDescription.h"

#include <vector>

namespace templatelisting
{
inline constexpr kem::s32 cellWidth = 130;
inline constexpr kem::s32 cellHeight = 150;
// The file extension of template projects, without its dot.
inline constexpr const char16_t* templateExtension = u"qfdt";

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
