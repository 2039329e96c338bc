#pragma once

#include <wx/defs.h>

class wxMenu;
class wxString;

// Appends an item with an empty help string; with a bitmap name, the item
// shows that named bitmap at 16 x 16 (none when the picture is missing).
void appendMenuItemWithBitmap(wxMenu& menu, int id, const wxString& text, const char* bitmapName,
                              wxItemKind kind = wxITEM_NORMAL);
