/*
 * Builds the controls of the colour pane and keeps them all showing one colour, held in color. A
 * change comes in through one of the setColorFrom methods, which keeps the old colour, stores the
 * new one, brings the controls into line and calls report last, so the receiver is told when the
 * pane is already up to date. Typed text arrives through the two text handlers, which turn it into
 * a colour and hand it to setColorFromField. The fields are written without text events, so an
 * update does not set off the handlers again.
 */
#include "ui/colour/FloatColorSelectionPane.h"

#include "core/attributes/kemAttributeText.h"
#include "ui/colour/ColorConversions.h"
#include "ui/colour/ColorDisplayRect.h"
#include "ui/colour/IColorTransientWindowChangeReceiver.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

// clang-format off
wxBEGIN_EVENT_TABLE(FloatColorSelectionPane, wxPanel)
    EVT_TEXT(FloatColorSelectionPane::redFieldId, FloatColorSelectionPane::onComponentFieldChanged)
    EVT_TEXT(FloatColorSelectionPane::greenFieldId, FloatColorSelectionPane::onComponentFieldChanged)
    EVT_TEXT(FloatColorSelectionPane::blueFieldId, FloatColorSelectionPane::onComponentFieldChanged)
    EVT_TEXT(FloatColorSelectionPane::hexFieldId, FloatColorSelectionPane::onHexFieldChanged)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// The swatches, row by row in a grid of six columns. 7D4040 and the second
// 400040 are as the users know them.
constexpr kem::u32 swatchColors[] = {
    0xFFFF8080, 0xFFFF0000, 0xFF7D4040, 0xFF800000, 0xFF400000, 0xFFFFFF80, //
    0xFFFFFF00, 0xFFFF8040, 0xFFFF8000, 0xFF804000, 0xFF808000, 0xFF80FF80, //
    0xFF80FF00, 0xFF00FF00, 0xFF008000, 0xFF004000, 0xFF808040, 0xFF00FF80, //
    0xFF00FF40, 0xFF008080, 0xFF008040, 0xFF004040, 0xFF808080, 0xFF80FFFF, //
    0xFF00FFFF, 0xFF004080, 0xFF0000FF, 0xFF000080, 0xFF408080, 0xFF0080FF, //
    0xFF0080C0, 0xFF8080FF, 0xFF0000A0, 0xFF000040, 0xFFC0C0C0, 0xFFFF80C0, //
    0xFF8080C0, 0xFF800040, 0xFF800080, 0xFF400040, 0xFF400040, 0xFFFF80FF, //
    0xFFFF00FF, 0xFFFF0080, 0xFF8000FF, 0xFF400080, 0xFFFFFFFF, 0xFF000000, //
};
constexpr int swatchCount = static_cast<int>(std::size(swatchColors));

// Tests a fixed set of six characters, whatever the locale. It also takes the negative char values
// that bytes of UTF-8 text can have, which std::isspace must not be given directly.
bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The whole text as a decimal integer: leading white space and a sign
// allowed, nothing after the digits, no overflow.
bool readWholeNumber(const wxString& text, long long& out)
{
    // first and last point into this copy, so it has to live until the reading is done.
    const std::string bytes = text.utf8_string();
    const char* first = bytes.data();
    const char* last = first + bytes.size();
    while (first != last && isCSpace(*first))
        ++first;
    // from_chars takes a minus but no plus.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    // On failure or overflow from_chars leaves out as it was. Comparing ptr with last refuses
    // trailing text: " 12" reads as 12, while "12 " and "12a" fail, and so do an empty text, a
    // lone "+" and "+-5".
    const std::from_chars_result read = std::from_chars(first, last, out);
    return read.ec == std::errc() && read.ptr == last;
}

// What the user typed, as the 8-bit text the hexadecimal reader takes;
// characters beyond ASCII become '_' (no digit).
std::string asciiText(const wxString& text)
{
    std::string ascii;
    ascii.reserve(text.length());
    // Without the test the cast could turn a foreign letter into a hex digit: code 321 cut to
    // eight bits is 65, the letter A.
    for (const wxUniChar c : text)
        ascii.push_back(c.GetValue() > 127 ? '_' : static_cast<char>(c.GetValue()));
    return ascii;
}

// Lays out a label and a new text field side by side and hands the field back through the
// reference. The parent window owns both controls; the caller adds the returned sizer to its own.
wxSizer* fieldRow(wxWindow* parent, const wxString& label, wxTextCtrl*& field, wxWindowID id)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    row->AddSpacer(parent->FromDIP(5));
    field = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, parent->FromDIP(wxSize(55, 22)), 0);
    // The toolkit's entry frames its text more widely than 55 pixels allow
    // for six digits; every field gets room for the eight digits the hex
    // field reads. (Before the window is shown the toolkit counts its
    // entry's frame a little narrower, so room for six would not do.)
    wxSize size = field->GetSize();
    // The height of 0 leaves the field's height alone; only the width can grow.
    size.IncTo(wxSize(field->GetSizeFromTextSize(field->GetTextExtent("FFFFFFFF").x).x, 0));
    // SetInitialSize also makes this the minimum size, which the sizers then respect.
    field->SetInitialSize(size);
    row->Add(field);
    return row;
}
} // namespace

FloatColorSelectionPane::FloatColorSelectionPane(wxWindow* parent, const kem::core::colorf& startColor, int style,
                                                 IColorTransientWindowChangeReceiver* receiver)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE), color(startColor),
      style(style), receiver(receiver)
{
    SetSize(FromDIP(wxSize(400, 200)));
    const int gap = FromDIP(5);

    auto* mainRow = new wxBoxSizer(wxHORIZONTAL);
    if (style & colorStyleSwatches)
    {
        // The grid is as near to square as whole columns allow: the root of 48 is about 6.9, cut
        // to 6 columns, and (48 + 5) / 6 gives 8 rows. The row division rounds up, so a partly
        // filled last row would still be counted.
        const int columns = static_cast<int>(std::sqrt(static_cast<double>(swatchCount)));
        const int rows = (swatchCount + columns - 1) / columns;
        auto* grid = new wxFlexGridSizer(rows, columns, FromDIP(3), FromDIP(3));
        for (const kem::u32 argb : swatchColors)
        {
            auto* swatch = new ColorDisplayRect(this, wxID_ANY, ColorDisplayRect::ESwatch, wxDefaultPosition,
                                                FromDIP(wxSize(16, 16)));
            swatch->setColor(argbToColorf(argb));
            grid->Add(swatch);
        }
        mainRow->Add(grid, 0, wxALL, gap);
    }
    square =
        new ColorDisplayRect(this, squareId, ColorDisplayRect::ESquare, wxDefaultPosition, FromDIP(wxSize(150, 150)));
    hueStrip = new ColorDisplayRect(this, hueStripId, ColorDisplayRect::EHueStrip, wxDefaultPosition,
                                    FromDIP(wxSize(20, 150)));
    currentColor = new ColorDisplayRect(this, currentColorId, ColorDisplayRect::ECurrentColor, wxDefaultPosition,
                                        FromDIP(wxSize(40, 40)));
    mainRow->Add(square, 0, wxALL, gap);
    mainRow->Add(hueStrip, 0, wxALL, gap);
    mainRow->AddSpacer(FromDIP(10));

    auto* fields = new wxBoxSizer(wxVERTICAL);
    fields->AddSpacer(gap);
    fields->Add(currentColor, 0, wxALIGN_RIGHT | wxBOTTOM, gap);
    fields->Add(fieldRow(this, "R:", redField, redFieldId), 0, wxALIGN_RIGHT | wxBOTTOM, gap);
    fields->Add(fieldRow(this, "G:", greenField, greenFieldId), 0, wxALIGN_RIGHT | wxBOTTOM, gap);
    fields->Add(fieldRow(this, "B:", blueField, blueFieldId), 0, wxALIGN_RIGHT | wxBOTTOM, gap);
    if (style & colorStyleHexField)
        fields->Add(fieldRow(this, "HTML:", hexField, hexFieldId), 0, wxALIGN_RIGHT | wxBOTTOM, gap);
    mainRow->Add(fields, 0, wxEXPAND);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(mainRow, 0, wxALL, gap);
    // Sets the pane's minimum size from its contents; GetMinSize below starts from that value.
    outer->SetSizeHints(this);
    SetSizer(outer);

    // Every part shows the start colour, the square's marker drawn in the
    // colour that suits it.
    square->setColor(startColor);
    hueStrip->setColor(startColor);
    updateHueViews(startColor);
    updateFields(startColor, nullptr);
    // Never below what the parts need: the toolkit's text fields are wider
    // than their requested size on some themes.
    wxSize minimum = GetMinSize();
    // IncTo raises width and height separately: at normal scale a minimum of 400 by 250 becomes
    // 430 by 250.
    minimum.IncTo(FromDIP(wxSize(430, 180)));
    SetMinSize(minimum);
}

// The swatch's hue can differ from the one shown, so the hue views are rebuilt. updateHueViews
// also sets currentColor, which is why that control is not set here.
void FloatColorSelectionPane::setColorFromSwatch(ColorDisplayRect*, const kem::core::colorf& newColor)
{
    // Copied before color is overwritten, because report needs both values.
    const kem::core::colorf previous = color;
    color = newColor;
    updateHueViews(newColor);
    square->setColor(newColor);
    hueStrip->setColor(newColor);
    updateFields(newColor, nullptr);
    report(previous);
}

// Leaves out updateHueViews, which would rebuild the strip and the square from the new colour's
// own hue. For that reason currentColor has to be set here directly.
void FloatColorSelectionPane::setColorFromArea(ColorDisplayRect*, const kem::core::colorf& newColor)
{
    const kem::core::colorf previous = color;
    color = newColor;
    square->setColor(newColor);
    hueStrip->setColor(newColor);
    currentColor->setColor(newColor);
    updateFields(newColor, nullptr);
    report(previous);
}

// The source field is left out of the rewriting: typing 300 in the red field leaves 300 standing
// there while the colour takes 255.
void FloatColorSelectionPane::setColorFromField(wxTextCtrl* sourceField, const kem::core::colorf& newColor)
{
    const kem::core::colorf previous = color;
    color = newColor;
    square->setColor(newColor);
    hueStrip->setColor(newColor);
    updateFields(newColor, sourceField);
    updateHueViews(newColor);
    report(previous);
}

void FloatColorSelectionPane::updateFields(const kem::core::colorf& newColor, wxTextCtrl* exceptField)
{
    const kem::u8 red = componentToByte(newColor.r);
    const kem::u8 green = componentToByte(newColor.g);
    const kem::u8 blue = componentToByte(newColor.b);
    // ChangeValue sends no text event, so the pane does not read back what
    // it writes.
    const auto write = [exceptField](wxTextCtrl* field, const wxString& text)
    {
        // The null test covers hexField, which exists only when the style asks for it.
        if (field && field != exceptField)
            field->ChangeValue(text);
    };
    write(redField, wxString::Format("%d", red));
    write(greenField, wxString::Format("%d", green));
    write(blueField, wxString::Format("%d", blue));
    // Only red, green and blue are passed on, so the colour's alpha is not written to the field.
    write(hexField, formatHexColor(wxColour(red, green, blue)));
}

void FloatColorSelectionPane::updateHueViews(const kem::core::colorf& newColor)
{
    const SHsl hsl = rgbToHsl(colorfToArgb(newColor));
    // The hue goes in before each bitmap is rebuilt. Refresh(false) repaints without erasing the
    // background first.
    hueStrip->setHue(hsl.h);
    hueStrip->rebuildBitmap();
    hueStrip->Refresh(false);
    square->setHue(hsl.h);
    square->rebuildBitmap();
    square->Refresh(false);
    square->placeMarker(newColor);
    currentColor->setColor(newColor);
}

void FloatColorSelectionPane::report(const kem::core::colorf& previous)
{
    // color already holds the new value, since the callers store it before they report.
    if (receiver)
        receiver->onColorChanged(color, previous);
}

// Text that is no whole number leaves the colour as it is, but the unchanged colour is still
// passed on and reported. Emptying a field therefore does not set its component to 0.
void FloatColorSelectionPane::onComponentFieldChanged(wxCommandEvent& event)
{
    auto* field = static_cast<wxTextCtrl*>(event.GetEventObject());
    kem::core::colorf changed = color;
    long long number = 0;
    if (readWholeNumber(field->GetValue(), number))
    {
        // Clamped while still signed: -5 becomes 0 and 300 becomes 255. Cast to unsigned first, -5
        // would be a huge number and end up as 255.
        const kem::f32 component = byteToComponent(static_cast<kem::u32>(std::clamp<long long>(number, 0, 255)));
        // The event table sends only the three component fields here, so the last branch is blue.
        if (field == redField)
            changed.r = component;
        else if (field == greenField)
            changed.g = component;
        else
            changed.b = component;
    }
    setColorFromField(field, changed);
}

void FloatColorSelectionPane::onHexFieldChanged(wxCommandEvent&)
{
    kem::core::colorf changed = color;
    kem::u32 argb = 0;
    // argb counts only when the parser accepts the text; an entry it refuses keeps the current
    // colour, alpha included.
    if (kem::io::attributeText::parseColorHex(asciiText(hexField->GetValue()).c_str(), argb))
        changed = argbToColorf(argb);
    setColorFromField(hexField, changed);
}
