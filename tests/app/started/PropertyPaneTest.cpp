// The Properties pane of the running program, used as a user uses it: a
// click on a box on the page shows its rows (the row of its background colour
// paints a swatch of that colour), and a new size typed into its "Size" row
// with real key events resizes the box on the canvas.

#include "StartedProgram.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "model/element/WebDocumentNode.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"

#include <X11/keysym.h>

#include <cstring>

namespace propertypanetest
{
namespace
{
using namespace startedtest;

constexpr kem::u32 boxColour = 0xff2d9b64;

class PropertyPane : public StartedProgram
{
protected:
    // One page with one box; the rows the grid shows for it, from its
    // "BackgroundColor" row down to its "Size" row (category rows counted).
    std::string saveProject(int& rowsFromColourToSize)
    {
        registerModelElementTypes();
        registerPageElementTypes();
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        WebHierarchicalElement* page = project->addPage(nullptr, nullptr, false);
        auto* box = addColouredBox(page, 300, 60, 200, 120, boxColour);

        auto set = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
        box->serializeAttributes(set.get(), &grid);
        const kem::s32 colour = set->findAttribute("BackgroundColor");
        const kem::s32 size = set->findAttribute("Size");
        EXPECT_TRUE(colour >= 0 && size > colour);
        rowsFromColourToSize = 0;
        for (kem::s32 i = colour + 1; i <= size; ++i)
        {
            // A category row starts before these; every attribute of this
            // box has a row.
            for (const char* category : {"BackgroundMode", "PositionType", "Border", "UseHoverStyles"})
                if (std::strcmp(set->getAttributeName(i), category) == 0)
                    ++rowsFromColourToSize;
            ++rowsFromColourToSize;
        }
        const std::string path = (Home / "site.qfdd").string();
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(path.c_str()), 0));
        UndoManager::destroyInstance();
        return path;
    }
};
} // namespace

TEST_F(PropertyPane, AWidthTypedIntoTheGridResizesTheBoxOnTheCanvas)
{
    int rowsDown = 0;
    start({saveProject(rowsDown)}, {"QF_NO_SPLASH_WAIT=1"});
    Window main = None;
    waitFor([&] { return (main = X.findWindow(Child, EWindowKind::Normal)) != None || !running(); }, startTimeLimit);
    ASSERT_NE(main, None) << readFile(ErrorLog);

    // The box on the canvas: the widest patch of its colour.
    wxImage shot;
    wxRect box;
    ASSERT_TRUE(waitFor(
        [&]
        {
            shot = X.capture(main);
            box = boundsOf(shot, boxColour, wxRect(shot.GetSize()));
            return box.GetWidth() == 200 && box.GetHeight() == 120;
        },
        stepTimeLimit))
        << "the box is not on the canvas";
    const wxRect canvasBox = box;

    // Selected, the box's rows appear; its colour row paints a swatch of its
    // colour left of the canvas.
    X.click(main, box.x + 100, box.y + 60);
    wxRect swatch;
    ASSERT_TRUE(waitFor(
        [&]
        {
            shot = X.capture(main);
            swatch = boundsOf(shot, boxColour, wxRect(0, 0, canvasBox.x - 40, shot.GetHeight()));
            return !swatch.IsEmpty();
        },
        stepTimeLimit))
        << "no colour swatch in the Properties pane";
    save(shot, "propwin-grid.png");

    // The colour row's label selects the row: its highlight gives the rows'
    // height. The Size row lies rowsDown rows lower; a click into its value
    // opens its text for typing.
    const int colourY = swatch.GetTop() + swatch.GetHeight() / 2;
    const std::optional<SPropertyRow> colourRow = selectPropertyRow(main, colourY);
    ASSERT_TRUE(colourRow) << "the row is not selected";
    const int rowHeight = colourRow->height;
    ASSERT_GT(rowHeight, 10);
    X.click(main, swatch.GetRight() + 40, colourY + rowsDown * rowHeight);
    X.typeKeys({XK_Control_L}, XK_a);
    X.typeText("320px, 120px");
    X.typeKeys({}, XK_Return);

    EXPECT_TRUE(waitFor(
        [&]
        {
            shot = X.capture(main);
            box = boundsOf(shot, boxColour,
                           wxRect(canvasBox.x - 5, 0, shot.GetWidth() - canvasBox.x + 5, shot.GetHeight()));
            return box.GetWidth() == 320;
        },
        stepTimeLimit))
        << "the box on the canvas is " << box.GetWidth() << " pixels wide";
    EXPECT_EQ(box.GetTopLeft(), canvasBox.GetTopLeft());
    EXPECT_EQ(box.GetHeight(), 120);
    save(shot, "propwin-width-typed.png");

    closeGivingUpChangesAndExpectCleanEnd(main);
}

} // namespace propertypanetest
