// Published pages with the media and code elements opened in headless
// Chromium: real sound and video files play from the site, and user texts
// full of markup, quotes and script addresses neither break the page nor run
// anything.

#include "elements/BrowserProbe.h"
#include "elements/ElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/code/WebDocumentNodeWebCodeElement.h"
#include "model/PageElementTestSupport.h"
#include "model/element/SDrawOptions.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "support/ChildProcess.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/NuHtmlChecker.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"
#include "support/wx/ToolkitRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace publishedmediainchromiumtest
{
using kem::s32;
using kem::core::stringw;
using kem::io::IAttributes;
using wxtest::toolkitRenderer;

namespace
{
constexpr s32 viewWidth = 800;
constexpr s32 viewHeight = 600;

// One page of its own site published into a folder, checked by the Nu
// checker and opened in Chromium with the report scripts in a copy.
struct SMediaSite
{
    SMediaSite()
    {
        site.page->setTitle(u"Media");
        site.page->setLanguage(u"en");
    }
    ~SMediaSite() { UndoManager::destroyInstance(); }

    WebDocumentNode& add(ElementTypeCode code, s32 x, s32 y, const std::function<void(IAttributes&)>& fill)
    {
        auto& element = site.add<WebDocumentNode>(code);
        readFileForm(element,
                     [&](IAttributes& a)
                     {
                         a.addPosition("Position", {x, y});
                         if (fill)
                             fill(a);
                     });
        return element;
    }

    void publishAndOpen()
    {
        {
            auto target = kem::render::ScopedRenderBegin::offscreen(&toolkitRenderer(), viewWidth, viewHeight);
            site.page->relayout(&toolkitRenderer(), true);
        }
        auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
            new WebSitePublishingRun(site.site.get(), folder.wide("site").c_str(), site.page, false, false, nullptr));
        file = utf8(run->publish());
        ASSERT_FALSE(file.empty());
        html = filetest::readText(file);
        checkerReport = htmlcheck::runChecker({file});
        std::string shown = html;
        const size_t head = shown.find("</head>");
        ASSERT_NE(head, std::string::npos);
        shown.insert(head, chromiumtest::boxListingScript() + chromiumtest::mediaReportScript);
        const std::string shownFile = file.substr(0, file.rfind('/')) + "/shown.html";
        filetest::writeText(shownFile, shown);
        ASSERT_EQ(::access(chromiumtest::chromiumPath, X_OK), 0) << "scripts/install-deps installs Chromium";
        const std::string errors = folder.path("chromium-errors.txt");
        const chromiumtest::SDomDump dump = chromiumtest::dumpDom(
            folder.path(), shownFile, errors, viewWidth, viewHeight, {"--autoplay-policy=no-user-gesture-required"});
        ASSERT_TRUE(dump.exitedCleanly()) << filetest::readText(errors);
        boxes = chromiumtest::listedBoxes(dump.dom);
        report = chromiumtest::mediaReport(dump.dom);
        dom = dump.dom;
    }

    // With QF_SHOTS_DIR set: the page as the canvas draws it and as
    // Chromium shows the published file, side by side for a reviewer.
    void keepShots(const std::string& name) const
    {
        elementtest::keepCanvasAndBrowserShots(*site.page, toolkitRenderer(), file, folder, name, viewWidth,
                                               viewHeight);
    }

    void expectPlacedAsOnCanvas(WebDocumentNode& element) const
    {
        const std::string id = utf8(element.getHTMLId());
        const auto found = boxes.find(id);
        ASSERT_NE(found, boxes.end()) << id << " is not in the page";
        EXPECT_TRUE(chromiumtest::within1px(found->second, element.getLayoutRect()))
            << id << ": canvas " << chromiumtest::text(element.getLayoutRect()) << ", browser "
            << chromiumtest::text(found->second);
    }

    std::string reported(const std::string& key) const
    {
        const auto found = report.find(key);
        return found == report.end() ? "(not reported)" : found->second;
    }

    // Reading a poster and publishing fetch pictures from the application
    // renderer.
    ScopedRegistration<kem::render::WebRenderer> registered{kem::render::globalRendererSlot, &toolkitRenderer()};
    elementtest::SitePage site;
    filetest::TempFolder folder;
    std::string file;
    std::string html;
    std::string dom;
    std::string checkerReport;
    std::map<std::string, chromiumtest::SBox> boxes;
    std::map<std::string, std::string> report;
};

// A sound and a video made by ffmpeg, as a user's files would be.
std::string makeMedia(filetest::TempFolder& folder, const std::string& name, const std::vector<std::string>& input)
{
    const std::string path = folder.path(name);
    std::vector<std::string> arguments = {"/usr/bin/ffmpeg", "-v", "error", "-y"};
    arguments.insert(arguments.end(), input.begin(), input.end());
    arguments.push_back(path);
    const testpeer::SFinished made = testpeer::runToEnd(arguments, std::chrono::seconds(60));
    EXPECT_EQ(made.exitCode, 0) << "ffmpeg (scripts/install-deps installs it) could not make " << name;
    return path;
}
} // namespace

TEST(PublishedMediaInChromium, SoundVideoAndFramePlayFromTheSite)
{
    SMediaSite page;
    const std::string sound =
        makeMedia(page.folder, "tone.wav", {"-f", "lavfi", "-i", "sine=frequency=440:duration=1"});
    const std::string video = makeMedia(
        page.folder, "clip.webm", {"-f", "lavfi", "-i", "testsrc=size=96x64:rate=10", "-t", "1", "-c:v", "libvpx"});
    const std::string poster = page.folder.path("poster.png");
    wxImage picture(96, 64);
    picture.SetRGB(wxRect(0, 0, 96, 64), 0x20, 0xa0, 0xd0);
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(poster), wxBITMAP_TYPE_PNG));
    const std::string inner = page.folder.path("inner.html");
    filetest::writeText(inner,
                        "<!DOCTYPE html><html lang=\"en\"><head><title>inner</title></head><body>in</body></html>");

    WebDocumentNode& audio =
        page.add(ElementType::HTML5Audio, 20, 20,
                 [&](IAttributes& a) { a.addStringW("SoundFileName", stringw(sound.c_str()).c_str()); });
    WebDocumentNode& clip = page.add(ElementType::HTML5Video, 20, 80,
                                     [&](IAttributes& a)
                                     {
                                         a.addStringW("VideoFilename", stringw(video.c_str()).c_str());
                                         a.addStringW("PosterImage", stringw(poster.c_str()).c_str());
                                         a.addBool("Loop", true);
                                     });
    WebDocumentNode& frame =
        page.add(ElementType::IFrame, 300, 80,
                 [&](IAttributes& a) { a.addStringW("WebURL", stringw(("file://" + inner).c_str()).c_str()); });
    page.publishAndOpen();

    EXPECT_EQ(page.checkerReport, "");
    const std::string audioId = utf8(audio.getHTMLId());
    const std::string videoId = utf8(clip.getHTMLId());
    EXPECT_EQ(page.reported(audioId), "src=tone.wav ready=4 error=0");
    EXPECT_EQ(page.reported(videoId), "src=clip.webm ready=4 error=0 size=96x64");
    EXPECT_EQ(page.reported("failed"), "");
    EXPECT_EQ(page.reported("pwned"), "no");
    for (WebDocumentNode* element : {&audio, &clip, &frame})
        page.expectPlacedAsOnCanvas(*element);
    page.keepShots("media-page");
    // The files were copied into the site beside the page's images.
    const std::string siteFolder = page.file.substr(0, page.file.rfind('/'));
    EXPECT_TRUE(std::filesystem::exists(siteFolder + "/qfd_images/tone.wav"));
    EXPECT_TRUE(std::filesystem::exists(siteFolder + "/qfd_images/clip.webm"));
}

// A video as wide as a share of the page with an automatic height is as tall
// in the browser as on the canvas: the height follows the width by the
// poster's proportions, or by the placeholder's without a poster.
TEST(PublishedMediaInChromium, AVideosAutomaticHeightFollowsItsWidthAsOnTheCanvas)
{
    for (const bool withPoster : {false, true})
    {
        SCOPED_TRACE(withPoster ? "with a poster" : "without a poster");
        SMediaSite page;
        const std::string poster = page.folder.path("poster.png");
        wxImage picture(160, 120);
        picture.SetRGB(wxRect(0, 0, 160, 120), 0x20, 0xa0, 0xd0);
        ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(poster), wxBITMAP_TYPE_PNG));
        WebDocumentNode& clip = page.add(ElementType::HTML5Video, 20, 20,
                                         [&](IAttributes& a)
                                         {
                                             a.addPosition("Size", {50, -1});
                                             a.addBool("SizeAbsoluteXIsInPercent", true);
                                             if (withPoster)
                                                 a.addStringW("PosterImage", stringw(poster.c_str()).c_str());
                                         });
        page.publishAndOpen();
        // The canvas as wide as the browser's window: the width is a share
        // of it.
        {
            auto target = kem::render::ScopedRenderBegin::offscreen(&toolkitRenderer(), viewWidth, viewHeight);
            page.site.page->relayout(&toolkitRenderer(), true);
        }
        ASSERT_GT(clip.getLayoutRect().getHeight(), 200);
        page.expectPlacedAsOnCanvas(clip);
    }
}

namespace
{
// What a user might type, each through every text a class writes: quotes,
// markup, an entity, the end of the elements whose text a browser reads raw,
// a backslash, a line break, a script address, a character beyond the BMP.
const char16_t* const hostileTexts[] = {
    u"\"><script>window.qfPwned=1</script>",
    u"' onmouseover='window.qfPwned=1' x='",
    u"a & b &amp; <c> </script></textarea><img src=x onerror=\"window.qfPwned=1\">",
    u"javascript:window.qfPwned=1",
    u" JavaScript:window.qfPwned=1",
    u"back\\slash\nline \U0001F600",
};

struct SHostileCase
{
    ElementTypeCode code;
    // The keys of the user texts the class writes.
    std::vector<const char*> keys;
};

const SHostileCase hostileCases[] = {
    {ElementType::Flash, {"FlashFilename", "FlashVars"}},
    {ElementType::Java, {"AppletFileName", "CodeBase", "NoJavaSupportText", "Parameter1", "Value1"}},
    {ElementType::Quicktime, {"MovFilename"}},
    {ElementType::HTML5Audio, {"SoundFileName"}},
    {ElementType::HTML5Video, {"VideoFilename", "PosterImage"}},
    {ElementType::IFrame, {"WebURL", "Name"}},
    {ElementType::PDF, {"PDFFilename"}},
    {ElementType::Youtube, {"YoutubeVideo"}},
};
} // namespace

TEST(PublishedMediaInChromium, HostileUserTextsNeitherBreakThePageNorRunScript)
{
    SMediaSite page;
    std::vector<WebDocumentNode*> placed;
    s32 y = 0;
    for (const SHostileCase& row : hostileCases)
        for (const char16_t* text : hostileTexts)
        {
            WebDocumentNode& element = page.add(row.code, 0, y,
                                                [&](IAttributes& a)
                                                {
                                                    for (const char* key : row.keys)
                                                        a.addStringW(key, text);
                                                    a.addPosition("Size", {40, 10});
                                                });
            placed.push_back(&element);
            y += 12;
        }
    page.publishAndOpen();

    EXPECT_EQ(page.checkerReport, "");
    EXPECT_EQ(page.reported("pwned"), "no");
    // Every element stands where the canvas has it: none swallowed another
    // or spilled into the page.
    for (WebDocumentNode* element : placed)
        page.expectPlacedAsOnCanvas(*element);
    // Only the listing scripts the test added are in the page.
    size_t scripts = 0;
    for (size_t at = page.dom.find("<script"); at != std::string::npos; at = page.dom.find("<script", at + 1))
        ++scripts;
    EXPECT_EQ(scripts, 2u);
}

TEST(PublishedPhpCode, PhpRunsThePublishedCodeAndThePreviewShowsItsPlaceholder)
{
    for (const bool preview : {false, true})
    {
        SMediaSite page;
        page.site.page->setName(u"index.php");
        auto& code = static_cast<WebDocumentNodeWebCodeElement&>(page.add(ElementType::CodePHP, 20, 20, nullptr));
        code.setCode(u"echo '<p id=\"made\">' . (6 * 7) . '</p>';", nullptr);
        {
            auto target = kem::render::ScopedRenderBegin::offscreen(&toolkitRenderer(), viewWidth, viewHeight);
            page.site.page->relayout(&toolkitRenderer(), true);
        }
        auto run = kem::RefPtr<WebSitePublishingRun>::adopt(new WebSitePublishingRun(
            page.site.site.get(), page.folder.wide("site").c_str(), page.site.page, preview, false, nullptr));
        const std::string file = utf8(run->publish());
        ASSERT_FALSE(file.empty());
        const testpeer::SFinished ran = testpeer::runToEnd({"/usr/bin/php", "-f", file}, std::chrono::seconds(30));
        ASSERT_EQ(ran.exitCode, 0) << ran.out;
        const bool made = ran.out.find("<p id=\"made\">42</p>") != std::string::npos;
        const bool placeholder =
            ran.out.find("<!-- PHP code will be inserted here when published as PHP page -->") != std::string::npos;
        EXPECT_EQ(made, !preview) << ran.out;
        EXPECT_EQ(placeholder, preview) << ran.out;
    }
}

} // namespace publishedmediainchromiumtest
