#pragma once

#include <wx/eventfilter.h>

class wxPropertyGrid;

// Keeps what the user typed into a grid's open row when they go elsewhere
// without Return: before any command (a menu item, a shortcut, a tool, a
// context menu), a closing window or a click outside the grid is handled,
// the row's text is committed as the grid commits it on Return. Without it
// the command ran first and the rows it rebuilt dropped the text. Installed
// for the life of the grid's window; the grid must outlive it.
class OpenRowKeeper : public wxEventFilter
{
public:
    explicit OpenRowKeeper(wxPropertyGrid& grid);
    ~OpenRowKeeper() override;
    OpenRowKeeper(const OpenRowKeeper&) = delete;
    OpenRowKeeper& operator=(const OpenRowKeeper&) = delete;

    // Commits the open row's changed text; false when the row did not take
    // it (the grid then keeps the row open with the text and says why).
    bool commit();

    int FilterEvent(wxEvent& event) override;

private:
    bool leavesTheRow(const wxEvent& event) const;

    wxPropertyGrid& grid;
    bool committing = false;
};
