/*
 * Builds one window in two forms, chosen by the splash flag: a logo above a text, with a button
 * row only in the about box. The text gets the build's pointer width put into its first line
 * before it is wrapped to a width taken from the logo.
 */
#include "dialogs/AboutDialog.h"

#include "core/text/UiTexts.h"
#include "render/wx/WxText.h"
#include "ui/widgets/DialogLayout.h"
#include "ui/shell/NamedBitmaps.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <climits>

namespace
{
const wxColour splashBackground(255, 255, 255, 255);
constexpr int aboutTextHeight = 60;
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(AboutDialog, wxDialog)
    EVT_LEFT_UP(AboutDialog::onLeftUp)
wxEND_EVENT_TABLE()
// clang-format on

AboutDialog::AboutDialog(wxWindow* parent, bool splash)
    : wxDialog(parent, wxID_ANY, kem::render::toWx(kem::texts::sAppTitleShort), wxDefaultPosition, wxDefaultSize,
               splash ? wxBORDER_NONE | wxSTAY_ON_TOP : wxDEFAULT_DIALOG_STYLE)
{
    if (splash)
        SetBackgroundColour(splashBackground);

    const wxBitmapBundle logo = getNamedBitmapBundle("logo", 0);
    auto* logoWindow = new wxStaticBitmap(this, wxID_ANY, logo);
    const int logoWidth = logo.IsOk() ? logo.GetDefaultSize().GetWidth() : 0;

    wxBoxSizer* buttonRow = nullptr;
    if (!splash)
    {
        // The standard OK id brings the stock label for the empty string, and wxDialog closes
        // itself on it without a handler here.
        buttonRow = new wxBoxSizer(wxHORIZONTAL);
        buttonRow->Add(new wxButton(this, wxID_OK, wxString()), 0, 0, 0);
    }

    const kem::core::stringw text =
        aboutTextWithBuildWidth(kem::core::stringw(kem::texts::sMenuHelpAboutText), sizeof(void*) * CHAR_BIT);
    const int textWidth = splash ? logoWidth - 20 : logoWidth;
    auto* textWindow = new wxStaticText(this, wxID_ANY, kem::render::toWx(text), wxDefaultPosition,
                                        wxSize(textWidth, aboutTextHeight), wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    // The fixed height cuts off a text longer than it was made for (a fourth
    // line, a language with longer words): it grows to the wrapped text.
    textWindow->Wrap(textWidth);
    // Measured after Wrap, as the height depends on the line breaks: a text needing 45 keeps 60,
    // one needing 75 gets 75.
    textWindow->SetMinSize(wxSize(textWidth, std::max(aboutTextHeight, textWindow->GetBestSize().y)));
    if (splash)
        textWindow->SetBackgroundColour(splashBackground);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(logoWindow, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, splash ? 0 : dialogBorder);
    // The other rows have proportion 0, so spare height goes to the text, whatever the positive
    // number is.
    column->Add(textWindow, 30, wxEXPAND | wxLEFT | wxRIGHT, dialogBorder);
    if (buttonRow)
        column->Add(buttonRow, 0, wxALL | wxALIGN_RIGHT, dialogBorder);

    // Fits the dialog to its content, so it must come before Centre, which places the window by
    // its size.
    column->SetSizeHints(this);
    SetSizer(column);
    Centre(wxBOTH);
    Layout();
}

void AboutDialog::onLeftUp(wxMouseEvent&) {}

// With "Name\nv1" and 64, the break is at 4 and the size is 7, so 7 - 4 - 1 = 2 characters follow:
// the result is "Name (64 bit)\nv1". The break itself is left out of both parts because the
// inserted text brings its own. A width other than 64 reads as 32 bit.
kem::core::stringw aboutTextWithBuildWidth(const kem::core::stringw& text, int pointerBits)
{
    const kem::s32 lineBreak = text.findFirst(u'\n');
    if (lineBreak < 0)
        return text;
    kem::core::stringw result = text.subString(0, lineBreak);
    result.append(pointerBits == 64 ? u" (64 bit)\n" : u" (32 bit)\n");
    result.append(text.subString(lineBreak + 1, static_cast<kem::s32>(text.size()) - lineBreak - 1));
    return result;
}

void closeSplash(AboutDialog* dialog)
{
    if (dialog)
        dialog->Destroy();
}
