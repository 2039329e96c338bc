/*
 * Builds the page editor's menus as new wxMenu trees. The Insert menu walks the shared tool table
 * once, puts each tool into the menu itself or into a group submenu made on demand, and greys the
 * tools whose element type has no registered class. The fixed menus come from static row tables
 * run through one helper. A submenu belongs to its parent once appended, so the returned menu owns
 * its whole tree and the caller has one pointer to hand on or delete.
 */
#include "ui/palette/EditorMenus.h"

#include "core/text/UiTexts.h"
#include "model/element/ChoiceLabelLists.h"
#include "render/wx/WxText.h"
#include "ui/palette/TableCommandIds.h"
#include "ui/widgets/MenuItemWithBitmap.h"
#include "ui/palette/ToolPaletteEntries.h"

#include <wx/menu.h>

#include <array>

namespace
{
using namespace kem::texts;
using kem::render::toWx;

constexpr int addPageId = 6084;
constexpr int addFolderId = 6086;

// An entry of the fixed submenus; a null text is a separator.
struct SMenuRow
{
    // Ignored when text is null; the separator rows put 0 here.
    int id;
    // The address of the text variable rather than the text: the static tables are filled once,
    // while the text is read again at each build.
    const char16_t* const* text;
    const char* icon;
};

void appendRows(wxMenu& menu, const SMenuRow* rows, std::size_t count, wxItemKind kind)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!rows[i].text)
            menu.AppendSeparator();
        else
            appendMenuItemWithBitmap(menu, rows[i].id, toWx(*rows[i].text), rows[i].icon, kind);
    }
}

// N is taken from the array, so a row added to a table needs no count changed with it.
template <std::size_t N> wxMenu* menuOf(const SMenuRow (&rows)[N], wxItemKind kind = wxITEM_NORMAL)
{
    auto* menu = new wxMenu;
    appendRows(*menu, rows, N, kind);
    return menu;
}

struct SSymbolRow
{
    int id;
    const char16_t* const* name;
};

// The submenus of the tool groups, made at the group's first row.
class GroupSubmenus
{
public:
    explicit GroupSubmenus(wxMenu& menu) : menu(menu) {}

    // group must be one of the four EToolGroup values, since it serves as the index into submenus.
    wxMenu& of(kem::s32 group)
    {
        if (group == EToolGroupMenu)
            return menu;
        // A reference to the slot, so that the submenu made below is found again by the group's
        // next row.
        wxMenu*& sub = submenus[static_cast<std::size_t>(group)];
        if (!sub)
        {
            sub = new wxMenu;
            // Appended when the group's first row turns up, so a submenu stands among its parent's
            // items where that row stands in the table, and a group without rows leaves no empty
            // submenu.
            menu.Append(wxID_ANY, toWx(titleOf(group)), sub, wxEmptyString);
        }
        return *sub;
    }

private:
    static const char16_t* titleOf(kem::s32 group)
    {
        switch (group)
        {
        case EToolGroupForms:
            return sMenuInsertSubMenuForms;
        case EToolGroupCode:
            return sMenuInsertSubMenuCode;
        default:
            return sToolMore;
        }
    }

    wxMenu& menu;
    // Not owned: the parent menu deletes them. Slot 0 stays null because EToolGroupMenu returns
    // the menu itself.
    std::array<wxMenu*, 4> submenus{};
};
} // namespace

wxMenu* buildInsertMenu(bool withSymbols, bool withPageItems, bool withSeparators, bool)
{
    auto* menu = new wxMenu;
    // Whether a tool went into the menu itself since its start or its last
    // separator: only then may a separator follow.
    bool toolSinceSeparator = false;
    if (withPageItems)
    {
        appendMenuItemWithBitmap(*menu, addPageId, toWx(sMenuEditAddPage), "htmlpageadd");
        appendMenuItemWithBitmap(*menu, addFolderId, toWx(sMenuEditAddFolder), "folder");
        menu->AppendSeparator();
    }

    GroupSubmenus groups(*menu);
    const kem::core::array<SToolbarPaletteEntry>& entries = getToolPaletteEntries();
    // Skipped rows count too, because the command id is 6130 + row: the text tool in row 2 gets
    // 6132 although it is the first tool in the menu.
    for (kem::u32 row = 0; row < toolPaletteRowCount(); ++row)
    {
        const SToolbarPaletteEntry& entry = entries[row];
        if (entry.typeCode == toolPagingType || entry.typeCode == ElementType::Unknown)
            continue;
        if (entry.typeCode == toolSeparatorType)
        {
            if (!withSeparators)
                continue;
            // With the present table, row 1 gives no separator because no tool precedes it, and
            // row 17 gives one after the named anchor. Row 25 gives none again: the form tools
            // since row 17 went into their submenu and left toolSinceSeparator false.
            if (entry.group != EToolGroupMenu)
                groups.of(entry.group).AppendSeparator();
            else if (toolSinceSeparator)
            {
                menu->AppendSeparator();
                toolSinceSeparator = false;
            }
            continue;
        }
        wxMenu& target = groups.of(entry.group);
        // The item goes into target, so the Enable call below must address the same menu.
        appendMenuItemWithBitmap(target, toolCommandId(row), toWx(entry.label), entry.icon);
        // No update-UI rule covers the tools: classes are registered at
        // start-up, before any menu is built.
        if (!isToolAvailable(entry.typeCode))
            target.Enable(toolCommandId(row), false);
        if (entry.group == EToolGroupMenu)
            toolSinceSeparator = true;
    }

    if (withSymbols)
    {
        // The flag keeps this from doubling a separator that already ends the menu's own tools. In
        // the present table IFrame (row 29) sets it last, so the symbols are parted off.
        if (toolSinceSeparator)
            menu->AppendSeparator();
        menu->Append(wxID_ANY, toWx(sMenuInsertSpecialSymbol), buildSymbolMenu(), wxEmptyString);
    }
    return menu;
}

wxMenu* buildSymbolMenu()
{
    static const SSymbolRow rows[] = {
        {6031, &sMenuInsertSpecialSymbolEuro},
        {6032, &sMenuInsertSpecialSymbolYen},
        {6033, &sMenuInsertSpecialSymbolCopy},
        {6034, &sMenuInsertSpecialSymbolTrade},
        {6035, &sMenuInsertSpecialSymbolReg},
        {6036, &sMenuInsertSpecialSymbolBullet},
        {6037, &sMenuInsertSpecialSymbolArrowDown},
        {6038, &sMenuInsertSpecialSymbolMenu},
        {6039, &sMenuInsertSpecialSymbolNonBreakingSpace},
    };
    constexpr int nonBreakingSpaceId = 6039;
    auto* menu = new wxMenu;
    for (const SSymbolRow& row : rows)
    {
        // The toolkit shows text after a tab only when it names a shortcut
        // key, so the name follows the character after a space.
        const char16_t character = row.id == nonBreakingSpaceId ? u' ' : specialCharacterForMenuId(row.id);
        // The no-break space would be invisible anyway, so its row starts with two plain spaces
        // before the name.
        kem::core::stringw text;
        text.append(character);
        text.append(u" ");
        text.append(*row.name);
        appendMenuItemWithBitmap(*menu, row.id, toWx(text), nullptr);
    }
    return menu;
}

wxMenu* buildLineHeightMenu()
{
    static const SMenuRow rows[] = {
        {6040, &sTextFormatLineHeight1x, nullptr},
        {6041, &sTextFormatLineHeight15x, nullptr},
        {6042, &sTextFormatLineHeight2x, nullptr},
        {6043, &sTextFormatLineHeightCustom, nullptr},
    };
    return menuOf(rows);
}

wxMenu* buildTextFloatMenu()
{
    // Check items are independent of each other in wxWidgets, unlike radio items: nothing here
    // ticks one or keeps the three exclusive.
    static const SMenuRow rows[] = {
        {6044, &sFloatStyleNone, nullptr},
        {6045, &sFloatStyleLeft, nullptr},
        {6046, &sFloatStyleRight, nullptr},
    };
    return menuOf(rows, wxITEM_CHECK);
}

wxMenu* buildTableEditMenu()
{
    // Eleven commands in blocks of four, three and four, parted by the rows with a null text.
    static const SMenuRow rows[] = {
        {tablecmd::insertRowAbove, &sTableEditInsertRowAbove, "tableedit_insert_row_above"},
        {tablecmd::insertRowBelow, &sTableEditInsertRowBelow, "tableedit_insert_row_below"},
        {tablecmd::insertColumnLeft, &sTableEditInsertColumnLeft, "tableedit_insert_column_left"},
        {tablecmd::insertColumnRight, &sTableEditInsertColumnRight, "tableedit_insert_column_right"},
        {0, nullptr, nullptr},
        {tablecmd::deleteColumn, &sTableEditInsertDeleteColumn, "tableedit_delete_column"},
        {tablecmd::deleteRow, &sTableEditInsertDeleteRow, "tableedit_delete_row"},
        {tablecmd::deleteTable, &sTableEditDeleteAll, "edit_delete"},
        {0, nullptr, nullptr},
        {tablecmd::splitCellVertically, &sTableEditSplitCellVertically, nullptr},
        {tablecmd::splitCellHorizontally, &sTableEditSplitCellHorizontally, nullptr},
        {tablecmd::mergeCells, &sTableEditMergeCells, nullptr},
        {tablecmd::makeSameHeight, &sTableEditMakeSameHeight, nullptr},
    };
    return menuOf(rows);
}
