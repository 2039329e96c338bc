/*
 * Draws the one built-in picture on demand, and answers the null bitmap for any other name or a
 * nonzero size.
 */
#include "ui/NamedBitmaps.h"

#include "core/UiTexts.h"
#include "render/wx/WxText.h"

#include <wx/dcmemory.h>

#include <cstring>

wxBitmap getNamedBitmap(const char* name, kem::s32 size)
{
    // The null test must precede strcmp, which needs a real string.
    if (!name || std::strcmp(name, "logo") != 0 || size != 0)
        return wxNullBitmap;
    wxBitmap logo(512, 206);
    wxMemoryDC dc(logo);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(wxFontInfo(40).Bold());
    dc.SetTextForeground(wxColour(40, 90, 160));
    dc.DrawLabel(kem::render::toWx(kem::texts::sAppTitleShort), wxRect(0, 0, 512, 206), wxALIGN_CENTER);
    return logo;
}
