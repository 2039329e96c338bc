/*
 * Checks the HTML and CSS that a page writes, from the code before the doctype to the closing
 * tags, including templates, stylesheets and password protection. A test builds a site, lays the
 * page out where sizes matter, and then writes it either to memory or, through publish, into a
 * temporary folder whose files are read back. Templates take effect only on the second way, so
 * tests about them have to use publish. Most checks search for text or compare positions; the
 * golden pages at the end compare whole files. Element Ids appear in the output in hexadecimal,
 * which is why many tests set them.
 */
#include "model/page/Diagram.h"

#include "model/PageTestSupport.h"
#include "model/element/WebBreakPoint.h"
#include "model/element/WebBreakPointAttributeValue.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "model/element/WebLinkStyle.h"
#include "model/output/IAskUserForOverwriteFileCallback.h"
#include "model/output/SPublishReport.h"
#include "support/FileTestSupport.h"
#include "support/TextContains.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace diagramhtmltest
{
using kem::s32;
using kem::core::stringw;
using namespace pagetest;

namespace
{
// "secret" as PHP's password_hash gives it.
constexpr char16_t secretHash[] = u"$2y$10$tbFe523xq5zq3QC2L/UHGu2JxtOlacXpPwm2UQO7l1HGzdemTuI8G";

// When the end text is not found, find gives npos and the whole text comes back, so an exact
// comparison fails and prints everything that was written.
std::string before(const std::string& text, const std::string& end)
{
    return text.substr(0, text.find(end));
}

// The complete pages are compared with files under tests/data/pages; with
// QF_UPDATE_GOLDEN set in the environment they are written there instead
// (review the difference before committing it).
void expectGolden(const std::string& name, const std::string& actual)
{
    const std::string path = std::string(QF_TEST_DATA_DIR) + "/pages/" + name;
    // In this mode nothing is compared, so the golden tests pass whatever the page looks like.
    if (std::getenv("QF_UPDATE_GOLDEN"))
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Binary mode keeps each line feed as one byte, so the stored file does not differ between
        // platforms.
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    EXPECT_EQ(actual, filetest::readText(path)) << "golden file " << path;
}

// Refuses every file without cancelling the run, so a test sees what a page does when only its own
// file is declined.
class DecliningOverwrite : public IAskUserForOverwriteFileCallback
{
public:
    bool askOverwriteFile(const stringw&) override { return false; }
    bool wasCancelled() override { return false; }
};

// A run that writes files into <folder>/site.
struct SPublished
{
    // The path of the written page, or empty when the page was not written.
    stringw result;
    std::string html;
    std::string css;
    // Kept after the run so that tests can ask it what it still holds and what it reported.
    kem::RefPtr<WebSitePublisher> publisher;
};

struct SRunSettings
{
    bool externalCss = false;
    // 2 writes HTML5 and 1 writes HTML 4.01 Transitional, as the doctype cases below show.
    s32 htmlVersion = 2;
    bool preview = false;
    // With null, a second run into the same folder replaces the page that is there. Tests that
    // publish twice rely on this.
    IAskUserForOverwriteFileCallback* overwrite = nullptr;
};

// Writes one page and reads the result back. It does not lay the page out, so a test that depends
// on positions or sizes calls layOutForPublishing first.
SPublished publish(SSite& site, Diagram& page, const filetest::TempFolder& folder, const SRunSettings& settings = {})
{
    SPublished out;
    const std::string target = folder.path("site");
    out.publisher = kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(
        site.root.get(), folder.wide("site").c_str(), &page, settings.preview, false, settings.overwrite));
    out.publisher->setUseExternalCss(settings.externalCss);
    out.publisher->setHTMLVersion(settings.htmlVersion);
    out.publisher->setPhpPagesEnabled(true);
    // The run makes the folders before it writes their pages.
    std::filesystem::create_directories(
        std::filesystem::path(target + "/" + utf8(page.getOutputPath(settings.preview))).parent_path());
    out.result = page.writeHTML(nullptr, out.publisher.get());
    // The path is asked from the page, because the published name can differ from the page's own:
    // a protected secret.html is written as secret.php, and in a preview it keeps its name.
    out.html = filetest::readText(target + "/" + utf8(page.getOutputPath(settings.preview)));
    if (settings.externalCss)
        out.css = filetest::readText(target + "/" + utf8(page.getCssFileName()));
    return out;
}

// A box with breakpoint values for the given widths (each: a width of 50%).
TestBox* addBoxWithBreakPoints(WebHierarchicalElement* parent, std::initializer_list<s32> widths)
{
    TestBox* box = addBox(parent, 10, 10, 200, 100);
    auto* container = new WebBreakPointDataContainer(box);
    // Gives up the creator's reference only. The box holds the container from its construction on,
    // so the pointer can still be used in the loop. The value and the breakpoint below are handled
    // the same way, each dropped after its last use here.
    container->drop();
    for (s32 width : widths)
    {
        // One breakpoint per entry, also for a repeated width: {480, 800, 480} makes three
        // breakpoints, two of them for 480.
        auto* breakPoint = new WebBreakPoint(container);
        breakPoint->setScreenWidth(width);
        auto* value = new WebBreakPointAttributeValue(breakPoint);
        value->setKind(EBPVK_WIDTH);
        // Together with the kind this becomes width:50% in the media block of the breakpoint's
        // width.
        value->setIntValue(50);
        value->setBoolValue(true);
        value->drop();
        breakPoint->drop();
    }
    return box;
}
} // namespace

// --- head ---

TEST(DiagramHtml, Html5HeadIsByteExact)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"index.html");
    page->setLanguage(u"de");
    // The accented letter must come out as its two UTF-8 bytes C3 A9, while &, < and > become
    // entities. The quotes in the keywords need escaping because they stand inside an attribute.
    page->setTitle(u"Caf\u00E9 & <Bar>");
    page->setKeywords(u"a \"b\", c");
    layOutForPublishing(*page);
    // Cutting at the body tag compares the whole head at once, so an extra line, a missing tab or
    // a changed order fails here.
    EXPECT_EQ(before(writeToMemory(*page).html, "<body"),
              "<!DOCTYPE html>\n"
              "<html lang=\"de\"> \n"
              "<head>\n"
              "\t<meta charset=\"utf-8\">\n"
              "\t<meta name=\"generator\" content=\"Quillfold\">\n"
              "\t<title>Caf\xC3\xA9 &amp; &lt;Bar&gt;</title>\n"
              "\t<meta name=\"keywords\" content=\"a &quot;b&quot;, c\" />\n"
              "\t<style type=\"text/css\">\n"
              "\t\ta { color:#A01FCB; } \n"
              "\t\ta:visited { color:#800080; } \n"
              "\t\ta:active { color:#8018CB; } \n"
              "\t\ta:hover { color:#E3B4F3; } \n"
              "\t</style>\n"
              "</head>\n");
}

TEST(DiagramHtml, LanguageComesFromThePageOrItsTemplateAndOnlyInHtml5)
{
    // The page's language wins, the template's fills in when the page has none, and with both
    // empty the attribute is left out. HTML 4.01 gets no language even though both are set.
    const struct
    {
        const char* name;
        s32 version;
        const char16_t* pageLanguage;
        const char16_t* masterLanguage;
        const char* start;
    } cases[] = {
        {"page", 2, u"de", u"en", "<!DOCTYPE html>\n<html lang=\"de\"> \n<head>\n"},
        {"template", 2, u"", u"en", "<!DOCTYPE html>\n<html lang=\"en\"> \n<head>\n"},
        {"none", 2, u"", u"", "<!DOCTYPE html>\n<html> \n<head>\n"},
        {"escaped", 2, u"x\"><script>", u"", "<!DOCTYPE html>\n<html lang=\"x&quot;&gt;&lt;script&gt;\"> \n<head>\n"},
        {"HTML 4.01", 1, u"de", u"en",
         "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n"
         "<html>\n<head>\n\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"},
    };
    for (const auto& c : cases)
    {
        SSite site;
        filetest::TempFolder folder;
        Diagram* page = site.addPage(nullptr, u"index.html");
        Diagram* master = site.addPage<WebStylePage>(nullptr, u"Template");
        page->setLanguage(c.pageLanguage);
        master->setLanguage(c.masterLanguage);
        useMaster(page, master);
        SRunSettings settings;
        settings.htmlVersion = c.version;
        // Goes through files, because a publisher that writes none does not look for the template.
        const SPublished out = publish(site, *page, folder, settings);
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // text begins with the expected one.
        EXPECT_EQ(out.html.rfind(c.start, 0), 0u) << c.name << ":\n" << out.html;
    }
}

TEST(DiagramHtml, GeneratorSwitchIsCutFromTheLayoutPagesHeadCodeOnly)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"index.html");
    // The word switches the generator tag off and is cut out itself. The blanks on both sides
    // stay, hence the two blanks between abc and def below.
    page->setHeadCode(u"abc disableBriskletGeneratorTag def");
    std::string head = before(writeToMemory(*page).html, "<title>");
    EXPECT_FALSE(contains(head, "generator"));
    EXPECT_TRUE(contains(head, "abc  def"));

    // Through a template: the template's switch counts, the page's own code
    // follows as it is.
    filetest::TempFolder folder;
    Diagram* master = site.addPage<WebStylePage>(nullptr, u"Template");
    // Both head codes hold the word, but only the template's is acted on and removed. The blank in
    // front of it stays and separates the two meta tags in the expected text; the page's copy of
    // the word is written out as plain text.
    master->setHeadCode(u"<meta name=\"m\"> disableBriskletGeneratorTag");
    page->setHeadCode(u"<meta name=\"p\"> disableBriskletGeneratorTag");
    useMaster(page, master);
    head = before(publish(site, *page, folder).html, "<title>");
    EXPECT_FALSE(contains(head, "content=\"Quillfold\""));
    EXPECT_TRUE(contains(head, "<meta name=\"m\"> <meta name=\"p\"> disableBriskletGeneratorTag"));

    // Now only the page's code holds the word, and that has no effect under a template: the
    // generator tag is back and the word still appears in the head.
    master->setHeadCode(u"");
    head = before(publish(site, *page, folder).html, "<title>");
    EXPECT_TRUE(contains(head, "\t<meta name=\"generator\" content=\"Quillfold\">\n<meta name=\"p\"> "
                               "disableBriskletGeneratorTag"));
}

TEST(DiagramHtml, CodeBeforeTheHeaderComesFirstTemplateFirst)
{
    SSite site;
    filetest::TempFolder folder;
    Diagram* page = site.addPage(nullptr, u"index.php");
    Diagram* master = site.addPage<WebStylePage>(nullptr, u"Template");
    master->setAdditionalHTMLCodeBeforeHeader(u"<?php $a = 1; ?>");
    page->setAdditionalHTMLCodeBeforeHeader(u"<?php $b = 2; ?>");
    useMaster(page, master);
    // The two pieces of code and the doctype follow each other with nothing in between, not even a
    // line break, since the text is written as it was entered.
    EXPECT_EQ(publish(site, *page, folder).html.rfind("<?php $a = 1; ?><?php $b = 2; ?><!DOCTYPE html>", 0), 0u);
}

// --- page-wide rules ---

TEST(DiagramHtml, StyleBlockHoldsLinkRulesLinkStylesAndNothingUnasked)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"index.html");
    auto* style = new WebLinkStyle(site.root.get());
    style->drop();
    // The class name carries the Id in hexadecimal: 31 is 1f, which gives qfd1f.
    style->setId(31);
    const std::string html = writeToMemory(*page).html;
    const size_t start = html.find("\t<style");
    // The whole block is compared, so a rule that nobody asked for, such as the heading reset or
    // the minimum height, would show up. The style sets no colours here and its four rules repeat
    // those of the page's links.
    EXPECT_EQ(html.substr(start, html.find("</head>") - start),
              "\t<style type=\"text/css\">\n"
              "\t\ta { color:#A01FCB; } \n"
              "\t\ta:visited { color:#800080; } \n"
              "\t\ta:active { color:#8018CB; } \n"
              "\t\ta:hover { color:#E3B4F3; } \n"
              "\t\ta.qfd1f{ color:#A01FCB; text-decoration: underline} \n"
              "\t\ta.qfd1f:visited{ color:#800080; text-decoration: underline} \n"
              "\t\ta.qfd1f:active{ color:#8018CB; text-decoration: underline} \n"
              "\t\ta.qfd1f:hover{ color:#E3B4F3; text-decoration: underline} \n"
              "\t</style>\n");
}

TEST(DiagramHtml, HeadingResetAndMinimumHeightOnlyWhereNeeded)
{
    // The two rules depend on different things: the reset on a heading being on the page, the
    // minimum height on the background being an image, a gradient or a styled button. A plain
    // colour or no background needs neither.
    const struct
    {
        const char* name;
        bool heading;
        s32 backgroundMode;
        bool reset;
        bool minHeight;
    } cases[] = {
        {"plain colour", false, WebDocumentNode::EBM_COLOR, false, false},
        {"heading", true, WebDocumentNode::EBM_COLOR, true, false},
        {"no background", false, WebDocumentNode::EBM_NONE, false, false},
        {"image", false, WebDocumentNode::EBM_IMAGE, false, true},
        {"gradient", false, WebDocumentNode::EBM_GRADIENT, false, true},
        {"styled button", false, WebDocumentNode::EBM_STYLED_BUTTON, false, true},
    };
    for (const auto& c : cases)
    {
        SSite site;
        Diagram* page = site.addPage(nullptr, u"index.html");
        if (c.heading)
            add<TestHeading>(page);
        page->setBackgroundMode(c.backgroundMode, nullptr);
        const std::string html = writeToMemory(*page).html;
        EXPECT_EQ(contains(html, "\t\th1, h2, h3 { margin:0; padding:0; font-weight:normal; font-style:normal; }\n"),
                  c.reset)
            << c.name;
        EXPECT_EQ(contains(html, "\t\thtml, body { min-height: 100% } \n"), c.minHeight) << c.name;
    }
}

TEST(DiagramHtml, MediaRulesLargestWidthFirstOncePerWidth)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"index.html");
    // 480 is given twice to show that breakpoints of the same width share one block.
    TestBox* box = addBoxWithBreakPoints(page, {480, 800, 480});
    box->setId(0x1234);
    // A breakpoint without values gives no block.
    auto* empty = new WebBreakPoint(box->getBreakPointData());
    empty->setScreenWidth(320);
    empty->drop();

    // The list of widths is ascending and without repeats, and the 320 of the empty breakpoint is
    // missing. The stylesheet below runs the other way, from large to small.
    kem::core::array<s32> widths;
    page->getBreakPointWidths(widths);
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_EQ(widths[0], 480);
    EXPECT_EQ(widths[1], 800);

    layOutForPublishing(*page);
    const std::string html = writeToMemory(*page).html;
    const std::string block800 = "\t\t@media only screen and (max-width: 800px)\n\t\t{\n";
    const std::string block480 = "\t\t@media only screen and (max-width: 480px)\n\t\t{\n";
    ASSERT_TRUE(contains(html, block800)) << html;
    // The order decides which rule wins. In a window 400 pixels wide both blocks match, and of two
    // equally strong CSS rules the later one counts, so the narrower block has to follow the wider
    // one.
    EXPECT_LT(html.find(block800), html.find(block480));
    // The first and the last match are the same, so the block occurs once although two breakpoints
    // have this width.
    EXPECT_EQ(html.find(block480), html.rfind(block480));
    EXPECT_TRUE(contains(html, "#img_1234 { width:50% !important;"));
    EXPECT_LT(html.find("@media"), html.find("\t</style>"));
}

TEST(DiagramHtml, ExternalStylesheetTakesThePageRulesBodyRuleAndMediaBlocksLast)
{
    SSite site;
    filetest::TempFolder folder;
    // Putting the page in a folder makes the link to the stylesheet visible as a path: it climbs
    // out of news and goes back in. The file is named after the page with the dot turned into an
    // underscore.
    WebFolder* news = site.addFolder(nullptr, u"news");
    Diagram* page = site.addPage(news, u"index.html");
    add<TestHeading>(page);
    page->setBackgroundMode(WebDocumentNode::EBM_GRADIENT, nullptr);
    TestBox* box = addBoxWithBreakPoints(page, {600});
    box->setId(0xabc);
    layOutForPublishing(*page);
    SRunSettings settings;
    settings.externalCss = true;
    const SPublished out = publish(site, *page, folder, settings);

    EXPECT_TRUE(contains(out.html, "\t<link rel=\"stylesheet\" type=\"text/css\" href=\"../news/index_html.css\">\n"));
    EXPECT_FALSE(contains(out.html, "<style"));
    // With an external stylesheet the body tag and the elements carry no style of their own; their
    // rules are looked for in the CSS below.
    EXPECT_TRUE(contains(out.html, "<body>\n"));
    EXPECT_TRUE(contains(out.html, "<div id=\"img_abc\"></div>"));
    const std::string& css = out.css;
    const size_t reset = css.find("h1, h2, h3 { margin:0;");
    const size_t link = css.find("a { color:#A01FCB; } \n");
    const size_t minHeight = css.find("html, body { min-height: 100% } \n");
    // The line break in front matters: without it the search would already match inside "html,
    // body { min-height", which comes earlier.
    const size_t body = css.find("\nbody { ");
    // The position is part of the search text so that it finds the element's main rule and not the
    // one in its media block.
    const size_t element = css.find("#img_abc { position:absolute;");
    const size_t media = css.find("@media only screen and (max-width: 600px)\n{\n");
    EXPECT_EQ(reset, 0u) << css;
    EXPECT_LT(reset, link);
    EXPECT_LT(link, minHeight);
    EXPECT_LT(minHeight, body);
    EXPECT_LT(body, element);
    // The media block has to come after the element's own rule, and the file ends with the closing
    // brace of that block.
    EXPECT_LT(element, media);
    EXPECT_EQ(css.substr(css.size() - 2), "}\n");
    EXPECT_TRUE(contains(css, " margin: 0; }\n"));
}

// --- body ---

TEST(DiagramHtml, ResponsivePageHasAViewportAndNoFixedSize)
{
    SSite site;
    Diagram* page = site.addPage<WebResponsivePage>(nullptr, u"index.html");
    layOutForPublishing(*page);
    const std::string html = writeToMemory(*page).html;
    EXPECT_TRUE(contains(html, "\t<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"));
    // The exact tag proves that no width or height is written, although the page was laid out.
    // Compare the fixed sizes that an ordinary page gets in the next test.
    EXPECT_TRUE(contains(html, "<body style=\"background-color:#FFFFFF; padding:0;  margin: 0;\">\n")) << html;
}

TEST(DiagramHtml, BodyStyleHoldsBackgroundContentSizeAndPadding)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"index.html");
    page->setBackgroundColor(0xff336699, nullptr);
    // The arguments are left, top, right, bottom, but CSS wants top, right, bottom, left. So 4, 3,
    // 2, 1 comes out as 3px 2px 1px 4px.
    page->setPadding(4, 3, 2, 1, nullptr);
    page->setBodyAttributes(u"onload=\"start()\"");
    // A page of its own width is as wide as that; one without is as wide as
    // the window, whatever view it was laid out in.
    page->setPageSize(700, 0);
    // The automatic height takes the 480 of the view, while the page's own width of 700 stands
    // against the view's 640.
    layOutForPublishing(*page, 640, 480);
    EXPECT_TRUE(contains(writeToMemory(*page).html,
                         "<body style=\"background-color:#336699; height:480px; width:700px;padding:3px 2px 1px 4px; "
                         "margin: 0;\" onload=\"start()\">\n"));
    // The style moves to the stylesheet, but the page's own body attributes are not CSS and stay
    // on the tag.
    const SWrittenPage external = writeToMemory(*page, true);
    EXPECT_TRUE(contains(external.html, "<body onload=\"start()\">\n"));
    EXPECT_TRUE(contains(external.css,
                         "body { background-color:#336699; height:480px; width:700px;padding:3px 2px 1px 4px; margin: "
                         "0; }\n"));
    // Without a width of its own the page gets none in the rule, not the 640 of the view. The
    // layout has to run again after the size has changed.
    page->setPageSize(0, 0);
    layOutForPublishing(*page, 640, 480);
    EXPECT_TRUE(contains(writeToMemory(*page).html,
                         "<body style=\"background-color:#336699; height:480px; padding:3px 2px 1px 4px; "
                         "margin: 0;\" onload=\"start()\">\n"));
}

TEST(DiagramHtml, CentredContentSitsInAContainerOfTheContentSize)
{
    SSite site;
    filetest::TempFolder folder;
    Diagram* page = site.addPage(nullptr, u"index.html");
    Diagram* master = site.addPage<WebStylePage>(nullptr, u"Template");
    // Only the template asks for centring, so the container below shows that a page takes this
    // setting from its template.
    master->setCenterContent(true);
    useMaster(page, master);
    // The box is larger than the 800 by 600 view, so the content size is that of the box. The
    // container must be 900 by 700.
    addBox(page, 0, 0, 900, 700);
    layOutForPublishing(*page, 800, 600);
    for (const bool external : {false, true})
    {
        SRunSettings settings;
        settings.externalCss = external;
        const SPublished out = publish(site, *page, folder, settings);
        if (external)
        {
            EXPECT_TRUE(contains(out.css, "height:700px; width:90%;")) << out.css;
            EXPECT_TRUE(contains(out.html, "<div id=\"centerContentContainer\" >\n"));
            EXPECT_TRUE(contains(out.css, "#centerContentContainer { position:absolute; left:0px; right:0px; "
                                          "margin-top:0px; margin-left:auto; margin-right:auto; height:700px; "
                                          "width:900px; }\n"))
                << out.css;
        }
        else
        {
            EXPECT_TRUE(contains(out.html, "height:700px; width:90%;"));
            EXPECT_TRUE(contains(out.html, "<div id=\"centerContentContainer\" style=\"position:absolute; left:0px; "
                                           "right:0px; margin-top:0px; margin-left:auto; margin-right:auto; "
                                           "height:700px; width:900px;\">\n"))
                << out.html;
        }
        // The container is closed just before the body ends, so it encloses all content, whichever
        // place the CSS went to.
        EXPECT_TRUE(contains(out.html, "</div>\n</body>\n</html>"));
    }
}

// --- templates ---

TEST(DiagramHtml, TemplateGivesLookAndFrameThePageItsContent)
{
    SSite site;
    filetest::TempFolder folder;
    Diagram* page = site.addPage(nullptr, u"index.html");
    auto* master = site.addPage<WebStylePage>(nullptr, u"Template");
    // The default link colours of the page would be written if the template were not used, so
    // these values show which of the two gave the rules.
    master->setLinkColors(0xff111111, 0xff222222, 0xff333333, 0xff444444);
    master->setExtraCss(u".frame { color:red; }\n");
    addBox(master, 0, 0, 50, 50)->setId(0xa1);
    // Marks the place where the content of the page goes in. The template's own elements are
    // written around it.
    add<TestPlaceholder>(master);
    addBox(page, 5, 5, 20, 20)->setId(0xb2);
    useMaster(page, master);
    layOutForPublishing(*page);
    const SPublished out = publish(site, *page, folder);

    EXPECT_TRUE(contains(out.html, "\t\ta { color:#111111; } \n"));
    EXPECT_TRUE(contains(out.html, "\t\ta:hover { color:#444444; } \n"));
    EXPECT_TRUE(contains(out.html, ".frame { color:red; }\n\t</style>"));
    const size_t frame = out.html.find("id=\"img_a1\"");
    const size_t placeholder = out.html.find("<div id=\"placeholder\">");
    const size_t own = out.html.find("id=\"img_b2\"");
    // A missing text gives npos, the largest value, which would spoil the comparisons below, so
    // the test stops here and shows the page.
    ASSERT_NE(frame, std::string::npos) << out.html;
    ASSERT_NE(own, std::string::npos) << out.html;
    EXPECT_LT(frame, placeholder);
    EXPECT_LT(placeholder, own);
    // While it writes, the publisher notes the template, the page and the open file. All three
    // must be empty again afterwards, or they would still be set when the next page is written.
    EXPECT_EQ(out.publisher->getTemplateBeingWritten(), nullptr);
    EXPECT_EQ(out.publisher->getPageBeingWritten(), nullptr);
    EXPECT_EQ(out.publisher->getPageOutputFile(), nullptr);
    EXPECT_EQ(utf8(out.result), folder.path("site/index.html"));
}

TEST(DiagramHtml, ChainedTemplateIsIgnoredAndTheHtmlCodeDialogWritesThePageItself)
{
    SSite site;
    filetest::TempFolder folder;
    Diagram* page = site.addPage(nullptr, u"index.html");
    auto* first = site.addPage<WebStylePage>(nullptr, u"First");
    auto* second = site.addPage<WebStylePage>(nullptr, u"Second");
    // Second now uses a template itself, which rules it out as a template for others. The page
    // falls back to its own colours instead of taking 111111.
    useMaster(second, first);
    second->setLinkColors(0xff111111, 0xff222222, 0xff333333, 0xff444444);
    useMaster(page, second);
    EXPECT_TRUE(contains(publish(site, *page, folder).html, "a { color:#A01FCB; }"));

    // Changing the Id is enough, as the page still has its template switched on. First has no
    // template of its own and therefore counts.
    page->setMasterPageId(first->getId());
    first->setLinkColors(0xff111111, 0xff222222, 0xff333333, 0xff444444);
    EXPECT_TRUE(contains(publish(site, *page, folder).html, "a { color:#111111; }"));
    // A publisher that writes no files never looks for the template.
    EXPECT_TRUE(contains(writeToMemory(*page).html, "a { color:#A01FCB; }"));
}

TEST(DiagramHtml, DeclinedPageWritesNothingAndLeavesNoSubstitution)
{
    SSite site;
    filetest::TempFolder folder;
    Diagram* page = site.addPage(nullptr, u"index.html");
    auto* master = site.addPage<WebStylePage>(nullptr, u"Template");
    useMaster(page, master);
    std::filesystem::create_directories(folder.path("site"));
    // The file must exist before the run, otherwise there is nothing to ask about. Its old text
    // shows afterwards that it was left alone.
    std::ofstream(folder.path("site/index.html")) << "old";
    DecliningOverwrite declining;
    SRunSettings settings;
    settings.overwrite = &declining;
    // Asks for a stylesheet too, so that the last check can show that a declined page leaves no
    // CSS file behind either.
    settings.externalCss = true;
    const SPublished out = publish(site, *page, folder, settings);
    EXPECT_TRUE(out.result.empty());
    EXPECT_EQ(out.html, "old");
    // The template takes the page's place during writing, and this must be undone on the early way
    // out as well.
    EXPECT_EQ(out.publisher->getTemplateBeingWritten(), nullptr);
    EXPECT_EQ(out.publisher->getPageBeingWritten(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder.path("site/index_html.css")));
}

TEST(DiagramHtml, NothingWithoutAPublisherOrAFile)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"index.html");
    // Here the answer is an empty path, the same as for a declined page, so a caller needs just
    // one test for a page that was not written.
    EXPECT_TRUE(page->writeHTML(nullptr, nullptr).empty());
    MemoryPublisher out;
    EXPECT_TRUE(page->writeHTML(nullptr, out.publisher.get()).empty());
    EXPECT_EQ(out.pageText(), "");
}

// --- password protection ---

TEST(DiagramHtml, LoginAndGuardCodeGoWhereTheProtectionSays)
{
    struct SCase
    {
        // Shown when a case fails, and also used below to pick the one case whose redirect is
        // checked.
        const char* name;
        // Builds the site; answers the page to write.
        std::function<Diagram*(SSite&)> build;
        bool preview;
        // How the file must begin: with the guard code, the login code or, when neither applies,
        // the doctype.
        const char* start;
    };
    // Builds one login page and one page in a folder that uses a template, and puts the protection
    // on either, both or neither. It returns the page in the folder; the cases about the login
    // page look that one up by name.
    const auto protectedSite = [](SSite& s, bool protectPage, bool protectTemplate, bool loginExists)
    {
        Diagram* login = s.addPage(nullptr, u"login.php");
        WebFolder* members = s.addFolder(nullptr, u"members");
        Diagram* page = s.addPage(members, u"secret.php");
        auto* master = s.addPage<WebStylePage>(nullptr, u"Template");
        useMaster(page, master);
        if (protectPage)
            add<TestProtection>(page);
        if (protectTemplate)
            add<TestProtection>(master);
        // The protection is set up while the login page is still in the site. Removing the page
        // afterwards leaves settings that point to a page which is gone, and then no guard code
        // may be written, as there is nowhere to send the visitor.
        s.protect(login, {{u"anna", secretHash}});
        if (!loginExists)
            s.root->removeChild(login, nullptr);
        return page;
    };
    const SCase cases[] = {
        {"protected page", [&](SSite& s) { return protectedSite(s, true, false, true); }, false,
         "<?php\t\t\t\t\t\t\t\t\t\t\t\t\t\n"},
        {"protected through its template", [&](SSite& s) { return protectedSite(s, false, true, true); }, false,
         "<?php\t\t\t\t\t\t\t\t\t\t\t\t\t\n"},
        {"not protected", [&](SSite& s) { return protectedSite(s, false, false, true); }, false, "<!DOCTYPE html>"},
        {"preview", [&](SSite& s) { return protectedSite(s, true, false, true); }, true, "<!DOCTYPE html>"},
        {"login page deleted", [&](SSite& s) { return protectedSite(s, true, false, false); }, false,
         "<!DOCTYPE html>"},
        {"login page without protection element",
         [&](SSite& s)
         {
             // Called only to build the site; the page to write is the login page, found by its
             // name.
             protectedSite(s, true, false, true);
             return static_cast<Diagram*>(s.root->findByTypeAndName(ElementType::Page, u"login.php", false));
         },
         false, "<?php\n\tini_set('session.use_trans_sid', false);"},
        {"login page using the protected template",
         [&](SSite& s)
         {
             Diagram* page = protectedSite(s, false, true, true);
             auto* login = static_cast<Diagram*>(s.root->findByTypeAndName(ElementType::Page, u"login.php", false));
             // The login page now has a protected template. It must still get the login code and
             // not the guard, since a guard on it would send visitors from the login page to the
             // login page.
             login->setUseMasterPage(true);
             login->setMasterPageId(page->getMasterPageId());
             return login;
         },
         false, "<?php\n\tini_set('session.use_trans_sid', false);"},
    };
    for (const SCase& c : cases)
    {
        SSite site;
        filetest::TempFolder folder;
        Diagram* page = c.build(site);
        SRunSettings settings;
        settings.preview = c.preview;
        const SPublished out = publish(site, *page, folder, settings);
        EXPECT_EQ(out.html.rfind(c.start, 0), 0u) << c.name << ":\n" << out.html.substr(0, 200);
        if (std::string(c.name) == "protected page")
        {
            // The page lies in members and the login page in the root, so the redirect has to
            // climb one folder.
            EXPECT_TRUE(contains(out.html, "header('Location: ../login.php');"));
        }
    }
}

TEST(DiagramHtml, ProtectedAndLoginPagesArePublishedAsPhpWhateverTheirName)
{
    SSite site;
    filetest::TempFolder folder;
    Diagram* login = site.addPage(nullptr, u"login.html");
    Diagram* page = site.addPage(nullptr, u"secret.html");
    Diagram* open = site.addPage(nullptr, u"open.html");
    add<TestProtection>(page);
    site.protect(login, {{u"anna", secretHash}});
    // Pages that carry guard or login code need the extension .php for a server to run that code.
    // The open page keeps its name.
    EXPECT_EQ(utf8(page->getOutputPath(false)), "secret.php");
    EXPECT_EQ(utf8(login->getOutputPath(false)), "login.php");
    EXPECT_EQ(utf8(open->getOutputPath(false)), "open.html");
    // Links use the published name as well, or they would lead to a file that is not written.
    EXPECT_EQ(utf8(page->getRelativePathFrom(open, false)), "secret.php");
    // The preview runs no PHP.
    EXPECT_EQ(utf8(page->getOutputPath(true)), "secret.html");

    const SPublished out = publish(site, *page, folder);
    EXPECT_EQ(utf8(out.result), folder.path("site/secret.php"));
    EXPECT_TRUE(contains(out.html, "header('Location: login.php');"));
    // The page is written under the new name only, with no second copy under the old one.
    EXPECT_FALSE(std::filesystem::exists(folder.path("site/secret.html")));
}

TEST(DiagramHtml, APageRenamedToPhpNeverTakesTheFileOfAPageBesideIt)
{
    SSite site;
    Diagram* login = site.addPage(nullptr, u"login.php");
    Diagram* guarded = site.addPage(nullptr, u"a.html");
    // This page already owns the name that a.html would take when it becomes a PHP page.
    Diagram* other = site.addPage(nullptr, u"a.php");
    // Turns into b.php. The b.html beside it is no obstacle, because it is not protected and keeps
    // its own extension.
    Diagram* alsoGuarded = site.addPage(nullptr, u"b.htm");
    Diagram* plain = site.addPage(nullptr, u"b.html");
    add<TestProtection>(guarded);
    add<TestProtection>(alsoGuarded);
    site.protect(login, {{u"anna", secretHash}});
    EXPECT_EQ(utf8(other->getOutputPath(false)), "a.php");
    // On a clash the Id is added to the name: with an Id of 7, a.html would be published as
    // a_7.php. The page that had the name first is not touched.
    EXPECT_EQ(utf8(guarded->getOutputPath(false)), "a_" + std::to_string(guarded->getId()) + ".php");
    EXPECT_EQ(utf8(guarded->getRelativePathFrom(other, false)), utf8(guarded->getOutputPath(false)));
    // No clash, no change.
    EXPECT_EQ(utf8(alsoGuarded->getOutputPath(false)), "b.php");
    EXPECT_EQ(utf8(plain->getOutputPath(false)), "b.html");
}

TEST(DiagramHtml, LoginCodeListsTheLoginsAndReportsThoseWithoutPassword)
{
    SSite site;
    filetest::TempFolder folder;
    Diagram* login = site.addPage(nullptr, u"login.php");
    // One login of each kind: a name with a quote, which must be escaped to stay inside the PHP
    // string; one without a name, which is dropped silently; and one without a password, which is
    // dropped and reported.
    site.protect(login, {{u"o'brien", secretHash}, {u"", secretHash}, {u"nopassword", u""}});
    const SPublished out = publish(site, *login, folder);
    EXPECT_TRUE(contains(out.html, "$qfdUsers = array('o\\'brien');"));
    // A count of one also shows that the nameless login is not reported.
    ASSERT_EQ(out.publisher->getLoginsLeftOut().size(), 1u);
    EXPECT_EQ(utf8(out.publisher->getLoginsLeftOut()[0]), "nopassword");
    const SPublishReport& report = out.publisher->getReport();
    ASSERT_EQ(report.loginsWithoutPassword.size(), 1u);
    EXPECT_EQ(utf8(report.loginsWithoutPassword[0]), "nopassword");
    EXPECT_EQ(out.html.find("secret\""), std::string::npos);
}

// --- complete pages ---

namespace
{
// A site with a folder, link styles, a template, breakpoints: everything the
// golden pages show. Ids are fixed so the files are the same every run.
struct SGoldenSite
{
    SGoldenSite()
    {
        auto* style = new WebLinkStyle(site.root.get());
        style->drop();
        // Fixed Ids are needed because they end up in class and element names. The template's
        // start at 0x300 and the page's at 0x100, so the two never share one when they are written
        // into the same file.
        style->setId(0x1f);
        style->setFlags(WebLinkStyle::ES_HOVER, 0);
        news = site.addFolder(nullptr, u"News");
        master = site.addPage<WebStylePage>(nullptr, u"Template");
        master->setId(0x300);
        master->setLinkColors(0xff0000aa, 0xff5500aa, 0xffaa0000, 0xff00aa00);
        master->setHeadCode(u"\t<link rel=\"icon\" href=\"favicon.png\">\n");
        master->setExtraCss(u"\t\t.frame { border:1px solid #ccc; }\n");
        master->setBackgroundColor(0xffeeeeee, nullptr);
        addBox(master, 0, 0, 800, 80)->setId(0x301);
        add<TestPlaceholder>(master)->setId(0x302);
    }

    // Gives every case the same content, so the golden files differ only through the settings of
    // the case. Call it once per site: the Ids are fixed, and a second page would repeat them.
    Diagram* page(const char16_t* name, WebHierarchicalElement* folder, bool responsive = false)
    {
        Diagram* page = responsive ? site.addPage<WebResponsivePage>(folder, name) : site.addPage(folder, name);
        page->setId(0x100);
        page->setTitle(u"Golden \u00E9 page");
        page->setLanguage(u"en");
        page->setKeywords(u"quill, fold");
        addBox(page, 20, 100, 300, 150)->setId(0x101);
        add<TestHeading>(page)->setId(0x102);
        return page;
    }

    SSite site;
    WebFolder* news = nullptr;
    Diagram* master = nullptr;
};

void expectGoldenPage(const std::string& name, SGoldenSite& golden, Diagram& page, const SRunSettings& settings)
{
    filetest::TempFolder folder;
    // The view size is fixed as well, because an automatic page height takes its value from it and
    // would change the files.
    layOutForPublishing(page, 1024, 768);
    const SPublished out = publish(golden.site, page, folder, settings);
    expectGolden(name + ".html", out.html);
    if (settings.externalCss)
        expectGolden(name + ".css", out.css);
}
} // namespace

TEST(DiagramHtml, GoldenPages)
{
    const struct
    {
        // Also the name of the golden file, so renaming a case means renaming its files. The .css
        // file exists only for cases with an external stylesheet.
        const char* name;
        bool inFolder;
        bool responsive;
        bool useTemplate;
        bool centre;
        bool breakPoints;
        bool externalCss;
        s32 htmlVersion;
    } cases[] = {
        {"html5-inline", false, false, false, false, false, false, 2},
        {"html401-inline", false, false, false, false, false, false, 1},
        {"html5-external-in-folder", true, false, false, false, false, true, 2},
        {"template-inline", false, false, true, false, false, false, 2},
        {"template-external-in-folder", true, false, true, false, false, true, 2},
        {"responsive-breakpoints-inline", false, true, false, false, true, false, 2},
        {"responsive-breakpoints-external", false, true, false, false, true, true, 2},
        {"centred-inline", false, false, false, true, false, false, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new site for each case keeps the fixed Ids unique and the settings of one case out of
        // the next.
        SGoldenSite golden;
        Diagram* page = golden.page(u"index.html", c.inFolder ? golden.news : nullptr, c.responsive);
        if (c.useTemplate)
            useMaster(page, golden.master);
        page->setCenterContent(c.centre);
        // The repeated 480 puts the merging of equal widths into the golden files too. The Id
        // follows the 0x101 and 0x102 already used on the page.
        if (c.breakPoints)
            addBoxWithBreakPoints(page, {480, 800, 480})->setId(0x103);
        SRunSettings settings;
        settings.externalCss = c.externalCss;
        settings.htmlVersion = c.htmlVersion;
        expectGoldenPage(c.name, golden, *page, settings);
    }
}

} // namespace diagramhtmltest
