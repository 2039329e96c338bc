/*
 * Draws the notebook's tab strip in plain colours, on top of the fonts, colours, bitmaps and sizes
 * the generic art holds. DrawTab works in a fixed order: measure, clip, fill, outline, then icon,
 * caption and close button, as each step paints over the one before. It also reports the
 * rectangles of the tab and its button to the caller.
 */
#include "ui/view/OwnFlatTabArt.h"

#include <wx/aui/auibook.h>
#include <wx/control.h>
#include <wx/dc.h>
#include <wx/settings.h>

namespace
{
// The caption shortened with "..." to fit width, as the generic art shortens
// its captions.
wxString chopCaption(const wxDC& dc, const wxString& caption, int width)
{
    // Measures with the font currently set in dc, so the caller must select the caption's font
    // first.
    return wxControl::Ellipsize(caption, dc, wxELLIPSIZE_END, width, wxELLIPSIZE_FLAGS_NONE);
}
} // namespace

wxAuiTabArt* OwnFlatTabArt::Clone()
{
    // Starts from the base class's defaults; no state of this object is copied.
    return new OwnFlatTabArt;
}

void OwnFlatTabArt::DrawBackground(wxDC& dc, wxWindow*, const wxRect& rect)
{
    // One pixel larger on every side, so no outline shows at the edges.
    dc.SetBrush(wxBrush(m_baseColour));
    // The pen stays as the caller set it; its outline falls on the extra ring outside rect.
    dc.DrawRectangle(rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2);
}

void OwnFlatTabArt::DrawTab(wxDC& dc, wxWindow* window, const wxAuiNotebookPage& page, const wxRect& inRect,
                            int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect, int* xExtent)
{
    const int height = m_tabCtrlHeight;
    const int tabHeight = height - 3;
    const bool bottom = (m_flags & wxAUI_NB_BOTTOM) != 0;

    // An empty caption measures as "Xj": the text would otherwise have no
    // height, and the tab no place for it.
    const wxString measured = page.caption.empty() ? wxString("Xj") : page.caption;
    wxCoord selectedWidth = 0;
    wxCoord selectedHeight = 0;
    wxCoord normalWidth = 0;
    wxCoord normalHeight = 0;
    dc.SetFont(m_selectedFont);
    dc.GetTextExtent(measured, &selectedWidth, &selectedHeight);
    dc.SetFont(m_normalFont);
    dc.GetTextExtent(measured, &normalWidth, &normalHeight);
    const wxSize tabSize = GetTabSize(dc, window, page.caption, page.bitmap, page.active, closeButtonState, xExtent);
    const int tabWidth = tabSize.x;

    const int tabX = inRect.x;
    // Tabs stand on the lower edge of inRect: with y 0, inRect height 30 and strip height 28,
    // tabHeight is 25 and tabY 5.
    const int tabY = inRect.y + inRect.height - tabHeight;
    // Measuring changed the font; chopCaption and DrawText below both depend on the one set here.
    dc.SetFont(page.active ? m_selectedFont : m_normalFont);
    const int textHeight = page.active ? selectedHeight : normalHeight;

    // A tab reaching past inRect is cut at its right edge: 130 wide in a rectangle of 100 clips to
    // 100. The extra pixel below leaves room for the right border at x + tabWidth.
    int clipWidth = tabWidth;
    if (tabX + clipWidth > inRect.x + inRect.width)
        clipWidth = inRect.x + inRect.width - tabX;
    dc.SetClippingRegion(tabX, tabY, clipWidth + 1, tabHeight);

    const int x = tabX;
    const int y = tabY;
    // Points 0 and 5 are the ends on the page's side and point 1 lies towards the outer side; the
    // centring and the opened edge below rely on this order.
    wxPoint outline[6];
    if (bottom)
    {
        outline[0] = wxPoint(x, y);
        outline[1] = wxPoint(x, y + height - 6);
        outline[2] = wxPoint(x + 2, y + height - 4);
        outline[3] = wxPoint(x + tabWidth - 2, y + height - 4);
        outline[4] = wxPoint(x + tabWidth, y + height - 6);
        outline[5] = wxPoint(x + tabWidth, y);
    }
    else
    {
        outline[0] = wxPoint(x, y + height - 4);
        outline[1] = wxPoint(x, y + 2);
        outline[2] = wxPoint(x + 2, y);
        outline[3] = wxPoint(x + tabWidth - 2, y);
        outline[4] = wxPoint(x + tabWidth, y + 2);
        outline[5] = wxPoint(x + tabWidth, y + height - 4);
    }
    const int drawnY = outline[1].y;
    // Negative for bottom tabs, yet drawnY + drawnHeight / 2 is the middle either way. With y 5
    // and height 28, a top tab gives 7 + 22 / 2 = 18, a bottom tab 27 - 22 / 2 = 16.
    const int drawnHeight = outline[0].y - drawnY;

    if (page.active)
    {
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        dc.SetPen(wxPen(face));
        dc.SetBrush(wxBrush(face));
        dc.DrawRectangle(x + 1, y + 1, tabWidth - 1, height - 4);
    }
    else
    {
        dc.SetPen(wxPen(m_activeColour));
        dc.SetBrush(wxBrush(m_activeColour));
        dc.DrawRectangle(x + 1, y + 1, tabWidth - 1, height - 5);
    }

    dc.SetPen(m_borderPen);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The transparent brush keeps the fill. The polygon closes itself from point 5 to point 0,
    // which draws the edge towards the page.
    dc.DrawPolygon(6, outline);

    // The active tab opens into the page below it: its edge towards the
    // page is drawn over in the background colour.
    if (page.active)
    {
        dc.SetPen(bottom ? wxPen(m_baseColour.ChangeLightness(170)) : m_baseColourPen);
        // Starts one pixel in and, as DrawLine leaves out its end point, spares the border pixels
        // at both sides.
        dc.DrawLine(outline[0].x + 1, outline[0].y, outline[5].x, outline[5].y);
    }

    const bool closeHidden = closeButtonState == wxAUI_BUTTON_STATE_HIDDEN;
    // Measured from the active bitmap in every visible state, so the caption's room does not
    // change when the button lights up.
    const int closeWidth = closeHidden ? 0 : m_activeCloseBmp.GetBitmapFor(window).GetLogicalSize().x;

    int textX = x + 8;
    if (page.bitmap.IsOk())
    {
        const wxBitmap bitmap = page.bitmap.GetBitmapFor(window);
        const wxSize size = bitmap.GetLogicalSize();
        dc.DrawBitmap(bitmap, x + 8, drawnY + drawnHeight / 2 - size.y / 2, true);
        textX = x + 8 + size.x + 3;
    }
    // In a tab 120 wide with a 16 pixel icon and a 16 pixel button, the text starts at 27 and gets
    // 77.
    const wxString text = chopCaption(dc, page.caption, tabWidth - (textX - x) - closeWidth);
    dc.DrawText(text, textX, drawnY - 1 + drawnHeight / 2 - textHeight / 2);

    if (!closeHidden)
    {
        const bool lit = closeButtonState == wxAUI_BUTTON_STATE_HOVER || closeButtonState == wxAUI_BUTTON_STATE_PRESSED;
        const wxBitmap bitmap = (lit ? m_activeCloseBmp : m_disabledCloseBmp).GetBitmapFor(window);
        int buttonX = x + tabWidth - closeWidth - 1;
        int buttonY = (bottom ? 1 : tabY - 1) + height / 2 - bitmap.GetLogicalSize().y / 2;
        if (closeButtonState == wxAUI_BUTTON_STATE_PRESSED)
        {
            ++buttonX;
            ++buttonY;
        }
        dc.DrawBitmap(bitmap, buttonX, buttonY, true);
        // Includes the one pixel shift of a pressed button. While the button is hidden the
        // caller's rectangle is left untouched.
        if (outButtonRect)
            *outButtonRect = wxRect(buttonX, buttonY, closeWidth, height);
    }

    // The full tab width, even where drawing was clipped.
    if (outTabRect)
        *outTabRect = wxRect(tabX, tabY, tabWidth, height);
    dc.DestroyClippingRegion();
}
