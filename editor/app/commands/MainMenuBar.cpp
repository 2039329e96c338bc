/*
 * Builds the main menu bar by interpreting constant entry tables, one for each menu except Insert,
 * which comes ready-made from buildInsertMenu. menuOf starts fill on a table, and fill calls
 * itself for each nested submenu and looks up commands in the command table through appendCommand.
 * Texts are read and converted while the bar is built, so a language has to be in place before
 * that, and a later change does not reach an existing bar.
 */
#include "app/commands/MainMenuBar.h"

#include "app/commands/CommandIds.h"
#include "app/commands/CommandTable.h"
#include "core/text/UiTexts.h"
#include "render/wx/WxText.h"
#include "ui/palette/EditorMenus.h"
#include "ui/widgets/MenuItemWithBitmap.h"

#include <wx/menu.h>

#include <span>
#include <vector>

namespace
{
using namespace kem::texts;
using kem::render::toWx;

// Each kind needs a case in fill, whose switch has no default: an entry of an unhandled kind would
// add nothing to the menu.
enum class EEntry
{
    command, // the command row's text, bitmap and kind
    separator,
    submenu, // opens a submenu titled `text`, up to the matching end
    end,
    recentFiles, // the Open Recent File submenu under its own id
    tableEdit,   // the page editor's submenus, titled `text`
    lineHeight,
    textFloat,
};

// Which fields count depends on the kind: a command uses only id, recentFiles uses id and text,
// the other submenu kinds use only text, and separator and end use neither.
struct SEntry
{
    EEntry what;
    int id = 0;
    // The address of the text variable is a constant even though the text is not, which lets the
    // tables be constexpr.
    const char16_t* const* text = nullptr;
};

constexpr SEntry command(int id)
{
    return {EEntry::command, id};
}
constexpr SEntry separator{EEntry::separator};
constexpr SEntry end{EEntry::end};
constexpr SEntry submenu(const char16_t* const* title)
{
    return {EEntry::submenu, 0, title};
}

// clang-format off
constexpr SEntry fileMenu[] = {
    command(cmdid::newSite), command(cmdid::open), {EEntry::recentFiles, cmdid::openRecent, &sMenuFileOpenRecent},
    separator,
    command(cmdid::save), command(cmdid::saveAs), command(cmdid::saveAsTemplate),
    separator,
    submenu(&sMenuPublish),
        command(cmdid::preview), command(cmdid::publishLocal), command(cmdid::publishInternet),
    end,
    command(cmdid::reloadImages),
    separator,
    command(cmdid::quit),
};

// The move commands up to `end` go into a nested menu. The table, line height and text float
// entries bring finished submenus and so take no `end`.
constexpr SEntry editMenu[] = {
    command(cmdid::undo), command(cmdid::redo),
    separator,
    submenu(&sMenuViewMove),
        command(cmdid::moveToFront), command(cmdid::moveToBack), command(cmdid::moveForward),
        command(cmdid::moveBackward),
    end,
    {EEntry::tableEdit, 0, &sToolNameTable},
    {EEntry::lineHeight, 0, &sTextFormatLineHeight},
    {EEntry::textFloat, 0, &sTextFloatMenuName},
    command(cmdid::textShadow), command(cmdid::boxShadow),
    separator,
    command(cmdid::editHyperlink), command(cmdid::removeHyperlink),
    separator,
    command(cmdid::cut), command(cmdid::copy), command(cmdid::paste), command(cmdid::deleteSelection),
};

constexpr SEntry viewMenu[] = {
    command(cmdid::toggleExplorer), command(cmdid::toggleProperties), command(cmdid::toggleToolset),
    command(cmdid::toggleElementBrowser),
    separator,
    command(cmdid::toggleInvisibleCharacters),
    separator,
    command(cmdid::toggleOutlines), command(cmdid::pageHtmlCode),
};

// The first three commands also stand in the File menu's publish submenu under the same ids, so a
// search of the bar by id finds only one of the two items.
constexpr SEntry publishMenu[] = {
    command(cmdid::preview), command(cmdid::publishLocal), command(cmdid::publishInternet),
    separator,
    command(cmdid::options),
};

constexpr SEntry helpMenu[] = {
    command(cmdid::openDocumentation),
    separator,
    command(cmdid::openSupport), command(cmdid::openWebsite),
    separator,
    command(cmdid::about),
};
// clang-format on

void appendCommand(wxMenu& menu, int id)
{
    // An id used in the tables must have a row with a text, as both pointers are followed without
    // a test.
    const SCommand* row = findCommand(id);
    const wxItemKind kind = row->kind == ECommandKind::check ? wxITEM_CHECK : wxITEM_NORMAL;
    // The text goes in whole, unlike a toolbar label, because wxWidgets reads the accelerator from
    // the part after the tab.
    appendMenuItemWithBitmap(menu, id, toWx(*row->text), row->menuBitmap, kind);
}

// Fills the menu from the entries; returns the index after the entries it
// used (the one after a closing `end` of a submenu).
std::size_t fill(wxMenu& menu, std::span<const SEntry> entries, std::size_t at)
{
    while (at < entries.size())
    {
        // Stepping on before the switch makes a nested fill start at the entry after its
        // `submenu`. In editMenu the submenu is entry 3 and its `end` entry 8, so the nested call
        // starts at 4 and returns 9, the table entry.
        const SEntry& entry = entries[at++];
        switch (entry.what)
        {
        case EEntry::command:
            appendCommand(menu, entry.id);
            break;
        case EEntry::separator:
            menu.AppendSeparator();
            break;
        case EEntry::submenu:
        {
            auto* sub = new wxMenu;
            at = fill(*sub, entries, at);
            menu.AppendSubMenu(sub, toWx(*entry.text));
            break;
        }
        // Ends the current level only. In a top-level table a stray `end` would drop the entries
        // after it, since menuOf ignores the returned index.
        case EEntry::end:
            return at;
        case EEntry::recentFiles:
            // Append is used here because AppendSubMenu takes no id, and this item must be
            // findable by its own.
            menu.Append(entry.id, toWx(*entry.text), new wxMenu);
            break;
        case EEntry::tableEdit:
            menu.AppendSubMenu(buildTableEditMenu(), toWx(*entry.text));
            break;
        case EEntry::lineHeight:
            menu.AppendSubMenu(buildLineHeightMenu(), toWx(*entry.text));
            break;
        case EEntry::textFloat:
            menu.AppendSubMenu(buildTextFloatMenu(), toWx(*entry.text));
            break;
        }
    }
    // Reached when the entries run out, the normal end of a top-level menu; a submenu without its
    // `end` would swallow the rest of the table.
    return at;
}

// The new menu has no owner until the caller appends it to the bar.
wxMenu* menuOf(std::span<const SEntry> entries)
{
    auto* menu = new wxMenu;
    fill(*menu, entries, 0);
    return menu;
}
} // namespace

wxMenuBar* buildMainMenuBar()
{
    auto* bar = new wxMenuBar;
    bar->Append(menuOf(fileMenu), toWx(sMenuFile));
    bar->Append(menuOf(editMenu), toWx(sMenuEdit));
    bar->Append(menuOf(viewMenu), toWx(sMenuView));
    bar->Append(buildInsertMenu(true, true, false, false), toWx(sMenuInsert));
    bar->Append(menuOf(publishMenu), toWx(sMenuPublish));
    bar->Append(menuOf(helpMenu), toWx(sMenuHelp));
    return bar;
}
