#include "ui/widgets/MessageText.h"

#include "ui/widgets/DialogLayout.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <vector>

namespace
{
// A width a line of a message is still read at in one sweep of the eye.
constexpr int readableWidth = 600;
// What the window's frame, the text's borders and a scroll bar take beside
// the text.
constexpr int besideTextAllowance = 80;
// What the caption, the separator line and the button row take above and
// below the text.
constexpr int besideTextHeightAllowance = 200;

wxRect displayAreaOf(const wxWindow& window)
{
    const int index = wxDisplay::GetFromWindow(&window);
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

// Where the piece of line from start on ends when it must end before full
// (the first character that does not fit): after the blanks there, after
// the last blank or '/' within the piece, or at full itself.
size_t breakBefore(const wxString& line, size_t start, size_t full)
{
    const size_t count = line.length();
    if (line[full] == ' ')
    {
        size_t end = full;
        while (end < count && line[end] == ' ')
            ++end;
        return end;
    }
    for (const wxUniChar breakAfter : {wxUniChar(' '), wxUniChar('/')})
        for (size_t at = full; at > start + 1; --at)
            if (line[at - 1] == breakAfter)
                return at;
    return std::max(full, start + 1);
}

// Appends the pieces of line (which holds no line break) that fit maxWidth
// as dc measures them.
void wrapLine(const wxString& line, int maxWidth, const wxDC& dc, std::vector<wxString>& pieces)
{
    // ends[i]: the width of the line's first i + 1 characters.
    wxArrayInt ends;
    if (line.empty() || !dc.GetPartialTextExtents(line, ends) || ends.size() != line.length())
    {
        pieces.push_back(line);
        return;
    }
    const size_t count = line.length();
    size_t start = 0;
    while (start < count)
    {
        const int before = start > 0 ? ends[start - 1] : 0;
        size_t full = start;
        while (full < count && ends[full] - before <= maxWidth)
            ++full;
        const size_t end = full == count ? count : breakBefore(line, start, full);
        pieces.push_back(line.Mid(start, end - start));
        start = end;
    }
}
} // namespace

void addMessageText(wxWindow& window, wxSizer& top, const wxString& message)
{
    const wxRect area = displayAreaOf(window.GetParent() ? *window.GetParent() : window);
    const int maxWidth = std::max(
        window.FromDIP(100), std::min(window.FromDIP(readableWidth), area.width - window.FromDIP(besideTextAllowance)));
    const int maxHeight = std::max(window.FromDIP(100), area.height - window.FromDIP(besideTextHeightAllowance));

    wxClientDC dc(&window);
    dc.SetFont(window.GetFont());
    std::vector<wxString> pieces;
    for (const wxString& line : wxSplit(message, '\n', '\0'))
        wrapLine(line, maxWidth, dc, pieces);

    const int lineHeight = dc.GetCharHeight();
    const bool scrolled = static_cast<int>(pieces.size()) * lineHeight > maxHeight;
    wxScrolledWindow* pane =
        scrolled ? new wxScrolledWindow(&window, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL) : nullptr;
    wxWindow* parent = pane ? static_cast<wxWindow*>(pane) : &window;
    auto* lines = new wxBoxSizer(wxVERTICAL);
    for (const wxString& piece : pieces)
    {
        if (piece.empty())
            lines->Add(0, lineHeight);
        else
            lines->Add(new wxStaticText(parent, wxID_ANY, wxControl::EscapeMnemonics(piece)));
    }
    if (!pane)
    {
        top.Add(lines, 0, wxALL, dialogBorder);
        return;
    }
    pane->SetSizer(lines);
    pane->SetScrollRate(0, lineHeight);
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, pane);
    pane->SetMinSize(wxSize(lines->CalcMin().x + std::max(scrollBar, 0), maxHeight));
    top.Add(pane, 0, wxALL, dialogBorder);
}
