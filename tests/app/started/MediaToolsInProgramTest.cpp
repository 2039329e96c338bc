// An HTML code element, an HTML5 video, an inline frame and a video-site
// player in the running program, as a user makes them: each inserted with
// its palette tool and a click on the page, its main text typed into its row
// of the Properties pane (an address that holds no video id is refused for
// embedding and the canvas says so), the edit undone and redone with the
// keyboard as one step each, the project saved with Ctrl+S and opened again
// with Ctrl+O, published into a folder and shown by headless Chromium, which
// puts every element where the canvas draws it.

#include "StartedProgram.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "support/ChildProcess.h"
#include "support/HeadlessChromium.h"
#include "ui/properties/PropertyEdit.h"
#include "ui/properties/PropertyRows.h"
#include "support/Utf8Text.h"

#include <X11/keysym.h>

namespace mediatoolsinprogramtest
{
namespace
{
using namespace startedtest;

constexpr kem::u32 markerColour = 0xffc83296;
const wxPoint markerAt(560, 300);
// A spot of the page that no element covers.
const wxPoint emptyAt(640, 500);

// One element the case makes, where it goes, its size when new, and the row
// of the Properties pane that is typed into.
struct SMadeElement
{
    const char* name;
    ElementTypeCode type;
    wxPoint at;
    wxSize size;
    const char* key;
};

const SMadeElement codeElement{"code", ElementType::CodeHTML, {10, 10}, {150, 100}, "Code"};
const SMadeElement videoElement{"video", ElementType::HTML5Video, {170, 10}, {220, 250}, "VideoFilename"};
const SMadeElement frameElement{"frame", ElementType::IFrame, {400, 10}, {250, 250}, "WebURL"};
const SMadeElement playerElement{"player", ElementType::Youtube, {10, 270}, {512, 320}, "YoutubeVideo"};
const SMadeElement* const madeElements[] = {&codeElement, &videoElement, &frameElement, &playerElement};

const char* const typedCode = "<p id=\"made\">Made by hand</p>";
const char* const frameAddress = "https://example.org/frame.html";
const char* const playerDefault = "https://www.youtube.com/watch?v=aqz-KE-bpKQ";
const char* const notAVideo = "not a video!";
const char* const shortLink = "https://youtu.be/dQw4w9WgXcQ";

// The grid row of the attribute key of a new element of the type.
int gridRowOfType(ElementTypeCode type, const char* key)
{
    auto element = kem::RefPtr<WebHierarchicalElement>::adopt(createElementByType(type, nullptr, nullptr));
    return gridRowOf(*element, key);
}

// The bounding box of the pixels inside area that are not white.
wxRect boundsOfNotWhite(const wxImage& image, wxRect area)
{
    area.Intersect(wxRect(image.GetSize()));
    int x1 = area.GetRight() + 1, y1 = area.GetBottom() + 1, x2 = -1, y2 = -1;
    for (int y = area.y; y <= area.GetBottom(); ++y)
        for (int x = area.x; x <= area.GetRight(); ++x)
            if (image.GetRed(x, y) != 0xff || image.GetGreen(x, y) != 0xff || image.GetBlue(x, y) != 0xff)
            {
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
    return x2 < 0 ? wxRect() : wxRect(wxPoint(x1, y1), wxPoint(x2, y2));
}

class MediaToolsInProgram : public StartedProgram
{
protected:
    MediaToolsInProgram()
    {
        registerModelElementTypes();
        registerPageElementTypes();
    }
    ~MediaToolsInProgram() override { UndoManager::destroyInstance(); }

    void saveProject()
    {
        ProjectPath = Home / "media.qfdd";
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        auto* page = static_cast<Diagram*>(project->addPage(nullptr, nullptr, false));
        page->setName(u"index.html");
        page->setTitle(u"Media");
        addColouredBox(page, markerAt.x, markerAt.y, 60, 20, markerColour);
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(ProjectPath.string().c_str()), 0));
        // The page's own rows show in the Properties pane at start: its two
        // link colours' swatches on neighbouring rows tell where the grid's
        // rows lie.
        Rows.emplace(*page);
    }

    // A one-second video of 96 x 64 pixels, as a user's file would be.
    void makeClip()
    {
        ClipPath = Home / "clip.webm";
        const testpeer::SFinished made =
            testpeer::runToEnd({"/usr/bin/ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                "testsrc=size=96x64:rate=10", "-t", "1", "-c:v", "libvpx", ClipPath.string()},
                               std::chrono::seconds(60));
        ASSERT_EQ(made.exitCode, 0) << "ffmpeg (scripts/install-deps installs it) made no video";
    }

    // The edited texts of the project saved at ProjectPath, as
    // "code=...; video=...; frame=...; player=..."; "(none)" for an element
    // it does not hold.
    std::string savedTexts() const
    {
        const kem::RefPtr<WebDocument> project = loadSavedProject(ProjectPath);
        if (!project)
            return "(not loaded)";
        std::string texts;
        for (const SMadeElement* made : madeElements)
        {
            texts += std::string(texts.empty() ? "" : "; ") + made->name + "=";
            WebHierarchicalElement* element = project->findFirstOfType(made->type, false);
            if (!element)
            {
                texts += "(none)";
                continue;
            }
            auto keys = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
            const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
            element->serializeAttributes(keys.get(), &file);
            texts += utf8(keys->getStringW(keys->findAttribute(made->key)));
        }
        return texts;
    }

    static std::string texts(const std::string& code, const std::string& video, const std::string& frame,
                             const std::string& player)
    {
        return "code=" + code + "; video=" + video + "; frame=" + frame + "; player=" + player;
    }

    // The element's box on the screen, less a margin that the selection's
    // handles may take.
    wxRect inside(const SMadeElement& made) const
    {
        return wxRect(Page + made.at + wxPoint(12, 12), made.size - wxSize(24, 24));
    }

    wxImage shotOf(const wxRect& area) const
    {
        const wxImage shot = X.capture(Main);
        return shot.IsOk() ? shot.GetSubImage(area.Intersect(wxRect(shot.GetSize()))) : wxImage();
    }

    bool waitUntilShows(const wxRect& area, const wxImage& look, bool same)
    {
        return waitFor([&] { return sameImage(shotOf(area), look) == same; }, stepTimeLimit);
    }

    // The element's palette tool, then a click on the page where it goes;
    // true once its box shows there.
    bool insertWithTool(const SMadeElement& made)
    {
        const wxImage shot = X.capture(Main);
        const std::optional<wxPoint> tool = paletteRowOf(shot, made.type);
        if (!tool)
            return false;
        // Its border shows where the page was white: the inline frame has
        // nothing inside.
        const wxRect box(Page + made.at, made.size);
        const wxImage empty = shotOf(box);
        X.click(Main, tool->x, tool->y);
        X.click(Main, Page.x + made.at.x, Page.y + made.at.y);
        // The new element is selected: its rows replace the page's.
        return waitUntilShows(box, empty, false) && waitForPageRows(false);
    }

    // Types text into the row of the selected element's attribute: a click
    // into the row's value opens its editor, the old text is selected and
    // replaced, Return applies it.
    bool typeIntoRow(const SMadeElement& made, const std::string& text)
    {
        const int y = Rows->middleOfRow(gridRowOfType(made.type, made.key));
        const wxRect value(Rows->valueX - 4, y - Rows->rowHeight / 2 + 2, 50, Rows->rowHeight - 4);
        const wxImage closed = shotOf(value);
        X.click(Main, Rows->valueX + 10, y);
        if (!waitUntilShows(value, closed, false))
            return false;
        X.typeKeys({XK_Control_L}, XK_a);
        X.typeText(text);
        X.typeKeys({}, XK_Return);
        return true;
    }

    // A click on an empty spot of the page gives the keyboard to the canvas
    // (a selection records no step); then Ctrl+S, and the texts once the
    // saved project holds them.
    bool savedAs(const std::string& expected)
    {
        X.click(Main, Page.x + emptyAt.x, Page.y + emptyAt.y);
        X.typeKeys({XK_Control_L}, XK_s);
        return waitFor([&] { return savedTexts() == expected; }, stepTimeLimit);
    }

    // The element selected with a click, text typed into its row, and the
    // texts once the saved project holds them.
    bool editRow(const SMadeElement& made, const std::string& text, const std::string& expected)
    {
        return select(made) && typeIntoRow(made, text) && savedAs(expected);
    }

    // Ctrl+Z takes the last edit back to before, Ctrl+Y brings after again,
    // each checked in the saved project; undone runs in between.
    void expectOneStepEach(const std::string& before, const std::string& after,
                           const std::function<void()>& undone = {})
    {
        X.typeKeys({XK_Control_L}, XK_z);
        EXPECT_TRUE(savedAs(before)) << "after Ctrl+Z: " << savedTexts();
        if (undone)
            undone();
        X.typeKeys({XK_Control_L}, XK_y);
        EXPECT_TRUE(savedAs(after)) << "after Ctrl+Y: " << savedTexts();
    }

    // Where the grid's rows lie: from the swatches of the page's link
    // colours.
    bool findGridRows()
    {
        return waitFor([&] { return Rows->findIn(X.capture(Main), Page.x - 20); }, stepTimeLimit);
    }

    // The element's box as the canvas draws it on the white page, in page
    // coordinates.
    kem::core::recti drawnBox(const wxImage& shot, const SMadeElement& made) const
    {
        const wxRect box = boundsOfNotWhite(shot, wxRect(Page + made.at - wxPoint(4, 4), made.size + wxSize(8, 8)));
        return kem::core::recti(box.x - Page.x, box.y - Page.y, box.GetRight() + 1 - Page.x,
                                box.GetBottom() + 1 - Page.y);
    }

    // Once the Properties pane shows the page's rows (its link colour's
    // swatch), or another element's rows (none).
    bool waitForPageRows(bool shown)
    {
        return waitFor(
            [&]
            {
                const wxImage shot = X.capture(Main);
                return boundsOf(shot, Rows->linkColour, wxRect(0, 0, Page.x - 20, shot.GetHeight())).IsEmpty() != shown;
            },
            stepTimeLimit);
    }

    // A click on the element selects it: the canvas shows the handle at the
    // middle of its left side, and the Properties pane its rows.
    bool select(const SMadeElement& made)
    {
        X.click(Main, Page.x + made.at.x + 100, Page.y + made.at.y + 60);
        const wxRect handle(Page.x + made.at.x - 7, Page.y + made.at.y + made.size.y / 2 - 3, 5, 7);
        return waitFor([&] { return !boundsOfNotWhite(X.capture(Main), handle).IsEmpty(); }, stepTimeLimit) &&
               waitForPageRows(false);
    }

    // Home is made for each case by SetUp.
    fs::path ProjectPath;
    fs::path ClipPath;
    Window Main = None;
    wxPoint Page;
    std::optional<SPageGridRows> Rows;
};
} // namespace

TEST_F(MediaToolsInProgram, InsertedWithToolsEditedUndoneSavedReopenedAndPublishedAsTheCanvasShowsThem)
{
    makeClip();
    saveProject();
    start({ProjectPath.string()}, {"QF_NO_SPLASH_WAIT=1"});
    Main = waitForMainWindow();
    ASSERT_NE(Main, None) << readFile(ErrorLog);
    const std::optional<wxRect> marker = waitForBox(Main, markerColour & 0xffffff, 60, 20);
    ASSERT_TRUE(marker) << "the page is not on the screen";
    Page = marker->GetTopLeft() - markerAt;
    ASSERT_TRUE(findGridRows()) << "no link colour rows in the Properties pane";
    X.focus(Main);

    // The HTML code element: its code typed into its Code row.
    ASSERT_TRUE(insertWithTool(codeElement)) << "no code element where the page was clicked";
    ASSERT_TRUE(typeIntoRow(codeElement, typedCode)) << "the Code row's editor does not open";
    const std::string withCode = texts(typedCode, "(none)", "(none)", "(none)");
    ASSERT_TRUE(savedAs(withCode)) << savedTexts();
    ASSERT_TRUE(select(codeElement)) << "a click on the code element does not show its rows";
    keep(X.capture(Main), "mediatools-1-code-typed.png",
         "the HTML Code tool of the Toolset and a click on the page inserted an HTML code element (grey box, "
         "\"<HTML>\"); its code typed into its Code row of the Properties pane (saved with Ctrl+S, then the element "
         "selected again)");
    expectOneStepEach(texts("", "(none)", "(none)", "(none)"), withCode);

    // The video: its file typed into its VideoFilename row; the canvas
    // names the file under the placeholder picture.
    ASSERT_TRUE(insertWithTool(videoElement)) << "no video where the page was clicked";
    const wxImage videoWithoutFile = shotOf(inside(videoElement));
    ASSERT_TRUE(typeIntoRow(videoElement, ClipPath.string())) << "the VideoFilename row's editor does not open";
    EXPECT_TRUE(waitUntilShows(inside(videoElement), videoWithoutFile, false)) << "the file's name does not show";
    keep(X.capture(Main), "mediatools-2-video-file.png",
         "the HTML5 Video tool inserted a video (grey box, placeholder picture, control bar); the path of a "
         "1-second WebM made by ffmpeg typed into its VideoFilename row: the canvas names the file, clip.webm");
    const std::string withVideo = texts(typedCode, ClipPath.string(), "(none)", "(none)");
    ASSERT_TRUE(savedAs(withVideo)) << savedTexts();
    expectOneStepEach(texts(typedCode, "", "(none)", "(none)"), withVideo);

    // The inline frame: its address typed into its WebURL row.
    ASSERT_TRUE(insertWithTool(frameElement)) << "no inline frame where the page was clicked";
    ASSERT_TRUE(typeIntoRow(frameElement, frameAddress)) << "the WebURL row's editor does not open";
    const std::string withFrame = texts(typedCode, ClipPath.string(), frameAddress, "(none)");
    ASSERT_TRUE(savedAs(withFrame)) << savedTexts();
    ASSERT_TRUE(select(frameElement)) << "a click on the inline frame does not show its rows";
    keep(X.capture(Main), "mediatools-3-frame-address.png",
         "the IFrame tool inserted an inline frame (grey border only, the canvas shows nothing of the address); " +
             std::string(frameAddress) + " typed into its WebURL row (saved, then the frame selected again)");
    expectOneStepEach(texts(typedCode, ClipPath.string(), "", "(none)"), withFrame);

    // The video-site player: text that holds no video id embeds nothing, and
    // the canvas says so under the placeholder picture; the edit is undone
    // and redone, then a short link gives a video id again.
    ASSERT_TRUE(insertWithTool(playerElement)) << "no video-site player where the page was clicked";
    const std::string withPlayer = texts(typedCode, ClipPath.string(), frameAddress, playerDefault);
    ASSERT_TRUE(savedAs(withPlayer)) << savedTexts();
    const wxImage validId = shotOf(inside(playerElement));
    const std::string withBadId = texts(typedCode, ClipPath.string(), frameAddress, notAVideo);
    ASSERT_TRUE(editRow(playerElement, notAVideo, withBadId)) << savedTexts();
    EXPECT_TRUE(waitUntilShows(inside(playerElement), validId, false)) << "the canvas does not tell of the bad id";
    ASSERT_TRUE(select(playerElement)) << "a click on the player does not show its rows";
    keep(X.capture(Main), "mediatools-4-player-bad-id.png",
         "the Youtube Video tool inserted a video-site player; \"" + std::string(notAVideo) +
             "\" typed into its YoutubeVideo row: no video id, so nothing will be embedded, and the canvas says "
             "\"Invalid id\" under the placeholder picture");
    expectOneStepEach(withPlayer, withBadId,
                      [&]
                      {
                          EXPECT_TRUE(waitUntilShows(inside(playerElement), validId, true))
                              << "Ctrl+Z leaves the bad id's message";
                          keep(X.capture(Main), "mediatools-5-player-undone.png",
                               "Ctrl+Z: the player has its sample video's address again, the message is gone "
                               "(checked in the saved project after Ctrl+S)");
                      });
    EXPECT_TRUE(waitUntilShows(inside(playerElement), validId, false)) << "Ctrl+Y does not bring the message back";
    const std::string finished = texts(typedCode, ClipPath.string(), frameAddress, shortLink);
    ASSERT_TRUE(editRow(playerElement, shortLink, finished)) << savedTexts();
    EXPECT_TRUE(waitUntilShows(inside(playerElement), validId, true)) << "a short link is taken for a bad id";

    // Opened again with Ctrl+O: the video selected shows its rows, the
    // reopened project the page's.
    ASSERT_TRUE(select(videoElement)) << "a click on the video does not show its rows";
    X.typeKeys({XK_Control_L}, XK_o);
    const Window chooser = waitForDialog("Please choose a file to load");
    ASSERT_NE(chooser, None) << "no file chooser";
    // Ctrl+L opens the chooser's location field, where a whole path is
    // typed (typing into the list would search for it).
    const wxImage listed = X.capture(chooser);
    X.typeKeys({XK_Control_L}, XK_l);
    ASSERT_TRUE(waitFor([&] { return !sameImage(X.capture(chooser), listed); }, stepTimeLimit)) << "no location field";
    const wxImage untyped = X.capture(chooser);
    X.typeKeys({XK_Control_L}, XK_a);
    X.typeText(ProjectPath.string());
    const wxImage typed = waitUntilSettledAfterTyping(chooser, untyped);
    ASSERT_TRUE(typed.IsOk()) << "the chooser does not show the typed path";
    save(typed, "mediatools-open-chooser.png");
    X.typeKeys({}, XK_Return);
    ASSERT_TRUE(waitUntilDialogGone("Please choose a file to load")) << "the chooser stays open";
    ASSERT_TRUE(waitForPageRows(true)) << "the page's rows do not come back: the project was not opened again";
    wxImage reopened;
    std::map<std::string, kem::core::recti> drawn;
    ASSERT_TRUE(waitFor(
        [&]
        {
            reopened = X.capture(Main);
            for (const SMadeElement* made : madeElements)
                drawn[made->name] = drawnBox(reopened, *made);
            return std::all_of(std::begin(madeElements), std::end(madeElements),
                               [&](const SMadeElement* made)
                               {
                                   const kem::core::recti& box = drawn[made->name];
                                   return box.getWidth() == made->size.x && box.getHeight() == made->size.y;
                               });
        },
        stepTimeLimit))
        << "not every element shows at its size after opening";
    keep(reopened, "mediatools-6-reopened.png",
         "the saved project opened again with Ctrl+O: code element, video with its file's name, inline frame and "
         "player as they were saved");

    // Published into a folder, opened in Chromium.
    const fs::path site = Home / "site";
    fs::create_directories(site);
    publishToFolder(Main, site.string(), false);
    const fs::path index = site / "index.html";
    std::string html = readFile(index);
    ASSERT_FALSE(html.empty()) << "nothing published";
    const std::size_t head = html.find("</head>");
    ASSERT_NE(head, std::string::npos) << html;
    html.insert(head, chromiumtest::boxListingScript() + chromiumtest::mediaReportScript);
    const fs::path shown = site / "shown.html";
    std::ofstream(shown) << html;
    const std::string errors = (Home / "chromium-errors.txt").string();
    const chromiumtest::SDomDump dump = chromiumtest::dumpDom(Home.string(), shown.string(), errors, 800, 660,
                                                              {"--autoplay-policy=no-user-gesture-required"});
    ASSERT_TRUE(dump.exitedCleanly()) << readFile(errors);
    const fs::path picture = Results / "mediatools-7-chromium.png";
    EXPECT_TRUE(chromiumtest::screenshot((Home / "shot").string(), index.string(), picture.string(),
                                         (Home / "shot-errors.txt").string(), 800, 660));
    wxImage browser;
    if (browser.LoadFile(wxString::FromUTF8(picture.string()), wxBITMAP_TYPE_PNG))
        keep(browser, "mediatools-7-chromium.png",
             "the published page in headless Chromium (800x660): the code's paragraph in its box, the video "
             "playing clip.webm from the site with Chromium's own controls, the inline frame and the player's frame "
             "with Chromium's picture of a page that did not load (the test's browser looks up no outside host); "
             "each box where the canvas draws it, within 1 px (checked)");

    // Every element where the canvas draws it; the video plays its file from
    // the site, the frames have their https addresses.
    const kem::RefPtr<WebDocument> project = loadSavedProject(ProjectPath);
    ASSERT_TRUE(project) << "the saved project does not load";
    const std::map<std::string, chromiumtest::SBox> boxes = chromiumtest::listedBoxes(dump.dom);
    for (const SMadeElement* made : madeElements)
    {
        const auto* element = static_cast<WebDocumentNode*>(project->findFirstOfType(made->type, false));
        ASSERT_NE(element, nullptr) << made->name;
        const std::string id = utf8(element->getHTMLId());
        const auto box = boxes.find(id);
        ASSERT_NE(box, boxes.end()) << made->name << " (" << id << ") is not in the page";
        EXPECT_TRUE(chromiumtest::within1px(box->second, drawn[made->name]))
            << made->name << ": canvas " << chromiumtest::text(drawn[made->name]) << ", browser "
            << chromiumtest::text(box->second);
        if (made == &videoElement)
        {
            const std::map<std::string, std::string> report = chromiumtest::mediaReport(dump.dom);
            const auto played = report.find(id);
            EXPECT_TRUE(played != report.end() && played->second == "src=clip.webm ready=4 error=0 size=96x64")
                << dump.dom;
        }
    }
    EXPECT_NE(dump.dom.find(typedCode), std::string::npos) << dump.dom;
    EXPECT_NE(dump.dom.find("src=\"" + std::string(frameAddress) + "\""), std::string::npos) << dump.dom;
    EXPECT_NE(dump.dom.find("src=\"https://www.youtube.com/embed/dQw4w9WgXcQ\""), std::string::npos) << dump.dom;
    EXPECT_TRUE(fs::exists(site / "qfd_images" / "clip.webm"));
    // Choosing the folder changed the project again.
    closeGivingUpChangesAndExpectCleanEnd(Main);
}

} // namespace mediatoolsinprogramtest
