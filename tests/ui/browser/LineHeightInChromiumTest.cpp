// How high the canvas makes a line of text against how high headless
// Chromium makes it (line-height: normal, as published) for the pinned fonts
// at sizes from 6 to 54 pt, upright, bold and italic. One page holds every
// case, each a block of one line in the CSS the publisher writes for it; the
// browser opens it once. Once with Latin text, once with CJK characters
// among it, which a desktop's CJK fallback face draws.

#include "core/text/kemUtf.h"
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

namespace lineheightinchromiumtest
{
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
    const char16_t* const families[] = {u"",
                                        u"Liberation Sans",
                                        u"Liberation Serif",
                                        u"Liberation Mono",
                                        u"DejaVu Sans",
                                        u"DejaVu Serif",
                                        u"DejaVu Sans Mono"};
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

// The text every case's line holds, as the page writes it and as a run holds it.
constexpr const char* latinLine = "Hxg &#xc9;p";
constexpr const char16_t* latinRun = u"Hxg \u00c9p";
// Chinese and Japanese among Latin: drawn in a fallback face where one is
// installed (tests/fonts/with-cjk.conf), which the line then reaches into.
constexpr const char* mixedLine = "&#x4e2d;&#x6587; mixed &#x65e5;&#x672c;&#x8a9e; Hxg";
constexpr const char16_t* mixedRun = u"\u4e2d\u6587 mixed \u65e5\u672c\u8a9e Hxg";

std::string page(const std::vector<SLineCase>& cases, const std::string& line)
{
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>lines</title>" +
                       chromiumtest::boxListingScript() + "</head><body style=\"margin:0\">\n";
    // One line, however wide the text: a line's height is compared, not
    // where the browser would wrap it.
    for (const SLineCase& c : cases)
        html += "<div id=\"" + c.id + "\" style=\"white-space: nowrap; " +
                std::string(kem::core::wideToUtf8(c.style.toCss(true, false, true)).c_str()) + "\">" + line +
                "</div>\n";
    return html + "</body></html>\n";
}
} // namespace

namespace
{
// Opens the cases' page in Chromium and checks each line's height on the
// canvas against the browser's; an empty line's too when asked.
void checkLineHeights(const std::string& line, const char16_t* run, bool emptyLinesToo)
{
    ASSERT_EQ(::access(chromiumtest::chromiumPath, X_OK), 0)
        << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    ASSERT_TRUE(wxtest::ensureGui());
    const std::vector<SLineCase> cases = lineCases();
    filetest::TempFolder folder;
    const std::string html = folder.path("lines.html");
    filetest::writeText(html, page(cases, line));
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
        renderer.getTextSize(stringw(run), c.style, width, canvas);
        EXPECT_EQ(canvas, browser) << describe(c.style);
        if (emptyLinesToo)
        {
            EXPECT_EQ(renderer.getFontHeight(c.style), canvas) << describe(c.style) << ": an empty line";
        }
        agreeing += canvas == browser ? 1 : 0;
    }
    ::testing::Test::RecordProperty("agreeing", agreeing);
}
} // namespace

TEST(LineHeight, EveryPinnedFontMakesLinesAsHighOnTheCanvasAsInChromium)
{
    checkLineHeights(latinLine, latinRun, true);
}

// With a CJK face installed, a line mixing its characters with Latin ones
// reaches as high and as deep as either face; without one, as the font's.
TEST(LineHeight, LinesMixingCjkAndLatinAreAsHighOnTheCanvasAsInChromium)
{
    checkLineHeights(mixedLine, mixedRun, false);
}

} // namespace lineheightinchromiumtest
