#pragma once

class wxDialog;
class wxSizer;

// The space around and between the parts of every small dialog, in pixels.
inline constexpr int dialogBorder = 10;

// The last steps every small dialog of the program takes: automatic layout,
// the sizer installed (the window owns it), size and minimum size from the
// sizer, centred on the parent.
void finishDialogLayout(wxDialog& dialog, wxSizer* top);
