#pragma once

class wxString;
class wxSizer;
class wxWindow;

// Adds the text of a message to top, one border all round: its lines broken
// where they would be wider than a readable width or than the display that
// shows the window's parent (or the window) allows, at a blank where there is
// one, else after a '/', else where the line is full (a long path has no
// blank). One static text per line shown; joined, their labels give each line
// of the message back whole, since a line broken at blanks keeps them at its
// end. A text taller than the display leaves room for scrolls in a pane of
// its own. The message's empty lines stand as one line of space.
void addMessageText(wxWindow& window, wxSizer& top, const wxString& message);
