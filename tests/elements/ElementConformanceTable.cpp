// The element classes the conformance suite checks: one row per class.

#include "ElementConformance.h"

#include "core/attributes/IAttributes.h"
#include "elements/shapes/WebDocumentFlexibleShapeNode.h"
#include "elements/lines/WebDocumentLineNode.h"
#include "elements/lines/WebDocumentMindMapNode.h"
#include "elements/lines/WebDocumentMindMapRoot.h"
#include "elements/shapes/WebDocumentMultiPolyNode.h"
#include "elements/menu/WebDocumentNodeMenu.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "elements/table/WebDocumentNodeTable.h"
#include "elements/table/WebDocumentNodeTableCell.h"
#include "elements/code/WebDocumentNodeWebCodeElement.h"
#include "elements/shapes/WebDocumentShapeNode.h"
#include "elements/lines/WebLinePoint.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "model/tree/ElementFactory.h"

namespace conformance
{
namespace
{
using kem::io::IAttributes;

// Gives the text-carrying configure functions their words and one common font. The words go in at
// position 0, so text already in the element would end up behind them; configureMenu therefore
// empties each entry it creates before calling this.
void writeText(WebDocumentTextNode& text, const char16_t* words)
{
    text.insertText(words, 0, nullptr);
    // A font the toolkit and the browser measure alike.
    STextAttributeChange font;
    // Fields of STextAttributeChange come in pairs, a value and a flag that says to apply it. Only
    // the family is flagged here, so a size or colour assigned to font would also need its own
    // flag.
    font.fontFamily = u"DejaVu Sans";
    font.changeFontFamily = true;
    text.changeTextAttributes(nullptr, true, font);
}

// The static_cast here and in the functions below is unchecked. It holds only because the row in
// allRows that names the function also names a code whose class derives from the cast's target, so
// pairing a function with another kind of element is undefined behaviour rather than a failed
// test.
void configureText(WebDocumentNode& element)
{
    auto& text = static_cast<WebDocumentTextNode&>(element);
    text.setPosition(40, 30, nullptr);
    text.setSize(220, 80, nullptr);
    text.setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    text.setBackgroundColor(0xffe0f0c0, nullptr);
    text.setBorderMode(WebDocumentNode::EBRD_SOLID, nullptr);
    text.setBorderWidth(3, nullptr);
    text.setBorderColor(0xff204060, nullptr);
    text.setPadding(6, 4, 6, 4, nullptr);
    writeText(text, u"A few words in a box");
}

void configureHeading(WebDocumentNode& element)
{
    auto& heading = static_cast<WebDocumentTextNode&>(element);
    heading.setPosition(40, 30, nullptr);
    // As every heading is once it has been read: its height follows its text.
    heading.setSizeWithUndo(280, -1, nullptr);
    writeText(heading, u"A heading");
}

// As in configureHeading, a height of -1 leaves the height to the text. The minimum of 90 is set
// as well, so one short line of words does not alone decide how tall the box is.
void configureContainer(WebDocumentNode& element)
{
    auto& container = static_cast<WebDocumentTextNode&>(element);
    container.setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    container.setBackgroundColor(0xffe0f0c0, nullptr);
    container.setMinHeight(90);
    container.setSizeWithUndo(60, -1, nullptr);
    writeText(container, u"Words in a box");
}

// Four rows share this function: Page, ResponsivePage, PageTemplate and MindMap. It may only use
// what Diagram offers to them all. The element is itself the page here, so the body text is
// written straight into it and gives the page something to draw.
void configurePage(WebDocumentNode& element)
{
    auto& page = static_cast<Diagram&>(element);
    page.setName(u"conformance.html");
    page.setTitle(u"Conformance");
    page.setKeywords(u"element, page");
    page.setLanguage(u"en");
    page.setPageSize(640, 480);
    page.setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    page.setBackgroundColor(0xfff8f4e8, nullptr);
    writeText(page, u"Page text");
}

// Sets no size, so the shape keeps the one it was created with, and its outline in the checks
// depends on that default. The same holds for configureButton.
void configureShape(WebDocumentNode& element)
{
    auto& shape = static_cast<WebDocumentShapeNode&>(element);
    shape.setPosition(50, 40, nullptr);
    shape.setUseHoverStyles(true);
    shape.setHoverColors(0xff2040a0, 0xff80c0ff, 0xff102030);
    writeText(shape, u"Shape");
}

void configureButton(WebDocumentNode& element)
{
    auto& button = static_cast<WebDocumentFlexibleShapeNode&>(element);
    button.setPosition(30, 60, nullptr);
    button.setUseHoverStyles(true);
    button.setHoverColors(0xff4060a0, 0xffa9a9aa, 0xff000000, 0xffffff00);
    writeText(button, u"Button");
}

// Mixes setters with a change by key. Position, size and border are set first, so the snapshot
// taken by serializeAttributes already holds them and deserializeAttributes gives them back
// unchanged. A setter called between those two steps could be overwritten by the older value in
// the snapshot.
void configureImage(WebDocumentNode& element)
{
    element.setPosition(40, 30, nullptr);
    element.setSize(160, 120, nullptr);
    element.setBorderMode(WebDocumentNode::EBRD_SOLID, nullptr);
    element.setBorderWidth(2, nullptr);
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    element.serializeAttributes(attributes.get(), nullptr);
    attributes->setStringW("ImageName", kem::core::stringw(QF_TEST_DATA_DIR "/images/red-2x2.png").c_str());
    attributes->setStringW("AlternateText", u"A red square");
    attributes->setStringW("Tooltip", u"Red");
    attributes->setBool("UseHoverStyles", true);
    attributes->addInt("HoverBrightness", 60);
    element.deserializeAttributes(attributes.get(), nullptr);
}

// Sets the element's attributes by key, as a project file would.
void setAttributes(WebDocumentNode& element, void (*fill)(IAttributes&))
{
    // Takes a snapshot of the element's present attributes, lets fill change some keys and loads
    // the whole set back. Keys that fill leaves alone return with their current values, so setters
    // called earlier keep their effect. As fill is a plain function pointer, the lambdas passed in
    // cannot capture anything. The adopted reference is released on return.
    auto attributes = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    element.serializeAttributes(attributes.get(), nullptr);
    fill(*attributes);
    element.deserializeAttributes(attributes.get(), nullptr);
}

void configureGallery(WebDocumentNode& element)
{
    element.setPosition(30, 40, nullptr);
    element.setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    element.setBackgroundColor(0xff80a0c0, nullptr);
    setAttributes(element,
             [](kem::io::IAttributes& a)
             {
                 a.setInt("ColumnCount", 3);
                 // All three keys name the same picture from the test data, so the gallery gets
                 // three entries without needing further files.
                 a.setStringW("ImageFile1", kem::core::stringw(QF_TEST_DATA_DIR "/images/red-2x2.png").c_str());
                 a.addStringW("ImageFile2", kem::core::stringw(QF_TEST_DATA_DIR "/images/red-2x2.png").c_str());
                 a.addStringW("ImageFile3", kem::core::stringw(QF_TEST_DATA_DIR "/images/red-2x2.png").c_str());
             });
}

void configureSlideShow(WebDocumentNode& element)
{
    element.setPosition(40, 30, nullptr);
    element.setSize(200, 120, nullptr);
    setAttributes(element,
             [](kem::io::IAttributes& a)
             {
                 a.setBool("FixedAspectRatio", false);
                 a.setStringW("ImageFile1", kem::core::stringw(QF_TEST_DATA_DIR "/images/red-2x2.png").c_str());
                 a.setInt("AnimationMode", 2);
             });
}

// A line is placed by its two end points instead of setPosition and setSize, so its outline
// follows from the ends, the waypoint, the width and the arrow heads.
void configureLine(WebDocumentNode& element)
{
    auto& line = static_cast<WebDocumentLineNode&>(element);
    line.setFromCoords({40, 30});
    line.setToCoords({260, 150});
    line.setLineStyle(WebDocumentLineNode::ELS_ROUNDED);
    line.setArrowHeads(WebDocumentLineNode::EAH_NOTCHED, 18, WebDocumentLineNode::EAH_WHITE, 12);
    line.setBorderWidth(3, nullptr);
    line.setBorderColor(0xff2050a0, nullptr);
    auto* waypoint = static_cast<WebLinePoint*>(createElementByType(ElementType::LinePoint, &line, nullptr));
    // The line was passed as parent and holds the new point, so drop gives up only the reference
    // the factory returned. The pointer stays usable below for as long as the line lives.
    waypoint->drop();
    // The straight way from (40, 30) to (260, 150) passes x = 200 at a y of about 117 (30 + 160 /
    // 220 * 120). A point at y = 40 lies far off it, so the line really bends and a lost waypoint
    // changes the drawing.
    waypoint->setPos({200, 40});
}

void configureMindMapRoot(WebDocumentNode& element)
{
    auto& root = static_cast<WebDocumentMindMapRoot&>(element);
    root.setPosition(200, 120, nullptr);
    root.setDefaultLine(2, 0xff802020);
    writeText(root, u"Central idea");
}

// The row's parentCode is MindMapRoot, so this node is made inside a root and not directly on the
// page. It overrides the line style with a width and colour of its own, which differ from those
// configureMindMapRoot sets as default.
void configureMindMapNode(WebDocumentNode& element)
{
    auto& node = static_cast<WebDocumentMindMapNode&>(element);
    node.setPosition(420, 60, nullptr);
    node.setExpanded(false);
    node.setOverrideLineStyle(true, 3, 0xff208020);
    writeText(node, u"Branch");
}

// Points run from 0 to 1 as fractions of the shape's size: in 200 x 120 the triangle's first point
// (0.1, 0.9) lies at (20, 108). The band fills the top 0.3 of the height, 36 units, and the
// triangle's tip at 0.1 reaches into it, so the two overlap and their order in setPolygons
// matters. The polygons are the data for which the row sets fileOnlyData.
void configureMultiPoly(WebDocumentNode& element)
{
    auto& shape = static_cast<WebDocumentMultiPolyNode&>(element);
    shape.setPosition(60, 40, nullptr);
    shape.setSize(200, 120, nullptr);
    WebDocumentMultiPolyNode::SPolyData triangle;
    triangle.fillColor = 0xffc04040;
    triangle.borderColor = 0xff202020;
    triangle.borderWidth = 2;
    triangle.points = {{0.1f, 0.9f}, {0.5f, 0.1f}, {0.9f, 0.9f}};
    WebDocumentMultiPolyNode::SPolyData band;
    band.fillColor = 0xff4080c0;
    band.gradientColor = 0xffffffff;
    band.useGradient = true;
    band.verticalGradient = true;
    band.points = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.3f}, {0.0f, 0.3f}};
    shape.setPolygons({triangle, band});
    writeText(shape, u"Polygons");
}

// First step of the code, media, frame and PDF functions. It sets no size, so each class is
// checked at its default size. It has to run before setAttributes, whose snapshot then carries the
// position and border through the reload.
void placeMedia(WebDocumentNode& element)
{
    element.setPosition(30, 40, nullptr);
    element.setBorderWidth(2, nullptr);
}

void configureCode(WebDocumentNode& element)
{
    placeMedia(element);
    static_cast<WebDocumentNodeWebCodeElement&>(element).setCode(u"<b>bold</b>", nullptr);
}

void configureJavaScript(WebDocumentNode& element)
{
    placeMedia(element);
    // The code holds a less-than sign on purpose worth keeping: HTML reads script content as raw
    // text, so an escaped form would reach the browser as broken JavaScript, while a form that
    // stores the code as markup has to escape it and restore it.
    static_cast<WebDocumentNodeWebCodeElement&>(element).setCode(u"var shown = 1 < 2;", nullptr);
}

void configurePhp(WebDocumentNode& element)
{
    placeMedia(element);
    // Published as a PHP page, which PHP turns into the page checked.
    element.getParent()->setName(u"index.php");
    static_cast<WebDocumentNodeWebCodeElement&>(element).setCode(u"echo 'hello';", nullptr);
}

// The movie file is a picture from the test data: the path leads to a file that exists, but its
// content is not a Flash movie.
void configureFlash(WebDocumentNode& element)
{
    placeMedia(element);
    setAttributes(element,
                  [](IAttributes& a)
                  {
                      a.setStringW("FlashFilename", kem::core::stringw(QF_TEST_DATA_DIR "/images/red-2x2.png").c_str());
                      a.setStringW("Quality", u"best");
                      a.setBool("Loop", true);
                      // The ampersand is a character HTML writes as an entity inside an attribute,
                      // so the value also exercises escaping. Dropping it would leave a string
                      // that passes through unchanged either way.
                      a.setStringW("FlashVars", u"a=1&b=2");
                  });
}

void configureJava(WebDocumentNode& element)
{
    placeMedia(element);
    setAttributes(element,
                  [](IAttributes& a)
                  {
                      a.setStringW("CodeBase", u"classes/");
                      a.setStringW("NoJavaSupportText", u"No Java here");
                      // Parameters are pairs of numbered keys counted from 1, a name and its value
                      // with the same number: speed is 3 and colour is red. A new pair needs both
                      // keys under the next number.
                      a.addStringW("Parameter1", u"speed");
                      a.addStringW("Value1", u"3");
                      a.addStringW("Parameter2", u"colour");
                      a.addStringW("Value2", u"red");
                  });
}

void configureQuicktime(WebDocumentNode& element)
{
    placeMedia(element);
    setAttributes(element,
                  [](IAttributes& a)
                  {
                      // The path leads to no file, so the element is saved, drawn and published
                      // with a source that cannot be read. The audio, video and PDF functions do
                      // the same; the video's poster picture does exist.
                      a.setStringW("MovFilename", u"/no/such/movie.mov");
                      a.setBool("Play", false);
                  });
}

void configureAudio(WebDocumentNode& element)
{
    placeMedia(element);
    setAttributes(element,
                  [](IAttributes& a)
                  {
                      a.setStringW("SoundFileName", u"/no/such/sound.ogg");
                      a.setBool("Loop", true);
                  });
}

void configureVideo(WebDocumentNode& element)
{
    placeMedia(element);
    setAttributes(element,
                  [](IAttributes& a)
                  {
                      a.setStringW("VideoFilename", u"/no/such/clip.webm");
                      a.setStringW("PosterImage", kem::core::stringw(QF_TEST_DATA_DIR "/images/red-2x2.png").c_str());
                  });
}

void configureIFrame(WebDocumentNode& element)
{
    placeMedia(element);
    setAttributes(element,
                  [](IAttributes& a)
                  {
                      // A browser opens this address without any network access, so the frame
                      // loads at once and its content cannot vary between runs.
                      a.setStringW("WebURL", u"about:blank");
                      a.setStringW("Name", u"framed");
                  });
}

void configurePdf(WebDocumentNode& element)
{
    placeMedia(element);
    setAttributes(element, [](IAttributes& a) { a.setStringW("PDFFilename", u"/no/such/leaflet.pdf"); });
}

void configureYoutube(WebDocumentNode& element)
{
    placeMedia(element);
    // The browser must not wait on the network: no video id, no player.
    setAttributes(element, [](IAttributes& a) { a.setStringW("YoutubeVideo", u"not a video"); });
}

// A 3 x 2 table with words in its cells, its first two cells merged and a
// coloured cell.
void configureTable(WebDocumentNode& element)
{
    auto& table = static_cast<WebDocumentNodeTable&>(element);
    table.setPosition(40, 30, nullptr);
    table.createCells(3, 2);
    std::vector<WebDocumentNodeTableCell*> cells;
    // The cast relies on a table's children all being cells. The list must hold six of them, 3
    // times 2, because index 5 is used below. It is filled before the merge and not read after it,
    // so nothing here depends on which cells the merge leaves in the table.
    for (WebHierarchicalElement* child : table.getChildren())
        cells.push_back(static_cast<WebDocumentNodeTableCell*>(child));
    writeText(*cells[0], u"Merged cell");
    writeText(*cells[4], u"Cell");
    cells[5]->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    cells[5]->setBackgroundColor(0xffe0f0c0, nullptr);
    table.mergeCells({cells[0], cells[1]}, nullptr);
}

// A cell alone in its table, the table's whole width and height, with words.
void configureCell(WebDocumentNode& element)
{
    // The sizes are shares of the table, 1.0 being the whole of it, which suits a cell that is
    // alone there. The position is set on the parent instead: the row's parentCode is Table, and a
    // cell lies where its table puts it.
    auto& cell = static_cast<WebDocumentNodeTableCell&>(element);
    cell.setSizePercentX(1.0f, nullptr);
    cell.setSizePercentY(1.0f, nullptr);
    static_cast<WebDocumentNode*>(cell.getParent())->setPosition(40, 30, nullptr);
    writeText(cell, u"Words in a cell");
}

// Builds two top entries, Home and About us, and one entry, Item, below Home. The first argument
// of createEntry is the entry to put the new one under, null meaning the menu's own row.
void configureMenu(WebDocumentNode& element)
{
    auto& menu = static_cast<WebDocumentNodeMenu&>(element);
    menu.setPosition(30, 40, nullptr);
    menu.setMenuAlignment(WebDocumentNodeMenu::EMA_CENTER);
    kem::render::TextStyle style;
    style.fontFamily = u"DejaVu Sans";
    WebDocumentNodeMenuEntry* home = menu.createEntry(nullptr, style, nullptr);
    // Text the new entry may already have is removed first, since writeText only inserts at the
    // front and would leave the old words behind the new ones. Each entry made by createEntry gets
    // the same treatment.
    home->deleteAllText(nullptr);
    writeText(*home, u"Home");
    WebDocumentNodeMenuEntry* item = menu.createEntry(home, style, nullptr);
    item->deleteAllText(nullptr);
    writeText(*item, u"Item");
    WebDocumentNodeMenuEntry* about = menu.createEntry(nullptr, style, nullptr);
    about->deleteAllText(nullptr);
    writeText(*about, u"About us");
}

// An entry lives in a menu: the factory put it on the page, the menu takes
// it as the editor's click would have made it there.
void configureMenuEntry(WebDocumentNode& element)
{
    auto& entry = static_cast<WebDocumentNodeMenuEntry&>(element);
    // Read before addChild below, which gives the entry a new parent. The menu has to be made on
    // the page the entry was on.
    WebHierarchicalElement* page = entry.getParent();
    auto* menu = static_cast<WebDocumentNodeMenu*>(createElementByType(ElementType::Menu, page, nullptr));
    menu->drop();
    menu->setPosition(20, 30, nullptr);
    // The entry must belong to the menu before createEntry is asked to put a row under it. The
    // page holds the menu, so the menu pointer is still good after the drop above.
    menu->addChild(&entry, nullptr);
    writeText(entry, u"Entry");
    WebDocumentNodeMenuEntry* row = menu->createEntry(&entry, kem::render::TextStyle(), nullptr);
    row->deleteAllText(nullptr);
    writeText(*row, u"Row");
}

// Sets keys of the element's own through its project-file form, as a
// project file would give them.
void setKeys(WebDocumentNode& element, void (*fill)(kem::io::IAttributes&))
{
    // Works as setAttributes does but hands the project-file option to both calls. The two must
    // get the same option: keys written only for the project file would otherwise be missing from
    // the set that fill changes, or be passed over on loading.
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    element.serializeAttributes(attributes.get(), &file);
    fill(*attributes);
    element.deserializeAttributes(attributes.get(), &file);
}

// Sets only the position. Functions that do not call setSize afterwards, such as those for the
// check box, the combo box and the hidden field, leave the element at its default size.
void placeField(WebDocumentNode& element, kem::s32 x, kem::s32 y)
{
    element.setPosition(x, y, nullptr);
}

void configureFormButton(WebDocumentNode& element)
{
    placeField(element, 40, 30);
    element.setSize(140, 36, nullptr);
    setKeys(element, [](kem::io::IAttributes& keys) {
        keys.setStringW("Label", u"Send it");
        keys.setStringW("ButtonType", u"button");
        keys.setStringW("Tooltip", u"Sends");
        keys.setStringW("FontName", u"DejaVu Sans");
        keys.setBool("UseHoverStyles", true);
        // The enumerator is stored as a number, where configureText passes it to a setter. Both
        // ways have to name the same mode, and the colour in the next key needs this mode to show.
        keys.setInt("BackgroundMode", WebDocumentNode::EBM_COLOR);
        keys.setColor("BackgroundColor", 0xffc0d0e0);
    });
}

// Serves both the CheckBox and the RadioButton row, so only keys that both classes know belong
// here.
void configureCheckBox(WebDocumentNode& element)
{
    placeField(element, 50, 40);
    setKeys(element, [](kem::io::IAttributes& keys) {
        keys.setStringW("Value", u"yes");
        keys.setStringW("Tooltip", u"Tick");
        keys.setBool("Checked", false);
    });
}

// The row sets takesRoom to false: the position given here counts on the canvas only, and the
// browser is not expected to show a box there.
void configureHiddenField(WebDocumentNode& element)
{
    placeField(element, 30, 20);
    setKeys(element, [](kem::io::IAttributes& keys) { keys.setStringW("Value", u"secret"); });
}

void configureComboBox(WebDocumentNode& element)
{
    placeField(element, 30, 40);
    setKeys(element, [](kem::io::IAttributes& keys) {
        keys.setStringW("FontName", u"DejaVu Sans");
        // Items are pairs of numbered keys counted from 1: Red is sent as r and Green as g. A
        // third item would need ItemName3 and ItemValue3 together.
        keys.addStringW("ItemName1", u"Red");
        keys.addStringW("ItemValue1", u"r");
        keys.addStringW("ItemName2", u"Green");
        keys.addStringW("ItemValue2", u"g");
        keys.setInt("SelectedItem", 1);
    });
}

void configureDatePicker(WebDocumentNode& element)
{
    placeField(element, 30, 40);
    element.setSize(160, 28, nullptr);
    setKeys(element, [](kem::io::IAttributes& keys) {
        keys.setStringW("FontName", u"DejaVu Sans");
        // HTML date fields take year, month and day in this order with leading zeros. The value
        // lies about two months after Min; one before Min would make the published field invalid.
        keys.setStringW("Value", u"2024-03-05");
        keys.setStringW("Min", u"2024-01-01");
    });
}

void configureTextEdit(WebDocumentNode& element)
{
    placeField(element, 30, 40);
    element.setSize(200, 60, nullptr);
    setKeys(element, [](kem::io::IAttributes& keys) {
        keys.setStringW("FontName", u"DejaVu Sans");
        keys.setStringW("Value", u"Some words");
        // Browsers show a placeholder only while the field is empty. As Value is set, this text is
        // carried in the files and the HTML but is not seen in the drawn page.
        keys.setStringW("Placeholder", u"Type here");
        keys.setBool("MultiLine", true);
        keys.setBool("Required", true);
    });
}

// Uses the text class because a form is built on it, as its row's textKind says. Position and size
// come before setKeys so that its snapshot includes them, and the words come last, so they do not
// have to pass through that reload.
void configureForm(WebDocumentNode& element)
{
    auto& form = static_cast<WebDocumentTextNode&>(element);
    form.setPosition(40, 30, nullptr);
    form.setSize(260, 120, nullptr);
    setKeys(form, [](kem::io::IAttributes& keys) {
        keys.setStringW("Action", u"send.php");
        keys.setStringW("Method", u"GET");
    });
    writeText(form, u"Your name:");
}

void configureNamedAnchor(WebDocumentNode& element)
{
    placeField(element, 60, 70);
    element.setName(u"Top");
}

void configurePlaceholder(WebDocumentNode& element)
{
    placeField(element, 20, 30);
    element.setSize(300, 160, nullptr);
}

// The settings belong to the site and not to the element, so they are reached through the root and
// changed in place through the reference. The page id ties them to the page this element lies on;
// with another id they would describe a different page.
void configureProtection(WebDocumentNode& element)
{
    placeField(element, 30, 30);
    auto* project = static_cast<WebDocument*>(element.getRoot());
    SPasswordProtectionData& data = project->getPasswordProtectionData();
    data.pageId = element.getPage(false)->getId();
    data.users.push_back({u"alice", u""});
}

// Lists the kinds from the nearest to the most general. The order is for the reader, the contents
// are what counts: one code too many or too few makes the isOfType check fail. The list is filled
// during static initialization, so allRows must not be called from another source file's static
// initializer, where it could copy the list while still empty.
const std::vector<ElementTypeCode> textChain = {ElementType::TextNode, ElementType::DocumentNode, ElementType::Unknown};

// A kind built on the rich text element.
std::vector<ElementTypeCode> textKind(ElementTypeCode own)
{
    // Works on a copy, so the shared chain stays as it is. Heading gives Heading, TextNode,
    // DocumentNode, Unknown. The Text row uses textChain itself, because passing TextNode here
    // would list it twice.
    std::vector<ElementTypeCode> chain = textChain;
    chain.insert(chain.begin(), own);
    return chain;
}

std::vector<ElementTypeCode> codeKind(ElementTypeCode own)
{
    return {own, ElementType::WebCodeElement, ElementType::DocumentNode, ElementType::Unknown};
}

std::vector<ElementTypeCode> fieldKind(ElementTypeCode own)
{
    return {own, ElementType::WebFormElement, ElementType::DocumentNode, ElementType::Unknown};
}

// For kinds that derive from the document node with no listed class between. The Image,
// ImageGallery, SlideShow, Line, Table and Menu rows write out the same three-part list by hand,
// so a change to the common part has to reach them too.
std::vector<ElementTypeCode> plainKind(ElementTypeCode own)
{
    return {own, ElementType::DocumentNode, ElementType::Unknown};
}

std::vector<ElementTypeCode> pageChain(ElementTypeCode own)
{
    std::vector<ElementTypeCode> chain = {ElementType::Page, ElementType::TextNode, ElementType::DocumentNode,
                                          ElementType::Unknown};
    // A plain page is already the first entry, so adding its own code would repeat it. StylePage
    // gives StylePage, Page, TextNode, DocumentNode, Unknown.
    if (own != ElementType::Page)
        chain.insert(chain.begin(), own);
    return chain;
}
} // namespace

// Builds the table at the first call and returns the same vector from then on, so both suites
// below work from identical rows and the reference stays valid for the whole run.
const std::vector<SConformanceCase>& allRows()
{
    // Rows are filled by position, so setting a late field means writing out all those before it.
    // NamedAnchor ends in 0, true, 0, false, false: own clone code, published, made on the page,
    // no file-only data, and takesRoom false. Fields left off keep the defaults in
    // SConformanceCase. Each name must be unique, since GoogleTest refuses two parameters with the
    // same test name in one suite.
    static const std::vector<SConformanceCase> rows = {
        {"Text", ElementType::TextNode, textChain, &configureText},
        {"Shape",
         ElementType::Shape,
         {ElementType::Shape, ElementType::TextNode, ElementType::DocumentNode, ElementType::Unknown},
         &configureShape},
        {"Button",
         ElementType::FlexibleShape,
         {ElementType::FlexibleShape, ElementType::TextNode, ElementType::DocumentNode, ElementType::Unknown},
         &configureButton},
        {"Page", ElementType::Page, pageChain(ElementType::Page), &configurePage},
        {"ResponsivePage", ElementType::ResponsivePage, pageChain(ElementType::ResponsivePage), &configurePage},
        {"PageTemplate", ElementType::StylePage, pageChain(ElementType::StylePage), &configurePage, ElementType::Page,
         false},
        {"MindMap", ElementType::MindMap, pageChain(ElementType::MindMap), &configurePage, 0, false},
        {"Heading", ElementType::Heading, textKind(ElementType::Heading), &configureHeading},
        {"ResponsiveContainer", ElementType::ResponsiveContainer, textKind(ElementType::ResponsiveContainer),
         &configureContainer},
        {"Image",
         ElementType::Image,
         {ElementType::Image, ElementType::DocumentNode, ElementType::Unknown},
         &configureImage},
        {"ImageGallery",
         ElementType::ImageGallery,
         {ElementType::ImageGallery, ElementType::DocumentNode, ElementType::Unknown},
         &configureGallery},
        {"SlideShow",
         ElementType::SlideShow,
         {ElementType::SlideShow, ElementType::DocumentNode, ElementType::Unknown},
         &configureSlideShow},
        {"Line",
         ElementType::Line,
         {ElementType::Line, ElementType::DocumentNode, ElementType::Unknown},
         &configureLine,
         0,
         false},
        {"MindMapRoot",
         ElementType::MindMapRoot,
         {ElementType::MindMapRoot, ElementType::Shape, ElementType::TextNode, ElementType::DocumentNode,
          ElementType::Unknown},
         &configureMindMapRoot,
         0,
         false},
        {"MindMapNode",
         ElementType::MindMapNode,
         {ElementType::MindMapNode, ElementType::Shape, ElementType::TextNode, ElementType::DocumentNode,
          ElementType::Unknown},
         &configureMindMapNode,
         0,
         false,
         ElementType::MindMapRoot},
        {"MultiPoly",
         ElementType::MultiPoly,
         {ElementType::MultiPoly, ElementType::Shape, ElementType::TextNode, ElementType::DocumentNode,
          ElementType::Unknown},
         &configureMultiPoly,
         0,
         true,
         0,
         true},
        {"HtmlCode", ElementType::CodeHTML, codeKind(ElementType::CodeHTML), &configureCode},
        {"JavaScriptCode", ElementType::CodeJavaScript, codeKind(ElementType::CodeJavaScript), &configureJavaScript},
        {"PhpCode", ElementType::CodePHP, codeKind(ElementType::CodePHP), &configurePhp},
        {"Flash", ElementType::Flash, plainKind(ElementType::Flash), &configureFlash},
        {"Java", ElementType::Java, plainKind(ElementType::Java), &configureJava},
        {"Quicktime", ElementType::Quicktime, plainKind(ElementType::Quicktime), &configureQuicktime},
        {"Audio", ElementType::HTML5Audio, plainKind(ElementType::HTML5Audio), &configureAudio},
        {"Video", ElementType::HTML5Video, plainKind(ElementType::HTML5Video), &configureVideo},
        {"IFrame", ElementType::IFrame, plainKind(ElementType::IFrame), &configureIFrame},
        {"Pdf", ElementType::PDF, plainKind(ElementType::PDF), &configurePdf},
        {"Youtube", ElementType::Youtube, plainKind(ElementType::Youtube), &configureYoutube},
        {"Table",
         ElementType::Table,
         {ElementType::Table, ElementType::DocumentNode, ElementType::Unknown},
         &configureTable},
        // Published only inside its table, whose row and tests check where
        // the browser puts it.
        {"TableCell", ElementType::TableCell, textKind(ElementType::TableCell), &configureCell, 0, false,
         ElementType::Table},
        {"Menu", ElementType::Menu, {ElementType::Menu, ElementType::DocumentNode, ElementType::Unknown}, &configureMenu},
        // Published only inside its menu, whose row covers the page.
        {"MenuEntry", ElementType::MenuEntry, textKind(ElementType::MenuEntry), &configureMenuEntry, 0, false},
        {"FormButton", ElementType::Button, fieldKind(ElementType::Button), &configureFormButton},
        {"CheckBox", ElementType::CheckBox, fieldKind(ElementType::CheckBox), &configureCheckBox},
        {"RadioButton", ElementType::RadioButton, fieldKind(ElementType::RadioButton), &configureCheckBox},
        {"HiddenFormField", ElementType::HiddenFormField, fieldKind(ElementType::HiddenFormField),
         &configureHiddenField, 0, true, 0, false, false},
        {"ComboBox", ElementType::ComboBox, fieldKind(ElementType::ComboBox), &configureComboBox},
        {"DatePicker", ElementType::DatePicker, fieldKind(ElementType::DatePicker), &configureDatePicker},
        {"TextEdit", ElementType::TextEdit, fieldKind(ElementType::TextEdit), &configureTextEdit},
        {"Form", ElementType::Form, textKind(ElementType::Form), &configureForm},
        {"NamedAnchor", ElementType::NamedAnchor, plainKind(ElementType::NamedAnchor), &configureNamedAnchor, 0, true,
         0, false, false},
        {"ContentPlaceholder", ElementType::ContentPlaceholder, plainKind(ElementType::ContentPlaceholder),
         &configurePlaceholder},
        // Its page is PHP, which the checker and a browser without a server
        // cannot read: the PHP tests publish and visit it.
        {"PasswordProtection", ElementType::PasswordProtection, plainKind(ElementType::PasswordProtection),
         &configureProtection, 0, false},
    };
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Elements, ElementConformance, ::testing::ValuesIn(allRows()), caseName);
// A row with publishedAsPage false, such as MindMap or TableCell, gets the instance checks of the
// first suite and no test in this one. Both suites take their test names from caseName, so a
// filter on a row's name finds its tests in each.
INSTANTIATE_TEST_SUITE_P(Elements, PublishedElementConformance, ::testing::ValuesIn(publishedRows(allRows())),
                         caseName);
} // namespace conformance
