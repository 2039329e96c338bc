#pragma once

#include "core/text/kemString.h"

#include <wx/dialog.h>

class wxStaticText;
class wxTextCtrl;

// A plain editor for code: one multi-line text field, OK (5100) and Cancel
// (5101). It changes nothing itself; the caller puts the text in and reads it
// back after OK. Its size is remembered for the rest of the run (not saved);
// it never becomes smaller than the field and the buttons need.
class WebCodeEditorDialog : public wxDialog
{
public:
    // title may be null (an empty title); a note, when not empty, stands
    // above the field.
    WebCodeEditorDialog(wxWindow* parent, const char16_t* title, const kem::core::stringw& note = {});
    ~WebCodeEditorDialog() override;

    void setText(const kem::core::stringw& text);
    kem::core::stringw getText() const;
    wxTextCtrl* getTextControl() const { return text; }
    // The note's line; null without a note.
    wxStaticText* getNote() const { return noteText; }

private:
    wxTextCtrl* text = nullptr;
    wxStaticText* noteText = nullptr;
};
