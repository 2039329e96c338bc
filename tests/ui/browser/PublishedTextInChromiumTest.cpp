// A page of rich text (paragraphs ended with Enter, a numbered list and a
// bullet list, some of them wrapping) published by the publishing run with
// the toolkit's renderer as the program's renderer, opened in headless
// Chromium: every word starts on the line and at the place where the canvas
// puts it, every list item stands where the canvas puts it, and the text
// element is as high as on the canvas, each within a pixel. Texts with runs
// of spaces take as much room as on the canvas, and so does the space beside
// a linked word.

#include "core/text/kemCssText.h"
#include "publish/PublishTestProject.h"
#include "render/wx/WebRendererWxWidgets.h"
#include "support/HeadlessChromium.h"
#include "support/ScopedRegistration.h"
#include "support/wx/WxTestGui.h"

#include "elements/basic/WebDocumentNodeHeading.h"
#include "model/element/SDrawOptions.h"
#include "model/richtext/WebBulletListData.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "model/richtext/WebTextSpan.h"
#include "render/ScopedRenderTarget.h"
#include "ui/view/TextToolbarRules.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace publishedtextinchromiumtest
{
using kem::s32;
using kem::core::stringw;
using kem::render::TextStyle;
using Block = WebDocumentTextNode::SUnbreakableTextBlock;

namespace
{
// The browser's window, and the editor's view the canvas lays out in.
constexpr int viewWidth = 800;
constexpr int viewHeight = 800;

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

// Lists each text element's rectangle, its list items' and each character's
// of its runs (by the element's place in ids), in a hidden element the dumped
// DOM shows.
std::string measuringScript(const std::vector<std::string>& ids)
{
    std::string list;
    for (const std::string& id : ids)
        list += (list.empty() ? "'" : ", '") + id + "'";
    return "<script>\n"
           "(function () {\n"
           "  const out = [];\n"
           "  const put = (name, r) => out.push(name + ' ' + r.left + ' ' + r.top + ' ' + r.right + ' ' + r.bottom);\n"
           "  [" +
           list +
           "].forEach((id, e) => {\n"
           "    const element = document.getElementById(id);\n"
           "    put('element ' + e, element.getBoundingClientRect());\n"
           "    element.querySelectorAll('li').forEach((li) => put('item ' + e, li.getBoundingClientRect()));\n"
           // The runs' spans: a heading's paragraphs are spans holding them.
           "    Array.from(element.querySelectorAll('span')).filter((span) => !span.querySelector('span'))"
           ".forEach((span, s) => {\n"
           "      const texts = document.createTreeWalker(span, NodeFilter.SHOW_TEXT);\n"
           "      let k = 0;\n"
           "      for (let node = texts.nextNode(); node; node = texts.nextNode())\n"
           "        for (let i = 0; i < node.length; ++i, ++k) {\n"
           "          const range = document.createRange();\n"
           "          range.setStart(node, i);\n"
           "          range.setEnd(node, i + 1);\n"
           "          put('char ' + e + ' ' + s + ' ' + k, range.getBoundingClientRect());\n"
           "        }\n"
           "    });\n"
           "  });\n"
           "  const pre = document.createElement('pre');\n"
           "  pre.id = 'measured';\n"
           "  pre.style.display = 'none';\n"
           "  pre.textContent = out.join('\\n');\n"
           "  document.body.appendChild(pre);\n"
           "})();\n"
           "</script>\n";
}

// What the script measured, by element.
std::vector<SMeasured> parseMeasured(const std::string& dom, size_t elements)
{
    std::vector<SMeasured> measured(elements);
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
        size_t element = 0;
        fields >> name >> element;
        int run = 0;
        int index = 0;
        if (name == "char")
            fields >> run >> index;
        SRect r;
        if (!(fields >> r.left >> r.top >> r.right >> r.bottom) || element >= elements)
            continue;
        if (name == "element")
            measured[element].element = r;
        else if (name == "item")
            measured[element].items.push_back(r);
        else if (name == "char")
            measured[element].characters[{run, index}] = r;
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

// Each run of a text: its span's place among the text's spans on the page,
// and the index of its first character in the text.
using RunPlaces = std::map<const WebTextSpan*, std::pair<int, s32>>;

RunPlaces runPlaces(const WebDocumentTextNode& text)
{
    RunPlaces runs;
    s32 index = 0;
    for (const WebHierarchicalElement* child : text.getChildren())
        if (const WebTextSpan* span = asTextSpan(child))
        {
            runs[span] = {static_cast<int>(runs.size()), index};
            index += static_cast<s32>(span->getText().size());
        }
    return runs;
}

// Whether the block shows a word: its first character is written on the page.
bool showsWord(const Block& block)
{
    const std::u16string_view units = block.text();
    return block.span && !units.empty() && units[0] != u' ' && !isParagraphMark(units[0]);
}

// The browser's box of the block's first character (the script names it by
// its span and its place in the page's text of the span); null when the
// browser measured none.
const SRect* browserBox(const Block& block, const RunPlaces& runs, const SMeasured& browser)
{
    const auto [run, runStart] = runs.at(block.span);
    const stringw& runText = block.span->getText();
    int written = 0;
    for (s32 i = runStart; i < block.startIndex; ++i)
        written += isParagraphMark(runText[i - runStart]) ? 0 : 1;
    const auto found = browser.characters.find({run, written});
    return found == browser.characters.end() ? nullptr : &found->second;
}

std::string wordOf(const Block& block)
{
    const std::u16string_view units = block.text();
    return kem::core::wideToUtf8(stringw(units.data(), static_cast<kem::u32>(units.size()))).c_str();
}

// Every word on the line where the canvas puts it (its first letter's top
// and bottom), and every line starting where the canvas starts it, within a
// pixel. (Along a line the canvas's whole-pixel advances and the browser's
// fractional ones part by a pixel or two.) Answers the words compared.
int expectWordsWhereTheCanvasPutsThem(const WebDocumentTextNode& text, const SMeasured& browser)
{
    const kem::core::position2di at = text.getLayoutPos();
    const auto near = [](double browserValue, s32 canvasValue) { return std::fabs(browserValue - canvasValue) <= 1.0; };
    const RunPlaces runs = runPlaces(text);
    int words = 0;
    s32 line = -1;
    for (const Block& block : text.getBlocks())
    {
        const bool startsLine = block.line != line;
        line = block.line;
        if (!showsWord(block))
            continue;
        const std::string word = wordOf(block);
        const SRect* box = browserBox(block, runs, browser);
        if (!box)
        {
            ADD_FAILURE() << "\"" << word << "\" is not on the page";
            return words;
        }
        const SRect& r = *box;
        if (startsLine)
        {
            EXPECT_TRUE(near(r.left, at.X + block.x)) << "\"" << word << "\" " << r << " canvas x " << at.X + block.x;
        }
        EXPECT_TRUE(near(r.top, at.Y + block.y)) << "\"" << word << "\" " << r << " canvas y " << at.Y + block.y;
        EXPECT_TRUE(near(r.bottom, at.Y + block.y + block.height))
            << "\"" << word << "\" " << r << " canvas bottom " << at.Y + block.y + block.height;
        ++words;
    }
    return words;
}

// The rows a glyph's ink covers in a picture of dark text on a light ground:
// those, without a gap, in which a pixel of columns [left, right) is dark,
// through row `through`; {-1, -1} when that row has none there.
std::pair<int, int> inkRows(const wxImage& picture, int left, int right, int through)
{
    const auto inked = [&](int y)
    {
        if (y < 0 || y >= picture.GetHeight())
            return false;
        for (int x = std::max(left, 0); x < std::min(right, picture.GetWidth()); ++x)
            if (picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y) < 3 * 128)
                return true;
        return false;
    };
    if (!inked(through))
        return {-1, -1};
    int top = through;
    while (inked(top - 1))
        --top;
    int bottom = through;
    while (inked(bottom + 1))
        ++bottom;
    return {top, bottom};
}

// Every word's first glyph inked on the canvas in the rows the browser inks
// it in, within a pixel: each stands on its line's baseline where the
// browser's does. Answers the lines the words stand on.
std::set<s32> expectGlyphsInkedWhereTheBrowserInksThem(const WebDocumentTextNode& text, const SMeasured& browser,
                                                       const wxImage& drawn, const wxImage& shown)
{
    const kem::core::position2di at = text.getLayoutPos();
    const RunPlaces runs = runPlaces(text);
    std::set<s32> lines;
    for (const Block& block : text.getBlocks())
    {
        if (!showsWord(block))
            continue;
        const SRect* box = browserBox(block, runs, browser);
        if (!box)
        {
            ADD_FAILURE() << "\"" << wordOf(block) << "\" is not on the page";
            return lines;
        }
        const SRect& r = *box;
        const int middle = static_cast<int>(std::lround((r.top + r.bottom) / 2));
        const std::pair<int, int> inBrowser =
            inkRows(shown, static_cast<int>(std::ceil(r.left)), static_cast<int>(std::floor(r.right)), middle);
        const std::pair<int, int> onCanvas = inkRows(drawn, at.X + block.x, at.X + block.x + block.offsetOf(1), middle);
        EXPECT_GE(inBrowser.first, 0) << "\"" << wordOf(block) << "\" " << r << ": no ink in the browser";
        EXPECT_TRUE(std::abs(onCanvas.first - inBrowser.first) <= 1 &&
                    std::abs(onCanvas.second - inBrowser.second) <= 1)
            << "\"" << wordOf(block) << "\" on line " << block.line << ": inked from row " << inBrowser.first << " to "
            << inBrowser.second << " in the browser, from " << onCanvas.first << " to " << onCanvas.second
            << " on the canvas";
        lines.insert(block.line);
    }
    return lines;
}

// Whether a face on the machine has CJK characters, which the fallback
// draws those of the texts in (else both draw boxes of their own widths).
bool hasCjkFace()
{
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* characters = FcCharSetCreate();
    FcCharSetAddChar(characters, 0x4E2D);
    FcPatternAddCharSet(pattern, FC_CHARSET, characters);
    FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* faces = FcFontList(nullptr, pattern, properties);
    const bool found = faces && faces->nfont > 0;
    if (faces)
        FcFontSetDestroy(faces);
    FcObjectSetDestroy(properties);
    FcCharSetDestroy(characters);
    FcPatternDestroy(pattern);
    return found;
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
    // could not be laid out. The page as the canvas draws it goes into
    // drawn when asked for.
    std::string publishAndLayOut(wxImage* drawn = nullptr)
    {
        ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &renderer);
        const std::string published = publishtest::utf8(project.makeRun(page)->publish());
        wxBitmap bitmap(viewWidth, viewHeight, 24);
        {
            wxMemoryDC dc(bitmap);
            kem::render::ScopedRenderTarget target(&renderer, &dc, 1.0f, 1.0f, viewWidth, viewHeight);
            if (!target.isAttached())
                return std::string();
            page->relayout(&renderer, true);
            if (drawn)
            {
                SDrawOptions options;
                page->draw(&renderer, options);
            }
        }
        if (drawn)
            *drawn = bitmap.ConvertToImage();
        return published;
    }

    // What Chromium measures of texts on the published page (by text), the
    // measuring script added to it; a screenshot of it at screenshot when
    // one is named. Empty, the failure told, when it measured nothing.
    std::vector<SMeasured> measureInBrowser(const std::string& published,
                                            const std::vector<const WebDocumentTextNode*>& texts,
                                            const std::string& screenshot = std::string())
    {
        std::vector<std::string> ids;
        for (const WebDocumentTextNode* text : texts)
            ids.push_back(publishtest::utf8(text->getHTMLId()));
        std::string html = filetest::readText(published);
        const size_t bodyEnd = html.rfind("</body>");
        if (bodyEnd == std::string::npos)
        {
            ADD_FAILURE() << "no body end in " << html;
            return {};
        }
        html.insert(bodyEnd, measuringScript(ids));
        filetest::writeText(published, html);

        std::vector<std::string> arguments;
        if (!screenshot.empty())
            arguments.push_back("--screenshot=" + screenshot);
        const chromiumtest::SDomDump run =
            chromiumtest::dumpDom(project.folder.path(), published, project.folder.path("chromium-errors.txt"),
                                  viewWidth, viewHeight, arguments);
        if (!run.exitedCleanly())
        {
            ADD_FAILURE() << "started " << run.started << ", status " << run.status << ":\n"
                          << filetest::readText(project.folder.path("chromium-errors.txt"));
            return {};
        }
        std::vector<SMeasured> measured = parseMeasured(run.dom, texts.size());
        for (const SMeasured& text : measured)
            if (text.characters.empty())
            {
                ADD_FAILURE() << "no characters measured in " << run.dom;
                return {};
            }
        return measured;
    }

    // The page published and laid out, then each of texts measured by
    // Chromium into measured (one per text); a fatal failure when either fails.
    void publishAndMeasure(const std::vector<const WebDocumentTextNode*>& texts, std::vector<SMeasured>& measured)
    {
        const std::string published = publishAndLayOut();
        ASSERT_EQ(published, project.site("index.html"));
        measured = measureInBrowser(published, texts);
        ASSERT_EQ(measured.size(), texts.size());
    }

    // The page as the canvas draws it and as Chromium shows it, with what
    // Chromium measures of its texts.
    struct SDrawnAndShown
    {
        wxImage drawn;
        wxImage shown;
        std::vector<SMeasured> measured;
    };
    // Publishes the page and fills both; a fatal failure (call it inside
    // ASSERT_NO_FATAL_FAILURE) when a picture or a text's measures are missing.
    void drawAndShow(const std::vector<const WebDocumentTextNode*>& texts, SDrawnAndShown& both)
    {
        const std::string published = publishAndLayOut(&both.drawn);
        ASSERT_EQ(published, project.site("index.html"));
        ASSERT_TRUE(both.drawn.IsOk());
        const std::string screenshot = project.folder.path("browser.png");
        both.measured = measureInBrowser(published, texts, screenshot);
        ASSERT_EQ(both.measured.size(), texts.size());
        ASSERT_TRUE(both.shown.LoadFile(wxString::FromUTF8(screenshot.c_str()), wxBITMAP_TYPE_PNG)) << screenshot;
    }

    // The program's renderer; made before the project, which leaves it.
    kem::render::WebRendererWxWidgets renderer;
    publishtest::SProject project;
    Diagram* page = project.addPage(nullptr, u"index.html");

    // An empty text placed freely on the page; a width of -1 is automatic.
    WebDocumentTextNode* freeText(s32 x, s32 y, s32 width)
    {
        auto* text = new WebDocumentTextNode(page);
        text->drop();
        text->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
        text->setPosition(x, y, nullptr);
        text->setSizeWithUndo(width, -1, nullptr);
        return text;
    }

    // An empty heading of the second level, placed as freeText places texts.
    WebDocumentTextNode* heading(s32 x, s32 y, s32 width)
    {
        auto* text = new WebDocumentNodeHeading(page, nullptr, ElementType::Heading2);
        text->drop();
        text->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
        text->setPosition(x, y, nullptr);
        text->setSizeWithUndo(width, -1, nullptr);
        return text;
    }
};

TEST_F(PublishedTextInChromium, LinesAndListItemsLieWhereTheCanvasPutsThem)
{
    WebDocumentTextNode* text = freeText(40, 30, 360);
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

    const std::vector<SMeasured> measured = measureInBrowser(published, {text});
    ASSERT_EQ(measured.size(), 1u);
    const SMeasured& browser = measured[0];

    const kem::core::position2di at = text->getLayoutPos();
    const auto near = [](double browserValue, s32 canvasValue) { return std::fabs(browserValue - canvasValue) <= 1.0; };

    EXPECT_TRUE(near(browser.element.left, at.X) && near(browser.element.top, at.Y)) << browser.element;
    EXPECT_TRUE(near(browser.element.bottom - browser.element.top, text->getLayoutSize().Height))
        << browser.element << " canvas height " << text->getLayoutSize().Height;

    EXPECT_GT(expectWordsWhereTheCanvasPutsThem(*text, browser), 40);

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

// Texts mixing characters of their font with CJK ones, which a fallback
// face draws (tests/fonts/with-cjk.conf), wrapping onto lines lines.
struct SMixedText
{
    const char* name;
    const char16_t* family;
    s32 points;
    std::vector<const char*> runs;
    size_t lines;
};

const SMixedText mixedTexts[] = {
    {"a CJK word on the second line of a run",
     u"DejaVu Sans",
     12,
     {"Hxg Hxg Hxg Hxg Hxg Hxg Hxg \u4e2d\u6587 Hxg Hxg Hxg Hxg Hxg Hxg Hxg Hxg Hxg Hxg Hxg"},
     3},
    // The fallback face reaches deeper below the baseline than the font.
    {"a CJK word in a run of its own, large", u"DejaVu Sans", 27, {"Hxg Hxg Hxg ", "\u65e5\u672c ", "Hxg Hxg Hxg"}, 2},
    {"a CJK word in the middle one of three paragraphs",
     u"DejaVu Sans",
     12,
     {"Hxg Hxg Hxg\nHxg \u4e2d\u6587 Hxg\nHxg Hxg Hxg\nHxg"},
     4},
    {"a CJK word on the first line, in a font with a line gap",
     u"Liberation Sans",
     15,
     {"Hxg Hxg \u4e2d\u6587 Hxg Hxg Hxg Hxg Hxg Hxg Hxg Hxg Hxg Hxg Hxg Hxg Hxg"},
     3},
};

// A line is as high as the faces on it make it, and no higher: the other
// lines of a run holding a CJK word are as high as the font makes them.
// Every glyph on a line stands on the line's one baseline, as low as the
// tallest face on the line puts it: each word's first glyph is inked on the
// canvas where the browser inks it.
TEST_F(PublishedTextInChromium, LinesMixingFacesAreAsHighAndTheirGlyphsAsLowAsInChromium)
{
    if (!hasCjkFace())
        GTEST_SKIP() << "no face draws CJK characters here: tests/fonts/with-cjk.conf names one";
    // Two by two on the page.
    std::vector<const WebDocumentTextNode*> texts;
    for (const SMixedText& mixed : mixedTexts)
    {
        const s32 place = static_cast<s32>(texts.size());
        WebDocumentTextNode* text = freeText(40 + 360 * (place % 2), 20 + 280 * (place / 2), 300);
        for (const char* run : mixed.runs)
        {
            WebTextSpan* span = addRun(*text, run);
            TextStyle style = span->getOwnTextStyle();
            style.fontFamily = mixed.family;
            style.size = mixed.points;
            span->setTextStyle(style, nullptr);
        }
        texts.push_back(text);
    }
    SDrawnAndShown both;
    ASSERT_NO_FATAL_FAILURE(drawAndShow(texts, both));
    const wxImage& drawn = both.drawn;
    const wxImage& shown = both.shown;
    const std::vector<SMeasured>& measured = both.measured;

    for (size_t i = 0; i < texts.size(); ++i)
    {
        SCOPED_TRACE(mixedTexts[i].name);
        const WebDocumentTextNode& text = *texts[i];
        const SMeasured& browser = measured[i];
        EXPECT_NEAR(browser.element.bottom - browser.element.top, text.getLayoutSize().Height, 1.0) << browser.element;
        EXPECT_EQ(expectGlyphsInkedWhereTheBrowserInksThem(text, browser, drawn, shown).size(), mixedTexts[i].lines);
    }
    if (HasFailure())
    {
        std::filesystem::create_directories(QF_TEST_RESULTS_DIR);
        drawn.SaveFile(wxString::FromUTF8(QF_TEST_RESULTS_DIR "/mixed-faces-canvas.png"), wxBITMAP_TYPE_PNG);
        shown.SaveFile(wxString::FromUTF8(QF_TEST_RESULTS_DIR "/mixed-faces-browser.png"), wxBITMAP_TYPE_PNG);
    }
}

// Texts with runs in a smaller size than the paragraph the page writes them
// in: the browser's lines each hold room for a letter of the paragraph's
// font (its own 16-pixel face, as the page names none), so small words stand
// on the baseline that letter puts there, lower than the line's top.
struct SSmallText
{
    const char* name;
    std::vector<std::pair<const char*, s32>> runs;
    // In a heading (h2, whose own font is the browser's at 24 pixels).
    bool heading = false;
};

const SSmallText smallTexts[] = {
    {"a paragraph of small text", {{"Small words alone", 8}}},
    {"small words after words of the paragraph's size", {{"Ordinary words ", 12}, {"then small ones", 8}}},
    {"small words wrapping onto more lines",
     {{"Small words that wrap onto more than one line of the box, and on to a third one", 7}}},
    {"a small paragraph between ordinary ones",
     {{"Ordinary first line\n", 12}, {"small second line\n", 6}, {"ordinary third", 12}}},
    {"small words in a list", {{"Small item\u2029", 8}}},
    {"a small line in a heading of two sizes", {{"Heading words\n", 18}, {"small line", 8}}, true},
};

TEST_F(PublishedTextInChromium, SmallerTextStandsOnTheParagraphFontsBaselineAsInChromium)
{
    std::vector<const WebDocumentTextNode*> texts;
    for (const SSmallText& small : smallTexts)
    {
        const s32 y = 20 + 90 * static_cast<s32>(texts.size());
        WebDocumentTextNode* text = small.heading ? heading(40, y, 240) : freeText(40, y, 240);
        for (const auto& [run, points] : small.runs)
        {
            const bool item = std::string(run).find("\u2029") != std::string::npos;
            WebTextSpan* span = addRun(*text, run, item ? 31 : -1);
            TextStyle style = span->getOwnTextStyle();
            style.size = points;
            span->setTextStyle(style, nullptr);
        }
        texts.push_back(text);
    }
    std::vector<SMeasured> measured;
    ASSERT_NO_FATAL_FAILURE(publishAndMeasure(texts, measured));
    for (size_t i = 0; i < texts.size(); ++i)
    {
        SCOPED_TRACE(smallTexts[i].name);
        EXPECT_GE(expectWordsWhereTheCanvasPutsThem(*texts[i], measured[i]),
                  static_cast<int>(smallTexts[i].runs.size()));
        EXPECT_NEAR(measured[i].element.bottom - measured[i].element.top, texts[i]->getLayoutSize().Height, 1.0)
            << measured[i].element;
    }
}

// Texts whose line height the line-height command set, which the page
// writes as a multiple of each run's font size: every line as high as the
// browser makes it, its leading split above and below the text, and a line
// of two sizes as high as the inline boxes of both reach above and below
// its one baseline (and the paragraph font's line, which a small line
// height leaves higher than the text's). Each text in a column of its line
// height; lines of a small size a fraction of a pixel high, which add up
// line by line as in the browser. Runs ending in a paragraph separator are
// items of a list, whose lines hold room for a letter of the list's font
// (its first item's size, the page's family) as a paragraph's lines hold
// room for one of the paragraph's.
struct SSpacedLines
{
    const char* name;
    const char16_t* family;
    std::vector<std::pair<const char*, s32>> runs;
    size_t lines;
    bool numbered = false;
};

const SSpacedLines spacedLines[] = {
    {"24 pt", u"DejaVu Sans", {{"Hum\nHum", 24}}, 2},
    {"12 pt and 24 pt on a line, then 12 pt", u"DejaVu Sans", {{"Hum ", 12}, {"Tum\n", 24}, {"Ham", 12}}, 2},
    {"10 pt", u"Liberation Sans", {{"Hum\nHum\nHum\nHum", 10}}, 4},
    {"10 pt, a bulleted list", u"Liberation Sans", {{"Hum\u2029", 10}, {"Hum\u2029", 10}}, 2},
    {"a numbered list of 12 pt, its second item 8 pt", u"DejaVu Sans", {{"Hum\u2029", 12}, {"Hum\u2029", 8}}, 2, true},
};

const kem::f32 lineHeights[] = {0.8f, 1.0f, 1.5f, 2.0f, 3.0f};

TEST_F(PublishedTextInChromium, LinesOfASetLineHeightAreAsHighAsInChromium)
{
    std::vector<const WebDocumentTextNode*> texts;
    s32 y = 4;
    s32 item = 100;
    for (const SSpacedLines& spaced : spacedLines)
    {
        for (size_t column = 0; column < std::size(lineHeights); ++column)
        {
            WebDocumentTextNode* text = freeText(8 + 158 * static_cast<s32>(column), y, 150);
            for (const auto& [run, points] : spaced.runs)
            {
                const bool listed = std::string(run).find("\u2029") != std::string::npos;
                WebTextSpan* span = addRun(*text, run, listed ? item++ : -1, !spaced.numbered);
                TextStyle style = span->getOwnTextStyle();
                style.fontFamily = spaced.family;
                style.size = points;
                span->setTextStyle(style, nullptr);
            }
            STextAttributeChange lineHeight;
            lineHeight.lineHeight = lineHeights[column];
            lineHeight.changeLineHeight = true;
            text->changeTextAttributes(nullptr, true, lineHeight);
            texts.push_back(text);
        }
        // Below the highest of the row, at line height 3.
        s32 largest = 0;
        for (const auto& run : spaced.runs)
            largest = std::max(largest, run.second);
        y += static_cast<s32>(spaced.lines) * largest * 4 + 8;
    }
    ASSERT_LE(y, viewHeight);
    SDrawnAndShown both;
    ASSERT_NO_FATAL_FAILURE(drawAndShow(texts, both));
    for (size_t i = 0; i < texts.size(); ++i)
    {
        const size_t column = i % std::size(lineHeights);
        const SSpacedLines& spaced = spacedLines[i / std::size(lineHeights)];
        SCOPED_TRACE(std::string(spaced.name) + ", line height " +
                     kem::core::floatToTrimmedText(lineHeights[column]).c_str());
        const WebDocumentTextNode& text = *texts[i];
        const SMeasured& browser = both.measured[i];
        EXPECT_NEAR(browser.element.bottom - browser.element.top, text.getLayoutSize().Height, 1.0)
            << "in the browser " << browser.element << ", on the canvas " << text.getLayoutSize().Height << " high";
        EXPECT_EQ(expectGlyphsInkedWhereTheBrowserInksThem(text, browser, both.drawn, both.shown).size(), spaced.lines);
    }
    if (HasFailure())
    {
        std::filesystem::create_directories(QF_TEST_RESULTS_DIR);
        both.drawn.SaveFile(wxString::FromUTF8(QF_TEST_RESULTS_DIR "/line-heights-canvas.png"), wxBITMAP_TYPE_PNG);
        both.shown.SaveFile(wxString::FromUTF8(QF_TEST_RESULTS_DIR "/line-heights-browser.png"), wxBITMAP_TYPE_PNG);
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
        WebDocumentTextNode* text = freeText(40, y, -1);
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

// A space that ends a paragraph is written as a non-breaking space, which
// takes room on the browser's line where an ordinary one would hang past
// its end: in a box just as wide as the words, the last word goes to a line
// of its own in the browser, and so on the canvas.
TEST_F(PublishedTextInChromium, ASpaceEndingAParagraphTakesRoomOnItsLineAsInTheBrowser)
{
    page->setHeadCode(stringw(chromiumtest::boxListingScript().c_str()));
    const auto addText = [this](s32 y, const char* run)
    {
        WebDocumentTextNode* text = freeText(40, y, -1);
        addRun(*text, run);
        return text;
    };
    WebDocumentTextNode* words = addText(20, "aaaa bbbb");
    ASSERT_FALSE(publishAndLayOut().empty());
    const s32 wordsWidth = words->getLayoutSize().Width;
    const s32 oneLine = words->getLayoutSize().Height;
    ASSERT_GT(oneLine, 0);

    std::vector<WebDocumentTextNode*> spaced;
    s32 y = 100;
    for (const char* run : {"aaaa bbbb ", "aaaa bbbb \nnext", "aaaa bbbb"})
    {
        spaced.push_back(addText(y, run));
        spaced.back()->setSizeWithUndo(wordsWidth, -1, nullptr);
        y += 100;
    }
    const std::string published = publishAndLayOut();
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(spaced[0]->getLayoutSize().Height, 2 * oneLine) << "the last word goes to a line of its own";
    EXPECT_EQ(spaced[2]->getLayoutSize().Height, oneLine) << "the words alone fit";

    const chromiumtest::SDomDump run = chromiumtest::dumpDom(
        project.folder.path(), published, project.folder.path("chromium-errors.txt"), viewWidth, viewHeight);
    ASSERT_TRUE(run.exitedCleanly()) << filetest::readText(project.folder.path("chromium-errors.txt"));
    const std::map<std::string, chromiumtest::SBox> boxes = chromiumtest::listedBoxes(run.dom);
    for (WebDocumentTextNode* text : spaced)
    {
        const auto found = boxes.find(publishtest::utf8(text->getHTMLId()));
        ASSERT_NE(found, boxes.end());
        EXPECT_NEAR(found->second.y2 - found->second.y1, text->getLayoutSize().Height, 1.5)
            << publishtest::utf8(text->getHTMLId());
    }
}

// What the text toolbar does to a text (through the same text-attribute
// access, each change on a selected range) reaches the published page:
// the styled word, the list and both links, on the lines the canvas shows.
// A word in each family list of the text toolbar, and in lists whose first
// names the machine lacks: the canvas draws it in the face Chromium takes
// for the list (the first name fontconfig offers, a generic family's
// default face, else the browser's standard face), so the word is as wide
// on the canvas as on the page, within the pixel or two the canvas's
// whole-pixel advances make.
TEST_F(PublishedTextInChromium, AWordInAFamilyListIsAsWideAsChromiumDrawsIt)
{
    std::vector<stringw> families;
    for (const char16_t* family : texttoolbar::standardFamilies())
        families.push_back(family);
    for (const char16_t* family : {u"Nowhere, monospace", u"'Courier New', monospace", u"Verdana"})
        families.push_back(family);
    std::vector<const WebDocumentTextNode*> texts;
    for (size_t i = 0; i < families.size(); ++i)
    {
        WebDocumentTextNode* text = freeText(i % 2 == 0 ? 40 : 420, 20 + 40 * static_cast<s32>(i / 2), -1);
        WebTextSpan* run = addRun(*text, "Wonderful");
        TextStyle style = run->getTextStyle(false);
        style.fontFamily = families[i];
        run->setTextStyle(style, nullptr);
        texts.push_back(text);
    }
    SDrawnAndShown both;
    ASSERT_NO_FATAL_FAILURE(drawAndShow(texts, both));
    std::filesystem::create_directories(QF_TEST_RESULTS_DIR);
    const char* fonts = std::getenv("FONTCONFIG_FILE");
    const std::string shots = std::string(QF_TEST_RESULTS_DIR) + "/family-fallback" +
                              (fonts && std::string(fonts).find("cjk") != std::string::npos ? "-cjk" : "");
    both.drawn.SaveFile(wxString::FromUTF8(shots + "-canvas.png"), wxBITMAP_TYPE_PNG);
    both.shown.SaveFile(wxString::FromUTF8(shots + "-chromium.png"), wxBITMAP_TYPE_PNG);
    for (size_t i = 0; i < texts.size(); ++i)
    {
        const auto& blocks = texts[i]->getBlocks();
        ASSERT_EQ(blocks.size(), 1u) << i;
        const auto first = both.measured[i].characters.find({0, 0});
        const auto last = both.measured[i].characters.find({0, 8});
        ASSERT_TRUE(first != both.measured[i].characters.end() && last != both.measured[i].characters.end()) << i;
        const double shown = last->second.right - first->second.left;
        EXPECT_LE(std::fabs(shown - blocks[0].width), 2.0) << kem::core::wideToUtf8(stringw(families[i])).c_str()
                                                           << ": canvas " << blocks[0].width << ", browser " << shown;
    }
}

TEST_F(PublishedTextInChromium, WordsStyledListedAndLinkedAsTheToolbarDoesLieWhereTheCanvasPutsThem)
{
    Diagram* other = project.addPage(nullptr, u"other.html");
    WebDocumentTextNode* text = freeText(40, 30, 420);
    addRun(*text, "Make this word stand out, see the other page or the web site.\nfirst item\nsecond item");
    const auto changeRange = [&](s32 from, s32 to, const STextAttributeChange& change)
    {
        text->setSelection(from, to);
        text->getTextAttributesChangeAccess()->changeTextAttributes(nullptr, false, change);
    };
    STextAttributeChange look;
    look.bold = true;
    look.changeBold = true;
    look.fontSize = 24;
    look.changeFontSize = true;
    look.fontFamily = u"DejaVu Serif";
    look.changeFontFamily = true;
    look.color = 0xffff0000;
    look.changeColor = true;
    changeRange(5, 9, look);

    auto toPage = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
    toPage->setHyperlinkType(WebHyperlinkData::EHT_PAGE);
    toPage->setLinkedPage(other->getId());
    STextAttributeChange pageLink;
    pageLink.hyperlink = toPage.get();
    pageLink.changeHyperlink = true;
    changeRange(34, 44, pageLink);
    auto toWeb = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
    toWeb->setURL(u"https://example.org/?a=1&b=2");
    toWeb->setTarget(u"_blank");
    STextAttributeChange webLink;
    webLink.hyperlink = toWeb.get();
    webLink.changeHyperlink = true;
    changeRange(52, 60, webLink);
    text->setSelection(64, 80);
    text->toggleBulletList(true, nullptr);
    text->changeListIndent(true, nullptr);
    text->setSelection(-1, -1);

    const std::string published = publishAndLayOut();
    ASSERT_EQ(published, project.site("index.html"));
    const std::string html = filetest::readText(published);
    EXPECT_NE(html.find("href=\"other.html\""), std::string::npos) << html;
    EXPECT_NE(html.find("href=\"https://example.org/?a=1&amp;b=2\" target=\"_blank\""), std::string::npos) << html;
    EXPECT_NE(html.find("<ul"), std::string::npos) << html;

    const char* shots = std::getenv("QF_SHOTS_DIR");
    const std::vector<SMeasured> measured =
        measureInBrowser(published, {text}, shots ? std::string(shots) + "/08-chromium.png" : std::string());
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_GE(expectWordsWhereTheCanvasPutsThem(*text, measured[0]), 9);
    const std::vector<SCanvasItem> items = canvasItems(*text);
    ASSERT_EQ(items.size(), 2u);
    // The indented items sit in an item of the outer list, which holds
    // nothing of its own.
    ASSERT_GE(measured[0].items.size(), items.size());
    const size_t first = measured[0].items.size() - items.size();
    const kem::core::position2di at = text->getLayoutPos();
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_LE(std::fabs(measured[0].items[first + i].left - (at.X + items[i].left)), 1.0) << i;
        EXPECT_LE(std::fabs(measured[0].items[first + i].top - (at.Y + items[i].top)), 1.0) << i;
    }
    if (shots)
        std::ofstream(std::string(shots) + "/captions.txt", std::ios::app)
            << "08-chromium.png: the same text published and shown by Chromium: \"this\" bold, red, 24 pt serif, "
               "two links, an indented bulleted list\n";
}

// A word of a text in a font of its own made a link (through the same text
// attribute access as the text toolbar): the space beside the link keeps
// the text's font in the browser, so every word after the link starts where
// the canvas puts it. The page's own font has a narrower space.
struct SLinkedWord
{
    const char* name;
    const char16_t* words;
    s32 from;
    s32 to;
    int wordCount;
};

const SLinkedWord linkedWords[] = {
    {"the first word", u"Products and more", 0, 8, 3},
    {"a word in the middle", u"See Products and more", 4, 12, 4},
    {"the last word", u"See more Products", 9, 17, 3},
    {"a word and the space after it", u"Products and more", 0, 9, 3},
};

TEST_F(PublishedTextInChromium, WordsAfterALinkedWordLieWhereTheCanvasPutsThem)
{
    Diagram* other = project.addPage(nullptr, u"other.html");
    auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
    link->setHyperlinkType(WebHyperlinkData::EHT_PAGE);
    link->setLinkedPage(other->getId());
    std::vector<const WebDocumentTextNode*> texts;
    for (const SLinkedWord& linked : linkedWords)
    {
        WebDocumentTextNode* text = freeText(40, 30 + 60 * static_cast<s32>(texts.size()), 400);
        text->insertText(linked.words, 0, nullptr);
        STextAttributeChange font;
        font.fontFamily = u"DejaVu Sans";
        font.changeFontFamily = true;
        font.fontSize = 20;
        font.changeFontSize = true;
        text->changeTextAttributes(nullptr, true, font);
        STextAttributeChange toPage;
        toPage.hyperlink = link.get();
        toPage.changeHyperlink = true;
        text->setSelection(linked.from, linked.to);
        text->getTextAttributesChangeAccess()->changeTextAttributes(nullptr, false, toPage);
        text->setSelection(-1, -1);
        texts.push_back(text);
    }

    std::vector<SMeasured> measured;
    ASSERT_NO_FATAL_FAILURE(publishAndMeasure(texts, measured));
    for (size_t i = 0; i < texts.size(); ++i)
    {
        SCOPED_TRACE(linkedWords[i].name);
        const WebDocumentTextNode& text = *texts[i];
        const kem::core::position2di at = text.getLayoutPos();
        const RunPlaces runs = runPlaces(text);
        int words = 0;
        for (const Block& block : text.getBlocks())
        {
            const std::u16string_view units = block.text();
            if (!block.span)
                continue;
            const auto [run, runStart] = runs.at(block.span);
            for (kem::u32 k = 0; k < units.size(); ++k)
            {
                if (units[k] == u' ' || (k > 0 && units[k - 1] != u' '))
                    continue;
                const s32 canvasLeft = at.X + block.x + block.offsetOf(k);
                const std::string word = wordOf(block).substr(k);
                const auto box = measured[i].characters.find({run, block.startIndex + static_cast<s32>(k) - runStart});
                ASSERT_NE(box, measured[i].characters.end()) << "\"" << word << "\" is not on the page";
                EXPECT_LE(std::fabs(box->second.left - canvasLeft), 1.0)
                    << "\"" << word << "\" " << box->second << " canvas x " << canvasLeft;
                ++words;
            }
        }
        EXPECT_EQ(words, linkedWords[i].wordCount);
    }
}

// The rows of a picture, from top to bottom, in which every pixel of
// columns [left, right) is inked (not the white ground): an underline's, as
// no glyph row of a word covers the word's whole width.
std::vector<int> rowsInkedAcross(const wxImage& picture, int left, int right, int top, int bottom)
{
    std::vector<int> rows;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.GetHeight()); ++y)
    {
        bool across = left < right;
        for (int x = left; across && x < right; ++x)
            across = picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y) < 3 * 235;
        if (across)
            rows.push_back(y);
    }
    return rows;
}

std::string listed(const std::vector<int>& rows)
{
    std::string text;
    for (int row : rows)
        text += std::to_string(row) + " ";
    return text;
}

// A linked word is underlined on the canvas in the rows the browser
// underlines it in, as thick, at every size (the browser's line is a tenth
// of the font's size, in whole pixels, a gap of half that below the
// baseline), and as dark.
TEST_F(PublishedTextInChromium, ALinkIsUnderlinedOnTheCanvasAsInChromium)
{
    Diagram* other = project.addPage(nullptr, u"other.html");
    auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
    link->setHyperlinkType(WebHyperlinkData::EHT_PAGE);
    link->setLinkedPage(other->getId());
    const s32 sizes[] = {12, 16, 20, 30};
    std::vector<const WebDocumentTextNode*> texts;
    for (s32 size : sizes)
    {
        WebDocumentTextNode* text = freeText(40, 20 + 70 * static_cast<s32>(texts.size()), 400);
        text->insertText(u"Products", 0, nullptr);
        STextAttributeChange look;
        look.fontFamily = u"DejaVu Sans";
        look.changeFontFamily = true;
        look.fontSize = size;
        look.changeFontSize = true;
        look.hyperlink = link.get();
        look.changeHyperlink = true;
        text->changeTextAttributes(nullptr, true, look);
        texts.push_back(text);
    }
    SDrawnAndShown both;
    ASSERT_NO_FATAL_FAILURE(drawAndShow(texts, both));
    const wxImage& drawn = both.drawn;
    const wxImage& shown = both.shown;
    const std::vector<SMeasured>& measured = both.measured;

    for (size_t i = 0; i < texts.size(); ++i)
    {
        SCOPED_TRACE(std::to_string(sizes[i]) + " pt");
        const auto first = measured[i].characters.find({0, 0});
        const auto last = measured[i].characters.find({0, 7});
        ASSERT_TRUE(first != measured[i].characters.end() && last != measured[i].characters.end());
        // Inside the word's ends, which the two may round apart.
        const int left = static_cast<int>(std::ceil(first->second.left)) + 2;
        const int right = static_cast<int>(std::floor(last->second.right)) - 2;
        const int top = static_cast<int>(first->second.top);
        const int bottom = static_cast<int>(first->second.bottom) + 10;
        const std::vector<int> inBrowser = rowsInkedAcross(shown, left, right, top, bottom);
        const std::vector<int> onCanvas = rowsInkedAcross(drawn, left, right, top, bottom);
        ASSERT_FALSE(inBrowser.empty()) << "no underline in the browser";
        EXPECT_EQ(listed(onCanvas), listed(inBrowser)) << "rows underlined on the canvas, then in the browser";
        for (int row : onCanvas)
        {
            const int x = (left + right) / 2;
            EXPECT_NEAR(drawn.GetRed(x, row) + drawn.GetGreen(x, row) + drawn.GetBlue(x, row),
                        shown.GetRed(x, row) + shown.GetGreen(x, row) + shown.GetBlue(x, row), 30)
                << "row " << row << " as dark as in the browser";
        }
    }
}

} // namespace publishedtextinchromiumtest
