// A mind map and a multi-polygon shape in the running program, used as a
// user uses them. Neither has a tool of its own: both come with the project
// the program opens. A node of the mind map, copied and pasted onto itself,
// gets a child node; the child's text is typed over; each step goes with
// one Ctrl+Z and comes back with one Ctrl+Y; Ctrl+S saves it, the program
// started again shows it, and the published site holds no trace of the
// map. The multi-polygon shape is widened through its "Size" row in the
// Properties pane, which stretches its polygons, undone and redone, saved,
// shown again after a new start, and published: Chromium lays its box out
// where the canvas drew it. Screenshots of each stage go to the test
// results (and, with QF_SHOTS_DIR set, there too, each with a caption line).

#include "StartedProgram.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "elements/lines/WebDocumentMindMapNode.h"
#include "elements/lines/WebDocumentMindMapRoot.h"
#include "elements/shapes/WebDocumentMultiPolyNode.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "support/HeadlessChromium.h"
#include "ui/properties/PropertyRows.h"
#include "support/Utf8Text.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>

namespace mindmapandpolygonsinprogramtest
{
namespace
{
using namespace startedtest;

// Colours nothing else on the screen has: the map's connection lines, the
// polygon that fills the shape's box, the shape's own fill (shown only as
// the swatch of its row), the box that shows where the page lies.
constexpr kem::u32 lineColour = 0xff1040e0;
constexpr kem::u32 boxPolygonColour = 0xff3c78b4;
constexpr kem::u32 fillSwatchColour = 0xff5a8c1e;
constexpr kem::u32 markerColour = 0xffc83296;
const wxPoint markerAt(40, 300);
const wxPoint shapeAt(60, 40);
constexpr int shapeWidth = 200;
constexpr int shapeHeight = 120;

// Words that tell the map's nodes apart from anything else in a published
// file.
constexpr char16_t rootText[] = u"Hubroot";
constexpr char16_t branchText[] = u"Branchling";
constexpr char typedText[] = " Zephyr";

// The rows the Properties pane shows after the row of attribute from down
// to the row of attribute to (category rows counted), for element.
int rowsBetween(WebHierarchicalElement& element, const char* from, const char* to)
{
    auto rows = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    element.serializeAttributes(rows.get(), &grid);
    const kem::s32 first = rows->findAttribute(from);
    const kem::s32 last = rows->findAttribute(to);
    EXPECT_TRUE(first >= 0 && last > first) << from << " " << to;
    int count = 0;
    for (kem::s32 i = first + 1; i <= last; ++i)
    {
        const char* name = rows->getAttributeName(i);
        count += propertyCategoryBefore(name).empty() ? 0 : 1;
        count += propertyRowKind(rows->getAttributeType(i), name) == EPropertyRowKind::NoRow ? 0 : 1;
    }
    return count;
}

class MindMapAndPolygonsInProgram : public StartedProgram
{
protected:
    void TearDown() override
    {
        StartedProgram::TearDown();
        UndoManager::destroyInstance();
    }

    // Where the lines of colour lie in the main window's capture; the
    // capture is kept in Shot.
    wxRect linesShown()
    {
        Shot = X.capture(Main);
        return Shot.IsOk() ? boundsOf(Shot, lineColour & 0xffffff) : wxRect();
    }

    // The rows of the line colour's pixels in column x of Shot: their middle.
    int lineMiddleAt(int x) const
    {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < Shot.GetHeight(); ++y)
            if (Shot.GetRed(x, y) == ((lineColour >> 16) & 0xff) && Shot.GetGreen(x, y) == ((lineColour >> 8) & 0xff) &&
                Shot.GetBlue(x, y) == (lineColour & 0xff))
            {
                top = top < 0 ? y : top;
                bottom = y;
            }
        return (top + bottom) / 2;
    }

    wxImage areaOf(const wxRect& area)
    {
        const wxImage shot = X.capture(Main);
        return shot.IsOk() ? shot.GetSubImage(area.Intersect(wxRect(shot.GetSize()))) : wxImage();
    }

    // A site of a plain page and a mind map, shown first: the map's root,
    // one top-level node right of it, the lines in their own colour.
    fs::path saveMindMapProject()
    {
        registerModelElementTypes();
        registerPageElementTypes();
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        auto* index = static_cast<Diagram*>(project->addPage(nullptr, nullptr, false));
        auto* welcome = static_cast<WebDocumentTextNode*>(createElementByType(ElementType::TextNode, index, nullptr));
        welcome->drop();
        welcome->setPosition(40, 40, nullptr);
        welcome->insertText(u"Welcome", 0, nullptr);
        WebHierarchicalElement* map = createElementByType(ElementType::MindMap, project.get(), nullptr);
        map->drop();
        map->setName(u"Ideas");
        auto* root = static_cast<WebDocumentMindMapRoot*>(createElementByType(ElementType::MindMapRoot, map, nullptr));
        root->drop();
        root->setPosition(40, 120, nullptr);
        root->setDefaultLine(2, lineColour);
        root->insertText(rootText, 0, nullptr);
        auto* branch =
            static_cast<WebDocumentMindMapNode*>(createElementByType(ElementType::MindMapNode, root, nullptr));
        branch->drop();
        // Relative to the root.
        branch->setPosition(260, 0, nullptr);
        branch->insertText(branchText, 0, nullptr);
        project->setActivePageId(map->getId());
        const fs::path path = Home / "project" / "ideas.qfdd";
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(path.string().c_str()), 0));
        UndoManager::destroyInstance();
        return path;
    }

    // The map saved at path: each node's text, its children's in brackets
    // after it.
    static std::string mapSavedIn(const fs::path& path)
    {
        const kem::RefPtr<WebDocument> project = loadSavedProject(path);
        if (!project)
            return "not loaded";
        WebHierarchicalElement* root = project->findFirstOfType(ElementType::MindMapRoot, true);
        if (!root)
            return "no root";
        const std::function<std::string(WebHierarchicalElement*)> listed = [&](WebHierarchicalElement* node)
        {
            std::string text = utf8(static_cast<WebDocumentTextNode*>(node)->getText());
            std::string children;
            for (WebHierarchicalElement* child : node->getChildren())
                if (child->isOfType(ElementType::MindMapNode))
                    children += (children.empty() ? "" : " ") + listed(child);
            return children.empty() ? text : text + " [" + children + "]";
        };
        const std::string map = listed(root);
        UndoManager::destroyInstance();
        return map;
    }

    // A site of one page: the marker box and a multi-polygon shape whose
    // first polygon fills its box and whose second is a triangle in it; the
    // page lists the boxes Chromium lays out.
    fs::path savePolygonProject()
    {
        registerModelElementTypes();
        registerPageElementTypes();
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        auto* page = static_cast<Diagram*>(project->addPage(nullptr, nullptr, false));
        page->setHeadCode(kem::core::stringw(chromiumtest::boxListingScript().c_str()));
        addColouredBox(page, markerAt.x, markerAt.y, 200, 120, markerColour);
        auto* shape =
            static_cast<WebDocumentMultiPolyNode*>(createElementByType(ElementType::MultiPoly, page, nullptr));
        shape->drop();
        shape->setPosition(shapeAt.x, shapeAt.y, nullptr);
        shape->setSize(shapeWidth, shapeHeight, nullptr);
        auto set = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        set->addInt("FillMode", WebDocumentShapeNode::EFM_COLOR);
        set->addColor("FillColor", fillSwatchColour);
        const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
        shape->deserializeAttributes(set.get(), &file);
        WebDocumentMultiPolyNode::SPolyData box;
        box.fillColor = boxPolygonColour;
        box.points = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        WebDocumentMultiPolyNode::SPolyData triangle;
        triangle.fillColor = 0xffe0a020;
        triangle.gradientColor = 0xfffff0c0;
        triangle.useGradient = true;
        triangle.verticalGradient = true;
        triangle.borderColor = 0xff202020;
        triangle.borderWidth = 2;
        triangle.points = {{0.1f, 0.9f}, {0.5f, 0.1f}, {0.9f, 0.9f}};
        shape->setPolygons({box, triangle});
        shape->insertText(u"Polygons", 0, nullptr);
        RowsFromFillToSize = rowsBetween(*shape, "FillColor", "Size");
        const fs::path path = Home / "project" / "polygons.qfdd";
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(path.string().c_str()), 0));
        UndoManager::destroyInstance();
        return path;
    }

    // The shape saved at path: its size, its polygons' colours and points,
    // and the HTML id its published box has.
    struct SSavedShape
    {
        std::string described;
        std::string htmlId;
    };
    static SSavedShape shapeSavedIn(const fs::path& path)
    {
        const kem::RefPtr<WebDocument> project = loadSavedProject(path);
        if (!project)
            return {"not loaded", ""};
        auto* shape = static_cast<WebDocumentMultiPolyNode*>(project->findFirstOfType(ElementType::MultiPoly, true));
        if (!shape)
            return {"no shape", ""};
        std::ostringstream out;
        out << shape->getSize().Width << "x" << shape->getSize().Height;
        for (const WebDocumentMultiPolyNode::SPolyData& polygon : shape->getPolygons())
        {
            out << " " << std::hex << polygon.fillColor << std::dec << ":";
            for (const kem::core::position2df& point : polygon.points)
                out << " (" << point.X << "," << point.Y << ")";
        }
        SSavedShape saved{out.str(), utf8(shape->getHTMLId())};
        UndoManager::destroyInstance();
        return saved;
    }

    Window Main = None;
    wxImage Shot;
    int RowsFromFillToSize = 0;
};
} // namespace

TEST_F(MindMapAndPolygonsInProgram, ANodeGetsAChildAndTypedTextSavedReopenedAndNeverPublished)
{
    const fs::path projectPath = saveMindMapProject();
    start({projectPath.string()}, {"QF_NO_SPLASH_WAIT=1"});
    Main = waitForMainWindow();
    ASSERT_NE(Main, None) << readFile(ErrorLog);

    // The curve from the top-level node's left edge to the root's outline.
    wxRect lines;
    ASSERT_TRUE(waitFor([&] { return !(lines = linesShown()).IsEmpty(); }, stepTimeLimit))
        << "the map's lines are not on the screen";
    const wxRect opened = lines;
    keep(Shot, "mindmap-1-opened.png",
         "the program started with the project: the mind-map page shows the root \"Hubroot\" and the top-level node "
         "\"Branchling\" right of it, joined by their connection in the root's blue line colour (grey node texts "
         "on the shape presets' dark gradient)");
    const wxPoint branch(opened.GetRight() + 40, lineMiddleAt(opened.GetRight()));

    // The node picked with a click, copied and pasted onto itself: the copy
    // becomes its child, with a stub and a curve right of the node.
    X.focus(Main);
    X.click(Main, branch.x, branch.y);
    X.typeKeys({XK_Control_L}, XK_c);
    X.typeKeys({XK_Control_L}, XK_v);
    const auto childShown = [&] { return (lines = linesShown()).GetRight() > opened.GetRight() + 150; };
    ASSERT_TRUE(waitFor(childShown, stepTimeLimit)) << "no child node right of the node";
    keep(Shot, "mindmap-2-child-pasted.png",
         "the node copied (Ctrl+C) and pasted onto itself (Ctrl+V): the copy stands 60 px right of it as its "
         "selected child, joined by the parent's 20 px stub and its own connection (a straight run, both nodes "
         "sharing one middle height)");
    const wxRect withChild = lines;

    X.typeKeys({XK_Control_L}, XK_z);
    ASSERT_TRUE(waitFor([&] { return linesShown() == opened; }, stepTimeLimit)) << "Ctrl+Z leaves the child";
    keep(Shot, "mindmap-3-paste-undone.png", "one Ctrl+Z: the child node and its lines are gone");
    X.typeKeys({XK_Control_L}, XK_y);
    ASSERT_TRUE(waitFor([&] { return linesShown() == withChild; }, stepTimeLimit)) << "Ctrl+Y does not bring it";

    // The child's curve ends at its left edge. A click into the selected
    // child edits its text; End, and typing adds to it. (Typing over a
    // selection takes two steps: the selection replaced by the first key,
    // then the rest, which the text's typing merge folds into one.)
    const wxPoint child(withChild.GetRight() + 12, lineMiddleAt(withChild.GetRight()));
    const wxRect childArea(withChild.GetRight() - 4, child.y - 24, 220, 48);
    const wxImage beforeTyping = areaOf(childArea);
    X.click(Main, child.x, child.y);
    X.typeKeys({}, XK_End);
    X.typeText(typedText);
    X.typeKeys({}, XK_Escape);
    wxImage typed;
    ASSERT_TRUE(waitFor(
        [&]
        {
            const wxImage previous = typed;
            typed = areaOf(childArea);
            return !sameImage(typed, beforeTyping) && sameImage(previous, typed);
        },
        stepTimeLimit, std::chrono::milliseconds(300)))
        << "the typing does not show";
    keep(X.capture(Main), "mindmap-4-text-typed.png",
         "a click into the selected child, End and \" Zephyr\" typed, then Escape: the child's box grows with its "
         "one-line text");

    X.typeKeys({XK_Control_L}, XK_z);
    const bool typingUndone = waitFor([&] { return sameImage(areaOf(childArea), beforeTyping); }, stepTimeLimit);
    keep(X.capture(Main), "mindmap-5-typing-undone.png", "one Ctrl+Z: the child shows \"Branchling\" again");
    ASSERT_TRUE(typingUndone) << "one Ctrl+Z does not take the whole typing back";
    X.typeKeys({XK_Control_L}, XK_y);
    ASSERT_TRUE(waitFor([&] { return sameImage(areaOf(childArea), typed); }, stepTimeLimit))
        << "Ctrl+Y does not bring the typing back";

    X.typeKeys({XK_Control_L}, XK_s);
    const std::string expected = "Hubroot [Branchling [Branchling Zephyr]]";
    ASSERT_TRUE(waitFor([&] { return mapSavedIn(projectPath) == expected; }, stepTimeLimit)) << mapSavedIn(projectPath);

    // Published into a folder: the plain page only, with no word of the map.
    // With the map in front the run has no page of its own to name, so no
    // message says it is done: the written page does.
    const fs::path site = Home / "published";
    fs::create_directories(site);
    X.focus(Main);
    X.typeKeys({XK_Control_L}, XK_F5);
    answer("Publish to local disk",
           [&](Window)
           {
               X.typeText(site.string());
               X.typeKeys({}, XK_Return);
           });
    ASSERT_TRUE(
        waitFor([&] { return readFile(site / "index.html").find("</html>") != std::string::npos; }, stepTimeLimit))
        << "no page published";
    ASSERT_TRUE(waitUntilDialogGone("Publish"));
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(site))
        if (entry.is_regular_file())
        {
            written.push_back(fs::relative(entry.path(), site).string());
            const std::string bytes = readFile(entry.path());
            for (const std::string& word :
                 {utf8(rootText), utf8(branchText), std::string(typedText), std::string("Ideas")})
                EXPECT_EQ(bytes.find(word), std::string::npos) << word << " in " << entry.path();
        }
    EXPECT_EQ(written, std::vector<std::string>{"index.html"});
    EXPECT_NE(readFile(site / "index.html").find("Welcome"), std::string::npos);
    const fs::path picture = Results / "mindmap-7-published-chromium.png";
    EXPECT_TRUE(chromiumtest::screenshot(Home.string(), (site / "index.html").string(), picture.string(),
                                         (Home / "chromium.txt").string(), 800, 600));
    keep(wxImage(wxString::FromUTF8(picture.string()), wxBITMAP_TYPE_PNG), "mindmap-7-published-chromium.png",
         "the published site in Chromium: only the plain page (\"Welcome\"); the folder holds index.html alone and "
         "no file holds a word of the map");
    // Choosing the folder changed the project.
    closeGivingUpChangesAndExpectCleanEnd(Main);

    // Started again with the saved file: the child with its text.
    start({projectPath.string()}, {"QF_NO_SPLASH_WAIT=1"});
    Main = waitForMainWindow();
    ASSERT_NE(Main, None) << readFile(ErrorLog);
    ASSERT_TRUE(waitFor([&] { return linesShown() == withChild; }, stepTimeLimit))
        << "the reopened map does not show the child";
    ASSERT_TRUE(waitFor(
        [&]
        {
            const wxImage shown = areaOf(childArea);
            return shown.IsOk() && !sameImage(shown, beforeTyping);
        },
        stepTimeLimit));
    keep(X.capture(Main), "mindmap-6-reopened.png",
         "the program started again with the saved project: the child \"Branchling Zephyr\" right of its parent");
    closeAndExpectCleanEnd(Main);
}

TEST_F(MindMapAndPolygonsInProgram, APolygonShapeWidenedInThePropertiesPaneSavedReopenedAndPublished)
{
    const fs::path projectPath = savePolygonProject();
    start({projectPath.string()}, {"QF_NO_SPLASH_WAIT=1"});
    Main = waitForMainWindow();
    ASSERT_NE(Main, None) << readFile(ErrorLog);
    const std::optional<wxRect> marker = waitForBox(Main, markerColour & 0xffffff, 200, 120);
    ASSERT_TRUE(marker) << "the page is not on the screen";
    const wxPoint page = marker->GetTopLeft() - markerAt;
    const wxRect canvasArea(page.x - 5, 0, 700, marker->GetBottom());
    wxRect polygon;
    const auto polygonOf = [&](int width)
    {
        return waitFor(
            [&]
            {
                Shot = X.capture(Main);
                polygon = boundsOf(Shot, boxPolygonColour & 0xffffff, canvasArea);
                return polygon.GetWidth() == width && polygon.GetHeight() == shapeHeight;
            },
            stepTimeLimit);
    };
    ASSERT_TRUE(polygonOf(shapeWidth)) << "the shape's polygons are not on the canvas";
    EXPECT_EQ(polygon.GetTopLeft(), page + shapeAt);
    keep(Shot, "polygons-1-opened.png",
         "the program started with the project: the multi-polygon shape draws its two polygons (a blue one filling "
         "its 200 x 120 box, a yellow gradient triangle with a dark border) with its soft shadow and its text; the "
         "magenta box below marks the page");

    // Selected, its rows show: the fill colour's swatch, whose label
    // selects its row and gives the rows' height; the "Size" row lies
    // RowsFromFillToSize rows lower.
    X.focus(Main);
    X.click(Main, polygon.x + 12, polygon.y + 8);
    const wxRect swatch = waitForSwatch(Main, fillSwatchColour & 0xffffff, page.x - 40);
    ASSERT_FALSE(swatch.IsEmpty()) << "no fill colour swatch in the Properties pane";
    const int colourY = swatch.GetTop() + swatch.GetHeight() / 2;
    const std::optional<SPropertyRow> colourRow = selectPropertyRow(Main, colourY);
    ASSERT_TRUE(colourRow) << "the row is not selected";
    const int rowHeight = colourRow->height;
    ASSERT_GT(rowHeight, 10);
    const int sizeY = colourY + RowsFromFillToSize * rowHeight;
    const wxRect valueArea(swatch.GetRight() + 10, sizeY - rowHeight / 2 + 2, 80, rowHeight - 4);
    const wxImage closedValue = X.capture(Main).GetSubImage(valueArea);
    X.click(Main, swatch.GetRight() + 40, sizeY);
    ASSERT_TRUE(waitFor([&] { return !sameImage(X.capture(Main).GetSubImage(valueArea), closedValue); }, stepTimeLimit))
        << "the Size row's editor does not open";
    X.typeKeys({XK_Control_L}, XK_a);
    X.typeText("260px, 120px");
    X.typeKeys({}, XK_Return);
    ASSERT_TRUE(polygonOf(260)) << "the polygons are " << polygon.GetWidth() << " pixels wide";
    EXPECT_EQ(polygon.GetTopLeft(), page + shapeAt);
    keep(Shot, "polygons-2-size-typed.png",
         "\"260px, 120px\" typed into the Size row of the Properties pane: both polygons stretch with the box");

    // The keyboard back to the canvas by a click on an empty part of the
    // page (a selection change records no step).
    X.click(Main, page.x + 500, page.y + 200);
    X.typeKeys({XK_Control_L}, XK_z);
    ASSERT_TRUE(polygonOf(shapeWidth)) << "Ctrl+Z does not take the width back";
    keep(Shot, "polygons-3-undone.png", "one Ctrl+Z: the shape and its polygons are 200 px wide again");
    X.typeKeys({XK_Control_L}, XK_y);
    ASSERT_TRUE(polygonOf(260)) << "Ctrl+Y does not widen it again";
    const wxRect widened = polygon;

    X.typeKeys({XK_Control_L}, XK_s);
    const std::string expected = "260x120 ff3c78b4: (0,0) (1,0) (1,1) (0,1) ffe0a020: (0.1,0.9) (0.5,0.1) (0.9,0.9)";
    SSavedShape saved;
    ASSERT_TRUE(waitFor([&] { return (saved = shapeSavedIn(projectPath)).described == expected; }, stepTimeLimit))
        << saved.described;

    // Published and laid out by Chromium: its box where the canvas drew the
    // polygon that fills it, the marker too.
    const fs::path site = Home / "published";
    fs::create_directories(site);
    publishToFolder(Main, site.string(), false);
    const fs::path index = site / "index.html";
    const fs::path picture = Results / "polygons-5-published-chromium.png";
    const std::string errors = (Home / "chromium-errors.txt").string();
    const chromiumtest::SDomDump shown =
        chromiumtest::dumpDom(Home.string(), index.string(), errors, 800, 600, {"--screenshot=" + picture.string()});
    ASSERT_TRUE(shown.exitedCleanly()) << readFile(errors);
    keep(wxImage(wxString::FromUTF8(picture.string()), wxBITMAP_TYPE_PNG), "polygons-5-published-chromium.png",
         "the published page in Chromium: the shape is written as a plain shape, its 260 x 120 box picture (the "
         "shape's own fill) with its text, where the canvas drew the polygons; no polygons on a published page");
    const std::map<std::string, chromiumtest::SBox> boxes = chromiumtest::listedBoxes(shown.dom);
    ASSERT_EQ(boxes.count(saved.htmlId), 1u) << saved.htmlId << "\n" << shown.dom;
    const wxPoint onPage = widened.GetTopLeft() - page;
    const kem::core::recti drawn(onPage.x, onPage.y, onPage.x + widened.GetWidth(), onPage.y + widened.GetHeight());
    EXPECT_TRUE(chromiumtest::within1px(boxes.at(saved.htmlId), drawn))
        << "browser " << chromiumtest::text(boxes.at(saved.htmlId)) << ", canvas " << chromiumtest::text(drawn);
    closeGivingUpChangesAndExpectCleanEnd(Main);

    // Started again with the saved file: the wide shape.
    start({projectPath.string()}, {"QF_NO_SPLASH_WAIT=1"});
    Main = waitForMainWindow();
    ASSERT_NE(Main, None) << readFile(ErrorLog);
    ASSERT_TRUE(polygonOf(260)) << "the reopened shape is " << polygon.GetWidth() << " pixels wide";
    keep(Shot, "polygons-4-reopened.png",
         "the program started again with the saved project: the shape keeps its 260 px width and both polygons");
    closeAndExpectCleanEnd(Main);
}

} // namespace mindmapandpolygonsinprogramtest
