// The slide show in the running program, used as a user uses it: its palette
// tool inserts it where the page is clicked; two pictures typed into its
// rows of the Properties pane show the first on the canvas; the time each
// picture is shown, typed into its row, is taken back by Ctrl+Z and brought
// again by Ctrl+Y, one step each; Ctrl+S saves it with its fixed aspect
// ratio, which the project opened again keeps; published from the program,
// Chromium shows the first picture where the canvas draws it, and the
// page's script moves on to the next. Screenshots of each stage go to the
// test results (and, with QF_SHOTS_DIR set, there too, with a line of
// captions.txt each).

#include "StartedProgram.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "elements/gallery/WebDocumentNodeSlideShow.h"
#include "model/page/Diagram.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "support/HeadlessChromium.h"
#include "ui/properties/PropertyEdit.h"

#include <X11/keysym.h>

#include <cstdlib>

namespace slideshowinprogramtest
{
namespace
{
using namespace startedtest;

constexpr int boxWidth = 120;
constexpr int boxHeight = 40;
constexpr kem::u32 markerColour = 0xffc83296;
// The marker lies below where the slide show goes, whatever its height.
const wxPoint markerAt(40, 400);
const wxPoint slidesAt(40, 40);
// A new slide show's background, also its colour row's swatch.
constexpr unsigned long slidesBackground = 0xefefef;
constexpr unsigned long pictureColours[] = {0xd03020, 0x2040d0};

// The swatch of the slide show's background colour left of x: the lines of
// the picture that hold a run of 10 to 30 pixels of its colour (text drawn
// in other colours has edge pixels of it too, never runs), one below the
// other; empty when there are none.
wxRect swatchIn(const wxImage& shot, int x)
{
    wxRect swatch;
    for (int y = 0; shot.IsOk() && y < shot.GetHeight(); ++y)
    {
        int run = 0;
        for (int i = 0; i <= std::min(x, shot.GetWidth() - 1); ++i)
        {
            const bool same = i < std::min(x, shot.GetWidth() - 1) &&
                              shot.GetRed(i, y) == ((slidesBackground >> 16) & 0xff) &&
                              shot.GetGreen(i, y) == ((slidesBackground >> 8) & 0xff) &&
                              shot.GetBlue(i, y) == (slidesBackground & 0xff);
            if (same)
            {
                ++run;
                continue;
            }
            if (run >= 10 && run <= 30)
            {
                const wxRect line(i - run, y, run, 1);
                if (!swatch.IsEmpty() && y > swatch.GetBottom() + 1)
                    return swatch;
                swatch = swatch.IsEmpty() ? line : swatch.Union(line);
            }
            run = 0;
        }
    }
    return swatch;
}

class SlideShowInProgram : public StartedProgram
{
protected:
    // The project, and the pictures a user adds beside it.
    void saveProject(const fs::path& path)
    {
        ASSERT_TRUE(saveProjectWithBox(path, markerAt, boxWidth, boxHeight, markerColour));
        for (int i = 0; i < 2; ++i)
        {
            Pictures.push_back((Home / ("slide" + std::to_string(i + 1) + ".png")).string());
            wxImage image(320, 180);
            const unsigned long c = pictureColours[i];
            image.SetRGB(wxRect(0, 0, 320, 180), (c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
            EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(Pictures.back()), wxBITMAP_TYPE_PNG));
        }
    }

    // The rows the Properties pane shows for a slide show with pictures
    // pictures.
    static kem::RefPtr<kem::io::IAttributes> gridRows(int pictures)
    {
        registerModelElementTypes();
        registerPageElementTypes();
        auto* slides =
            static_cast<WebDocumentNodeSlideShow*>(createElementByType(ElementType::SlideShow, nullptr, nullptr));
        auto keys = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        for (int n = 1; n <= pictures; ++n)
            keys->addStringW(("ImageFile" + std::to_string(n)).c_str(), u"picture.png");
        slides->deserializeAttributes(keys.get(), nullptr);
        kem::RefPtr<kem::io::IAttributes> rows = takePropertySnapshot(*slides, false);
        slides->drop();
        UndoManager::destroyInstance();
        return rows;
    }

    // The slide show of the project saved at path, as "2 pictures, 600 ms,
    // ratio 0.3" (no ratio while it is not fixed).
    static std::string savedSlides(const fs::path& path)
    {
        const kem::RefPtr<WebDocument> project = loadSavedProject(path);
        if (!project)
            return "not loaded";
        auto* slides = static_cast<WebDocumentNodeSlideShow*>(project->findFirstOfType(ElementType::SlideShow, true));
        if (!slides)
            return "no slide show";
        std::ostringstream text;
        text << slides->getImages().size() << " pictures, " << slides->getTimeForAnImage() << " ms, ";
        float ratio = 0;
        if (slides->getFixedAspectRatio(ratio))
            text << "ratio " << ratio;
        else
            text << "no fixed ratio";
        UndoManager::destroyInstance();
        return text.str();
    }

    // Starts the program with the project; false when the page does not
    // show.
    bool startWith(const fs::path& project)
    {
        start({project.string()}, {"QF_NO_SPLASH_WAIT=1"});
        Main = waitForMainWindow();
        if (Main == None)
            return false;
        const std::optional<wxRect> marker = waitForBox(Main, markerColour, boxWidth, boxHeight);
        if (!marker)
            return false;
        Page = marker->GetTopLeft() - markerAt;
        return true;
    }

    // Where the picture of colour shows on the page, once it does.
    std::optional<wxRect> waitForPicture(unsigned long colour)
    {
        wxRect shown;
        if (!waitFor(
                [&]
                {
                    shown = boundsOf(X.capture(Main), colour, wxRect(Page, wxSize(600, markerAt.y - 10)));
                    return !shown.IsEmpty();
                },
                stepTimeLimit))
            return std::nullopt;
        return shown;
    }

    // The swatch of the slide show's background colour in the Properties
    // pane, left of the page, once shown.
    std::optional<wxRect> waitForSwatch()
    {
        wxRect swatch;
        if (!waitFor(
                [&]
                {
                    swatch = swatchIn(X.capture(Main), Page.x - 40);
                    return !swatch.IsEmpty();
                },
                stepTimeLimit))
            return std::nullopt;
        return swatch;
    }

    // Types text into the value of the pane's row at y, whose value starts
    // at valueX, and ends it with Return once it shows: its label selects
    // the row, and a click into its value gives its editor the keys.
    bool typeIntoRow(int y, int valueX, int rowHeight, const std::string& text)
    {
        const unsigned long unselected = X.pixel(Main, 3, y).value_or(0);
        X.click(Main, 3, y);
        if (!waitFor([&] { return X.pixel(Main, 3, y).value_or(0) != unselected; }, stepTimeLimit))
            return false;
        const wxRect value(valueX, y - rowHeight / 2 + 2, 60, rowHeight - 4);
        const wxImage closed = X.capture(Main).GetSubImage(value);
        X.click(Main, valueX + 30, y);
        X.typeKeys({XK_Control_L}, XK_a);
        X.typeText(text);
        // An empty value's editor looks like the row until the text shows.
        if (!waitFor([&] { return !sameImage(X.capture(Main).GetSubImage(value), closed); }, stepTimeLimit))
            return false;
        X.typeKeys({}, XK_Return);
        return true;
    }

    // Ctrl+S on the canvas, then whether the saved slide show becomes
    // expected.
    bool savesAs(const fs::path& path, const std::string& expected)
    {
        X.typeKeys({XK_Control_L}, XK_s);
        return waitFor([&] { return savedSlides(path) == expected; }, stepTimeLimit);
    }

    std::vector<std::string> Pictures;
    Window Main = None;
    wxPoint Page;
};

// The probe the published page gets: the slide show's box and the part of
// its first picture it shows (the box clips a picture that covers it), once
// the picture has loaded, relative to the marker box; then the picture shown
// once the time of one has passed.
std::string slidesProbe(const std::string& variable, const std::string& markerId, int later)
{
    return "<pre id=\"probe\"></pre><script>\n"
           "window.addEventListener('load', () => {\n"
           "  const show = window['" +
           variable +
           "'];\n"
           "  const m = document.getElementById('" +
           markerId +
           "').getBoundingClientRect();\n"
           "  const b = show.element.getBoundingClientRect();\n"
           "  const out = [];\n"
           "  const place = (l, t, r, d) => Math.round(l - m.left) + ' ' + Math.round(t - m.top) + ' ' +\n"
           "    Math.round(r - l) + ' ' + Math.round(d - t);\n"
           "  const shown = (image) => { const r = image.getBoundingClientRect();\n"
           "    return place(Math.max(r.left, b.left), Math.max(r.top, b.top), Math.min(r.right, b.right),\n"
           "      Math.min(r.bottom, b.bottom)) + ' ' + getComputedStyle(image).display; };\n"
           "  out.push('box ' + place(b.left, b.top, b.right, b.bottom));\n"
           "  setTimeout(() => out.push('first ' + show.frame + ' ' + shown(show.images[0])), 100);\n"
           "  setTimeout(() => {\n"
           "    out.push('later ' + show.frame + ' ' + shown(show.images[1]) + ' ' +\n"
           "      (Number(show.images[1].style.opacity) > 0 ? 'visible' : 'transparent'));\n"
           "    document.getElementById('probe').textContent = out.join('\\n');\n"
           "  }, " +
           std::to_string(later) +
           ");\n"
           "});\n"
           "</script>\n";
}

// The id the published page gives the marker box.
std::string markerId(const std::string& html)
{
    const std::string style = "background-color:#C83296; \" id=\"";
    const std::size_t at = html.find(style);
    if (at == std::string::npos)
        return {};
    const std::size_t begin = at + style.size();
    return html.substr(begin, html.find('"', begin) - begin);
}

// The script variable of the published slide show: "var js_slide1= new
// qfd_slideshow(".
std::string slidesVariable(const std::string& html)
{
    const std::size_t call = html.find("= new qfd_slideshow(");
    const std::size_t var = call == std::string::npos ? call : html.rfind("var ", call);
    return var == std::string::npos ? std::string() : html.substr(var + 4, call - var - 4);
}
} // namespace

TEST_F(SlideShowInProgram, InsertedFilledTimedSavedReopenedAndPublished)
{
    const fs::path projectPath = Home / "project" / "site.qfdd";
    saveProject(projectPath);
    ASSERT_TRUE(startWith(projectPath)) << readFile(ErrorLog);

    // The palette's tool, then a click on the page: the empty slide show
    // lies there, its background light grey.
    wxImage shot = X.capture(Main);
    const std::optional<wxPoint> tool = paletteRowOf(shot, ElementType::SlideShow);
    ASSERT_TRUE(tool) << "no slide show tool in the palette";
    X.focus(Main);
    X.click(Main, tool->x, tool->y);
    X.click(Main, Page.x + slidesAt.x, Page.y + slidesAt.y);
    const std::optional<wxRect> swatch = waitForSwatch();
    keep(X.capture(Main), "slideshow-1-inserted.png",
         "The slide show inserted with its tool: its hint on the canvas, its rows in the Properties pane");
    ASSERT_TRUE(swatch) << "no background colour row for a new slide show in the Properties pane";

    // Its rows, counted from the background colour's. The selected row's
    // highlight gives about the rows' height, near enough for the rows a
    // few above it.
    const int colourY = swatch->y + swatch->height / 2;
    const std::optional<SPropertyRow> colourRow = selectPropertyRow(Main, colourY);
    ASSERT_TRUE(colourRow) << "the colour row is not selected";
    const int highlight = colourRow->height;
    ASSERT_GT(highlight, 10) << "the colour row's highlight is too thin to be a row";
    const int valueX = swatch->x;
    const kem::RefPtr<kem::io::IAttributes> rows = gridRows(0);
    const int fileRows = gridRowsBetween(*rows, "BackgroundColor", "ImageFile1");
    const int timeRows = gridRowsBetween(*rows, "BackgroundColor", "TimeForAnImage");

    // The first picture's path typed into its row shows it on the canvas,
    // covering the slide show's box.
    ASSERT_TRUE(typeIntoRow(colourY + fileRows * highlight, valueX, highlight, Pictures[0]))
        << "the first picture's row does not open";
    const std::optional<wxRect> first = waitForPicture(pictureColours[0]);
    ASSERT_TRUE(first) << "the first picture is not on the canvas";
    // A row for the second picture pushes the colour's row down by one: the
    // rows' exact height.
    int rowHeight = 0;
    const bool secondRow = waitFor(
        [&]
        {
            rowHeight = waitForSwatch().value_or(wxRect()).y - swatch->y;
            return rowHeight > 10;
        },
        stepTimeLimit);
    keep(X.capture(Main), "slideshow-2-first-picture.png",
         "The first picture's path typed into its row: the canvas shows it over the whole box");
    ASSERT_TRUE(secondRow) << "no row for a second picture";
    const int fileY = colourY + fileRows * rowHeight;
    ASSERT_TRUE(typeIntoRow(fileY + rowHeight, valueX, rowHeight, Pictures[1]))
        << "the second picture's row does not open";
    ASSERT_TRUE(
        waitFor([&] { return waitForSwatch().value_or(wxRect()).y == swatch->y + 2 * rowHeight; }, stepTimeLimit))
        << "no row for a third picture";
    keep(X.capture(Main), "slideshow-3-pictures.png",
         "Two pictures typed into the Properties pane: the canvas shows the first (red) over the whole box");
    // The fixed ratio gives the height: 0.3 of the width.
    EXPECT_EQ(first->height, first->width * 3 / 10);

    // The time each picture is shown, typed into its row; Ctrl+S saves it.
    ASSERT_TRUE(typeIntoRow(colourY + timeRows * rowHeight, valueX, rowHeight, "600")) << "the time row does not open";
    const wxImage typed = X.capture(Main);
    keep(typed, "slideshow-4-time-typed.png", "600 typed into the row of the time each picture is shown");
    // Back to the canvas, by a click on an empty place of the page.
    X.focus(Main);
    X.click(Main, Page.x + 500, Page.y + 60);
    EXPECT_TRUE(savesAs(projectPath, "2 pictures, 600 ms, ratio 0.3")) << savedSlides(projectPath);
    X.typeKeys({XK_Control_L}, XK_z);
    EXPECT_TRUE(savesAs(projectPath, "2 pictures, 1000 ms, ratio 0.3")) << "Ctrl+Z: " << savedSlides(projectPath);
    EXPECT_TRUE(waitForPicture(pictureColours[0]) == first) << "Ctrl+Z changed the canvas";
    const wxImage undone = X.capture(Main);
    keep(undone, "slideshow-5-undone.png", "Ctrl+Z: the time is 1000 ms again, both pictures stay");
    X.typeKeys({XK_Control_L}, XK_y);
    EXPECT_TRUE(savesAs(projectPath, "2 pictures, 600 ms, ratio 0.3")) << "Ctrl+Y: " << savedSlides(projectPath);
    // The Properties pane is filled again after the save has run: the picture
    // waits for the screen to settle.
    waitForSettledChange([&] { return X.capture(Main); }, undone);
    keep(X.capture(Main), "slideshow-6-redone.png", "Ctrl+Y: 600 ms again; saved with Ctrl+S");
    const wxRect canvasSlides(first->GetTopLeft() - Page, first->GetSize());
    closeAndExpectCleanEnd(Main);

    // Opened again, the slide show keeps its size: its ratio is still fixed.
    ASSERT_TRUE(startWith(projectPath)) << readFile(ErrorLog);
    const std::optional<wxRect> reopened = waitForPicture(pictureColours[0]);
    ASSERT_TRUE(reopened) << "the reopened slide show shows no picture";
    EXPECT_EQ(wxRect(reopened->GetTopLeft() - Page, reopened->GetSize()), canvasSlides);
    keep(X.capture(Main), "slideshow-7-reopened.png", "The project opened again: the slide show as it was saved");

    const fs::path site = Home / "published";
    fs::create_directories(site);
    publishToFolder(Main, site.string(), false);
    const fs::path index = site / "index.html";
    std::string html = readFile(index);
    const std::string variable = slidesVariable(html);
    const std::string marker = markerId(html);
    ASSERT_FALSE(variable.empty()) << html;
    ASSERT_FALSE(marker.empty()) << html;
    html.insert(html.rfind("</body>"), slidesProbe(variable, marker, 900));
    std::ofstream(index) << html;
    const fs::path browserShot = Results / "slideshow-8-chromium.png";
    const std::string errors = (Home / "chromium-errors.txt").string();
    const chromiumtest::SDomDump dump = chromiumtest::dumpDom(Home.string(), index.string(), errors, 800, 600,
                                                              {"--screenshot=" + browserShot.string()});
    ASSERT_TRUE(dump.exitedCleanly()) << readFile(errors);
    const std::size_t probe = dump.dom.find("<pre id=\"probe\">");
    ASSERT_NE(probe, std::string::npos) << dump.dom;
    const std::string found = dump.dom.substr(probe + 16, dump.dom.find("</pre>", probe) - probe - 16);
    // Relative to the marker, as on the canvas.
    const wxRect canvasMarker(markerAt, wxSize(boxWidth, boxHeight));
    const std::string place = std::to_string(canvasSlides.x - canvasMarker.x) + " " +
                              std::to_string(canvasSlides.y - canvasMarker.y) + " " +
                              std::to_string(canvasSlides.width) + " " + std::to_string(canvasSlides.height);
    std::istringstream lines(found);
    std::string boxLine;
    std::string firstLine;
    std::string laterLine;
    std::getline(lines, boxLine);
    std::getline(lines, firstLine);
    std::getline(lines, laterLine);
    EXPECT_EQ(boxLine, "box " + place) << found;
    EXPECT_EQ(firstLine, "first 0 " + place + " block") << found;
    EXPECT_EQ(laterLine, "later 1 " + place + " block visible") << found;
    wxImage browser;
    if (browser.LoadFile(wxString::FromUTF8(browserShot.string()), wxBITMAP_TYPE_PNG))
        keep(browser, "slideshow-8-chromium.png",
             "The published page in Chromium once the script has moved on: the second (blue) picture where the "
             "canvas draws the slide show");
    // Choosing the folder changed the project.
    closeGivingUpChangesAndExpectCleanEnd(Main);
}

} // namespace slideshowinprogramtest
