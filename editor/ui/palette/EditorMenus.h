#pragma once

class wxMenu;

// The page editor's menus, shared by the main menu bar and the canvas's
// context menu. Each builder returns a new menu that the caller appends (or
// deletes); item texts are the UI texts of the moment, help texts empty.

// The Insert menu: with withPageItems Add Page (6084) and Add Folder (6086)
// and a separator first; then an item per tool of the tool table (command
// 6130 + row, the row's icon), the form, code and more tools in their
// submenus; with withSeparators the table's separators where they part
// items of the menu itself; with withSymbols a separator and the text symbol
// submenu last. unused changes nothing.
wxMenu* buildInsertMenu(bool withSymbols, bool withPageItems, bool withSeparators, bool unused);

// The text symbols 6031 to 6039, each its character and its name.
wxMenu* buildSymbolMenu();

// The line heights 6040 to 6043: 1x, 1.5x, 2x, custom.
wxMenu* buildLineHeightMenu();

// Check items 6044 to 6046: float none, left, right.
wxMenu* buildTextFloatMenu();

// The table commands (ui/canvas/TableCommandIds.h).
wxMenu* buildTableEditMenu();
