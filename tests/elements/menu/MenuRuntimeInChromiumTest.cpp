// The runtime script of the navigation menu on a published page in headless
// Chromium: panes open on hover (or only on click), show their rows, close
// on a click elsewhere, stay on screen near the window's right edge, fade in
// fully, and two menus on one page work side by side without taking the
// page's own click handler. Nested panes open beside their row at every
// depth, keep their ancestors open and close the other branches. The click
// that opens a pane never closes it, however slow the page's own handlers.

#include "elements/menu/WebDocumentNodeMenu.h"

#include "elements/BrowserProbe.h"
#include "elements/menu/BrowserMenuEntries.h"
#include "elements/ElementTestSupport.h"
#include "core/text/kemUtf.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace menuruntimeinchromiumtest
{
namespace
{
using menutest::addEntry;

// Set before the menus are made: the page's own click handler and a record
// of every script error.
const char* pageScript = "<script>\n"
                         "window.pageClicks = 0;\n"
                         "window.scriptErrors = [];\n"
                         "document.onclick = function() { window.pageClicks++; };\n"
                         "window.addEventListener('error', function(e) { window.scriptErrors.push(e.message); });\n"
                         "</script>\n";

// Drives both menus with real DOM events and lists what it saw in
// <pre id="probe">, one finding per line.
std::string probeScript(const std::string& first, const std::string& firstEntry, const std::string& second,
                        const std::string& secondEntry)
{
    return "<pre id=\"probe\"></pre>\n<script>\n"
           "const out = [];\n"
           "const wait = (ms) => new Promise((done) => setTimeout(done, ms));\n"
           "const panes = (id) => Array.from(document.querySelectorAll('[id=\"' + id + '_pane\"]'));\n"
           "const shown = (pane) => getComputedStyle(pane).visibility == 'visible' && "
           "getComputedStyle(pane).display != 'none';\n"
           "const fire = (element, type) => element.dispatchEvent(new MouseEvent(type, {bubbles: true}));\n"
           "(async () => {\n"
           "  const a = document.getElementById('" + firstEntry + "');\n"
           "  const b = document.getElementById('" + secondEntry + "');\n"
           "  fire(a, 'mouseover');\n"
           "  const pane = panes('" + first + "')[0];\n"
           "  out.push('hover opens ' + shown(pane));\n"
           "  out.push('links ' + Array.from(pane.querySelectorAll('a')).map((l) => l.getAttribute('href')).join(' '));\n"
           "  out.push('separators ' + pane.querySelectorAll('hr').length);\n"
           "  await wait(300);\n"
           "  fire(document.body, 'click');\n"
           "  out.push('outside click closes ' + !shown(pane));\n"
           "  out.push('page click handler kept ' + (window.pageClicks == 1));\n"
           "  const other = panes('" + second + "')[0];\n"
           "  fire(b, 'mouseover');\n"
           "  out.push('click-only ignores hover ' + !shown(other));\n"
           "  fire(b, 'click');\n"
           "  out.push('click opens ' + shown(other));\n"
           "  // The fade's end, without waiting for the browser's frames.\n"
           "  out.push('fading ' + (other.getAnimations().length == 1));\n"
           "  other.getAnimations().forEach((animation) => animation.finish());\n"
           "  out.push('fade ends opaque ' + getComputedStyle(other).opacity);\n"
           "  const box = other.getBoundingClientRect();\n"
           "  out.push('on screen ' + (box.right <= window.innerWidth - 19 && box.left >= 0));\n"
           "  fire(a, 'mouseover');\n"
           "  out.push('other menu closes the first ' + (!shown(other) && shown(pane)));\n"
           "  await wait(300);\n"
           "  fire(b, 'click');\n"
           "  await wait(300);\n"
           "  fire(b, 'click');\n"
           "  await wait(700);\n"
           "  out.push('second click closes ' + !shown(other));\n"
           "  out.push('errors ' + window.scriptErrors.length);\n"
           "  document.getElementById('probe').textContent = out.join('\\n');\n"
           "})();\n"
           "</script>\n";
}
} // namespace

TEST(MenuRuntimeInBrowser, PanesOpenCloseAndStayOnScreen)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    ASSERT_TRUE(wxtest::ensureGui());
    ScopedRegistration<kem::render::WebRenderer> global(kem::render::globalRendererSlot, &elementtest::browserTestRenderer());
    elementtest::SitePage site;
    auto& first = site.add<WebDocumentNodeMenu>(ElementType::Menu);
    first.setPosition(20, 20, nullptr);
    auto& home = addEntry(first, u"Home");
    addEntry(first, u"One", &home, u"one.html");
    addEntry(first, u"-", &home);
    addEntry(first, u"Two", &home, u"two.html");
    addEntry(first, u"About");

    // Near the right edge of an 800 pixel window, opened by clicks, fading.
    auto& second = site.add<WebDocumentNodeMenu>(ElementType::Menu);
    second.setPosition(600, 20, nullptr);
    second.setSize(190, 38, nullptr);
    second.setOpenMode(WebDocumentNodeMenu::EOM_CLICK);
    second.setAnimations(true, true, false);
    auto& products = addEntry(second, u"Products");
    addEntry(second, u"A rather long row of the second menu", &products, u"long.html");

    filetest::TempFolder folder;
    const std::string ids[] = {utf8(first.getHTMLId()), utf8(home.getHTMLId()), utf8(second.getHTMLId()),
                               utf8(products.getHTMLId())};
    const elementtest::SProbed shown = elementtest::probePublishedPage(
        *site.site, *site.page, folder,
        [&ids](std::string& html)
        {
            html.insert(html.find('>', html.find("<body")) + 1, pageScript);
            html.insert(html.rfind("</body>"), probeScript(ids[0], ids[1], ids[2], ids[3]));
        });
    ASSERT_EQ(shown.problem, "");
    EXPECT_EQ(shown.probe,
              "hover opens true\n"
              "links one.html javascript:void(0); two.html\n"
              "separators 1\n"
              "outside click closes true\n"
              "page click handler kept true\n"
              "click-only ignores hover true\n"
              "click opens true\n"
              "fading true\n"
              "fade ends opaque 1\n"
              "on screen true\n"
              "other menu closes the first true\n"
              "second click closes true\n"
              "errors 0")
        << shown.html;
}

namespace
{
// Hovers down a menu four panes deep, then across to a row without a pane
// and to a sibling branch, listing after each step the panes shown (each
// named by the row it opens from) and where each nested pane sits.
std::string nestedProbeScript(const std::string& menu, const std::string& topEntry)
{
    return "<pre id=\"probe\"></pre>\n<script>\n"
           "const out = [];\n"
           "console.error = (message) => window.scriptErrors.push(String(message));\n"
           "const panes = Array.from(document.querySelectorAll('[id=\"" + menu + "_pane\"]'));\n"
           "const shown = (pane) => getComputedStyle(pane).visibility == 'visible' && "
           "getComputedStyle(pane).display != 'none';\n"
           "const fire = (element, type) => element.dispatchEvent(new MouseEvent(type, {bubbles: true}));\n"
           "const row = (text) => Array.from(document.querySelectorAll('[id=\"" + menu + "_entry\"]'))"
           ".find((entry) => entry.textContent.trim().startsWith(text));\n"
           "const name = (pane) => pane.qfdRow ? pane.qfdRow.textContent.trim().replace(/\\W+$/, '') : 'top';\n"
           "const visible = () => out.push('shown ' + panes.filter(shown).map(name).join(' '));\n"
           "const onScreen = (box) => box.left >= 0 && box.top >= 0 && box.right <= window.innerWidth && "
           "box.bottom <= window.innerHeight;\n"
           "const place = (text) => {\n"
           "  const r = row(text);\n"
           "  const pane = panes.find((p) => p.qfdRow == r);\n"
           "  const box = pane.getBoundingClientRect();\n"
           "  const rowBox = r.getBoundingClientRect();\n"
           "  const parent = r.closest('[id=\"" + menu + "_pane\"]').getBoundingClientRect();\n"
           "  const side = Math.abs(box.left - parent.right) < 1 ? 'right' : "
           "Math.abs(box.right - parent.left) < 1 ? 'left' : 'apart';\n"
           "  out.push(text + ' opens ' + side + (Math.abs(box.top - rowBox.top) < 2 ? ' level with its row' : "
           "' off its row') + (onScreen(box) ? ' on screen' : ' off screen'));\n"
           "};\n"
           "fire(document.getElementById('" + topEntry + "'), 'mouseover');\n"
           "for (const text of ['Products', 'Tools', 'Hammers']) { fire(row(text), 'mouseover'); place(text); }\n"
           "visible();\n"
           "fire(row('Saws'), 'mouseover');\n"
           "visible();\n"
           "fire(row('Tools'), 'mouseover');\n"
           "fire(row('Hammers'), 'mouseover');\n"
           "fire(row('Services'), 'mouseover');\n"
           "visible();\n"
           "fire(row('About'), 'mouseover');\n"
           "visible();\n"
           "out.push('errors ' + window.scriptErrors.join(' | '));\n"
           "document.getElementById('probe').textContent = out.join('\\n');\n"
           "</script>\n";
}
} // namespace

TEST(MenuRuntimeInBrowser, NestedPanesOpenBesideTheirRowAtEveryDepth)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    ASSERT_TRUE(wxtest::ensureGui());
    ScopedRegistration<kem::render::WebRenderer> global(kem::render::globalRendererSlot, &elementtest::browserTestRenderer());
    struct SCase
    {
        kem::s32 left;
        // The side of its parent pane each of the three nested panes opens on.
        const char* sides[3];
    };
    // Near the window's right edge the deeper panes open on the left.
    const SCase cases[] = {{20, {"right", "right", "right"}}, {560, {"right", "left", "left"}}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.left);
        elementtest::SitePage site;
        auto& menu = site.add<WebDocumentNodeMenu>(ElementType::Menu);
        menu.setPosition(c.left, 20, nullptr);
        menu.setSize(200, 38, nullptr);
        auto& home = addEntry(menu, u"Home");
        auto& products = addEntry(menu, u"Products", &home);
        auto& services = addEntry(menu, u"Services", &home);
        addEntry(menu, u"About", &home, u"about.html");
        auto& tools = addEntry(menu, u"Tools", &products);
        addEntry(menu, u"Paint", &products, u"paint.html");
        auto& hammers = addEntry(menu, u"Hammers", &tools);
        addEntry(menu, u"Saws", &tools, u"saws.html");
        addEntry(menu, u"Claw hammer", &hammers, u"claw.html");
        addEntry(menu, u"Web design", &services, u"web.html");

        filetest::TempFolder folder;
        const std::string ids[] = {utf8(menu.getHTMLId()), utf8(home.getHTMLId())};
        const elementtest::SProbed shown = elementtest::probePublishedPage(
            *site.site, *site.page, folder,
            [&ids](std::string& html)
            {
                html.insert(html.find('>', html.find("<body")) + 1, pageScript);
                html.insert(html.rfind("</body>"), nestedProbeScript(ids[0], ids[1]));
            });
        ASSERT_EQ(shown.problem, "");
        std::string expected;
        const char* rows[] = {"Products", "Tools", "Hammers"};
        for (int i = 0; i < 3; ++i)
            expected += std::string(rows[i]) + " opens " + c.sides[i] + " level with its row on screen\n";
        expected += "shown top Products Tools Hammers\n"
                    "shown top Products Tools\n"
                    "shown top Services\n"
                    "shown top\n"
                    "errors ";
        EXPECT_EQ(shown.probe, expected) << shown.html;
    }
}


namespace
{
// The page's own click handler, between the menu's and the document's, is
// slow (as any handler is on a busy machine): it returns only once 300 ms
// have passed. Lists whether the click on the entry left its pane open, and
// whether a click on a row of a nested pane left both panes open.
std::string slowPageProbeScript(const std::string& menu, const std::string& topEntry)
{
    return "<pre id=\"probe\"></pre>\n<script>\n"
           "document.body.addEventListener('click', () => {\n"
           "  const start = Date.now();\n"
           "  while (Date.now() - start < 300) {}\n"
           "});\n"
           "const shown = (pane) => getComputedStyle(pane).visibility == 'visible' && "
           "getComputedStyle(pane).display != 'none';\n"
           "const panes = Array.from(document.querySelectorAll('[id=\"" + menu + "_pane\"]'));\n"
           "document.getElementById('" + topEntry + "').dispatchEvent(new MouseEvent('click', {bubbles: true}));\n"
           "const out = ['click opens ' + panes.filter(shown).length];\n"
           "const row = Array.from(document.querySelectorAll('[id=\"" + menu + "_entry\"]'))"
           ".find((entry) => entry.textContent.trim().startsWith('Products'));\n"
           "row.dispatchEvent(new MouseEvent('click', {bubbles: true}));\n"
           "out.push('row click opens ' + panes.filter(shown).length);\n"
           "document.getElementById('probe').textContent = out.join('\\n');\n"
           "</script>\n";
}
} // namespace

// However long the page takes to pass a click on, the click that opened a
// pane does not count as a click outside the menu.
TEST(MenuRuntimeInBrowser, TheOpeningClickKeepsThePaneOpenOnASlowPage)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    ASSERT_TRUE(wxtest::ensureGui());
    ScopedRegistration<kem::render::WebRenderer> global(kem::render::globalRendererSlot, &elementtest::browserTestRenderer());
    elementtest::SitePage site;
    auto& menu = menutest::addMenu(site, 20, 20);
    menu.setOpenMode(WebDocumentNodeMenu::EOM_CLICK);
    auto& home = addEntry(menu, u"Home");
    auto& products = addEntry(menu, u"Products", &home);
    addEntry(menu, u"Tools", &products, u"tools.html");

    filetest::TempFolder folder;
    const std::string ids[] = {utf8(menu.getHTMLId()), utf8(home.getHTMLId())};
    const elementtest::SProbed shown = elementtest::probePublishedPage(
        *site.site, *site.page, folder,
        [&ids](std::string& html) { html.insert(html.rfind("</body>"), slowPageProbeScript(ids[0], ids[1])); });
    ASSERT_EQ(shown.problem, "");
    EXPECT_EQ(shown.probe, "click opens 1\nrow click opens 2") << shown.html;
}

} // namespace menuruntimeinchromiumtest
