// The upload against real servers on 127.0.0.1: vsftpd for FTP and FTPS,
// OpenSSH for SFTP, through libcurl as the program sends.

#include "UploadPeers.h"
#include "UploadTestSupport.h"
#include "publish/CurlGlobal.h"
#include "publish/CurlUploadTransport.h"
#include "publish/UploadEngine.h"
#include "support/TextContains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

namespace uploadtorealserverstest
{
using kem::publish::EUploadQuestion;
using kem::publish::UploadEngine;
using uploadpeers::EKind;
using uploadpeers::ServerFolder;
using uploadpeers::UploadPeers;

namespace
{
// Files compared by name, size and bytes, without printing the bytes.
::testing::AssertionResult sameFiles(const std::map<std::string, std::string>& actual,
                                     const std::map<std::string, std::string>& expected)
{
    // Gives names and sizes, so a failure with large binary files stays readable.
    auto describe = [](const std::map<std::string, std::string>& files)
    {
        std::string text;
        for (const auto& [name, bytes] : files)
            text += "\n  " + name + " (" + std::to_string(bytes.size()) + " bytes)";
        return text;
    };
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::string differing;
    // Names found on one side alone are left out here, since the two lists already show them.
    for (const auto& [name, bytes] : expected)
        if (actual.count(name) && actual.at(name) != bytes)
            differing += " " + name;
    return ::testing::AssertionFailure() << "server holds:" << describe(actual) << "\nsite has:" << describe(expected)
                                         << "\ndiffering bytes:" << differing;
}

// The standard fixes the generator's sequence for a given seed, so a test gets the same bytes on
// each run, and different seeds give files that can be told apart.
std::string randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937_64 generator(seed);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; i += sizeof(std::uint64_t))
    {
        const std::uint64_t value = generator();
        // The last block may be shorter than eight bytes: for a size of 10485761 the final step
        // starts at 10485760 and copies one byte.
        std::memcpy(bytes.data() + i, &value, std::min(sizeof(value), size - i));
    }
    return bytes;
}

// One Upload command after another against a real server, as the main
// window runs them, with a scripted user and the test's own certificate
// authority and known-hosts file. The user's home is a private folder, so
// the SSH keys of whoever runs the tests are never offered to a server.
class RealUpload
{
public:
    explicit RealUpload(EKind kind) : Kind(kind), Address(folder.address(kind))
    {
        UploadEngine::setShowWarning(true);
        // The project knows the server already: a command changes it only by
        // the digests it records.
        store.Address = uploadtest::wide(Address);
        // Set to the same user that command types, so the stored settings and the typed ones
        // agree.
        store.UserName = uploadtest::wide(UploadPeers::instance().user());
        CaBundle = UploadPeers::instance().caBundle();
        // The plain FTP server offers no TLS and the SFTP server is new: the
        // user says yes to both unless a test says otherwise.
        ui.DefaultAnswers[EUploadQuestion::UnencryptedLogin] = true;
        ui.DefaultAnswers[EUploadQuestion::UnknownHostKey] = true;
    }
    ~RealUpload() { UploadEngine::setShowWarning(true); }

    // Queues one set of answers and runs one command. A retry that asks for the options again
    // needs a further set, so such a test queues its own and calls commandWithQueuedOptions.
    bool command(const std::string& password = UploadPeers::instance().password(), bool skipBig = false)
    {
        ui.answerOptions(Address, UploadPeers::instance().user(), password, skipBig, true);
        return commandWithQueuedOptions();
    }

    // Builds a new engine for each command, while the store, the scripted user and the known-hosts
    // file live on in this object. That is how a second command finds the digests and the trusted
    // host key of the first. The transport comes from the callback, which passes on the engine's
    // own host key trust, so questions about keys reach the scripted user.
    bool commandWithQueuedOptions()
    {
        UploadEngine engine(nullptr, &store,
                            [this](kem::publish::IHostKeyTrust& trust)
                            {
                                kem::publish::SUploadTransportOptions options;
                                options.caBundlePath = CaBundle.c_str();
                                options.knownHostsPath = knownHostsPath().c_str();
                                // The two limits bound how long a test waits for a server that
                                // does not accept a connection or stops moving data.
                                options.connectTimeoutSeconds = 10;
                                options.stallTimeoutSeconds = 20;
                                return std::make_unique<kem::publish::CurlUploadTransport>(options, &trust);
                            });
        if (!engine.askUploadOptions())
            return false;
        engine.setPublisher(site.publisher());
        return engine.run();
    }

    // Names a path without creating the file, so a test can check that a declined key left none
    // behind.
    std::string knownHostsPath() const { return keys.path("known_hosts"); }
    std::string lastMessage() const { return ui.Messages.empty() ? "" : ui.Messages.back(); }
    // Empty when nothing was asked, so it can be streamed into a failure message without a check.
    std::string lastQuestion() const { return ui.Questions.empty() ? "" : ui.Questions.back().second; }

    // Puts one of the test user's keys where an SSH client looks for the
    // user's own key.
    void giveUserKey(const std::string& name)
    {
        // Below the private home that HOME names while this object lives.
        const std::filesystem::path sshFolder = std::filesystem::path(home.path()) / ".ssh";
        std::filesystem::create_directory(sshFolder);
        std::filesystem::permissions(sshFolder, std::filesystem::perms::owner_all);
        // Whatever key is asked for, it gets the name of a standard user key, so the client tries
        // it without being told. copy_file throws if the target exists, so one object can be given
        // one key.
        std::filesystem::copy_file(UploadPeers::instance().clientKey(name), sshFolder / "id_ed25519");
        // Owner read and write alone, as SSH clients commonly require of a private key.
        std::filesystem::permissions(sshFolder / "id_ed25519",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }

    EKind Kind;
    // Must stay before Address, because members are initialized in this order and the constructor
    // asks the folder for its address.
    ServerFolder folder;
    // What the user types as the address in the options.
    std::string Address;
    // Empty: the system's authorities (Debian's bundle).
    std::string CaBundle;
    // Holds the address, the user and the digests between commands, in place of a project.
    uploadtest::FakeUploadSettingsStore store;
    uploadtest::ScriptedUploadUi ui;
    uploadtest::PublishedSite site;
    filetest::TempFolder keys;
    filetest::TempFolder home;
    // Must stay after home, whose path it uses; being last, it is also destroyed first, while the
    // folder still exists.
    filetest::ScopedEnv homeVariable{"HOME", home.path()};
};

// The name becomes the last part of the test's name, so it must be unique within a suite and made
// of letters and digits.
struct SKindCase
{
    EKind kind;
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would print the case as
// raw bytes.
void PrintTo(const SKindCase& c, std::ostream* out)
{
    *out << c.name;
}

class UploadToRealServer : public ::testing::TestWithParam<SKindCase>
{
};

// Three commands on one object: the first sends six files, the second none, and after one rewrite
// the third sends one and skips five.
TEST_P(UploadToRealServer, SendsTheSiteByteForByteThenNothingThenOnlyTheChangedPage)
{
    RealUpload upload(GetParam().kind);
    upload.site.write("index.html", "<!DOCTYPE html><title>Home</title>");
    upload.site.write("shop/order.html", "<p>order</p>");
    upload.site.write("shop/cart/deep/item.html", "<p>item</p>");
    // Random bytes include line ends and zeros, so a transfer in text mode or one cut at a zero
    // byte would show as a difference.
    upload.site.write("qfd_images/photo.jpg", randomBytes(300000, 7));
    // A file without bytes must still be created and counted among the six.
    upload.site.write("qfd_images/empty.txt", "");
    // The accented letter, the blank and the number sign all need escaping in a URL; an unescaped
    // number sign would cut the name off there.
    upload.site.write("caf\xc3\xa9 menu#1.html", "<p>caf\xc3\xa9</p>");

    EXPECT_TRUE(upload.command());
    EXPECT_TRUE(sameFiles(upload.folder.files(), upload.site.contents()));
    EXPECT_TRUE(contains(upload.lastMessage(), "Uploaded: 6\n")) << upload.lastMessage();
    // Sending an unchanged file again would leave the same bytes, so the times are what can reveal
    // it.
    const auto timesAfterFirst = upload.folder.modificationTimes();

    EXPECT_FALSE(upload.command());
    EXPECT_TRUE(contains(upload.lastMessage(), "Uploaded: 0\nSkipped as unchanged: 6")) << upload.lastMessage();
    EXPECT_EQ(upload.folder.modificationTimes(), timesAfterFirst);

    upload.site.rewrite("shop/order.html", "<p>order, changed</p>");
    EXPECT_TRUE(upload.command());
    EXPECT_TRUE(contains(upload.lastMessage(), "Uploaded: 1\nSkipped as unchanged: 5")) << upload.lastMessage();
    EXPECT_TRUE(sameFiles(upload.folder.files(), upload.site.contents()));
    auto timesAfterChange = upload.folder.modificationTimes();
    // The rewritten page is taken out of both maps, as its time is expected to move; the other
    // five must match exactly.
    timesAfterChange.erase("shop/order.html");
    auto unchanged = timesAfterFirst;
    unchanged.erase("shop/order.html");
    EXPECT_EQ(timesAfterChange, unchanged);

    // The count covers all three commands.
    EXPECT_EQ(upload.ui.countQuestions(EUploadQuestion::Retry), 0u) << upload.lastQuestion();
    // Encrypted servers never raise the unencrypted-login question.
    if (GetParam().kind != EKind::Ftp)
    {
        EXPECT_EQ(upload.ui.countQuestions(EUploadQuestion::UnencryptedLogin), 0u);
    }
}

// One instance per server, with the case's name at the end, as in
// Servers/UploadToRealServer.SendsTheSiteByteForByteThenNothingThenOnlyTheChangedPage/Sftp.
INSTANTIATE_TEST_SUITE_P(Servers, UploadToRealServer,
                         ::testing::Values(SKindCase{EKind::Ftp, "Ftp"},
                                           SKindCase{EKind::FtpExplicitTls, "FtpExplicitTls"},
                                           SKindCase{EKind::FtpImplicitTls, "FtpImplicitTls"},
                                           SKindCase{EKind::Sftp, "Sftp"}),
                         [](const ::testing::TestParamInfo<SKindCase>& info) { return info.param.name; });

std::string withoutSurroundingWhitespace(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    // For " a b \t" the first kept index is 1 and the last is 3, so 3 + 1 - 1 = 3 characters
    // remain: "a b".
    return text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

// The whole closing message, for comparing with equality: it also demands that no file was skipped
// as big, skipped by the user or failed.
std::string summary(int uploaded, int unchanged)
{
    return "The upload has finished.\n\nUploaded: " + std::to_string(uploaded) +
           "\nSkipped as unchanged: " + std::to_string(unchanged) + "\nSkipped as big: 0\nSkipped by you: 0\nFailed: 0";
}

// The typed address is before, then the test folder's address, then after. The folder field is the
// plain name on the server, with escapes resolved and without blanks around it or a slash at the
// end.
struct SFolderNameCase
{
    // Typed before and after the address of the test's folder.
    const char* before;
    const char* after;
    // The folder below the test's folder that the files belong in.
    const char* folder;
};

// In a URL a number sign starts a fragment and a question mark starts a query, yet here both
// belong to the folder's name. In the last case %20 becomes a blank and %23 a number sign, so
// "/my%20site%231" must give "my site#1".
constexpr SFolderNameCase folderNameCases[] = {
    {"", "/site#2", "site#2"},
    {"", "/site?2", "site?2"},
    {"", "/my site", "my site"},
    // Pasted with the blanks around it.
    {" ", "/my site \t\r\n", "my site"},
    {"", "/caf\xc3\xa9 #1?x/", "caf\xc3\xa9 #1?x"},
    // Escapes the user typed keep their meaning.
    {"", "/my%20site%231", "my site#1"},
};

class FolderNameOnTheServer : public ::testing::TestWithParam<SKindCase>
{
};

// Uploads two files into each folder of the table, then repeats the command to see that the
// digests are found again under the same typed address.
TEST_P(FolderNameOnTheServer, HoldsTheFilesUnderTheirOwnNames)
{
    for (const SFolderNameCase& c : folderNameCases)
    {
        SCOPED_TRACE(std::string("address ends with \"") + c.after + "\"");
        // A new object for each row brings its own server folder and an empty store, so rows
        // cannot hide each other's files or digests.
        RealUpload upload(GetParam().kind);
        const std::string typed = c.before + upload.Address + c.after;
        upload.Address = typed;
        upload.site.write("index.html", "<p>home</p>");
        upload.site.write("shop/order.html", "<p>order</p>");
        std::map<std::string, std::string> expected;
        // With the folder "site#2", the page "shop/order.html" is expected at
        // "site#2/shop/order.html".
        for (const auto& [path, bytes] : upload.site.contents())
            expected[std::string(c.folder) + "/" + path] = bytes;

        EXPECT_TRUE(upload.command());
        EXPECT_TRUE(sameFiles(upload.folder.files(), expected));
        EXPECT_EQ(upload.lastMessage(), summary(2, 0));
        // The store keeps what was typed, escapes and final slash included; just the blanks around
        // it are gone.
        EXPECT_EQ(uploadtest::narrow(upload.store.Address), withoutSurroundingWhitespace(typed));

        // The address is typed with its blanks again, so both commands must arrive at the same
        // location for the digests to match.
        EXPECT_FALSE(upload.command());
        EXPECT_EQ(upload.lastMessage(), summary(0, 2));
        EXPECT_EQ(upload.ui.countQuestions(EUploadQuestion::Retry), 0u) << upload.lastQuestion();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, FolderNameOnTheServer,
                         ::testing::Values(SKindCase{EKind::Ftp, "Ftp"},
                                           SKindCase{EKind::FtpExplicitTls, "FtpExplicitTls"},
                                           SKindCase{EKind::Sftp, "Sftp"}),
                         [](const ::testing::TestParamInfo<SKindCase>& info) { return info.param.name; });

// Earlier uploads to such an address sent every file onto one server file
// and recorded the digests anyway: they must not make the files count as
// unchanged in the folder of that name.
TEST(UploadToRealServers, DigestsRecordedForAnAddressWithAHashDoNotSkipTheFolderOfThatName)
{
    RealUpload upload(EKind::FtpExplicitTls);
    upload.Address += "/site#2";
    upload.site.write("index.html", "<p>home</p>");
    // The key is the address exactly as typed, with its bare number sign, then a line feed and the
    // user. The command must not find its digest here, so the summary below counts one file sent
    // and none unchanged.
    upload.store.Digests[{upload.Address + "\n" + UploadPeers::instance().user(), "index.html"}] =
        "7c5e331e55d5005d2762fd12cc84d205";

    EXPECT_TRUE(upload.command());

    EXPECT_TRUE(sameFiles(upload.folder.files(), {{"site#2/index.html", "<p>home</p>"}}));
    EXPECT_EQ(upload.lastMessage(), summary(1, 0));
}

// When uploads is false the three log fields are not read and may be null. When it is true, logged
// must be set, while a null loggedKey or alsoLogged leaves out that check.
struct SSftpLoginCase
{
    const char* name;
    EKind kind;
    // The test user's key in the home folder, or none.
    const char* key;
    // False types an empty password, so the key alone has to log in.
    bool typesPassword;
    bool uploads;
    // What the server logs about the login when it succeeds.
    const char* logged;
    // The fingerprint of this key is in that line.
    const char* loggedKey;
    // Logged after it.
    const char* alsoLogged;
};

void PrintTo(const SSftpLoginCase& c, std::ostream* out)
{
    *out << c.name;
}

class SftpLogin : public ::testing::TestWithParam<SSftpLoginCase>
{
};

// Checks the server's log besides the result, because a file that arrived does not show whether
// the key or the password opened the session.
TEST_P(SftpLogin, UsesTheUsersKeyAndFallsBackToThePassword)
{
    const SSftpLoginCase& c = GetParam();
    RealUpload upload(c.kind);
    if (c.key)
        upload.giveUserKey(c.key);
    upload.site.write("index.html", "<p>home</p>");
    // Declining the retry ends the command after one failed login. Cases that log in never reach
    // this answer, which the count below confirms.
    upload.ui.Answers[EUploadQuestion::Retry] = {false};
    // The log is shared with other tests, so reading starts after what it already holds.
    const std::size_t logBefore = UploadPeers::instance().sftpLog(c.kind).size();

    const bool changed = upload.command(c.typesPassword ? UploadPeers::instance().password() : "");

    if (c.uploads)
    {
        EXPECT_TRUE(changed);
        EXPECT_TRUE(sameFiles(upload.folder.files(), upload.site.contents()));
        EXPECT_EQ(upload.lastMessage(), summary(1, 0));
        EXPECT_EQ(upload.ui.countQuestions(EUploadQuestion::Retry), 0u) << upload.lastQuestion();
        // The server logs a login before the session it opens, so these
        // lines are there by the time the file is.
        const std::string log = UploadPeers::instance().sftpLog(c.kind).substr(logBefore);
        const std::size_t line = log.find(c.logged);
        ASSERT_NE(line, std::string::npos) << log;
        if (c.loggedKey)
        {
            const std::string fingerprint = UploadPeers::instance().clientKeyFingerprint(c.loggedKey);
            ASSERT_TRUE(fingerprint.starts_with("SHA256:")) << fingerprint;
            // Cuts out the one line that was found, so a fingerprint logged for another attempt
            // cannot satisfy the check.
            EXPECT_TRUE(contains(log.substr(line, log.find('\n', line) - line), fingerprint)) << log;
        }
        if (c.alsoLogged)
        {
            // The search starts at the line found above, which also proves the order: the refused
            // key comes first, the accepted password after it.
            EXPECT_NE(log.find(c.alsoLogged, line), std::string::npos) << log;
        }
    }
    else
    {
        EXPECT_TRUE(upload.folder.files().empty());
        ASSERT_EQ(upload.ui.countQuestions(EUploadQuestion::Retry), 1u);
        EXPECT_TRUE(contains(upload.lastQuestion(), "Login denied")) << upload.lastQuestion();
    }
}

// The cases cover a key that works alone, a key-only account without a key, a key that cannot be
// opened and a key the server refuses. In the last two the typed password must still get the file
// through.
INSTANTIATE_TEST_SUITE_P(
    Accounts, SftpLogin,
    ::testing::Values(
        SSftpLoginCase{"KeyOnlyWithTheKey", EKind::SftpKeyOnly, "id_ed25519", false, true,
                       "Accepted publickey for qfupload", "id_ed25519", nullptr},
        SSftpLoginCase{"KeyOnlyWithoutAKey", EKind::SftpKeyOnly, nullptr, true, false, nullptr, nullptr, nullptr},
        // An empty passphrase does not open the key; the password still logs
        // in.
        SSftpLoginCase{"PasswordBesideALockedKey", EKind::Sftp, "locked_ed25519", true, true,
                       "Accepted password for qfupload", nullptr, nullptr},
        SSftpLoginCase{"PasswordAfterARefusedKey", EKind::Sftp, "stranger_ed25519", true, true,
                       "Failed publickey for qfupload", "stranger_ed25519", "Accepted password for qfupload"}),
    [](const ::testing::TestParamInfo<SSftpLoginCase>& info) { return std::string(info.param.name); });

TEST(UploadToRealServers, ListenOnlyOnTheLoopbackAddress)
{
    // A port of zero would mean a server that is not there, and the address check below would then
    // say nothing about it.
    for (EKind kind : {EKind::Ftp, EKind::FtpExplicitTls, EKind::FtpImplicitTls, EKind::Sftp})
        ASSERT_NE(UploadPeers::instance().port(kind), 0);
    const bool ipv6 = UploadPeers::hasIpv6Loopback();
    if (ipv6)
    {
        ASSERT_NE(UploadPeers::instance().port(EKind::SftpIpv6), 0);
    }
    const std::vector<std::string> addresses = UploadPeers::instance().listeningAddresses();
    // Four servers, or five with IPv6, give the lower bound. Without it the loop would also pass
    // on an empty list.
    EXPECT_GE(addresses.size(), ipv6 ? 5u : 4u);
    for (const std::string& address : addresses)
        EXPECT_TRUE(address.starts_with("127.0.0.1:") || address.starts_with("[::1]:")) << address;
}

TEST(UploadToRealServers, SkippingBigFilesSendsTenMebibytesAndKeepsOneByteMore)
{
    RealUpload upload(EKind::FtpExplicitTls);
    // 10 * 1024 * 1024 = 10485760 bytes, the largest size still sent; the other file is one byte
    // larger.
    const std::string exact = randomBytes(10485760, 1);
    upload.site.write("media/exact.mp4", exact);
    upload.site.write("media/over.mp4", randomBytes(10485761, 2));

    upload.command(UploadPeers::instance().password(), true);

    const auto files = upload.folder.files();
    ASSERT_EQ(files.size(), 1u);
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both contents on a failure.
    EXPECT_TRUE(files.at("media/exact.mp4") == exact);
    EXPECT_TRUE(contains(upload.lastMessage(), "Skipped as big: 1")) << upload.lastMessage();
}

// The two texts are looked for separately in the question, so the wording between them is free to
// differ.
struct SWrongPasswordCase
{
    EKind kind;
    const char* name;
    // What the retry question shows: libcurl's text, and the server's reply
    // or libcurl's detail.
    const char* error;
    const char* detail;
};

class WrongPassword : public ::testing::TestWithParam<SWrongPasswordCase>
{
};

// One failed login must raise one question that has the fixed opening, the reason and the closing
// words, and must leave neither a file nor a digest.
TEST_P(WrongPassword, ShowsTheRetryQuestionWithWhatTheServerSaid)
{
    RealUpload upload(GetParam().kind);
    upload.site.write("index.html", "<p>home</p>");
    upload.ui.Answers[EUploadQuestion::Retry] = {false};

    EXPECT_FALSE(upload.command("not the password"));

    ASSERT_EQ(upload.ui.countQuestions(EUploadQuestion::Retry), 1u);
    const std::string question = upload.lastQuestion();
    EXPECT_TRUE(question.starts_with("An error happened while uploading:\n")) << question;
    EXPECT_TRUE(contains(question, GetParam().error)) << question;
    EXPECT_TRUE(contains(question, GetParam().detail)) << question;
    EXPECT_TRUE(question.ends_with("Do you want to retry?")) << question;
    EXPECT_TRUE(upload.folder.files().empty());
    // A digest recorded for the failed file would make the next command skip it as unchanged.
    EXPECT_TRUE(upload.store.Digests.empty());
}

// The FTP detail begins with a line feed, so the reply has to stand at the start of a line; it is
// matched with its carriage return.
INSTANTIATE_TEST_SUITE_P(
    Servers, WrongPassword,
    ::testing::Values(SWrongPasswordCase{EKind::FtpExplicitTls, "Ftp", "Login denied", "\nLogin incorrect.\r"},
                      SWrongPasswordCase{EKind::Sftp, "Sftp", "Login denied", "Authentication failure"}),
    [](const ::testing::TestParamInfo<SWrongPasswordCase>& info) { return info.param.name; });

// The skip is asked for while the third file is in progress; the other four must arrive and be
// recorded as usual.
TEST(UploadToRealServers, SkipOnTheThirdOfFiveFilesRecordsNoDigestForIt)
{
    RealUpload upload(EKind::FtpExplicitTls);
    for (int i = 1; i <= 5; ++i)
        upload.site.write("page" + std::to_string(i) + ".html", "<p>page " + std::to_string(i) + "</p>");
    // Returning true skips the current file. The message numbers files in sending order, so this
    // is true for page3.html alone.
    upload.ui.SkipWhen = [](kem::s32, const std::string& message) { return message == "Uploading file 3/5"; };

    upload.command();

    const auto files = upload.folder.files();
    EXPECT_EQ(files.count("page3.html"), 0u);
    EXPECT_EQ(files.size(), 4u);
    // An empty digest means none is recorded, so a later command would still send this page.
    EXPECT_EQ(upload.store.digestOf("page3.html"), "");
    for (int i : {1, 2, 4, 5})
        EXPECT_NE(upload.store.digestOf("page" + std::to_string(i) + ".html"), "") << i;
}

// The middle one of three files is interrupted, so the test sees a file finished before the break,
// the broken one and one not yet begun.
TEST(UploadToRealServers, AServerKilledDuringATransferGivesAClearErrorAndARetryCompletes)
{
    RealUpload upload(EKind::FtpExplicitTls);
    upload.site.write("first.html", "<p>first</p>");
    upload.site.write("media/big.bin", randomBytes(4 * 1024 * 1024, 3));
    upload.site.write("last.html", "<p>last</p>");
    bool killed = false;
    // The user watches the bar: the server dies once part of the big file
    // is on its way.
    upload.ui.SkipWhen = [&](kem::s32 value, const std::string& message)
    {
        // The flag limits this to one kill; without it the retry would pass the same point with
        // the big file and be broken off again.
        if (!killed && message == "Uploading file 2/3" && value > 100)
        {
            UploadPeers::instance().killSessions(EKind::FtpExplicitTls);
            killed = true;
        }
        return false;
    };
    // Yes to the retry, unlike the other tests that script this answer.
    upload.ui.Answers[EUploadQuestion::Retry] = {true};
    const std::string address = upload.folder.address(EKind::FtpExplicitTls);
    // Two equal sets of options: one for the first attempt and one for the retry, which asks for
    // them again.
    upload.ui.answerOptions(address, UploadPeers::instance().user(), UploadPeers::instance().password());
    upload.ui.answerOptions(address, UploadPeers::instance().user(), UploadPeers::instance().password());

    EXPECT_TRUE(upload.commandWithQueuedOptions());

    ASSERT_TRUE(killed);
    ASSERT_EQ(upload.ui.countQuestions(EUploadQuestion::Retry), 1u);
    // The first question of the command, which is the retry: this server encrypts, so no login
    // question comes before it.
    const std::string question = upload.ui.Questions.at(0).second;
    EXPECT_TRUE(question.starts_with("An error happened while uploading:\n")) << question;
    // libcurl's words for the broken connection, then what was sent before.
    const std::string error = question.substr(question.find('\n') + 1);
    // An empty reason would leave a line feed directly after the opening line.
    EXPECT_FALSE(error.starts_with("\n")) << question;
    // Not a reply the server gave to an earlier step it then got past.
    EXPECT_FALSE(contains(question, "Failed to change directory")) << question;
    EXPECT_TRUE(contains(question, "Before the error:\nUploaded: 1")) << question;
    EXPECT_TRUE(sameFiles(upload.folder.files(), upload.site.contents()));
    // The digest of first.html was recorded before the break, so the retry skips it and sends the
    // big file and last.html.
    EXPECT_TRUE(contains(upload.lastMessage(), "Uploaded: 2\nSkipped as unchanged: 1")) << upload.lastMessage();
}

TEST(UploadToRealServers, AnUntrustedCertificateIsRefused)
{
    // Both ways of starting TLS are tried, since the certificate is checked at different points of
    // the connection.
    for (EKind kind : {EKind::FtpExplicitTls, EKind::FtpImplicitTls})
    {
        RealUpload upload(kind);
        // The system's authorities do not know the test authority.
        upload.CaBundle.clear();
        upload.site.write("index.html", "<p>home</p>");

        EXPECT_FALSE(upload.command());

        const std::string question = upload.lastQuestion();
        EXPECT_TRUE(contains(question, "SSL peer certificate or SSH remote key was not OK")) << question;
        EXPECT_TRUE(contains(question, "unable to get local issuer certificate")) << question;
        // A rejected certificate must end in an error, not in an offer to log in without
        // encryption.
        EXPECT_EQ(upload.ui.countQuestions(EUploadQuestion::UnencryptedLogin), 0u);
        EXPECT_TRUE(upload.folder.files().empty());
    }
}

TEST(UploadToRealServers, DecliningAnUnencryptedLoginSendsNoPassword)
{
    RealUpload upload(EKind::Ftp);
    // Replaces the yes set by the constructor.
    upload.ui.DefaultAnswers[EUploadQuestion::UnencryptedLogin] = false;
    upload.site.write("index.html", "<p>home</p>");
    const std::size_t logBefore = UploadPeers::instance().ftpLog(EKind::Ftp).size();

    EXPECT_FALSE(upload.command());

    EXPECT_EQ(upload.ui.countQuestions(EUploadQuestion::UnencryptedLogin), 1u);
    EXPECT_EQ(upload.ui.countQuestions(EUploadQuestion::Retry), 0u);
    const std::string log = UploadPeers::instance().ftpLog(EKind::Ftp).substr(logBefore);
    // Shows that the client asked for TLS and that this part of the log covers the connection;
    // without it the two checks for missing commands could pass on an empty text.
    EXPECT_TRUE(contains(log, "FTP command: Client \"127.0.0.1\", \"AUTH TLS\"")) << log;
    // The user name is held back as well, not just the password.
    EXPECT_FALSE(contains(log, "FTP command: Client \"127.0.0.1\", \"USER")) << log;
    EXPECT_FALSE(contains(log, "FTP command: Client \"127.0.0.1\", \"PASS")) << log;
    EXPECT_TRUE(upload.folder.files().empty());
}

// Three commands share one known-hosts file: the key is declined, then accepted, then recognised
// without a question.
TEST(UploadToRealServers, AnSftpServerMetForTheFirstTimeIsShownAndRememberedOnlyWhenTrusted)
{
    RealUpload upload(EKind::Sftp);
    upload.site.write("index.html", "<p>home</p>");
    // One scripted no for the first question; the second command falls back to the constructor's
    // default yes.
    upload.ui.Answers[EUploadQuestion::UnknownHostKey] = {false};

    EXPECT_FALSE(upload.command());
    ASSERT_EQ(upload.ui.countQuestions(EUploadQuestion::UnknownHostKey), 1u);
    const std::string fingerprint = UploadPeers::instance().sftpFingerprint();
    ASSERT_TRUE(fingerprint.starts_with("SHA256:")) << fingerprint;
    EXPECT_TRUE(contains(upload.lastQuestion(), "ssh-ed25519 " + fingerprint)) << upload.lastQuestion();
    EXPECT_TRUE(contains(upload.lastQuestion(), "[127.0.0.1]:")) << upload.lastQuestion();
    EXPECT_TRUE(upload.folder.files().empty());
    // Declining must not create the file, or the next command might take the server for a known
    // one.
    EXPECT_FALSE(std::filesystem::exists(upload.knownHostsPath()));

    EXPECT_TRUE(upload.command());
    // Counts run over the life of the object, so two means one question in each of the first two
    // commands.
    EXPECT_EQ(upload.ui.countQuestions(EUploadQuestion::UnknownHostKey), 2u);
    EXPECT_TRUE(sameFiles(upload.folder.files(), upload.site.contents()));
    const std::string port = std::to_string(UploadPeers::instance().port(EKind::Sftp));
    // The address is in brackets with its port, the known-hosts form for a server that is not on
    // the standard SSH port.
    EXPECT_TRUE(filetest::readText(upload.knownHostsPath()).starts_with("[127.0.0.1]:" + port + " ssh-ed25519 "));

    // The page has to change, or the third command would find nothing to send and would not test
    // the remembered key.
    upload.site.rewrite("index.html", "<p>home, changed</p>");
    EXPECT_TRUE(upload.command());
    EXPECT_EQ(upload.ui.countQuestions(EUploadQuestion::UnknownHostKey), 2u);
    EXPECT_TRUE(sameFiles(upload.folder.files(), upload.site.contents()));
}

TEST(UploadToRealServers, AChangedSftpHostKeyIsRefused)
{
    RealUpload upload(EKind::Sftp);
    upload.site.write("index.html", "<p>home</p>");
    // The server was known with another key.
    const std::string port = std::to_string(UploadPeers::instance().port(EKind::Sftp));
    // Same host and port as the running server but another key, so the entry is found and does not
    // match.
    filetest::writeText(upload.knownHostsPath(),
                        "[127.0.0.1]:" + port +
                            " ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIHFypX7MKGbafC7OkIxnmcwFsnwlGUIz0G9g1Mx9YCOD\n");
    upload.ui.Answers[EUploadQuestion::Retry] = {false};

    upload.command();

    // Asking here would be answered with the default yes, and the changed key would be accepted
    // like that of a new server.
    EXPECT_EQ(upload.ui.countQuestions(EUploadQuestion::UnknownHostKey), 0u);
    const std::string question = upload.lastQuestion();
    EXPECT_TRUE(contains(question, "The host key of the server has changed")) << question;
    // The message names the file, so the user can find the entry that no longer fits.
    EXPECT_TRUE(contains(question, upload.knownHostsPath())) << question;
    EXPECT_TRUE(upload.folder.files().empty());
}

// libcurl looks an IPv6 server up under its bare address: the line written at
// first contact is found again, and a changed key is refused instead of being
// asked about as a new server.
TEST(UploadToRealServers, AnSftpServerOnIpv6IsRecognisedAndItsChangedKeyRefused)
{
    // Skipped instead of failed, because this depends on the machine and not on the upload.
    if (!UploadPeers::hasIpv6Loopback())
        GTEST_SKIP() << "this machine has no IPv6 loopback address";
    RealUpload upload(EKind::SftpIpv6);
    upload.site.write("index.html", "<p>home</p>");

    EXPECT_TRUE(upload.command());
    ASSERT_EQ(upload.ui.countQuestions(EUploadQuestion::UnknownHostKey), 1u);
    const std::string port = std::to_string(UploadPeers::instance().port(EKind::SftpIpv6));
    const std::string fingerprint = UploadPeers::instance().sftpFingerprint(EKind::SftpIpv6);
    // The line feed after the port makes sure that the whole number was compared, not just its
    // first digits.
    EXPECT_TRUE(contains(upload.lastQuestion(), "[::1]:" + port + "\n")) << upload.lastQuestion();
    EXPECT_TRUE(contains(upload.lastQuestion(), "ssh-ed25519 " + fingerprint)) << upload.lastQuestion();
    EXPECT_TRUE(filetest::readText(upload.knownHostsPath()).starts_with("[::1]:" + port + " ssh-ed25519 "))
        << filetest::readText(upload.knownHostsPath());
    EXPECT_TRUE(sameFiles(upload.folder.files(), upload.site.contents()));

    upload.site.rewrite("index.html", "<p>home, changed</p>");
    EXPECT_TRUE(upload.command());
    // Still the one question from first contact, so the line written then was found again.
    EXPECT_EQ(upload.ui.countQuestions(EUploadQuestion::UnknownHostKey), 1u);
    EXPECT_TRUE(sameFiles(upload.folder.files(), upload.site.contents()));

    // The server is now known with another key.
    filetest::writeText(upload.knownHostsPath(),
                        "[::1]:" + port +
                            " ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIHFypX7MKGbafC7OkIxnmcwFsnwlGUIz0G9g1Mx9YCOD\n");
    // Without a new change the digest would match and nothing would be sent, so the server's key
    // would not be checked.
    upload.site.rewrite("index.html", "<p>home, changed again</p>");
    upload.ui.Answers[EUploadQuestion::Retry] = {false};
    upload.command();
    EXPECT_EQ(upload.ui.countQuestions(EUploadQuestion::UnknownHostKey), 1u);
    EXPECT_TRUE(contains(upload.lastQuestion(), "The host key of the server has changed")) << upload.lastQuestion();
    // The server still holds the second version, so nothing was written once the key was refused.
    EXPECT_EQ(upload.folder.files().at("index.html"), "<p>home, changed</p>");
}

// A file that fails to read part way: the transfer is aborted, never ended
// as if the file were shorter.
class FailingReadFile : public kem::io::IReadFile
{
public:
    // Delivers 50000 bytes in all and then returns 0. With requests of 16384 bytes it gives three
    // full blocks, or 49152 bytes, then 848, then nothing.
    kem::s32 read(void* buffer, kem::u32 sizeToRead) override
    {
        const kem::s32 n = std::min<kem::s32>(static_cast<kem::s32>(sizeToRead), 50000 - Pos);
        if (n <= 0)
            return 0;
        std::memset(buffer, 'x', static_cast<std::size_t>(n));
        Pos += n;
        return n;
    }
    bool seek(kem::s32 finalPos, bool relative) override
    {
        Pos = relative ? Pos + finalPos : finalPos;
        return true;
    }
    // Claims 200000 bytes, four times what read delivers; this gap is what the transfer has to
    // notice.
    kem::s32 getSize() const override { return 200000; }
    kem::s32 getPos() const override { return Pos; }
    const char* getFileName() const override { return "failing"; }
    const char16_t* getFileNameW() const override { return u"failing"; }

private:
    kem::s32 Pos = 0;
};

// Drives the transport directly, without an engine, a store or a user, to see the transfer's own
// state and kind of failure.
TEST(UploadToRealServers, AReadErrorAbortsTheTransferInsteadOfEndingTheFile)
{
    // libcurl needs its global setup before it is used, and no engine is involved here.
    kem::publish::ensureCurlGlobalInit();
    ServerFolder folder;
    kem::publish::SUploadTransportOptions options;
    options.caBundlePath = UploadPeers::instance().caBundle().c_str();
    // No host key trust is passed, as FTP over TLS relies on the certificate authority instead.
    kem::publish::CurlUploadTransport transport(options, nullptr);
    kem::RefPtr<FailingReadFile> file = kem::RefPtr<FailingReadFile>::adopt(new FailingReadFile);
    kem::publish::SUploadRequest request;
    request.url = (folder.address(EKind::FtpExplicitTls) + "/cut.bin").c_str();
    request.userName = UploadPeers::instance().user().c_str();
    request.password = UploadPeers::instance().password().c_str();
    // A plain pointer: the RefPtr above keeps the file alive, and as transfer is declared later it
    // is destroyed before the file.
    request.file = file.get();
    request.size = file->getSize();

    auto transfer = transport.start(request);
    ASSERT_TRUE(transfer);
    kem::publish::ETransferState state;
    // Each round lets the transfer advance and then waits for activity, so the loop does not spin
    // while the network is idle.
    while ((state = transfer->poll()) == kem::publish::ETransferState::Running)
        transfer->waitForActivity(50);

    EXPECT_EQ(state, kem::publish::ETransferState::Failed);
    EXPECT_EQ(transfer->failure().kind, kem::publish::EUploadFailure::ReadError);
    const auto files = folder.files();
    // The server may keep the part it received or nothing at all; both are accepted, as long as
    // the file is not of full size.
    if (files.count("cut.bin"))
    {
        EXPECT_LT(files.at("cut.bin").size(), 200000u);
    }
}
} // namespace

} // namespace uploadtorealserverstest
