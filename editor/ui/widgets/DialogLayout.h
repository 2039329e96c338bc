#pragma once

class wxDialog;
class wxSizer;
class wxWindow;

// The space around and between the parts of every small dialog, in pixels.
inline constexpr int dialogBorder = 10;

// The last steps every small dialog of the program takes: automatic layout,
// the sizer installed (the window owns it), size and minimum size from the
// sizer, centred on the parent.
void finishDialogLayout(wxDialog& dialog, wxSizer* top);

// The row of OK (5100) and Cancel (5101) that ends the program's plain
// dialogs, in the desktop's order (on GNOME Cancel, then OK at the right);
// both buttons named "button", OK the default. The caller adds the sizer to
// its layout.
wxSizer* createOkCancelRow(wxWindow* dialog);
