// A page of rich text (paragraphs ended with Enter, a numbered list and a
// bullet list, some of them wrapping) published by the publishing run with
// the toolkit's renderer as the program's renderer, opened in headless
// Chromium: every word starts on the line and at the place where the canvas
// puts it, every list item stands where the canvas puts it, and the text
// element is as high as on the canvas, each within a pixel. Texts with runs
// of spaces take as much room as on the canvas.

#include "publish/PublishTestProject.h"
#include "render/wx/WebRendererWxWidgets.h"
#include "support/HeadlessChromium.h"
#include "support/ScopedRegistration.h"
#include "support/wx/WxTestGui.h"

#include "model/richtext/WebBulletListData.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextSpan.h"
#include "render/ScopedRenderTarget.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using kem::s32;
using kem::core::stringw;
using kem::render::TextStyle;
using Block = WebDocumentTextNode::SUnbreakableTextBlock;

namespace
{
// The browser's window, and the editor's view the canvas lays out in.
constexpr int viewWidth = 800;
constexpr int viewHeight = 600;

struct SRect
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

std::ostream& operator<<(std::ostream& out, const SRect& r)
{
    return out << "[" << r.left << "," << r.top << " - " << r.right << "," << r.bottom << "]";
}

// What the browser measured, by the script added to the page.
struct SMeasured
{
    SRect element;
    std::vector<SRect> items;
    // By run and character (the run's text without line feeds and list
    // item ends, which the page writes as line breaks or leaves out).
    std::map<std::pair<int, int>, SRect> characters;
};

// Lists the text element's rectangle, its list items' and each character's
// of its runs, in a hidden element the dumped DOM shows.
std::string measuringScript(const std::string& id)
{
    return "<script>\n"
           "(function () {\n"
           "  const out = [];\n"
           "  const put = (name, r) => out.push(name + ' ' + r.left + ' ' + r.top + ' ' + r.right + ' ' + r.bottom);\n"
           "  const element = document.getElementById('" +
           id +
           "');\n"
           "  put('element', element.getBoundingClientRect());\n"
           "  element.querySelectorAll('li').forEach((li) => put('item', li.getBoundingClientRect()));\n"
           "  element.querySelectorAll('span').forEach((span, s) => {\n"
           "    const texts = document.createTreeWalker(span, NodeFilter.SHOW_TEXT);\n"
           "    let k = 0;\n"
           "    for (let node = texts.nextNode(); node; node = texts.nextNode())\n"
           "      for (let i = 0; i < node.length; ++i, ++k) {\n"
           "        const range = document.createRange();\n"
           "        range.setStart(node, i);\n"
           "        range.setEnd(node, i + 1);\n"
           "        put('char ' + s + ' ' + k, range.getBoundingClientRect());\n"
           "      }\n"
           "  });\n"
           "  const pre = document.createElement('pre');\n"
           "  pre.id = 'measured';\n"
           "  pre.style.display = 'none';\n"
           "  pre.textContent = out.join('\\n');\n"
           "  document.body.appendChild(pre);\n"
           "})();\n"
           "</script>\n";
}

SMeasured parseMeasured(const std::string& dom)
{
    SMeasured measured;
    const std::string open = "<pre id=\"measured\" style=\"display: none;\">";
    const size_t begin = dom.find(open);
    if (begin == std::string::npos)
        return measured;
    const size_t end = dom.find("</pre>", begin);
    std::istringstream lines(dom.substr(begin + open.size(), end - begin - open.size()));
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        int run = 0;
        int index = 0;
        if (name == "char")
            fields >> run >> index;
        SRect r;
        if (!(fields >> r.left >> r.top >> r.right >> r.bottom))
            continue;
        if (name == "element")
            measured.element = r;
        else if (name == "item")
            measured.items.push_back(r);
        else if (name == "char")
            measured.characters[{run, index}] = r;
    }
    return measured;
}

bool isParagraphMark(char16_t c)
{
    return c == u'\n' || c == u'\x2029';
}

// A run of the page's text in the pinned font, 12 points (16 pixels).
WebTextSpan* addRun(WebDocumentTextNode& text, const std::string& utf8, s32 listItem = -1, bool unordered = true)
{
    auto* span = new WebTextSpan(&text);
    span->drop();
    span->setTextNoUndo(kem::core::utf8ToWide(kem::core::stringc(utf8.c_str())));
    TextStyle style;
    style.fontFamily = u"DejaVu Sans";
    style.size = 12;
    span->setTextStyle(style, nullptr);
    if (listItem >= 0)
    {
        auto data = kem::RefPtr<WebBulletListData>::adopt(new WebBulletListData());
        data->setBulletListItemId(listItem);
        data->setBulletLevel(1, nullptr);
        data->setUnordered(unordered, nullptr);
        span->setBulletListData(data.get(), nullptr);
    }
    return span;
}

// A text of one or more runs, and its twin without the spaces the browser
// would collapse or drop: the spaces make the text as much wider in the
// browser as on the canvas. (Measured against the twin, the canvas's
// whole-pixel advances, which part from the browser's fractional ones by a
// pixel or two along a line, count for both.)
struct SSpacedText
{
    const char* name;
    std::vector<const char16_t*> runs;
    std::vector<const char16_t*> twin;
};

const SSpacedText spacedTexts[] = {
    {"runs between words", {u"Home   |   Services"}, {u"Home | Services"}},
    {"a run at the start", {u"   Leading"}, {u"Leading"}},
    {"a run at the end", {u"Trailing   "}, {u"Trailing"}},
    {"one space at the start", {u" Leading"}, {u"Leading"}},
    {"one space at the end", {u"Trailing "}, {u"Trailing"}},
    {"a run across two runs of text", {u"Left  ", u"  right"}, {u"Left ", u"right"}},
    {"a run after a word of another run", {u"Home", u"   |   ", u"Contact"}, {u"Home", u" | ", u"Contact"}},
    {"lines that start and end with spaces", {u"  First line  \n    Second line"}, {u"First line\nSecond line"}},
};

// The canvas's list items: first line's top and left, last line's bottom.
struct SCanvasItem
{
    s32 left = 0;
    s32 top = 0;
    s32 bottom = 0;
};

std::vector<SCanvasItem> canvasItems(const WebDocumentTextNode& text)
{
    std::vector<SCanvasItem> items;
    s32 current = -1;
    for (const Block& block : text.getBlocks())
    {
        const s32 item = block.span ? block.span->getListItemId() : -1;
        if (item != current && item != -1)
            items.push_back({block.x, block.y, block.y + block.height});
        if (item != -1)
            items.back().bottom = std::max(items.back().bottom, block.y + block.height);
        current = item;
    }
    return items;
}
} // namespace

// A page of a project, published by the publishing run with the toolkit's
// renderer as the program's renderer, and laid out as the editor's canvas
// lays it out.
class PublishedTextInChromium : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(::access(chromiumtest::chromiumPath, X_OK), 0)
            << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
        ASSERT_TRUE(wxtest::ensureGui());
    }

    // The published file's path; empty when the page was not published or
    // could not be laid out.
    std::string publishAndLayOut()
    {
        ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &renderer);
        const std::string published = publishtest::utf8(project.makeRun(page)->publish());
        wxBitmap bitmap(viewWidth, viewHeight, 24);
        wxMemoryDC dc(bitmap);
        kem::render::ScopedRenderTarget target(&renderer, &dc, 1.0f, 1.0f, viewWidth, viewHeight);
        if (!target.isAttached())
            return std::string();
        page->relayout(&renderer, true);
        return published;
    }

    // The program's renderer; made before the project, which leaves it.
    kem::render::WebRendererWxWidgets renderer;
    publishtest::SProject project;
    Diagram* page = project.addPage(nullptr, u"index.html");
};

TEST_F(PublishedTextInChromium, LinesAndListItemsLieWhereTheCanvasPutsThem)
{
    auto* text = new WebDocumentTextNode(page);
    text->drop();
    text->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
    text->setPosition(40, 30, nullptr);
    text->setSizeWithUndo(360, -1, nullptr);
    addRun(*text, "The first paragraph, typed and ended with Enter.\n"
                  "A second paragraph, long enough that its words wrap at the right edge of the box once or "
                  "twice.\n");
    addRun(*text, "A third one in a run of its own\n");
    addRun(*text, "Numbered one\u2029", 11, false);
    addRun(*text, "Numbered two, an item long enough that its words wrap onto the next line\u2029", 12, false);
    addRun(*text, "Numbered three\u2029", 13, false);
    addRun(*text, "Between the lists\n");
    addRun(*text, "Bullet one\u2029", 21);
    addRun(*text, "Bullet two, an item wide enough that its words too wrap onto the next line\u2029", 22);
    addRun(*text, "Bullet three\u2029", 23);
    addRun(*text, "The end.");

    const std::string published = publishAndLayOut();
    ASSERT_EQ(published, project.site("index.html"));

    const std::string id = publishtest::utf8(text->getHTMLId());
    std::string html = filetest::readText(published);
    const size_t bodyEnd = html.rfind("</body>");
    ASSERT_NE(bodyEnd, std::string::npos);
    html.insert(bodyEnd, measuringScript(id));
    filetest::writeText(published, html);

    const chromiumtest::SDomDump run = chromiumtest::dumpDom(
        project.folder.path(), published, project.folder.path("chromium-errors.txt"), viewWidth, viewHeight);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.exitedCleanly()) << "status " << run.status << ":\n"
                                     << filetest::readText(project.folder.path("chromium-errors.txt"));
    const SMeasured browser = parseMeasured(run.dom);
    ASSERT_FALSE(browser.characters.empty()) << run.dom;

    const kem::core::position2di at = text->getLayoutPos();
    const auto near = [](double browserValue, s32 canvasValue) { return std::fabs(browserValue - canvasValue) <= 1.0; };

    EXPECT_TRUE(near(browser.element.left, at.X) && near(browser.element.top, at.Y)) << browser.element;
    EXPECT_TRUE(near(browser.element.bottom - browser.element.top, text->getLayoutSize().Height))
        << browser.element << " canvas height " << text->getLayoutSize().Height;

    // Every word on the line where the canvas puts it (its first letter's
    // top and bottom), and every line starting where the canvas starts it.
    // (Along a line the canvas's whole-pixel advances and the browser's
    // fractional ones part by a pixel or two.)
    std::map<const WebTextSpan*, std::pair<int, s32>> runs;
    s32 index = 0;
    for (WebHierarchicalElement* child : text->getChildren())
        if (const WebTextSpan* span = asTextSpan(child))
        {
            runs[span] = {static_cast<int>(runs.size()), index};
            index += static_cast<s32>(span->getText().size());
        }
    int words = 0;
    s32 line = -1;
    for (const Block& block : text->getBlocks())
    {
        const bool startsLine = block.line != line;
        line = block.line;
        const std::u16string_view units = block.text();
        if (!block.span || units.empty() || units[0] == u' ' || isParagraphMark(units[0]))
            continue;
        const auto [run, runStart] = runs[block.span];
        // The letter's place in the page's text of the run.
        const stringw& runText = block.span->getText();
        int written = 0;
        for (s32 i = runStart; i < block.startIndex; ++i)
            written += isParagraphMark(runText[i - runStart]) ? 0 : 1;
        const auto found = browser.characters.find({run, written});
        ASSERT_NE(found, browser.characters.end()) << "run " << run << " character " << written;
        const SRect& r = found->second;
        const std::string word =
            kem::core::wideToUtf8(stringw(units.data(), static_cast<kem::u32>(units.size()))).c_str();
        if (startsLine)
        {
            EXPECT_TRUE(near(r.left, at.X + block.x)) << "\"" << word << "\" " << r << " canvas x " << at.X + block.x;
        }
        EXPECT_TRUE(near(r.top, at.Y + block.y)) << "\"" << word << "\" " << r << " canvas y " << at.Y + block.y;
        EXPECT_TRUE(near(r.bottom, at.Y + block.y + block.height))
            << "\"" << word << "\" " << r << " canvas bottom " << at.Y + block.y + block.height;
        ++words;
    }
    EXPECT_GT(words, 40);

    const std::vector<SCanvasItem> items = canvasItems(*text);
    ASSERT_EQ(browser.items.size(), items.size());
    ASSERT_EQ(items.size(), 6u);
    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE("list item " + std::to_string(i));
        EXPECT_TRUE(near(browser.items[i].left, at.X + items[i].left))
            << browser.items[i] << " canvas left " << at.X + items[i].left;
        EXPECT_TRUE(near(browser.items[i].top, at.Y + items[i].top))
            << browser.items[i] << " canvas top " << at.Y + items[i].top;
        EXPECT_TRUE(near(browser.items[i].bottom, at.Y + items[i].bottom))
            << browser.items[i] << " canvas bottom " << at.Y + items[i].bottom;
    }
}

// Runs of spaces, and spaces that begin or end a line, take as much room in
// the browser as on the canvas; a text of single spaces between words is
// published as it always was.
TEST_F(PublishedTextInChromium, SpacesTakeAsMuchRoomAsOnTheCanvas)
{
    page->setHeadCode(stringw(chromiumtest::boxListingScript().c_str()));
    // Each text and its twin, one below the other.
    const auto addText = [this](s32 y, const std::vector<const char16_t*>& runs)
    {
        auto* text = new WebDocumentTextNode(page);
        text->drop();
        text->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
        text->setPosition(40, y, nullptr);
        text->setSizeWithUndo(-1, -1, nullptr);
        for (const char16_t* run : runs)
            addRun(*text, kem::core::wideToUtf8(stringw(run)).c_str());
        return text;
    };
    std::vector<std::pair<WebDocumentTextNode*, WebDocumentTextNode*>> elements;
    s32 y = 20;
    for (const SSpacedText& spaced : spacedTexts)
    {
        elements.emplace_back(addText(y, spaced.runs), addText(y + 40, spaced.twin));
        y += 100;
    }
    WebDocumentTextNode* single = addText(y, {u"Single spaces between words"});

    const std::string published = publishAndLayOut();
    ASSERT_EQ(published, project.site("index.html"));

    const std::string html = filetest::readText(published);
    EXPECT_NE(html.find(">Single spaces between words</span>"), std::string::npos)
        << "single spaces are written as they are typed";

    const chromiumtest::SDomDump run = chromiumtest::dumpDom(
        project.folder.path(), published, project.folder.path("chromium-errors.txt"), viewWidth, viewHeight);
    ASSERT_TRUE(run.exitedCleanly()) << filetest::readText(project.folder.path("chromium-errors.txt"));
    const std::map<std::string, chromiumtest::SBox> boxes = chromiumtest::listedBoxes(run.dom);
    const auto widthInBrowser = [&boxes](WebDocumentTextNode* text)
    {
        const auto found = boxes.find(publishtest::utf8(text->getHTMLId()));
        return found == boxes.end() ? -1.0 : found->second.x2 - found->second.x1;
    };
    for (size_t i = 0; i < elements.size(); ++i)
    {
        const auto [spaced, twin] = elements[i];
        const double browser = widthInBrowser(spaced) - widthInBrowser(twin);
        const s32 canvas = spaced->getLayoutSize().Width - twin->getLayoutSize().Width;
        // The canvas's boxes end at the whole pixel at or past their text,
        // the browser's at a fraction: each width of the two may be up to
        // a pixel wider on the canvas.
        EXPECT_NEAR(browser, canvas, 2.0) << spacedTexts[i].name << ": the spaces widen it by " << canvas
                                          << " px on the canvas, by " << browser << " px in the browser";
    }
    EXPECT_GT(widthInBrowser(single), 0);
}
