/*
 * Shows font families in a drop-down list, each item's text written in a face that its own family
 * list leads to. The drawing code turns the item text into a font through fontForFamilies, which
 * either looks among the installed faces or takes the first family as it stands. The closed
 * control is left to the base class.
 */
#include "ui/widgets/FontIconComboBox.h"

#include "render/TextStyle.h"
#include "render/wx/WxText.h"
#include "ui/widgets/InstalledFaceNames.h"

#include <wx/dc.h>
#include <wx/settings.h>

using kem::core::stringw;

FontIconComboBox::FontIconComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                                   const wxSize& size, int count, const wxString choices[], long style,
                                   const wxValidator& validator, const wxString& name)
    : IconComboBox(parent, id, value, position, size, count, choices, style, validator, name)
{
}

stringw FontIconComboBox::faceNameForFamilies(const stringw& familyList) const
{
    // Without a set of its own the control falls back on the system's faces; a set passed in must
    // outlive its use here, since just the pointer is kept.
    return (installedFaces ? *installedFaces : InstalledFaceNames::system()).faceForFamilies(familyList);
}

wxFont FontIconComboBox::fontForFamilies(const stringw& familyList) const
{
    // Arial remains for an empty family list.
    stringw face(u"Arial");
    if (!familyList.empty())
        face = checkInstalledFaces ? faceNameForFamilies(familyList) : kem::render::getFirstFontFamily(familyList);
    return wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, kem::render::toWx(face));
}

wxCoord FontIconComboBox::OnMeasureItem(size_t item) const
{
    // Ten pixels beyond the base height leave room for faces taller than the control's own font.
    return IconComboBox::OnMeasureItem(item) + 10;
}

wxCoord FontIconComboBox::OnMeasureItemWidth(size_t item) const
{
    const wxCoord width = IconComboBox::OnMeasureItemWidth(item);
    // With a limit of 200, an item measured at 260 answers 200 and one of 120 keeps 120.
    return maxItemWidth != -1 ? std::min(width, static_cast<wxCoord>(maxItemWidth)) : width;
}

void FontIconComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if ((flags & wxODCB_PAINTING_CONTROL) || item < 0)
    {
        IconComboBox::OnDrawItem(dc, rect, item, flags);
        return;
    }
    // The device context is passed in by the caller, so its font is put back before returning.
    const wxFont kept = dc.GetFont();
    dc.SetFont(fontForFamilies(kem::render::fromWx(GetString(static_cast<unsigned int>(item)))));
    // GetCharHeight is asked after SetFont, so the text is centred by the height of the item's own
    // face.
    dc.DrawText(GetString(static_cast<unsigned int>(item)), rect.x + 1, rect.y + (rect.height - dc.GetCharHeight()) / 2);
    dc.SetFont(kept);
    if (item == separatorIndex)
    {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_MENUHILIGHT), 1, wxPENSTYLE_SOLID));
        // The line takes the lowest pixel row of the item: y 40 and height 26 put it at 65.
        dc.DrawLine(rect.x, rect.y + rect.height - 1, rect.x + rect.width - 1, rect.y + rect.height - 1);
    }
}
