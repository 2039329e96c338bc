#pragma once

#include "publish/IUploadTransport.h"

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <functional>
#include <memory>

namespace kem::io
{
class IReadFile;
} // namespace kem::io

class IUploadSettingsStore;
class WebSitePublisher;

namespace kem::publish
{
// Counts of one upload pass, shown to the user when it ends.
struct SUploadPassSummary
{
    s32 uploaded = 0;
    s32 unchanged = 0;
    s32 big = 0;
    // Skipped with the progress window's Skip button.
    s32 skipped = 0;
    s32 failed = 0;
};

// Makes the transport of one pass; the engine answers the host-key question
// through trust. Tests give a fake or a libcurl transport with their own
// certificate authority and known-hosts file.
using UploadTransportFactory = std::function<std::unique_ptr<IUploadTransport>(IHostKeyTrust& trust)>;

// Uploads the files the site publisher wrote to a server by FTP, FTPS or
// SFTP, one after another on the GUI thread, asking the user through the
// registered IUploadUi. Files can be skipped by size and, by MD5 digest, when
// unchanged since their last upload to the same place; the digests of the
// uploaded files are recorded in the project. The first failure ends a pass
// and the user may retry with changed options.
//
// One engine serves one Upload command: askUploadOptions, then (after
// publishing) setPublisher and run.
class UploadEngine : private IHostKeyTrust
{
public:
    // Files above this size are skipped when the user asked for it; a file of
    // exactly this size is uploaded.
    static constexpr s64 bigFileLimit = 10 * 1024 * 1024;
    // Longest wait between two looks at a running transfer.
    static constexpr u32 pollIntervalMs = 50;

    // Neither publisher nor store is owned; both may be null (the engine then
    // does nothing). Without a factory files go through libcurl, with the
    // system's certificate authorities and the per-user known-hosts file.
    UploadEngine(WebSitePublisher* publisher, IUploadSettingsStore* store,
                 UploadTransportFactory transportFactory = {});
    ~UploadEngine() override;

    UploadEngine(const UploadEngine&) = delete;
    UploadEngine& operator=(const UploadEngine&) = delete;

    // The options dialog, filled from the project. On OK the values are kept
    // for the upload and stored in the project (the address without blanks
    // around it; the password only when the user asked to save it, else an
    // empty one); false for Cancel, or without a project or user interface.
    bool askUploadOptions();

    void setPublisher(WebSitePublisher* publisher) { Publisher = publisher; }

    // The whole upload: refuses an empty publisher log, shows the overwrite
    // warning (until "Don't display this again" was ticked once in the
    // program run), then passes until one succeeds or the user gives up.
    // True when this command changed the project, so the caller marks it
    // modified: an option confirmed in the dialog that differs from what the
    // project held (also when the upload then ends early), or a digest
    // recorded anew. False when the project is as it was, as after a
    // cancelled warning with the options unchanged.
    bool run();

    // Whether this command changed the project so far: what run() answers,
    // and already after askUploadOptions stored changed options.
    bool hasChangedProject() const { return ProjectChanged; }

    // The warning; true at once once it was turned off.
    bool confirmUploadWarning();

    // One pass over the publisher's log; true when it failed and the user
    // wants to retry.
    bool uploadFiles();

    const SUploadPassSummary& getLastPassSummary() const { return Summary; }

    // The address, a '/' unless it ends with '/' or '\', then the relative
    // path with each segment percent-encoded as UTF-8. The address's folder
    // path (what follows "scheme://user@server:port") is percent-encoded as
    // UTF-8 too, keeping its '/', '\' and the escapes typed in it ("%20").
    // False, with url empty, for a path that is empty or has an empty, "."
    // or ".." segment or a '\'. An empty address gives an empty URL (which
    // the transfer then reports).
    static bool buildFileUrl(const kem::core::stringw& address, const kem::core::stringw& relativePath,
                             kem::core::stringc& url);

    // MD5 of the whole file as 32 lower-case hexadecimal digits (the real
    // digest of empty input for an empty file), read from the start; the
    // file is set back to its start. False when the file is null or cannot
    // be read to its end.
    static bool computeFileMd5(kem::io::IReadFile* file, kem::core::stringw& digest);

    // The key under which the project keeps digests: the address without
    // trailing separators, a '#' or '?' in its folder path written as "%23"
    // or "%3F", and the user name. Empty only for an address of
    // nothing but separators and no user name; no upload reads or records
    // digests under the empty key, which a project gives the digests of
    // earlier files that do not say where they went.
    static kem::core::stringw uploadLocation(const kem::core::stringw& address, const kem::core::stringw& userName);

    // The program-wide warning flag; set at start, cleared for the rest of
    // the run by "Don't display this again". Tests set it back.
    static void setShowWarning(bool show);
    static bool getShowWarning();

private:
    enum class EFileResult
    {
        Uploaded,
        Skipped,
        Failed,
        // The user refused a host key or an unencrypted login: the pass ends
        // without the retry question.
        Declined,
    };

    EFileResult transferFile(IUploadTransport& transport, s32 index, s32 count, const kem::core::stringw& relativePath,
                             const kem::core::stringc& url, kem::io::IReadFile* file, s64 size);
    bool trustNewHostKey(const kem::core::stringc& host, const kem::core::stringc& keyType,
                         const kem::core::stringc& fingerprint) override;
    std::unique_ptr<IUploadTransport> makeTransport();
    bool acceptedUnencryptedLogin(const kem::core::stringw& location) const;
    kem::core::stringw retryQuestion() const;
    kem::core::stringw summaryText() const;

    WebSitePublisher* Publisher = nullptr;
    IUploadSettingsStore* Store = nullptr;
    UploadTransportFactory TransportFactory;
    kem::core::stringw Address;
    kem::core::stringw UserName;
    kem::core::stringw Password;
    kem::core::stringc ServerReply;
    kem::core::stringw ErrorText;
    SUploadPassSummary Summary;
    // Upload locations whose unencrypted login the user accepted during this
    // command; asked once each.
    kem::core::array<kem::core::stringw> UnencryptedLoginAccepted;
    bool ProjectChanged = false;
};
} // namespace kem::publish
