#include "ui/properties/OpenRowKeeper.h"

#include <wx/menu.h>
#include <wx/propgrid/propgrid.h>
#include <wx/toplevel.h>

namespace
{
// The top-level window an event comes from: a window's, or a menu's (the
// frame of its menu bar, or the window it popped up over); null when it
// tells none.
wxWindow* topWindowOf(wxObject* source)
{
    if (auto* window = dynamic_cast<wxWindow*>(source))
        return wxGetTopLevelParent(window);
    if (auto* menu = dynamic_cast<wxMenu*>(source); menu && menu->GetWindow())
        return wxGetTopLevelParent(menu->GetWindow());
    return nullptr;
}
} // namespace

OpenRowKeeper::OpenRowKeeper(wxPropertyGrid& grid) : grid(grid)
{
    wxEvtHandler::AddFilter(this);
}

OpenRowKeeper::~OpenRowKeeper()
{
    wxEvtHandler::RemoveFilter(this);
}

bool OpenRowKeeper::commit()
{
    if (committing || !grid.GetSelection() || !grid.GetEditorControl() || !grid.IsEditorsValueModified())
        return true;
    // The commit's own change event rebuilds views and may show a message:
    // the events that come meanwhile find nothing more to commit.
    committing = true;
    const bool taken = grid.CommitChangesFromEditor();
    committing = false;
    return taken;
}

bool OpenRowKeeper::leavesTheRow(const wxEvent& event) const
{
    const wxEventType type = event.GetEventType();
    const bool command = type == wxEVT_MENU || type == wxEVT_CLOSE_WINDOW;
    const bool click = type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN ||
                       type == wxEVT_LEFT_DCLICK || type == wxEVT_RIGHT_DCLICK;
    if (!command && !click)
        return false;
    // What other windows do (a dialog the row opened, the message a refused
    // value shows) leaves the row open.
    wxWindow* top = topWindowOf(event.GetEventObject());
    if (top && top != wxGetTopLevelParent(&grid))
        return false;
    if (command)
        return true;
    // Clicks into the grid itself: the grid commits the row as it moves on.
    for (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()); window; window = window->GetParent())
        if (window == &grid)
            return false;
    return true;
}

int OpenRowKeeper::FilterEvent(wxEvent& event)
{
    if (leavesTheRow(event))
        commit();
    return Event_Skip;
}
