#pragma once

#include "publish/IUploadTransport.h"

#include "core/containers/kemArray.h"

#include <cstddef>

namespace kem::publish
{
struct SUploadTransportOptions
{
    // Certificate authorities trusted for FTPS (a PEM bundle); empty means
    // libcurl's default, Debian's ca-certificates bundle. Tests name their
    // own authority here.
    kem::core::stringc caBundlePath;
    // The program's own known-hosts file for SFTP servers; empty means
    // "known_hosts" in the per-user data folder.
    kem::core::stringc knownHostsPath;
    long connectTimeoutSeconds = 30;
    // A transfer that moves less than one byte a second for this long is
    // given up instead of hanging the pass.
    long stallTimeoutSeconds = 60;
};

// Uploads through libcurl: one multi handle for the pass, one easy handle per
// file, FTP, FTPS and SFTP only. The files of a pass share the connection and
// its TLS session, so FTPS data connections resume the control connection's
// session as servers demand. Certificates and host names are checked;
// ftp:// insists on TLS unless the request allows an unencrypted login;
// SFTP host keys are checked against the known-hosts file, a changed key is
// refused and a new one is recorded only when trust says so. SFTP logs in
// with the user's own key (findUserSshKey in their home folder) when there is
// one, and with the password when there is none or the server refuses it.
class CurlUploadTransport : public IUploadTransport
{
public:
    // trust is not owned and may be null (every new host key is refused).
    CurlUploadTransport(const SUploadTransportOptions& options, IHostKeyTrust* trust);
    ~CurlUploadTransport() override;

    std::unique_ptr<IUploadTransfer> start(const SUploadRequest& request) override;

    // Asked by a transfer when it meets an unrecorded host key. Keys trusted
    // in this pass are not asked about twice, even when they could not be
    // written to the known-hosts file.
    bool trustNewHostKey(const kem::core::stringc& host, const u8* blob, std::size_t size);

    const SUploadTransportOptions& getOptions() const { return Options; }
    const kem::core::stringc& knownHostsPath() const { return Options.knownHostsPath; }
    // The system path of the user's own SSH key; empty when there is none.
    const kem::core::stringc& userKeyPath() const { return UserKeyPath; }

private:
    SUploadTransportOptions Options;
    kem::core::stringc UserKeyPath;
    IHostKeyTrust* Trust = nullptr;
    // libcurl's multi handle (CURLM*) and share handle (CURLSH*), kept
    // opaque so this header needs no curl header.
    void* Multi = nullptr;
    void* Share = nullptr;
    kem::core::array<kem::core::stringc> TrustedKeys;
};

// Reads one line the server sent (libcurl's debug data, size bytes, not
// terminated). A final reply ("ddd " and text) answers true: an error reply
// (4xx, 5xx, 6xx) puts its text, up to the first line feed (a carriage return
// before it stays) and at most 512 bytes, into errorReply; any other reply
// empties it, so an error the transfer recovered from (a folder that had to
// be made first) is not shown for a later failure. Other lines answer false
// and leave errorReply alone.
bool readServerReply(const char* data, std::size_t size, kem::core::stringc& errorReply);

// "known_hosts" in the per-user data folder, UTF-8; empty when that folder
// cannot be had.
kem::core::stringc defaultKnownHostsPath();
} // namespace kem::publish
