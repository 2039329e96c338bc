#pragma once

// A published page opened in headless Chromium with a probe script of the
// test's: the script writes what it finds into <pre id="probe">, and the
// test reads that text back.

#include "core/kemUtf.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/RendererTestSupport.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"

#include <functional>
#include <string>

namespace elementtest
{
// The toolkit's renderer, for a publishing run to measure with as the program
// does (register it as the global renderer). Made once.
inline kem::render::WebRendererWxWidgets& browserTestRenderer()
{
    static auto* renderer = []
    {
        wxtest::ensureGui();
        return new kem::render::WebRendererWxWidgets();
    }();
    return *renderer;
}

struct SProbed
{
    // Empty when the probe's text was read; else what went wrong.
    std::string problem;
    std::string probe;
    // The page as the browser opened it.
    std::string html;
};

// Publishes page (in a window of 800 x 600), lets edit change the page's
// HTML (insert the probe), and opens it.
inline SProbed probePublishedPage(WebDocument& site, Diagram& page, const filetest::TempFolder& folder,
                                  const std::function<void(std::string&)>& edit)
{
    SProbed out;
    auto publishing = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(&site, folder.wide("site").c_str(), &page, false, false, nullptr));
    publishing->setViewSize(800, 600);
    const std::string file = kem::core::wideToUtf8(publishing->publish()).c_str();
    UndoManager::destroyInstance();
    if (file.empty())
    {
        out.problem = "the page was not published";
        return out;
    }
    out.html = filetest::readText(file);
    edit(out.html);
    filetest::writeText(file, out.html);
    const chromiumtest::SDomDump run =
        chromiumtest::dumpDom(folder.path(), file, folder.path("chromium-errors.txt"), 800, 600);
    if (!run.exitedCleanly())
    {
        out.problem = "the browser failed: " + filetest::readText(folder.path("chromium-errors.txt"));
        return out;
    }
    const std::string open = "<pre id=\"probe\">";
    const size_t begin = run.dom.find(open);
    if (begin == std::string::npos)
    {
        out.problem = "no probe in " + run.dom;
        return out;
    }
    const size_t end = run.dom.find("</pre>", begin);
    out.probe = run.dom.substr(begin + open.size(), end - begin - open.size());
    return out;
}
} // namespace elementtest
