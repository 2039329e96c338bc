// The published CSS against a real browser: headless Chromium renders a page
// written from the elements' CSS, and every element must lie where the
// canvas layout put it.

#include "PageElementTestSupport.h"
#include "PageTestSupport.h"
#include "core/IAttributes.h"
#include "core/kemUtf.h"
#include "model/SAttributeOptions.h"
#include "model/WebDocumentNode.h"
#include "model/WebDocumentTextNode.h"
#include "model/WebSitePublisher.h"
#include "support/FileTestSupport.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using kem::s32;
using kem::io::IAttributes;

namespace
{
const char* const chromiumPath = "/usr/bin/chromium";

WebDocumentNode* element(WebDocumentNode* parent, const std::function<void(IAttributes&)>& fill)
{
    WebDocumentNode* node = addNode(parent);
    readFileForm(*node, fill);
    return node;
}

std::string utf8(const kem::core::stringw& text)
{
    return kem::core::wideToUtf8(text).c_str();
}

// Each element as a division with its id and inline style, children inside.
void writeElement(WebDocumentNode& node, WebSitePublisher& publisher, std::string& html,
                  std::vector<WebDocumentNode*>& written)
{
    const kem::core::stringc css = node.writeCSSBoxStyle(&publisher, false);
    html += "<div id=\"" + utf8(node.getHTMLId()) + "\" style=\"" + std::string(css.c_str(), css.size()) + "\">";
    written.push_back(&node);
    for (WebHierarchicalElement* child : node.getChildren())
        if (child->isOfType(ElementType::DocumentNode))
            writeElement(*static_cast<WebDocumentNode*>(child), publisher, html, written);
    html += "</div>\n";
}

// There is no page writer yet: the smallest shell around the elements, and a
// script that lists every element's rectangle as the browser laid it out.
std::string pageHtml(TestPage& page, std::vector<WebDocumentNode*>& written)
{
    auto publisher =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
    std::string body;
    for (WebHierarchicalElement* child : page.getChildren())
        if (child->isOfType(ElementType::DocumentNode))
            writeElement(*static_cast<WebDocumentNode*>(child), *publisher, body, written);
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>body { margin:0; }</style></head><body>\n" +
           body +
           "<pre id=\"rects\"></pre>\n"
           "<script>\n"
           "var lines = [];\n"
           "for (const e of document.querySelectorAll('div[id]')) {\n"
           "  const r = e.getBoundingClientRect();\n"
           "  lines.push(e.id + ' ' + r.left + ' ' + r.top + ' ' + r.right + ' ' + r.bottom);\n"
           "}\n"
           "document.getElementById('rects').textContent = lines.join('\\n');\n"
           "</script>\n</body></html>\n";
}

struct SRun
{
    bool started = false;
    bool finished = false;
    int status = -1;
    std::string out;
};

// Runs the browser on the file with a fresh profile and home folder inside
// `folder`; its standard output is the DOM after the page's script ran.
SRun dumpDom(const filetest::TempFolder& folder, const std::string& htmlPath)
{
    SRun run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return run;
    const std::string profile = "--user-data-dir=" + folder.path("profile");
    const std::string url = "file://" + htmlPath;
    std::vector<std::string> arguments = {chromiumPath,
                                          "--headless",
                                          "--no-sandbox",
                                          "--disable-gpu",
                                          "--disable-background-networking",
                                          "--disable-component-update",
                                          "--no-first-run",
                                          "--disable-quic",
                                          "--disable-sync",
                                          profile,
                                          "--window-size=800,600",
                                          "--virtual-time-budget=5000",
                                          "--dump-dom",
                                          url};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string home = folder.path("home");
    const std::string errors = folder.path("chromium-errors.txt");

    const pid_t pid = ::fork();
    if (pid < 0)
        return run;
    if (pid == 0)
    {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        const int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (errorFile >= 0)
            ::dup2(errorFile, STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::setenv("HOME", home.c_str(), 1);
        ::execv(chromiumPath, argv.data());
        ::_exit(127);
    }
    run.started = true;
    ::close(pipeEnds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    char buffer[4096];
    for (;;)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            break;
        const ssize_t count = ::read(pipeEnds[0], buffer, sizeof(buffer));
        if (count <= 0)
        {
            run.finished = true;
            break;
        }
        run.out.append(buffer, static_cast<size_t>(count));
    }
    ::close(pipeEnds[0]);
    if (!run.finished)
        ::kill(pid, SIGKILL);
    ::waitpid(pid, &run.status, 0);
    return run;
}

// The text of the <pre> element with the id in the dumped DOM.
std::string elementText(const std::string& dom, const std::string& id)
{
    const std::string open = "<pre id=\"" + id + "\">";
    const size_t begin = dom.find(open);
    if (begin == std::string::npos)
        return std::string();
    const size_t end = dom.find("</pre>", begin);
    return dom.substr(begin + open.size(), end - begin - open.size());
}

// id -> "x1 y1 x2 y2" from the script's list in the dumped DOM.
std::map<std::string, std::string> browserRects(const std::string& dom)
{
    std::map<std::string, std::string> rects;
    std::istringstream lines(elementText(dom, "rects"));
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream fields(line);
        std::string id;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (fields >> id >> x1 >> y1 >> x2 >> y2)
        {
            std::ostringstream rect;
            rect << x1 << " " << y1 << " " << x2 << " " << y2;
            rects[id] = rect.str();
        }
    }
    return rects;
}

std::string canvasRect(const WebDocumentNode& node)
{
    const kem::core::recti r = node.getLayoutRect();
    return std::to_string(r.x1) + " " + std::to_string(r.y1) + " " + std::to_string(r.x2) + " " + std::to_string(r.y2);
}
} // namespace

TEST(PublishedLayout, ChromiumPutsTheElementsWhereTheCanvasDoes)
{
    ASSERT_EQ(::access(chromiumPath, X_OK), 0) << chromiumPath << " is missing: scripts/install-deps installs it";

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
                a.addPosition("Position", {25, 25});
                a.addBool("PositionXIsInPercent", true);
                a.addBool("PositionYIsInPercent", true);
                a.addPosition("Size", {25, 20});
                a.addBool("SizeAbsoluteXIsInPercent", true);
            });
    WebDocumentNode* box = element(container,
                                   [](IAttributes& a)
                                   {
                                       a.addInt("BorderMode", 3);
                                       a.addInt("BorderWidth", 3);
                                       a.addPosition("Position", {250, 150});
                                       a.addPosition("Size", {120, 100});
                                   });
    element(box, [](IAttributes& a) { a.addInt("PositionType", WebDocumentNode::EPT_FILL); });

    kem::test::RecordingRenderer renderer;
    layOut(renderer, *page, 800, 600, true);

    filetest::TempFolder folder;
    std::vector<WebDocumentNode*> written;
    const std::string htmlPath = folder.path("page.html");
    filetest::writeText(htmlPath, pageHtml(*page, written));

    const SRun run = dumpDom(folder, htmlPath);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.finished) << "no answer within 90 s";
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << "status " << run.status << ":\n"
        << filetest::readText(folder.path("chromium-errors.txt"));

    const std::map<std::string, std::string> rects = browserRects(run.out);
    ASSERT_EQ(rects.size(), written.size()) << run.out;
    for (WebDocumentNode* node : written)
    {
        const std::string id = utf8(node->getHTMLId());
        const auto found = rects.find(id);
        ASSERT_NE(found, rects.end()) << id;
        EXPECT_EQ(found->second, canvasRect(*node))
            << id << " " << std::string(node->writeCSSBoxStyle(nullptr, false).c_str());
    }
}

// The text element's extra CSS, published, as the browser reads it: what
// would end the style attribute stays inside it, and a character beyond
// Latin-1 arrives whole.
TEST(PublishedLayout, TextElementsExtraCssStaysInItsStyleAttribute)
{
    ASSERT_EQ(::access(chromiumPath, X_OK), 0) << chromiumPath << " is missing: scripts/install-deps installs it";

    pagetest::SSite site;
    Diagram* page = site.addPage(nullptr, u"index.html");
    auto* text = new WebDocumentTextNode(page);
    text->drop();
    text->insertText(u"hover me", 0, nullptr);
    readFileForm(*text, [](IAttributes& a)
                 { a.addStringW("AdditionalCSSStyle", u"--arrow:\u2192; color:red;\" onmouseover=\"alert(1)"); });
    pagetest::layOutForPublishing(*page);
    std::string html = pagetest::writeToMemory(*page).html;
    const std::string id = utf8(text->getHTMLId());
    const size_t bodyEnd = html.rfind("</body>");
    ASSERT_NE(bodyEnd, std::string::npos) << html;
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
    const SRun run = dumpDom(folder, htmlPath);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.finished) << "no answer within 90 s";
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << "status " << run.status << ":\n"
        << filetest::readText(folder.path("chromium-errors.txt"));
    EXPECT_EQ(elementText(run.out, "probe"), "0 \xE2\x86\x92") << html;
}
