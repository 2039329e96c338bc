#include "app/crash/CrashMessageDialog.h"

#include "ui/widgets/DialogLayout.h"

#include <wx/artprov.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <vector>

namespace
{
// The field shows the whole message without scrolling where the display
// holds it: as wide as its longest line and as high as its lines, plus the
// field's own margins, but never wider than a readable column or the
// display, nor higher than most of the display. A longer line wraps (a long
// report path in the middle of its letters), and lines beyond scroll.
wxSize sizeForWholeText(wxTextCtrl& field, const wxString& text)
{
    std::vector<int> widths;
    int lineHeight = 0;
    wxStringTokenizer parts(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (parts.HasMoreTokens())
    {
        const wxString line = parts.GetNextToken();
        const wxSize extent = field.GetTextExtent(line.empty() ? wxString("M") : line);
        widths.push_back(extent.x);
        lineHeight = std::max(lineHeight, extent.y);
    }
    const int displayIndex = wxDisplay::GetFromWindow(&field);
    const wxRect display = wxDisplay(displayIndex == wxNOT_FOUND ? 0u : static_cast<unsigned>(displayIndex))
                               .GetClientArea();
    const int column = std::max(field.FromDIP(200), std::min(field.FromDIP(640), display.width - field.FromDIP(160)));
    const int widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    const int width = std::min(widest, column);
    int lines = 0;
    for (const int w : widths)
        lines += std::max(1, (w + width - 1) / std::max(1, width));
    const int height = std::min(lines * lineHeight, display.height * 2 / 3);
    return {width + field.FromDIP(16), height + field.FromDIP(12)};
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CrashMessageDialog, wxDialog)
    EVT_CHAR_HOOK(CrashMessageDialog::onCharHook)
wxEND_EVENT_TABLE()
// clang-format on

CrashMessageDialog::CrashMessageDialog(const wxString& caption, const wxString& message)
    : wxDialog(nullptr, wxID_ANY, caption), Message(message)
{
    auto* icon =
        new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmapBundle(wxART_INFORMATION, wxART_MESSAGE_BOX));
    MessageField = new wxTextCtrl(this, wxID_ANY, message, wxDefaultPosition, wxDefaultSize,
                                  wxTE_MULTILINE | wxTE_READONLY | wxTE_BESTWRAP | wxBORDER_NONE);
    MessageField->SetBackgroundColour(GetBackgroundColour());
    MessageField->SetMinSize(sizeForWholeText(*MessageField, message));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(icon, 0, wxALL, dialogBorder);
    row->Add(MessageField, 1, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, dialogBorder);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    addButtonRow(*column, createButtonRow(*this, SecondButton::None));
    SetSizerAndFit(column);
    CentreOnScreen();
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetFocus();
}

void CrashMessageDialog::onCharHook(wxKeyEvent& event)
{
    const bool copy =
        event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'C' || event.GetKeyCode() == WXK_INSERT);
    if (!copy)
    {
        event.Skip();
        return;
    }
    const wxString selected = MessageField->GetStringSelection();
    copyToClipboard(selected.empty() ? Message : selected);
}

void CrashMessageDialog::copyToClipboard(const wxString& text)
{
    if (!wxTheClipboard->Open())
        return;
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
    wxTheClipboard->Flush();
}
