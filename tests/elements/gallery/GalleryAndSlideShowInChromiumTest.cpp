// The gallery's and the slide show's runtime scripts on a published page in
// headless Chromium (virtual time: the page's timers run without the test
// waiting): the gallery's grid, its layer opened by a click and driven by the
// arrow keys and Escape, the slide show stepping and cross-fading by itself
// and through the site's next and previous links; and user texts that would
// break out of their strings or elements if they were not escaped.

#include "elements/ElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/basic/WebDocumentImageNode.h"
#include "elements/gallery/WebDocumentNodeImageGallery.h"
#include "elements/gallery/WebDocumentNodeSlideShow.h"
#include "model/PageElementTestSupport.h"
#include "model/element/SDrawOptions.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/NuHtmlChecker.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"
#include "support/wx/ToolkitRenderer.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace galleryandslideshowinchromiumtest
{
using kem::io::IAttributes;
using wxtest::toolkitRenderer;

namespace
{
// The page laid out by the canvas's renderer at 800 x 600 and published
// into the folder's "site"; its file, empty when nothing was written.
std::string publishedPage(elementtest::SitePage& site, filetest::TempFolder& folder)
{
    {
        // The layout happens here, in a target that is closed before publishing begins. Tests that
        // read a gallery's rectangles or caption lines after this call rely on it, and need no
        // relayout of their own.
        auto target = kem::render::ScopedRenderBegin::offscreen(&toolkitRenderer(), 800, 600);
        site.page->relayout(&toolkitRenderer(), true);
    }
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(site.site.get(), folder.wide("site").c_str(), site.page, false, false, nullptr));
    const std::string file = utf8(run->publish());
    UndoManager::destroyInstance();
    return file;
}

// The text a probe left in the dumped page's <pre id="probe">; empty without
// one.
std::string probeText(const std::string& dom)
{
    // The marker must match, to the letter, the element the probe scripts put before their script.
    // It is 16 characters long: found at 100 with the closing tag at 121, the text is the 121 -
    // 100 - 16 = 5 characters from 116 on. The dump is serialized markup, so an ampersand or angle
    // bracket in a finding comes back as an entity.
    const std::string open = "<pre id=\"probe\">";
    const size_t begin = dom.find(open);
    if (begin == std::string::npos)
        return {};
    return dom.substr(begin + open.size(), dom.find("</pre>", begin) - begin - open.size());
}

// Green and blue are the same in each picture, so red alone tells which picture a pixel belongs
// to. A failed save is recorded, but the assertion leaves only this helper and the calling test
// goes on.
void writePicture(const std::string& path, int w, int h, unsigned char red)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), red, 64, 128);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
}

// Pictures p1.png ... in the folder, 160 x 90, the first firstRed red and
// each next 60 redder.
std::vector<std::string> writePictures(filetest::TempFolder& folder, int count, int firstRed)
{
    // The red has to stay within a byte: from 40, the fourth picture has 220, while a fifth would
    // come to 280 and wrap to 24. The callers here stay at or below 180.
    std::vector<std::string> pictures;
    for (int i = 0; i < count; ++i)
    {
        pictures.push_back(folder.path("p" + std::to_string(i + 1) + ".png"));
        writePicture(pictures.back(), 160, 90, static_cast<unsigned char>(60 * i + firstRed));
    }
    return pictures;
}

// Runs before the elements' scripts: every script error is kept.
const char* errorCatcher = "<script>\n"
                           "window.scriptErrors = [];\n"
                           "window.addEventListener('error', function(e) { window.scriptErrors.push(e.message); });\n"
                           "const consoleError = console.error;\n"
                           "console.error = function(m) { window.scriptErrors.push(String(m)); };\n"
                           "</script>\n";

// The texts a user could type that would end a string, an attribute, an
// element or run a script if written unescaped.
const char16_t* const hostileTexts[] = {
    u"x'); window.ran = 1; ('",
    u"\"><script>window.ran = 2</script>",
    u"</script><script>window.ran = 3</script>",
    u"a\\'; window.ran = 4; //",
    u"line\nbreak & <b>not bold</b> </textarea>",
    u"javascript:window.ran = 5",
    u"\U0001F642 smile \u2028 \"quoted\"",
};

std::string jsonString(const kem::core::stringw& text)
{
    std::string out = "\"";
    for (kem::u32 i = 0; i < text.size(); ++i)
    {
        // Backslash, u, four hex digits and the terminating zero take seven of the eight bytes.
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(text[i]));
        out += buffer;
    }
    return out + "\"";
}

// Drives the page with DOM events and lists what it saw, one finding per
// line, in <pre id="probe">; slides is the slide show's script variable.
std::string probeScript(const std::string& gallery, const std::string& slides, const std::string& stepped,
                        const std::string& hostileGallery, const std::string& hostileSlides, const std::string& next,
                        const std::string& previous)
{
    // A JavaScript array of the hostile texts in table order; the script compares caption,
    // alternate text and link number i with expected[i]. The comma after the last entry is
    // overwritten by the closing bracket, which takes a table with at least one text.
    std::string expected = "[";
    for (const char16_t* text : hostileTexts)
        expected += jsonString(text) + ",";
    expected.back() = ']';
    // Findings collect in out and reach the pre element in one go at the end, so an exception
    // halfway leaves the probe empty rather than partly filled. slides is used as a complete
    // variable name, while stepped and hostileSlides are HTML ids that get the prefix js_. Frame
    // steps are taken modulo the three pictures: going on from frame 2 to 0 gives (0 - 2 + 3) % 3
    // = 1.
    return "<pre id=\"probe\"></pre>\n<script>\n"
           "const out = [];\n"
           "const wait = (ms) => new Promise((done) => setTimeout(done, ms));\n"
           "const key = (k) => window.dispatchEvent(new KeyboardEvent('keydown', {key: k, bubbles: true}));\n"
           "const shown = () => qfd_gallery.layerImage ? qfd_gallery.layerImage.getAttribute('src') : 'none';\n"
           "const layerOpen = () => qfd_gallery.layer && qfd_gallery.layer.style.display != 'none' ? 'open' : "
           "'closed';\n"
           "const expected = " +
           expected +
           ";\n"
           "window.addEventListener('load', async () => {\n"
           "  const containers = Array.from(document.querySelectorAll('#" +
           gallery +
           " div.galleryimgcontainer'));\n"
           "  const tops = containers.map((c) => Math.round(c.getBoundingClientRect().top));\n"
           "  out.push('rows ' + tops.join(' '));\n"
           "  containers[0].querySelector('a').click();\n"
           "  await wait(100);\n"
           "  out.push('click ' + layerOpen() + ' ' + shown());\n"
           "  key('ArrowRight');\n"
           "  await wait(100);\n"
           "  out.push('right ' + shown());\n"
           "  key('ArrowLeft');\n"
           "  await wait(100);\n"
           "  key('ArrowLeft');\n"
           "  await wait(100);\n"
           "  out.push('left twice ' + shown());\n"
           "  key('Escape');\n"
           "  await wait(100);\n"
           "  out.push('escape ' + layerOpen() + ' ' + shown() + ' ' + document.body.style.overflow);\n"
           "  const show = window['" +
           slides +
           "'];\n"
           "  const pictures = show.images;\n"
           "  const framesSeen = new Set();\n"
           "  const opacities = [];\n"
           "  for (let t = 0; t < 24; ++t) {\n"
           "    await wait(50);\n"
           "    opacities.push(Number(pictures[1].style.opacity || 0));\n"
           "    framesSeen.add(show.frame);\n"
           "  }\n"
           "  const between = opacities.filter((o) => o > 0.05 && o < 0.95).length;\n"
           "  out.push('advanced ' + (framesSeen.size > 1 ? 'yes' : 'no') + ' fading ' + (between > 0 ? "
           "'yes' : 'no'));\n"
           "  const steps = window['js_" +
           stepped +
           "'];\n"
           "  const before = steps.frame;\n"
           "  document.getElementById('" +
           next +
           "').click();\n"
           "  await wait(20);\n"
           "  out.push('next ' + ((steps.frame - before + 3) % 3));\n"
           "  document.getElementById('" +
           previous +
           "').click();\n"
           "  await wait(20);\n"
           "  document.getElementById('" +
           previous +
           "').click();\n"
           "  await wait(20);\n"
           "  out.push('previous twice ' + ((before - steps.frame + 3) % 3));\n"
           "  const captions = Array.from(document.querySelectorAll('#" +
           hostileGallery +
           " div.galleryimgcontainer'));\n"
           "  out.push('captions ' + captions.map((c, i) => c.textContent.trim() == "
           "expected[i].replace(/\\n/g, '').trim() ? 'ok' : 'bad:' + c.textContent).join(' '));\n"
           "  out.push('alts ' + captions.map((c, i) => c.querySelector('img').getAttribute('alt') == expected[i] ? "
           "'ok' : 'bad').join(' '));\n"
           "  const links = window['js_" +
           hostileSlides +
           "'].links || [];\n"
           "  out.push('links ' + links.map((l, i) => l == expected[i] ? 'ok' : 'bad:' + l).join(' '));\n"
           "  out.push('ran ' + (window.ran === undefined ? 'nothing' : window.ran));\n"
           "  out.push('errors ' + window.scriptErrors.length + ' ' + window.scriptErrors.join(' | '));\n"
           "  document.getElementById('probe').textContent = out.join('\\n');\n"
           "});\n"
           "</script>\n";
}

// Changes some attributes of an element and keeps the rest: its present values are written out,
// fill replaces or adds what it names, and the element reads the whole set back. Passing just the
// changed attributes would leave the others to whatever the element does when one is absent.
void readOver(WebDocumentNode& element, const std::function<void(IAttributes&)>& fill)
{
    auto attributes = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    element.serializeAttributes(attributes.get(), nullptr);
    fill(*attributes);
    element.deserializeAttributes(attributes.get(), nullptr);
}

// "ImageFile1" ... for the first count pictures.
void setPictures(IAttributes& a, const std::vector<std::string>& pictures, int count)
{
    // Attribute numbers start at 1, the vector at 0: pictures[0] becomes ImageFile1. count must
    // not exceed the vector's size, as the index is not checked.
    for (int i = 0; i < count; ++i)
        a.setStringW(("ImageFile" + std::to_string(i + 1)).c_str(),
                     kem::core::stringw(pictures[static_cast<size_t>(i)].c_str()).c_str());
}

// Adds a small picture whose click steps the slide show. The slide show has to be on the page
// already, because the link refers to it by its id. At y 560 with a height of 20 the picture still
// fits the 600 high layout, and the caller's x keeps two such links apart.
WebDocumentImageNode& addStepLink(elementtest::SitePage& site, WebDocumentNodeSlideShow& slides, int x,
                                  WebHyperlinkData::EActionType action, const std::string& picture)
{
    auto& image = site.add<WebDocumentImageNode>(ElementType::Image);
    image.setPosition(x, 560, nullptr);
    image.setSize(20, 20, nullptr);
    image.setImageNameWithUndo(kem::core::stringw(picture.c_str()), nullptr);
    auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData);
    // The action type is what makes the target id and the action below count: this link steps an
    // element instead of leading to an address.
    link->setHyperlinkType(WebHyperlinkData::EHT_ACTION);
    link->setActionTargetId(slides.getId());
    link->setActionType(action);
    image.setHyperlink(link.get(), nullptr);
    return image;
}

// Publishes the page (laid out by the canvas at 800 x 600) and opens it in a
// window of 800 x windowHeight: one line for every thumbnail of the galleries
// that Chromium puts more than a pixel away from where the canvas put it,
// with both boxes; empty when every one lies where the canvas put it. With
// checkerReport, the Nu checker's errors for the page as published go there.
std::string thumbnailsAwayFromTheCanvas(elementtest::SitePage& site,
                                        const std::vector<WebDocumentNodeImageGallery*>& galleries,
                                        filetest::TempFolder& folder, int windowHeight,
                                        const std::vector<std::string>& extraArguments = {},
                                        std::string* checkerReport = nullptr)
{
    // Each way to fail below returns a text of its own, so a caller that expects an empty result
    // fails with the cause in the message.
    const std::string file = publishedPage(site, folder);
    if (file.empty())
        return "the page was not published";
    // Has to run before the listing script is written into the file, or the checker would judge
    // the test's addition along with the published page.
    if (checkerReport)
        *checkerReport = htmlcheck::runChecker({file});
    std::string html = filetest::readText(file);
    const size_t head = html.find("<head>");
    if (head == std::string::npos)
        return "no head in " + html;
    // 6 is the length of the head tag, so the script becomes the first thing inside the head.
    html.insert(head + 6, chromiumtest::boxListingScript());
    filetest::writeText(file, html);
    const chromiumtest::SDomDump dump = chromiumtest::dumpDom(folder.path(), file, folder.path("chromium-errors.txt"),
                                                              800, windowHeight, extraArguments);
    if (!dump.exitedCleanly())
        return "the browser failed: " + filetest::readText(folder.path("chromium-errors.txt"));
    // Boxes are looked up by element id, so their order on the page does not matter.
    const auto boxes = chromiumtest::listedBoxes(dump.dom);
    std::string away;
    for (WebDocumentNodeImageGallery* gallery : galleries)
    {
        const auto& images = gallery->getImages();
        for (kem::u32 k = 0; k < images.size(); ++k)
        {
            // The published thumbnails are numbered from 1 while the canvas's images count from 0:
            // images[0] is compared with the element whose id ends in _img1.
            const std::string id = utf8(gallery->getHTMLId()) + "_img" + std::to_string(k + 1);
            const auto found = boxes.find(id);
            // A thumbnail the browser did not list counts as a difference; skipping it would let a
            // gallery that was not published at all pass.
            if (found == boxes.end())
                away += id + " missing\n";
            else if (!chromiumtest::within1px(found->second, images[k].imageRect))
                away += id + " (row " + std::to_string(images[k].row + 1) + "): browser " +
                        chromiumtest::text(found->second) + ", canvas " + chromiumtest::text(images[k].imageRect) +
                        "\n";
        }
    }
    return away;
}
// The captions as the page breaks them: every character's line by its top
// in Chromium, one line of text per line of the caption, "|" between lines,
// then the caption's height: what of its container the padding and the
// thumbnail leave.
std::string captionLinesScript(const std::string& gallery)
{
    // Each character is measured with a range of its own, and one whose top lies more than a pixel
    // below the current line's opens a new line. A space that collapsed to no width at a line's
    // end has no usable place, so it is added to the line before and trimmed later. The height
    // takes the top padding twice: a container 130 high with padding 5 and a picture of 64 leaves
    // 130 - 10 - 64 = 56 for the caption.
    return "<pre id=\"probe\"></pre>\n<script>\n"
           "window.addEventListener('load', () => {\n"
           "  const out = [];\n"
           "  document.querySelectorAll('#" +
           gallery +
           " div.galleryimgcontainer').forEach((container) => {\n"
           "    const text = Array.from(container.childNodes).find((n) => n.nodeType == Node.TEXT_NODE);\n"
           "    if (!text) { out.push(''); return; }\n"
           "    const lines = [];\n"
           "    let top = null;\n"
           "    for (let i = 0; i < text.length; ++i) {\n"
           "      const range = document.createRange();\n"
           "      range.setStart(text, i);\n"
           "      range.setEnd(text, i + 1);\n"
           "      const r = range.getBoundingClientRect();\n"
           "      if (r.width == 0 && text.data[i] == ' ') { if (lines.length) lines[lines.length - 1] += ' '; "
           "continue; }\n"
           "      if (top === null || r.top > top + 1) { lines.push(''); top = r.top; }\n"
           "      lines[lines.length - 1] += text.data[i];\n"
           "    }\n"
           "    const box = container.getBoundingClientRect();\n"
           "    const padding = parseFloat(getComputedStyle(container).paddingTop) * 2;\n"
           "    const picture = container.querySelector('img').getBoundingClientRect();\n"
           "    out.push(lines.map((l) => l.trimEnd()).join('|') + ' height ' + "
           "Math.round(box.height - padding - picture.height));\n"
           "  });\n"
           "  document.getElementById('probe').textContent = out.join('\\n');\n"
           "});\n"
           "</script>\n";
}
} // namespace

// A caption longer than its cell is broken into lines on the canvas where
// the published page breaks it, at the same width: no caption runs into its
// neighbour's cell, and each takes the height it takes in Chromium.
TEST(GalleryAndSlideShowInBrowser, CaptionsBreakIntoTheLinesChromiumBreaksThemInto)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    ASSERT_TRUE(wxtest::ensureGui());
    ScopedRegistration<kem::render::WebRenderer> global{kem::render::globalRendererSlot, &toolkitRenderer()};
    filetest::TempFolder folder;
    // Three pictures of the same size, so the thumbnails alike give no reason for captions to
    // start at different heights.
    const std::vector<std::string> pictures = writePictures(folder, 3, 40);
    // One caption of a single word, one that needs several lines at its spaces, and one whose
    // hyphens are places where a browser may break a line as well.
    const char16_t* const captions[] = {
        u"Harbour",
        u"The old harbour at dawn, seen from the lighthouse on the northern pier",
        u"Our well-known view of the town's market-square",
    };
    elementtest::SitePage site;
    auto& gallery = site.add<WebDocumentNodeImageGallery>(ElementType::ImageGallery);
    gallery.setPosition(20, 20, nullptr);
    // Three pictures in three columns make one row, so the long caption in the middle has a
    // neighbour on both sides to run into.
    readOver(gallery,
             [&](IAttributes& a)
             {
                 a.setBool("ShowText", true);
                 a.setInt("ColumnCount", 3);
                 setPictures(a, pictures, 3);
                 for (int i = 0; i < 3; ++i)
                     a.addStringW(("ImageText" + std::to_string(i + 1)).c_str(), captions[i]);
             });
    // This lays the gallery out as well, so the drawing and the caption lines examined further
    // down come from the same layout as the published page.
    const std::string file = publishedPage(site, folder);
    ASSERT_FALSE(file.empty());

    rendertest::Canvas canvas(800, 600);
    {
        auto target = kem::render::ScopedRenderBegin::onDC(&toolkitRenderer(), canvas.context(), 1.0f, 800, 600, false);
        ASSERT_TRUE(target.isBegun());
        SDrawOptions options;
        gallery.draw(&toolkitRenderer(), options);
    }
    const wxImage drawn = canvas.finish();

    std::string html = filetest::readText(file);
    // Searched from the end, so that the page's real closing tag is found even if the same
    // characters stand earlier in the file.
    const size_t bodyEnd = html.rfind("</body>");
    ASSERT_NE(bodyEnd, std::string::npos) << html;
    html.insert(bodyEnd, captionLinesScript(utf8(gallery.getHTMLId())));
    filetest::writeText(file, html);
    // The folder has to exist before the browser starts, because the screenshot is written
    // straight into it.
    std::filesystem::create_directories(QF_TEST_RESULTS_DIR);
    const std::string shown = std::string(QF_TEST_RESULTS_DIR) + "/gallery-captions-chromium.png";
    // One browser run yields both halves of the comparison: the dumped DOM with the caption lines
    // and the screenshot for the position of their ink.
    const chromiumtest::SDomDump dump = chromiumtest::dumpDom(folder.path(), file, folder.path("chromium-errors.txt"),
                                                              800, 600, {"--screenshot=" + shown});
    ASSERT_TRUE(dump.exitedCleanly()) << filetest::readText(folder.path("chromium-errors.txt"));
    drawn.SaveFile(wxString::FromUTF8(std::string(QF_TEST_RESULTS_DIR) + "/gallery-captions-canvas.png"),
                   wxBITMAP_TYPE_PNG);

    // Rebuilds the script's format from the canvas's layout so that the two can be compared as
    // plain strings. Lines "The old " and "harbour" with a caption height of 36 become "The
    // old|harbour height 36", and the captions are separated by line breaks as in the probe.
    std::string onCanvas;
    for (const SGalleryImage& image : gallery.getImages())
    {
        std::string lines;
        for (const kem::render::SWrappedTextLine& line : image.captionLines)
        {
            std::string text = utf8(line.text);
            // Drops the spaces at the end as the script's trimEnd does. For a line of nothing but
            // spaces the search returns npos, and npos + 1 is 0, so the whole text is erased.
            text.erase(text.find_last_not_of(' ') + 1);
            lines += (lines.empty() ? "" : "|") + text;
        }
        onCanvas += (onCanvas.empty() ? "" : "\n") + lines + " height " + std::to_string(image.captionHeight);
    }
    // An exact comparison: the same breaks and the same height, the browser's rounded to whole
    // pixels. The captions hold no ampersand or angle bracket, which the dumped markup would show
    // as entities.
    EXPECT_EQ(onCanvas, probeText(dump.dom));
    const auto& images = gallery.getImages();
    // Must stop the test when the count is wrong, since the next check reads images[1].
    ASSERT_EQ(images.size(), 3u);
    EXPECT_GE(images[1].captionLines.size(), 3u) << "the long caption in three lines or more";

    // Each line centred as the page centres it (the space ending it hangs
    // and takes no part): its ink starts where the page's does.
    wxImage page;
    ASSERT_TRUE(page.LoadFile(wxString::FromUTF8(shown), wxBITMAP_TYPE_PNG));
    // Scans column by column from the left and returns the first one with a dark pixel, -1 if
    // there is none. Red and green both have to be below 128, so pale edge pixels of the letters
    // do not count.
    const auto inkLeft = [](const wxImage& picture, const kem::core::recti& area)
    {
        for (int x = area.x1; x < area.x2; ++x)
            for (int y = area.y1; y < area.y2; ++y)
                if (picture.GetRed(x, y) < 128 && picture.GetGreen(x, y) < 128)
                    return x;
        return -1;
    };
    for (const SGalleryImage& image : images)
        for (const kem::render::SWrappedTextLine& line : image.captionLines)
        {
            // A line's y counts from the bottom edge of the thumbnail, not from the page or the
            // cell.
            const int top = image.imageRect.y2 + line.y;
            // Two pixels are left off above and below so that ink of the lines next to it stays
            // out of the band. With the thumbnail ending at 100 and a line at y 18 of height 18,
            // top is 118 and rows 120 to 133 are scanned.
            const kem::core::recti rows(image.cellRect.x1, top + 2, image.cellRect.x2, top + line.height - 2);
            EXPECT_LE(std::abs(inkLeft(drawn, rows) - inkLeft(page, rows)), 1)
                << utf8(line.text) << ": canvas " << inkLeft(drawn, rows) << ", browser " << inkLeft(page, rows);
        }

    // No line runs past its cell's padding into the neighbour's; a space
    // ending it may, as in the page.
    for (const SGalleryImage& image : images)
        for (const kem::render::SWrappedTextLine& line : image.captionLines)
        {
            // Works on a copy without the spaces at the end, as these are allowed to hang over the
            // padding and must not count towards the width.
            kem::core::stringw shown = line.text;
            while (!shown.empty() && shown[shown.size() - 1] == u' ')
                shown = shown.subString(0, static_cast<kem::s32>(shown.size()) - 1);
            kem::s32 w = 0;
            kem::s32 h = 0;
            // The text is measured between the begin and end of a target, like the layout, and
            // with the caption style the gallery itself reports.
            auto measuring = kem::render::ScopedRenderBegin::offscreen(&toolkitRenderer(), 800, 600);
            toolkitRenderer().getTextSize(shown, gallery.getCaptionStyle(), w, h);
            // The padding is taken off on both sides: a cell 100 wide with a padding of 5 allows a
            // line of 90.
            EXPECT_LE(w, image.cellRect.getWidth() - 2 * gallery.getGalleryPadding()) << utf8(line.text);
        }
}

// One page holds five elements that share a single browser run: a gallery for the layer and its
// keys, a slide show that runs by itself, one stepped by two links, and a gallery and a slide show
// filled with the hostile texts. The probe script works through them in turn, and its findings are
// compared as one text at the end.
TEST(GalleryAndSlideShowInBrowser, LayerKeysSlideStepsFadingAndHostileTexts)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    ASSERT_TRUE(wxtest::ensureGui());
    ScopedRegistration<kem::render::WebRenderer> global{kem::render::globalRendererSlot, &toolkitRenderer()};
    filetest::TempFolder folder;
    const std::vector<std::string> pictures = writePictures(folder, 4, 0);

    elementtest::SitePage site;
    auto& gallery = site.add<WebDocumentNodeImageGallery>(ElementType::ImageGallery);
    gallery.setPosition(10, 10, nullptr);
    readOver(gallery,
             [&pictures](IAttributes& a)
             {
                 // The mode whose click opens the layer in the page, which the arrow keys and
                 // Escape then drive.
                 a.setInt("OpenMode", 3);
                 // Four pictures in three columns put the fourth in a second row, which gives the
                 // rows finding a different last value.
                 a.setInt("ColumnCount", 3);
                 setPictures(a, pictures, 4);
             });
    auto& slides = site.add<WebDocumentNodeSlideShow>(ElementType::SlideShow);
    slides.setPosition(400, 10, nullptr);
    readOver(slides,
             [&pictures](IAttributes& a)
             {
                 a.setBool("FixedAspectRatio", false);
                 // An id of the user's with a '-' still names its script
                 // variable.
                 a.addStringW("OverriddenHTMLId", u"my-slides");
                 // The probe looks 24 times at intervals of 50 ms, 1200 ms in all. At 400 ms a
                 // picture that is about one round of the three, long enough for the frame to
                 // change and for the second picture to fade; a fade of 200 ms spans several
                 // looks, so some see an opacity between 0.05 and 0.95.
                 a.setInt("AnimationMode", 1);
                 a.setInt("TimeForAnImage", 400);
                 a.setInt("TimeForFading", 200);
                 setPictures(a, pictures, 3);
             });
    // Stepped only by its links: its own timer waits far longer than the test.
    auto& stepped = site.add<WebDocumentNodeSlideShow>(ElementType::SlideShow);
    stepped.setPosition(400, 250, nullptr);
    readOver(stepped,
             [&pictures](IAttributes& a)
             {
                 a.setBool("FixedAspectRatio", false);
                 a.setInt("TimeForAnImage", 1000000);
                 setPictures(a, pictures, 3);
             });
    // Both links point at the stepped slide show, which therefore had to be added first. Their
    // pictures are the same; what differs is the action and the place.
    auto& next = addStepLink(site, stepped, 400, WebHyperlinkData::EAT_NEXT_IMAGE, pictures[0]);
    auto& previous = addStepLink(site, stepped, 440, WebHyperlinkData::EAT_PREVIOUS_IMAGE, pictures[0]);

    auto& hostileGallery = site.add<WebDocumentNodeImageGallery>(ElementType::ImageGallery);
    hostileGallery.setPosition(10, 300, nullptr);
    // Each hostile text serves as caption and as alternate text of one thumbnail, in table order,
    // because the script checks number i against expected[i]. The two are compared differently: an
    // alternate text must match exactly with its line break, while for a caption line breaks and
    // outer spaces are left out of account.
    readOver(hostileGallery,
             [&pictures](IAttributes& a)
             {
                 a.setBool("ShowText", true);
                 a.setBool("AlternateText", true);
                 a.setInt("OpenMode", 1);
                 // The attribute numbers run from 1 along with the range loop; n++ gives the
                 // number for this text and moves on for the next.
                 int n = 1;
                 for (const char16_t* text : hostileTexts)
                 {
                     const std::string number = std::to_string(n++);
                     a.setStringW(("ImageFile" + number).c_str(), kem::core::stringw(pictures[0].c_str()).c_str());
                     a.addStringW(("ImageText" + number).c_str(), text);
                     a.addStringW(("ImageAltText" + number).c_str(), text);
                 }
             });
    auto& hostileSlides = site.add<WebDocumentNodeSlideShow>(ElementType::SlideShow);
    hostileSlides.setPosition(600, 300, nullptr);
    readOver(hostileSlides,
             [&pictures](IAttributes& a)
             {
                 // With links switched on the page's slide show script holds a links array, and
                 // the probe compares its entries with the texts. The probe only reads them and
                 // clicks none, so the javascript: address among them has no occasion to run.
                 a.setBool("WithHyperLinks", true);
                 int n = 1;
                 for (const char16_t* text : hostileTexts)
                 {
                     const std::string number = std::to_string(n++);
                     a.setStringW(("ImageFile" + number).c_str(), kem::core::stringw(pictures[1].c_str()).c_str());
                     a.addStringW(("ImageLink" + number).c_str(), text);
                 }
             });
    const std::string file = publishedPage(site, folder);
    ASSERT_FALSE(file.empty());

    std::string html = filetest::readText(file);
    // The error catcher must stand before the scripts of the elements, since an error raised
    // before its listener exists would not be counted.
    const size_t head = html.find("<head>");
    ASSERT_NE(head, std::string::npos) << html;
    html.insert(head + 6, errorCatcher);
    // Looked up after the first insertion, which moves everything behind the head tag; a position
    // taken earlier would point into the middle of the page.
    const size_t bodyEnd = html.rfind("</body>");
    ASSERT_NE(bodyEnd, std::string::npos) << html;
    // The running slide show is passed by its script variable because its id my-slides holds a
    // hyphen, so the name cannot simply be put together from the id. The other elements go in by
    // their HTML ids.
    html.insert(bodyEnd,
                probeScript(utf8(gallery.getHTMLId()), utf8(slides.getJavaScriptVariableName()),
                            utf8(stepped.getHTMLId()), utf8(hostileGallery.getHTMLId()),
                            utf8(hostileSlides.getHTMLId()), utf8(next.getHTMLId()), utf8(previous.getHTMLId())));
    filetest::writeText(file, html);

    const chromiumtest::SDomDump dump =
        chromiumtest::dumpDom(folder.path(), file, folder.path("chromium-errors.txt"), 800, 600);
    ASSERT_TRUE(dump.exitedCleanly()) << filetest::readText(folder.path("chromium-errors.txt"));
    // The canvas' second row: its cell less the container's padding.
    const std::string secondRow = std::to_string(gallery.getImages()[3].cellRect.y1 - gallery.getGalleryPadding());
    // From p1 the right arrow leads to p2, and two steps left go over p1 round to p4. One step on
    // and two back leave the slide show one frame before its start, hence 1 in both lines. The
    // spaces at the end belong there: after Escape the body's overflow style is empty, and with no
    // errors the joined list is empty too.
    EXPECT_EQ(probeText(dump.dom), "rows 10 10 10 " + secondRow +
                                       "\n"
                                       "click open qfd_images/p1.png\n"
                                       "right qfd_images/p2.png\n"
                                       "left twice qfd_images/p4.png\n"
                                       "escape closed none \n"
                                       "advanced yes fading yes\n"
                                       "next 1\n"
                                       "previous twice 1\n"
                                       "captions ok ok ok ok ok ok ok\n"
                                       "alts ok ok ok ok ok ok ok\n"
                                       "links ok ok ok ok ok ok ok\n"
                                       "ran nothing\n"
                                       "errors 0 ")
        << html;
}

// The same page drawn by the canvas (the toolkit's renderer) and shown by
// Chromium: at the middle of every thumbnail and of the slide show both show
// the picture's colour. With QF_SHOTS_DIR set, both pictures are kept there
// for a reviewer to compare.
TEST(GalleryAndSlideShowInBrowser, CanvasAndBrowserShowThePicturesInTheSamePlaces)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    ASSERT_TRUE(wxtest::ensureGui());
    ScopedRegistration<kem::render::WebRenderer> global{kem::render::globalRendererSlot, &toolkitRenderer()};
    filetest::TempFolder folder;
    // The fifth value is the slide show's, the others belong to the gallery. The closest two, 230
    // and 250, are 20 apart, more than twice the tolerance of 6, so one picture cannot pass for
    // another.
    const unsigned char reds[] = {230, 40, 160, 90, 250};
    std::vector<std::string> pictures;
    for (int i = 0; i < 5; ++i)
    {
        pictures.push_back(folder.path("c" + std::to_string(i + 1) + ".png"));
        writePicture(pictures.back(), 320, 180, reds[i]);
    }
    elementtest::SitePage site;
    site.page->setPageSize(800, 600);
    auto& gallery = site.add<WebDocumentNodeImageGallery>(ElementType::ImageGallery);
    gallery.setPosition(20, 20, nullptr);
    readOver(gallery,
             [&pictures](IAttributes& a)
             {
                 // Four pictures in three columns, so a thumbnail of the second row is compared as
                 // well.
                 a.setInt("ColumnCount", 3);
                 a.setInt("Thumbnail", 4);
                 a.setBool("ShowText", true);
                 for (int i = 0; i < 4; ++i)
                 {
                     const std::string n = std::to_string(i + 1);
                     a.setStringW(("ImageFile" + n).c_str(),
                                  kem::core::stringw(pictures[static_cast<size_t>(i)].c_str()).c_str());
                     a.setStringW(("ImageText" + n).c_str(), kem::core::stringw(("Picture " + n).c_str()).c_str());
                 }
             });
    auto& slides = site.add<WebDocumentNodeSlideShow>(ElementType::SlideShow);
    slides.setPosition(420, 20, nullptr);
    readOver(slides,
             [&pictures](IAttributes& a)
             {
                 a.setBool("FixedAspectRatio", false);
                 a.setInt("ImageAdjusting", 3);
                 // With a single picture the slide show looks the same whenever the browser takes
                 // its screenshot.
                 a.setStringW("ImageFile1", kem::core::stringw(pictures[4].c_str()).c_str());
             });
    {
        // The drawing needs a layout before it. Publishing lays the page out once more further
        // down, by the same renderer at the same size, so the rectangles read after that still fit
        // the picture drawn here.
        auto target = kem::render::ScopedRenderBegin::offscreen(&toolkitRenderer(), 800, 600);
        site.page->relayout(&toolkitRenderer(), true);
    }
    rendertest::Canvas canvas(800, 600);
    {
        auto target = kem::render::ScopedRenderBegin::onDC(&toolkitRenderer(), canvas.context(), 1.0f, 800, 600, false);
        ASSERT_TRUE(target.isBegun());
        SDrawOptions options;
        gallery.draw(&toolkitRenderer(), options);
        slides.draw(&toolkitRenderer(), options);
    }
    const wxImage drawn = canvas.finish();

    // Published after the canvas is finished, as the layout in it opens a render target of its
    // own.
    const std::string file = publishedPage(site, folder);
    ASSERT_FALSE(file.empty());
    const std::string shotPath = folder.path("browser.png");
    const chromiumtest::SDomDump dump = chromiumtest::dumpDom(folder.path(), file, folder.path("chromium-errors.txt"),
                                                              800, 600, {"--screenshot=" + shotPath});
    ASSERT_TRUE(dump.exitedCleanly()) << filetest::readText(folder.path("chromium-errors.txt"));
    wxImage shown;
    ASSERT_TRUE(shown.LoadFile(wxString::FromUTF8(shotPath), wxBITMAP_TYPE_PNG));

    // The whole-number midpoint: a rectangle from 20,20 to 133,84 gives 76,52. The middle stays
    // inside the picture even where an edge is a pixel off, so this test is about the right
    // picture in the right place, not about exact bounds.
    const auto middle = [](const kem::core::recti& r)
    { return kem::core::position2di((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2); };
    std::vector<kem::core::position2di> middles;
    for (const SGalleryImage& image : gallery.getImages())
        middles.push_back(middle(image.imageRect));
    // Added last so that the index of the slide show's point meets its colour, reds[4].
    middles.push_back(middle(slides.getLayoutRect()));
    for (size_t i = 0; i < middles.size(); ++i)
    {
        const int x = middles[i].X;
        const int y = middles[i].Y;
        // JPEG thumbnails move a colour by a few steps.
        EXPECT_NEAR(drawn.GetRed(x, y), reds[i], 6) << "canvas, picture " << i + 1;
        EXPECT_NEAR(shown.GetRed(x, y), reds[i], 6) << "browser, picture " << i + 1;
        // Red alone would not do for the last picture: its 250 is within 6 of white's 255. Green
        // is 64 in the pictures and 255 on a white page.
        EXPECT_NEAR(shown.GetGreen(x, y), 64, 6) << "browser, picture " << i + 1;
    }
    // The folder named by the variable has to exist already, as saving a picture does not create
    // one.
    if (const char* shots = std::getenv("QF_SHOTS_DIR"))
    {
        drawn.SaveFile(wxString::FromUTF8(std::string(shots) + "/gallery-slideshow-canvas.png"), wxBITMAP_TYPE_PNG);
        shown.SaveFile(wxString::FromUTF8(std::string(shots) + "/gallery-slideshow-chromium.png"), wxBITMAP_TYPE_PNG);
    }
}

// Thumbnails of the pictures' own proportions: a small picture keeps its
// size, a large one takes its whole cell, each centred in its cell and in
// its row's band; Chromium puts every one where the canvas does, within a
// pixel.
TEST(GalleryAndSlideShowInBrowser, OwnProportionThumbnailsLieWhereTheCanvasPutsThem)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    ASSERT_TRUE(wxtest::ensureGui());
    ScopedRegistration<kem::render::WebRenderer> global{kem::render::globalRendererSlot, &toolkitRenderer()};
    filetest::TempFolder folder;
    // Wider than a cell, narrower, and narrower but far higher than wide, so that the rows get
    // heights of their own and the small pictures have room left to be centred in.
    const std::pair<int, int> sizes[] = {{60, 40}, {400, 300}, {100, 250}, {200, 100}, {30, 90}};
    std::vector<std::string> pictures;
    for (const auto& [w, h] : sizes)
    {
        // The number is taken before the entry is added, so the names start at o1.
        pictures.push_back(folder.path("o" + std::to_string(pictures.size() + 1) + ".png"));
        writePicture(pictures.back(), w, h, 200);
    }
    elementtest::SitePage site;
    auto& gallery = site.add<WebDocumentNodeImageGallery>(ElementType::ImageGallery);
    gallery.setPosition(20, 20, nullptr);
    readOver(gallery,
             [&pictures](IAttributes& a)
             {
                 // Five pictures in three columns leave the second row with two, whose places
                 // depend on the height of the first.
                 a.setInt("ColumnCount", 3);
                 a.setInt("Thumbnail", 0);
                 a.setInt("Padding", 8);
                 setPictures(a, pictures, static_cast<int>(pictures.size()));
             });
    {
        // Laid out here so that the sizes can be checked before anything is published; the
        // comparison with the browser makes its own layout again.
        auto target = kem::render::ScopedRenderBegin::offscreen(&toolkitRenderer(), 800, 600);
        site.page->relayout(&toolkitRenderer(), true);
    }
    const auto& images = gallery.getImages();
    ASSERT_EQ(images.size(), pictures.size());
    // 340 / 3: cells of 113; the large picture is cut to the cell, the others
    // keep their size.
    EXPECT_EQ(images[0].imageRect.getWidth(), 60);
    // The picture is 400 wide and the cell 340 / 3 = 113.
    EXPECT_EQ(images[1].imageRect.getWidth(), 113);
    // The height follows the proportions, 113 * 300 / 400 = 84.75, cut to 84.
    EXPECT_EQ(images[1].imageRect.getHeight(), 84);
    // The cell limits the width alone: 100 fits into 113, so the height of 250 stays as it is.
    EXPECT_EQ(images[2].imageRect.getHeight(), 250);

    const std::string shotPath = folder.path("browser.png");
    // The screenshot is asked for on each run, though it is read only when the pictures are to be
    // kept.
    EXPECT_EQ(thumbnailsAwayFromTheCanvas(site, {&gallery}, folder, 600, {"--screenshot=" + shotPath}), "");
    if (const char* shots = std::getenv("QF_SHOTS_DIR"))
    {
        // This canvas serves the kept picture alone; the checks above are done by then and do not
        // depend on it.
        rendertest::Canvas canvas(800, 600);
        {
            auto target =
                kem::render::ScopedRenderBegin::onDC(&toolkitRenderer(), canvas.context(), 1.0f, 800, 600, false);
            SDrawOptions options;
            gallery.draw(&toolkitRenderer(), options);
        }
        canvas.finish().SaveFile(wxString::FromUTF8(std::string(shots) + "/gallery-own-proportions-canvas.png"),
                                 wxBITMAP_TYPE_PNG);
        // A screenshot that cannot be loaded is passed over without failing the test.
        wxImage shown;
        if (shown.LoadFile(wxString::FromUTF8(shotPath), wxBITMAP_TYPE_PNG))
            shown.SaveFile(wxString::FromUTF8(std::string(shots) + "/gallery-own-proportions-chromium.png"),
                           wxBITMAP_TYPE_PNG);
    }
}

// Galleries of many rows, with and without captions, a border or one shown
// on mouse-over, of a set aspect or the pictures' own: the browser's rows
// are as high as the canvas's, so the last row's thumbnails lie where the
// canvas puts them as the first row's do.
TEST(GalleryAndSlideShowInBrowser, EveryRowOfALongGalleryLiesWhereTheCanvasPutsIt)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    ASSERT_TRUE(wxtest::ensureGui());
    ScopedRegistration<kem::render::WebRenderer> global{kem::render::globalRendererSlot, &toolkitRenderer()};
    filetest::TempFolder folder;
    // Landscape, portrait and square are mixed, and 640 x 427 is not quite 3:2, so scaled heights
    // come out as fractions. An error in how these are rounded would add up from row to row.
    const std::pair<int, int> sizes[] = {{320, 180}, {400, 300}, {90, 120}, {640, 427}, {200, 200}, {30, 90}};
    std::vector<std::string> pictures;
    for (const auto& [w, h] : sizes)
    {
        pictures.push_back(folder.path("r" + std::to_string(pictures.size() + 1) + ".png"));
        // Evaluated after the name was added, so the reds run from 40 to 240; a seventh picture
        // would come to 280 and wrap.
        writePicture(pictures.back(), w, h, static_cast<unsigned char>(40 * pictures.size()));
    }
    // One gallery of the page. The values go into its attributes as they stand, and name goes into
    // the messages of the checks.
    struct SCase
    {
        const char* name;
        int columns;
        int thumbnail;
        int padding;
        bool captions;
        bool hover;
        int borderWidth; // 0: none
        // Set as the gallery's width and expected back from its layout, so the cells have to share
        // it out without making the gallery wider.
        int width;
    };
    // Some widths do not divide evenly, such as 340 by 3 or 360 by 7, so the cells' share has to
    // be rounded and browser and canvas must round alike.
    const SCase cases[] = {
        {"4 columns 16:9, hover border", 4, 4, 10, false, true, 0, 340},
        {"4 columns 16:9, captions and hover border", 4, 4, 10, true, true, 0, 340},
        {"3 columns 4:3, captions and a border of 2", 3, 3, 6, true, false, 2, 340},
        {"7 columns 3:2", 7, 2, 4, false, false, 0, 360},
        {"3 columns own proportions, hover border", 3, 0, 8, false, true, 0, 340},
        {"5 columns square, captions, border and hover", 5, 1, 5, true, true, 1, 355},
    };
    // Chosen with the same index as the pictures, so this list must be as long as sizes. The long
    // and the empty caption make cells of one row differ in height, and the row has to take the
    // highest.
    const char16_t* const captions[] = {
        u"Harbour", u"A long caption that wraps onto more lines", u"", u"Dunes at dusk", u"Pier", u"Gull"};
    const int rows = 6;
    elementtest::SitePage site;
    // High enough for three galleries one below the other at steps of 900; the browser window gets
    // the same height later on.
    site.page->setPageSize(800, 2 * 1400);
    // A page needs a title to be valid.
    site.page->setTitle(u"Long galleries");
    std::vector<WebDocumentNodeImageGallery*> galleries;
    for (size_t c = 0; c < std::size(cases); ++c)
    {
        const SCase& row = cases[c];
        auto& gallery = site.add<WebDocumentNodeImageGallery>(ElementType::ImageGallery);
        // Two galleries side by side, three rows of them: case 3 lies at 410, 910. The widths are
        // at most 360, so neighbours 400 apart do not touch.
        gallery.setPosition(10 + 400 * static_cast<int>(c % 2), 10 + 900 * static_cast<int>(c / 2), nullptr);
        readOver(gallery,
                 [&](IAttributes& a)
                 {
                     a.setInt("ColumnCount", row.columns);
                     a.setInt("Thumbnail", row.thumbnail);
                     a.setInt("Padding", row.padding);
                     a.setInt("OpenMode", 3);
                     a.setBool("ShowText", row.captions);
                     a.setBool("UseHoverStyles", row.hover);
                     // With a width of 0 neither attribute is touched, and the gallery keeps the
                     // border settings it was created with.
                     if (row.borderWidth > 0)
                     {
                         a.setInt("BorderMode", 1);
                         a.setInt("BorderWidth", row.borderWidth);
                     }
                     // Fills exactly six rows, 42 pictures for seven columns. The pictures repeat
                     // after six, so with four columns the second row starts with the fifth
                     // picture, and rows of different proportions follow each other.
                     for (int n = 1; n <= rows * row.columns; ++n)
                     {
                         const size_t i = static_cast<size_t>(n - 1) % pictures.size();
                         const std::string number = std::to_string(n);
                         a.setStringW(("ImageFile" + number).c_str(), kem::core::stringw(pictures[i].c_str()).c_str());
                         if (row.captions)
                             a.setStringW(("ImageText" + number).c_str(), captions[i]);
                     }
                 });
        // Its height stays automatic: it follows the rows.
        gallery.setSizeWithUndo(row.width, -1, nullptr);
        // Kept in the order of the cases, so that galleries[c] can be judged by cases[c] below.
        galleries.push_back(&gallery);
    }
    std::string checkerReport;
    // All six galleries go through one publication and one browser run. The text that comes back
    // covers the whole page and is split up by gallery in the loop.
    const std::string away = thumbnailsAwayFromTheCanvas(site, galleries, folder, 2 * 1400, {}, &checkerReport);
    // Empty means that the checker had nothing to report for the page before the listing script
    // was added.
    EXPECT_EQ(checkerReport, "");
    for (size_t c = 0; c < std::size(cases); ++c)
    {
        const auto& images = galleries[c]->getImages();
        ASSERT_EQ(images.size(), static_cast<size_t>(rows * cases[c].columns)) << cases[c].name;
        // Rows count from 0, so the last of six is row 5.
        EXPECT_EQ(images.getLast().row, rows - 1) << cases[c].name;
        EXPECT_EQ(galleries[c]->getLayoutRect().getWidth(), cases[c].width) << cases[c].name;
        // The ending _img is part of what is searched for, so an id that ends in 1 does not also
        // match one that ends in 12.
        const std::string id = utf8(galleries[c]->getHTMLId()) + "_img";
        std::string own;
        // Picks this gallery's lines out of the common report. The length reaches from the id to
        // the line break and includes it; the next search starts one character further on and so
        // finds the following line.
        for (size_t at = away.find(id); at != std::string::npos; at = away.find(id, at + 1))
            own += away.substr(at, away.find('\n', at) - at + 1);
        EXPECT_EQ(own, "") << cases[c].name;
    }
    // Also catches what belongs to no gallery, such as the message that the page was not published
    // or that the browser failed.
    EXPECT_EQ(away, "");
}

// Picture files whose names and folder read as script, and captions that do,
// reach the page only as the publisher's own file names and as text: a
// click on every thumbnail, in every open mode, runs none of it. A slide's
// link is the user's own address, as any link they type: a javascript:
// address they typed runs when its picture is clicked.
TEST(GalleryAndSlideShowInBrowser, PictureNamesAndCaptionsNeverRunButATypedSlideLinkDoes)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    ASSERT_TRUE(wxtest::ensureGui());
    ScopedRegistration<kem::render::WebRenderer> global{kem::render::globalRendererSlot, &toolkitRenderer()};
    filetest::TempFolder folder;
    // Folder and files each set window.ran to a value of their own, so a failure tells which name
    // was run.
    const std::string hostileFolder = folder.path("javascript:window.ran='folder';'");
    ASSERT_TRUE(std::filesystem::create_directory(hostileFolder));
    std::vector<std::string> pictures;
    // None of the names holds a slash, which would make it a path through folders that do not
    // exist.
    for (const char* name : {"javascript:window.ran='name'.png", "x');window.ran='quote';('.png",
                             "\"><img src=x onerror=\"window.ran='tag'\">.png"})
    {
        pictures.push_back(hostileFolder + "/" + name);
        writePicture(pictures.back(), 90, 60, 120);
    }
    const char16_t* const captions[] = {u"javascript:window.ran='caption'",
                                        u"<img src=x onerror=\"window.ran='caption tag'\">", u"');window.ran=1;('"};

    elementtest::SitePage site;
    // The picture the galleries name as the one to replace. It is added before them because they
    // refer to it by its id.
    auto& replaced = site.add<WebDocumentImageNode>(ElementType::Image);
    replaced.setPosition(700, 10, nullptr);
    replaced.setSize(60, 40, nullptr);
    replaced.setImageNameWithUndo(kem::core::stringw(pictures[0].c_str()), nullptr);
    // One gallery for each open mode, 120 pixels apart, with the same pictures and captions, so
    // the mode is what tells them apart.
    for (int mode = 0; mode < 4; ++mode)
    {
        auto& gallery = site.add<WebDocumentNodeImageGallery>(ElementType::ImageGallery);
        gallery.setPosition(10, 10 + 120 * mode, nullptr);
        readOver(gallery,
                 [&](IAttributes& a)
                 {
                     a.setInt("OpenMode", mode);
                     // Given in all four modes, so whichever of them replaces a picture has one to
                     // work on.
                     a.setInt("ImageToReplace", replaced.getId());
                     a.setBool("ShowText", true);
                     setPictures(a, pictures, 3);
                     for (int n = 1; n <= 3; ++n)
                         a.addStringW(("ImageText" + std::to_string(n)).c_str(), captions[n - 1]);
                 });
    }
    auto& slides = site.add<WebDocumentNodeSlideShow>(ElementType::SlideShow);
    slides.setPosition(400, 10, nullptr);
    readOver(slides,
             [&pictures](IAttributes& a)
             {
                 a.setBool("FixedAspectRatio", false);
                 a.setBool("WithHyperLinks", true);
                 // A thousand seconds for each picture, so the first one is still the current
                 // slide when the probe clicks it after all the thumbnails.
                 a.setInt("TimeForAnImage", 1000000);
                 setPictures(a, pictures, 3);
                 // void makes the address evaluate to undefined. A javascript: address that yields
                 // a string has the browser replace the document with it, and the probe's element
                 // would be lost.
                 a.addStringW("ImageLink1", u"javascript:void(window.ran='typed link')");
                 a.addStringW("ImageLink2", u"#two");
                 a.addStringW("ImageLink3", u"#three");
             });
    const std::string file = publishedPage(site, folder);
    ASSERT_FALSE(file.empty());
    // The marks searched for next are those of the folder and the file names only. The captions
    // set window.ran as well, but they are text on the page and may be found in it.
    std::string html = filetest::readText(file);
    // Nothing of the files' names or folder reaches the page.
    for (const char* part : {"ran='name'", "ran='quote'", "ran='tag'", "ran='folder'"})
        EXPECT_EQ(html.find(part), std::string::npos) << part << "\n" << html;
    const size_t bodyEnd = html.rfind("</body>");
    ASSERT_NE(bodyEnd, std::string::npos) << html;
    // Clicks the thumbnails first and notes window.ran before touching the slide, whose link is
    // meant to set it; in the other order the first finding would say nothing. Escape after each
    // click closes a layer that may have opened, so the next click meets the page in its usual
    // state. The slide is reached through the images of its script variable.
    html.insert(bodyEnd, "<pre id=\"probe\"></pre>\n<script>\n"
                         "const wait = (ms) => new Promise((done) => setTimeout(done, ms));\n"
                         "window.addEventListener('load', async () => {\n"
                         "  const out = [];\n"
                         "  const links = Array.from(document.querySelectorAll('div.galleryimgcontainer a'));\n"
                         "  for (const a of links) {\n"
                         "    a.click();\n"
                         "    await wait(20);\n"
                         "    window.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape'}));\n"
                         "  }\n"
                         "  out.push('thumbnails ' + links.length + ' ran ' + window.ran);\n"
                         "  window['" +
                             utf8(slides.getJavaScriptVariableName()) +
                             "'].images[0].click();\n"
                             "  await wait(100);\n"
                             "  out.push('slide ran ' + window.ran);\n"
                             "  document.getElementById('probe').textContent = out.join('\\n');\n"
                             "});\n"
                             "</script>\n");
    filetest::writeText(file, html);
    const chromiumtest::SDomDump dump =
        chromiumtest::dumpDom(folder.path(), file, folder.path("chromium-errors.txt"), 800, 600);
    ASSERT_TRUE(dump.exitedCleanly()) << filetest::readText(folder.path("chromium-errors.txt"));
    // Open modes 0 to 3, a link for each of the three pictures.
    EXPECT_EQ(probeText(dump.dom), "thumbnails 12 ran undefined\nslide ran typed link") << dump.dom;
}

} // namespace galleryandslideshowinchromiumtest
