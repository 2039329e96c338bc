// Published password-protected pages under PHP's own web server: a visitor
// with a cookie jar is sent from a protected page to the login page, turned
// away with a wrong password, let in with the right one and sent back, and
// never sent to a foreign site.

#include "model/PageTestSupport.h"
#include "PhpPeer.h"
#include "model/platform/PasswordHash.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace loginwithphptest
{
using kem::core::stringw;
using namespace pagetest;

namespace
{
constexpr char password[] = "Tr0ub4dor&3";

class TestText : public ElementClass<TestText, WebDocumentNode, ElementType::CodeHTML>
{
public:
    TestText(WebHierarchicalElement* parent, const char* text) : ElementClass(parent), Text(text) {}
    stringw writeHTML(kem::io::IWriteFile*, WebSitePublisher* publisher) override
    {
        if (publisher)
            publisher->write(Text.c_str());
        return {};
    }
    std::string Text;
};

void addText(WebHierarchicalElement* parent, const char* text)
{
    (new TestText(parent, text))->drop();
}

// A site published into a temporary folder: the login page, a protected
// page beside it, one in a folder and one protected through its template,
// and an open page.
struct SPublishedSite
{
    SPublishedSite()
    {
        Diagram* login = site.addPage(nullptr, u"login.html");
        add<TestLoginForm>(login);
        Diagram* secret = site.addPage(nullptr, u"secret.php");
        add<TestProtection>(secret);
        addText(secret, "<p>secret content</p>\n");
        WebFolder* members = site.addFolder(nullptr, u"members");
        Diagram* deep = site.addPage(members, u"deep.php");
        add<TestProtection>(deep);
        addText(deep, "<p>deep content</p>\n");
        auto* master = site.addPage<WebStylePage>(nullptr, u"Guarded");
        add<TestProtection>(master);
        add<TestPlaceholder>(master);
        Diagram* templated = site.addPage(nullptr, u"templated.html");
        useMaster(templated, master);
        addText(templated, "<p>templated content</p>\n");
        Diagram* open = site.addPage(nullptr, u"open.html");
        addText(open, "<p>open content</p>\n");

        const stringw hash = makePasswordHash(stringw(password));
        site.protect(login, {{u"anna", hash.c_str()}, {u"o'brien", hash.c_str()}, {u"nopassword", u""}});

        std::filesystem::create_directories(folder.path("site/members"));
        std::filesystem::create_directories(folder.path("sessions"));
        auto publisher = kem::RefPtr<WebSitePublisher>::adopt(
            new WebSitePublisher(site.root.get(), folder.wide("site").c_str(), nullptr, false, false, nullptr));
        publisher->setPhpPagesEnabled(true);
        for (Diagram* page : {login, secret, deep, templated, open})
        {
            layOutForPublishing(*page);
            written.push_back(utf8(page->writeHTML(nullptr, publisher.get())));
        }
        loginsLeftOut = publisher->getLoginsLeftOut().size();
    }

    SSite site;
    filetest::TempFolder folder;
    std::vector<std::string> written;
    size_t loginsLeftOut = 0;
};

struct SServedSite : SPublishedSite
{
    SServedSite() : server(folder.path("site"), folder.path("sessions"), folder.path("php.log")) {}
    phppeer::PhpServer server;
    phppeer::Visitor visitor{folder.path("jar")};
};
} // namespace

TEST(LoginWithPhp, GuardedPagesAndTheLoginPageArePublishedAsPhpWithoutThePassword)
{
    SPublishedSite s;
    const std::vector<std::string> expected = {"login.php", "secret.php", "members/deep.php", "templated.php",
                                               "open.html"};
    ASSERT_EQ(s.written.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(s.written[i], s.folder.path("site/" + expected[i]));
    EXPECT_EQ(s.loginsLeftOut, 1u);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(s.folder.path("site")))
    {
        if (!entry.is_regular_file())
            continue;
        EXPECT_EQ(filetest::readText(entry.path().string()).find(password), std::string::npos) << entry.path();
    }
    EXPECT_EQ(filetest::readText(s.folder.path("site/login.php")).rfind("<?php\n", 0), 0u);
    EXPECT_EQ(filetest::readText(s.folder.path("site/open.html")).rfind("<!DOCTYPE html>", 0), 0u);
}

TEST(LoginWithPhp, ProtectedPageSendsToTheLoginPageUntilTheRightPasswordIsGiven)
{
    SServedSite s;
    ASSERT_TRUE(s.server.running());
    auto answer = s.visitor.get(s.server.url("/secret.php"));
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, s.server.url("/login.php"));
    EXPECT_EQ(answer.body.find("secret content"), std::string::npos);

    answer = s.visitor.post(s.server.url("/login.php"), {"name=anna", "password=wrong"});
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, s.server.url("/login.php?msg=wrongpassword"));
    answer = s.visitor.post(s.server.url("/login.php"), {"name=nobody", std::string("password=") + password});
    EXPECT_EQ(answer.location, s.server.url("/login.php?msg=wrongpassword"));
    // A login without a usable password is not in the list at all.
    answer = s.visitor.post(s.server.url("/login.php"), {"name=nopassword", "password="});
    EXPECT_EQ(answer.location, s.server.url("/login.php?msg=wrongpassword"));

    answer = s.visitor.post(s.server.url("/login.php"), {"name=anna", std::string("password=") + password});
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, s.server.url("/secret.php"));
    answer = s.visitor.get(s.server.url("/secret.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("secret content"), std::string::npos);
    answer = s.visitor.get(s.server.url("/members/deep.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("deep content"), std::string::npos);
}

TEST(LoginWithPhp, PageProtectedThroughItsTemplateAndPageInAFolderAreGuardedToo)
{
    SServedSite s;
    ASSERT_TRUE(s.server.running());
    auto answer = s.visitor.get(s.server.url("/templated.php"));
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, s.server.url("/login.php"));
    answer = s.visitor.get(s.server.url("/members/deep.php"));
    EXPECT_EQ(answer.location, s.server.url("/login.php"));
    // The login takes the visitor back to the page last asked for.
    answer = s.visitor.post(s.server.url("/login.php"), {"name=o'brien", std::string("password=") + password});
    EXPECT_EQ(answer.location, s.server.url("/members/deep.php"));
    answer = s.visitor.get(s.server.url("/templated.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("templated content"), std::string::npos);
    EXPECT_EQ(s.visitor.get(s.server.url("/open.html")).status, 200);
}

TEST(LoginWithPhp, LoginPageWithoutPostShowsItsFormAndLoginWithoutTargetSaysSo)
{
    SServedSite s;
    ASSERT_TRUE(s.server.running());
    auto answer = s.visitor.get(s.server.url("/login.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(answer.body.find("<form method=\"post\">"), std::string::npos);
    answer = s.visitor.post(s.server.url("/login.php"), {"name=anna", std::string("password=") + password});
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "logged in.");
}

TEST(LoginWithPhp, ForeignTargetIsNeverFollowed)
{
    // The guard remembers the raw request path; PHP's server hands such
    // paths through unchanged, and a browser reads "//host" and "/\host" as
    // another site.
    for (const char* path : {"//evil.example/../secret.php", "/\\evil.example/../secret.php"})
    {
        SServedSite s;
        ASSERT_TRUE(s.server.running());
        auto answer = s.visitor.getRaw(s.server.url(path));
        EXPECT_EQ(answer.status, 302) << path;
        answer = s.visitor.post(s.server.url("/login.php"), {"name=anna", std::string("password=") + password});
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_EQ(answer.location, "") << path;
        EXPECT_EQ(answer.body, "logged in.") << path;
    }
}

TEST(LoginWithPhp, FieldsThatAreNotStringsAreTurnedAway)
{
    SServedSite s;
    ASSERT_TRUE(s.server.running());
    // An array where a name is expected is no name: the form is shown.
    auto answer = s.visitor.post(s.server.url("/login.php"), {"name[]=anna", std::string("password=") + password});
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("<form"), std::string::npos);
    answer = s.visitor.post(s.server.url("/login.php"), {"name=anna", std::string("password[]=") + password});
    EXPECT_EQ(answer.location, s.server.url("/login.php?msg=wrongpassword"));
}

} // namespace loginwithphptest
