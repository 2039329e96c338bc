// An image gallery and a slide show in the running program: the project
// opened from the command line shows the gallery's four pictures three to a
// row and the slide show's first picture on the canvas; the gallery, picked
// with the mouse and deleted with the Delete key, comes back with Ctrl+Z and
// goes again with Ctrl+Y, one step each; a column count typed into its row
// in the Properties pane regrids it, and Ctrl+Z takes that back in one step;
// Ctrl+Y and Ctrl+S keep it, the project opened again shows it, and the page
// published from the program shows it in Chromium. Screenshots of each stage
// go to the test results (and, with QF_SHOTS_DIR set, there too).

#include "StartedProgram.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "support/HeadlessChromium.h"

#include <X11/keysym.h>

#include <cstdlib>

namespace galleryinprogramtest
{
namespace
{
using namespace startedtest;

// The pictures' colours: the gallery's four, then the slide show's.
constexpr unsigned long pictureColours[] = {0xd03020, 0x20a040, 0x2040d0, 0xc0a020, 0x8020c0};
constexpr unsigned long hoverColour = 0x13579b;

class GalleryInProgram : public StartedProgram
{
protected:
    std::string saveProject()
    {
        registerModelElementTypes();
        registerPageElementTypes();
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        WebHierarchicalElement* page = project->addPage(nullptr, nullptr, false);
        std::vector<std::string> pictures;
        for (int i = 0; i < 5; ++i)
        {
            pictures.push_back((Home / ("picture" + std::to_string(i) + ".png")).string());
            wxImage image(320, 180);
            const unsigned long c = pictureColours[i];
            image.SetRGB(wxRect(0, 0, 320, 180), (c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
            EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(pictures.back()), wxBITMAP_TYPE_PNG));
        }
        const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
        WebHierarchicalElement* gallery = createElementByType(ElementType::ImageGallery, page, nullptr);
        gallery->drop();
        auto set = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        set->addPosition("Position", {40, 30});
        set->addInt("ColumnCount", 3);
        set->addInt("Thumbnail", 4);
        set->addInt("OpenMode", 3);
        // Its colour swatch marks the gallery's rows in the Properties pane.
        set->addBool("UseHoverStyles", true);
        set->addColor("HoverBorderColor", 0xff000000 | hoverColour);
        for (int i = 0; i < 4; ++i)
            set->addStringW(("ImageFile" + std::to_string(i + 1)).c_str(),
                            kem::core::utf8ToWide(pictures[static_cast<size_t>(i)].c_str()).c_str());
        gallery->deserializeAttributes(set.get(), &file);
        // The grid's rows from "ColumnCount" down to "HoverBorderColor": one
        // per attribute, and the "Hover Colors" category row before
        // "UseHoverStyles".
        auto rows = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
        gallery->serializeAttributes(rows.get(), &grid);
        RowsFromColumnsToHover = rows->findAttribute("HoverBorderColor") - rows->findAttribute("ColumnCount") + 1;

        WebHierarchicalElement* slides = createElementByType(ElementType::SlideShow, page, nullptr);
        slides->drop();
        auto slideSet = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        slideSet->addPosition("Position", {420, 30});
        slideSet->addPosition("Size", {200, 150});
        slideSet->addStringW("ImageFile1", kem::core::utf8ToWide(pictures[4].c_str()).c_str());
        slides->deserializeAttributes(slideSet.get(), &file);

        ProjectPath = (Home / "gallery.qfdd").string();
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(ProjectPath.c_str()), 0));
        UndoManager::destroyInstance();
        return ProjectPath;
    }

    int RowsFromColumnsToHover = 0;
    std::string ProjectPath;

    // The bounding box of the pixels within a few steps of the colour: a
    // JPEG keeps a flat colour only near.
    static wxRect boundsNear(const wxImage& image, unsigned long colour)
    {
        const auto near = [](int a, unsigned long b) { return std::abs(a - static_cast<int>(b & 0xff)) <= 12; };
        wxRect found;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (near(image.GetRed(x, y), colour >> 16) && near(image.GetGreen(x, y), colour >> 8) &&
                    near(image.GetBlue(x, y), colour))
                    found = found.IsEmpty() ? wxRect(x, y, 1, 1) : found.Union(wxRect(x, y, 1, 1));
        return found;
    }

    // Where each picture shows on the canvas; empty rectangles for those
    // that do not.
    std::vector<wxRect> picturesShown(const wxImage& shot)
    {
        std::vector<wxRect> found;
        for (unsigned long colour : pictureColours)
            found.push_back(boundsOf(shot, colour, wxRect(shot.GetSize())));
        return found;
    }
};
} // namespace

TEST_F(GalleryInProgram, CanvasShowsTheGridAndDeleteUndoRedoAreOneStepEach)
{
    start({saveProject()}, {"QF_NO_SPLASH_WAIT=1"});
    Window main = None;
    waitFor([&] { return (main = X.findWindow(Child, EWindowKind::Normal)) != None || !running(); }, startTimeLimit);
    ASSERT_NE(main, None) << readFile(ErrorLog);

    wxImage shot;
    std::vector<wxRect> shown;
    const auto allShown = [&]
    {
        shot = X.capture(main);
        shown = picturesShown(shot);
        return std::none_of(shown.begin(), shown.end(), [](const wxRect& r) { return r.IsEmpty(); });
    };
    ASSERT_TRUE(waitFor(allShown, stepTimeLimit)) << "not every picture is on the canvas";
    keep(shot, "gallery-program-opened.png");
    // Three to a row, 16:9, the fourth below the first.
    EXPECT_EQ(shown[0].y, shown[1].y);
    EXPECT_EQ(shown[1].y, shown[2].y);
    EXPECT_LT(shown[0].x, shown[1].x);
    EXPECT_LT(shown[1].x, shown[2].x);
    EXPECT_EQ(shown[3].x, shown[0].x);
    EXPECT_GT(shown[3].y, shown[0].GetBottom());
    EXPECT_NEAR(shown[0].GetWidth() * 9.0 / 16.0, shown[0].GetHeight(), 1.5);
    // The slide show's first picture fills its 200 x 150 box (cover).
    EXPECT_EQ(shown[4].GetWidth(), 200);
    EXPECT_EQ(shown[4].GetHeight(), 150);

    const auto galleryGone = [&]
    {
        shot = X.capture(main);
        shown = picturesShown(shot);
        return shown[0].IsEmpty() && shown[3].IsEmpty() && !shown[4].IsEmpty();
    };
    X.focus(main);
    X.click(main, shown[1].x + shown[1].GetWidth() / 2, shown[1].y + shown[1].GetHeight() / 2);
    X.typeKeys({}, XK_Delete);
    ASSERT_TRUE(waitFor(galleryGone, stepTimeLimit)) << "the gallery stays on the page";
    keep(shot, "gallery-program-deleted.png");

    X.typeKeys({XK_Control_L}, XK_z);
    ASSERT_TRUE(waitFor(allShown, stepTimeLimit)) << "Ctrl+Z does not bring the gallery back";
    keep(shot, "gallery-program-undone.png");

    X.typeKeys({XK_Control_L}, XK_y);
    ASSERT_TRUE(waitFor(galleryGone, stepTimeLimit)) << "Ctrl+Y does not delete the gallery again";
    keep(shot, "gallery-program-redone.png");
    X.typeKeys({XK_Control_L}, XK_z);
    ASSERT_TRUE(waitFor(allShown, stepTimeLimit)) << "Ctrl+Z does not bring the gallery back";
    const std::vector<wxRect> threeColumns = shown;

    // The gallery's rows: the hover colour's swatch, left of the canvas. Its
    // label selects the row, whose highlight gives the rows' height; the
    // "ColumnCount" row lies RowsFromColumnsToHover rows above it.
    const wxRect swatch = waitForSwatch(main, hoverColour, threeColumns[0].x - 60);
    ASSERT_FALSE(swatch.IsEmpty()) << "no hover colour swatch in the Properties pane";
    const int colourY = swatch.GetTop() + swatch.GetHeight() / 2;
    const std::optional<SPropertyRow> colourRow = selectPropertyRow(main, colourY);
    ASSERT_TRUE(colourRow) << "the row is not selected";
    const int top = colourRow->top;
    const int rowHeight = colourRow->height;
    ASSERT_GT(rowHeight, 10);
    // Its label selects the row; a click into its value then opens its text.
    const int columnsY = top + rowHeight / 2 - RowsFromColumnsToHover * rowHeight;
    const unsigned long columnsUnselected = X.pixel(main, 3, columnsY).value_or(0);
    X.click(main, 3, columnsY);
    ASSERT_TRUE(waitFor([&] { return X.pixel(main, 3, columnsY).value_or(0) != columnsUnselected; }, stepTimeLimit))
        << "the ColumnCount row is not selected: y " << columnsY << ", swatch " << swatch.x << "," << swatch.y << " "
        << swatch.width << "x" << swatch.height << ", rows of " << rowHeight << ", " << RowsFromColumnsToHover
        << " rows up";
    // Typing goes into the value's editor only once the grid has opened it
    // (the row's value area is drawn anew as a text field).
    const wxRect valueArea(swatch.GetRight() + 10, columnsY - rowHeight / 2 + 2, 80, rowHeight - 4);
    const wxImage closedValue = X.capture(main).GetSubImage(valueArea);
    X.click(main, swatch.GetRight() + 40, columnsY);
    ASSERT_TRUE(waitFor([&] { return !sameImage(X.capture(main).GetSubImage(valueArea), closedValue); }, stepTimeLimit))
        << "the ColumnCount row's editor does not open";
    X.typeKeys({XK_Control_L}, XK_a);
    X.typeText("2");
    X.typeKeys({}, XK_Return);
    const auto twoColumns = [&]
    {
        shot = X.capture(main);
        shown = picturesShown(shot);
        return !shown[2].IsEmpty() && shown[2].x == shown[0].x && shown[2].y > shown[0].GetBottom();
    };
    const bool regridded = waitFor(twoColumns, stepTimeLimit);
    keep(shot, "gallery-program-two-columns.png");
    ASSERT_TRUE(regridded) << "the grid does not take two columns";
    EXPECT_GT(shown[0].GetWidth(), threeColumns[0].GetWidth());

    // The keyboard goes back to the canvas with a click on an empty part of
    // the page (a selection change records no step).
    X.focus(main);
    X.click(main, threeColumns[0].x + 40, shown[3].GetBottom() + 60);
    X.typeKeys({XK_Control_L}, XK_z);
    EXPECT_TRUE(waitFor(
        [&]
        {
            shot = X.capture(main);
            return picturesShown(shot) == threeColumns;
        },
        stepTimeLimit))
        << "Ctrl+Z does not bring the three columns back";
    keep(shot, "gallery-program-columns-undone.png");

    // Ctrl+Y gives the two columns again; Ctrl+S saves them, and the project
    // closes without a question.
    const std::vector<wxRect> twoShown = shown;
    const std::string before = readFile(ProjectPath);
    X.typeKeys({XK_Control_L}, XK_y);
    ASSERT_TRUE(waitFor([&] { return picturesShown(X.capture(main)) == twoShown; }, stepTimeLimit))
        << "Ctrl+Y does not bring the two columns back";
    X.typeKeys({XK_Control_L}, XK_s);
    ASSERT_TRUE(waitFor([&] { return readFile(ProjectPath) != before; }, stepTimeLimit)) << "the project is not saved";
    closeAndExpectCleanEnd(main);

    // Opened again, the canvas shows the saved two columns.
    start({ProjectPath}, {"QF_NO_SPLASH_WAIT=1"});
    main = waitForMainWindow();
    ASSERT_NE(main, None) << readFile(ErrorLog);
    EXPECT_TRUE(waitFor(
        [&]
        {
            shot = X.capture(main);
            return picturesShown(shot) == twoShown;
        },
        stepTimeLimit))
        << "the reopened gallery is not in two columns";
    keep(shot, "gallery-program-reopened.png", "The project saved with two columns and opened again");

    // Published from the program, Chromium shows each thumbnail where the
    // canvas does, row after row, measured from the slide show's picture
    // (the JPEG thumbnails' colours are near their pictures', and the hover
    // style's transparent border shows a pixel of the page around them).
    const fs::path site = Home / "published";
    fs::create_directories(site);
    publishToFolder(main, site.string(), false);
    const fs::path browserShot = Results / "gallery-program-chromium.png";
    const std::string errors = (Home / "chromium-errors.txt").string();
    const chromiumtest::SDomDump dump = chromiumtest::dumpDom(Home.string(), (site / "index.html").string(), errors,
                                                              1000, 700, {"--screenshot=" + browserShot.string()});
    ASSERT_TRUE(dump.exitedCleanly()) << readFile(errors);
    wxImage browser;
    ASSERT_TRUE(browser.LoadFile(wxString::FromUTF8(browserShot.string()), wxBITMAP_TYPE_PNG));
    keep(browser, "gallery-program-chromium.png",
         "The page published from the program in Chromium: two columns, as on the canvas beside the slide show");
    const wxRect browserSlides = boundsOf(browser, pictureColours[4]);
    ASSERT_FALSE(browserSlides.IsEmpty()) << "no slide show in Chromium";
    for (size_t i = 0; i < 4; ++i)
    {
        const wxRect inBrowser = boundsNear(browser, pictureColours[i]);
        const wxRect onCanvas = twoShown[i];
        const wxPoint browserAt = inBrowser.GetTopLeft() - browserSlides.GetTopLeft();
        const wxPoint canvasAt = onCanvas.GetTopLeft() - twoShown[4].GetTopLeft();
        EXPECT_LE(std::abs(browserAt.x - canvasAt.x), 1) << "picture " << i;
        EXPECT_LE(std::abs(inBrowser.GetRight() - browserSlides.x - (onCanvas.GetRight() - twoShown[4].x)), 1)
            << "picture " << i;
        EXPECT_LE(std::abs(browserAt.y - canvasAt.y), 1) << "picture " << i;
        EXPECT_LE(std::abs(inBrowser.GetBottom() - browserSlides.y - (onCanvas.GetBottom() - twoShown[4].y)), 1)
            << "picture " << i;
    }
    // Choosing the folder changed the project.
    closeGivingUpChangesAndExpectCleanEnd(main);
}

// The "Image Gallery" tool of the Toolset and a click on the page insert an
// empty gallery, which shows its hint on the canvas; Ctrl+Z takes the
// insertion back in one step.
TEST_F(GalleryInProgram, ToolInsertsAnEmptyGalleryThatUndoRemoves)
{
    start({saveProject()}, {"QF_NO_SPLASH_WAIT=1"});
    Window main = None;
    waitFor([&] { return (main = X.findWindow(Child, EWindowKind::Normal)) != None || !running(); }, startTimeLimit);
    ASSERT_NE(main, None) << readFile(ErrorLog);
    wxImage shot;
    std::vector<wxRect> shown;
    ASSERT_TRUE(waitFor(
        [&]
        {
            shot = X.capture(main);
            shown = picturesShown(shot);
            return !shown[0].IsEmpty() && !shown[4].IsEmpty();
        },
        stepTimeLimit));

    // The Toolset's selected "Select" row is black; the gallery's row is the
    // eighth below it, past three separators (rows of 20 pixels, separators
    // of 10).
    // Its highlight reaches the pane's right edge, which no text does.
    const wxRect selectRow = boundsOf(shot, 0x000000, wxRect(shot.GetWidth() - 25, 90, 1, 120));
    ASSERT_FALSE(selectRow.IsEmpty()) << "no Toolset";
    const int galleryRowY = selectRow.y + selectRow.height / 2 + 170;
    X.focus(main);
    X.click(main, shot.GetWidth() - 120, galleryRowY);
    // Below the gallery and left of the slide show: empty page.
    const wxPoint at(shown[0].x, shown[3].GetBottom() + 80);
    X.click(main, at.x, at.y);
    const wxRect page(shown[0].x - 20, shown[3].GetBottom() + 20, 600, 300);
    constexpr unsigned long hintGrey = 0xe6e6e6;
    const auto hintShown = [&]
    {
        shot = X.capture(main);
        return !boundsOf(shot, hintGrey, page).IsEmpty();
    };
    const bool inserted = waitFor(hintShown, stepTimeLimit);
    keep(shot, "gallery-program-tool-inserted.png");
    ASSERT_TRUE(inserted) << "no empty gallery where the page was clicked";

    X.typeKeys({XK_Control_L}, XK_z);
    EXPECT_TRUE(waitFor([&] { return !hintShown(); }, stepTimeLimit)) << "Ctrl+Z leaves the new gallery";
    keep(shot, "gallery-program-tool-undone.png");
    closeAndExpectCleanEnd(main);
}

} // namespace galleryinprogramtest
