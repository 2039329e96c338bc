/*
 * Shows the tool table as a scrolled list that paints itself and turns clicks into tool commands
 * for the main window. Painting does more than draw: it places each item's rectangle, which the
 * hit test then uses, and finds the tooltip that the next mouse movement shows. The mouse handlers
 * only note the position and ask for a repaint, so highlight and tooltip follow from the paint.
 * The current tool is not kept here but read from the editor host at every paint.
 */
#include "ui/palette/ToolSetPalette.h"

#include "render/wx/WxText.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/palette/ToolPaletteEntries.h"
#include "ui/shell/NamedBitmaps.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <cstdlib>

// clang-format off
wxBEGIN_EVENT_TABLE(ToolSetPalette, wxPanel)
    EVT_PAINT(ToolSetPalette::onPaint)
    EVT_LEFT_DOWN(ToolSetPalette::onLeftDown)
    EVT_MOTION(ToolSetPalette::onMotion)
    EVT_LEAVE_WINDOW(ToolSetPalette::onLeaveWindow)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// Of two text colours, the one that differs more in brightness from fill.
wxColour readableOn(const wxColour& fill, const wxColour& first, const wxColour& second)
{
    // The usual luma weights times 1000, to stay in whole numbers: white gives 255000, which fits
    // an int easily.
    const auto brightness = [](const wxColour& c) { return 299 * c.Red() + 587 * c.Green() + 114 * c.Blue(); };
    // On equal distance the first colour wins.
    return std::abs(brightness(first) - brightness(fill)) >= std::abs(brightness(second) - brightness(fill)) ? first
                                                                                                             : second;
}

constexpr int toolTipDelayMs = 600;

// c1 at weight t, c2 at weight 1 - t; opaque.
wxColour mixColours(const wxColour& c1, const wxColour& c2, float t)
{
    // Keeps both weights from 0 to 1, so the mixed channel stays within 0 to 255 and the cast
    // cannot overflow.
    t = std::clamp(t, 0.0f, 1.0f);
    const auto mix = [t](unsigned char a, unsigned char b)
    { return static_cast<unsigned char>(static_cast<float>(a) * t + static_cast<float>(b) * (1.0f - t)); };
    return wxColour(mix(c1.Red(), c2.Red()), mix(c1.Green(), c2.Green()), mix(c1.Blue(), c2.Blue()), 255);
}

wxColour darkened(const wxColour& colour, int amount)
{
    // Stops at 0, as the cast would otherwise wrap round: with amount 70, 255 becomes 185 and 30
    // becomes 0, not 216.
    const auto down = [amount](unsigned char c) { return static_cast<unsigned char>(std::max(0, c - amount)); };
    return wxColour(down(colour.Red()), down(colour.Green()), down(colour.Blue()), 255);
}

wxColour systemColour(wxSystemColour which)
{
    return wxSystemSettings::GetColour(which);
}
} // namespace

ToolSetPalette::ToolSetPalette(wxWindow* parent)
    : wxScrolled<wxPanel>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxVSCROLL | wxHSCROLL | wxFULL_REPAINT_ON_RESIZE, "panel")
{
    SetSize(FromDIP(wxSize(190, 410)));
    rowHeight = FromDIP(20);
    // Must come before SetScrollbars, which takes the number of items as its range.
    buildItems();
    // wxAutoBufferedPaintDC requires this style; the paint handler then has to cover the whole
    // background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // One vertical scroll unit is one row, which scrollOffsetY relies on. There is no horizontal
    // scrolling.
    SetScrollbars(0, rowHeight, 0, static_cast<int>(items.size()));
}

void ToolSetPalette::buildItems()
{
    const kem::core::array<SToolbarPaletteEntry>& entries = getToolPaletteEntries();
    for (kem::u32 row = 0; row < toolPaletteRowCount(); ++row)
    {
        const SToolbarPaletteEntry& entry = entries[row];
        // The paging rows and the second Select tool belong to the paged
        // palette this list replaces; no separator follows another.
        if (entry.typeCode == toolPagingType || (entry.typeCode == ElementType::Unknown && row != 0) ||
            (!items.empty() && items.back().typeCode == entry.typeCode))
            continue;
        SPaletteItem item;
        item.label = entry.label;
        item.tooltip = entry.tooltip;
        item.bitmap = getNamedBitmapBundle(entry.icon, iconSize);
        // Taken from the table row, not from the index in items, as the two part once rows are
        // skipped: QuickTime is row 32 but item 30, and its command is 6162.
        item.commandId = toolCommandId(row);
        item.typeCode = entry.typeCode;
        items.push_back(std::move(item));
    }
}

void ToolSetPalette::refresh()
{
    Refresh();
}

int ToolSetPalette::scrollOffsetY() const
{
    // GetViewStart counts in scroll units, so a view starting at unit 3 with rows of 20 pixels is
    // offset by 60.
    return GetViewStart().y * rowHeight;
}

void ToolSetPalette::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    // Moves the origin by the scroll position, so everything below is drawn in list coordinates
    // and the stored rectangles do not change with scrolling.
    DoPrepareDC(dc);
    dc.Clear();

    const wxSize client = GetClientSize();
    IEditorHost* host = getEditorHost();
    // Without a host the selection tool counts as current.
    const ElementTypeCode currentTool = host ? host->getCurrentToolType() : ElementType::Unknown;

    const wxColour windowBackground = systemColour(wxSYS_COLOUR_WINDOW);
    const wxColour currentFill = systemColour(wxSYS_COLOUR_3DDKSHADOW);
    const wxColour text = systemColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour highlightedText = systemColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    const wxColour buttonFace = systemColour(wxSYS_COLOUR_BTNFACE);
    const wxColour right = mixColours(systemColour(wxSYS_COLOUR_INACTIVECAPTION), buttonFace, 0.5f);
    const wxColour left = mixColours(systemColour(wxSYS_COLOUR_GRADIENTINACTIVECAPTION), buttonFace, 0.5f);
    // Covers the list or the window, whichever is taller, so that no part stays unpainted when
    // scrolled or when the list is short. The first colour starts at the right edge and runs west
    // into the second.
    dc.GradientFillLinear(wxRect(0, 0, client.x, std::max(client.y, rowHeight * static_cast<int>(items.size()))), right,
                          left, wxWEST);

    const int scrollY = scrollOffsetY();
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Cleared before the rows are gone through, so that it stays empty when the mouse is over no
    // tool.
    hoverTooltip = kem::core::stringw();

    const wxFont font = GetFont();
    // Label heights hold for one font only, so a new font drops the whole cache, greyed pictures
    // included.
    if (rowCache.size() != items.size() || !(font == measuredFont))
    {
        rowCache.assign(items.size(), SRowPaintCache());
        measuredFont = font;
    }

    int y = 2;
    for (std::size_t row = 0; row < items.size(); ++row)
    {
        SPaletteItem& item = items[row];
        const bool separator = item.typeCode == toolSeparatorType;
        const int height = separator ? FromDIP(10) : rowHeight;
        // Set for separators too, which is why selectToolAt has to leave them out by their type.
        item.rect = wxRect(0, y, client.x, height);
        y += height;
        if (separator)
            continue;

        const bool available = isToolAvailable(item.typeCode);
        // Compared by element type. As buildItems drops the second Select row,
        // ElementType::Unknown matches just the first item.
        const bool current = item.typeCode == currentTool;
        // The mouse position is in window coordinates and the rectangles are in list coordinates,
        // hence the scroll offset.
        const wxPoint mouse(mouseX, mouseY + scrollY);
        const bool hovered = available && !current && mouseInside && item.rect.Contains(mouse);
        if ((current || hovered) && item.rect.Contains(mouse))
            hoverTooltip = item.tooltip;

        if (current || hovered)
        {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(current ? currentFill : darkened(windowBackground, 70)));
            dc.DrawRectangle(item.rect);
        }
        if (item.bitmap.IsOk())
        {
            const wxBitmap bitmap = available ? item.bitmap.GetBitmapFor(this) : disabledPicture(row);
            const int bitmapHeight = bitmap.GetLogicalHeight();
            // Centres the picture in the row: 16 pixels in a row of 20 give an offset of 2. A
            // picture taller than the row starts at its top.
            const int offset = bitmapHeight < height ? (height - bitmapHeight) / 2 : 0;
            dc.DrawBitmap(bitmap, 2, item.rect.y + 1 + offset, true);
        }
        const wxString label = kem::render::toWx(item.label);
        // The theme's highlight text colour is meant for its own highlight;
        // on these fills it must stand out whatever the theme.
        const wxColour fill = current ? currentFill : darkened(windowBackground, 70);
        dc.SetTextForeground(current || hovered ? readableOn(fill, highlightedText, text)
                             : available        ? text
                                                : systemColour(wxSYS_COLOUR_GRAYTEXT));
        dc.DrawText(label, iconSize + 6, item.rect.y + (height - labelHeight(dc, row, label)) / 2);
    }

    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

int ToolSetPalette::labelHeight(wxDC& dc, std::size_t row, const wxString& label)
{
    // Negative means not measured yet. The font must already be selected into dc, as onPaint does,
    // or a wrong height would be kept.
    int& height = rowCache[row].labelHeight;
    if (height < 0)
        height = dc.GetTextExtent(label).y;
    return height;
}

wxBitmap ToolSetPalette::disabledPicture(std::size_t row)
{
    SRowPaintCache& cache = rowCache[row];
    const double scale = GetDPIScaleFactor();
    // Made again when the window moves to a display of another scale, since the bundle then
    // supplies a different bitmap.
    if (!cache.disabled.IsOk() || cache.disabledScale != scale)
    {
        cache.disabled = items[row].bitmap.GetBitmapFor(this).ConvertToDisabled();
        cache.disabledScale = scale;
    }
    return cache.disabled;
}

void ToolSetPalette::onLeftDown(wxMouseEvent& event)
{
    selectToolAt(event.GetX(), event.GetY());
}

int ToolSetPalette::selectToolAt(int x, int y)
{
    // Hit testing uses the rectangles of the last paint; before the first one they are empty and
    // no point hits a tool.
    const wxPoint point(x, y + scrollOffsetY());
    int found = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].typeCode != toolSeparatorType && items[i].rect.Contains(point))
        {
            found = static_cast<int>(i);
            break;
        }
    // A tool that inserts nothing yet takes no click: the tool stays.
    if (found >= 0 && !isToolAvailable(items[static_cast<std::size_t>(found)].typeCode))
        return found;

    // The same command ids as the Insert menu's items, handed straight to the host instead of
    // being sent through event processing. The id -1 tells it that no tool was hit.
    wxCommandEvent command(wxEVT_MENU, found >= 0 ? items[static_cast<std::size_t>(found)].commandId : -1);
    command.SetEventObject(this);
    if (IEditorHost* host = getEditorHost())
        host->onToolSelected(command);
    Refresh();
    return found;
}

void ToolSetPalette::onMotion(wxMouseEvent& event)
{
    // Only marks the window for repainting, so the paint that follows already sees the position
    // stored below.
    Refresh(false);
    mouseInside = true;
    mouseX = event.GetX();
    mouseY = event.GetY();
    // The tooltip of the tool under the mouse, as the last paint found it.
    if (hoverTooltip != shownTooltip)
    {
        shownTooltip = hoverTooltip;
        if (shownTooltip.empty())
            UnsetToolTip();
        else
        {
            SetToolTip(kem::render::toWx(shownTooltip));
            // This delay is global to the program's tooltips, not just this window's.
            wxToolTip::SetDelay(toolTipDelayMs);
        }
    }
}

void ToolSetPalette::onLeaveWindow(wxMouseEvent& event)
{
    Refresh();
    // Makes the coming repaint drop the hover light, whatever position is stored.
    mouseInside = false;
    mouseX = event.GetX();
    mouseY = event.GetY();
    event.Skip();
}
