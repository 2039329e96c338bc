// The template projects shipped beside the program: made again by their
// generator they are the same bytes as those committed, and each, loaded
// and published as the user publishes it, passes the Nu HTML checker, opens
// in headless Chromium without a console message, and every text of it
// breaks its lines at the words where Chromium breaks them. Pages published
// as PHP are checked as PHP's own server sends them to a visitor who logged
// in with the login the template's description gives.

#include "templates/ShippedTemplates.h"

#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/php/PhpPeer.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextSpan.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/ScopedRenderTarget.h"
#include "render/wx/WebRendererWxWidgets.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/HtmlValidate.h"
#include "support/ScopedRegistration.h"
#include "support/model/PublishTestSupport.h"
#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace shippedtemplatestest
{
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

    // Loads the template into site as the user starts from it and publishes
    // it into target, as the Publish command does.
    void publishTemplate(const std::string& name, WebDocument& site, const std::string& target)
    {
        ASSERT_EQ(site.loadFromFile(kem::core::utf8ToWide((committed + "/" + name + ".qfdt").c_str())),
                  ProjectFile::ELR_LOADED);
        site.startFromTemplate();
        auto* first = static_cast<Diagram*>(site.findById(site.getActivePageId(), false));
        ASSERT_TRUE(first);
        auto run = kem::RefPtr<WebSitePublishingRun>::adopt(new WebSitePublishingRun(
            &site, kem::core::utf8ToWide(target.c_str()).c_str(), first, false, false, nullptr));
        // As the Publish command runs.
        run->setPhpPagesEnabled(true);
        ASSERT_FALSE(run->publish().empty());
        EXPECT_TRUE(run->getReport().succeeded());
    }

    // The page files below folder: .html and .php.
    static std::vector<std::string> pagesBelow(const std::string& folder)
    {
        std::vector<std::string> pages;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().extension() == ".html" || entry.path().extension() == ".php")
                pages.push_back(entry.path().string());
        return pages;
    }

    // The user and the password the template's description gives ("login:
    // user <name>, password <password>"); empty when it gives none.
    static std::pair<std::string, std::string> documentedLogin(const std::string& name)
    {
        const std::string description = filetest::readText(committed + "/" + name + ".txt");
        const std::regex login("login: user (\\S+), password (\\S+)\n");
        std::smatch found;
        if (!std::regex_search(description, found, login))
            return {};
        return {found[1].str(), found[2].str()};
    }

    // The pages of the site published into target, as a visitor's browser
    // gets them: an .html page as it is; a .php page as PHP's own server
    // sends it to a visitor who logged in with the template's documented
    // login, kept beside it as <page>.php.html.
    std::vector<std::string> servedPages(const std::string& name, WebDocument& site, const std::string& target)
    {
        std::vector<std::string> served;
        std::vector<std::string> php;
        for (const std::string& page : pagesBelow(target))
            (fs::path(page).extension() == ".php" ? php : served).push_back(page);
        if (php.empty())
            return served;
        const auto [user, password] = documentedLogin(name);
        EXPECT_NE(user, "") << name << ".txt gives no login for its PHP pages";
        const auto* login = static_cast<Diagram*>(site.findById(site.getPasswordProtectionData().pageId, true));
        EXPECT_TRUE(login) << name << " has PHP pages but no login page";
        if (!login)
            return served;
        fs::create_directories(work.path("sessions-" + name));
        phppeer::PhpServer server(target, work.path("sessions-" + name), work.path("php-" + name + ".log"));
        EXPECT_TRUE(server.running()) << filetest::readText(work.path("php-" + name + ".log"));
        const phppeer::Visitor visitor(work.path("jar-" + name));
        const std::string loginPath = "/" + std::string(kem::core::wideToUtf8(login->getOutputPath(false)).c_str());
        visitor.postForm(server.url(loginPath), {"name=" + user, "password=" + password});
        for (const std::string& page : php)
        {
            const auto answer = visitor.get(server.url("/" + fs::relative(page, target).string()));
            EXPECT_EQ(answer.status, 200) << page << " is not served to the logged-in visitor";
            served.push_back(page + ".html");
            filetest::writeText(served.back(), answer.body);
        }
        return served;
    }

    // What Chromium said on its console about the page: one line per
    // message, empty when it said nothing. The pages open one after another
    // in one browser.
    std::string consoleOf(const std::string& page)
    {
        EXPECT_EQ(::access(chromiumtest::chromiumPath, X_OK), 0) << "scripts/install-deps installs Chromium";
        const chromiumtest::SharedChromium::SPage shown =
            chromiumtest::SharedChromium::withFlags({"--allow-file-access-from-files"})
                .open("file://" + page, 1000, 800, 5000, {}, true);
        EXPECT_EQ(shown.problem, "") << page;
        EXPECT_NE(shown.dom.find("<body"), std::string::npos) << page << " has no body";
        return shown.console;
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
    const std::string target = work.path("site-" + name);
    publishTemplate(name, *site, target);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> pages = servedPages(name, *site, target);
    WebElementList sitePages;
    site->collectAllOfType(ElementType::Page, sitePages, true);
    EXPECT_EQ(pages.size(), sitePages.size());
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(htmlcheck::runChecker(pages), "");
    EXPECT_EQ(htmlcheck::runHtmlValidate(pages), "");
    for (const std::string& page : pages)
        EXPECT_EQ(consoleOf(page), "") << page;
}

namespace
{
// The window the template is published for (publishTemplate) and opened in.
constexpr int viewWidth = 1000;
constexpr int viewHeight = 800;

// A non-breaking space separates words too: the published page writes some
// spaces of a run as such, and neither side breaks a line at one.
bool separatesWords(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\x2029' || c == u'\x2028' || c == u'\xA0';
}

// The words of a text, each line's joined by one space, one entry a line.
using Lines = std::vector<std::string>;

std::string linesText(const Lines& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += "  | " + line + "\n";
    return out;
}

// The canvas's lines of text: a word is on the line its first character is
// on; a word whose characters lie on two lines is cut there (the browser
// never cuts one).
Lines canvasLines(const WebDocumentTextNode& text)
{
    Lines lines;
    std::u16string word;
    kem::s32 wordLine = -1;
    const auto endWord = [&]
    {
        if (word.empty())
            return;
        while (static_cast<kem::s32>(lines.size()) <= wordLine)
            lines.emplace_back();
        std::string& line = lines[static_cast<size_t>(wordLine)];
        line +=
            (line.empty() ? "" : " ") + std::string(kem::core::wideToUtf8(kem::core::stringw(word.c_str())).c_str());
        word.clear();
    };
    for (const WebDocumentTextNode::SUnbreakableTextBlock& block : text.getBlocks())
    {
        if (!block.span)
        {
            endWord();
            continue;
        }
        for (const char16_t c : block.text())
        {
            if (separatesWords(c))
            {
                endWord();
                continue;
            }
            if (word.empty())
                wordLine = block.line;
            else if (block.line != wordLine)
            {
                // Cut: the rest starts a word of the next line.
                endWord();
                wordLine = block.line;
            }
            word += c;
        }
    }
    endWord();
    // Lines without words (empty paragraphs) are no line the browser shows
    // a word on.
    Lines withWords;
    for (const std::string& line : lines)
        if (!line.empty())
            withWords.push_back(line);
    return withWords;
}

// Lists, for each element whose id is given, each word of its text with the
// box of its first and its last character, in a <pre id="words"> appended
// to the body once the page has loaded. Line breaks and blocks end words.
std::string wordListingScript(const std::vector<std::string>& ids)
{
    std::string list;
    for (const std::string& id : ids)
        list += (list.empty() ? "'" : ", '") + id + "'";
    return "<script>\n"
           "window.addEventListener('load', function () {\n"
           "  const out = [];\n"
           "  const box = (node, i) => { const r = document.createRange(); r.setStart(node, i);"
           " r.setEnd(node, i + 1); return r.getBoundingClientRect(); };\n"
           "  for (const id of [" +
           list +
           "]) {\n"
           "    const element = document.getElementById(id);\n"
           "    if (!element) continue;\n"
           "    let word = '', first = null, last = null;\n"
           "    const end = () => { if (word) out.push(id + ' ' + first.top + ' ' + first.bottom + ' ' + last.top +"
           " ' ' + last.bottom + ' ' + encodeURIComponent(word)); word = ''; };\n"
           "    const walker = document.createTreeWalker(element, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);\n"
           "    for (let node = walker.nextNode(); node; node = walker.nextNode()) {\n"
           "      if (node.nodeType === Node.ELEMENT_NODE) {\n"
           "        if (getComputedStyle(node).display !== 'inline' || node.tagName === 'BR') end();\n"
           "        continue;\n"
           "      }\n"
           "      for (let i = 0; i < node.length; ++i) {\n"
           "        const c = node.data[i];\n"
           "        if (/\\s/.test(c)) { end(); continue; }\n"
           "        const r = box(node, i);\n"
           "        if (!word) first = r;\n"
           "        last = r;\n"
           "        word += c;\n"
           "      }\n"
           "    }\n"
           "    end();\n"
           "  }\n"
           "  const pre = document.createElement('pre');\n"
           "  pre.id = 'words';\n"
           "  pre.textContent = out.join('\\n');\n"
           "  document.body.appendChild(pre);\n"
           "});\n"
           "</script>\n";
}

// id -> the browser's lines of that element's text, from the listing: a word
// starts a new line when its first character lies below the last word's
// last; a word whose last character lies below its first is cut, its rest
// a word of the next line.
std::map<std::string, Lines> browserLines(const std::string& dom)
{
    std::map<std::string, Lines> lines;
    const std::string open = "<pre id=\"words\">";
    const size_t begin = dom.find(open);
    if (begin == std::string::npos)
        return lines;
    const size_t end = dom.find("</pre>", begin);
    std::istringstream listing(dom.substr(begin + open.size(), end - begin - open.size()));
    std::map<std::string, double> lastBottom;
    for (std::string row; std::getline(listing, row);)
    {
        std::istringstream fields(row);
        std::string id, word;
        double firstTop = 0, firstBottom = 0, lastTop = 0, lastBottomOfWord = 0;
        if (!(fields >> id >> firstTop >> firstBottom >> lastTop >> lastBottomOfWord >> word))
            continue;
        word = chromiumtest::decodeUriComponent(word);
        Lines& elementLines = lines[id];
        const bool known = lastBottom.count(id) != 0;
        if (!known || firstTop >= lastBottom[id] - 0.5)
            elementLines.emplace_back();
        if (lastTop >= firstBottom - 0.5)
        {
            elementLines.back() += (elementLines.back().empty() ? "" : " ") + word + "(cut)";
            elementLines.emplace_back();
        }
        elementLines.back() += (elementLines.back().empty() ? "" : " ") + word;
        lastBottom[id] = lastBottomOfWord;
    }
    return lines;
}

void collectTexts(WebHierarchicalElement* element, std::vector<WebDocumentTextNode*>& texts)
{
    for (WebHierarchicalElement* child : element->getChildren())
    {
        if (auto* text = dynamic_cast<WebDocumentTextNode*>(child))
            texts.push_back(text);
        collectTexts(child, texts);
    }
}
} // namespace

// Every text of every page, laid out as the canvas lays it out with the
// program's renderer, breaks its lines at the same words as Chromium breaks
// them in the published page.
TEST_P(ShippedTemplate, EveryTextBreaksItsLinesAtTheWordsChromiumBreaksThemAt)
{
    const std::string& name = GetParam();
    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    const std::string target = work.path("site-" + name);
    publishTemplate(name, *site, target);
    ASSERT_FALSE(HasFatalFailure());

    WebElementList sitePages;
    site->collectAllOfType(ElementType::Page, sitePages, true);
    std::map<std::string, Lines> canvas;
    for (WebHierarchicalElement* element : sitePages)
    {
        auto* page = static_cast<Diagram*>(element);
        wxBitmap bitmap(viewWidth, viewHeight, 24);
        wxMemoryDC dc(bitmap);
        {
            kem::render::ScopedRenderTarget attached(&renderer(), &dc, 1.0f, 1.0f, viewWidth, viewHeight);
            ASSERT_TRUE(attached.isAttached());
            page->relayout(&renderer(), true);
        }
        std::vector<WebDocumentTextNode*> texts;
        collectTexts(page, texts);
        for (WebDocumentTextNode* text : texts)
        {
            const Lines lines = canvasLines(*text);
            if (!lines.empty())
                canvas[kem::core::wideToUtf8(text->getHTMLId()).c_str()] = lines;
        }
    }
    ASSERT_FALSE(canvas.empty());

    std::map<std::string, Lines> browser;
    size_t pagesWithTexts = 0;
    for (const std::string& page : servedPages(name, *site, target))
    {
        std::string html = filetest::readText(page);
        std::vector<std::string> ids;
        for (const auto& [id, lines] : canvas)
            if (html.find("id=\"" + id + "\"") != std::string::npos)
                ids.push_back(id);
        if (ids.empty())
            continue;
        ++pagesWithTexts;
        const size_t bodyEnd = html.rfind("</body>");
        ASSERT_NE(bodyEnd, std::string::npos) << page;
        html.insert(bodyEnd, wordListingScript(ids));
        filetest::writeText(page, html);
        const std::string log = work.path("chromium-" + std::to_string(++runs) + ".txt");
        const chromiumtest::SDomDump dump =
            chromiumtest::dumpDom(work.path(), page, log, viewWidth, viewHeight, {"--allow-file-access-from-files"});
        ASSERT_TRUE(dump.exitedCleanly()) << page << ": " << filetest::readText(log);
        for (auto& [id, lines] : browserLines(dump.dom))
            browser[id] = lines;
    }
    EXPECT_GT(pagesWithTexts, 0u);

    for (const auto& [id, lines] : canvas)
    {
        const auto found = browser.find(id);
        ASSERT_NE(found, browser.end()) << "the published pages show no text of " << id;
        EXPECT_EQ(lines, found->second) << name << ", text " << id << ": the canvas breaks its lines as\n"
                                        << linesText(lines) << "Chromium as\n"
                                        << linesText(found->second);
    }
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
                                   "<iframe id=\"page\" src=\"" +
                                       fs::path(published).filename().string() +
                                       "\" style=\"border:0; width:" + std::to_string(width) +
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

// The members template's login, as its description gives it, lets a visitor
// of the published site in to the members page, which sends everyone else
// to the login page; a wrong password is refused.
TEST_F(ShippedTemplates, TheMembersTemplatesDocumentedLoginReachesItsMembersPage)
{
    EXPECT_NE(filetest::readText(committed + "/members.txt").find("displaytext:Members;"), std::string::npos);
    const auto [user, password] = documentedLogin("members");
    ASSERT_NE(user, "");
    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    const std::string target = work.path("site-members");
    publishTemplate("members", *site, target);
    ASSERT_FALSE(HasFatalFailure());
    // The password is in the project only as its hash.
    EXPECT_EQ(filetest::readText(committed + "/members.qfdt").find(password), std::string::npos);

    fs::create_directories(work.path("sessions"));
    phppeer::PhpServer php(target, work.path("sessions"), work.path("php.log"));
    ASSERT_TRUE(php.running()) << filetest::readText(work.path("php.log"));
    const phppeer::Visitor visitor(work.path("jar"));
    EXPECT_EQ(visitor.get(php.url("/index.html")).status, 200);
    auto answer = visitor.get(php.url("/members.php"));
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, php.url("/login.php"));
    EXPECT_EQ(answer.body.find("For members only"), std::string::npos);

    answer = visitor.postForm(php.url("/login.php"), {"name=" + user, "password=" + password + "x"});
    EXPECT_EQ(answer.location, php.url("/login.php?msg=wrongpassword"));
    EXPECT_EQ(visitor.get(php.url("/members.php")).status, 302) << "a wrong password let the visitor in";

    answer = visitor.postForm(php.url("/login.php"), {"name=" + user, "password=" + password});
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, php.url("/members.php"));
    answer = visitor.get(php.url("/members.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("For members only"), std::string::npos) << answer.body;
    // The login the guide gives is for trying the template: no published
    // page tells it, not even to those who logged in.
    EXPECT_EQ(answer.body.find(password), std::string::npos) << answer.body;
    for (const auto& entry : fs::recursive_directory_iterator(target))
    {
        if (!entry.is_regular_file())
            continue;
        EXPECT_EQ(filetest::readText(entry.path().string()).find(password), std::string::npos) << entry.path();
    }
}

// Publishing or uploading a site whose login still has the template's
// password asks first; going back writes nothing.
TEST_F(ShippedTemplates, PublishingTheMembersTemplateAsksAboutItsKnownPasswordFirst)
{
    for (const bool publish : {false, true})
    {
        SCOPED_TRACE(publish ? "published all the same" : "gone back");
        auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        ASSERT_EQ(site->loadFromFile(kem::core::utf8ToWide((committed + "/members.qfdt").c_str())),
                  ProjectFile::ELR_LOADED);
        site->startFromTemplate();
        auto* first = static_cast<Diagram*>(site->findById(site->getActivePageId(), false));
        const std::string target = work.path(publish ? "members-published" : "members-not-published");
        auto run = kem::RefPtr<WebSitePublishingRun>::adopt(new WebSitePublishingRun(
            site.get(), kem::core::utf8ToWide(target.c_str()).c_str(), first, false, false, nullptr));
        run->setPhpPagesEnabled(true);
        publishtest::FakeKnownPasswordsQuestion answer(publish);
        run->setKnownPasswordsQuestion(&answer);
        run->publish();
        EXPECT_EQ(answer.Questions, 1);
        EXPECT_EQ(answer.Listed, std::vector<std::string>{"member"});
        EXPECT_EQ(run->getReport().turnedBack, !publish);
        EXPECT_EQ(run->getReport().succeeded(), publish);
        EXPECT_EQ(fs::exists(target + "/members.php"), publish);
        EXPECT_EQ(fs::is_empty(target), !publish);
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

} // namespace shippedtemplatestest
