#pragma once

#include <wx/dialog.h>

// A question whose one answer goes ahead with something that cannot be taken
// back (writing over a file): the message, then Cancel and the caller's
// label for going ahead, in the desktop's order (Cancel on the left, the
// answer that acts on the right). Cancel is the default, as are Escape and
// the close box. Built on the caller's stack; ShowModal answers wxID_OK for
// going ahead, wxID_CANCEL otherwise.
class ProceedOrCancelDialog : public wxDialog
{
public:
    // Null texts count as empty.
    ProceedOrCancelDialog(wxWindow* parent, const wxString& message, const char16_t* title,
                          const char16_t* proceedLabel);
};
