/*
 * Builds the main window's menu bar from constant tables. Each table is a flat list in which a
 * submenu entry and its matching end enclose the nested items; one recursive walk turns the list
 * into wxMenu objects. A plain command entry carries just an id, and its text, bitmap and item
 * kind come from the command table. The page editor's menus come from the caller's builders,
 * called while the bar is being put together. Each menu passes to the menu or bar it is appended
 * to, so the finished bar owns them all.
 */
#include "app/MainMenuBar.h"

#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "core/UiTexts.h"
#include "render/wx/WxText.h"
#include "ui/NamedBitmaps.h"

#include <wx/bmpbndl.h>
#include <wx/menu.h>

#include <span>
#include <vector>

namespace
{
using namespace kem::texts;
using kem::render::toWx;

constexpr int menuIconSize = 16;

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

// The text field points at the title variable, not at the characters, so the title is read when
// the menu is built. It stays null for commands, separators and ends, whose cases in fill never
// read it.
struct SEntry
{
    EEntry what;
    int id = 0;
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

// The move entries use ids 6062 to 6065, which the main window routes; the page editor handles its
// own set, 6051 to 6054.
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

// What the page editor's Insert menu starts with; the menu without it.
constexpr SEntry insertMenuFallback[] = {
    command(cmdid::addPage), command(cmdid::addFolder),
};

// Preview and the two publish commands also stand in the File menu under the same ids, so one
// handler and one state rule serve both places.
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
    // An id listed in a menu table needs a command row with a text, because both pointers are used
    // directly here.
    const SCommand* row = findCommand(id);
    const wxItemKind kind = row->kind == ECommandKind::check ? wxITEM_CHECK : wxITEM_NORMAL;
    appendMenuItemWithBitmap(menu, id, toWx(*row->text), row->menuBitmap, kind);
}

void appendBuilt(wxMenu& menu, const std::function<wxMenu*()>& builder, const char16_t* title)
{
    // AppendSubMenu takes over the menu the builder returns, so a builder must make a new one on
    // each call.
    if (builder)
        menu.AppendSubMenu(builder(), toWx(title));
}

// Fills the menu from the entries; returns the index after the entries it
// used (the one after a closing `end` of a submenu).
std::size_t fill(wxMenu& menu, std::span<const SEntry> entries, std::size_t at, const SMainMenuBuilders& builders)
{
    while (at < entries.size())
    {
        // The index moves on before the switch, so a nested call starts at the entry after its
        // submenu entry.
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
            // The nested call consumes the submenu's entries and its end. In the File table the
            // submenu entry has index 8, the call starts at 9, meets the end at 12 and returns 13,
            // where Reload Images follows.
            at = fill(*sub, entries, at, builders);
            menu.AppendSubMenu(sub, toWx(*entry.text));
            break;
        }
        case EEntry::end:
            return at;
        case EEntry::recentFiles:
            // This form of Append gives the item its own id; AppendSubMenu would assign an
            // arbitrary one, and the item could not be found by cmdid::openRecent.
            menu.Append(entry.id, toWx(*entry.text), new wxMenu);
            break;
        case EEntry::tableEdit:
            appendBuilt(menu, builders.tableEditMenu, *entry.text);
            break;
        case EEntry::lineHeight:
            appendBuilt(menu, builders.lineHeightMenu, *entry.text);
            break;
        case EEntry::textFloat:
            appendBuilt(menu, builders.textFloatMenu, *entry.text);
            break;
        }
    }
    return at;
}

wxMenu* menuOf(std::span<const SEntry> entries, const SMainMenuBuilders& builders)
{
    auto* menu = new wxMenu;
    fill(*menu, entries, 0, builders);
    return menu;
}
} // namespace

void appendMenuItemWithBitmap(wxMenu& menu, int id, const wxString& text, const char* bitmapName, wxItemKind kind)
{
    auto* item = new wxMenuItem(&menu, id, text, wxEmptyString, kind);
    if (bitmapName)
    {
        // Drawn at the screen's scale too, so the icon stays sharp on HiDPI.
        const wxBitmapBundle picture = getNamedBitmapBundle(bitmapName, menuIconSize);
        // The toolkit shows the bitmap only when it is set before the item
        // is appended.
        if (picture.IsOk())
            item->SetBitmap(picture);
    }
    // The menu owns the item from here on.
    menu.Append(item);
}

wxMenuBar* buildMainMenuBar(const SMainMenuBuilders& builders)
{
    auto* bar = new wxMenuBar;
    // The order of the Append calls sets the menu positions, and callers rely on File being at 0.
    bar->Append(menuOf(fileMenu, builders), toWx(sMenuFile));
    bar->Append(menuOf(editMenu, builders), toWx(sMenuEdit));
    bar->Append(menuOf(viewMenu, builders), toWx(sMenuView));
    bar->Append(builders.insertMenu ? builders.insertMenu() : menuOf(insertMenuFallback, builders), toWx(sMenuInsert));
    bar->Append(menuOf(publishMenu, builders), toWx(sMenuPublish));
    bar->Append(menuOf(helpMenu, builders), toWx(sMenuHelp));
    return bar;
}
