#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"
#include "model/tree/ElementTypeCodes.h"

#include <wx/bmpbndl.h>
#include <wx/font.h>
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
    // What each paint would otherwise work out again for every row.
    struct SRowPaintCache
    {
        // The label's height in measuredFont (a text layout each); -1 until
        // painted.
        int labelHeight = -1;
        // The greyed picture of a tool not available, made at disabledScale.
        wxBitmap disabled;
        double disabledScale = 0;
    };

    void buildItems();
    int scrollOffsetY() const;
    int labelHeight(wxDC& dc, std::size_t row, const wxString& label);
    wxBitmap disabledPicture(std::size_t row);

    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeaveWindow(wxMouseEvent& event);

    std::vector<SPaletteItem> items;
    std::vector<SRowPaintCache> rowCache;
    wxFont measuredFont;
    bool mouseInside = false;
    int mouseX = 0;
    int mouseY = 0;
    kem::core::stringw hoverTooltip;
    kem::core::stringw shownTooltip;
    int iconSize = 16;
    int rowHeight = 20;

    wxDECLARE_EVENT_TABLE();
};
