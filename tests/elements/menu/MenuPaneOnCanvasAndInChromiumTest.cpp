// A menu's open pane as the canvas draws it (the toolkit's renderer) against
// the published page as Chromium lays it out and shows it: the top-level
// entry's box and text, the pane's box, each row's band and text, and the
// separator line's place and colour, for bars of different borders and
// heights, for the default and a dark pane border colour, and for entries of
// line heights below and above 1 and of a font smaller than the browser's.

#include "elements/menu/WebDocumentNodeMenu.h"

#include "elements/BrowserProbe.h"
#include "elements/menu/BrowserMenuEntries.h"
#include "elements/ElementTestSupport.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "model/element/SDrawOptions.h"
#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "render/TextReach.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace menupaneoncanvasandinchromiumtest
{
using kem::f32;
using kem::s32;
using kem::core::recti;

namespace
{
constexpr s32 viewWidth = 800;
constexpr s32 viewHeight = 600;

using menutest::addEntry;

// Once the page has loaded, opens the pane of the entry entryId with a
// hover, then lists the entry's box, its text ("entrytext"), the pane's,
// each row's ("row<i>"), the first text run of each row ("text<i>") and the
// separator line ("line").
std::string openAndListScript(const std::string& entryId)
{
    return "<pre id=\"probe\"></pre>\n<script>\n"
           "window.addEventListener('load', () => {\n"
           "  const entry = document.getElementById('" + entryId + "');\n"
           "  entry.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));\n"
           "  const pane = Array.from(document.querySelectorAll('[id$=\"_pane\"]'))"
           ".find((p) => getComputedStyle(p).visibility == 'visible');\n"
           "  const lines = [];\n"
           "  const list = (name, e) => { if (!e) return; const r = e.getBoundingClientRect();\n"
           "    lines.push(name + ' ' + r.left + ' ' + r.top + ' ' + r.right + ' ' + r.bottom); };\n"
           "  list('entry', entry);\n"
           "  list('entrytext', entry.querySelector('span'));\n"
           "  list('pane', pane);\n"
           "  if (pane) pane.querySelectorAll('[id$=\"_entry\"]').forEach((row, i) => {\n"
           "    list('row' + i, row);\n"
           "    list('text' + i, row.querySelector('span'));\n"
           "  });\n"
           "  if (pane) list('line', pane.querySelector('hr'));\n"
           "  document.getElementById('probe').textContent = lines.join('\\n');\n"
           "});\n"
           "</script>\n";
}

// Gives every entry of the menu, sub-entries too, text of that size and
// line height.
void setEntriesLook(WebDocumentNodeMenu& menu, s32 points, f32 lineHeight)
{
    STextAttributeChange look;
    look.fontSize = points;
    look.changeFontSize = true;
    look.lineHeight = lineHeight;
    look.changeLineHeight = true;
    for (WebHierarchicalElement* child : menu.getChildren())
    {
        WebDocumentNodeMenuEntry* entry = WebDocumentNodeMenuEntry::asEntry(child);
        if (!entry)
            continue;
        entry->changeTextAttributes(nullptr, true, look);
        // Its pane's rows; its other children are its runs.
        for (WebHierarchicalElement* grandChild : entry->getChildren())
            if (WebDocumentNodeMenuEntry* row = WebDocumentNodeMenuEntry::asEntry(grandChild))
                row->changeTextAttributes(nullptr, true, look);
    }
}

// How far the font of the entry's text reaches above the baseline, without
// leading (measured while the renderer has a target).
s32 fontAscent(const WebDocumentNodeMenuEntry& entry, kem::render::WebRenderer& renderer)
{
    kem::render::TextStyle style;
    entry.getFirstTextStyle(style);
    kem::render::STextReach reach;
    renderer.getFontReach(style, reach);
    return reach.ascent;
}

// Where the canvas shows the top of the first text block's letters (as
// getBoundingClientRect gives a span's): the block is the run's inline box,
// its leading around the letters.
s32 lettersTop(const WebDocumentNodeMenuEntry& entry, s32 ascent)
{
    const auto& block = entry.getBlocks()[0];
    return entry.getLayoutRect().y1 + block.y + block.baseline - ascent;
}

std::string hex(kem::u32 rgb)
{
    char text[8];
    std::snprintf(text, sizeof(text), "%06x", rgb & 0xffffff);
    return text;
}
} // namespace

TEST(MenuPaneOnCanvasAndInBrowser, EntryPaneRowsAndSeparatorLieAndLookAsInChromium)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    ASSERT_TRUE(wxtest::ensureGui());
    auto& renderer = elementtest::browserTestRenderer();
    ScopedRegistration<kem::render::WebRenderer> global(kem::render::globalRendererSlot, &renderer);
    struct SCase
    {
        s32 alignment;
        s32 height;
        s32 border;
        kem::u32 paneBorderColor;
        s32 points;
        f32 lineHeight;
    };
    const SCase cases[] = {
        {WebDocumentNodeMenu::EMA_LEFT, 38, 1, 0xffe6e6e6, 12, 1.0f},
        {WebDocumentNodeMenu::EMA_CENTER, 41, 3, 0xff204080, 12, 1.0f},
        {WebDocumentNodeMenu::EMA_RIGHT, 38, 0, 0xff204080, 12, 1.0f},
        {WebDocumentNodeMenu::EMA_LEFT, 38, 1, 0xffe6e6e6, 12, 0.8f},
        {WebDocumentNodeMenu::EMA_RIGHT, 38, 0, 0xff204080, 12, 1.5f},
        {WebDocumentNodeMenu::EMA_CENTER, 41, 3, 0xff204080, 12, 2.0f},
        {WebDocumentNodeMenu::EMA_LEFT, 38, 1, 0xffe6e6e6, 8, 1.0f},
        {WebDocumentNodeMenu::EMA_LEFT, 38, 1, 0xffe6e6e6, 9, 1.5f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE("aligned " + std::to_string(c.alignment) + ", " + std::to_string(c.height) + " high, border " +
                     std::to_string(c.border) + ", pane border " + hex(c.paneBorderColor) + ", " +
                     std::to_string(c.points) + " pt at line height " + std::to_string(c.lineHeight));
        elementtest::SitePage site;
        auto& menu = menutest::addMenu(site, 30, 20);
        menu.setSize(320, c.height, nullptr);
        menu.setBorderWidth(c.border, nullptr);
        menu.setMenuAlignment(c.alignment);
        menu.setPaneColors(menu.getPaneBackgroundColor(), c.paneBorderColor);
        auto& home = addEntry(menu, u"Home");
        const std::vector<WebDocumentNodeMenuEntry*> rows = {&addEntry(menu, u"One", &home),
                                                             &addEntry(menu, u"-", &home),
                                                             &addEntry(menu, u"A row longer than the add row", &home)};
        addEntry(menu, u"About");
        setEntriesLook(menu, c.points, c.lineHeight);

        filetest::TempFolder folder;
        const std::string shot = folder.path("browser.png");
        const std::string homeId = utf8(home.getHTMLId());
        const elementtest::SProbed shown = elementtest::probePublishedPage(
            *site.site, *site.page, folder,
            [&homeId](std::string& html) { html.insert(html.rfind("</body>"), openAndListScript(homeId)); }, shot);
        ASSERT_EQ(shown.problem, "");
        const std::map<std::string, chromiumtest::SBox> boxes = chromiumtest::listedBoxes(shown.dom, "probe");
        wxImage browser;
        ASSERT_TRUE(browser.LoadFile(wxString::FromUTF8(shot), wxBITMAP_TYPE_PNG));

        // The canvas as the editor shows it with the entry selected, drawn
        // from the layout the publishing run made with the same renderer.
        rendertest::Canvas canvas(viewWidth, viewHeight);
        s32 ascent = 0;
        for (s32 layer : {0, 1})
        {
            kem::render::ScopedRenderTarget target(&renderer, canvas.context(), 1.0f, 1.0f, viewWidth, viewHeight, 0, 0,
                                                   nullptr, &home);
            // Every entry's text has the same look.
            ascent = fontAscent(home, renderer);
            SDrawOptions options;
            options.layer = layer;
            site.page->draw(&renderer, options);
        }
        const wxImage drawn = canvas.finish();

        const auto expectSame = [&boxes](const std::string& name, const recti& canvasBox)
        {
            const auto found = boxes.find(name);
            ASSERT_NE(found, boxes.end()) << name << " is not in the page";
            EXPECT_TRUE(chromiumtest::within1px(found->second, canvasBox))
                << name << ": canvas " << chromiumtest::text(canvasBox) << ", browser "
                << chromiumtest::text(found->second);
        };
        expectSame("entry", home.getLayoutRect());
        const auto entryText = boxes.find("entrytext");
        ASSERT_NE(entryText, boxes.end());
        EXPECT_NEAR(entryText->second.y1, lettersTop(home, ascent), 1) << "text of the entry";
        // The pane without the row the editor offers for adding one.
        recti pane = home.getPaneRect();
        pane.y2 -= home.getPaneAddArea().getHeight();
        expectSame("pane", pane);
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const std::string n = std::to_string(i);
            const recti row = rows[i]->getLayoutRect();
            const auto band = boxes.find("row" + n);
            ASSERT_NE(band, boxes.end());
            // The site's row reaches across the pane's inside; the canvas's
            // holds the text, the padding beside it.
            EXPECT_NEAR(band->second.y1, row.y1, 1) << "row " << n << ": canvas " << chromiumtest::text(row)
                                                    << ", browser " << chromiumtest::text(band->second);
            EXPECT_NEAR(band->second.y2, row.y2, 1) << "row " << n << ": canvas " << chromiumtest::text(row)
                                                    << ", browser " << chromiumtest::text(band->second);
            if (rows[i]->isSeparator())
                continue;
            const auto text = boxes.find("text" + n);
            ASSERT_NE(text, boxes.end());
            ASSERT_FALSE(rows[i]->getBlocks().empty());
            EXPECT_NEAR(text->second.x1, row.x1 + rows[i]->getBlocks()[0].x, 1) << "text of row " << n;
            EXPECT_NEAR(text->second.y1, lettersTop(*rows[i], ascent), 1) << "text of row " << n;
        }

        // The separator: the same colour at the line's place in both pictures,
        // and the pane's colour a pixel above it.
        const auto line = boxes.find("line");
        ASSERT_NE(line, boxes.end());
        const int x = static_cast<int>((line->second.x1 + line->second.x2) / 2);
        const int y = static_cast<int>(line->second.y1);
        EXPECT_EQ(hex(rendertest::rgb(drawn, x, y)), hex(rendertest::rgb(browser, x, y))) << "the line at " << x << "," << y;
        EXPECT_EQ(hex(rendertest::rgb(drawn, x, y - 2)), hex(rendertest::rgb(browser, x, y - 2))) << "above the line";
        EXPECT_EQ(hex(rendertest::rgb(browser, x, y)), hex(c.paneBorderColor)) << "the site draws the line";
        if (const char* shots = std::getenv("QF_SHOTS_DIR"))
        {
            const std::string name = std::string(shots) + "/menu-pane-" + std::to_string(c.alignment) + "-" +
                                     std::to_string(c.points) + "pt-" + std::to_string(c.lineHeight);
            drawn.SaveFile(wxString::FromUTF8(name + "-canvas.png"), wxBITMAP_TYPE_PNG);
            browser.SaveFile(wxString::FromUTF8(name + "-chromium.png"), wxBITMAP_TYPE_PNG);
        }
    }
}

} // namespace menupaneoncanvasandinchromiumtest
