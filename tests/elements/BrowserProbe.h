#pragma once

// A published page opened in headless Chromium with a probe script of the
// test's: the script writes what it finds into <pre id="probe">, and the
// test reads that text back.

#include "core/text/kemUtf.h"
#include "model/element/SDrawOptions.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "support/ChildProcess.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/wx/ToolkitRenderer.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace elementtest
{
// The toolkit's renderer, for a publishing run to measure with as the program
// does (register it as the global renderer). Made once.
inline kem::render::WebRendererWxWidgets& browserTestRenderer()
{
    return wxtest::toolkitRenderer();
}

struct SProbed
{
    // Empty when the probe's text was read; else what went wrong.
    std::string problem;
    std::string probe;
    // The page as the browser opened it.
    std::string html;
    // The page as the browser held it after its scripts ran.
    std::string dom;
};

// With QF_SHOTS_DIR set: the page as the canvas draws it (name-canvas.png)
// and the published file as Chromium shows it (name-chromium.png), side by
// side for a reviewer, with a line each in captions.txt when a caption is
// given. Nothing otherwise.
inline void keepCanvasAndBrowserShots(Diagram& page, kem::render::WebRendererWxWidgets& renderer,
                                      const std::string& file, const filetest::TempFolder& folder,
                                      const std::string& name, int width, int height, const std::string& caption = "")
{
    const char* shots = std::getenv("QF_SHOTS_DIR");
    if (!shots)
        return;
    rendertest::Canvas canvas(width, height);
    {
        auto target = kem::render::ScopedRenderBegin::onDC(&renderer, canvas.context(), 1.0f, width, height, false);
        SDrawOptions options;
        page.draw(&renderer, options);
    }
    canvas.finish().SaveFile(wxString::FromUTF8(std::string(shots) + "/" + name + "-canvas.png"), wxBITMAP_TYPE_PNG);
    testpeer::runToEnd({chromiumtest::chromiumPath, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                        "--user-data-dir=" + folder.path("shot-profile"),
                        "--window-size=" + std::to_string(width) + "," + std::to_string(height),
                        "--screenshot=" + std::string(shots) + "/" + name + "-chromium.png", "file://" + file},
                       std::chrono::seconds(60));
    if (!caption.empty())
        std::ofstream(std::string(shots) + "/captions.txt", std::ios::app)
            << name << "-canvas.png: " << caption << ", as the canvas draws it\n"
            << name << "-chromium.png: " << caption << ", as Chromium shows the published page\n";
}

// Publishes page, lets edit change the page's HTML (insert the probe), and
// opens it in a window of 800 x 600; with a screenshotPath, the window as the
// browser shows it after the page's scripts ran is saved there as a PNG.
inline SProbed probePublishedPage(WebDocument& site, Diagram& page, const filetest::TempFolder& folder,
                                  const std::function<void(std::string&)>& edit,
                                  const std::string& screenshotPath = "")
{
    SProbed out;
    auto publishing = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(&site, folder.wide("site").c_str(), &page, false, false, nullptr));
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
    std::vector<std::string> extraArguments;
    if (!screenshotPath.empty())
        extraArguments.push_back("--screenshot=" + screenshotPath);
    const chromiumtest::SDomDump run =
        chromiumtest::dumpDom(folder.path(), file, folder.path("chromium-errors.txt"), 800, 600, extraArguments);
    if (!run.exitedCleanly())
    {
        out.problem = "the browser failed: " + filetest::readText(folder.path("chromium-errors.txt"));
        return out;
    }
    out.dom = run.dom;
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
