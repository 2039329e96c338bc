#pragma once

// Debian's Chromium run headless on a local file, each page as in a fresh
// profile, the DOM read back after the page's scripts ran (as --dump-dom).
// Outside hosts are never looked up. A page's own script can list the boxes
// the browser laid out in it.

#include "core/kemGeometry.h"
#include "support/ChildProcess.h"
#include "support/SharedChromium.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace chromiumtest
{
inline const char* const chromiumPath = "/usr/bin/chromium";

struct SDomDump
{
    bool started = false;
    // The output ended within the time limit (else the browser was stopped).
    bool finished = false;
    // The exit code; -1 when it was stopped or killed by a signal.
    int status = -1;
    std::string dom;

    bool exitedCleanly() const { return finished && status == 0; }
};

// Opens the file at htmlPath (or the http:// address it is) in a browser of
// its own, with a fresh profile and home folder in folder, its messages in
// errorsPath; for flags the shared browser does not take.
inline SDomDump dumpDomInOwnBrowser(const std::string& folder, const std::string& htmlPath,
                                    const std::string& errorsPath, int width, int height,
                                    const std::vector<std::string>& extraArguments)
{
    std::vector<std::string> arguments = SharedChromium::headlessArguments(folder + "/profile");
    arguments.insert(arguments.end(), {"--window-size=" + std::to_string(width) + "," + std::to_string(height),
                                       "--virtual-time-budget=5000", "--dump-dom"});
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    arguments.push_back(htmlPath.rfind("http://", 0) == 0 ? htmlPath : "file://" + htmlPath);
    testpeer::ChildProcess browser(arguments, errorsPath, {{"HOME", folder + "/home"}});
    SDomDump run;
    run.started = browser.started();
    if (!run.started)
        return run;
    const auto limit = std::chrono::seconds(90);
    run.dom = browser.read(limit);
    run.finished = browser.outputEnded();
    run.status = run.finished ? browser.wait(limit) : -1;
    return run;
}

// Opens the file at htmlPath (or the http:// address it is) in a window of
// width x height as --dump-dom does in a fresh profile, and answers the DOM
// after the page's timers ran for 5 s of virtual time. extraArguments are
// browser flags; --screenshot=<file> saves the window too. The pages share
// one browser per set of flags (SharedChromium), except with flags that make
// the browser log, which the test then reads from errorsPath; what went wrong
// is written there. folder is the test's own, for a browser of the page's own.
inline SDomDump dumpDom(const std::string& folder, const std::string& htmlPath, const std::string& errorsPath,
                        int width, int height, const std::vector<std::string>& extraArguments = {})
{
    std::vector<std::string> browserFlags;
    std::string picturePath;
    for (const std::string& argument : extraArguments)
        if (argument.rfind("--screenshot=", 0) == 0)
            picturePath = argument.substr(std::string("--screenshot=").size());
        else if (argument == "--allow-file-access-from-files" || argument.rfind("--autoplay-policy=", 0) == 0)
            browserFlags.push_back(argument);
        else
            return dumpDomInOwnBrowser(folder, htmlPath, errorsPath, width, height, extraArguments);
    const std::string address = htmlPath.rfind("http://", 0) == 0 ? htmlPath : "file://" + htmlPath;
    const SharedChromium::SPage page =
        SharedChromium::withFlags(browserFlags).open(address, width, height, 5000, picturePath);
    std::ofstream(errorsPath) << page.problem;
    SDomDump run;
    run.started = true;
    run.finished = page.problem.empty();
    run.status = run.finished ? 0 : -1;
    run.dom = page.dom;
    return run;
}

// The page at htmlPath as the browser shows it in a window of width x
// height, saved as a PNG at picturePath; false when no picture came.
inline bool screenshot(const std::string& folder, const std::string& htmlPath, const std::string& picturePath,
                       const std::string& errorsPath, int width, int height)
{
    const SDomDump run = dumpDom(folder, htmlPath, errorsPath, width, height, {"--screenshot=" + picturePath});
    std::ifstream picture(picturePath, std::ios::binary | std::ios::ate);
    return run.finished && picture && picture.tellg() > 0;
}

// The items as the elements of a script's array literal: 'a', 'b' (items
// that need no escaping, such as element ids).
inline std::string scriptStringList(const std::vector<std::string>& items)
{
    std::string list;
    for (const std::string& item : items)
        list += (list.empty() ? "'" : ", '") + item + "'";
    return list;
}

// A script for a page's head that, once the page has loaded, lists the box
// of every element with an id as the browser laid it out, and the window's
// inner size as "window", in a <pre id="boxes"> it appends to the body
// afterwards.
inline std::string boxListingScript()
{
    return "<script>\n"
           "window.addEventListener('load', function () {\n"
           "  const lines = [];\n"
           "  for (const e of document.querySelectorAll('[id]')) {\n"
           "    const r = e.getBoundingClientRect();\n"
           "    lines.push(e.id + ' ' + r.left + ' ' + r.top + ' ' + r.right + ' ' + r.bottom);\n"
           "  }\n"
           "  lines.push('window 0 0 ' + window.innerWidth + ' ' + window.innerHeight);\n"
           "  const out = document.createElement('pre');\n"
           "  out.id = 'boxes';\n"
           "  out.textContent = lines.join('\\n');\n"
           "  document.body.appendChild(out);\n"
           "});\n"
           "</script>\n";
}

// After the page and its media have loaded, "media" lists each audio and
// video element's current source, ready state, error and (video) size, the
// resources that failed to load, and whether any script of the user's set
// the flag the hostile texts try to set.
inline const char* const mediaReportScript = R"(<script>
const qfFailed = [];
window.addEventListener('error', function (e) {
  qfFailed.push(e.target && e.target.tagName ? e.target.tagName + ' ' + (e.target.currentSrc || e.target.src) : e.message);
}, true);
window.addEventListener('load', function () {
  const media = Array.from(document.querySelectorAll('audio, video'));
  let waiting = media.length;
  function report() {
    const lines = [];
    for (const m of media) {
      let line = m.id + ' src=' + m.currentSrc.split('/').pop() + ' ready=' + m.readyState + ' error=' + (m.error ? m.error.code : 0);
      if (m.tagName === 'VIDEO') line += ' size=' + m.videoWidth + 'x' + m.videoHeight;
      lines.push(line);
    }
    lines.push('failed=' + qfFailed.join(';'));
    lines.push('pwned=' + (window.qfPwned ? 'yes' : 'no'));
    const out = document.createElement('pre');
    out.id = 'media';
    out.textContent = lines.join('\n');
    document.body.appendChild(out);
  }
  function one() { if (--waiting === 0) report(); }
  if (!waiting) report();
  for (const m of media) {
    if (m.readyState >= 1 || m.error) one();
    else { m.addEventListener('loadedmetadata', one, {once: true}); m.addEventListener('error', one, {once: true}); }
  }
});
</script>
)";

// "id" -> the rest of its line from the report, and "failed", "pwned".
inline std::map<std::string, std::string> mediaReport(const std::string& dom)
{
    std::map<std::string, std::string> report;
    const std::string open = "<pre id=\"media\">";
    const size_t begin = dom.find(open);
    if (begin == std::string::npos)
        return report;
    const size_t end = dom.find("</pre>", begin);
    std::istringstream lines(dom.substr(begin + open.size(), end - begin - open.size()));
    for (std::string line; std::getline(lines, line);)
    {
        const size_t space = line.find_first_of(" =");
        report[line.substr(0, space)] = line.substr(space + 1);
    }
    return report;
}

struct SBox
{
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

// id -> box from the list boxListingScript left in a dumped DOM (or a list
// of the same form in the <pre> with id listId).
inline std::map<std::string, SBox> listedBoxes(const std::string& dom, const std::string& listId = "boxes")
{
    std::map<std::string, SBox> boxes;
    const std::string open = "<pre id=\"" + listId + "\">";
    const size_t begin = dom.find(open);
    if (begin == std::string::npos)
        return boxes;
    const size_t end = dom.find("</pre>", begin);
    std::istringstream lines(dom.substr(begin + open.size(), end - begin - open.size()));
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream fields(line);
        std::string id;
        SBox box;
        if (fields >> id >> box.x1 >> box.y1 >> box.x2 >> box.y2)
            boxes[id] = box;
    }
    return boxes;
}

inline std::string text(const kem::core::recti& r)
{
    return std::to_string(r.x1) + " " + std::to_string(r.y1) + " " + std::to_string(r.x2) + " " + std::to_string(r.y2);
}

inline std::string text(const SBox& b)
{
    std::ostringstream out;
    out << b.x1 << " " << b.y1 << " " << b.x2 << " " << b.y2;
    return out.str();
}

// The browser's box lies where the canvas put it, each edge within a pixel.
inline bool within1px(const SBox& browser, const kem::core::recti& canvas)
{
    return std::abs(browser.x1 - canvas.x1) <= 1 && std::abs(browser.y1 - canvas.y1) <= 1 &&
           std::abs(browser.x2 - canvas.x2) <= 1 && std::abs(browser.y2 - canvas.y2) <= 1;
}
// The boxes of the page at pagePath, which lists them (boxListingScript), as
// the browser lays it out in a view width pixels wide and height high, the
// view's own inside as "window"; with shotPath, the window's picture is kept
// there. A browser window is never narrower than 500 pixels: the page is
// shown in a frame of that size at the top left of a page of the test's
// (the frame's width is what the page's media queries see), which copies
// the frame's list out. Empty when the browser did not show it (what went
// wrong is in chromium-errors.txt in folder).
inline std::map<std::string, SBox> boxesInFrame(const std::string& folder, const std::string& pagePath, int width,
                                                int height, const std::string& shotPath = {})
{
    const std::string frame = folder + "/frame" + std::to_string(width) + ".html";
    std::ofstream(frame) << "<!DOCTYPE html>\n<html><head><title>frame</title>"
                            "<style>body { margin:0; } iframe { border:0; display:block; }</style></head><body>\n"
                            "<iframe id=\"shown\" src=\"file://"
                         << pagePath << "\" width=\"" << width << "\" height=\"" << height
                         << "\"></iframe>\n"
                            "<script>\n"
                            "document.getElementById('shown').addEventListener('load', function () {\n"
                            "  const listed = this.contentDocument.getElementById('boxes');\n"
                            "  const out = document.createElement('pre');\n"
                            "  out.id = 'framed';\n"
                            "  out.textContent = listed ? listed.textContent : '';\n"
                            "  document.body.appendChild(out);\n"
                            "});\n"
                            "</script></body></html>\n";
    const std::string errors = folder + "/chromium-errors.txt";
    std::vector<std::string> flags{"--allow-file-access-from-files"};
    if (!shotPath.empty())
        flags.push_back("--screenshot=" + shotPath);
    const SDomDump shown = dumpDom(folder, frame, errors, std::max(width, 800), std::max(height, 600), flags);
    if (!shown.exitedCleanly())
        return {};
    return listedBoxes(shown.dom, "framed");
}

// The text a page's encodeURIComponent made, decoded: how a probe hands
// any text back through the dumped DOM unchanged.
inline std::string decodeUriComponent(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '%' && i + 2 < text.size())
        {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            out += text[i];
    return out;
}
} // namespace chromiumtest
