#pragma once

#include "core/kemString.h"
#include "core/kemTypes.h"
#include "model/tree/ElementTypeCodes.h"

#include <wx/bmpbndl.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include <vector>

// The element tool palette: the tools of the tool table in a scrolled list,
// each its icon and label, the main window's current tool highlighted and
// the tool under the mouse lit. A click on a tool makes it the current tool
// through the main window (IEditorHost::onToolSelected with the row's
// command id; -1 for a click on no tool).
class ToolSetPalette : public wxScrolled<wxPanel>
{
public:
    // One shown row of the tool table.
    struct SPaletteItem
    {
        kem::core::stringw label;
        kem::core::stringw tooltip; // always empty
        wxBitmapBundle bitmap;      // null when the icon has no picture
        int commandId = 0;
        ElementTypeCode typeCode = 0;
        // In scrolled coordinates, as the last paint placed it.
        wxRect rect;
    };

    explicit ToolSetPalette(wxWindow* parent);

    // Repaints; the main window calls it after changing the current tool.
    void refresh();
    // As a click at the window point (x, y): selects the tool there through
    // the main window and repaints; a tool whose class is not registered
    // (isToolAvailable) changes nothing. The item's index, or -1 when the
    // point hits no tool (a separator or nothing).
    int selectToolAt(int x, int y);

    const std::vector<SPaletteItem>& getItems() const { return items; }
    int getRowHeight() const { return rowHeight; }

private:
    void buildItems();
    int scrollOffsetY() const;

    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeaveWindow(wxMouseEvent& event);

    std::vector<SPaletteItem> items;
    bool mouseInside = false;
    int mouseX = 0;
    int mouseY = 0;
    kem::core::stringw hoverTooltip;
    kem::core::stringw shownTooltip;
    int iconSize = 16;
    int rowHeight = 20;

    wxDECLARE_EVENT_TABLE();
};
