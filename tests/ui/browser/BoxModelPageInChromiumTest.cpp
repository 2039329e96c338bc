// What the canvas shows against what a browser shows. A page of boxes
// (padding and borders on the page and on containers, a padded text
// container with children, automatic sizes, a page without its own width,
// text of several paragraphs and a list) is laid out with the toolkit's
// renderer as the page view lays it out, published by the publishing run
// told the view's size, and opened in headless Chromium in a window of that
// size: every element must lie within 1 px of where the canvas put it.

#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextSpan.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/ScopedRenderTarget.h"
#include "render/WebRenderer.h"
#include "render/wx/WebRendererWxWidgets.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"
#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace boxmodelpageinchromiumtest
{
using kem::s32;
using kem::core::recti;
using kem::core::stringw;
using kem::io::IAttributes;

namespace
{
// The browser window the page is shown in unless a case says otherwise: the
// view the publishing run lays pages out in, whatever view they were
// designed in.
constexpr int defaultWindowWidth = kem::render::WebRenderer::defaultMeasuringWidth;
constexpr int defaultWindowHeight = kem::render::WebRenderer::defaultMeasuringHeight;

// An element of the kind as the project reader configures one.
WebDocumentNode* element(ElementTypeCode kind, WebHierarchicalElement* parent,
                         const std::function<void(IAttributes&)>& fill)
{
    auto* node = static_cast<WebDocumentNode*>(createElementByType(kind, parent, nullptr));
    node->drop();
    auto attributes = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    fill(*attributes);
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    node->deserializeAttributes(attributes.get(), &file);
    return node;
}

// A text element as the project reader configures one, with text when given.
WebDocumentTextNode* box(WebHierarchicalElement* parent, const std::function<void(IAttributes&)>& fill,
                         const char16_t* text = nullptr)
{
    auto* node = static_cast<WebDocumentTextNode*>(element(ElementType::TextNode, parent, fill));
    // In the default font (Arial, Liberation Sans on Debian), whose lines the
    // toolkit alone would make 1 px higher than the browser does.
    if (text)
        node->insertText(stringw(text), 0, nullptr);
    return node;
}

void place(IAttributes& a, s32 x, s32 y, s32 w, s32 h)
{
    a.addPosition("Position", {x, y});
    a.addPosition("Size", {w, h});
}

void fill(IAttributes& a, s32 type, s32 w, s32 h)
{
    a.addInt("PositionType", type);
    a.addPosition("Size", {w, h});
}

void border(IAttributes& a, s32 mode, s32 width)
{
    a.addInt("BorderMode", mode);
    a.addInt("BorderWidth", width);
}

void tint(IAttributes& a, kem::u32 color)
{
    a.addInt("BackgroundMode", WebDocumentNode::EBM_COLOR);
    a.addColor("BackgroundColor", color);
}

// The page, its elements by the names the failures show, and the elements
// whose boxes follow the text layout of several blocks.
struct SBoxModelPage
{
    Diagram* page = nullptr;
    std::map<std::string, WebDocumentNode*> boxes;
    std::set<std::string> textBlocks;
};

SBoxModelPage buildPage(WebDocument& site)
{
    SBoxModelPage out;
    auto* page = new Diagram(&site);
    page->drop();
    page->setName(u"boxes.html");
    page->setTitle(u"Boxes");
    page->setHeadCode(stringw(chromiumtest::boxListingScript().c_str()));
    page->setBodyAttributes(u" id=\"page\"");
    // No page width of its own: the page takes the view's.
    page->setPageSize(0, 0);
    page->setPadding(40, 20, 30, 20, nullptr);
    page->setBorderMode(WebDocumentNode::EBRD_SOLID, nullptr);
    page->setBorderWidth(4, nullptr);
    out.page = page;
    auto& b = out.boxes;

    b["free"] = box(page,
                    [](IAttributes& a)
                    {
                        place(a, 40, 40, 160, 60);
                        border(a, WebDocumentNode::EBRD_SOLID, 2);
                        tint(a, 0xffddeeff);
                    });
    b["fill top"] = box(page, [](IAttributes& a) { fill(a, WebDocumentNode::EPT_FILL_TOP, 20, 30); });
    b["fill left"] = box(page, [](IAttributes& a) { fill(a, WebDocumentNode::EPT_FILL_LEFT, 24, 20); });
    b["centred"] = box(page,
                       [](IAttributes& a)
                       {
                           a.addInt("PositionType", WebDocumentNode::EPT_CENTER_HORIZONTALLY);
                           place(a, 0, 120, 200, 40);
                       });
    b["percent"] = box(page,
                       [](IAttributes& a)
                       {
                           place(a, 60, 40, 15, 40);
                           a.addBool("PositionXIsInPercent", true);
                           a.addBool("SizeAbsoluteXIsInPercent", true);
                       });
    b["empty, automatic size"] = box(page, [](IAttributes& a) { place(a, 260, 40, -1, -1); });
    b["one word, automatic size"] = box(
        page, [](IAttributes& a) { place(a, 80, 450, -1, -1); }, u"Short");

    WebDocumentTextNode* container = box(page,
                                         [](IAttributes& a)
                                         {
                                             place(a, 80, 200, 420, 220);
                                             border(a, WebDocumentNode::EBRD_SOLID, 6);
                                             tint(a, 0xffeeeeee);
                                         });
    b["container"] = container;
    b["container: fill bottom"] =
        box(container, [](IAttributes& a) { fill(a, WebDocumentNode::EPT_FILL_BOTTOM, 20, 30); });
    b["container: free"] = box(container, [](IAttributes& a) { place(a, 20, 20, 100, 50); });
    b["container: centred"] = box(container,
                                  [](IAttributes& a)
                                  {
                                      a.addInt("PositionType", WebDocumentNode::EPT_CENTER);
                                      place(a, 0, 0, 60, 40);
                                  });
    b["container: percent"] = box(container,
                                  [](IAttributes& a)
                                  {
                                      place(a, 25, 25, 25, 20);
                                      a.addBool("PositionXIsInPercent", true);
                                      a.addBool("PositionYIsInPercent", true);
                                      a.addBool("SizeAbsoluteXIsInPercent", true);
                                  });
    b["container: empty, automatic size"] = box(container, [](IAttributes& a) { place(a, 150, 20, -1, -1); });
    WebDocumentTextNode* nested = box(container,
                                      [](IAttributes& a)
                                      {
                                          place(a, 250, 100, 120, 70);
                                          border(a, WebDocumentNode::EBRD_DASHED, 3);
                                      });
    b["container: nested"] = nested;
    b["container: nested: fill"] = box(nested, [](IAttributes& a) { fill(a, WebDocumentNode::EPT_FILL, 20, 20); });

    WebDocumentTextNode* padded = box(
        page,
        [](IAttributes& a)
        {
            place(a, 540, 200, 320, 220);
            border(a, WebDocumentNode::EBRD_SOLID, 2);
            a.addRect("Padding", recti(10, 15, 10, 15));
        },
        u"Padded text");
    b["padded"] = padded;
    b["padded: free"] = box(padded, [](IAttributes& a) { place(a, 10, 10, 80, 40); });
    b["padded: fill right"] = box(padded, [](IAttributes& a) { fill(a, WebDocumentNode::EPT_FILL_RIGHT, 40, 20); });
    b["padded: percent"] = box(padded,
                               [](IAttributes& a)
                               {
                                   place(a, 50, 50, 30, 30);
                                   a.addBool("PositionXIsInPercent", true);
                                   a.addBool("PositionYIsInPercent", true);
                               });
    b["padded: centred"] = box(padded,
                               [](IAttributes& a)
                               {
                                   a.addInt("PositionType", WebDocumentNode::EPT_CENTER_VERTICALLY);
                                   place(a, 120, 0, 40, 40);
                               });
    WebDocumentTextNode* paddedAuto = box(
        page,
        [](IAttributes& a)
        {
            place(a, 540, 450, 300, -1);
            border(a, WebDocumentNode::EBRD_SOLID, 1);
            a.addRect("Padding", recti(8, 8, 8, 8));
        },
        u"Automatic height");
    b["padded, automatic height"] = paddedAuto;
    b["padded, automatic height: free"] = box(paddedAuto, [](IAttributes& a) { place(a, 200, 2, 40, 10); });

    // A share of the page's width: as wide as the view makes it, so the child
    // lies inside it only at the view's width.
    WebDocumentTextNode* half = box(page,
                                    [](IAttributes& a)
                                    {
                                        place(a, 80, 520, 50, 60);
                                        a.addBool("SizeAbsoluteXIsInPercent", true);
                                        border(a, WebDocumentNode::EBRD_SOLID, 1);
                                    });
    b["half the page"] = half;
    b["half the page: free"] = box(half, [](IAttributes& a) { place(a, 400, 10, 50, 30); });
    b["half the page: further right"] = box(half, [](IAttributes& a) { place(a, 600, 30, 80, 20); });

    WebDocumentTextNode* paragraphs = box(
        page, [](IAttributes& a) { place(a, 540, 520, 300, -1); },
        u"The first paragraph of a few words.\nThe second one.\nThe third one, which is long enough to wrap "
        u"onto a second line.");
    b["paragraphs"] = paragraphs;
    WebDocumentTextNode* list = box(
        page, [](IAttributes& a) { place(a, 80, 620, 300, -1); }, u"one\ntwo\nthree");
    list->selectAll();
    list->toggleBulletList(true, nullptr);
    b["list"] = list;

    // A free child that reaches beyond its container is cut at the
    // container's inner edge, on both axes.
    WebDocumentTextNode* clipping = box(page,
                                        [](IAttributes& a)
                                        {
                                            place(a, 700, 120, 100, 60);
                                            tint(a, 0xffffeedd);
                                        });
    b["clipping"] = clipping;
    b["clipping: wider and higher than it"] = box(clipping, [](IAttributes& a) { place(a, 76, 40, 50, 50); });

    // Elements in the text flow sit side by side with nothing between them,
    // at the top or the bottom of their line.
    WebDocumentTextNode* row = box(page, [](IAttributes& a) { place(a, 540, 660, 300, -1); });
    b["row"] = row;
    const auto inFlow = [](s32 w, s32 h, s32 alignment)
    {
        return [=](IAttributes& a)
        {
            fill(a, WebDocumentNode::EPT_IN_TEXT_FLOW, w, h);
            a.addInt("VercialAlignment", alignment);
            tint(a, 0xffccddee);
        };
    };
    b["row: first"] = box(row, inFlow(60, 40, 1));
    b["row: second"] = box(row, inFlow(60, 40, 1));
    b["row: taller, at the top"] = box(row, inFlow(40, 60, 0));
    b["row: lower, at the top"] = box(row, inFlow(40, 20, 0));
    b["row: lower, at the bottom"] = box(row, inFlow(40, 20, 1));
    WebDocumentTextNode* alone = box(page, [](IAttributes& a) { place(a, 700, 200, 200, -1); });
    b["alone"] = alone;
    b["alone: at the bottom"] = box(alone, inFlow(60, 40, 1));
    WebDocumentTextNode* low = box(page, [](IAttributes& a) { place(a, 700, 360, 200, -1); });
    b["low"] = low;
    b["low: lower than a line of text, at the bottom"] = box(low, inFlow(60, 10, 1));
    WebDocumentTextNode* words = box(
        page, [](IAttributes& a) { place(a, 700, 280, 250, -1); }, u"Words");
    b["words"] = words;
    b["words: box at the bottom"] = box(words, inFlow(60, 40, 1));
    b["words: box at the top"] = box(words, inFlow(60, 40, 0));

    // A picture anchored between words, as the image tool makes it (its
    // vertical alignment left as it comes): at the bottom of its line.
    WebDocumentTextNode* caption = box(
        page, [](IAttributes& a) { place(a, 80, 780, 300, -1); }, u"A picture ");
    b["caption"] = caption;
    b["caption: picture in the line"] = element(
        ElementType::Image, caption, [](IAttributes& a) { fill(a, WebDocumentNode::EPT_IN_TEXT_FLOW, 60, 40); });
    auto* after = new WebTextSpan(caption);
    after->drop();
    after->setTextNoUndo(u" and words after it");

    // Empty containers lower than their padding: as high as the padding.
    WebDocumentTextNode* stack = box(page, [](IAttributes& a) { place(a, 80, 720, 300, -1); });
    b["stack"] = stack;
    b["stack: empty container, minimum height 15"] =
        element(ElementType::ResponsiveContainer, stack, [](IAttributes& a) { a.addInt("MinHeight", 15); });
    b["stack: empty container, minimum height 0"] =
        element(ElementType::ResponsiveContainer, stack, [](IAttributes& a) { a.addInt("MinHeight", 0); });

    out.textBlocks = {"paragraphs", "list"};
    return out;
}

using chromiumtest::text;
using chromiumtest::within1px;

struct SBoxPair
{
    recti canvas;
    bool inBrowser = false;
    chromiumtest::SBox browser;
};

// Everything the cases compare, made once: both cases read the same page.
struct SBoxModelRun
{
    // Empty when the run got as far as the browser's boxes.
    std::string problem;
    std::map<std::string, SBoxPair> boxes;
    std::set<std::string> textBlocks;
    // The page on the canvas and the body in the browser.
    recti pageAcross;
    std::optional<chromiumtest::SBox> body;
};

SBoxModelRun runBoxModelPage(int windowWidth, int windowHeight)
{
    SBoxModelRun run;
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
    {
        run.problem = std::string(chromiumtest::chromiumPath) + " is missing: scripts/install-deps installs it";
        return run;
    }
    if (!wxtest::ensureGui())
    {
        run.problem = "the toolkit did not start";
        return run;
    }
    filetest::TempFolder folder;
    const std::string errors = folder.path("chromium-errors.txt");

    // The view the page is designed in: the browser window's inside.
    const std::string probe = folder.path("window.html");
    filetest::writeText(probe, "<!DOCTYPE html>\n<html><head><title>window</title>" + chromiumtest::boxListingScript() +
                                   "</head><body></body></html>\n");
    const chromiumtest::SDomDump probed =
        chromiumtest::dumpDom(folder.path(), probe, errors, windowWidth, windowHeight);
    const std::map<std::string, chromiumtest::SBox> probedBoxes = chromiumtest::listedBoxes(probed.dom);
    const auto window = probedBoxes.find("window");
    if (!probed.exitedCleanly() || window == probedBoxes.end())
    {
        run.problem = "the browser did not tell its window's size:\n" + filetest::readText(errors);
        return run;
    }
    const s32 viewWidth = static_cast<s32>(window->second.x2);
    const s32 viewHeight = static_cast<s32>(window->second.y2);

    registerModelElementTypes();
    registerPageElementTypes();
    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    const SBoxModelPage page = buildPage(*site);
    run.textBlocks = page.textBlocks;
    kem::render::WebRendererWxWidgets renderer;
    {
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, viewWidth, viewHeight);
        page.page->relayout(&renderer, true);
    }
    for (const auto& [name, node] : page.boxes)
        run.boxes[name].canvas = node->getLayoutRect();
    run.pageAcross = page.page->getLayoutRect();

    std::optional<ScopedRegistration<kem::render::WebRenderer>> registered(std::in_place,
                                                                           kem::render::globalRendererSlot, &renderer);
    auto publishing = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(site.get(), folder.wide("site").c_str(), page.page, false, false, nullptr));
    const std::string published = utf8(publishing->publish());
    registered.reset();
    UndoManager::destroyInstance();
    if (published.empty())
    {
        run.problem = "the page was not published";
        return run;
    }

    const chromiumtest::SDomDump shown =
        chromiumtest::dumpDom(folder.path(), published, errors, windowWidth, windowHeight);
    if (!shown.exitedCleanly())
    {
        run.problem = "the browser failed: " + filetest::readText(errors);
        return run;
    }
    const std::map<std::string, chromiumtest::SBox> listed = chromiumtest::listedBoxes(shown.dom);
    if (const auto body = listed.find("page"); body != listed.end())
        run.body = body->second;
    for (const auto& [name, node] : page.boxes)
        if (const auto found = listed.find(utf8(node->getHTMLId())); found != listed.end())
        {
            run.boxes[name].inBrowser = true;
            run.boxes[name].browser = found->second;
        }
    return run;
}

// Each window size's run, made once: several cases read the same page.
const SBoxModelRun& boxModelRun(int windowWidth = defaultWindowWidth, int windowHeight = defaultWindowHeight)
{
    static std::map<std::pair<int, int>, SBoxModelRun> runs;
    const std::pair<int, int> window(windowWidth, windowHeight);
    auto found = runs.find(window);
    if (found == runs.end())
        found = runs.emplace(window, runBoxModelPage(windowWidth, windowHeight)).first;
    return found->second;
}

void expectBoxesMatch(bool textBlocks, const SBoxModelRun& run = boxModelRun())
{
    ASSERT_EQ(run.problem, "");
    int compared = 0;
    int matched = 0;
    for (const auto& [name, pair] : run.boxes)
    {
        if (run.textBlocks.count(name) != (textBlocks ? 1u : 0u))
            continue;
        ++compared;
        EXPECT_TRUE(pair.inBrowser) << name << " is not in the published page";
        if (!pair.inBrowser)
            continue;
        const bool near = within1px(pair.browser, pair.canvas);
        matched += near ? 1 : 0;
        EXPECT_TRUE(near) << name << ": canvas " << text(pair.canvas) << ", browser " << text(pair.browser);
    }
    ::testing::Test::RecordProperty("compared", compared);
    ::testing::Test::RecordProperty("within1px", matched);
}
} // namespace

TEST(BoxModelPage, EveryBoxLiesInChromiumWhereTheCanvasPutsIt)
{
    expectBoxesMatch(false);
}

// The boxes of text of several blocks (paragraphs ended by line feeds, list
// items) follow the text layout: each block measured as the one line it is,
// lists indented as the browser indents them.
TEST(BoxModelPage, TextOfSeveralBlocksLiesInChromiumWhereTheCanvasPutsIt)
{
    expectBoxesMatch(true);
}

// The same page in windows wider than the view it was published from: the
// canvas lays it out in a view of each window's size, and the browser shows
// every box, and the page itself, where the canvas puts them in that view
// (shares of the window stay shares, the user's pixels stay pixels).
class BoxModelPageInAWindow : public ::testing::TestWithParam<int>
{
};

TEST_P(BoxModelPageInAWindow, EveryBoxLiesInChromiumWhereTheCanvasPutsItInAViewOfTheWindowsSize)
{
    const SBoxModelRun& run = boxModelRun(GetParam(), 700);
    expectBoxesMatch(false, run);
    ASSERT_TRUE(run.body.has_value()) << "the body is not in the published page";
    EXPECT_NEAR(run.body->x1, run.pageAcross.x1, 1.0);
    EXPECT_NEAR(run.body->x2, run.pageAcross.x2, 1.0)
        << "the page is " << run.pageAcross.getWidth() << " px wide on the canvas";
}

INSTANTIATE_TEST_SUITE_P(Widths, BoxModelPageInAWindow, ::testing::Values(700, 1000, 1400));

} // namespace boxmodelpageinchromiumtest
