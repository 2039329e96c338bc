#include "publish/UploadEngine.h"

#include "UploadTestSupport.h"
#include "core/files/kemFileSystem.h"
#include "core/text/UiTexts.h"
#include "support/TextContains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace uploadenginetest
{
using kem::publish::EUploadFailure;
using kem::publish::EUploadQuestion;
using kem::publish::UploadEngine;
using uploadtest::FakeServer;

namespace
{
constexpr char address[] = "ftp://example.test/www";

class UploadEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UploadEngine::setShowWarning(true);
        // The project holds the options uploadWith confirms unless a test
        // changes them: only what a pass records changes it.
        store.Address = uploadtest::wide(address);
        store.UserName = u"anna";
    }
    void TearDown() override { UploadEngine::setShowWarning(true); }

    // One Upload command as the main window drives it: the options, then the
    // run over what publishing wrote. Answers what run answers.
    bool uploadCommand()
    {
        UploadEngine engine(nullptr, &store, server.factory());
        if (!engine.askUploadOptions())
            return false;
        engine.setPublisher(site.publisher());
        return engine.run();
    }

    bool uploadWith(const std::string& to = address, bool skipBig = false, bool skipOld = true)
    {
        ui.answerOptions(to, "anna", "secret", skipBig, skipOld);
        return uploadCommand();
    }

    std::string url(const std::string& relativePath) const { return std::string(address) + "/" + relativePath; }

    void writeFiles(int count)
    {
        for (int i = 1; i <= count; ++i)
            site.write("page" + std::to_string(i) + ".html", std::string(1000, char('a' + i)));
    }

    uploadtest::FakeUploadSettingsStore store;
    uploadtest::ScriptedUploadUi ui;
    FakeServer server;
    uploadtest::PublishedSite site;
};

TEST_F(UploadEngineTest, UploadsEveryLoggedFileToItsAddressAndRecordsItsDigest)
{
    site.write("index.html", "<html>index</html>");
    site.write("shop/order.html", "order");
    site.write("qfd_images/logo.png", std::string("\x89PNG\0\1", 6));

    EXPECT_TRUE(uploadWith());

    const std::map<std::string, std::string> expected = {
        {url("index.html"), "<html>index</html>"},
        {url("shop/order.html"), "order"},
        {url("qfd_images/logo.png"), std::string("\x89PNG\0\1", 6)},
    };
    EXPECT_EQ(server.files, expected);
    EXPECT_EQ(store.digestOf("index.html"), "633b265aed14daaf83626aa33f0d5d7f");
    for (const auto& request : server.requests)
    {
        EXPECT_EQ(request.userName, "anna");
        EXPECT_EQ(request.password, "secret");
    }
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_TRUE(contains(ui.Messages[0], "Uploaded: 3\n")) << ui.Messages[0];
    EXPECT_TRUE(ui.Questions.empty());
}

TEST_F(UploadEngineTest, ProgressCountsEachFileAsAHundredSteps)
{
    writeFiles(2);

    uploadWith();

    EXPECT_EQ(ui.ProgressTitle, "Publish to the Internet");
    EXPECT_EQ(ui.ProgressRange, 200);
    const std::vector<std::string> messages = {"Connecting to server...", "Uploading file 1/2", "Uploading file 2/2"};
    EXPECT_EQ(ui.ProgressMessages, messages);
    ASSERT_FALSE(ui.ProgressValues.empty());
    EXPECT_EQ(ui.ProgressValues.front(), 1);
    EXPECT_TRUE(std::is_sorted(ui.ProgressValues.begin(), ui.ProgressValues.end()));
    EXPECT_GE(ui.ProgressValues.back(), 100);
    EXPECT_FALSE(ui.ProgressOpen);
}

TEST_F(UploadEngineTest, ASecondUploadSendsNothingAndAChangedPageGoesAlone)
{
    site.write("index.html", "<html>index</html>");
    site.write("shop/order.html", "order");
    ASSERT_TRUE(uploadWith());
    server.requests.clear();

    EXPECT_FALSE(uploadWith());
    EXPECT_TRUE(server.requests.empty());
    EXPECT_TRUE(contains(ui.Messages.back(), "Skipped as unchanged: 2")) << ui.Messages.back();

    site.rewrite("shop/order.html", "order, changed");
    EXPECT_TRUE(uploadWith());
    EXPECT_EQ(server.urls(), std::vector<std::string>{url("shop/order.html")});
    EXPECT_EQ(server.files[url("shop/order.html")], "order, changed");
}

TEST_F(UploadEngineTest, WithoutOnlyUpdatedFilesEverythingIsSentAgain)
{
    writeFiles(2);
    ASSERT_TRUE(uploadWith());
    server.requests.clear();

    // A changed option changes the project; sending the same bytes again
    // records nothing new.
    EXPECT_TRUE(uploadWith(address, false, false));
    EXPECT_EQ(server.requests.size(), 2u);
    EXPECT_FALSE(uploadWith(address, false, false));
    EXPECT_EQ(server.requests.size(), 4u);
}

TEST_F(UploadEngineTest, SkippingBigFilesKeepsAFileOfExactlyTenMebibytes)
{
    site.write("media/exact.mp4", std::string(10485760, 'x'));
    site.write("media/over.mp4", std::string(10485761, 'y'));

    uploadWith(address, true);

    EXPECT_EQ(server.urls(), std::vector<std::string>{url("media/exact.mp4")});
    EXPECT_EQ(server.files[url("media/exact.mp4")].size(), 10485760u);
    EXPECT_EQ(store.digestOf("media/over.mp4"), "");
    EXPECT_TRUE(contains(ui.Messages.back(), "Skipped as big: 1")) << ui.Messages.back();

    server.requests.clear();
    uploadWith(address, false);
    EXPECT_EQ(server.urls(), std::vector<std::string>{url("media/over.mp4")});
}

TEST_F(UploadEngineTest, AnEmptyFileIsUploadedOnceWithTheDigestOfEmptyInput)
{
    site.write("empty.txt", "");

    uploadWith();
    EXPECT_EQ(server.files[url("empty.txt")], "");
    EXPECT_EQ(store.digestOf("empty.txt"), uploadtest::md5OfEmpty);

    server.requests.clear();
    uploadWith();
    EXPECT_TRUE(server.requests.empty());
}

TEST_F(UploadEngineTest, SkipDuringTheThirdOfFiveFilesAbandonsOnlyThatFile)
{
    writeFiles(5);
    // Pressed once the third file is partly sent.
    ui.SkipWhen = [](kem::s32 value, const std::string& message)
    { return message == "Uploading file 3/5" && value > 200; };

    uploadWith();

    EXPECT_EQ(server.files.count(url("page3.html")), 0u);
    for (int i : {1, 2, 4, 5})
    {
        const std::string name = "page" + std::to_string(i) + ".html";
        EXPECT_EQ(server.files.count(url(name)), 1u) << name;
        EXPECT_NE(store.digestOf(name), "") << name;
    }
    EXPECT_EQ(store.digestOf("page3.html"), "");
    EXPECT_TRUE(ui.Questions.empty());
    EXPECT_TRUE(contains(ui.Messages.back(), "Skipped by you: 1")) << ui.Messages.back();
}

TEST_F(UploadEngineTest, AFailedFileEndsThePassAndTheRetryQuestionShowsTheServersReply)
{
    writeFiles(3);
    server.script = [this](const FakeServer::SRequestSeen& request)
    {
        FakeServer::SOutcome outcome;
        if (request.url == url("page2.html"))
            outcome = {EUploadFailure::Transfer, "Access denied to remote resource\n (detail)", "Permission denied\r"};
        return outcome;
    };
    ui.Answers[EUploadQuestion::Retry] = {false};

    EXPECT_TRUE(uploadWith());

    ASSERT_EQ(ui.Questions.size(), 1u);
    EXPECT_EQ(ui.Questions[0].first, EUploadQuestion::Retry);
    const std::string& question = ui.Questions[0].second;
    EXPECT_TRUE(contains(question, "An error happened while uploading:\nAccess denied to remote resource\n (detail)\n"
                                   "Permission denied\r\n\n"))
        << question;
    EXPECT_TRUE(contains(question, "Uploaded: 1")) << question;
    EXPECT_TRUE(question.ends_with("\n\nDo you want to retry?")) << question;
    EXPECT_NE(store.digestOf("page1.html"), "");
    EXPECT_EQ(store.digestOf("page2.html"), "");
    EXPECT_EQ(store.digestOf("page3.html"), "");
    EXPECT_EQ(server.urls(), (std::vector<std::string>{url("page1.html"), url("page2.html")}));
    EXPECT_FALSE(ui.ProgressOpen);
}

// Whether the retry skips what the failed pass sent ("Only upload updated or
// new files").
class UploadEngineRetry : public UploadEngineTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(UploadEngineRetry, YesAsksTheOptionsAgainAndStartsAgainFromTheFirstFile)
{
    const bool skipOld = GetParam();
    writeFiles(3);
    int attempts = 0;
    server.script = [&](const FakeServer::SRequestSeen& request)
    {
        FakeServer::SOutcome outcome;
        if (request.url == url("page2.html") && attempts++ == 0)
            outcome = {EUploadFailure::Transfer, "Send failure: Broken pipe", ""};
        return outcome;
    };
    ui.Answers[EUploadQuestion::Retry] = {true};
    ui.answerOptions(address, "anna", "secret", false, skipOld);
    ui.answerOptions(address, "anna", "secret", false, skipOld);

    EXPECT_TRUE(uploadCommand());

    EXPECT_EQ(ui.OptionsShown, 2);
    // The password typed for the failed pass is offered again although it
    // was not saved.
    EXPECT_EQ(uploadtest::narrow(ui.OptionsSeen[1].password), "secret");
    EXPECT_EQ(uploadtest::narrow(store.Password), "");
    std::vector<std::string> expected = {url("page1.html"), url("page2.html")};
    if (!skipOld)
        expected.push_back(url("page1.html"));
    expected.push_back(url("page2.html"));
    expected.push_back(url("page3.html"));
    EXPECT_EQ(server.urls(), expected);
    EXPECT_EQ(server.transportsMade, 2);
}

INSTANTIATE_TEST_SUITE_P(OnlyUpdatedFiles, UploadEngineRetry, ::testing::Bool());

TEST_F(UploadEngineTest, CancelInTheOptionsAfterYesToRetryEndsTheCommand)
{
    writeFiles(1);
    server.script = [](const FakeServer::SRequestSeen&) {
        return FakeServer::SOutcome{EUploadFailure::Transfer, "Login denied", "Login incorrect.\r"};
    };
    ui.Answers[EUploadQuestion::Retry] = {true};
    ui.answerOptions(address, "anna", "wrong");
    ui.cancelOptions();

    EXPECT_FALSE(uploadCommand());

    EXPECT_EQ(ui.OptionsShown, 2);
    EXPECT_EQ(server.transportsMade, 1);
    EXPECT_TRUE(store.Digests.empty());
}

TEST_F(UploadEngineTest, TheWarningIsShownBeforeEveryUploadUntilItIsTurnedOff)
{
    writeFiles(1);

    uploadWith();
    EXPECT_EQ(ui.WarningsShown, 1);
    EXPECT_EQ(ui.WarningTitle, "Publish");
    EXPECT_EQ(ui.WarningText, "Warning: Uploading your website will overwrite existing files on the server. "
                              "[Don't display this again]");

    ui.TickDontShowAgain = true;
    uploadWith();
    EXPECT_EQ(ui.WarningsShown, 2);

    uploadWith();
    uploadWith();
    EXPECT_EQ(ui.WarningsShown, 2);
}

TEST_F(UploadEngineTest, ACancelledWarningWithUnchangedOptionsSendsNothingAndChangesNothing)
{
    writeFiles(2);
    ui.AcceptWarning = false;
    ui.TickDontShowAgain = true;

    EXPECT_FALSE(uploadWith());

    EXPECT_TRUE(server.requests.empty());
    EXPECT_TRUE(store.Digests.empty());
    EXPECT_EQ(ui.ProgressWindows, 0);
    EXPECT_TRUE(UploadEngine::getShowWarning());
}

// Options confirmed in the dialog are in the project before the upload
// starts: the answer of run tells the caller so whenever one of them differs,
// however the upload then ends.
struct SOptionsCase
{
    const char* name;
    const char* address;
    const char* user;
    const char* password;
    bool skipBig;
    bool skipOld;
    bool savePassword;
    bool changed;
};

class ConfirmedOptions : public UploadEngineTest, public ::testing::WithParamInterface<SOptionsCase>
{
protected:
    void SetUp() override
    {
        UploadEngineTest::SetUp();
        store.Password = u"secret";
        store.SavePassword = true;
    }
};

TEST_P(ConfirmedOptions, ChangeTheProjectWhenTheyDifferAlsoAfterACancelledWarning)
{
    const SOptionsCase& c = GetParam();
    writeFiles(1);
    ui.AcceptWarning = false;
    ui.answerOptions(c.address, c.user, c.password, c.skipBig, c.skipOld, c.savePassword);

    EXPECT_EQ(uploadCommand(), c.changed);

    EXPECT_EQ(uploadtest::narrow(store.Address), c.address);
    EXPECT_EQ(uploadtest::narrow(store.UserName), c.user);
    EXPECT_TRUE(server.requests.empty());
    EXPECT_TRUE(store.Digests.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfirmedOptions,
    ::testing::Values(SOptionsCase{"Unchanged", address, "anna", "secret", false, true, true, false},
                      SOptionsCase{"Address", "ftp://example.test/new", "anna", "secret", false, true, true, true},
                      SOptionsCase{"UserName", address, "bob", "secret", false, true, true, true},
                      SOptionsCase{"SavedPassword", address, "anna", "other", false, true, true, true},
                      SOptionsCase{"PasswordNoLongerSaved", address, "anna", "secret", false, true, false, true},
                      SOptionsCase{"SkipBig", address, "anna", "secret", true, true, true, true},
                      SOptionsCase{"SkipOld", address, "anna", "secret", false, false, true, true}),
    [](const ::testing::TestParamInfo<SOptionsCase>& info) { return info.param.name; });

TEST_F(UploadEngineTest, NewOptionsChangeTheProjectAlsoWhenTheFirstFileFails)
{
    writeFiles(2);
    server.script = [](const FakeServer::SRequestSeen&) {
        return FakeServer::SOutcome{EUploadFailure::Transfer, "Login denied", "Login incorrect.\r"};
    };
    ui.Answers[EUploadQuestion::Retry] = {false};

    EXPECT_TRUE(uploadWith("ftp://example.test/elsewhere"));

    EXPECT_EQ(ui.countQuestions(EUploadQuestion::Retry), 1u);
    EXPECT_EQ(uploadtest::narrow(store.Address), "ftp://example.test/elsewhere");
    EXPECT_TRUE(store.Digests.empty());

    // The same options again, failing again: nothing changed.
    ui.Answers[EUploadQuestion::Retry] = {false};
    EXPECT_FALSE(uploadWith("ftp://example.test/elsewhere"));
}

TEST_F(UploadEngineTest, AnEmptyPublisherLogIsRefusedWithAMessage)
{
    EXPECT_FALSE(uploadWith());

    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_TRUE(contains(ui.Messages[0], "nothing to upload")) << ui.Messages[0];
    EXPECT_EQ(ui.WarningsShown, 0);
    EXPECT_EQ(server.transportsMade, 0);
}

TEST_F(UploadEngineTest, TheOptionsComeFromTheProjectAndGoBackIntoIt)
{
    store.Address = u"sftp://old.test/~/www";
    store.UserName = u"bob";
    store.Password = u"saved";
    store.SavePassword = true;
    store.SkipBig = true;
    store.SkipOld = false;
    ui.answerOptions("ftps://new.test/site", "carol", "typed", false, true, false);

    UploadEngine engine(nullptr, &store, server.factory());
    ASSERT_TRUE(engine.askUploadOptions());

    EXPECT_EQ(ui.OptionsTitle, "Publish to the Internet");
    EXPECT_TRUE(ui.OptionsPrompt.starts_with("Address where to upload the website to")) << ui.OptionsPrompt;
    const kem::publish::SUploadOptions& shown = ui.OptionsSeen.at(0);
    EXPECT_EQ(uploadtest::narrow(shown.address), "sftp://old.test/~/www");
    EXPECT_EQ(uploadtest::narrow(shown.userName), "bob");
    EXPECT_EQ(uploadtest::narrow(shown.password), "saved");
    EXPECT_TRUE(shown.savePassword);
    EXPECT_TRUE(shown.skipBigFiles);
    EXPECT_FALSE(shown.skipOldFiles);

    EXPECT_EQ(uploadtest::narrow(store.Address), "ftps://new.test/site");
    EXPECT_EQ(uploadtest::narrow(store.UserName), "carol");
    // Not saved: the project forgets the password.
    EXPECT_EQ(uploadtest::narrow(store.Password), "");
    EXPECT_FALSE(store.SavePassword);
    EXPECT_FALSE(store.SkipBig);
    EXPECT_TRUE(store.SkipOld);
}

TEST_F(UploadEngineTest, ASavedPasswordIsStoredInTheProject)
{
    ui.answerOptions(address, "anna", "secret", false, true, true);

    UploadEngine engine(nullptr, &store, server.factory());
    ASSERT_TRUE(engine.askUploadOptions());

    EXPECT_EQ(uploadtest::narrow(store.Password), "secret");
    EXPECT_TRUE(store.SavePassword);
}

TEST_F(UploadEngineTest, CancelInTheOptionsLeavesTheProjectUnchanged)
{
    store.Address = u"ftp://kept.test/";
    store.UserName = u"kept";
    ui.cancelOptions();

    UploadEngine engine(nullptr, &store, server.factory());
    EXPECT_FALSE(engine.askUploadOptions());

    EXPECT_EQ(uploadtest::narrow(store.Address), "ftp://kept.test/");
    EXPECT_EQ(uploadtest::narrow(store.UserName), "kept");
}

TEST_F(UploadEngineTest, AnUnencryptedServerIsAcceptedOnceBeforeTheLoginIsSent)
{
    writeFiles(3);
    server.plainOnly = true;
    ui.Answers[EUploadQuestion::UnencryptedLogin] = {true};

    EXPECT_TRUE(uploadWith());

    EXPECT_EQ(ui.countQuestions(EUploadQuestion::UnencryptedLogin), 1u);
    const std::string& question = ui.Questions.at(0).second;
    EXPECT_TRUE(contains(question, "example.test")) << question;
    EXPECT_FALSE(contains(question, "secret")) << question;
    ASSERT_EQ(server.requests.size(), 4u);
    EXPECT_FALSE(server.requests[0].allowUnencryptedLogin);
    for (std::size_t i = 1; i < server.requests.size(); ++i)
        EXPECT_TRUE(server.requests[i].allowUnencryptedLogin);
    EXPECT_EQ(server.files.size(), 3u);
}

TEST_F(UploadEngineTest, DecliningAnUnencryptedLoginSendsNothingAndAsksNoRetry)
{
    writeFiles(2);
    server.plainOnly = true;
    ui.Answers[EUploadQuestion::UnencryptedLogin] = {false};

    EXPECT_FALSE(uploadWith());

    EXPECT_TRUE(server.files.empty());
    EXPECT_EQ(ui.Questions.size(), 1u);
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_TRUE(store.Digests.empty());
}

TEST_F(UploadEngineTest, AChangedHostKeyIsRefusedWithAClearMessage)
{
    writeFiles(2);
    server.script = [](const FakeServer::SRequestSeen&)
    {
        return FakeServer::SOutcome{EUploadFailure::HostKeyChanged, "SSL peer certificate or SSH remote key was not OK",
                                    "", 1};
    };

    uploadWith("sftp://example.test/~/www");

    ASSERT_EQ(ui.Questions.size(), 1u);
    const std::string& question = ui.Questions[0].second;
    EXPECT_TRUE(contains(question, "The host key of the server has changed")) << question;
    EXPECT_TRUE(contains(question, "example.test")) << question;
    EXPECT_TRUE(contains(question, "/home/someone/.local/share/Loomtrace/known_hosts")) << question;
    EXPECT_TRUE(server.files.empty());
}

TEST_F(UploadEngineTest, AnUntrustedNewHostKeyEndsThePassQuietly)
{
    writeFiles(2);
    server.script = [](const FakeServer::SRequestSeen&) {
        return FakeServer::SOutcome{EUploadFailure::HostKeyNotTrusted, "", "", 1};
    };

    store.Address = u"sftp://example.test/~/www";
    EXPECT_FALSE(uploadWith("sftp://example.test/~/www"));

    EXPECT_TRUE(ui.Questions.empty());
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(server.requests.size(), 1u);
}

TEST_F(UploadEngineTest, DigestsAreKeptPerServerAddress)
{
    writeFiles(2);
    uploadWith("ftp://one.test/www");
    uploadWith("ftp://two.test/www");
    EXPECT_EQ(server.requests.size(), 4u);

    server.requests.clear();
    uploadWith("ftp://one.test/www/");
    EXPECT_TRUE(server.requests.empty());
}

TEST_F(UploadEngineTest, DigestsOfNoServerAreNeitherReadNorRecorded)
{
    // A project keeps digests that do not say where they went under the
    // empty location; an upload without an address must not take them as
    // its own.
    writeFiles(1);
    const std::string& bytes = site.contents().at("page1.html");
    kem::RefPtr<kem::io::IReadFile> file = kem::RefPtr<kem::io::IReadFile>::adopt(
        kem::io::createMemoryReadFile(bytes.data(), static_cast<kem::s32>(bytes.size()), "page1.html", false));
    kem::core::stringw digest;
    ASSERT_TRUE(UploadEngine::computeFileMd5(file.get(), digest));
    store.setUploadedFileHash(u"", u"page1.html", digest);
    ui.answerOptions("", "", "");

    uploadCommand();

    EXPECT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(store.Digests.size(), 1u);
}

TEST_F(UploadEngineTest, AFileThatCannotBeOpenedEndsThePassWithItsName)
{
    writeFiles(2);
    std::filesystem::remove(uploadtest::narrow(site.publisher()->getPublishedFileFullPath(1)));

    uploadWith();

    ASSERT_EQ(ui.Questions.size(), 1u);
    EXPECT_TRUE(contains(ui.Questions[0].second, "Could not open file for upload: page2.html"))
        << ui.Questions[0].second;
    EXPECT_NE(store.digestOf("page1.html"), "");
}

// A text of the table as a language file replaced it, until the end of the
// scope.
class ScopedText
{
public:
    ScopedText(const char16_t*& variable, const char16_t* text) : Variable(variable), Old(variable) { variable = text; }
    ~ScopedText() { Variable = Old; }
    ScopedText(const ScopedText&) = delete;
    ScopedText& operator=(const ScopedText&) = delete;

private:
    const char16_t*& Variable;
    const char16_t* Old;
};

TEST_F(UploadEngineTest, ItsMessagesAreThoseOfTheUiTextTable)
{
    const ScopedText nothing(kem::texts::sPublishInternetNothingToUpload, u"Nichts hochzuladen.");
    const ScopedText summary(kem::texts::sPublishInternetSummary, u"Fertig.");
    const ScopedText uploaded(kem::texts::sPublishInternetSummaryUploaded, u"Hochgeladen: ");
    const ScopedText plain(kem::texts::sPublishInternetUnencryptedLogin, u"Unverschl\u00fcsselt: {1}?");
    const ScopedText changed(kem::texts::sPublishInternetHostKeyChanged, u"Neuer Schl\u00fcssel: {1} ({2})");

    uploadWith();
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0], "Nichts hochzuladen.");

    writeFiles(1);
    server.plainOnly = true;
    ui.Answers[EUploadQuestion::UnencryptedLogin] = {true};
    uploadWith();
    ASSERT_EQ(ui.Questions.size(), 1u);
    EXPECT_EQ(ui.Questions[0].second, "Unverschl\xc3\xbcsselt: example.test?");
    EXPECT_TRUE(ui.Messages.back().starts_with("Fertig.\n\nHochgeladen: 1\n")) << ui.Messages.back();

    server.plainOnly = false;
    server.script = [](const FakeServer::SRequestSeen&) {
        return FakeServer::SOutcome{EUploadFailure::HostKeyChanged, "", "", 1};
    };
    uploadWith("sftp://example.test/~/www");
    EXPECT_TRUE(contains(ui.Questions.back().second,
                         "Neuer Schl\xc3\xbcssel: example.test (/home/someone/.local/share/Loomtrace/known_hosts)"))
        << ui.Questions.back().second;
}

struct SUrlCase
{
    const char* address;
    const char* relativePath;
    const char* url; // null: refused
};

class BuildFileUrl : public ::testing::TestWithParam<SUrlCase>
{
};

TEST_P(BuildFileUrl, EncodesEachSegmentAndRefusesStepsOutOfTheFolder)
{
    const SUrlCase& c = GetParam();
    kem::core::stringc url("left over");
    const bool built = UploadEngine::buildFileUrl(uploadtest::wide(c.address), uploadtest::wide(c.relativePath), url);
    EXPECT_EQ(built, c.url != nullptr);
    EXPECT_STREQ(url.c_str(), c.url ? c.url : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildFileUrl,
    ::testing::Values(SUrlCase{"ftp://host/www", "qfd_images/logo.png", "ftp://host/www/qfd_images/logo.png"},
                      SUrlCase{"ftp://host/www/", "index.html", "ftp://host/www/index.html"},
                      SUrlCase{"ftp://host/www\\", "index.html", "ftp://host/www\\index.html"},
                      SUrlCase{"sftp://host/~/www", "a b/c#d?.html", "sftp://host/~/www/a%20b/c%23d%3F.html"},
                      SUrlCase{"ftp://host/", "caf\xc3\xa9/\xe2\x82\xac.html", "ftp://host/caf%C3%A9/%E2%82%AC.html"},
                      SUrlCase{"ftp://host/", "100%.html", "ftp://host/100%25.html"}, SUrlCase{"", "index.html", ""},
                      // The address's folders are encoded too; what comes
                      // before them stays as typed, and so do escapes typed
                      // in them.
                      SUrlCase{"ftp://host/site#2", "index.html", "ftp://host/site%232/index.html"},
                      SUrlCase{"sftp://anna@host:2222/~/caf\xc3\xa9 x?/", "a.html",
                               "sftp://anna@host:2222/~/caf%C3%A9%20x%3F/a.html"},
                      SUrlCase{"ftp://anna:secret@host/a;type=i", "a.html",
                               "ftp://anna:secret@host/a%3Btype%3Di/a.html"},
                      SUrlCase{"ftp://host/my%20site/100%", "a.html", "ftp://host/my%20site/100%25/a.html"},
                      SUrlCase{"ftp://host", "a.html", "ftp://host/a.html"},
                      SUrlCase{"ftp://host/", "../etc/passwd", nullptr}, SUrlCase{"ftp://host/", "a/../../b", nullptr},
                      SUrlCase{"ftp://host/", "./a", nullptr}, SUrlCase{"ftp://host/", "a//b", nullptr},
                      SUrlCase{"ftp://host/", "/a", nullptr}, SUrlCase{"ftp://host/", "a\\..\\b", nullptr},
                      SUrlCase{"ftp://host/", "", nullptr}));

// Reads as many bytes as its size says only up to a point, like a file that
// shrank or a failing disk.
class ShortReadFile : public kem::io::IReadFile
{
public:
    ShortReadFile(kem::s32 size, kem::s32 readable) : Size(size), Readable(readable) {}
    kem::s32 read(void* buffer, kem::u32 sizeToRead) override
    {
        const kem::s32 n = std::min<kem::s32>(static_cast<kem::s32>(sizeToRead), Readable - Pos);
        std::memset(buffer, 'r', static_cast<std::size_t>(std::max(n, 0)));
        Pos += std::max(n, 0);
        return std::max(n, 0);
    }
    bool seek(kem::s32 finalPos, bool relative) override
    {
        Pos = relative ? Pos + finalPos : finalPos;
        return true;
    }
    kem::s32 getSize() const override { return Size; }
    kem::s32 getPos() const override { return Pos; }
    const char* getFileName() const override { return "short"; }
    const char16_t* getFileNameW() const override { return u"short"; }

private:
    kem::s32 Size;
    kem::s32 Readable;
    kem::s32 Pos = 0;
};

TEST(ComputeFileMd5, GivesTheDigestOfTheWholeFileAndRewindsIt)
{
    // Empty input, and more than two of the 102,400-byte blocks it reads,
    // from a position that is not the start.
    kem::RefPtr<ShortReadFile> empty = kem::RefPtr<ShortReadFile>::adopt(new ShortReadFile(0, 0));
    kem::core::stringw digest;
    ASSERT_TRUE(UploadEngine::computeFileMd5(empty.get(), digest));
    EXPECT_EQ(uploadtest::narrow(digest), uploadtest::md5OfEmpty);

    const std::string big(250000, 'a');
    kem::RefPtr<kem::io::IReadFile> file = kem::RefPtr<kem::io::IReadFile>::adopt(
        kem::io::createMemoryReadFile(big.data(), static_cast<kem::s32>(big.size()), "big", false));
    file->seek(1000);
    ASSERT_TRUE(UploadEngine::computeFileMd5(file.get(), digest));
    EXPECT_EQ(uploadtest::narrow(digest), "9ac609e49186d8e692ef488e570ac92b");
    EXPECT_EQ(file->getPos(), 0);
}

TEST(ComputeFileMd5, AFileThatEndsBeforeItsSizeIsAReadError)
{
    kem::RefPtr<ShortReadFile> file = kem::RefPtr<ShortReadFile>::adopt(new ShortReadFile(300000, 200000));
    kem::core::stringw digest(u"stale");
    EXPECT_FALSE(UploadEngine::computeFileMd5(file.get(), digest));
    EXPECT_TRUE(digest.empty());
    EXPECT_FALSE(UploadEngine::computeFileMd5(nullptr, digest));
}

TEST(UploadLocation, IsTheAddressWithoutTrailingSeparatorsAndTheUserName)
{
    EXPECT_EQ(uploadtest::narrow(UploadEngine::uploadLocation(u"ftp://h/www//", u"")), "ftp://h/www");
    EXPECT_EQ(uploadtest::narrow(UploadEngine::uploadLocation(u"ftp://h/www", u"anna")), "ftp://h/www\nanna");
    EXPECT_NE(UploadEngine::uploadLocation(u"ftp://h/www", u"anna"),
              UploadEngine::uploadLocation(u"ftp://h/www", u"bob"));
    // Digests recorded for "site#2" by uploads that sent its files elsewhere
    // are not the folder's.
    EXPECT_EQ(uploadtest::narrow(UploadEngine::uploadLocation(u"ftp://h/site#2?/", u"")), "ftp://h/site%232%3F");
    EXPECT_EQ(UploadEngine::uploadLocation(u"ftp://h/site#2", u""),
              UploadEngine::uploadLocation(u"ftp://h/site%232", u""));
}
} // namespace

} // namespace uploadenginetest
