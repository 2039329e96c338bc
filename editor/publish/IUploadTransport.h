#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <memory>

namespace kem::io
{
class IReadFile;
} // namespace kem::io

namespace kem::publish
{
// One file to send.
struct SUploadRequest
{
    // Full address of the file, UTF-8 and percent-encoded per path segment.
    kem::core::stringc url;
    // UTF-8; an empty text is not sent.
    kem::core::stringc userName;
    kem::core::stringc password;
    // Read from its current position; not owned, must outlive the transfer.
    kem::io::IReadFile* file = nullptr;
    s64 size = 0;
    // For ftp:// only: the user accepted that this server's login travels
    // unencrypted. Without it an ftp:// transfer insists on TLS.
    bool allowUnencryptedLogin = false;
};

enum class ETransferState
{
    Running,
    Done,
    Failed,
};

enum class EUploadFailure
{
    None,
    // Any failure of the connection, the login or the server.
    Transfer,
    // An ftp:// server that offers no TLS, found before the login was sent.
    TlsUnavailable,
    // The SFTP server's host key differs from the one recorded for it.
    HostKeyChanged,
    // The user did not trust a server met for the first time.
    HostKeyNotTrusted,
    // The local file could not be read to its end.
    ReadError,
};

struct SUploadFailure
{
    EUploadFailure kind = EUploadFailure::None;
    // The transport's own description (libcurl's text for its result and,
    // on a new line in brackets, its detail), UTF-8.
    kem::core::stringc text;
    // The last error reply line of the server (4xx, 5xx or 6xx, code cut
    // off), empty when none came.
    kem::core::stringc serverReply;
    // For HostKeyChanged: the known-hosts file that holds the old key.
    kem::core::stringc knownHostsFile;
};

// One running transfer; dropping it abandons the transfer.
class IUploadTransfer
{
public:
    virtual ~IUploadTransfer() = default;

    // Moves the transfer on as far as it goes without waiting.
    virtual ETransferState poll() = 0;
    // Bytes of the file handed to the connection so far.
    virtual s64 bytesSent() const = 0;
    // Valid once poll answered Failed.
    virtual const SUploadFailure& failure() const = 0;
    // Waits until the connection can move on, at most milliseconds.
    virtual void waitForActivity(u32 milliseconds) = 0;
};

// Asked by the transport when an SFTP server shows a host key that is not
// recorded yet; true trusts it (and records it).
class IHostKeyTrust
{
public:
    virtual ~IHostKeyTrust() = default;

    // host as it is written in the known-hosts file ("[host]:port" for a port
    // other than 22), keyType such as "ssh-ed25519", fingerprint as
    // "SHA256:" and unpadded base64.
    virtual bool trustNewHostKey(const kem::core::stringc& host, const kem::core::stringc& keyType,
                                 const kem::core::stringc& fingerprint) = 0;
};

// The connections of one upload pass; files are sent one after another.
class IUploadTransport
{
public:
    virtual ~IUploadTransport() = default;

    // Starts sending one file; null only when the transport cannot start
    // anything at all.
    virtual std::unique_ptr<IUploadTransfer> start(const SUploadRequest& request) = 0;
};
} // namespace kem::publish
