#pragma once

class wxWindow;

// Tells the user text in a message with an OK button: through the program's
// own message box (IViewDialogs), which wraps a long text to the display,
// or through the toolkit's where none is registered.
void tellUser(wxWindow* parent, const char16_t* text);
