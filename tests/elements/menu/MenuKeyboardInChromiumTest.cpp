// A published menu used from the keyboard in headless Chromium, with real
// key presses: Enter or Space on a top-level entry opens its pane and puts
// the focus on its first row, Tab walks the rows (not the separator lines)
// and on to the next entry, a row with a pane of its own opens it, Escape
// closes the innermost pane and gives the focus back to what opened it, and
// the focus leaving the menu closes it; the mouse works as before.

#include "elements/menu/WebDocumentNodeMenu.h"

#include "elements/BrowserProbe.h"
#include "elements/ElementTestSupport.h"
#include "elements/menu/BrowserMenuEntries.h"
#include "support/ChildProcess.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace menukeyboardinchromiumtest
{
using menutest::addEntry;

TEST(MenuKeyboardInBrowser, PanesOpenAndCloseFromTheKeyboardAndFocusFollows)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    const std::string driver = QF_BROWSER_DRIVER_DIR "/menu-keys.js";
    ASSERT_EQ(::access(QF_BROWSER_DRIVER_DIR "/node_modules/playwright-core/package.json", R_OK), 0)
        << "playwright-core is missing: scripts/install-deps installs it";
    ASSERT_TRUE(wxtest::ensureGui());
    ScopedRegistration<kem::render::WebRenderer> global(kem::render::globalRendererSlot,
                                                        &elementtest::browserTestRenderer());
    elementtest::SitePage site;
    auto& menu = menutest::addMenu(site, 20, 20);
    menu.setSize(400, 38, nullptr);
    auto& home = addEntry(menu, u"Home");
    addEntry(menu, u"One", &home, u"one.html");
    addEntry(menu, u"-", &home);
    auto& products = addEntry(menu, u"Products", &home);
    addEntry(menu, u"Tools", &products, u"tools.html");
    addEntry(menu, u"Two", &home, u"two.html");
    auto& about = addEntry(menu, u"About", nullptr, u"about.html");
    auto& contact = addEntry(menu, u"Contact");
    addEntry(menu, u"Mail", &contact, u"mail.html");

    filetest::TempFolder folder;
    const std::string ids[] = {utf8(home.getHTMLId()), utf8(about.getHTMLId()), utf8(contact.getHTMLId())};
    // A field after the menu, for the focus to move on to.
    const elementtest::SProbed published = elementtest::probePublishedPage(
        *site.site, *site.page, folder,
        [](std::string& html) { html.insert(html.rfind("</body>"), "<pre id=\"probe\"></pre><input id=\"after\">\n"); });
    ASSERT_EQ(published.problem, "");
    const std::string page = folder.path("site") + "/index.html";
    const testpeer::SFinished run = testpeer::runToEnd({"/usr/bin/node", driver, page, ids[0], ids[1], ids[2], "after"},
                                                       std::chrono::seconds(120), folder.path("node-errors.txt"));
    ASSERT_EQ(run.exitCode, 0) << filetest::readText(folder.path("node-errors.txt"));
    const std::string h = ids[0];
    const std::string a = ids[1];
    const std::string c = ids[2];
    EXPECT_EQ(run.out,
              "Tab: focus " + h + ", panes [], expanded false null false\n"
              "Enter opens: focus \"One\", panes [One], expanded true null false\n"
              "Tab skips the line: focus \"Products\", panes [One], expanded true null false\n"
              "Enter on a row with a pane: focus \"Tools\", panes [One Tools], expanded true null false\n"
              "Escape: focus \"Products\", panes [One], expanded true null false\n"
              "Escape again: focus " + h + ", panes [], expanded false null false\n"
              "Space opens: focus \"One\", panes [One], expanded true null false\n"
              "Tab past the last row: focus " + a + ", panes [], expanded false null false\n"
              "Tab, Enter: focus \"Mail\", panes [Mail], expanded false null true\n"
              "Tab out of the menu: focus after, panes [], expanded false null false\n"
              "hover: focus after, panes [One], expanded true null false\n"
              "click elsewhere: focus BODY, panes [], expanded false null false\n"
              "hover and click: focus " + c + ", panes [Mail], expanded false null true\n"
              "errors \n")
        << published.html;
}

} // namespace menukeyboardinchromiumtest
