// The tool palette on the test's display: the current tool highlighted where
// the X server shows it, the tool under the pointer lit, and clicks made
// through the X server picking tools through the main window.

#include "ui/PageEditorTestSupport.h"

#include "elements/support/ElementClasses.h"
#include "model/tree/ElementFactory.h"
#include "render/wx/WxText.h"
#include "ui/palette/ToolPaletteEntries.h"
#include "ui/palette/ToolSetPalette.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include <X11/extensions/XTest.h>

#include <filesystem>
#include <string>

namespace toolsetpalettetest
{
using editortest::EditorFixture;
using editortest::rgbAt;
using editortest::screenPixels;
using editortest::settle;
using editortest::settleUntil;

namespace
{
class ToolPalette : public EditorFixture
{
protected:
    ToolSetPalette* open(int width, int height)
    {
        registerModelElementTypes();
        registerPageElementTypes();
        makeFrame(width, height);
        palette = new ToolSetPalette(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(palette, 1, wxEXPAND);
        frame->SetSizer(sizer);
        show();
        frame->Layout();
        settle();
        return palette;
    }

    // The item of the type code.
    const ToolSetPalette::SPaletteItem& item(ElementTypeCode code)
    {
        for (const ToolSetPalette::SPaletteItem& shown : palette->getItems())
            if (shown.typeCode == code)
                return shown;
        ADD_FAILURE() << "no item of the type " << std::hex << code;
        return palette->getItems().front();
    }

    // The point in the middle of the item's row, right of its label, in
    // window coordinates.
    wxPoint rowPoint(ElementTypeCode code)
    {
        const wxRect rect = item(code).rect;
        return wxPoint(rect.GetRight() - 4,
                       rect.y + rect.height / 2 - palette->GetViewStart().y * palette->getRowHeight());
    }

    // The pointer moved there as a hand moves it: from a pixel away, as a
    // jump into the window from outside brings no motion of its own.
    void movePointerTo(wxPoint windowPoint)
    {
        const xprogram::XConnection x;
        const wxPoint screen = palette->ClientToScreen(windowPoint);
        for (const int step : {1, 0})
        {
            XTestFakeMotionEvent(x.get(), -1, screen.x - step, screen.y, CurrentTime);
            XSync(x.get(), False);
            settle();
        }
    }

    // A click with the left button there, as the user makes it.
    void clickAt(wxPoint windowPoint)
    {
        const std::size_t before = host.toolCommands.size();
        movePointerTo(windowPoint);
        const xprogram::XConnection x;
        XTestFakeButtonEvent(x.get(), 1, True, CurrentTime);
        XTestFakeButtonEvent(x.get(), 1, False, CurrentTime);
        XSync(x.get(), False);
        EXPECT_TRUE(settleUntil([&] { return host.toolCommands.size() > before; })) << "the click did not arrive";
    }

    ToolSetPalette* palette = nullptr;
};

kem::u32 systemRgb(wxSystemColour which)
{
    const wxColour colour = wxSystemSettings::GetColour(which);
    return static_cast<kem::u32>(colour.Red()) << 16 | static_cast<kem::u32>(colour.Green()) << 8 | colour.Blue();
}
} // namespace

// The palette shows the rows 0 to 29 and 32 to 39: no paging rows, no second
// Select, no separator after another.
TEST_F(ToolPalette, ShowsTheToolsOfTheTableOnce)
{
    open(220, 300);
    const std::vector<ToolSetPalette::SPaletteItem>& items = palette->getItems();
    ASSERT_EQ(items.size(), 38u);
    std::vector<int> rows;
    int separators = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        rows.push_back(items[i].commandId - 6130);
        if (items[i].typeCode == toolSeparatorType)
        {
            ++separators;
            EXPECT_FALSE(i > 0 && items[i - 1].typeCode == toolSeparatorType) << i;
        }
        else
            EXPECT_TRUE(items[i].bitmap.IsOk()) << i;
        EXPECT_TRUE(items[i].tooltip.empty());
    }
    std::vector<int> expected;
    for (int row = 0; row <= 29; ++row)
        expected.push_back(row);
    for (int row = 32; row <= 39; ++row)
        expected.push_back(row);
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(separators, 5);
    EXPECT_EQ(kem::render::toWx(item(ElementType::Heading2).label).utf8_string(), "Heading 2");
    EXPECT_EQ(palette->getRowHeight(), palette->FromDIP(20));
    EXPECT_EQ(palette->GetName(), "panel");
}

// The current tool's row is filled in the dark shadow colour with its label
// in the highlighted-text colour; the row under the pointer in the window
// colour darkened; the others show the background.
TEST_F(ToolPalette, HighlightsTheCurrentToolAndTheOneUnderThePointer)
{
    host.tool = ElementType::Heading2;
    open(220, 760);
    const kem::u32 currentFill = systemRgb(wxSYS_COLOUR_3DDKSHADOW);
    const kem::u32 highlightedText = systemRgb(wxSYS_COLOUR_HIGHLIGHTTEXT);
    ASSERT_NE(currentFill, highlightedText);

    wxImage shot = screenPixels(palette);
    const wxPoint heading = rowPoint(ElementType::Heading2);
    const wxPoint image = rowPoint(ElementType::Image);
    EXPECT_EQ(rgbAt(shot, heading.x, heading.y), currentFill);
    EXPECT_NE(rgbAt(shot, image.x, image.y), currentFill);
    // The label's pixels in its colour, the icon's beside them.
    const wxRect row = item(ElementType::Heading2).rect;
    int labelPixels = 0;
    int iconPixels = 0;
    for (int y = row.y; y < row.GetBottom(); ++y)
    {
        for (int x = 22; x < 120; ++x)
            labelPixels += rgbAt(shot, x, y) == highlightedText;
        for (int x = 2; x < 18; ++x)
            iconPixels += rgbAt(shot, x, y) != currentFill;
    }
    EXPECT_GT(labelPixels, 10);
    EXPECT_GT(iconPixels, 10);

    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const kem::u32 hoverFill = static_cast<kem::u32>(std::max(0, window.Red() - 70)) << 16 |
                               static_cast<kem::u32>(std::max(0, window.Green() - 70)) << 8 |
                               static_cast<kem::u32>(std::max(0, window.Blue() - 70));
    movePointerTo(image);
    EXPECT_TRUE(settleUntil(
        [&]
        {
            shot = screenPixels(palette);
            return rgbAt(shot, image.x, image.y) == hoverFill;
        }))
        << std::hex << rgbAt(shot, image.x, image.y) << " under the pointer";
    EXPECT_EQ(rgbAt(shot, heading.x, heading.y), currentFill);
    std::filesystem::create_directories(QF_TEST_RESULTS_DIR);
    shot.SaveFile(std::string(QF_TEST_RESULTS_DIR) + "/ui-tool-palette.png", wxBITMAP_TYPE_PNG);
}

// A click on a tool picks it through the main window with the row's command
// id, and the highlight follows; a click on a separator or below the last
// tool picks none, which is the selection tool.
TEST_F(ToolPalette, AClickPicksTheToolThroughTheMainWindow)
{
    open(220, 760);
    clickAt(rowPoint(ElementType::Heading2));
    EXPECT_EQ(host.toolCommands.back(), 6130 + 38);
    EXPECT_EQ(host.tool, ElementType::Heading2);
    const wxPoint heading = rowPoint(ElementType::Heading2);
    EXPECT_TRUE(settleUntil(
        [&] { return rgbAt(screenPixels(palette), heading.x, heading.y) == systemRgb(wxSYS_COLOUR_3DDKSHADOW); }));

    const wxRect separator = palette->getItems()[1].rect;
    clickAt(wxPoint(100, separator.y + separator.height / 2));
    EXPECT_EQ(host.toolCommands.back(), -1);
    EXPECT_EQ(host.tool, ElementType::Unknown);

    clickAt(rowPoint(ElementType::Image));
    EXPECT_EQ(host.toolCommands.back(), 6133);
    EXPECT_EQ(host.tool, ElementType::Image);
    const wxRect last = palette->getItems().back().rect;
    ASSERT_LT(last.GetBottom() + 10, palette->GetClientSize().y);
    clickAt(wxPoint(100, last.GetBottom() + 6));
    EXPECT_EQ(host.toolCommands.back(), -1);
    EXPECT_EQ(host.tool, ElementType::Unknown);
}

// Scrolled down by three rows, a click at the top of the window hits the
// item that lies three rows further down the list.
TEST_F(ToolPalette, AClickInTheScrolledPaletteHitsTheItemScrolledThere)
{
    open(220, 200);
    palette->Scroll(0, 3);
    settle();
    const int rowHeight = palette->getRowHeight();
    int expected = -1;
    for (std::size_t i = 0; i < palette->getItems().size(); ++i)
        if (palette->getItems()[i].rect.Contains(30, 5 + 3 * rowHeight))
            expected = static_cast<int>(i);
    ASSERT_GE(expected, 0);

    clickAt(wxPoint(30, 5));
    EXPECT_EQ(host.toolCommands.back(), palette->getItems()[static_cast<std::size_t>(expected)].commandId);
    EXPECT_EQ(palette->selectToolAt(30, 5), expected);
}

// The named anchor's class is not registered: its row shows its label in the grey
// of disabled text, does not light under the pointer, and a click on it
// leaves the tool as it was.
TEST_F(ToolPalette, AToolWhoseClassIsMissingIsGreyAndTakesNoClick)
{
    // Every tool's class exists now: the anchor's is taken away for this
    // test, as a build without it would lack it.
    struct SRestoredClass
    {
        ElementConstructor constructor = getElementTypeConstructor(ElementType::NamedAnchor);
        ~SRestoredClass() { registerElementType(ElementType::NamedAnchor, constructor); }
    } restored;
    host.tool = ElementType::Heading2;
    open(220, 760);
    ASSERT_TRUE(registerElementType(ElementType::NamedAnchor, nullptr));
    palette->Refresh();
    settle();
    const wxRect row = item(ElementType::NamedAnchor).rect;
    const auto labelPixelsOf = [&](const wxImage& shot, kem::u32 colour)
    {
        int count = 0;
        for (int y = row.y; y < row.GetBottom(); ++y)
            for (int x = 22; x < 120; ++x)
                count += rgbAt(shot, x, y) == colour;
        return count;
    };
    const kem::u32 grey = systemRgb(wxSYS_COLOUR_GRAYTEXT);
    ASSERT_NE(grey, systemRgb(wxSYS_COLOUR_WINDOWTEXT));
    EXPECT_GT(labelPixelsOf(screenPixels(palette), grey), 10);

    const wxPoint anchor = rowPoint(ElementType::NamedAnchor);
    const kem::u32 before = rgbAt(screenPixels(palette), anchor.x, anchor.y);
    movePointerTo(anchor);
    settle();
    EXPECT_EQ(rgbAt(screenPixels(palette), anchor.x, anchor.y), before) << "the row lit under the pointer";

    const std::size_t commands = host.toolCommands.size();
    const xprogram::XConnection x;
    XTestFakeButtonEvent(x.get(), 1, True, CurrentTime);
    XTestFakeButtonEvent(x.get(), 1, False, CurrentTime);
    XSync(x.get(), False);
    settle();
    EXPECT_EQ(host.toolCommands.size(), commands);
    EXPECT_EQ(host.tool, ElementType::Heading2);
    EXPECT_GT(labelPixelsOf(screenPixels(palette), grey), 10);
}

} // namespace toolsetpalettetest
