/*
 * Builds a resizable dialog around one multi-line text field and converts the text between the
 * program's strings and those of wxWidgets on its way in and out. The constructor lays out the
 * optional note, the field and the buttons, then applies the size that the destructor of an
 * earlier dialog left in a shared variable. setText and getText go straight to the field, so no
 * second copy of the code is held.
 */
#include "dialogs/WebCodeEditorDialog.h"

#include "dialogs/RememberedSize.h"
#include "render/wx/WxText.h"
#include "ui/widgets/DialogLayout.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
RememberedSize codeEditorSize;

// Small enough for any screen, large enough for a few lines of code and the
// buttons.
constexpr int minimumCodeWidth = 200;
constexpr int minimumCodeHeight = 80;
} // namespace

WebCodeEditorDialog::WebCodeEditorDialog(wxWindow* parent, const char16_t* title, const kem::core::stringw& note)
    : wxDialog(parent, wxID_ANY, kem::render::toWx(title ? title : u""), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog")
{
    text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_RICH | wxTE_NOHIDESEL, wxDefaultValidator, "text");
    text->SetMinSize(FromDIP(wxSize(minimumCodeWidth, minimumCodeHeight)));

    auto* top = new wxBoxSizer(wxVERTICAL);
    if (!note.empty())
    {
        noteText = new wxStaticText(this, wxID_ANY, kem::render::toWx(note), wxDefaultPosition, wxDefaultSize, 0,
                                    "staticText");
        // Wrapped at twice the field's minimum width, 400 device-independent pixels, so that a
        // long note grows downwards and does not raise the window's minimum width.
        noteText->Wrap(FromDIP(minimumCodeWidth * 2));
        top->Add(noteText, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, dialogBorder);
    }
    top->Add(text, 1, wxEXPAND | wxALL, dialogBorder);
    addSeparatorLine(*this, *top);
    addButtonRow(*top, createButtonRow(*this));
    SetSizer(top);
    // Without a minimum the window could be dragged down to nothing,
    // hiding the buttons and the text.
    SetMinClientSize(top->GetMinSize());
    codeEditorSize.restore(*this, wxSize(400, 250));
    // Centred after the size is restored; the other way round the window would end up off centre.
    Centre(wxBOTH);
    text->SetFocus();
}

WebCodeEditorDialog::~WebCodeEditorDialog()
{
    codeEditorSize.keep(*this);
}

void WebCodeEditorDialog::setText(const kem::core::stringw& code)
{
    text->SetValue(kem::render::toWx(code));
}

kem::core::stringw WebCodeEditorDialog::getText() const
{
    return kem::render::fromWx(text->GetValue());
}
