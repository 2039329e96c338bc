#pragma once

#include "core/containers/kemArray.h"
#include "core/kemTypes.h"
#include "model/tree/ElementTypeCodes.h"

// One row of the element tool table. The table feeds the tool palette, the
// Insert menus and the site explorer's element icons; row r is command
// toolCommandId(r).
struct SToolbarPaletteEntry
{
    // The UI text of the row's key as it was when the table was built;
    // empty for separators, null in the end row.
    const char16_t* label;
    // The named bitmap; empty for separators, null in the end row.
    const char* icon;
    // Where the Insert menu puts the row: one of the EToolGroup values.
    kem::s32 group;
    // Set on the rows 23, 24 and 31 to 40; nothing reads it.
    kem::s32 flag;
    // The element type the tool inserts; ElementType::Unknown for the
    // selection tool, toolSeparatorType, or toolPagingType on the rows that
    // page the palette ("More", "Back"). 0 in the end row.
    ElementTypeCode typeCode;
    // Null in every row.
    const char16_t* tooltip;
};

enum EToolGroup : kem::s32
{
    EToolGroupMenu = 0,  // the Insert menu itself
    EToolGroupForms = 1, // its "Form Elements" submenu
    EToolGroupCode = 2,  // its "Code" submenu
    EToolGroupMore = 3,  // its "More" submenu
};

inline constexpr ElementTypeCode toolSeparatorType = makeTypeCode("----");
inline constexpr ElementTypeCode toolPagingType = 0xFFFFFFFFu;

// The command id of the first row; the table's ids run to 6170, the tool
// commands' range to 6230.
inline constexpr int firstToolCommandId = 6130;
constexpr int toolCommandId(kem::u32 row)
{
    return firstToolCommandId + static_cast<int>(row);
}

// The tool table: 41 rows and an all-zero row that ends it. Built on the
// first call (so after the language file is loaded: its labels are the
// texts of that moment) and kept until the program ends. GUI thread only.
const kem::core::array<SToolbarPaletteEntry>& getToolPaletteEntries();

// The number of rows before the end row.
kem::u32 toolPaletteRowCount();

// Whether the tool of a row with this type code can be used: the selection
// tool, separators and paging rows always; an insertion tool once the class
// it inserts is registered, so that no tool stands armed that inserts
// nothing.
bool isToolAvailable(ElementTypeCode typeCode);
