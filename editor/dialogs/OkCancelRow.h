#pragma once

class wxSizer;
class wxWindow;

// The row of OK (5100) and Cancel (5101) that ends the program's plain
// dialogs, Cancel 10 px right of OK; both buttons named "button". The caller
// adds the sizer to its layout.
wxSizer* createOkCancelRow(wxWindow* dialog);
