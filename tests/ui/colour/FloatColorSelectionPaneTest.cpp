// The colour pane on the test's display: what it shows of a colour (fields,
// markers, the toolkit's pixels), the colour typed into its fields, and the
// square, the strip and the swatches used through the X server's pointer.

#include "ui/ColorWidgetsTestSupport.h"

#include "ui/colour/ColorDisplayRect.h"
#include "ui/colour/FloatColorSelectionPane.h"

#include <wx/textctrl.h>

#include <filesystem>
#include <string>

namespace floatcolorselectionpanetest
{
using colortest::rgbOf;
using editortest::rgbAt;
using editortest::screenPixels;
using editortest::settle;

namespace
{
class ColorPane : public colortest::ShownFrame
{
protected:
    FloatColorSelectionPane* open(const kem::core::colorf& color)
    {
        makeFrame(500, 260);
        pane = new FloatColorSelectionPane(frame, color, colorPaneStyle, &receiver);
        showFilled(pane);
        return pane;
    }

    // The pane's swatch of that colour.
    ColorDisplayRect* swatch(kem::u32 rgb)
    {
        for (wxWindow* child : pane->GetChildren())
            if (auto* rect = dynamic_cast<ColorDisplayRect*>(child))
                if (rect->getKind() == ColorDisplayRect::ESwatch && rgbOf(rect->getColor()) == rgb)
                    return rect;
        ADD_FAILURE() << "no swatch " << std::hex << rgb;
        return nullptr;
    }

    std::vector<std::string> fieldTexts()
    {
        std::vector<std::string> texts;
        for (wxTextCtrl* field :
             {pane->getRedField(), pane->getGreenField(), pane->getBlueField(), pane->getHexField()})
            texts.push_back(field->GetValue().utf8_string());
        return texts;
    }

    FloatColorSelectionPane* pane = nullptr;
};

kem::core::colorf bytes(kem::u32 argb)
{
    return argbToColorf(argb);
}
} // namespace

// Every part shows the start colour: the fields, the hue (a grey's is 0.8),
// the square's marker at (saturation, lightness) of its size; nothing is
// reported.
TEST_F(ColorPane, OpensShowingTheStartColourInEveryPart)
{
    const struct
    {
        kem::u32 argb;
        std::vector<std::string> fields;
        kem::f32 hue;
        wxPoint marker;
    } cases[] = {
        {0xFF000000, {"0", "0", "0", "000000"}, 0.8f, {0, 0}},
        {0xFFFFFFFF, {"255", "255", "255", "FFFFFF"}, 0.8f, {0, 150}},
        {0xFFFF8000, {"255", "128", "0", "FF8000"}, 128.0f / 255.0f / 6.0f, {150, 75}},
    };
    for (const auto& c : cases)
    {
        open(bytes(c.argb));
        EXPECT_EQ(fieldTexts(), c.fields) << std::hex << c.argb;
        EXPECT_NEAR(pane->getHueStrip()->getHue(), c.hue, 1e-6);
        EXPECT_NEAR(pane->getSquare()->getHue(), c.hue, 1e-6);
        EXPECT_EQ(pane->getSquare()->getMarker(), pane->FromDIP(c.marker));
        EXPECT_TRUE(receiver.changes.empty());
        // The hex text the pane writes fits its field.
        wxTextCtrl* hex = pane->getHexField();
        EXPECT_GE(hex->GetSize().x, hex->GetSizeFromTextSize(hex->GetTextExtent(hex->GetValue()).x).x);
        frame->Destroy();
        frame = nullptr;
        settle();
    }
}

// What the toolkit draws: the square's colours for the hue at their places
// (greys on the left, black at the top, white at the bottom), the marker's
// cross, the strip from red through cyan, the current colour and the swatches.
TEST_F(ColorPane, DrawsTheColourItShowsWhereItBelongs)
{
    open(bytes(0xFFFF0000));
    ColorDisplayRect* square = pane->getSquare();
    const wxImage shot = screenPixels(pane);
    const auto at = [&](wxWindow* part, int x, int y)
    {
        const wxPoint p = pane->ScreenToClient(part->ClientToScreen(wxPoint(x, y)));
        return rgbAt(shot, p.x, p.y);
    };
    const int side = square->GetClientSize().x;
    ASSERT_EQ(side, pane->FromDIP(150));
    const auto squareAt = [side](int x, int y)
    { return hslToRgb(0, static_cast<kem::f32>(x) / side, static_cast<kem::f32>(y) / side) & 0xFFFFFF; };
    const struct
    {
        int x, y;
        kem::u32 rgb;
    } squarePixels[] = {{0, 75, 0x7F7F7F},
                        {40, 0, 0x000000},
                        {40, side - 1, squareAt(40, side - 1)},
                        {side - 1, 30, squareAt(side - 1, 30)},
                        {100, 120, squareAt(100, 120)}};
    for (const auto& p : squarePixels)
        EXPECT_EQ(at(square, p.x, p.y), p.rgb) << p.x << "," << p.y;
    // Red's marker lies on the right edge, half way down; the left arm of its
    // cross is white on the dark red, the gap keeps the colour.
    const wxPoint marker = square->getMarker();
    EXPECT_EQ(marker, wxPoint(side, side / 2));
    EXPECT_EQ(at(square, marker.x - 5, marker.y), 0xFFFFFFu);
    EXPECT_EQ(at(square, marker.x - 1, marker.y), squareAt(marker.x - 1, marker.y));
    // The strip from red at the top through green and cyan; its marker
    // frames the hue shown, red, at the top.
    ColorDisplayRect* strip = pane->getHueStrip();
    for (const int y : {3, side / 6, side / 3, side / 2, side - 1})
        EXPECT_EQ(at(strip, 10, y), hslToRgb(static_cast<kem::f32>(y) / side, 1, 0.5f) & 0xFFFFFF) << y;
    EXPECT_EQ(at(strip, 10, side / 3), 0x00FF00u);
    EXPECT_EQ(at(strip, 10, 1), 0x000000u);
    EXPECT_EQ(at(pane->getCurrentColorArea(), 20, 20), 0xFF0000u);
    ColorDisplayRect* darkRed = swatch(0x7D4040);
    EXPECT_EQ(at(darkRed, 8, 8), 0x7D4040u);
    EXPECT_EQ(at(darkRed, 0, 0), 0x7D4040u);

    std::filesystem::create_directories(QF_TEST_RESULTS_DIR);
    shot.SaveFile(std::string(QF_TEST_RESULTS_DIR) + "/ui-colour-pane.png", wxBITMAP_TYPE_PNG);
}

// A field's text as typed: decimal fields clamp to 0..255 and keep alpha,
// the hex field reads AARRGGBB (six digits give alpha 0); text that is no
// number keeps the colour. The field typed into keeps its text, the others
// follow, and the receiver hears once per change, even of nothing.
TEST_F(ColorPane, ReadsTheColourTypedIntoAField)
{
    enum EField
    {
        red,
        green,
        blue,
        hex
    };
    const struct
    {
        EField field;
        const char* text;
        kem::u32 argb;
        std::vector<std::string> fields;
    } cases[] = {
        {red, "300", 0xFFFF80C0, {"300", "128", "192", "FF80C0"}},
        {red, "-5", 0xFF0080C0, {"-5", "128", "192", "0080C0"}},
        {green, " +7", 0xFF4007C0, {"64", " +7", "192", "4007C0"}},
        {blue, "12a", 0xFF4080C0, {"64", "128", "12a", "4080C0"}},
        {blue, "", 0xFF4080C0, {"64", "128", "", "4080C0"}},
        {red, "99999999999999999999", 0xFF4080C0, {"99999999999999999999", "128", "192", "4080C0"}},
        {hex, "FF0000", 0x00FF0000, {"255", "0", "0", "FF0000"}},
        {hex, "ff8000", 0x00FF8000, {"255", "128", "0", "ff8000"}},
        {hex, "FFFF8000", 0xFFFF8000, {"255", "128", "0", "FFFF8000"}},
        {hex, "80FF8000", 0x80FF8000, {"255", "128", "0", "80FF8000"}},
        {hex, "FF00FF00AA", 0xFF00FF00, {"0", "255", "0", "FF00FF00AA"}},
        {hex, " 0x00FF", 0x000000FF, {"0", "0", "255", " 0x00FF"}},
        {hex, "#FF0000", 0xFF4080C0, {"64", "128", "192", "#FF0000"}},
        {hex,
         "\xEF\xBC\xA6"
         "F0000",
         0xFF4080C0,
         {"64", "128", "192",
          "\xEF\xBC\xA6"
          "F0000"}},
    };
    open(bytes(0xFF4080C0));
    wxTextCtrl* fields[] = {pane->getRedField(), pane->getGreenField(), pane->getBlueField(), pane->getHexField()};
    for (const auto& c : cases)
    {
        const wxString text = wxString::FromUTF8(c.text);
        pane->updateFields(bytes(0xFF4080C0), nullptr);
        pane->setColorFromSwatch(nullptr, bytes(0xFF4080C0));
        receiver.changes.clear();
        // The toolkit sends the same text event for a program's text as for
        // a typed one.
        fields[c.field]->SetValue(text);
        EXPECT_EQ(colorfToArgb(pane->getColorf()), c.argb) << text;
        EXPECT_EQ(fieldTexts(), c.fields) << text;
        ASSERT_EQ(receiver.changes.size(), 1u) << text;
        EXPECT_EQ(colorfToArgb(receiver.changes[0].now), c.argb) << text;
        EXPECT_EQ(colorfToArgb(receiver.changes[0].previous), 0xFF4080C0u) << text;
    }
}

// Keys typed through the X server reach the hex field; the square, the
// strip and the current colour follow the typed colour, its hue recomputed.
TEST_F(ColorPane, FollowsTheColourTypedOnTheKeyboard)
{
    open(bytes(0xFF000000));
    ASSERT_TRUE(editortest::settleUntil(
        [this]
        {
            frame->Raise();
            return frame->IsActive();
        }));
    wxTextCtrl* field = pane->getHexField();
    field->SetFocus();
    field->SelectAll();
    ASSERT_TRUE(editortest::settleUntil([field] { return wxWindow::FindFocus() == field; }));
    for (const KeySym key : {XK_0, XK_0, XK_8, XK_0, XK_F, XK_F})
        colortest::pressKey(key);
    EXPECT_TRUE(editortest::settleUntil([field] { return field->GetValue() == "0080ff"; })) << field->GetValue();
    EXPECT_EQ(colorfToArgb(pane->getColorf()), 0x000080FFu);
    EXPECT_NEAR(pane->getHueStrip()->getHue(), rgbToHsl(0x0080FF).h, 1e-6);
    EXPECT_EQ(rgbOf(pane->getCurrentColorArea()->getColor()), 0x0080FFu);
    EXPECT_EQ(pane->getRedField()->GetValue(), "0");
    EXPECT_EQ(pane->getGreenField()->GetValue(), "128");
    EXPECT_EQ(receiver.changes.size(), 6u);
}

// Three greys typed into the decimal fields move the hue to that of a grey.
TEST_F(ColorPane, AGreyTypedIntoTheFieldsHasTheHueOfGreys)
{
    open(bytes(0xFF0080FF));
    for (wxTextCtrl* field : {pane->getRedField(), pane->getGreenField(), pane->getBlueField()})
        field->SetValue("128");
    EXPECT_EQ(colorfToArgb(pane->getColorf()), 0xFF808080u);
    EXPECT_NEAR(pane->getHueStrip()->getHue(), 0.8f, 1e-6);
    EXPECT_NEAR(pane->getSquare()->getHue(), 0.8f, 1e-6);
}

// A press at the top of the strip picks red's hue; a colour too dull to show
// one (black) is brought to half saturation and lightness, white stays white.
TEST_F(ColorPane, APressOnTheHueStripKeepsSaturationAndLightnessUnlessTooDull)
{
    const struct
    {
        kem::u32 start;
        kem::u32 picked;
        wxPoint marker;
    } cases[] = {
        {0xFF000000, 0xFFBF3F3F, {75, 74}},
        {0xFFFFFFFF, 0xFFFFFFFF, {0, 150}},
        // Not raised: the marker stays where the start colour put it.
        {0xFF408040, 0xFF804040, {49, 56}},
    };
    for (const auto& c : cases)
    {
        open(bytes(c.start));
        ColorDisplayRect* strip = pane->getHueStrip();
        colortest::clickAt(strip, wxPoint(10, 0));
        EXPECT_EQ(colorfToArgb(pane->getColorf()), c.picked) << std::hex << c.start;
        EXPECT_EQ(strip->getHue(), 0.0f);
        EXPECT_EQ(pane->getSquare()->getHue(), 0.0f);
        EXPECT_EQ(pane->getSquare()->getMarker(), pane->FromDIP(c.marker)) << std::hex << c.start;
        EXPECT_EQ(receiver.changes.size(), 1u);
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
        frame->Destroy();
        frame = nullptr;
        receiver.changes.clear();
        settle();
    }
}

// A press on the square's left edge gives a grey and keeps the hue the
// strip and the square show; the next swatch recomputes it from the colour.
TEST_F(ColorPane, TheSquareKeepsItsHueThroughTheGreysUntilASwatchIsPressed)
{
    open(bytes(0xFF0000FF));
    ColorDisplayRect* square = pane->getSquare();
    const kem::f32 blue = 2.0f / 3.0f;
    colortest::clickAt(square, wxPoint(0, square->GetClientSize().y / 2));
    EXPECT_EQ(colorfToArgb(pane->getColorf()), 0xFF7F7F7Fu);
    EXPECT_NEAR(square->getHue(), blue, 1e-6);
    EXPECT_NEAR(pane->getHueStrip()->getHue(), blue, 1e-6);
    EXPECT_EQ(square->getMarker(), wxPoint(0, square->GetClientSize().y / 2));
    EXPECT_EQ(pane->getHexField()->GetValue(), "7F7F7F");
    EXPECT_EQ(receiver.changes.size(), 1u);
    // A second press at once, which the toolkit reports as a double click,
    // picks too.
    colortest::clickAt(square, wxPoint(0, square->GetClientSize().y / 2 + 4));
    EXPECT_EQ(square->getMarker(), wxPoint(0, square->GetClientSize().y / 2 + 4));
    EXPECT_EQ(rgbOf(pane->getColorf()),
              hslToRgb(0, 0, (square->GetClientSize().y / 2 + 4.0f) / square->GetClientSize().y) & 0xFFFFFF);
    EXPECT_EQ(receiver.changes.size(), 2u);

    colortest::clickAt(swatch(0xFF8000), wxPoint(8, 8));
    EXPECT_EQ(colorfToArgb(pane->getColorf()), 0xFFFF8000u);
    EXPECT_NEAR(square->getHue(), rgbToHsl(0xFF8000).h, 1e-6);
    EXPECT_NEAR(pane->getHueStrip()->getHue(), rgbToHsl(0xFF8000).h, 1e-6);
    EXPECT_EQ(square->getMarker(), pane->FromDIP(wxPoint(150, 75)));
    EXPECT_EQ(receiver.changes.size(), 3u);
}

// A drag that leaves the square is clamped to its edges: full saturation at
// the right edge, white below the bottom; the square holds the mouse until
// the release.
TEST_F(ColorPane, ADragOutOfTheSquareClampsToItsEdges)
{
    open(bytes(0xFFFF0000));
    ColorDisplayRect* square = pane->getSquare();
    const wxSize size = square->GetClientSize();
    colortest::movePointer(square, wxPoint(size.x / 2, size.y / 2));
    colortest::leftButton(true);
    EXPECT_EQ(wxWindow::GetCapture(), square);
    colortest::movePointer(square, wxPoint(size.x + 30, size.y / 2));
    EXPECT_EQ(square->getMarker(), wxPoint(size.x, size.y / 2));
    EXPECT_EQ(rgbOf(pane->getColorf()), hslToRgb(0, 1, 0.5f) & 0xFFFFFF);
    colortest::movePointer(square, wxPoint(size.x / 3, size.y + 40));
    EXPECT_EQ(colorfToArgb(pane->getColorf()), 0xFFFFFFFFu);
    colortest::leftButton(false);
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    const std::size_t reported = receiver.changes.size();
    colortest::movePointer(square, wxPoint(size.x / 2, size.y / 2));
    EXPECT_EQ(receiver.changes.size(), reported);
}

// A swatch takes a press without holding the mouse; under the pointer it is
// framed in black when light (luminance 127 or more), in white when dark.
TEST_F(ColorPane, ASwatchUnderThePointerIsFramedToContrast)
{
    open(bytes(0xFF000000));
    const struct
    {
        kem::u32 swatch;
        kem::u32 frame;
    } cases[] = {{0x808080, 0x000000}, {0x7D4040, 0xFFFFFF}};
    for (const auto& c : cases)
    {
        ColorDisplayRect* shown = swatch(c.swatch);
        colortest::movePointer(shown, wxPoint(8, 8));
        ASSERT_TRUE(editortest::settleUntil([shown] { return shown->isHovered(); }));
        const wxImage shot = screenPixels(shown);
        const int last = shown->GetClientSize().x - 1;
        for (const wxPoint edge : {wxPoint(0, 8), wxPoint(8, 0), wxPoint(last, 8), wxPoint(8, last)})
            EXPECT_EQ(rgbAt(shot, edge.x, edge.y), c.frame) << std::hex << c.swatch << " " << edge.x << "," << edge.y;
        EXPECT_EQ(rgbAt(shot, 8, 8), c.swatch);
        colortest::leftButton(true);
        EXPECT_EQ(wxWindow::GetCapture(), nullptr);
        colortest::leftButton(false);
        EXPECT_EQ(rgbOf(pane->getColorf()), c.swatch);
    }
}

} // namespace floatcolorselectionpanetest
