// The login code under PHP's own web server: a visitor with a cookie jar is
// sent from a protected page to the login page, turned away with a wrong
// password, let in with the right one and sent back, and never sent to a
// foreign site.

#include "PhpPeer.h"
#include "model/PageLoginCode.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using kem::core::array;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
// "secret" as PHP's password_hash gives it.
constexpr char16_t secretHash[] = u"$2y$10$tbFe523xq5zq3QC2L/UHGu2JxtOlacXpPwm2UQO7l1HGzdemTuI8G";

void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string text(const stringc& code)
{
    return std::string(code.c_str(), code.size());
}

// A login page, a protected page beside it and one in a folder.
struct SProtectedSite
{
    SProtectedSite()
    {
        array<stringw> names;
        array<stringw> hashes;
        names.push_back(u"anna");
        hashes.push_back(secretHash);
        names.push_back(u"o'brien");
        hashes.push_back(secretHash);
        writeFile(folder.path("site/login.php"),
                  text(makeLoginCode(names, hashes, nullptr)) +
                      "<!DOCTYPE html>\n<html><body><form method=\"post\"></form></body></html>");
        writeFile(folder.path("site/secret.php"),
                  text(makeLoginGuardCode(u"login.php")) + "<!DOCTYPE html>\n<p>secret content</p>");
        writeFile(folder.path("site/members/deep.php"),
                  text(makeLoginGuardCode(u"../login.php")) + "<!DOCTYPE html>\n<p>deep content</p>");
        std::filesystem::create_directories(folder.path("sessions"));
    }

    filetest::TempFolder folder;
};
} // namespace

TEST(LoginWithPhp, ProtectedPageSendsToTheLoginPageUntilTheRightPasswordIsGiven)
{
    SProtectedSite site;
    phppeer::PhpServer server(site.folder.path("site"), site.folder.path("sessions"), site.folder.path("php.log"));
    ASSERT_TRUE(server.running());
    const phppeer::Visitor visitor(site.folder.path("jar"));

    auto answer = visitor.get(server.url("/secret.php"));
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, server.url("/login.php"));
    EXPECT_EQ(answer.body.find("secret content"), std::string::npos);

    answer = visitor.post(server.url("/login.php"), {"name=anna", "password=wrong"});
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, server.url("/login.php?msg=wrongpassword"));

    answer = visitor.post(server.url("/login.php"), {"name=nobody", "password=secret"});
    EXPECT_EQ(answer.location, server.url("/login.php?msg=wrongpassword"));

    answer = visitor.post(server.url("/login.php"), {"name=anna", "password=secret"});
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, server.url("/secret.php"));

    answer = visitor.get(server.url("/secret.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("secret content"), std::string::npos);
    answer = visitor.get(server.url("/members/deep.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("deep content"), std::string::npos);
}

TEST(LoginWithPhp, PageInAFolderSendsToTheLoginPageAboveIt)
{
    SProtectedSite site;
    phppeer::PhpServer server(site.folder.path("site"), site.folder.path("sessions"), site.folder.path("php.log"));
    ASSERT_TRUE(server.running());
    const phppeer::Visitor visitor(site.folder.path("jar"));
    auto answer = visitor.get(server.url("/members/deep.php"));
    EXPECT_EQ(answer.location, server.url("/login.php"));
    answer = visitor.post(server.url("/login.php"), {"name=o'brien", "password=secret"});
    EXPECT_EQ(answer.location, server.url("/members/deep.php"));
}

TEST(LoginWithPhp, LoginPageWithoutPostShowsItsFormAndLoginWithoutTargetSaysSo)
{
    SProtectedSite site;
    phppeer::PhpServer server(site.folder.path("site"), site.folder.path("sessions"), site.folder.path("php.log"));
    ASSERT_TRUE(server.running());
    const phppeer::Visitor visitor(site.folder.path("jar"));
    auto answer = visitor.get(server.url("/login.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "<!DOCTYPE html>\n<html><body><form method=\"post\"></form></body></html>");
    answer = visitor.post(server.url("/login.php"), {"name=anna", "password=secret"});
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
        SProtectedSite site;
        phppeer::PhpServer server(site.folder.path("site"), site.folder.path("sessions"), site.folder.path("php.log"));
        ASSERT_TRUE(server.running());
        const phppeer::Visitor visitor(site.folder.path("jar"));
        auto answer = visitor.getRaw(server.url(path));
        EXPECT_EQ(answer.status, 302) << path;
        answer = visitor.post(server.url("/login.php"), {"name=anna", "password=secret"});
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_EQ(answer.location, "") << path;
        EXPECT_EQ(answer.body, "logged in.") << path;
    }
}

TEST(LoginWithPhp, FieldsThatAreNotStringsAreTurnedAway)
{
    SProtectedSite site;
    phppeer::PhpServer server(site.folder.path("site"), site.folder.path("sessions"), site.folder.path("php.log"));
    ASSERT_TRUE(server.running());
    const phppeer::Visitor visitor(site.folder.path("jar"));
    // An array where a name is expected is no name: the form is shown.
    auto answer = visitor.post(server.url("/login.php"), {"name[]=anna", "password=secret"});
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("<form"), std::string::npos);
    answer = visitor.post(server.url("/login.php"), {"name=anna", "password[]=secret"});
    EXPECT_EQ(answer.location, server.url("/login.php?msg=wrongpassword"));
}
