// The published CSS against a real browser: headless Chromium lays out a page
// written from the elements' CSS, and every element must lie where the
// canvas layout put it.

#include "model/PageElementTestSupport.h"
#include "model/PageTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "model/element/WebDocumentNode.h"
#include "model/output/WebSitePublisher.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/richtext/WebTextSpan.h"
#include "model/tree/SAttributeOptions.h"
#include "render/ScopedRenderTarget.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/RecordingRenderer.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace publishedlayoutinchromiumtest
{
using kem::s32;
using kem::core::recti;
using kem::io::IAttributes;

namespace
{
WebDocumentNode* element(WebDocumentNode* parent, const std::function<void(IAttributes&)>& fill)
{
    // The element joins the tree first and is then configured through attributes, the way the
    // other elements in these tests are. Whatever `fill` leaves out is not set here.
    WebDocumentNode* node = addNode(parent);
    readFileForm(*node, fill);
    return node;
}

// Each element as a division with its id and inline style, children inside.
void writeElement(WebDocumentNode& node, WebSitePublisher& publisher, std::string& html,
                  std::vector<WebDocumentNode*>& written)
{
    const kem::core::stringc css = node.writeCSSBoxStyle(&publisher, false);
    // The id is what ties the two layouts together: the browser reports its boxes by id, and the
    // test looks up each element under the same one.
    html += "<div id=\"" + utf8(node.getHTMLId()) + "\" style=\"" + std::string(css.c_str(), css.size()) + "\">";
    // Recorded before its children, so `written` follows the order of the opening tags. It holds
    // exactly the elements that have a division in the page, which is why the caller walks it
    // instead of the tree.
    written.push_back(&node);
    // The cast rests on this type check. Children of other kinds get no division, and nothing
    // below them is visited.
    for (WebHierarchicalElement* child : node.getChildren())
        if (child->isOfType(ElementType::DocumentNode))
            writeElement(*static_cast<WebDocumentNode*>(child), publisher, html, written);
    html += "</div>\n";
}

// Plain page elements write no HTML of their own: the smallest shell around
// their CSS, and the script that lists every box as the browser laid it out.
std::string pageHtml(TestPage& page, std::vector<WebDocumentNode*>& written)
{
    auto publisher =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
    std::string body;
    for (WebHierarchicalElement* child : page.getChildren())
        if (child->isOfType(ElementType::DocumentNode))
            writeElement(*static_cast<WebDocumentNode*>(child), *publisher, body, written);
    // The doctype matters: without it the browser would use quirks mode, with other sizing rules.
    // The body margin is set to zero because the browser's default one could shift boxes against
    // the canvas, whose origin is the corner of the page.
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>body { margin:0; }</style>" +
           chromiumtest::boxListingScript() + "</head><body>\n" + body + "</body></html>\n";
}

using chromiumtest::text;
using chromiumtest::within1px;

// The DOM of the file after its scripts ran in Chromium, in a window `width`
// wide. Fails the test when the browser does not answer.
std::string domInChromium(const filetest::TempFolder& folder, const std::string& file, int width)
{
    // The browser's error output goes to a file in the test's folder, so that a failed start or
    // exit can show it in the message below.
    const chromiumtest::SDomDump run =
        chromiumtest::dumpDom(folder.path(), file, folder.path("chromium-errors.txt"), width, 800);
    // These are EXPECTs because the function returns a value, which an ASSERT does not allow.
    // After a failure the caller still goes on with whatever DOM there is, and then usually
    // reports missing elements as well.
    EXPECT_TRUE(run.started);
    EXPECT_TRUE(run.exitedCleanly()) << "status " << run.status << ":\n"
                                     << filetest::readText(folder.path("chromium-errors.txt"));
    return run.dom;
}

// The text of the <pre> element with the id in a dumped DOM.
std::string elementText(const std::string& dom, const std::string& id)
{
    // The tag is matched literally, so the element must have the id as its only attribute. The
    // text comes back as serialized HTML, with entities not decoded.
    const std::string open = "<pre id=\"" + id + "\">";
    const size_t begin = dom.find(open);
    if (begin == std::string::npos)
        return std::string();
    const size_t end = dom.find("</pre>", begin);
    // For "probe" the opening tag has 16 characters: found at 100, with </pre> at 120, the text is
    // the 4 characters from 116. Without a closing tag the count becomes so large that substr()
    // takes everything to the end of the DOM.
    return dom.substr(begin + open.size(), end - begin - open.size());
}

// --- pages through the page writer ---

// The view the canvas shows the page in, and the browser window's width.
constexpr s32 viewWidth = 1000;
// Only the width is shared with the browser window, which domInChromium() opens 800 high.
constexpr s32 viewHeight = 600;

// A text element without text, as the project reader configures one.
WebDocumentTextNode* box(WebHierarchicalElement* parent, const std::function<void(IAttributes&)>& fill)
{
    auto* node = pagetest::add<WebDocumentTextNode>(parent);
    readFileForm(*node, fill);
    return node;
}

// The numbers are pixels unless the case also sets the percent flags, which change the meaning of
// one coordinate at a time. A size of -1 stands for an automatic one.
void place(IAttributes& a, s32 x, s32 y, s32 w, s32 h)
{
    a.addPosition("Position", {x, y});
    a.addPosition("Size", {w, h});
}

void border(IAttributes& a, s32 width)
{
    a.addInt("BorderMode", WebDocumentNode::EBRD_SOLID);
    a.addInt("BorderWidth", width);
}

struct SPageCase
{
    // Becomes part of the test's name in GoogleTest, so it must be unique and consist of letters,
    // digits and underscores only.
    const char* name;
    // Builds what the page holds.
    std::function<void(Diagram&)> build;
};

// Each case builds on a fresh page and names no expected rectangles: the canvas layout supplies
// them, and the browser has to agree. A new case therefore needs only a name and the elements.
const SPageCase pageCases[] = {
    {"PaddingAndBorderOfThePageMoveItsChildren",
     [](Diagram& page)
     {
         // Four different paddings, so that two sides swapped in the CSS move a child and do not
         // cancel out. The border adds to them on each side.
         page.setPadding(30, 20, 50, 10, nullptr);
         page.setBorderMode(WebDocumentNode::EBRD_SOLID, nullptr);
         page.setBorderWidth(4, nullptr);
         box(&page, [](IAttributes& a) { place(a, 40, 40, 120, 60); });
         box(&page,
             [](IAttributes& a)
             {
                 a.addInt("PositionType", WebDocumentNode::EPT_FILL_TOP);
                 place(a, 0, 0, 20, 30);
             });
         box(&page,
             [](IAttributes& a)
             {
                 a.addInt("PositionType", WebDocumentNode::EPT_CENTER_HORIZONTALLY);
                 place(a, 0, 150, 200, 40);
             });
         box(&page,
             [](IAttributes& a)
             {
                 // Mixed units: x is 50 percent and the width 20 percent, while y stays at 250
                 // pixels and the height at 40.
                 place(a, 50, 250, 20, 40);
                 a.addBool("PositionXIsInPercent", true);
                 a.addBool("SizeAbsoluteXIsInPercent", true);
             });
     }},
    {"ChildrenOfAPaddedTextContainerSitInsideItsPadding",
     [](Diagram& page)
     {
         WebDocumentTextNode* container = box(&page,
                                              [](IAttributes& a)
                                              {
                                                  place(a, 60, 70, 300, 200);
                                                  border(a, 2);
                                                  // The padding differs between the two axes, so
                                                  // mixing them up shows, and it comes on top of a
                                                  // border of 2 that the children's places have to
                                                  // take into account as well.
                                                  a.addRect("Padding", recti(10, 15, 10, 15));
                                              });
         // Gives the container a text of its own, so its children are laid out beside real content
         // that the padding also moves.
         container->insertText(u"Padded", 0, nullptr);
         box(container, [](IAttributes& a) { place(a, 10, 10, 80, 40); });
         box(container,
             [](IAttributes& a)
             {
                 a.addInt("PositionType", WebDocumentNode::EPT_FILL_RIGHT);
                 place(a, 0, 0, 40, 20);
             });
         box(container,
             [](IAttributes& a)
             {
                 // Both coordinates are percentages here but the size is not, so the case depends
                 // on which height and width of the padded container the 50 percent refer to.
                 place(a, 50, 50, 30, 30);
                 a.addBool("PositionXIsInPercent", true);
                 a.addBool("PositionYIsInPercent", true);
             });
         box(container,
             [](IAttributes& a)
             {
                 a.addInt("PositionType", WebDocumentNode::EPT_CENTER_VERTICALLY);
                 // The y of 0 is given only because place() needs one; the centring decides the
                 // vertical place, while x stays at 120.
                 place(a, 120, 0, 40, 40);
             });
     }},
    {"AnEmptyElementOfAutomaticSizeKeepsItsSize",
     [](Diagram& page)
     {
         // Neither text nor children give this element a size, so both automatic sides have to
         // come from somewhere else, and canvas and page must choose the same.
         box(&page, [](IAttributes& a) { place(a, 40, 40, -1, -1); });
         WebDocumentTextNode* container = box(&page,
                                              [](IAttributes& a)
                                              {
                                                  place(a, 200, 40, 300, 200);
                                                  border(a, 3);
                                              });
         // Only the height is automatic here. The width of 120 is fixed, and the parent's border
         // of 3 moves the origin.
         box(container, [](IAttributes& a) { place(a, 20, 20, 120, -1); });
     }},
};

class PublishedPage : public ::testing::TestWithParam<SPageCase>
{
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SPageCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const SPageCase& c, std::ostream* os)
{
    *os << c.name;
}
} // namespace

// The page as the page writer publishes it, in a browser window as wide as
// the canvas's view: every element where the canvas shows it.
TEST_P(PublishedPage, ChromiumPutsEveryElementWhereTheCanvasDoes)
{
    ASSERT_EQ(::access(chromiumtest::chromiumPath, X_OK), 0)
        << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";

    pagetest::SSite site;
    Diagram* page = site.addPage(nullptr, u"boxes.html");
    // The script has to be in the page before it is written, since it is what lists the boxes the
    // browser laid out; without it there is nothing to compare.
    page->setHeadCode(kem::core::stringw(chromiumtest::boxListingScript().c_str()));
    GetParam().build(*page);

    kem::test::RecordingRenderer renderer;
    std::map<std::string, recti> canvas;
    {
        // The block ends the offscreen target as soon as the canvas layout is done, before the
        // page is laid out again for publishing.
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, viewWidth, viewHeight);
        page->relayout(&renderer, true);
    }
    WebElementList elements;
    page->collectAllOfType(ElementType::DocumentNode, elements, false);
    for (WebHierarchicalElement* element : elements)
    {
        const auto* node = static_cast<const WebDocumentNode*>(element);
        // The rectangles are copied now, because the publishing layout below works on the same
        // elements and may change them.
        canvas[utf8(node->getHTMLId())] = node->getLayoutRect();
    }
    // An empty map would let the comparison loop pass without checking anything.
    ASSERT_FALSE(canvas.empty());

    // Laid out for publishing in the same view size as the canvas, so that a difference comes from
    // the written page and not from another width.
    pagetest::layOutForPublishing(*page, viewWidth, viewHeight);
    filetest::TempFolder folder;
    const std::string file = folder.path("boxes.html");
    filetest::writeText(file, pagetest::writeToMemory(*page).html);

    const std::map<std::string, chromiumtest::SBox> browser =
        chromiumtest::listedBoxes(domInChromium(folder, file, viewWidth));
    // The walk goes over the canvas's elements, so boxes that only the browser lists are ignored.
    // An element missing from the page ends the test, while one in the wrong place is reported and
    // the rest are still compared.
    for (const auto& [id, rect] : canvas)
    {
        const auto found = browser.find(id);
        ASSERT_NE(found, browser.end()) << id << " is not in the page";
        EXPECT_TRUE(within1px(found->second, rect))
            << id << ": canvas " << text(rect) << ", browser " << text(found->second);
    }
}

// Without this function the cases would carry only their index, and inserting one would rename
// those after it.
INSTANTIATE_TEST_SUITE_P(Cases, PublishedPage, ::testing::ValuesIn(pageCases),
                         [](const ::testing::TestParamInfo<SPageCase>& info) { return std::string(info.param.name); });

TEST(PublishedLayout, ChromiumPutsTheElementsWhereTheCanvasDoes)
{
    ASSERT_EQ(::access(chromiumtest::chromiumPath, X_OK), 0)
        << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";

    // A plain test page in place of a Diagram: the elements' CSS is tried here by itself, inside
    // the small shell pageHtml() builds, without the page writer.
    auto page = kem::RefPtr<TestPage>::adopt(new TestPage);
    // A bordered container holding strips that fill its sides, free,
    // centred and percentage-placed children, and a bordered box of its own
    // with a filling child.
    WebDocumentNode* container = element(page.get(),
                                         [](IAttributes& a)
                                         {
                                             a.addInt("BackgroundMode", 1);
                                             a.addColor("BackgroundColor", 0xffeeeeee);
                                             a.addInt("BorderMode", 1);
                                             a.addInt("BorderWidth", 6);
                                             a.addPosition("Position", {40, 30});
                                             a.addPosition("Size", {400, 300});
                                         });
    const auto strip = [container](s32 type, s32 w, s32 h)
    {
        element(container,
                [type, w, h](IAttributes& a)
                {
                    a.addInt("BackgroundMode", 1);
                    a.addColor("BackgroundColor", 0xff99ccff);
                    a.addInt("PositionType", type);
                    a.addPosition("Size", {w, h});
                });
    };
    // The strips meet in the container's corners. Which of them gets a corner has to be settled
    // the same way by the canvas and by the CSS.
    strip(WebDocumentNode::EPT_FILL_LEFT, 100, 20);
    strip(WebDocumentNode::EPT_FILL_TOP, 20, 40);
    strip(WebDocumentNode::EPT_FILL_BOTTOM, 20, 30);
    element(container,
            [](IAttributes& a)
            {
                a.addPosition("Position", {150, 100});
                a.addPosition("Size", {80, 40});
            });
    element(container,
            [](IAttributes& a)
            {
                a.addInt("PositionType", WebDocumentNode::EPT_CENTER);
                a.addPosition("Size", {60, 60});
            });
    element(container,
            [](IAttributes& a)
            {
                // x, y and the width are percentages, the height of 20 is in pixels. The
                // container's border makes the base of the percentages visible: 25 percent of 400
                // is 100, but of the 388 left between two borders of 6 it is 97.
                a.addPosition("Position", {25, 25});
                a.addBool("PositionXIsInPercent", true);
                a.addBool("PositionYIsInPercent", true);
                a.addPosition("Size", {25, 20});
                a.addBool("SizeAbsoluteXIsInPercent", true);
            });
    WebDocumentNode* box = element(container,
                                   [](IAttributes& a)
                                   {
                                       // Another border mode and width than the container's, so
                                       // the two levels cannot be mistaken for each other.
                                       a.addInt("BorderMode", 3);
                                       a.addInt("BorderWidth", 3);
                                       a.addPosition("Position", {250, 150});
                                       a.addPosition("Size", {120, 100});
                                   });
    // No position or size is given: the filling child has to take both from the bordered box
    // around it.
    element(box, [](IAttributes& a) { a.addInt("PositionType", WebDocumentNode::EPT_FILL); });

    kem::test::RecordingRenderer renderer;
    // The width of 800 is that of the browser window below; with different widths the rectangles
    // could not be expected to match.
    layOut(renderer, *page, 800, 600, true);

    filetest::TempFolder folder;
    std::vector<WebDocumentNode*> written;
    const std::string htmlPath = folder.path("page.html");
    // pageHtml() also fills `written`, so the loop below depends on this call having been made.
    filetest::writeText(htmlPath, pageHtml(*page, written));

    const std::map<std::string, chromiumtest::SBox> boxes =
        chromiumtest::listedBoxes(domInChromium(folder, htmlPath, 800));
    for (WebDocumentNode* node : written)
    {
        const std::string id = utf8(node->getHTMLId());
        const auto found = boxes.find(id);
        ASSERT_NE(found, boxes.end()) << id;
        // Compared as text, so a failure shows both rectangles. Unlike the published pages above,
        // no difference of a pixel is allowed. The CSS in the message is written again without a
        // publisher.
        EXPECT_EQ(text(found->second), text(node->getLayoutRect()))
            << id << " " << std::string(node->writeCSSBoxStyle(nullptr, false).c_str());
    }
}

// The text element's extra CSS, published, as the browser reads it: what
// would end the style attribute stays inside it, and a character beyond
// Latin-1 arrives whole.
TEST(PublishedLayout, TextElementsExtraCssStaysInItsStyleAttribute)
{
    ASSERT_EQ(::access(chromiumtest::chromiumPath, X_OK), 0)
        << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";

    pagetest::SSite site;
    Diagram* page = site.addPage(nullptr, u"index.html");
    auto* text = new WebDocumentTextNode(page);
    // Drops the creator's reference, which leaves the page as the owner.
    text->drop();
    text->insertText(u"hover me", 0, nullptr);
    // The quote in the value would close the style attribute and turn the rest into an onmouseover
    // attribute of the element. The custom property carries U+2192 because the browser hands such
    // a property back as it was written.
    readFileForm(*text, [](IAttributes& a)
                 { a.addStringW("AdditionalCSSStyle", u"--arrow:\u2192; color:red;\" onmouseover=\"alert(1)"); });
    pagetest::layOutForPublishing(*page);
    std::string html = pagetest::writeToMemory(*page).html;
    const std::string id = utf8(text->getHTMLId());
    // Searched from the end, so that the page's own closing tag is found even if the same words
    // stood earlier in the page.
    const size_t bodyEnd = html.rfind("</body>");
    ASSERT_NE(bodyEnd, std::string::npos) << html;
    // Placed after the page's content, since an inline script runs as soon as it is parsed and can
    // then already find the text element. It writes two answers: how many elements have an
    // onmouseover attribute, and the value of the custom property, or "no element" if the id is
    // not in the page.
    html.insert(bodyEnd, "<pre id=\"probe\"></pre>\n<script>\n"
                         "const e = document.getElementById('" +
                             id +
                             "');\n"
                             "document.getElementById('probe').textContent = [\n"
                             "  document.querySelectorAll('[onmouseover]').length,\n"
                             "  e ? e.style.getPropertyValue('--arrow').trim() : 'no element'].join(' ');\n"
                             "</script>\n");

    filetest::TempFolder folder;
    const std::string htmlPath = folder.path("index.html");
    filetest::writeText(htmlPath, html);
    // Zero elements have the attribute, and the arrow arrives as its three UTF-8 bytes E2 86 92.
    EXPECT_EQ(elementText(domInChromium(folder, htmlPath, 800), "probe"), "0 \xE2\x86\x92") << html;
}

// The runs of a text, each with a link to `address` when it has one.
struct SRun
{
    const char16_t* text;
    kem::s32 flags;
    // Null for a run without a link.
    const char16_t* address;
};

void addRuns(WebDocumentTextNode& text, std::initializer_list<SRun> runs)
{
    for (const SRun& run : runs)
    {
        // The span attaches itself to the text as its parent, so after the drop the text alone
        // keeps it. The runs follow each other in the order of the list.
        auto* span = new WebTextSpan(&text);
        span->drop();
        span->setTextNoUndo(run.text);
        kem::render::TextStyle style = span->getOwnTextStyle();
        // The flags are added to the style the run already has, so its size and other settings
        // stay as they are.
        style.flags |= run.flags;
        span->setTextStyle(style, nullptr);
        if (run.address)
        {
            // A new link object for each run: neighbours with the same address are equal in
            // content only, so the writer cannot join them by comparing pointers here.
            auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
            link->setURL(run.address);
            span->setHyperlink(link.get(), nullptr);
        }
    }
}

// A link whose words are partly bold, published, as the browser shows it:
// one link (one stop of the Tab key, one area to hover) holding all its
// words in the page's link colour, beside a link of one run and another
// link to the same address further on.
TEST(PublishedLayout, ALinkOfSeveralRunsIsOneLinkInTheBrowser)
{
    ASSERT_EQ(::access(chromiumtest::chromiumPath, X_OK), 0)
        << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";

    for (const bool externalCss : {false, true})
    {
        SCOPED_TRACE(externalCss ? "external style sheet" : "inline styles");
        // Site and page are built anew for each way of writing the CSS, so nothing carries over
        // from one pass to the next.
        pagetest::SSite site;
        Diagram* page = site.addPage(nullptr, u"index.html");
        // All four colours are the same, so the result does not depend on which of them the
        // browser applies. 0x11, 0x22 and 0xcc are the 17, 34 and 204 expected below.
        page->setLinkColors(0xff1122cc, 0xff1122cc, 0xff1122cc, 0xff1122cc);
        auto* text = new WebDocumentTextNode(page);
        text->drop();
        readFileForm(*text, [](IAttributes& a) { place(a, 20, 20, 400, 100); });
        // The three runs "the ", "whole" and " manual" differ in style but share an address
        // without a gap, so they form one link. "that" has the same address too, but plain text
        // and another link lie between, so it must be a link of its own.
        addRuns(*text, {{u"Read ", 0, nullptr},
                        {u"the ", 0, u"https://a.example/manual"},
                        {u"whole", kem::render::TextStyle::Bold, u"https://a.example/manual"},
                        {u" manual", kem::render::TextStyle::Italic, u"https://a.example/manual"},
                        {u" or ", 0, nullptr},
                        {u"this", 0, u"https://a.example/other"},
                        {u" and ", 0, nullptr},
                        {u"that", kem::render::TextStyle::Bold, u"https://a.example/manual"},
                        {u".", 0, nullptr}});
        pagetest::layOutForPublishing(*page);
        const pagetest::SWrittenPage written = pagetest::writeToMemory(*page, externalCss);
        std::string html = written.html;
        const size_t bodyEnd = html.rfind("</body>");
        ASSERT_NE(bodyEnd, std::string::npos) << html;
        // For each link the script writes its address, its visible words and the set of colours
        // its text nodes are shown in. The colour is read from each text node's parent, so a span
        // inside the link with a colour of its own would add a second entry after a semicolon.
        html.insert(bodyEnd,
                    "<pre id=\"probe\"></pre>\n<script>\n"
                    "const lines = [];\n"
                    "for (const a of document.querySelectorAll('a')) {\n"
                    "  const colours = new Set();\n"
                    "  const walker = document.createTreeWalker(a, NodeFilter.SHOW_TEXT);\n"
                    "  for (let n = walker.nextNode(); n; n = walker.nextNode())\n"
                    "    colours.add(getComputedStyle(n.parentElement).color);\n"
                    "  lines.push(a.getAttribute('href') + '|' + a.innerText + '|' + [...colours].join(';'));\n"
                    "}\n"
                    "document.getElementById('probe').textContent = lines.join('\\n');\n"
                    "</script>\n");

        filetest::TempFolder folder;
        filetest::writeText(folder.path("index.html"), html);
        // The style sheet has to lie beside the page under the name the page asks for; otherwise
        // the browser would show the links in its default colour.
        if (externalCss)
            filetest::writeText(folder.path("index_html.css"), written.css);
        // Exactly three lines: a link split at its bold word would give more, and one joined
        // across the plain text fewer. The comparison also fixes the order and the spaces between
        // the joined words.
        EXPECT_EQ(elementText(domInChromium(folder, folder.path("index.html"), 800), "probe"),
                  "https://a.example/manual|the whole manual|rgb(17, 34, 204)\n"
                  "https://a.example/other|this|rgb(17, 34, 204)\n"
                  "https://a.example/manual|that|rgb(17, 34, 204)")
            << html;
    }
}

} // namespace publishedlayoutinchromiumtest
