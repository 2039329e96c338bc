// Published password-protected pages under PHP's own web server: a visitor
// with a cookie jar is sent from a protected page to the login page, turned
// away with a wrong password, let in with the right one and sent back, and
// never sent to a foreign site.

#include "model/PageTestSupport.h"
#include "PhpPeer.h"
#include "model/platform/PasswordHash.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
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
// The ampersand would end a form field if it were sent raw, so a login works only when the fields
// are URL-encoded.
constexpr char password[] = "Tr0ub4dor&3";

// Writes its text unchanged through the publisher, so that a page's content is easy to find in
// what the server sends. Without a publisher it writes nothing; the file argument is ignored and
// the returned string is empty.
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

// The parent keeps the element alive after drop gives up the reference that came from new.
void addText(WebHierarchicalElement* parent, const char* text)
{
    (new TestText(parent, text))->drop();
}

// A site published into a temporary folder: the login page, a protected
// page beside it, one in a folder and one protected through its template,
// and an open page.
struct SPublishedSite
{
    // Builds the pages and sets the users first and publishes last, because the written PHP
    // depends on both. login.html and templated.html come out as .php since they then hold PHP
    // code, while open.html keeps its name.
    SPublishedSite()
    {
        Diagram* login = site.addPage(nullptr, u"login.html");
        add<TestLoginForm>(login);
        Diagram* secret = site.addPage(nullptr, u"secret.php");
        add<TestProtection>(secret);
        addText(secret, "<p>secret content</p>\n");
        // A page one folder down needs a different relative path to login.php than a page at the
        // top.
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
        // Both usable logins share one verifier, which saves a second slow bcrypt run. The empty
        // one makes nopassword unusable, so that login is counted in loginsLeftOut.
        site.protect(login, {{u"anna", hash.c_str()}, {u"o'brien", hash.c_str()}, {u"nopassword", u""}});

        std::filesystem::create_directories(folder.path("site/members"));
        // The sessions lie beside the site folder and not in it, which keeps them out of the web
        // root.
        std::filesystem::create_directories(folder.path("sessions"));
        auto publisher = kem::RefPtr<WebSitePublisher>::adopt(
            new WebSitePublisher(site.root.get(), folder.wide("site").c_str(), nullptr, false, false, nullptr));
        publisher->setPhpPagesEnabled(true);
        // The order of this list is the order of written, which the first test compares by index.
        for (Diagram* page : {login, secret, deep, templated, open})
        {
            layOutForPublishing(*page);
            written.push_back(utf8(page->writeHTML(nullptr, publisher.get())));
        }
        // Read after the pages are written and before the publisher goes away at the end of the
        // constructor.
        loginsLeftOut = publisher->getLoginsLeftOut().size();
    }

    SSite site;
    filetest::TempFolder folder;
    std::vector<std::string> written;
    size_t loginsLeftOut = 0;
};

// The base is built first, so the pages are on disk before the server starts on them. Destruction
// runs the other way round: the visitor and the server go before the base with its folder.
struct SServedSite : SPublishedSite
{
    explicit SServedSite(const std::vector<std::string>& settings = {})
        : server(folder.path("site"), folder.path("sessions"), folder.path("php.log"), settings)
    {
    }
    phppeer::PhpServer server;
    phppeer::Visitor visitor{folder.path("jar")};
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The files below folder whose name holds part, as paths below it.
std::vector<std::string> filesNamed(const std::string& folder, const std::string& part)
{
    // Only the file name is matched and not the folders above it, so a match in the path of the
    // temporary folder does not count.
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && contains(entry.path().filename().string(), part))
            found.push_back(std::filesystem::relative(entry.path(), folder).string());
    return found;
}

// Works on a copy because it sorts. The list must not be empty; three values give the one at index
// 1, and an even count gives the upper of the two in the middle.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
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
    // rfind from position 0 can match only at the very start. The PHP code has to begin at the
    // first byte, as output before it would get in the way of the session cookie and the Location
    // header.
    EXPECT_EQ(filetest::readText(s.folder.path("site/login.php")).rfind("<?php\n", 0), 0u);
    EXPECT_EQ(filetest::readText(s.folder.path("site/open.html")).rfind("<!DOCTYPE html>", 0), 0u);
}

TEST(LoginWithPhp, ProtectedPageSendsToTheLoginPageUntilTheRightPasswordIsGiven)
{
    SServedSite s;
    ASSERT_TRUE(s.server.running());
    // This request stores /secret.php as the target in the visitor's session; the redirect after
    // the right password depends on it.
    auto answer = s.visitor.get(s.server.url("/secret.php"));
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, s.server.url("/login.php"));
    EXPECT_EQ(answer.body.find("secret content"), std::string::npos);

    answer = s.visitor.postForm(s.server.url("/login.php"), {"name=anna", "password=wrong"});
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, s.server.url("/login.php?msg=wrongpassword"));
    // An unknown name gets the same answer as a wrong password, so the answer does not tell which
    // names exist.
    answer = s.visitor.postForm(s.server.url("/login.php"), {"name=nobody", std::string("password=") + password});
    EXPECT_EQ(answer.location, s.server.url("/login.php?msg=wrongpassword"));
    // A login without a usable password is not in the list at all.
    answer = s.visitor.postForm(s.server.url("/login.php"), {"name=nopassword", "password="});
    EXPECT_EQ(answer.location, s.server.url("/login.php?msg=wrongpassword"));

    // Three attempts have failed by now, which is still below the limit, so the right password is
    // accepted.
    answer = s.visitor.postForm(s.server.url("/login.php"), {"name=anna", std::string("password=") + password});
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, s.server.url("/secret.php"));
    answer = s.visitor.get(s.server.url("/secret.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("secret content"), std::string::npos);
    // The login is kept in the session and not for a single page, so the other guarded page opens
    // without asking again.
    answer = s.visitor.get(s.server.url("/members/deep.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("deep content"), std::string::npos);
}

TEST(LoginWithPhp, PageProtectedThroughItsTemplateAndPageInAFolderAreGuardedToo)
{
    // Two guarded pages are asked for in turn, and the second replaces the first as the target.
    // The name with the apostrophe also shows that its escaped PHP literal still equals what the
    // visitor types.
    SServedSite s;
    ASSERT_TRUE(s.server.running());
    auto answer = s.visitor.get(s.server.url("/templated.php"));
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, s.server.url("/login.php"));
    answer = s.visitor.get(s.server.url("/members/deep.php"));
    EXPECT_EQ(answer.location, s.server.url("/login.php"));
    // The login takes the visitor back to the page last asked for.
    answer = s.visitor.postForm(s.server.url("/login.php"), {"name=o'brien", std::string("password=") + password});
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
    // On a plain GET the PHP code in front of the page must print nothing, so the document type
    // comes first.
    EXPECT_EQ(answer.body.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(answer.body.find("<form method=\"post\">"), std::string::npos);
    // This visitor has asked for no protected page, so there is no target to go to. The body is
    // compared whole, which also shows that the form does not follow the message.
    answer = s.visitor.postForm(s.server.url("/login.php"), {"name=anna", std::string("password=") + password});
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
        // A new site for each path starts with an empty session, so no target is left from the
        // path before.
        SServedSite s;
        ASSERT_TRUE(s.server.running());
        // With a plain get curl would resolve the .. itself, and the guard would not see the path
        // as written.
        auto answer = s.visitor.getRaw(s.server.url(path));
        EXPECT_EQ(answer.status, 302) << path;
        answer = s.visitor.postForm(s.server.url("/login.php"), {"name=anna", std::string("password=") + password});
        // The password is accepted but the remembered target is dropped, so the answer is the one
        // given when there is no target.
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
    auto answer = s.visitor.postForm(s.server.url("/login.php"), {"name[]=anna", std::string("password=") + password});
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("<form"), std::string::npos);
    // PHP turns a field whose name ends in [] into an array. The name is a string this time, so
    // the post counts as a login attempt and is answered like a wrong password.
    answer = s.visitor.postForm(s.server.url("/login.php"), {"name=anna", std::string("password[]=") + password});
    EXPECT_EQ(answer.location, s.server.url("/login.php?msg=wrongpassword"));
}

// Compares medians of three, so one slow answer does not decide. Half of the known time leaves
// room for noise: if a known name takes 0.060 s, an unknown one must take more than 0.030 s.
TEST(LoginWithPhp, AnUnknownNameTakesAsLongAsAWrongPasswordOfAKnownOne)
{
    SServedSite s;
    ASSERT_TRUE(s.server.running());
    // Taken in turns, so that a busy moment of the machine falls on both.
    std::vector<double> known;
    std::vector<double> unknown;
    // Three rounds make six failures, fewer than the eight that the test of the lock still sees
    // answered normally. The times cover the post alone, not the fetch of the form before it.
    for (int i = 0; i < 3; ++i)
    {
        known.push_back(s.visitor.postForm(s.server.url("/login.php"), {"name=anna", "password=wrong"}).serverSeconds);
        unknown.push_back(
            s.visitor.postForm(s.server.url("/login.php"), {"name=nobody", "password=wrong"}).serverSeconds);
    }
    // Each checks one bcrypt hash of cost 10, which takes tens of
    // milliseconds; without it an answer takes a few.
    EXPECT_GT(median(unknown), median(known) / 2)
        << "known " << median(known) << " s, unknown " << median(unknown) << " s";
}

TEST(LoginWithPhp, AfterAFewFailedLoginsTheAddressIsRefusedEvenWithTheRightPassword)
{
    SServedSite s;
    ASSERT_TRUE(s.server.running());
    const std::string login = s.server.url("/login.php");
    int turnedAway = 0;
    // Each of the eight wrong guesses must still get the ordinary answer, so the refusal begins
    // with the ninth post.
    for (int i = 0; i < 8; ++i)
        if (s.visitor.postForm(login, {"name=anna", "password=guess" + std::to_string(i)}).location ==
            login + "?msg=wrongpassword")
            ++turnedAway;
    EXPECT_EQ(turnedAway, 8);
    // The right password is refused as well, so the lock is not lifted by guessing it. The form
    // must still be served with its token meanwhile, as postForm reports a failure without one.
    auto answer = s.visitor.postForm(login, {"name=anna", std::string("password=") + password});
    EXPECT_EQ(answer.status, 429) << answer.body;
    EXPECT_TRUE(contains(answer.headers, "Retry-After: ")) << answer.headers;
    EXPECT_EQ(answer.location, "");
    answer = s.visitor.get(s.server.url("/secret.php"));
    EXPECT_EQ(answer.status, 302);
    EXPECT_FALSE(contains(answer.body, "secret content"));
}

TEST(LoginWithPhp, AFailedLoginIsKeptOutsideTheWebRootOrInAFileThatShowsNothing)
{
    {
        SServedSite s;
        ASSERT_TRUE(s.server.running());
        s.visitor.postForm(s.server.url("/login.php"), {"name=anna", "password=wrong"});
        // A single failure is enough to create the file. It must lie somewhere in the temporary
        // folder but not below site, hence zero here and one in the next count.
        EXPECT_EQ(filesNamed(s.folder.path("site"), "quillfold").size(), 0u);
        EXPECT_EQ(filesNamed(s.folder.path(), "quillfold").size(), 1u);
    }
    {
        // Where the site may not write above its pages (PHP may not even
        // look there), the file lies beside the login page.
        SPublishedSite p;
        // Set up by hand because SServedSite takes its settings before the folder exists, while
        // this one needs the folder's path. The sessions folder is listed too, since PHP must
        // reach its session files under open_basedir.
        phppeer::PhpServer server(p.folder.path("site"), p.folder.path("sessions"), p.folder.path("php.log"),
                                  {"open_basedir=" + p.folder.path("site") + ":" + p.folder.path("sessions")});
        ASSERT_TRUE(server.running());
        const phppeer::Visitor visitor(p.folder.path("jar"));
        // Eight failures followed by a refusal show that the counting also works with the file in
        // this place.
        for (int i = 0; i < 8; ++i)
            visitor.postForm(server.url("/login.php"), {"name=anna", "password=wrong"});
        EXPECT_EQ(visitor.postForm(server.url("/login.php"), {"name=anna", std::string("password=") + password}).status,
                  429);
        const std::vector<std::string> kept = filesNamed(p.folder.path("site"), "quillfold");
        ASSERT_EQ(kept.size(), 1u);
        // The path is relative to the site, so for a file beside login.php this is the first
        // character of its name.
        EXPECT_EQ(kept[0][0], '.');
        EXPECT_TRUE(contains(filetest::readText(p.folder.path("site/" + kept[0])), "127.0.0.1"));
        // The address is in the file on disk, yet asking for that file over HTTP must give an
        // empty body.
        const auto served = visitor.get(server.url("/" + kept[0]));
        EXPECT_EQ(served.body, "");
        EXPECT_FALSE(contains(served.body, "127.0.0.1"));
    }
}

TEST(LoginWithPhp, APostWithoutTheTokenOfTheVisitorsFormLogsNoOneIn)
{
    SServedSite s;
    ASSERT_TRUE(s.server.running());
    const std::string login = s.server.url("/login.php");
    // Stores the target that the login at the end returns to.
    EXPECT_EQ(s.visitor.get(s.server.url("/secret.php")).status, 302);
    // A form on another site posts the right fields, without the token or
    // with one of another visitor.
    auto answer = s.visitor.post(login, {"name=anna", std::string("password=") + password});
    // post sends just the given fields, while postForm would fetch the form and add its token.
    // Without the token even the right password is answered like a wrong one.
    EXPECT_EQ(answer.location, login + "?msg=wrongpassword");
    // A jar of its own means a session of its own, apart from that of s.visitor.
    const phppeer::Visitor other(s.folder.path("other jar"));
    const std::string page = other.get(login).body;
    const size_t at = page.find("name=\"qfdtoken\" value=\"");
    ASSERT_NE(at, std::string::npos) << page;
    const std::string othersToken = page.substr(at + 24, page.find('"', at + 24) - at - 24);
    answer = s.visitor.post(login, {"name=anna", std::string("password=") + password, "qfdtoken=" + othersToken});
    EXPECT_EQ(answer.location, login + "?msg=wrongpassword");
    EXPECT_EQ(s.visitor.get(s.server.url("/secret.php")).status, 302);
    // The visitor's own form logs in.
    answer = s.visitor.postForm(login, {"name=anna", std::string("password=") + password});
    EXPECT_EQ(answer.location, s.server.url("/secret.php"));
    EXPECT_EQ(s.visitor.get(s.server.url("/secret.php")).status, 200);
}

TEST(LoginWithPhp, TheSessionCookieOfTheGuardAndOfTheLoginIsHttpOnlyAndSameSiteLax)
{
    SServedSite s;
    ASSERT_TRUE(s.server.running());
    for (const char* path : {"/secret.php", "/login.php"})
    {
        // PHP sends the cookie when it starts a new session, so each path needs a jar without one.
        // path + 1 skips the slash: /login.php uses the file jarlogin.php.
        const phppeer::Visitor fresh(s.folder.path(std::string("jar") + (path + 1)));
        const auto answer = fresh.get(s.server.url(path));
        const size_t at = answer.headers.find("Set-Cookie: zazevedazavar=");
        ASSERT_NE(at, std::string::npos) << path << "\n" << answer.headers;
        // Cuts out this one header line, so that the attributes found cannot belong to another
        // header.
        const std::string cookie = answer.headers.substr(at, answer.headers.find('\n', at) - at);
        EXPECT_TRUE(contains(cookie, "; HttpOnly")) << path << ": " << cookie;
        EXPECT_TRUE(contains(cookie, "; SameSite=Lax")) << path << ": " << cookie;
    }
}

} // namespace loginwithphptest
