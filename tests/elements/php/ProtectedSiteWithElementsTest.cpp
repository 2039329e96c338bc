// Sites built from the real elements, published by the publishing run and
// served by PHP's own web server: pages guarded by a protection element on
// them or on their template, the login page the editor makes, logins typed
// into the protection element's property window; and a form whose fields a
// browser sends to a script that echoes them.

#include "PhpSiteProject.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/forms/LoginPageBuilder.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/page/WebPageKinds.h"
#include "model/php/PhpPeer.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "support/ChildProcess.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/NuHtmlChecker.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"
#include "support/TextContains.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace protectedsitewithelementstest
{
using kem::core::stringw;
using kem::io::IAttributes;

using phpsite::SProject;

namespace
{

WebDocumentNode* addElement(WebHierarchicalElement* parent, ElementTypeCode code)
{
    WebHierarchicalElement* made = createElementByType(code, parent, nullptr);
    made->drop();
    return static_cast<WebDocumentNode*>(made);
}

void addText(Diagram* page, const char16_t* text)
{
    page->insertText(stringw(text), page->getTextLength(), nullptr);
}

// The session id the visitor's cookie jar holds, empty when none.
std::string sessionIdIn(const std::string& jar)
{
    std::ifstream in(jar);
    for (std::string line; std::getline(in, line);)
        if (const std::size_t at = line.find("zazevedazavar\t"); at != std::string::npos)
            return line.substr(at + 14);
    return "";
}

// A protected page, a page protected through its template, an open page and
// the login page the editor makes when the first protection element is
// inserted; logins typed into the property window.
struct SProtectedSite : SProject
{
    SProtectedSite()
    {
        Diagram* index = addPage(u"index.html");
        addText(index, u"open content");
        secret = addPage(u"secret.html");
        addText(secret, u"secret content");
        protection = addElement(secret, ElementType::PasswordProtection);
        // As the editor does on inserting the element.
        secret->setFileExtension(u"php", nullptr);
        bool added = false;
        login = ensureLoginPage(*root, *secret, added, nullptr);

        auto* guarded = static_cast<Diagram*>(root->addPageTemplate(nullptr));
        addElement(guarded, ElementType::PasswordProtection);
        addElement(guarded, ElementType::ContentPlaceholder);
        member = addPage(u"member.php");
        member->setUseMasterPage(true);
        member->setMasterPageId(guarded->getId());
        addText(member, u"member content");

        typeInWindow(*protection,
                     [](IAttributes& k)
                     {
                         k.setStringW("User 1", u"alice");
                         k.setStringW("Password 1", u"secret");
                     });
        typeInWindow(*protection,
                     [](IAttributes& k)
                     {
                         k.setStringW("User 2", u"J\u00fcrgen \u00d8ster");
                         k.setStringW("Password 2", u" p\u00e4ss w\u00f6rd ");
                     });
        typeInWindow(*protection, [](IAttributes& k) { k.setStringW("User 3", u"bob"); });
    }

    WebDocumentNode* protection = nullptr;
    Diagram* secret = nullptr;
    Diagram* member = nullptr;
    Diagram* login = nullptr;
};

struct SServed
{
    // Each visitor keeps its cookies in a jar of its own.
    explicit SServed(SProject& p, const std::string& jarName = "jar")
        : server(p.site(), p.folder.path("sessions"), p.folder.path("php.log")), jar(p.folder.path(jarName)),
          visitor(jar)
    {
    }
    phppeer::PhpServer server;
    std::string jar;
    phppeer::Visitor visitor;
};
} // namespace

TEST(ProtectedSiteWithElements, OnlyTheProjectsUsersReadProtectedPagesAndTheSessionIsRenewedOnLogin)
{
    SProtectedSite p;
    ASSERT_NE(p.login, nullptr);
    EXPECT_EQ(utf8(p.login->getName()), "login.php");
    // A user without a password is no login, and the run says so.
    EXPECT_EQ(p.publish(p.secret), std::vector<std::string>{"bob"});

    SServed s(p);
    ASSERT_TRUE(s.server.running());
    auto answer = s.visitor.get(s.server.url("/secret.php"));
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, s.server.url("/login.php"));
    EXPECT_FALSE(contains(answer.body, "secret content"));
    answer = s.visitor.get(s.server.url("/login.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(contains(answer.body, "<form ")) << answer.body;
    EXPECT_TRUE(contains(answer.body, "name=\"name\"")) << answer.body;
    EXPECT_TRUE(contains(answer.body, "<input type=\"password\" value=\"\" title=\"\" name=\"password\""))
        << answer.body;
    EXPECT_FALSE(contains(answer.body, "$2y$"));
    const std::string before = sessionIdIn(s.jar);
    EXPECT_NE(before, "");

    struct Wrong
    {
        std::vector<std::string> fields;
    } wrong[] = {
        {{"name=alice", "password=Secret"}},   {{"name=alice", "password= secret"}}, {{"name=bob", "password="}},
        {{"name=alice", "password[]=secret"}}, {{"name=nobody", "password=secret"}},
    };
    for (const Wrong& w : wrong)
    {
        answer = s.visitor.postForm(s.server.url("/login.php"), w.fields);
        EXPECT_EQ(answer.location, s.server.url("/login.php?msg=wrongpassword")) << w.fields[0] << w.fields[1];
    }
    // An array for a name is no name: the form shows again.
    answer = s.visitor.postForm(s.server.url("/login.php"), {"name[]=alice", "password=secret"});
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(contains(answer.body, "<form "));

    answer = s.visitor.postForm(s.server.url("/login.php"), {"name=alice", "password=secret"});
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, s.server.url("/secret.php"));
    const std::string after = sessionIdIn(s.jar);
    EXPECT_NE(after, "");
    EXPECT_NE(after, before);
    answer = s.visitor.get(s.server.url("/secret.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(contains(answer.body, "secret content"));
    answer = s.visitor.get(s.server.url("/member.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(contains(answer.body, "member content"));
}

TEST(ProtectedSiteWithElements, ANonAsciiUserLogsInByTheCleanedNameThroughATemplatesGuardAndAForeignTargetIsNotFollowed)
{
    SProtectedSite p;
    p.publish(p.secret);
    {
        SServed s(p);
        ASSERT_TRUE(s.server.running());
        auto answer = s.visitor.get(s.server.url("/member.php"));
        EXPECT_EQ(answer.location, s.server.url("/login.php"));
        // The name was cleaned as it was typed in: the blank taken out, the
        // letters outside ASCII made '_'. The password stays as typed.
        answer = s.visitor.postForm(s.server.url("/login.php"),
                                    {"name=J\u00fcrgen \u00d8ster", "password=p\u00e4ss w\u00f6rd"});
        EXPECT_EQ(answer.location, s.server.url("/login.php?msg=wrongpassword"));
        answer = s.visitor.postForm(s.server.url("/login.php"), {"name=J_rgen_ster", "password=p\u00e4ss w\u00f6rd"});
        EXPECT_EQ(answer.location, s.server.url("/member.php"));
        answer = s.visitor.get(s.server.url("/member.php"));
        EXPECT_TRUE(contains(answer.body, "member content"));
    }
    {
        SServed s(p, "another jar");
        ASSERT_TRUE(s.server.running());
        auto answer = s.visitor.getRaw(s.server.url("//evil.example/../secret.php"));
        EXPECT_EQ(answer.status, 302);
        answer = s.visitor.postForm(s.server.url("/login.php"), {"name=alice", "password=secret"});
        EXPECT_EQ(answer.location, "");
        EXPECT_EQ(answer.body, "logged in.");
    }
}

TEST(ProtectedSiteWithElements, ARemovedUserNoLongerLogsIn)
{
    SProtectedSite p;
    p.typeInWindow(*p.protection, [](IAttributes& k) { k.setStringW("User 1", u""); });
    p.publish(p.secret);
    SServed s(p);
    ASSERT_TRUE(s.server.running());
    auto answer = s.visitor.postForm(s.server.url("/login.php"), {"name=alice", "password=secret"});
    EXPECT_EQ(answer.location, s.server.url("/login.php?msg=wrongpassword"));
    answer = s.visitor.postForm(s.server.url("/login.php"), {"name=J_rgen_ster", "password=p\u00e4ss w\u00f6rd"});
    EXPECT_EQ(answer.body, "logged in.");
}

// A page that holds a protection while the project has no login page (it
// was deleted, or the element came without one) cannot be guarded: it is
// not published at all, and the run reports it as a page that failed.
TEST(ProtectedSiteWithElements, APageWhoseGuardCannotBeWrittenIsNotPublishedAndTheRunSaysSo)
{
    SProject p;
    Diagram* index = p.addPage(u"index.html");
    addText(index, u"open content");
    Diagram* secret = p.addPage(u"secret.html");
    addText(secret, u"secret content");
    addElement(secret, ElementType::PasswordProtection);
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(p.root.get(), p.folder.wide("site").c_str(), index, false, false, nullptr));
    run->setPhpPagesEnabled(true);
    run->publish();
    const SPublishReport& report = run->getReport();
    EXPECT_FALSE(report.succeeded());
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(utf8(report.failures[0].fullPath), p.site("secret.html"));
    EXPECT_EQ(report.failures[0].reason, EPublishFailure::NoLoginPage);
    EXPECT_EQ(report.pagesWritten, 1);

    SServed s(p);
    ASSERT_TRUE(s.server.running());
    EXPECT_EQ(s.visitor.get(s.server.url("/index.html")).status, 200);
    for (const char* path : {"/secret.html", "/secret.php"})
    {
        const auto answer = s.visitor.get(s.server.url(path));
        EXPECT_EQ(answer.status, 404) << path;
        EXPECT_FALSE(contains(answer.body, "secret content")) << path;
    }
}

// The login page the editor makes is a page like the others: the title and
// the language of the page it protects, and valid HTML as PHP serves it.
TEST(ProtectedSiteWithElements, TheLoginPageHasTheProtectedPagesTitleAndLanguageAndPassesTheChecker)
{
    SProject p;
    Diagram* first = p.addPage(u"index.html");
    first->setLanguage(u"de");
    Diagram* secret = p.addPage(u"secret.html");
    secret->setTitle(u"Club & news");
    addText(secret, u"secret content");
    const SPageProtection changes = protectPagesOf(*addElement(secret, ElementType::PasswordProtection), nullptr);
    EXPECT_TRUE(changes.extensionChanged);
    EXPECT_TRUE(changes.loginPageAdded);
    p.publish(secret);

    SServed s(p);
    ASSERT_TRUE(s.server.running());
    const auto answer = s.visitor.get(s.server.url("/login.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(contains(answer.body, "<form ")) << answer.body;
    EXPECT_TRUE(contains(answer.body, "<html lang=\"de\">")) << answer.body;
    EXPECT_TRUE(contains(answer.body, "<title>Club &amp; news</title>")) << answer.body;
    const std::string served = p.folder.path("login-served.html");
    filetest::writeText(served, answer.body);
    EXPECT_EQ(htmlcheck::runChecker({served}), "");
}

// A protection pasted onto the login page cannot guard it, as no visitor
// could reach the form; the page is published open, the other protected
// pages stay guarded, and the run tells the user.
TEST(ProtectedSiteWithElements, AProtectionOnTheLoginPageLeavesItOpenAndTheRunSaysSo)
{
    SProtectedSite p;
    protectPagesOf(*addElement(p.login, ElementType::PasswordProtection), nullptr);
    std::filesystem::remove_all(p.site());
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(p.root.get(), p.folder.wide("site").c_str(), p.secret, false, false, nullptr));
    run->setPhpPagesEnabled(true);
    run->publish();
    EXPECT_EQ(utf8(run->getReport().unguardedLoginPage), "login.php");

    SServed s(p);
    ASSERT_TRUE(s.server.running());
    auto answer = s.visitor.get(s.server.url("/login.php"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(contains(answer.body, "<form ")) << answer.body;
    EXPECT_EQ(s.visitor.get(s.server.url("/secret.php")).status, 302);
    answer = s.visitor.postForm(s.server.url("/login.php"), {"name=alice", "password=secret"});
    EXPECT_EQ(answer.location, s.server.url("/secret.php"));
}

// Each field of the login form has a name in the accessibility tree that
// Chromium gives screen readers; the words before them are the form's
// text, which ties to no field.
TEST(ProtectedSiteWithElements, TheLoginFieldsHaveNamesAScreenReaderAnnounces)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    SProtectedSite p;
    p.publish(p.secret);
    SServed s(p);
    ASSERT_TRUE(s.server.running());
    const testpeer::SFinished run =
        testpeer::runToEnd({"/usr/bin/node", QF_BROWSER_DRIVER_DIR "/accessible-names.js", s.server.url("/login.php")},
                           std::chrono::seconds(120), p.folder.path("node-errors.txt"));
    ASSERT_EQ(run.exitCode, 0) << filetest::readText(p.folder.path("node-errors.txt"));
    // Chromium's own request for a favicon.ico, which the site has none of,
    // may stand among the errors.
    EXPECT_EQ(run.out.substr(0, run.out.find("errors ")), "textbox \"Name\"\ntextbox \"Password\"\nbutton \"OK\"\n");
}

namespace
{
// Each posted field as hex of its name and of its value, one per line:
// byte for byte, whatever the bytes are.
constexpr char echoScript[] = R"(<?php
header('Content-Type: text/plain');
foreach ($_POST as $name => $value) {
    echo bin2hex($name), '=', is_string($value) ? bin2hex($value) : 'array', "\n";
}
)";

// Loads form.html in a frame, sends its form once, and shows the answer.
constexpr char runnerPage[] = R"(<!DOCTYPE html>
<html><head><title>runner</title></head><body><iframe id="frame" src="form.html"></iframe><pre id="answer"></pre>
<script>
const frame = document.getElementById('frame');
let loads = 0;
frame.addEventListener('load', function () {
  loads += 1;
  if (loads === 1)
    frame.contentDocument.forms[0].submit();
  else
    document.getElementById('answer').textContent = frame.contentDocument.body.textContent;
});
</script></body></html>
)";

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes)
    {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

WebDocumentNode* addField(WebDocumentTextNode* form, ElementTypeCode code, const char16_t* name,
                          const std::function<void(IAttributes&)>& fill)
{
    WebDocumentNode* field = addElement(form, code);
    field->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
    form->insertChildAt(field, form->getTextLength(), nullptr);
    auto keys = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    keys->addStringW("Name", name);
    fill(*keys);
    field->deserializeAttributes(keys.get(), nullptr);
    return field;
}
} // namespace

TEST(FormWithPhp, ABrowserSendsTheFieldsByteForByte)
{
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    SProject p;
    Diagram* page = p.addPage(u"form.html");
    auto* form = static_cast<WebDocumentTextNode*>(addElement(page, ElementType::Form));
    form->setSize(600, 400, nullptr);
    auto keys = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    keys->addStringW("Action", u"echo.php");
    keys->addStringW("Method", u"POST");
    form->deserializeAttributes(keys.get(), nullptr);
    form->insertText(u"Fields: ", 0, nullptr);
    addField(form, ElementType::TextEdit, u"city",
             [](IAttributes& k) { k.addStringW("Value", u"Z\u00fcrich \U0001F30D"); });
    addField(form, ElementType::TextEdit, u"file",
             [](IAttributes& k) { k.addStringW("Value", u"C:\\Users\\me\\my \"file\".txt"); });
    addField(form, ElementType::HiddenFormField, u"token",
             [](IAttributes& k) { k.addStringW("Value", u"a&b=<c>'d'"); });
    addField(form, ElementType::CheckBox, u"news",
             [](IAttributes& k)
             {
                 k.addStringW("Value", u"yes");
                 k.addBool("Checked", false);
             });
    addField(form, ElementType::CheckBox, u"terms", [](IAttributes& k) { k.addStringW("Value", u"ok"); });
    addField(form, ElementType::ComboBox, u"colour",
             [](IAttributes& k)
             {
                 k.addStringW("ItemName1", u"Red");
                 k.addStringW("ItemValue1", u"r");
                 k.addStringW("ItemName2", u"Gr\u00fcn");
                 k.addStringW("ItemValue2", u"gr\u00fcn");
                 k.addInt("SelectedItem", 1);
             });
    addField(form, ElementType::TextEdit, u"notes",
             [](IAttributes& k)
             {
                 k.addBool("MultiLine", true);
                 k.addStringW("Value", u"one</textarea><b>two</b>");
             });
    p.publish(page);
    filetest::writeText(p.site("echo.php"), echoScript);
    filetest::writeText(p.site("runner.html"), runnerPage);

    SServed s(p);
    ASSERT_TRUE(s.server.running());
    const chromiumtest::SDomDump shown =
        chromiumtest::dumpDom(p.folder.path(), s.server.url("/runner.html"), p.folder.path("chromium.txt"), 800, 600);
    ASSERT_TRUE(shown.exitedCleanly()) << filetest::readText(p.folder.path("chromium.txt"));
    // The fields in any order, the unticked box not among them.
    std::vector<std::string> expected = {
        hex("city") + "=" + hex("Z\u00fcrich \U0001F30D"),
        hex("file") + "=" + hex("C:\\Users\\me\\my \"file\".txt"),
        hex("token") + "=" + hex("a&b=<c>'d'"),
        hex("terms") + "=" + hex("ok"),
        hex("colour") + "=" + hex("gr\u00fcn"),
        hex("notes") + "=" + hex("one</textarea><b>two</b>"),
    };
    const std::size_t open = shown.dom.find("<pre id=\"answer\">");
    ASSERT_NE(open, std::string::npos) << shown.dom;
    std::istringstream lines(shown.dom.substr(open + 17, shown.dom.find("</pre>", open) - open - 17));
    std::vector<std::string> sent;
    for (std::string line; std::getline(lines, line);)
        sent.push_back(line);
    std::sort(expected.begin(), expected.end());
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, expected) << shown.dom;
}

} // namespace protectedsitewithelementstest
