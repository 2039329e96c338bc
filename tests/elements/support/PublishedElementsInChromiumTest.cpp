// Published pages holding several element classes at once, opened in
// headless Chromium: every element's box where the canvas lays it out, the
// hover rules taking effect on the element they are written for, and the
// pages passing the Nu HTML checker.

#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/BrowserProbe.h"
#include "elements/ElementTestSupport.h"
#include "elements/basic/WebDocumentImageNode.h"
#include "elements/basic/WebDocumentNodeHeading.h"
#include "elements/basic/WebDocumentNodeResponsiveContainer.h"
#include "elements/menu/WebDocumentNodeMenu.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "elements/shapes/WebDocumentFlexibleShapeNode.h"
#include "elements/shapes/WebDocumentShapeNode.h"
#include "elements/table/WebDocumentNodeTable.h"
#include "elements/table/WebDocumentNodeTableCell.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "render/WebRenderer.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/NuHtmlChecker.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"
#include "support/wx/ToolkitRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace publishedelementsinchromiumtest
{
using kem::s32;
using kem::core::recti;
using wxtest::toolkitRenderer;

namespace
{
// The view the publishing run lays pages out in, where the canvas and the
// browser are compared.
constexpr s32 viewWidth = kem::render::WebRenderer::defaultMeasuringWidth;
constexpr s32 viewHeight = kem::render::WebRenderer::defaultMeasuringHeight;

void writeWords(WebDocumentTextNode& text, const char16_t* words)
{
    text.insertText(words, 0, nullptr);
    // A font the toolkit and the browser measure alike.
    STextAttributeChange font;
    font.fontFamily = u"DejaVu Sans";
    font.changeFontFamily = true;
    text.changeTextAttributes(nullptr, true, font);
}

// The look an element takes under the mouse, found without a mouse: every
// :hover rule of the page is copied, in its own place in its sheet, with the
// class "qfhover" in place of ":hover" (a class weighs as much as a
// pseudo-class, so the copy wins and loses against the same rules the
// original does). An element listed gets the class, and its computed style
// is read before and after, with that of its first span.
std::string hoverScript(const std::vector<std::string>& ids)
{
    const std::string list = chromiumtest::scriptStringList(ids);
    return "<script>\n"
           "window.addEventListener('load', function () {\n"
           "  for (const sheet of document.styleSheets) {\n"
           "    for (let i = sheet.cssRules.length - 1; i >= 0; --i) {\n"
           "      const rule = sheet.cssRules[i];\n"
           "      if (rule.selectorText && rule.selectorText.includes(':hover'))\n"
           "        sheet.insertRule(rule.cssText.split(':hover').join('.qfhover'), i + 1);\n"
           "    }\n"
           "  }\n"
           "  const lines = [];\n"
           "  function look(when, e) {\n"
           "    const s = getComputedStyle(e);\n"
           "    lines.push(e.id + ' ' + when + ' background-image=' + s.backgroundImage);\n"
           "    lines.push(e.id + ' ' + when + ' background-color=' + s.backgroundColor);\n"
           "    lines.push(e.id + ' ' + when + ' border-color=' + s.borderTopColor);\n"
           "    const span = e.querySelector('span');\n"
           "    if (span) lines.push(e.id + ' ' + when + ' span-color=' + getComputedStyle(span).color);\n"
           "  }\n"
           "  for (const id of [" +
           list +
           "]) {\n"
           "    const e = document.getElementById(id);\n"
           "    if (!e) continue;\n"
           "    look('normal', e);\n"
           "    e.classList.add('qfhover');\n"
           "    look('hover', e);\n"
           "    e.classList.remove('qfhover');\n"
           "  }\n"
           "  const out = document.createElement('pre');\n"
           "  out.id = 'hover';\n"
           "  out.textContent = lines.join('\\n');\n"
           "  document.body.appendChild(out);\n"
           "});\n"
           "</script>\n";
}

// "id when property" -> value from the list hoverScript left in a DOM.
std::map<std::string, std::string> hoverLooks(const std::string& dom)
{
    std::map<std::string, std::string> looks;
    const std::string open = "<pre id=\"hover\">";
    const size_t begin = dom.find(open);
    if (begin == std::string::npos)
        return looks;
    const size_t end = dom.find("</pre>", begin);
    std::istringstream lines(dom.substr(begin + open.size(), end - begin - open.size()));
    for (std::string line; std::getline(lines, line);)
    {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            looks[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return looks;
}

// A page of its own site, published into a folder and opened in Chromium
// with the listing scripts added to a copy of it (the published file stays
// as written for the checker).
struct SPublishedSite
{
    explicit SPublishedSite(ElementTypeCode pageCode = ElementType::Page) : site(pageCode)
    {
        site.page->setTitle(u"Elements");
        site.page->setLanguage(u"en");
    }
    ~SPublishedSite() { UndoManager::destroyInstance(); }

    template <class Element> Element& add(ElementTypeCode code, s32 x, s32 y)
    {
        auto& element = site.add<Element>(code);
        element.setPosition(x, y, nullptr);
        return element;
    }

    void publish(const std::vector<std::string>& hoverIds = {})
    {
        {
            auto target = kem::render::ScopedRenderBegin::offscreen(&toolkitRenderer(), viewWidth, viewHeight);
            site.page->relayout(&toolkitRenderer(), true);
        }
        auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
            new WebSitePublishingRun(site.site.get(), folder.wide("site").c_str(), site.page, false, false, nullptr));
        run->setUseExternalCss(externalCss);
        file = utf8(run->publish());
        ASSERT_FALSE(file.empty());
        html = filetest::readText(file);
        for (const auto& entry : std::filesystem::directory_iterator(file.substr(0, file.rfind('/'))))
            if (entry.path().extension() == ".css")
                css += filetest::readText(entry.path().string());
        std::string shown = html;
        const size_t head = shown.find("</head>");
        ASSERT_NE(head, std::string::npos);
        shown.insert(head, chromiumtest::boxListingScript() + hoverScript(hoverIds) + extraScript);
        const std::string shownFile = file.substr(0, file.rfind('/')) + "/shown.html";
        filetest::writeText(shownFile, shown);
        ASSERT_EQ(::access(chromiumtest::chromiumPath, X_OK), 0) << "scripts/install-deps installs Chromium";
        const std::string errors = folder.path("chromium-errors.txt");
        std::vector<std::string> arguments = {"--allow-file-access-from-files"};
        if (!shotPath.empty())
            arguments.push_back("--screenshot=" + shotPath);
        const chromiumtest::SDomDump dump =
            chromiumtest::dumpDom(folder.path(), shownFile, errors, viewWidth, viewHeight, arguments);
        ASSERT_TRUE(dump.exitedCleanly()) << filetest::readText(errors);
        boxes = chromiumtest::listedBoxes(dump.dom);
        looks = hoverLooks(dump.dom);
        dom = dump.dom;
    }

    // The element's box in the browser against the canvas's layout.
    void expectPlacedAsOnCanvas(WebDocumentNode& element) const
    {
        const std::string id = utf8(element.getHTMLId());
        const auto found = boxes.find(id);
        ASSERT_NE(found, boxes.end()) << id << " is not in the page";
        EXPECT_TRUE(chromiumtest::within1px(found->second, element.getLayoutRect()))
            << id << ": canvas " << chromiumtest::text(element.getLayoutRect()) << ", browser "
            << chromiumtest::text(found->second);
    }

    std::string look(WebDocumentNode& element, const char* when, const char* property) const
    {
        const auto found = looks.find(utf8(element.getHTMLId()) + " " + when + " " + property);
        return found == looks.end() ? "(not listed)" : found->second;
    }

    elementtest::SitePage site;
    bool externalCss = false;
    // More listing of the test's own, run with the page.
    std::string extraScript;
    // Where the browser saves the page as it shows it, when not empty (the
    // listings then best kept out of sight).
    std::string shotPath;
    filetest::TempFolder folder;
    std::string file;
    std::string html;
    // The style sheet with external CSS.
    std::string css;
    std::map<std::string, chromiumtest::SBox> boxes;
    std::map<std::string, std::string> looks;
    // The page as the browser holds it after its scripts ran.
    std::string dom;
};

class PublishedElements : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }
    ScopedRegistration<kem::render::WebRenderer> global{kem::render::globalRendererSlot, &toolkitRenderer()};
};
} // namespace

TEST_F(PublishedElements, HeadingsOfEveryLevelLieWhereTheCanvasPutsThem)
{
    SPublishedSite published;
    std::vector<WebDocumentNodeHeading*> headings;
    const ElementTypeCode codes[] = {ElementType::Heading, ElementType::Heading2, ElementType::Heading3,
                                     ElementType::Heading4, ElementType::Heading5};
    s32 y = 10;
    for (ElementTypeCode code : codes)
    {
        auto& heading = published.add<WebDocumentNodeHeading>(code, 20, y);
        writeWords(heading, u"Heading words");
        headings.push_back(&heading);
        y += 70;
    }
    published.publish();
    for (WebDocumentNodeHeading* heading : headings)
        published.expectPlacedAsOnCanvas(*heading);
    EXPECT_EQ(htmlcheck::runChecker({published.file}), "");
}

TEST_F(PublishedElements, HoverRulesGiveTheShapeItsHoverPictureAndTheButtonItsHoverLook)
{
    // Inline styles and an external style sheet alike.
    for (const bool externalCss : {false, true})
    {
        SCOPED_TRACE(externalCss ? "external CSS" : "inline CSS");
        SPublishedSite published;
        auto& shape = published.add<WebDocumentShapeNode>(ElementType::Shape3, 20, 20);
        shape.setUseHoverStyles(true);
        shape.setHoverColors(0xff2040a0, 0xff80c0ff, 0xff102030);
        writeWords(shape, u"Shape");
        auto& button = published.add<WebDocumentFlexibleShapeNode>(ElementType::StyledButton, 20, 150);
        button.setUseHoverStyles(true);
        button.setHoverColors(0xff4060a0, 0xffa9a9aa, 0xff102030, 0xffffff00);
        writeWords(button, u"Button");
        published.externalCss = externalCss;
        published.publish({utf8(shape.getHTMLId()), utf8(button.getHTMLId())});

        // The shape: the hover rule's picture in place of the normal one.
        const std::string normalPicture = published.look(shape, "normal", "background-image");
        const std::string hoverPicture = published.look(shape, "hover", "background-image");
        const std::string hoverRule = "#" + utf8(shape.getHTMLId()) + ":hover { background-image:url(";
        const size_t rule = (published.html + published.css).find(hoverRule);
        ASSERT_NE(rule, std::string::npos) << published.html << published.css;
        const std::string written = published.html + published.css;
        const size_t urlBegin = rule + hoverRule.size();
        const std::string hoverUrl = written.substr(urlBegin, written.find(')', urlBegin) - urlBegin);
        EXPECT_NE(normalPicture.find("qfd_images/qfd_"), std::string::npos) << normalPicture;
        EXPECT_EQ(normalPicture.find(hoverUrl), std::string::npos) << normalPicture;
        EXPECT_NE(hoverPicture.find(hoverUrl + "\")"), std::string::npos) << hoverPicture << " for " << hoverUrl;

        // The button: the hover fill (its shades, as the background shorthand
        // leaves no colour of its own), border and text colours.
        EXPECT_NE(published.look(button, "normal", "background-image").find("linear-gradient(rgb(169, 169, 188), "),
                  std::string::npos)
            << published.look(button, "normal", "background-image");
        EXPECT_NE(published.look(button, "hover", "background-image").find("linear-gradient(rgb(64, 96, 160), "),
                  std::string::npos)
            << published.look(button, "hover", "background-image");
        EXPECT_EQ(published.look(button, "normal", "border-color"), "rgb(89, 89, 89)");
        EXPECT_EQ(published.look(button, "hover", "border-color"), "rgb(16, 32, 48)");
        EXPECT_EQ(published.look(button, "normal", "span-color"), "rgb(255, 255, 255)");
        EXPECT_EQ(published.look(button, "hover", "span-color"), "rgb(255, 255, 0)");
        published.expectPlacedAsOnCanvas(shape);
        published.expectPlacedAsOnCanvas(button);
    }
}

TEST_F(PublishedElements, OneOfEachElementLiesWhereTheCanvasPutsItAndThePageIsValid)
{
    SPublishedSite published;
    auto& text = published.add<WebDocumentTextNode>(ElementType::TextNode, 20, 20);
    text.setSize(220, 80, nullptr);
    text.setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    text.setBackgroundColor(0xffe0f0c0, nullptr);
    text.setBorderMode(WebDocumentNode::EBRD_SOLID, nullptr);
    text.setBorderWidth(3, nullptr);
    text.setPadding(6, 4, 6, 4, nullptr);
    writeWords(text, u"A few words in a box");
    auto& heading = published.add<WebDocumentNodeHeading>(ElementType::Heading2, 300, 20);
    writeWords(heading, u"A heading");
    auto& shape = published.add<WebDocumentShapeNode>(ElementType::Shape, 20, 150);
    shape.setUseHoverStyles(true);
    shape.setHoverColors(0xff2040a0, 0xff80c0ff, 0xff102030);
    writeWords(shape, u"Shape");
    auto& button = published.add<WebDocumentFlexibleShapeNode>(ElementType::StyledButton, 300, 150);
    button.setUseHoverStyles(true);
    writeWords(button, u"Button");
    auto& image = published.add<WebDocumentImageNode>(ElementType::Image, 540, 20);
    image.setSize(80, 60, nullptr);
    image.setImageNameWithUndo(kem::core::stringw(QF_TEST_DATA_DIR "/images/red-2x2.png"), nullptr);
    published.publish();
    for (WebDocumentNode* element : std::vector<WebDocumentNode*>{&text, &heading, &shape, &button, &image})
        published.expectPlacedAsOnCanvas(*element);
    EXPECT_EQ(htmlcheck::runChecker({published.file}), "");
}

TEST_F(PublishedElements, ResponsivePageWithAContainerAndAHeadingLiesWhereTheCanvasPutsThem)
{
    SPublishedSite published(ElementType::ResponsivePage);
    auto& heading = published.site.add<WebDocumentNodeHeading>(ElementType::Heading2);
    writeWords(heading, u"A heading");
    auto& container = published.site.add<WebDocumentNodeResponsiveContainer>(ElementType::ResponsiveContainer);
    container.setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    container.setBackgroundColor(0xffe0f0c0, nullptr);
    container.setMinHeight(90);
    container.setSizeWithUndo(60, -1, nullptr);
    writeWords(container, u"Words in a box");
    auto& boxed = published.site.add<WebDocumentNodeResponsiveContainer>(makeTypeCode("fspt"));
    writeWords(boxed, u"More words");
    published.publish();
    for (WebDocumentNode* element : std::vector<WebDocumentNode*>{&heading, &container, &boxed})
        published.expectPlacedAsOnCanvas(*element);
    EXPECT_EQ(htmlcheck::runChecker({published.file}), "");
}

namespace
{
// The box of the first text run inside each listed element, as "id_text".
std::string firstRunListingScript(const std::vector<std::string>& ids)
{
    const std::string list = chromiumtest::scriptStringList(ids);
    return "<script>\n"
           "window.addEventListener('load', function () {\n"
           "  const lines = [];\n"
           "  for (const id of [" +
           list +
           "]) {\n"
           "    const span = document.getElementById(id).querySelector('span');\n"
           "    const r = span.getBoundingClientRect();\n"
           "    lines.push(id + '_text ' + r.left + ' ' + r.top + ' ' + r.right + ' ' + r.bottom);\n"
           "  }\n"
           "  const out = document.createElement('pre');\n"
           "  out.id = 'runs';\n"
           "  out.textContent = lines.join('\\n');\n"
           "  document.body.appendChild(out);\n"
           "});\n"
           "</script>\n";
}

double middle(double a, double b)
{
    return (a + b) / 2;
}
} // namespace

// Each entry of a bar where the canvas lays it out, and its text where the
// canvas draws it, for every alignment, and for a bar whose border, height
// and inside leave the browser half pixels to place. The entry is as high as
// the whole bar and starts inside the bar's border, on both.
TEST_F(PublishedElements, MenuEntriesLieWhereTheCanvasDrawsThem)
{
    struct SBar
    {
        s32 alignment;
        s32 width;
        s32 height;
        s32 border;
    };
    const SBar bars[] = {
        {WebDocumentNodeMenu::EMA_LEFT, 460, 38, 1},
        {WebDocumentNodeMenu::EMA_CENTER, 460, 38, 1},
        {WebDocumentNodeMenu::EMA_RIGHT, 460, 38, 1},
        {WebDocumentNodeMenu::EMA_CENTER, 459, 41, 3},
    };
    SPublishedSite published;
    std::vector<WebDocumentNodeMenuEntry*> entries;
    std::vector<WebDocumentNodeMenu*> menus;
    s32 y = 20;
    for (const SBar& bar : bars)
    {
        auto& menu = published.add<WebDocumentNodeMenu>(ElementType::Menu, 20, y);
        menu.setSize(bar.width, bar.height, nullptr);
        menu.setBorderWidth(bar.border, nullptr);
        menu.setMenuAlignment(bar.alignment);
        for (const char16_t* text : {u"Home", u"Products", u"About us"})
        {
            WebDocumentNodeMenuEntry* entry = menu.createEntry(nullptr, kem::render::TextStyle(), nullptr);
            entry->deleteAllText(nullptr);
            writeWords(*entry, text);
            entries.push_back(entry);
        }
        menus.push_back(&menu);
        y += 80;
    }
    std::vector<std::string> ids;
    for (WebDocumentNodeMenuEntry* entry : entries)
        ids.push_back(utf8(entry->getHTMLId()));
    published.extraScript = firstRunListingScript(ids);
    published.publish();
    const std::map<std::string, chromiumtest::SBox> runs = chromiumtest::listedBoxes(published.dom, "runs");

    for (WebDocumentNodeMenu* menu : menus)
        published.expectPlacedAsOnCanvas(*menu);
    for (WebDocumentNodeMenuEntry* entry : entries)
    {
        const std::string id = utf8(entry->getHTMLId());
        const WebDocumentNodeMenu& menu = *entry->getParentMenu();
        SCOPED_TRACE(id + " of a menu aligned " + std::to_string(menu.getMenuAlignment()) + " with a border of " +
                     std::to_string(menu.getBorderWidth()));
        const auto box = published.boxes.find(id);
        ASSERT_NE(box, published.boxes.end()) << id << " is not in the page";
        const recti canvas = entry->getLayoutRect();
        const chromiumtest::SBox& site = box->second;
        const std::string boxes = "canvas " + chromiumtest::text(canvas) + ", browser " + chromiumtest::text(site);
        EXPECT_NEAR(site.x1, canvas.x1, 1) << boxes;
        EXPECT_NEAR(site.x2, canvas.x2, 1) << boxes;
        EXPECT_NEAR(site.y1, canvas.y1, 1) << boxes;
        EXPECT_EQ(site.y2 - site.y1, canvas.getHeight()) << boxes;

        ASSERT_FALSE(entry->getBlocks().empty());
        const WebDocumentTextNode::SUnbreakableTextBlock& block = entry->getBlocks()[0];
        const recti text(canvas.x1 + block.x, canvas.y1 + block.y, canvas.x1 + block.x + block.width,
                         canvas.y1 + block.y + block.height);
        const auto run = runs.find(id + "_text");
        ASSERT_NE(run, runs.end());
        const chromiumtest::SBox& shown = run->second;
        const std::string both =
            "text on the canvas " + chromiumtest::text(text) + ", in the browser " + chromiumtest::text(shown);
        EXPECT_NEAR(middle(shown.x1, shown.x2), middle(text.x1, text.x2), 1) << both;
        EXPECT_NEAR(middle(shown.y1, shown.y2), middle(text.y1, text.y2), 1) << both;
        EXPECT_NEAR(shown.x2 - shown.x1, text.getWidth(), 1) << both;
        EXPECT_NEAR(shown.y2 - shown.y1, text.getHeight(), 1) << both;
    }
    EXPECT_EQ(htmlcheck::runChecker({published.file}), "");
    elementtest::keepCanvasAndBrowserShots(*published.site.page, toolkitRenderer(), published.file, published.folder,
                                           "menu-bars", viewWidth, viewHeight,
                                           "Menu bars aligned left, centre and right (1-pixel border, 38 high) and "
                                           "centre (3-pixel border, 41 high)");
}

namespace
{
std::vector<WebDocumentNodeTableCell*> cellsOf(WebDocumentNodeTable& table)
{
    std::vector<WebDocumentNodeTableCell*> cells;
    for (WebHierarchicalElement* child : table.getChildren())
        cells.push_back(static_cast<WebDocumentNodeTableCell*>(child));
    return cells;
}

// The browser's box of a cell's text block against the canvas: the block
// starts where the canvas puts the cell's content and is as wide; it is as
// high as the content less the padding below it.
void expectCellPlacedAsOnCanvas(const std::map<std::string, chromiumtest::SBox>& boxes, WebDocumentNodeTableCell& cell,
                                s32 padding)
{
    const std::string id = utf8(cell.getHTMLId());
    const auto found = boxes.find(id);
    ASSERT_NE(found, boxes.end()) << id << " is not in the page";
    recti expected = cell.getLayoutRect();
    expected.y2 -= padding;
    EXPECT_TRUE(chromiumtest::within1px(found->second, expected))
        << id << ": canvas " << chromiumtest::text(expected) << ", browser " << chromiumtest::text(found->second);
}
} // namespace

TEST_F(PublishedElements, MergedAndLargeTablesShowEveryCellWhereTheCanvasDrawsIt)
{
    SPublishedSite published;
    auto& merged = published.add<WebDocumentNodeTable>(ElementType::Table, 20, 20);
    merged.createCells(3, 3);
    merged.setSize(330, 120, nullptr);
    std::vector<WebDocumentNodeTableCell*> small = cellsOf(merged);
    for (size_t i = 0; i < small.size(); ++i)
        writeWords(*small[i], (u"Cell " + kem::core::stringw(static_cast<s32>(i))).c_str());
    merged.mergeCells({small[0], small[4]}, nullptr);
    small[8]->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    small[8]->setBackgroundColor(0xffe0f0c0, nullptr);

    auto& large = published.add<WebDocumentNodeTable>(ElementType::Table, 20, 170);
    large.createCells(10, 10);
    large.setSize(760, 400, nullptr);
    const std::vector<WebDocumentNodeTableCell*> many = cellsOf(large);
    for (size_t i = 0; i < many.size(); ++i)
        writeWords(*many[i],
                   (kem::core::stringw(static_cast<s32>(i / 10)) + u"," + kem::core::stringw(static_cast<s32>(i % 10)))
                       .c_str());
    published.publish();
    published.expectPlacedAsOnCanvas(merged);
    published.expectPlacedAsOnCanvas(large);
    for (WebDocumentNodeTable* table : {&merged, &large})
        for (WebDocumentNodeTableCell* cell : cellsOf(*table))
            if (cell->isVisible())
                expectCellPlacedAsOnCanvas(published.boxes, *cell, table->getCellPadding());
    EXPECT_EQ(htmlcheck::runChecker({published.file}), "");
}

// Cell texts that would end an attribute, an element or a script, or run
// one, reach the page as the words typed: the page stays valid, every text
// shows in its cell, and none of it runs.
TEST_F(PublishedElements, HostileCellTextsShowAsTypedAndRunNothing)
{
    const std::vector<std::pair<kem::core::stringw, std::string>> texts = {
        {u"say \"hi\" & 'bye'", "say \"hi\" &amp; 'bye'"},
        {u"<b>not bold</b>", "&lt;b&gt;not bold&lt;/b&gt;"},
        {u"</script><script>document.body.setAttribute('data-pwned','1')</script>",
         "&lt;/script&gt;&lt;script&gt;document.body.setAttribute('data-pwned','1')&lt;/script&gt;"},
        {u"</textarea><img src=x onerror=\"document.title='pwned'\">",
         "&lt;/textarea&gt;&lt;img src=x onerror=\"document.title='pwned'\"&gt;"},
        {u"back\\slash", "back\\slash"},
        {u"javascript:alert(1)", "javascript:alert(1)"},
        {u"clef \U0001D11E", "clef \xF0\x9D\x84\x9E"},
        {u"first line\nsecond line", "second line"},
    };
    SPublishedSite published;
    auto& table = published.add<WebDocumentNodeTable>(ElementType::Table, 20, 20);
    table.createCells(2, static_cast<s32>(texts.size() / 2));
    table.setSize(700, 400, nullptr);
    const std::vector<WebDocumentNodeTableCell*> cells = cellsOf(table);
    for (size_t i = 0; i < texts.size(); ++i)
        writeWords(*cells[i], texts[i].first.c_str());
    published.publish();
    EXPECT_EQ(htmlcheck::runChecker({published.file}), "");
    for (size_t i = 0; i < texts.size(); ++i)
    {
        EXPECT_NE(published.dom.find(texts[i].second), std::string::npos) << texts[i].second;
        expectCellPlacedAsOnCanvas(published.boxes, *cells[i], table.getCellPadding());
    }
    // Had a script run, the body would carry its attribute, the title its word.
    EXPECT_EQ(published.dom.find("data-pwned=\"1\""), std::string::npos);
    EXPECT_EQ(published.dom.find("<title>pwned"), std::string::npos);
}

namespace
{
// The box of every td that holds a cell's text, as "<cell id>_td", in a
// <pre id="tds">; the listings out of sight, so that a screenshot shows the
// page alone.
std::string tdListingScript()
{
    return "<style>pre { display: none; }</style>\n"
           "<script>\n"
           "window.addEventListener('load', function () {\n"
           "  const lines = [];\n"
           "  for (const td of document.querySelectorAll('td')) {\n"
           "    const inner = td.querySelector('[id]');\n"
           "    if (!inner) continue;\n"
           "    const r = td.getBoundingClientRect();\n"
           "    lines.push(inner.id + '_td ' + r.left + ' ' + r.top + ' ' + r.right + ' ' + r.bottom);\n"
           "  }\n"
           "  const out = document.createElement('pre');\n"
           "  out.id = 'tds';\n"
           "  out.textContent = lines.join('\\n');\n"
           "  document.body.appendChild(out);\n"
           "});\n"
           "</script>\n";
}

// The page as the canvas draws it with the toolkit's renderer.
wxImage drawnCanvas(Diagram& page)
{
    rendertest::Canvas canvas(viewWidth, viewHeight);
    {
        auto target = kem::render::ScopedRenderBegin::onDC(&toolkitRenderer(), canvas.context(), 1.0f, viewWidth,
                                                           viewHeight, false);
        SDrawOptions options;
        page.draw(&toolkitRenderer(), options);
    }
    return canvas.finish();
}

bool isBorderGrey(const wxImage& image, int x, int y)
{
    // The table's border colour, #8C8C8C; text is black and its edges
    // never this even a grey.
    const auto near = [](int value) { return std::abs(value - 0x8c) <= 24; };
    return near(image.GetRed(x, y)) && near(image.GetGreen(x, y)) && near(image.GetBlue(x, y));
}

// The pixels of border grey along a line across the picture: a row at y from
// x = from to x = to, or (down) a column at x from y = from to y = to, as
// "first-last" runs.
std::string borderRuns(const wxImage& image, int at, int from, int to, bool down)
{
    std::string runs;
    int start = -1;
    for (int i = from; i <= to + 1; ++i)
    {
        const bool grey = i <= to && (down ? isBorderGrey(image, at, i) : isBorderGrey(image, i, at));
        if (grey && start < 0)
            start = i;
        if (!grey && start >= 0)
        {
            runs += (runs.empty() ? "" : " ") + std::to_string(start) + "-" + std::to_string(i - 1);
            start = -1;
        }
    }
    return runs;
}

bool isInk(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) < 96 && image.GetGreen(x, y) < 96 && image.GetBlue(x, y) < 96;
}

// The lowest row of the box that has dark (text) pixels in it; -1 when none.
int lowestInk(const wxImage& image, const recti& box)
{
    for (int y = box.y2 - 1; y >= box.y1; --y)
        for (int x = box.x1; x < box.x2; ++x)
            if (isInk(image, x, y))
                return y;
    return -1;
}

// The highest row of the box that has dark (text) pixels in it; -1 when none.
int highestInk(const wxImage& image, const recti& box)
{
    for (int y = box.y1; y < box.y2; ++y)
        for (int x = box.x1; x < box.x2; ++x)
            if (isInk(image, x, y))
                return y;
    return -1;
}

// The site's tables as the canvas draws them and as the browser shows the
// published page, with the browser's box of every td that holds text.
struct STablesShown
{
    std::map<std::string, chromiumtest::SBox> tds;
    wxImage drawn;
    wxImage shown;
};

void showTables(SPublishedSite& published, STablesShown& out)
{
    published.extraScript = tdListingScript();
    published.shotPath = published.folder.path("tables.png");
    published.publish();
    out.tds = chromiumtest::listedBoxes(published.dom, "tds");
    out.drawn = drawnCanvas(*published.site.page);
    ASSERT_TRUE(out.shown.LoadFile(wxString::FromUTF8(published.shotPath), wxBITMAP_TYPE_PNG));
}

// The cell's td where the canvas draws the cell's box.
void expectTdAsOnCanvas(const STablesShown& tables, const WebDocumentNodeTable& table,
                        const WebDocumentNodeTableCell& cell)
{
    const std::string id = utf8(cell.getHTMLId()) + "_td";
    const auto td = tables.tds.find(id);
    ASSERT_NE(td, tables.tds.end()) << id << " is not in the page";
    EXPECT_TRUE(chromiumtest::within1px(td->second, table.cellBox(cell)))
        << id << ": canvas " << chromiumtest::text(table.cellBox(cell)) << ", browser "
        << chromiumtest::text(td->second);
}

// Both pictures kept, named stem-canvas.png and stem-chromium.png, where
// QF_SHOTS_DIR says, with their captions.
void keepShots(const STablesShown& tables, const std::string& stem, const std::string& what)
{
    const char* shots = std::getenv("QF_SHOTS_DIR");
    if (!shots)
        return;
    const std::string canvas = stem + "-canvas.png";
    const std::string chromium = stem + "-chromium.png";
    tables.drawn.SaveFile(wxString::FromUTF8(std::string(shots) + "/" + canvas), wxBITMAP_TYPE_PNG);
    tables.shown.SaveFile(wxString::FromUTF8(std::string(shots) + "/" + chromium), wxBITMAP_TYPE_PNG);
    std::ofstream(std::string(shots) + "/captions.txt", std::ios::app)
        << canvas << ": " << what << ", as the canvas draws them\n"
        << chromium << ": the same tables as Chromium shows the published page\n";
}
} // namespace

// Tables with no border (what choosing none leaves: its width still 1), a
// thin one and a thick one, each with a row its text makes higher than its
// share: the published page shows the table as high as the canvas does,
// every td where the canvas draws the cell's box, the grid's lines on the
// same pixels, and the text of the high row cut (or not) where the canvas
// cuts it.
TEST_F(PublishedElements, TablesOfEveryBorderShowTheirCellsAndLinesWhereTheCanvasDrawsThem)
{
    struct SBorder
    {
        const char* name;
        s32 mode;
        s32 width;
    };
    const SBorder borders[] = {
        {"no border", WebDocumentNode::EBRD_NONE, 1},
        {"border 1", WebDocumentNode::EBRD_SOLID, 1},
        {"border 3", WebDocumentNode::EBRD_SOLID, 3},
    };
    SPublishedSite published;
    std::vector<WebDocumentNodeTable*> tables;
    const kem::core::position2di places[] = {{20, 20}, {330, 20}, {20, 200}};
    for (size_t t = 0; t < std::size(borders); ++t)
    {
        const SBorder& border = borders[t];
        auto& table = published.add<WebDocumentNodeTable>(ElementType::Table, places[t].X, places[t].Y);
        table.createCells(3, 3);
        table.setBorderMode(border.mode, nullptr);
        table.setBorderWidth(border.width, nullptr);
        const std::vector<WebDocumentNodeTableCell*> cells = cellsOf(table);
        writeWords(*cells[0], u"Top");
        writeWords(*cells[4], u"Some words that wrap in the cell");
        tables.push_back(&table);
    }
    STablesShown seen;
    ASSERT_NO_FATAL_FAILURE(showTables(published, seen));
    const wxImage& drawn = seen.drawn;
    const wxImage& shown = seen.shown;

    for (size_t t = 0; t < tables.size(); ++t)
    {
        WebDocumentNodeTable& table = *tables[t];
        SCOPED_TRACE(borders[t].name);
        published.expectPlacedAsOnCanvas(table);
        const std::vector<WebDocumentNodeTableCell*> cells = cellsOf(table);
        for (WebDocumentNodeTableCell* cell : {cells[0], cells[4]})
        {
            expectTdAsOnCanvas(seen, table, *cell);
            expectCellPlacedAsOnCanvas(published.boxes, *cell, table.getCellPadding());
        }

        // The lines across the empty last row and down the empty first
        // column, the table's outer border included.
        const recti box = table.getLayoutRect();
        const recti lastRow = table.cellBox(*cells[6]);
        const s32 across = (lastRow.y1 + lastRow.y2) / 2;
        const s32 down = (table.cellBox(*cells[3]).x1 + table.cellBox(*cells[3]).x2) / 2;
        EXPECT_EQ(borderRuns(drawn, across, box.x1 - 2, box.x2 + 1, false),
                  borderRuns(shown, across, box.x1 - 2, box.x2 + 1, false))
            << "across the last row at y " << across << ": canvas first, browser second";
        EXPECT_EQ(borderRuns(drawn, down, box.y1 - 2, box.y2 + 1, true),
                  borderRuns(shown, down, box.y1 - 2, box.y2 + 1, true))
            << "down the first column at x " << down << ": canvas first, browser second";

        // The wrapped text ends (or is cut) on the same row of pixels.
        const recti textBox = table.cellBox(*cells[4]);
        EXPECT_NEAR(lowestInk(drawn, textBox), lowestInk(shown, textBox), 1);
    }
    keepShots(seen, "table-borders",
              "3 x 3 tables with no border (width 1 left), a 1-pixel and a 3-pixel border, a row its wrapped text "
              "makes higher");
}

// Tables whose first row is sized to its wrapped text and whose second row
// has room to spare, the same words in the first column of both: with every
// border, padding, spacing and alignment, the tight row shows the text as
// whole as the roomy one (its ink as high), inside its td, on the canvas and
// in the browser alike, the rows as high and the text on the same pixels.
TEST_F(PublishedElements, RowsSizedToTheirTextShowTheLastLineWholeWhereTheCanvasDrawsIt)
{
    struct SCase
    {
        const char* name;
        s32 borderMode;
        s32 borderWidth;
        s32 padding;
        s32 spacing;
        s32 alignment;
    };
    const SCase cases[] = {
        {"border 1, padding 3, spacing 1, top", WebDocumentNode::EBRD_SOLID, 1, 3, 1,
         WebDocumentNodeTableCell::EVA_TOP},
        {"no border, top", WebDocumentNode::EBRD_NONE, 1, 3, 1, WebDocumentNodeTableCell::EVA_TOP},
        {"border 3, top", WebDocumentNode::EBRD_SOLID, 3, 3, 1, WebDocumentNodeTableCell::EVA_TOP},
        {"padding 8, spacing 5, top", WebDocumentNode::EBRD_SOLID, 1, 8, 5, WebDocumentNodeTableCell::EVA_TOP},
        {"border 1, middle", WebDocumentNode::EBRD_SOLID, 1, 3, 1, WebDocumentNodeTableCell::EVA_MIDDLE},
        {"border 3, bottom", WebDocumentNode::EBRD_SOLID, 3, 3, 1, WebDocumentNodeTableCell::EVA_BOTTOM},
    };
    SPublishedSite published;
    std::vector<WebDocumentNodeTable*> tables;
    for (size_t t = 0; t < std::size(cases); ++t)
    {
        const SCase& c = cases[t];
        auto& table = published.add<WebDocumentNodeTable>(ElementType::Table, 20 + 210 * static_cast<s32>(t % 3),
                                                          20 + 230 * static_cast<s32>(t / 3));
        table.createCells(2, 2);
        table.setSize(200, 140, nullptr);
        table.setBorderMode(c.borderMode, nullptr);
        table.setBorderWidth(c.borderWidth, nullptr);
        table.setCellPadding(c.padding);
        table.setCellSpacing(c.spacing);
        const std::vector<WebDocumentNodeTableCell*> cells = cellsOf(table);
        for (size_t i = 0; i < cells.size(); ++i)
        {
            cells[i]->setSizePercentX(i % 2 == 0 ? 0.7f : 0.3f, nullptr);
            cells[i]->setSizePercentY(i < 2 ? 0.1f : 0.9f, nullptr);
            auto alignment = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
            alignment->addInt("CellVAlignment", c.alignment);
            cells[i]->deserializeAttributes(alignment.get(), nullptr);
        }
        for (WebDocumentNodeTableCell* cell : {cells[0], cells[2]})
            writeWords(*cell, u"Words that wrap here");
        tables.push_back(&table);
    }
    STablesShown seen;
    ASSERT_NO_FATAL_FAILURE(showTables(published, seen));
    for (size_t t = 0; t < tables.size(); ++t)
    {
        WebDocumentNodeTable& table = *tables[t];
        const std::vector<WebDocumentNodeTableCell*> cells = cellsOf(table);
        WebDocumentNodeTableCell& tight = *cells[0];
        WebDocumentNodeTableCell& roomy = *cells[2];
        SCOPED_TRACE(cases[t].name);
        published.expectPlacedAsOnCanvas(table);
        ASSERT_GT(table.getRowHeights()[0], 140 / 10 + 2) << "the first row is higher than its share: its text's";
        for (WebDocumentNodeTableCell* cell : {&tight, &roomy})
            expectTdAsOnCanvas(seen, table, *cell);
        // Inside the tds' borders, clear of the grid's lines.
        const s32 border = table.shownBorderWidth();
        const auto inside = [&](const WebDocumentNodeTableCell& cell)
        {
            recti box = table.cellBox(cell);
            box.x1 += border + 1;
            box.y1 += border + 1;
            box.x2 -= border + 1;
            box.y2 -= border + 1;
            return box;
        };
        const recti tightBox = inside(tight);
        const recti roomyBox = inside(roomy);
        for (const auto& [name, image] :
             {std::pair<const char*, const wxImage&>{"canvas", seen.drawn}, {"browser", seen.shown}})
        {
            SCOPED_TRACE(name);
            const int top = highestInk(image, tightBox);
            const int bottom = lowestInk(image, tightBox);
            ASSERT_GE(top, 0) << "no text in the tight row";
            // The last line whole: the tight row's ink as high as where the
            // text has room.
            EXPECT_NEAR(bottom - top, lowestInk(image, roomyBox) - highestInk(image, roomyBox), 1)
                << "the text from " << top << " to " << bottom << " inside the td " << chromiumtest::text(tightBox);
        }
        // The text on the same pixels, tight or roomy, however aligned.
        for (const recti& box : {tightBox, roomyBox})
        {
            EXPECT_NEAR(highestInk(seen.drawn, box), highestInk(seen.shown, box), 1) << "canvas first, browser second";
            EXPECT_NEAR(lowestInk(seen.drawn, box), lowestInk(seen.shown, box), 1) << "canvas first, browser second";
        }
    }
    keepShots(seen, "table-tight-rows",
              "2 x 2 tables, the first row sized to its wrapped text, the second roomy, with several borders, "
              "paddings, spacings and alignments");
}

} // namespace publishedelementsinchromiumtest
