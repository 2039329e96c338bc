// Password-protected sites written by the publishing run and served by PHP's
// own web server: whatever the pages are called and whichever page the site
// names for logging in, no visitor reads a protected page without logging in
// and no one reads the stored password hashes.

#include "model/PageTestSupport.h"
#include "model/php/PhpPeer.h"
#include "model/platform/PasswordHash.h"
#include "publish/PublishTestProject.h"
#include "support/TextContains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace protectedsiterunwithphptest
{
using kem::core::stringw;
using publishtest::SProject;
using publishtest::utf8;

namespace
{
constexpr char password[] = "c0rrect-h0rse";

// The files below folder, relative to it, sorted.
std::vector<std::string> filesBelow(const std::string& folder)
{
    // Directory iteration has no fixed order, so the names are sorted to be comparable with a
    // written list. Folders themselves are left out.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

// The login page is stored by its id alone, so a diagram of any kind can be named, which the
// refusal test relies on. Existing users are replaced by the single user anna.
void protect(SProject& p, const Diagram* login, const stringw& hash)
{
    SPasswordProtectionData& data = p.root->getPasswordProtectionData();
    data.pageId = login->getId();
    data.users.clear();
    data.users.push_back({u"anna", hash});
}

// A protected page with its secret text.
Diagram* addSecret(SProject& p, const char16_t* name)
{
    Diagram* secret = p.addPage(nullptr, name);
    // This element marks the page as protected; the text added next is what the tests search for
    // in the answers.
    pagetest::add<pagetest::TestProtection>(secret);
    SProject::addText(secret, u"secret content");
    return secret;
}

// PHP's server over the published site, with one visitor. The folder "sessions" has to exist
// before this is built, and the site should be published by then. The visitor keeps its cookie jar
// between requests, so a login made by one request holds for the next.
struct SServed
{
    explicit SServed(SProject& p)
        : server(p.site(), p.folder.path("sessions"), p.folder.path("php.log")), visitor(p.folder.path("jar"))
    {
    }
    phppeer::PhpServer server;
    phppeer::Visitor visitor;
};
} // namespace

// Pages without a name get their id as file name, and both have to end in .php, or the server
// would send them out without running the guard. The visitor is first turned away, then logs in
// and reads the page.
TEST(ProtectedSiteRunWithPhp, UnnamedLoginAndProtectedPagesArePhpAndGuarded)
{
    SProject p;
    std::filesystem::create_directories(p.folder.path("sessions"));
    Diagram* login = p.addPage(nullptr, u"");
    pagetest::add<pagetest::TestLoginForm>(login);
    Diagram* secret = addSecret(p, u"");
    const stringw hash = makePasswordHash(stringw(password));
    protect(p, login, hash);

    auto run = p.makeRun(secret);
    const std::string loginFile = std::to_string(login->getId()) + ".php";
    const std::string secretFile = std::to_string(secret->getId()) + ".php";
    EXPECT_EQ(utf8(run->publish()), p.site(secretFile));
    EXPECT_TRUE(run->getReport().succeeded());
    // Ids are compared as text, as filesBelow sorts them: "10.php" comes before "9.php". Sorting
    // by number could expect the wrong order.
    EXPECT_EQ(filesBelow(p.site()),
              (std::vector<std::string>{std::min(loginFile, secretFile), std::max(loginFile, secretFile)}));

    SServed s(p);
    ASSERT_TRUE(s.server.running());
    // Whatever a visitor asks for before logging in: neither the protected
    // text nor a password hash.
    for (const std::string& file : filesBelow(p.site()))
    {
        const auto served = s.visitor.get(s.server.url("/" + file));
        EXPECT_FALSE(contains(served.body, "secret content")) << file;
        // PHP's bcrypt hashes start with this prefix, so a hash of any user would be noticed.
        EXPECT_FALSE(contains(served.body, "$2y$")) << file;
    }
    auto answer = s.visitor.get(s.server.url("/" + secretFile));
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, s.server.url("/" + loginFile));
    // A redirect can still carry a body, which a browser hides but any other client can read, so
    // the status alone proves too little.
    EXPECT_FALSE(contains(answer.body, "secret content"));
    answer = s.visitor.get(s.server.url("/" + loginFile));
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(contains(answer.body, "<form"));
    EXPECT_FALSE(contains(answer.body, utf8(hash)));
    EXPECT_FALSE(contains(answer.body, "$2y$"));

    // A successful login answers with a redirect to the protected page, and the same visitor then
    // gets it with status 200.
    answer = s.visitor.postForm(s.server.url("/" + loginFile), {"name=anna", std::string("password=") + password});
    EXPECT_EQ(answer.location, s.server.url("/" + secretFile));
    answer = s.visitor.get(s.server.url("/" + secretFile));
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(contains(answer.body, "secret content"));
}

// Templates and mind maps are not published as pages, so a login page of that kind would not exist
// on the site. The run has to report it and still keep the secret page guarded.
TEST(ProtectedSiteRunWithPhp, TemplateOrMindMapAsLoginPageIsRefusedAndReported)
{
    struct Case
    {
        const char* kind;
        std::function<Diagram*(SProject&)> addLogin;
    } cases[] = {
        {"template", [](SProject& p) -> Diagram* { return p.addPage<WebStylePage>(nullptr, u"Login Look"); }},
        {"mind map", [](SProject& p) -> Diagram* { return p.addPage<WebMindMap>(nullptr, u"Login Look"); }},
    };
    // Made once for both cases, since password hashes are slow to compute by design.
    const stringw hash = makePasswordHash(stringw(password));
    for (const Case& c : cases)
    {
        SProject p;
        std::filesystem::create_directories(p.folder.path("sessions"));
        Diagram* login = c.addLogin(p);
        pagetest::add<pagetest::TestLoginForm>(login);
        Diagram* secret = addSecret(p, u"secret.php");
        // An unprotected page, to show that the refusal doesn't affect the rest of the site.
        p.addPage(nullptr, u"index.html");
        protect(p, login, hash);

        auto run = p.makeRun(secret);
        run->publish();
        const SPublishReport& report = run->getReport();
        EXPECT_EQ(utf8(report.refusedLoginPage), "Login Look") << c.kind;
        // The run counts as not succeeded although no single file failed: the refused login page
        // alone is enough.
        EXPECT_FALSE(report.succeeded()) << c.kind;
        EXPECT_EQ(report.failed(), 0) << c.kind;
        EXPECT_EQ(report.pagesWritten, 2) << c.kind;
        // No page is made of the template or mind map.
        EXPECT_EQ(filesBelow(p.site()), (std::vector<std::string>{"index.html", "secret.php"})) << c.kind;

        SServed s(p);
        ASSERT_TRUE(s.server.running());
        const auto answer = s.visitor.get(s.server.url("/secret.php"));
        // Without a usable login page the protected page still redirects and doesn't show its
        // text.
        EXPECT_EQ(answer.status, 302) << c.kind;
        EXPECT_FALSE(contains(answer.body, "secret content")) << c.kind;
        EXPECT_EQ(s.visitor.get(s.server.url("/index.html")).status, 200) << c.kind;
    }
}

// The setup has the same kind of unusable login page as the case above, but here the report has to
// stay clean.
TEST(ProtectedSiteRunWithPhp, PreviewReportsNoRefusedLoginPage)
{
    // The preview writes no PHP: nothing is guarded, no one is locked out.
    SProject p;
    Diagram* login = p.addPage<WebStylePage>(nullptr, u"Login Look");
    Diagram* secret = addSecret(p, u"secret.php");
    protect(p, login, makePasswordHash(stringw(password)));
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(p.root.get(), p.folder.wide("site").c_str(), secret, true, false, nullptr));
    // Even with PHP pages enabled, the preview writes "secret.php" as "secret.php.html", a plain
    // page that a browser can open without a server.
    run->setPhpPagesEnabled(true);
    EXPECT_EQ(utf8(run->publish()), p.site("secret.php.html"));
    EXPECT_TRUE(run->getReport().refusedLoginPage.empty());
    EXPECT_TRUE(run->getReport().succeeded());
}

} // namespace protectedsiterunwithphptest
