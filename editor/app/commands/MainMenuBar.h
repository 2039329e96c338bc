#pragma once

class wxMenuBar;

// The six menus of the main window: File, Edit, View, Insert, Publish, Help,
// with the page editor's table, line height and text float submenus in the
// Edit menu and its Insert menu (buildInsertMenu(true, true, false, ...)).
// The caller owns the result (usually by installing it on its frame). The
// File menu is menu 0; the Open Recent File submenu, empty here, is the
// submenu of the item cmdid::openRecent.
wxMenuBar* buildMainMenuBar();
