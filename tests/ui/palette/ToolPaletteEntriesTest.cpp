// The element tool table that the palette, the Insert menus and the site
// explorer read.

#include "ui/palette/ToolPaletteEntries.h"

#include "render/wx/WxText.h"
#include "support/wx/WxTestGui.h"
#include "ui/shell/NamedBitmaps.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>

#include <set>
#include <string>

namespace toolpaletteentriestest
{
namespace
{
// Spells a type code as four characters, lowest byte first: 0x74786574 gives "text". The paging
// code is caught beforehand and written as "-1".
std::string codeText(ElementTypeCode code)
{
    if (code == toolPagingType)
        return "-1";
    std::string text;
    for (int shift = 0; shift < 32; shift += 8)
        text += static_cast<char>((code >> shift) & 0xff);
    return text;
}

std::string narrow(const char16_t* text)
{
    return kem::render::toWx(text).utf8_string();
}
} // namespace

TEST(ToolPaletteEntries, HoldTheToolsInTheirOrderAndEndWithAZeroRow)
{
    // The toolkit has to be up before the loop asks for bitmaps.
    ASSERT_TRUE(wxtest::ensureGui());
    const kem::core::array<SToolbarPaletteEntry>& entries = getToolPaletteEntries();
    ASSERT_EQ(entries.size(), 42u);
    // One less than the size, because the count leaves out the zero row at the end. Loops over the
    // tools rely on that.
    ASSERT_EQ(toolPaletteRowCount(), 41u);
    // The same address on a second call shows that callers share one table instead of getting
    // copies.
    EXPECT_EQ(&entries, &getToolPaletteEntries());

    std::string codes;
    std::string groups;
    std::set<kem::u32> flagged;
    for (kem::u32 row = 0; row < 41; ++row)
    {
        const SToolbarPaletteEntry& entry = entries[row];
        codes += codeText(entry.typeCode) + (row < 40 ? " " : "");
        // One digit per row, so a position in the expected string is a row number; this holds for
        // groups 0 to 9.
        groups += static_cast<char>('0' + entry.group);
        if (entry.flag)
            flagged.insert(row);
        EXPECT_EQ(entry.tooltip, nullptr) << row;
        ASSERT_NE(entry.label, nullptr) << row;
        ASSERT_NE(entry.icon, nullptr) << row;
        if (entry.typeCode == toolSeparatorType)
        {
            // Separators carry empty strings, not null pointers, which keeps them distinct from
            // the end row.
            EXPECT_STREQ(entry.icon, "") << row;
            EXPECT_EQ(narrow(entry.label), "") << row;
        }
        else
            EXPECT_TRUE(getNamedBitmap(entry.icon, 16).IsOk()) << row << " " << entry.icon;
    }
    EXPECT_EQ(codes, "unkn ---- text imge ---- fspf fsp1 fsp2 ---- slid imgg bord tabl menu htv5 yutb nanc ---- "
                     "form butt edid ckbx comb hffd rbtn ---- jscr html phpc ifrm -1 "
                     "unkn qckt flas java hta5 cphd hed1 hed2 hed3 -1");
    EXPECT_EQ(groups, "00000000000000000011111110222003333333330");
    EXPECT_EQ(flagged, (std::set<kem::u32>{23, 24, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40}));

    // The two paging rows, 30 and 40, share one code, so only their label and icon tell "More"
    // from "Back".
    const struct
    {
        kem::u32 row;
        const char* label;
        const char* icon;
    } pinned[] = {
        {0, "Select", "comp_cursor"},
        {5, "Shape", "comp_shape"},
        {11, "Layout Container", "comp_borderedarea"},
        {23, "Hidden Form Field", "comp_textfield"},
        {30, "More", "nextpage"},
        {31, "Select", "comp_cursor"},
        {39, "Heading 3", "comp_h3"},
        {40, "Back", "prevpage"},
    };
    for (const auto& row : pinned)
    {
        EXPECT_EQ(narrow(entries[row.row].label), row.label);
        EXPECT_STREQ(entries[row.row].icon, row.icon);
    }

    // The row behind the last tool must be zero throughout, for readers that stop at a null label.
    const SToolbarPaletteEntry& end = entries[41];
    EXPECT_EQ(end.label, nullptr);
    EXPECT_EQ(end.icon, nullptr);
    EXPECT_EQ(end.group, 0);
    EXPECT_EQ(end.flag, 0);
    EXPECT_EQ(end.typeCode, 0u);
    EXPECT_EQ(end.tooltip, nullptr);
}

} // namespace toolpaletteentriestest
