#pragma once

#include <wx/event.h>

// Pushed onto a property grid, it leaves the keys held with Ctrl or Alt to
// the window's menus (their shortcuts and mnemonics), all but the grid's own
// clipboard and moving keys. The bare grid, which has the keyboard once a
// value typed into a row is committed and the rows are built anew, takes
// every key it is given: Ctrl+S pressed then would save nothing.
class MenuKeysPassThrough : public wxEvtHandler
{
public:
    bool ProcessEvent(wxEvent& event) override;
};
