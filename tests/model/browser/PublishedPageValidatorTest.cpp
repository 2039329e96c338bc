// Published pages through the Nu HTML checker: the golden HTML5 pages, and
// the login page and a protected page as PHP hands them to the browser (the
// HTML after the leading PHP block).

#include "model/PageTestSupport.h"
#include "model/platform/PasswordHash.h"
#include "support/FileTestSupport.h"
#include "support/NuHtmlChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace publishedpagevalidatortest
{
using namespace pagetest;

namespace
{
// What PHP sends: everything after the first block (and the one line feed
// PHP drops after "?>").
std::string servedHtml(const std::string& page)
{
    if (page.rfind("<?php", 0) != 0)
        return page;
    size_t end = page.find("?>");
    if (end == std::string::npos)
        return std::string();
    end += 2;
    if (end < page.size() && page[end] == '\n')
        ++end;
    return page.substr(end);
}
} // namespace

TEST(PublishedPageValidity, GoldenPagesLoginPageAndProtectedPagePassTheNuChecker)
{
    const std::string checker = htmlcheck::checkerPath();
    ASSERT_TRUE(std::ifstream(checker).good())
        << "the Nu HTML checker is missing at " << checker << " (scripts/install-deps installs it with npm)";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QF_TEST_DATA_DIR) + "/pages"))
    {
        const std::string name = entry.path().filename().string();
        // HTML 4.01 is not what the checker checks.
        if (entry.path().extension() == ".html" && name.rfind("html401", 0) != 0)
            files.push_back(entry.path().string());
    }
    ASSERT_GE(files.size(), 5u);

    SSite site;
    filetest::TempFolder folder;
    Diagram* login = site.addPage(nullptr, u"login.php");
    login->setTitle(u"Login");
    add<TestLoginForm>(login);
    Diagram* secret = site.addPage(nullptr, u"secret.php");
    secret->setTitle(u"Secret");
    add<TestProtection>(secret);
    site.protect(login, {{u"anna", makePasswordHash(u"pw").c_str()}});
    auto publisher = kem::RefPtr<WebSitePublisher>::adopt(
        new WebSitePublisher(site.root.get(), folder.wide("site").c_str(), nullptr, false, false, nullptr));
    publisher->setPhpPagesEnabled(true);
    for (Diagram* page : {login, secret})
    {
        layOutForPublishing(*page);
        const std::string path = utf8(page->writeHTML(nullptr, publisher.get()));
        ASSERT_FALSE(path.empty());
        const std::string served = folder.path(utf8(page->getName()) + ".served.html");
        std::ofstream(served, std::ios::binary) << servedHtml(filetest::readText(path));
        files.push_back(served);
    }
    // One run for all files: the checker's start-up is the slow part.
    EXPECT_EQ(htmlcheck::runChecker(files), "");
}

} // namespace publishedpagevalidatortest
