// The template projects shipped beside the program: made again by their
// generator they are the same bytes as those committed, and each, loaded
// and published as the user publishes it, passes the Nu HTML checker and
// opens in headless Chromium without a console message.

#include "templates/ShippedTemplates.h"

#include "core/kemUtf.h"
#include "elements/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/wx/WebRendererWxWidgets.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/NuHtmlChecker.h"
#include "support/ScopedRegistration.h"
#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const std::string committed = QF_SHIPPED_TEMPLATES_SOURCE_DIR;

class ShippedTemplates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wxtest::ensureGui());
        registerModelElementTypes();
        registerPageElementTypes();
    }
    void TearDown() override { UndoManager::destroyInstance(); }

    kem::render::WebRendererWxWidgets& renderer()
    {
        static auto* made = new kem::render::WebRendererWxWidgets();
        return *made;
    }

    // Every .html file below folder.
    static std::vector<std::string> pagesBelow(const std::string& folder)
    {
        std::vector<std::string> pages;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().extension() == ".html")
                pages.push_back(entry.path().string());
        return pages;
    }

    // What Chromium said on its console about the page: one line per
    // message, empty when it said nothing.
    std::string consoleOf(const std::string& page)
    {
        EXPECT_EQ(::access(chromiumtest::chromiumPath, X_OK), 0) << "scripts/install-deps installs Chromium";
        const std::string log = work.path("chromium-" + std::to_string(++runs) + ".txt");
        const chromiumtest::SDomDump dump =
            chromiumtest::dumpDom(work.path(), page, log, 1000, 800,
                                  {"--allow-file-access-from-files", "--enable-logging=stderr", "--log-level=0"});
        EXPECT_TRUE(dump.exitedCleanly()) << page << ": " << filetest::readText(log);
        EXPECT_NE(dump.dom.find("<body"), std::string::npos) << page << " has no body";
        std::string messages;
        const std::string text = filetest::readText(log);
        const std::regex console(R"(.*CONSOLE.*)");
        for (std::sregex_iterator it(text.begin(), text.end(), console), end; it != end; ++it)
            messages += it->str() + "\n";
        return messages;
    }

    filetest::TempFolder work;
    ScopedRegistration<kem::render::WebRenderer> registered{kem::render::globalRendererSlot, &renderer()};
    int runs = 0;
};

TEST_F(ShippedTemplates, TheGeneratorWritesTheCommittedBytes)
{
    const std::string folder = work.path("made");
    fs::create_directories(folder);
    ASSERT_EQ(shippedtemplates::writeShippedTemplates(folder, renderer()), "");
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(folder))
        made.push_back(entry.path().filename().string());
    std::sort(made.begin(), made.end());
    std::vector<std::string> expected;
    for (const std::string& name : shippedtemplates::templateNames())
        for (const char* extension : {".bmp", ".qfdt", ".txt"})
            expected.push_back(name + extension);
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(made, expected);
    for (const std::string& name : made)
        EXPECT_TRUE(filetest::readText(folder + "/" + name) == filetest::readText(committed + "/" + name))
            << name << " differs from the committed file: run the build's \"templates\" target and commit";
}

TEST_F(ShippedTemplates, EachLoadsWhole)
{
    for (const std::string& name : shippedtemplates::templateNames())
    {
        SCOPED_TRACE(name);
        auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        ASSERT_EQ(site->loadFromFile(kem::core::utf8ToWide((committed + "/" + name + ".qfdt").c_str())),
                  ProjectFile::ELR_LOADED);
        EXPECT_FALSE(site->wasLastLoadDamaged());
        WebHierarchicalElement* first = site->findById(site->getActivePageId(), false);
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->isOfType(ElementType::Page));
        const wxImage picture(wxString::FromUTF8(committed + "/" + name + ".bmp"));
        ASSERT_TRUE(picture.IsOk());
        EXPECT_EQ(picture.GetSize(), wxSize(130, 150));
    }
}

// One template each, so that the test's parts check them side by side.
class ShippedTemplate : public ShippedTemplates, public ::testing::WithParamInterface<std::string>
{
};

TEST_P(ShippedTemplate, PublishedPassesTheCheckerAndOpensInChromiumWithoutConsoleMessages)
{
    const std::string& name = GetParam();
    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    ASSERT_EQ(site->loadFromFile(kem::core::utf8ToWide((committed + "/" + name + ".qfdt").c_str())),
              ProjectFile::ELR_LOADED);
    site->startFromTemplate();
    auto* first = static_cast<Diagram*>(site->findById(site->getActivePageId(), false));
    ASSERT_TRUE(first);
    const std::string target = work.path("site-" + name);
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(new WebSitePublishingRun(
        site.get(), kem::core::utf8ToWide(target.c_str()).c_str(), first, false, false, nullptr));
    run->setViewSize(1000, 800);
    ASSERT_FALSE(run->publish().empty());
    const std::vector<std::string> pages = pagesBelow(target);
    WebElementList sitePages;
    site->collectAllOfType(ElementType::Page, sitePages, true);
    EXPECT_EQ(pages.size(), sitePages.size());
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(htmlcheck::runChecker(pages), "");
    for (const std::string& page : pages)
        EXPECT_EQ(consoleOf(page), "") << page;
}

INSTANTIATE_TEST_SUITE_P(Each, ShippedTemplate, ::testing::ValuesIn(shippedtemplates::templateNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// "This page follows the width of the window it is shown in.": on a phone's
// window and on a wide one, the heading's box and every column are as wide
// as the window lets them be and nothing reaches beyond it; the columns
// stand side by side on the wide window and one below the other on the
// narrow one.
TEST_F(ShippedTemplates, TheResponsivePageFollowsTheWidthOfTheWindow)
{
    ASSERT_EQ(::access(chromiumtest::chromiumPath, X_OK), 0) << "scripts/install-deps installs Chromium";
    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    ASSERT_EQ(site->loadFromFile(kem::core::utf8ToWide((committed + "/responsive.qfdt").c_str())),
              ProjectFile::ELR_LOADED);
    site->startFromTemplate();
    auto* first = static_cast<Diagram*>(site->findById(site->getActivePageId(), false));
    ASSERT_TRUE(first);
    const std::string target = work.path("site-responsive");
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(new WebSitePublishingRun(
        site.get(), kem::core::utf8ToWide(target.c_str()).c_str(), first, false, false, nullptr));
    run->setViewSize(1000, 800);
    const std::string published = kem::core::wideToUtf8(run->publish()).c_str();
    ASSERT_FALSE(published.empty());
    std::string html = filetest::readText(published);
    const size_t bodyEnd = html.rfind("</body>");
    ASSERT_NE(bodyEnd, std::string::npos);
    html.insert(bodyEnd, chromiumtest::boxListingScript());
    filetest::writeText(published, html);

    // The page's boxes: the outermost ones (children of the page) and all.
    WebElementList elements;
    first->collectAllOfType(ElementType::DocumentNode, elements, true);
    std::vector<std::string> outermost;
    std::vector<std::string> all;
    for (WebHierarchicalElement* element : elements)
    {
        if (element == first)
            continue;
        const std::string id = kem::core::wideToUtf8(element->getHTMLId()).c_str();
        all.push_back(id);
        if (element->getParent() == first)
            outermost.push_back(id);
    }
    ASSERT_FALSE(outermost.empty());
    EXPECT_EQ(outermost.size(), 4u) << "the heading's box and three columns";

    for (const int width : {414, 1280})
    {
        SCOPED_TRACE("window " + std::to_string(width) + " px wide");
        // The browser's own window is at least 500 px wide: a frame of the
        // width shows the page, and the boxes it lists are copied out.
        const std::string frame = target + "/framed-" + std::to_string(width) + ".html";
        filetest::writeText(frame, "<!DOCTYPE html>\n<html><head><title>frame</title></head><body style=\"margin:0\">"
                                   "<iframe id=\"page\" src=\"" + fs::path(published).filename().string() +
                                       "\" style=\"border:0; width:" +
                                       std::to_string(width) +
                                       "px; height:800px\"></iframe>\n<script>\n"
                                       "window.addEventListener('load', function () {\n"
                                       "  const listed = document.getElementById('page').contentDocument"
                                       ".getElementById('boxes');\n"
                                       "  const out = document.createElement('pre');\n"
                                       "  out.id = 'boxes';\n"
                                       "  out.textContent = listed ? listed.textContent : '';\n"
                                       "  document.body.appendChild(out);\n"
                                       "});\n</script></body></html>\n");
        const std::string log = work.path("chromium-" + std::to_string(++runs) + ".txt");
        const chromiumtest::SDomDump dump =
            chromiumtest::dumpDom(work.path(), frame, log, width + 100, 900, {"--allow-file-access-from-files"});
        ASSERT_TRUE(dump.exitedCleanly()) << filetest::readText(log);
        const std::map<std::string, chromiumtest::SBox> boxes = chromiumtest::listedBoxes(dump.dom);
        ASSERT_EQ(boxes.count("window"), 1u);
        const double window = boxes.at("window").x2;
        ASSERT_NEAR(window, width, 1);
        for (const std::string& id : all)
        {
            ASSERT_EQ(boxes.count(id), 1u) << id;
            const chromiumtest::SBox& box = boxes.at(id);
            EXPECT_GE(box.x1, -0.5) << id;
            EXPECT_LE(box.x2, window + 0.5) << id << " reaches beyond the window: " << chromiumtest::text(box);
        }
        const chromiumtest::SBox& header = boxes.at(outermost[0]);
        EXPECT_NEAR(header.x2 - header.x1, window, 1) << chromiumtest::text(header);
        const bool sideBySide = width > 720;
        for (size_t i = 1; i < outermost.size() && outermost.size() == 4; ++i)
        {
            const chromiumtest::SBox& column = boxes.at(outermost[i]);
            const chromiumtest::SBox& before = boxes.at(outermost[i - 1]);
            const double share = sideBySide ? window * 33 / 100 : window;
            EXPECT_NEAR(column.x2 - column.x1, share, 1) << "column " << i << ": " << chromiumtest::text(column);
            if (sideBySide && i > 1)
                EXPECT_NEAR(column.y1, before.y1, 1) << "column " << i << " beside the one before";
            else
                EXPECT_GE(column.y1, before.y2 - 0.5) << "column " << i << " below the box before";
        }
    }
}

// The check above would pass on a browser that reports nothing: a page with
// a failing script must show up.
TEST_F(ShippedTemplates, AFailingScriptShowsOnTheConsole)
{
    const std::string page = work.path("broken.html");
    filetest::writeText(page, "<!DOCTYPE html><html lang=\"en\"><head><title>x</title></head>"
                              "<body><script>undefinedFunction();</script></body></html>");
    EXPECT_NE(consoleOf(page).find("undefinedFunction"), std::string::npos);
}
} // namespace
