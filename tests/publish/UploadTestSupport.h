/*
 * Lets upload code run without dialogs, saved settings or a network. A test queues answers in
 * ScriptedUploadUi, writes files through PublishedSite and may set a script on FakeServer, all
 * before the upload starts. The factory of FakeServer makes transports, these start transfers, and
 * each poll of a transfer reads part of the file until the bytes are stored under their URL or the
 * scripted failure is reported. Afterwards the test compares the public records of the fakes with
 * what it expects. FakeServer must outlive its factory, transports and transfers, since they refer
 * back to it.
 */
#pragma once

// Fakes shared by the upload tests: the project's upload settings in memory,
// a scripted user, and a published site of real files in a private folder.

#include "core/files/IReadFile.h"
#include "core/files/IWriteFile.h"
#include "core/text/kemString.h"
#include "core/text/kemUtf.h"
#include "model/output/IUploadSettingsStore.h"
#include "model/output/WebSitePublisher.h"
#include "publish/IUploadUi.h"
#include "publish/UploadEngine.h"
#include "support/FileTestSupport.h"
#include "support/ScopedRegistration.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace uploadtest
{
// The result is copied into the std::string before the temporary stringc goes away. Copying from
// c_str() ends at the first null character.
inline std::string narrow(const kem::core::stringw& text)
{
    return kem::core::stringc(kem::core::wideToUtf8(text)).c_str();
}

// Counterpart of narrow(); the input must be UTF-8 and is also read only up to its first null
// character.
inline kem::core::stringw wide(const std::string& utf8)
{
    return kem::core::utf8ToWide(kem::core::stringc(utf8.c_str()));
}

// Setters write straight to the public fields, so a test can prepare values before a run and look
// at them afterwards without going through the interface.
class FakeUploadSettingsStore : public IUploadSettingsStore
{
public:
    kem::core::stringw getUploadAddress() const override { return Address; }
    void setUploadAddress(const kem::core::stringw& value) override { Address = value; }
    kem::core::stringw getUploadUserName() const override { return UserName; }
    void setUploadUserName(const kem::core::stringw& value) override { UserName = value; }
    kem::core::stringw getUploadPassword() const override { return Password; }
    void setUploadPassword(const kem::core::stringw& value) override { Password = value; }
    bool getSaveUploadPassword() const override { return SavePassword; }
    void setSaveUploadPassword(bool value) override { SavePassword = value; }
    bool getSkipBigFileUpload() const override { return SkipBig; }
    void setSkipBigFileUpload(bool value) override { SkipBig = value; }
    bool getSkipOldFileUpload() const override { return SkipOld; }
    void setSkipOldFileUpload(bool value) override { SkipOld = value; }

    kem::core::stringw getUploadedFileHash(const kem::core::stringw& location,
                                           const kem::core::stringw& relativePath) const override
    {
        // find() leaves the map unchanged, and a file without a record gives an empty string, not
        // an error.
        const auto found = Digests.find({narrow(location), narrow(relativePath)});
        return found == Digests.end() ? kem::core::stringw() : wide(found->second);
    }
    void setUploadedFileHash(const kem::core::stringw& location, const kem::core::stringw& relativePath,
                             const kem::core::stringw& digest) override
    {
        // A second digest for the same location and path replaces the first, while the same path
        // at another location keeps its own entry.
        Digests[{narrow(location), narrow(relativePath)}] = narrow(digest);
    }

    // Digest recorded for a file at the only location used so far.
    std::string digestOf(const std::string& relativePath) const
    {
        // The map is sorted by location first, so if several locations had this path, the one with
        // the smallest location string would be returned.
        for (const auto& [key, digest] : Digests)
            if (key.second == relativePath)
                return digest;
        return "";
    }

    kem::core::stringw Address;
    kem::core::stringw UserName;
    kem::core::stringw Password;
    bool SavePassword = false;
    bool SkipBig = false;
    bool SkipOld = true;
    // Location and relative path, both as UTF-8, lead to the digest.
    std::map<std::pair<std::string, std::string>, std::string> Digests;
};

// Answers as scripted and records what the user would have seen.
class ScriptedUploadUi : public kem::publish::IUploadUi
{
public:
    // Passes this object to uploadUiSlot, so it has to exist before the code under test asks for
    // its user interface.
    ScriptedUploadUi() : Registration(kem::publish::uploadUiSlot, this) {}

    bool askUploadOptions(const kem::core::stringw& title, const kem::core::stringw& prompt,
                          kem::publish::SUploadOptions& options) override
    {
        ++OptionsShown;
        OptionsTitle = narrow(title);
        OptionsPrompt = narrow(prompt);
        // Copied before the answer changes anything, so the test sees the values the dialog would
        // have opened with.
        OptionsSeen.push_back(options);
        // Without a queued answer the dialog counts as cancelled, so an unexpected extra dialog
        // ends in a refusal and still shows in OptionsShown.
        if (OptionsAnswers.empty())
            return false;
        // Copied out of the queue before the pop, because a reference would dangle. The callback
        // may therefore queue further answers itself.
        auto answer = OptionsAnswers.front();
        OptionsAnswers.pop_front();
        if (answer)
            answer(options);
        // An empty function stands for Cancel and gives false; a real one has filled in the
        // options by now and gives true.
        return bool(answer);
    }

    bool confirmWarning(const kem::core::stringw& title, const kem::core::stringw& message,
                        const kem::core::stringw& checkBoxLabel, bool& dontShowAgain) override
    {
        ++WarningsShown;
        WarningTitle = narrow(title);
        // Message and check box label are kept as one text, such as "Careful [Don't show again]".
        // A later warning overwrites it, while WarningsShown goes on counting.
        WarningText = narrow(message) + " [" + narrow(checkBoxLabel) + "]";
        dontShowAgain = TickDontShowAgain;
        return AcceptWarning;
    }

    void beginProgress(const kem::core::stringw& title, const kem::core::stringw& message, kem::s32 range) override
    {
        ++ProgressWindows;
        ProgressOpen = true;
        ProgressTitle = narrow(title);
        ProgressMessages.push_back(narrow(message));
        // Sets the upper limit that updateProgress() checks its values against.
        ProgressRange = range;
    }

    bool updateProgress(kem::s32 value, const kem::core::stringw& message) override
    {
        // These checks fail the test without stopping it. Progress must fall between
        // beginProgress() and endProgress(), with values from 1 up to the range: for a range of 5,
        // both 0 and 6 are reported.
        EXPECT_TRUE(ProgressOpen);
        EXPECT_GE(value, 1);
        EXPECT_LE(value, ProgressRange);
        ProgressValues.push_back(value);
        const std::string text = narrow(message);
        // Only a change of text is recorded, so the updates A, A, B, A leave A, B, A. The text
        // given to beginProgress() counts as the previous one for the first update.
        if (ProgressMessages.empty() || ProgressMessages.back() != text)
            ProgressMessages.push_back(text);
        // Without a SkipWhen function the answer is false for each update.
        return SkipWhen && SkipWhen(value, text);
    }

    void endProgress() override { ProgressOpen = false; }

    bool ask(kem::publish::EUploadQuestion question, const kem::core::stringw& message) override
    {
        Questions.push_back({question, narrow(message)});
        // Runs before the answer is looked up, so the hook can still queue an answer to this very
        // question, or change files or the server in the middle of a run.
        if (OnQuestion)
            OnQuestion(question);
        auto& answers = Answers[question];
        // Queued answers go first, then the default for this kind of question, then No. The
        // count() test keeps the lookup from adding a default that nobody set.
        if (answers.empty())
            return DefaultAnswers.count(question) ? DefaultAnswers[question] : false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void showMessage(const kem::core::stringw& message) override { Messages.push_back(narrow(message)); }

    // Queues OK with the given options.
    void answerOptions(const std::string& address, const std::string& user, const std::string& password,
                       bool skipBig = false, bool skipOld = true, bool savePassword = false)
    {
        // The strings are captured by value, because the function runs only when
        // askUploadOptions() takes it from the queue, long after the arguments here are gone.
        OptionsAnswers.push_back(
            [=](kem::publish::SUploadOptions& options)
            {
                options.address = wide(address);
                options.userName = wide(user);
                options.password = wide(password);
                options.skipBigFiles = skipBig;
                options.skipOldFiles = skipOld;
                options.savePassword = savePassword;
            });
    }
    // The null entry holds its place in the queue, so a test can script OK, Cancel, OK in that
    // order.
    void cancelOptions() { OptionsAnswers.push_back(nullptr); }

    std::size_t countQuestions(kem::publish::EUploadQuestion question) const
    {
        std::size_t count = 0;
        // Each comparison adds 1 or 0.
        for (const auto& asked : Questions)
            count += asked.first == question;
        return count;
    }

    ScopedRegistration<kem::publish::IUploadUi> Registration;
    std::deque<std::function<void(kem::publish::SUploadOptions&)>> OptionsAnswers;
    std::map<kem::publish::EUploadQuestion, std::deque<bool>> Answers;
    // Given once the queued answers are used up (else No).
    std::map<kem::publish::EUploadQuestion, bool> DefaultAnswers;
    // Gets the value and text of each progress update and returns true to have the user press skip
    // at that point.
    std::function<bool(kem::s32 value, const std::string& message)> SkipWhen;
    std::function<void(kem::publish::EUploadQuestion)> OnQuestion;
    bool AcceptWarning = true;
    bool TickDontShowAgain = false;

    int OptionsShown = 0;
    std::string OptionsTitle;
    std::string OptionsPrompt;
    std::vector<kem::publish::SUploadOptions> OptionsSeen;
    int WarningsShown = 0;
    std::string WarningTitle;
    std::string WarningText;
    int ProgressWindows = 0;
    bool ProgressOpen = false;
    std::string ProgressTitle;
    kem::s32 ProgressRange = 0;
    std::vector<kem::s32> ProgressValues;
    std::vector<std::string> ProgressMessages;
    std::vector<std::pair<kem::publish::EUploadQuestion, std::string>> Questions;
    std::vector<std::string> Messages;
};

// A site "published" into a private folder: every file written through the
// publisher lands in its log, as the publishing run leaves it for the upload.
class PublishedSite
{
public:
    // The publisher gets the path of Folder, which works because Folder is declared, and so
    // constructed, before Publisher.
    PublishedSite()
        : Publisher(kem::RefPtr<WebSitePublisher>::adopt(
              new WebSitePublisher(nullptr, Folder.wide().c_str(), nullptr, false, false, nullptr)))
    {
    }

    void write(const std::string& relativePath, const std::string& bytes)
    {
        // The publishing run makes the site's folders before its files.
        std::filesystem::create_directories(std::filesystem::path(Folder.path(relativePath)).parent_path());
        kem::RefPtr<kem::io::IWriteFile> file =
            kem::RefPtr<kem::io::IWriteFile>::adopt(Publisher->openOutputFile(wide(relativePath)));
        // A failed ASSERT leaves only this function and the test itself runs on. Contents is
        // updated last, so it never lists a file whose writing failed here.
        ASSERT_TRUE(file) << relativePath;
        ASSERT_EQ(file->write(bytes.data(), static_cast<kem::u32>(bytes.size())), static_cast<kem::s32>(bytes.size()));
        ASSERT_TRUE(file->flush());
        Contents[relativePath] = bytes;
    }

    // Changes a file that is logged already.
    void rewrite(const std::string& relativePath, const std::string& bytes)
    {
        // Goes straight to disk and past the publisher, so the file changes while the publisher
        // sees no new write. Contents follows, so comparisons expect the new bytes.
        filetest::writeText(Folder.path(relativePath), bytes);
        Contents[relativePath] = bytes;
    }

    WebSitePublisher* publisher() const { return Publisher.get(); }
    const std::map<std::string, std::string>& contents() const { return Contents; }

private:
    // Must stay above Publisher: members are built in this order and destroyed in reverse, so the
    // folder is there for as long as the publisher is.
    filetest::TempFolder Folder;
    kem::RefPtr<WebSitePublisher> Publisher;
    std::map<std::string, std::string> Contents;
};

// A server in memory behind a transport per pass. Each transfer reads the
// file in a few polls; the script says how one URL's transfer ends.
class FakeServer
{
public:
    // How one transfer goes. Left at its defaults it succeeds on the third poll.
    struct SOutcome
    {
        kem::publish::EUploadFailure failure = kem::publish::EUploadFailure::None;
        std::string text;
        std::string reply;
        // Polls that run before the transfer ends (the file is read in as
        // many parts).
        int polls = 3;
    };

    // Copies of the request's texts, so the record stays valid after the request itself is gone.
    struct SRequestSeen
    {
        std::string url;
        std::string userName;
        std::string password;
        bool allowUnencryptedLogin = false;
    };

    // Outcome for a transfer; every transfer succeeds unless this says otherwise.
    std::function<SOutcome(const SRequestSeen&)> script;
    // The server offers no TLS: an ftp:// transfer without leave fails before
    // the login.
    bool plainOnly = false;

    // Received bytes by full URL. A failed transfer writes nothing here, so an earlier upload to
    // the same URL stays as it was.
    std::map<std::string, std::string> files;
    // In the order the transfers were started, with failed ones and repeats included.
    std::vector<SRequestSeen> requests;
    int transportsMade = 0;

    // The returned function holds a pointer to this server. It ignores the host key argument, so
    // this fake never asks whether a key is trusted.
    kem::publish::UploadTransportFactory factory()
    {
        return [this](kem::publish::IHostKeyTrust&)
        {
            ++transportsMade;
            return std::make_unique<Transport>(*this);
        };
    }

    std::vector<std::string> urls() const
    {
        std::vector<std::string> seen;
        for (const SRequestSeen& request : requests)
            seen.push_back(request.url);
        return seen;
    }

private:
    // Starts as Running and ends as Done or Failed. It holds its own copy of the request, but only
    // a reference to the server it delivers to.
    class Transfer : public kem::publish::IUploadTransfer
    {
    public:
        Transfer(FakeServer& server, const kem::publish::SUploadRequest& request, SOutcome outcome)
            : Server(server), Request(request), Outcome(std::move(outcome))
        {
        }

        kem::publish::ETransferState poll() override
        {
            using kem::publish::ETransferState;
            // An end state is final: further polls read nothing, and cannot store the file a
            // second time.
            if (State != ETransferState::Running)
                return State;
            // Comes before any reading, so such a failure reports 0 bytes sent, and the scripted
            // outcome is not reached.
            if (Server.plainOnly && !Request.allowUnencryptedLogin)
                return fail(kem::publish::EUploadFailure::TlsUnavailable, "SSL is required", "");
            ++Polls;
            // Rounds up so that the parts cover the whole file: 10 bytes in 3 polls give parts of
            // 4, and the reads are 4, 4 and 2. An empty file reads nothing but still takes all its
            // polls.
            const kem::s64 part = (Request.size + Outcome.polls - 1) / std::max(Outcome.polls, 1);
            const kem::s64 wanted = std::min<kem::s64>(part, Request.size - Sent);
            if (wanted > 0)
            {
                std::string chunk(static_cast<std::size_t>(wanted), '\0');
                const kem::s32 got = Request.file->read(chunk.data(), static_cast<kem::u32>(wanted));
                // A negative result from read() counts as zero bytes, which keeps Sent equal to
                // the length of Received.
                Received.append(chunk.data(), static_cast<std::size_t>(std::max(got, 0)));
                Sent += std::max(got, 0);
            }
            if (Polls < Outcome.polls)
                return State;
            // The scripted failure comes only on the last poll, after the parts have been read, so
            // the caller has seen progress before the transfer breaks off.
            if (Outcome.failure != kem::publish::EUploadFailure::None)
                return fail(Outcome.failure, Outcome.text, Outcome.reply);
            Server.files[Request.url.c_str()] = Received;
            return State = ETransferState::Done;
        }
        kem::s64 bytesSent() const override { return Sent; }
        const kem::publish::SUploadFailure& failure() const override { return Failure; }
        // Returns at once, so a loop that waits between polls costs the tests no time.
        void waitForActivity(kem::u32) override {}

    private:
        kem::publish::ETransferState fail(kem::publish::EUploadFailure kind, const std::string& text,
                                          const std::string& reply)
        {
            Failure.kind = kind;
            Failure.text = text.c_str();
            Failure.serverReply = reply.c_str();
            // A fixed path, filled in for every kind of failure, so a test can predict a message
            // that quotes it.
            Failure.knownHostsFile = "/home/someone/.local/share/Loomtrace/known_hosts";
            return State = kem::publish::ETransferState::Failed;
        }

        FakeServer& Server;
        kem::publish::SUploadRequest Request;
        SOutcome Outcome;
        kem::publish::ETransferState State = kem::publish::ETransferState::Running;
        kem::publish::SUploadFailure Failure;
        int Polls = 0;
        kem::s64 Sent = 0;
        std::string Received;
    };

    class Transport : public kem::publish::IUploadTransport
    {
    public:
        explicit Transport(FakeServer& server) : Server(server) {}
        std::unique_ptr<kem::publish::IUploadTransfer> start(const kem::publish::SUploadRequest& request) override
        {
            const SRequestSeen seen{request.url.c_str(), request.userName.c_str(), request.password.c_str(),
                                    request.allowUnencryptedLogin};
            // Recorded before the script is asked, so the script can count attempts in requests,
            // this one included. To fail only the first transfer, it can check for a size of 1.
            Server.requests.push_back(seen);
            // Nothing is read here; the file is first touched by poll(). Without a script the
            // default outcome applies.
            return std::make_unique<Transfer>(Server, request, Server.script ? Server.script(seen) : SOutcome());
        }

    private:
        FakeServer& Server;
    };
};

// The MD5 digests the tests compare with, as md5sum prints them.
inline constexpr char md5OfEmpty[] = "d41d8cd98f00b204e9800998ecf8427e";
} // namespace uploadtest
