// Multi-polygon shapes on a published page, with a connector line between
// two of them, opened in headless Chromium: each placed where the canvas
// lays it out, its text (hostile text included) shown as typed and never
// run, the line leaving no trace, and the page valid.

#include "elements/ElementTestSupport.h"
#include "core/text/kemUtf.h"
#include "elements/lines/WebDocumentLineNode.h"
#include "elements/shapes/WebDocumentMultiPolyNode.h"
#include "model/element/SDrawOptions.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/NuHtmlChecker.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"
#include "support/wx/ToolkitRenderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace multipolyinchromiumtest
{
using kem::s32;
using wxtest::toolkitRenderer;

namespace
{
// Every text the user may give the shape, as the list of hostile
// texts has them.
const std::u16string hostileTexts[] = {
    u"say \"quoted\" and 'single'",
    u"a < b && c > d",
    u"&amp; stays &lt;text&gt;",
    u"</script><script>window.qfRan = 1;</script>",
    u"</textarea><img src=x onerror=\"window.qfRan=1\">",
    u"back\\slash",
    u"javascript:window.qfRan=1",
    u"line one\nline two",
    u"non-BMP \U0001F600 face",
};

// Lists "id=text" (the text's UTF-16 units in hex, so that nothing of it
// needs escaping) for each element whose id starts with "shape", and
// whether any of the page's own scripts ran.
std::string textListingScript()
{
    // Everything waits for the load event, so the text is read once the page is built, and a
    // hostile text that ran before then has already set window.qfRan. The first line is "ran=0" or
    // "ran=1"; each element with an id follows. The outer loop over a text goes by code points and
    // the inner one by the units of each, so U+1F600 gives both surrogates, d83dde00. The new pre
    // is added after the walk and so does not list itself.
    return "<script>\n"
           "window.addEventListener('load', function () {\n"
           "  const lines = ['ran=' + (window.qfRan ? 1 : 0)];\n"
           "  for (const e of document.querySelectorAll('[id]')) {\n"
           "    let hex = '';\n"
           "    for (const c of e.innerText) for (let i = 0; i < c.length; ++i)\n"
           "      hex += c.charCodeAt(i).toString(16).padStart(4, '0');\n"
           "    lines.push(e.id + '=' + hex);\n"
           "  }\n"
           "  const out = document.createElement('pre');\n"
           "  out.id = 'texts';\n"
           "  out.textContent = lines.join('\\n');\n"
           "  document.body.appendChild(out);\n"
           "});\n"
           "</script>\n";
}

// Reads back what textListingScript wrote, "ran" included. The hex form holds no markup
// characters, so the browser's dump cannot change it and the first "</pre>" after the marker
// really ends the list. Without the marker the map is empty, and the lookups in the test then
// fail.
std::map<std::string, std::string> listedTexts(const std::string& dom)
{
    std::map<std::string, std::string> texts;
    // The dump also holds the script's own source, but that spells the tag and the id apart, so
    // this string matches only the element the script made.
    const std::string open = "<pre id=\"texts\">";
    const size_t begin = dom.find(open);
    if (begin == std::string::npos)
        return texts;
    const size_t end = dom.find("</pre>", begin);
    std::istringstream lines(dom.substr(begin + open.size(), end - begin - open.size()));
    // Splits at the first equals sign. An element without text gives an empty value, and a line
    // without the sign is passed over.
    for (std::string line; std::getline(lines, line);)
        if (const size_t equals = line.find('='); equals != std::string::npos)
            texts[line.substr(0, equals)] = line.substr(equals + 1);
    return texts;
}

// Must give the same form as the script in the page: four lower-case hex digits for each UTF-16
// unit, without separators. "a < b" starts 00610020003c, and a line break is 000a.
std::string hexUnits(const std::u16string& text)
{
    std::string hex;
    char digits[8];
    for (char16_t unit : text)
    {
        std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(unit));
        hex += digits;
    }
    return hex;
}
} // namespace

TEST(MultiPolyInChromium, ShapesLieWhereTheCanvasPutsThemShowingTheirTextAsTyped)
{
    ASSERT_TRUE(wxtest::ensureGui());
    // Declared before the site, so that it is destroyed after it and the elements have a global
    // renderer for their whole life.
    ScopedRegistration<kem::render::WebRenderer> global{kem::render::globalRendererSlot, &toolkitRenderer()};
    elementtest::SitePage site;
    site.page->setTitle(u"Polygons");
    site.page->setLanguage(u"en");
    std::vector<WebDocumentMultiPolyNode*> shapes;
    s32 index = 0;
    for (const std::u16string& text : hostileTexts)
    {
        auto& shape = site.add<WebDocumentMultiPolyNode>(ElementType::MultiPoly);
        // Three columns and three rows. Index 4 lands at 20 + 250 = 270, 20 + 150 = 170; the last
        // shape ends at 750, 440, inside the 800 x 600 view. With 230 x 120 boxes no two overlap.
        shape.setPosition(20 + (index % 3) * 250, 20 + (index / 3) * 150, nullptr);
        shape.setSize(230, 120, nullptr);
        WebDocumentMultiPolyNode::SPolyData triangle;
        triangle.fillColor = 0xffc04040;
        triangle.points = {{0.1f, 0.9f}, {0.5f, 0.1f}, {0.9f, 0.9f}};
        shape.setPolygons({triangle});
        shape.insertText(text.c_str(), 0, nullptr);
        STextAttributeChange font;
        font.fontFamily = u"DejaVu Sans";
        font.changeFontFamily = true;
        shape.changeTextAttributes(nullptr, true, font);
        // Kept in the order of hostileTexts: shapes[i] bears hostileTexts[i], which the comparison
        // at the end relies on.
        shapes.push_back(&shape);
        ++index;
    }
    auto& line = site.add<WebDocumentLineNode>(ElementType::Line4);
    line.setFromId(shapes[0]->getId());
    line.setToId(shapes[4]->getId());
    {
        auto target = kem::render::ScopedRenderBegin::offscreen(&toolkitRenderer(), 800, 600);
        site.page->relayout(&toolkitRenderer(), true);
    }

    filetest::TempFolder folder;
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(site.site.get(), folder.wide("site").c_str(), site.page, false, false, nullptr));
    const std::string file = utf8(run->publish());
    ASSERT_FALSE(file.empty());
    // The checker reads the page as published, before the listing scripts go into a copy of it.
    // Its report has to be empty.
    EXPECT_EQ(htmlcheck::runChecker({file}), "");

    // The published page and the canvas's picture of it stay in the test
    // results, to be compared by eye.
    const std::filesystem::path kept = std::filesystem::path(QF_TEST_RESULTS_DIR) / "multipoly-site";
    // Emptied first, so that no file of an earlier run is left among the new ones.
    std::filesystem::remove_all(kept);
    std::filesystem::create_directories(kept);
    std::filesystem::copy(std::filesystem::path(file).parent_path(), kept,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    {
        kem::render::WebRendererWxWidgetsGraphicsContext canvasRenderer;
        // Takes the global slot for this block only, so that drawing and measuring go through the
        // same renderer.
        ScopedRegistration<kem::render::WebRenderer> drawing{kem::render::globalRendererSlot, &canvasRenderer};
        {
            auto target = kem::render::ScopedRenderBegin::offscreen(&canvasRenderer, 800, 600);
            // The last relayout in the test: the rectangles compared with the browser's boxes
            // below are the ones this renderer measured, not those from the pass before
            // publishing.
            site.page->relayout(&canvasRenderer, true);
        }
        rendertest::Canvas canvas(800, 600);
        {
            // The inner block ends the render target before the canvas is finished and saved.
            kem::render::ScopedRenderTarget target(&canvasRenderer, canvas.context(), 1.0f, 1.0f, 800, 600);
            SDrawOptions options;
            site.page->draw(&canvasRenderer, options);
        }
        EXPECT_TRUE(canvas.finish().SaveFile(wxString::FromUTF8((kept / "canvas.png").string()), wxBITMAP_TYPE_PNG));
    }

    std::string shown = filetest::readText(file);
    // Looked for in the page as published, before the scripts are put in.
    EXPECT_EQ(shown.find(utf8(line.getHTMLId())), std::string::npos);
    const size_t head = shown.find("</head>");
    ASSERT_NE(head, std::string::npos);
    shown.insert(head, chromiumtest::boxListingScript() + textListingScript());
    // Written beside the published page, so that its relative addresses still lead to the same
    // files.
    const std::string shownFile = folder.path("site/shown.html");
    filetest::writeText(shownFile, shown);
    ASSERT_EQ(::access(chromiumtest::chromiumPath, X_OK), 0) << "scripts/install-deps installs Chromium";
    const std::string errors = folder.path("chromium-errors.txt");
    // The window has the size of the offscreen targets above, so both sides lay out for the same
    // view.
    const chromiumtest::SDomDump dump =
        chromiumtest::dumpDom(folder.path(), shownFile, errors, 800, 600, {"--allow-file-access-from-files"});
    ASSERT_TRUE(dump.exitedCleanly()) << filetest::readText(errors);
    const auto boxes = chromiumtest::listedBoxes(dump.dom);
    const auto texts = listedTexts(dump.dom);
    // If the listing is absent this compares "" with "0" and fails, where at() alone would throw.
    EXPECT_EQ(texts.count("ran") ? texts.at("ran") : "", "0");
    for (std::size_t i = 0; i < shapes.size(); ++i)
    {
        const std::string id = utf8(shapes[i]->getHTMLId());
        const auto box = boxes.find(id);
        ASSERT_NE(box, boxes.end()) << id;
        EXPECT_TRUE(chromiumtest::within1px(box->second, shapes[i]->getLayoutRect()))
            << id << ": canvas " << chromiumtest::text(shapes[i]->getLayoutRect()) << ", browser "
            << chromiumtest::text(box->second);
        const auto text = texts.find(id);
        ASSERT_NE(text, texts.end()) << id;
        EXPECT_EQ(text->second, hexUnits(hostileTexts[i])) << id;
    }
}

} // namespace multipolyinchromiumtest
