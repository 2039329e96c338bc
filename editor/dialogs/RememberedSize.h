#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// The size the last dialog of one kind closed at in this run (never saved),
// in device-independent pixels: the next dialog of that kind opens at it.
class RememberedSize
{
public:
    // Gives window the remembered size or, before any dialog of the kind
    // closed, first (device-independent); the default first leaves the
    // window's own size.
    void restore(wxWindow& window, const wxSize& first = wxDefaultSize) const;
    // Keeps window's size for the next dialog.
    void keep(const wxWindow& window);

    // (-1, -1) until a dialog of the kind closed.
    wxSize get() const { return Size; }
    void forget() { Size = wxSize(-1, -1); }

private:
    wxSize Size{-1, -1};
};
