#pragma once

#include <wx/defs.h>

#include <functional>

class wxMenu;
class wxMenuBar;

// The page editor's menus, which it builds for the menu bar from its own
// tables. Each builder returns a new menu that the menu bar takes over.
// Until the page editor supplies them: without an Insert builder the Insert
// menu holds Add Page and Add Folder only; without the other builders their
// submenus are left out of the Edit menu.
struct SMainMenuBuilders
{
    // buildInsertMenu(true, true, false, ...): Add Page, Add Folder, the
    // element tools (6130 + row) and the text symbol submenu.
    std::function<wxMenu*()> insertMenu;
    std::function<wxMenu*()> tableEditMenu;  // 6066-6076
    std::function<wxMenu*()> lineHeightMenu; // 6040-6043
    std::function<wxMenu*()> textFloatMenu;  // 6044-6046
};

// The six menus of the main window: File, Edit, View, Insert, Publish, Help.
// The caller owns the result (usually by installing it on its frame). The
// File menu is menu 0; the Open Recent File submenu, empty here, is the
// submenu of the item cmdid::openRecent.
wxMenuBar* buildMainMenuBar(const SMainMenuBuilders& builders);

// Appends an item with an empty help string; with a bitmap name, the item
// shows that named bitmap at 16 x 16 (none when the picture is missing).
void appendMenuItemWithBitmap(wxMenu& menu, int id, const wxString& text, const char* bitmapName,
                              wxItemKind kind = wxITEM_NORMAL);
