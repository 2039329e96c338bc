#pragma once

// The tests that drive a published menu in headless Chromium with a script
// of tests/browser (playwright-core, run by node): a bar of three top-level
// entries on a site's page, "Home" with a pane of "One", a separator line,
// "Products" (with a pane of "Tools") and "Two", "About", a link without a
// pane, and "Contact" with a pane of "Mail"; the page published and the
// script run on it.

#include "elements/BrowserProbe.h"
#include "elements/ElementTestSupport.h"
#include "elements/menu/BrowserMenuEntries.h"
#include "support/ChildProcess.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/ScopedRegistration.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace menutest
{
class BrowserMenuDriven : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::access(chromiumtest::chromiumPath, X_OK) != 0)
            GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
        ASSERT_EQ(::access(QF_BROWSER_DRIVER_DIR "/node_modules/playwright-core/package.json", R_OK), 0)
            << "playwright-core is missing: scripts/install-deps installs it";
        ASSERT_TRUE(wxtest::ensureGui());
        Renderer.emplace(kem::render::globalRendererSlot, &elementtest::browserTestRenderer());
        Site.emplace();
        WebDocumentNodeMenu& menu = addMenu(*Site, 20, 20);
        menu.setSize(400, 38, nullptr);
        Home = &addEntry(menu, u"Home");
        addEntry(menu, u"One", Home, u"one.html");
        addEntry(menu, u"-", Home);
        WebDocumentNodeMenuEntry& products = addEntry(menu, u"Products", Home);
        addEntry(menu, u"Tools", &products, u"tools.html");
        addEntry(menu, u"Two", Home, u"two.html");
        About = &addEntry(menu, u"About", nullptr, u"about.html");
        Contact = &addEntry(menu, u"Contact");
        addEntry(menu, u"Mail", Contact, u"mail.html");
    }

    // Publishes the page, its HTML first given to edit, and runs the driver
    // script with the page's path and the arguments; the driver's output,
    // or what node said when it failed.
    testpeer::SFinished runDriver(const std::string& driver, const std::vector<std::string>& arguments,
                                  const std::function<void(std::string&)>& edit)
    {
        // probePublishedPage looks for the probe the drivers do not use.
        Published = elementtest::probePublishedPage(*Site->site, *Site->page, Folder,
                                                    [&](std::string& html)
                                                    {
                                                        html.insert(html.rfind("</body>"), "<pre id=\"probe\"></pre>\n");
                                                        edit(html);
                                                    });
        if (!Published.problem.empty())
            return {};
        std::vector<std::string> command = {"/usr/bin/node", QF_BROWSER_DRIVER_DIR "/" + driver,
                                            Folder.path("site") + "/index.html"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        testpeer::SFinished run = testpeer::runToEnd(command, std::chrono::seconds(120), Folder.path("node-errors.txt"));
        if (run.exitCode != 0)
            run.out = filetest::readText(Folder.path("node-errors.txt"));
        return run;
    }

    std::optional<ScopedRegistration<kem::render::WebRenderer>> Renderer;
    std::optional<elementtest::SitePage> Site;
    filetest::TempFolder Folder;
    WebDocumentNodeMenuEntry* Home = nullptr;
    WebDocumentNodeMenuEntry* About = nullptr;
    WebDocumentNodeMenuEntry* Contact = nullptr;
    elementtest::SProbed Published;
};
} // namespace menutest
