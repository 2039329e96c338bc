// How high the canvas makes a line of text against how high headless
// Chromium makes it (line-height: normal, as published) for the pinned fonts
// at sizes from 6 to 54 pt, upright, bold and italic. One page holds every
// case, each a block of one line in the CSS the publisher writes for it; the
// browser opens it once.

#include "core/kemUtf.h"
#include "render/ScopedRenderTarget.h"
#include "render/TextStyle.h"
#include "render/wx/WebRendererWxWidgets.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using kem::s32;
using kem::core::stringw;
using kem::render::TextStyle;

namespace
{
struct SLineCase
{
    std::string id;
    TextStyle style;
};

std::vector<SLineCase> lineCases()
{
    // Empty: the default font (Arial, which is Liberation Sans on Debian).
    const char16_t* const families[] = {u"",           u"Liberation Sans", u"Liberation Serif", u"Liberation Mono",
                                        u"DejaVu Sans", u"DejaVu Serif",    u"DejaVu Sans Mono"};
    const s32 points[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 27, 30, 36, 42, 48, 54};
    const s32 flags[] = {0, TextStyle::Bold, TextStyle::Italic};
    std::vector<SLineCase> cases;
    for (const char16_t* family : families)
        for (const s32 size : points)
            for (const s32 flag : flags)
            {
                SLineCase c;
                c.style.fontFamily = stringw(family);
                c.style.size = size;
                c.style.flags = flag;
                c.id = "case" + std::to_string(cases.size());
                cases.push_back(c);
            }
    return cases;
}

std::string describe(const TextStyle& style)
{
    std::string out = style.fontFamily.empty() ? "default font" : kem::core::wideToUtf8(style.fontFamily).c_str();
    out += " " + std::to_string(style.size) + " pt";
    if (style.flags & TextStyle::Bold)
        out += " bold";
    if (style.flags & TextStyle::Italic)
        out += " italic";
    return out;
}

std::string page(const std::vector<SLineCase>& cases)
{
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>lines</title>" +
                       chromiumtest::boxListingScript() + "</head><body style=\"margin:0\">\n";
    for (const SLineCase& c : cases)
        html += "<div id=\"" + c.id + "\" style=\"" +
                std::string(kem::core::wideToUtf8(c.style.toCss(true, false, true)).c_str()) +
                "\">Hxg &#xc9;p</div>\n";
    return html + "</body></html>\n";
}
} // namespace

TEST(LineHeight, EveryPinnedFontMakesLinesAsHighOnTheCanvasAsInChromium)
{
    ASSERT_EQ(::access(chromiumtest::chromiumPath, X_OK), 0)
        << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    ASSERT_TRUE(wxtest::ensureGui());
    const std::vector<SLineCase> cases = lineCases();
    filetest::TempFolder folder;
    const std::string html = folder.path("lines.html");
    filetest::writeText(html, page(cases));
    const chromiumtest::SDomDump shown =
        chromiumtest::dumpDom(folder.path(), html, folder.path("chromium-errors.txt"), 800, 600);
    ASSERT_TRUE(shown.exitedCleanly()) << filetest::readText(folder.path("chromium-errors.txt"));
    const std::map<std::string, chromiumtest::SBox> boxes = chromiumtest::listedBoxes(shown.dom);

    kem::render::WebRendererWxWidgets renderer;
    auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 800, 600);
    ASSERT_TRUE(renderer.isActive());
    int agreeing = 0;
    for (const SLineCase& c : cases)
    {
        const auto box = boxes.find(c.id);
        ASSERT_NE(box, boxes.end()) << describe(c.style) << " is not on the page";
        const double browser = box->second.y2 - box->second.y1;
        s32 width = 0;
        s32 canvas = 0;
        renderer.getTextSize(stringw(u"Hxg \u00c9p"), c.style, width, canvas);
        const s32 empty = renderer.getFontHeight(c.style);
        EXPECT_EQ(canvas, browser) << describe(c.style);
        EXPECT_EQ(empty, canvas) << describe(c.style) << ": an empty line";
        agreeing += canvas == browser ? 1 : 0;
    }
    ::testing::Test::RecordProperty("agreeing", agreeing);
}
