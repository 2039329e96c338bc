#pragma once

class wxDialog;
class wxSizer;
class wxWindow;

// The space around and between the parts of every dialog of the program, in
// pixels (the toolkit's pixels are already device-independent on GTK).
inline constexpr int dialogBorder = 10;

// The last steps every small dialog of the program takes: automatic layout,
// the sizer installed (the window owns it), size and minimum size from the
// sizer, centred on the parent.
void finishDialogLayout(wxDialog& dialog, wxSizer* top);

// What the button row offers beside OK.
enum class SecondButton
{
    Cancel, // 5101, labelled Cancel
    No,     // 5101, labelled No: a question whose refusal is not a cancel
    None,   // OK alone
};

// The row of OK (5100) and the second button that ends the program's
// dialogs, in the desktop's order (on GNOME the second button, then OK at the
// right); the buttons named "button", OK the default. OK is the dialog's
// affirmative id; Escape and the close box act as the second button, or as
// OK without one. The caller adds the sizer with addButtonRow.
wxSizer* createButtonRow(wxDialog& dialog, SecondButton second = SecondButton::Cancel);

// The horizontal line that sets the button row off from the dialog's content,
// added to top with a border all round.
void addSeparatorLine(wxWindow& dialog, wxSizer& top);

// Adds row at the foot of top, one border from the dialog's sides and
// bottom; what stands above it keeps one border below itself.
void addButtonRow(wxSizer& top, wxSizer* row);
