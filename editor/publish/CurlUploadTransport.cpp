#include "publish/CurlUploadTransport.h"

#include "core/files/FileHelpers.h"
#include "core/files/IReadFile.h"
#include "core/text/kemUtf.h"
#include "core/platform/kemSystemFiles.h"
#include "publish/SshHostKeys.h"
#include "publish/SshUserKey.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <limits>

using kem::core::stringc;

namespace kem::publish
{
namespace
{
constexpr std::size_t maxServerReplyLength = 512;
constexpr long uploadBufferSize = 256 * 1024;
constexpr char allowedProtocols[] = "ftp,ftps,sftp";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool hasScheme(const stringc& url, const char* scheme)
{
    stringc start = url.subString(0, static_cast<s32>(strlen(scheme)));
    start.make_lower();
    return start == scheme;
}

bool isPlainFtpUrl(const stringc& url)
{
    return hasScheme(url, "ftp://");
}

class CurlUploadTransfer final : public IUploadTransfer
{
public:
    CurlUploadTransfer(CurlUploadTransport& transport, CURLM* multi, CURLSH* share, const SUploadRequest& request)
        : Transport(transport), Multi(multi), Share(share), Request(request)
    {
    }

    ~CurlUploadTransfer() override
    {
        if (!Easy)
            return;
        if (Added)
            curl_multi_remove_handle(Multi, Easy);
        curl_easy_cleanup(Easy);
    }

    CurlUploadTransfer(const CurlUploadTransfer&) = delete;
    CurlUploadTransfer& operator=(const CurlUploadTransfer&) = delete;

    // False when libcurl refused the transfer before it started; the
    // failure then says why.
    bool begin();

    ETransferState poll() override;
    s64 bytesSent() const override { return BytesSent; }
    const SUploadFailure& failure() const override { return Failure; }
    void waitForActivity(u32 milliseconds) override
    {
        if (State == ETransferState::Running)
            curl_multi_poll(Multi, nullptr, 0, static_cast<int>(milliseconds), nullptr);
    }

private:
    static size_t uploadReadCallback(char* buffer, size_t size, size_t count, void* userData);
    static int uploadDebugCallback(CURL* easy, curl_infotype type, char* data, size_t size, void* userData);
    static int keyCallback(CURL* easy, const curl_khkey* knownKey, const curl_khkey* foundKey, curl_khmatch match,
                           void* userData);

    void finish(CURLcode result);
    void fail(EUploadFailure kind, const stringc& text);

    CurlUploadTransport& Transport;
    CURLM* Multi = nullptr;
    CURLSH* Share = nullptr;
    CURL* Easy = nullptr;
    bool Added = false;
    SUploadRequest Request;
    stringc KnownHostsName;
    // libcurl keeps the pointer, so the text lives as long as the handle.
    stringc KnownHostsFile;
    ETransferState State = ETransferState::Running;
    SUploadFailure Failure;
    s64 BytesSent = 0;
    stringc ServerReply;
    bool ReadFailed = false;
    bool HostKeyChanged = false;
    bool HostKeyNotTrusted = false;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
};

bool CurlUploadTransfer::begin()
{
    Easy = curl_easy_init();
    if (!Easy)
    {
        fail(EUploadFailure::Transfer, stringc(curl_easy_strerror(CURLE_FAILED_INIT)));
        return false;
    }
    const SUploadTransportOptions& options = Transport.getOptions();
    KnownHostsName = knownHostsNameOfUrl(Request.url);
    const bool plainFtp = isPlainFtpUrl(Request.url);

    curl_easy_setopt(Easy, CURLOPT_URL, Request.url.c_str());
    if (Share)
        curl_easy_setopt(Easy, CURLOPT_SHARE, Share);
    if (!Request.userName.empty())
        curl_easy_setopt(Easy, CURLOPT_USERNAME, Request.userName.c_str());
    if (!Request.password.empty())
        curl_easy_setopt(Easy, CURLOPT_PASSWORD, Request.password.c_str());
    // The debug function is how the server's reply lines reach us; it also
    // keeps libcurl's verbose text off stderr.
    curl_easy_setopt(Easy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(Easy, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(Easy, CURLOPT_DEBUGFUNCTION, &CurlUploadTransfer::uploadDebugCallback);
    curl_easy_setopt(Easy, CURLOPT_READFUNCTION, &CurlUploadTransfer::uploadReadCallback);
    curl_easy_setopt(Easy, CURLOPT_READDATA, this);
    curl_easy_setopt(Easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(Easy, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR));
    curl_easy_setopt(Easy, CURLOPT_PROTOCOLS_STR, allowedProtocols);
    curl_easy_setopt(Easy, CURLOPT_REDIR_PROTOCOLS_STR, allowedProtocols);
    curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // TLS 1.2 exactly: vsftpd 3.0.x, a very common FTPS server, loses the end
    // of many uploads over TLS 1.3 ("426 Failure reading network stream"):
    // its session tickets stay unread on the data connection, so closing it
    // becomes a reset. TLS 1.2 has no such tickets after the handshake.
    curl_easy_setopt(Easy, CURLOPT_SSLVERSION,
                     static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
    if (!options.caBundlePath.empty())
        curl_easy_setopt(Easy, CURLOPT_CAINFO, options.caBundlePath.c_str());
    // ftp:// asks for TLS and, until the user accepted otherwise, stops
    // before the login when the server has none; ftps:// is TLS throughout.
    const long useSsl = plainFtp && Request.allowUnencryptedLogin ? CURLUSESSL_TRY : CURLUSESSL_ALL;
    curl_easy_setopt(Easy, CURLOPT_USE_SSL, useSsl);
    curl_easy_setopt(Easy, CURLOPT_ERRORBUFFER, ErrorBuffer);
    curl_easy_setopt(Easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(Request.size));
    curl_easy_setopt(Easy, CURLOPT_UPLOAD_BUFFERSIZE, uploadBufferSize);
    curl_easy_setopt(Easy, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(Easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(Easy, CURLOPT_LOW_SPEED_TIME, options.stallTimeoutSeconds);
    // SFTP: the user's own key first, as an account may take nothing else,
    // then the password. The key is named here because libcurl's own search
    // looks only for RSA and DSA keys, and then in the current folder. A key
    // locked with a passphrase does not open without one and is passed over
    // for the password.
    long sshAuthTypes = CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
    if (!Transport.userKeyPath().empty())
    {
        curl_easy_setopt(Easy, CURLOPT_SSH_PRIVATE_KEYFILE, Transport.userKeyPath().c_str());
        sshAuthTypes |= CURLSSH_AUTH_PUBLICKEY;
    }
    curl_easy_setopt(Easy, CURLOPT_SSH_AUTH_TYPES, sshAuthTypes);
    KnownHostsFile = Transport.knownHostsPath();
    // Without the file libcurl would take any host key without a word.
    if (KnownHostsFile.empty() && hasScheme(Request.url, "sftp://"))
    {
        fail(EUploadFailure::Transfer, stringc("The file of known SFTP servers cannot be had, so the server "
                                               "cannot be checked."));
        return false;
    }
    curl_easy_setopt(Easy, CURLOPT_SSH_KNOWNHOSTS, KnownHostsFile.c_str());
    curl_easy_setopt(Easy, CURLOPT_SSH_KEYFUNCTION, &CurlUploadTransfer::keyCallback);
    curl_easy_setopt(Easy, CURLOPT_SSH_KEYDATA, this);

    const CURLMcode added = curl_multi_add_handle(Multi, Easy);
    if (added != CURLM_OK)
    {
        fail(EUploadFailure::Transfer, stringc(curl_multi_strerror(added)));
        return false;
    }
    Added = true;
    return true;
}

ETransferState CurlUploadTransfer::poll()
{
    if (State != ETransferState::Running)
        return State;
    int running = 0;
    CURLMcode code;
    do
        code = curl_multi_perform(Multi, &running);
    while (code == CURLM_CALL_MULTI_PERFORM);
    if (code != CURLM_OK)
    {
        fail(EUploadFailure::Transfer, stringc(curl_multi_strerror(code)));
        return State;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi, &queued))
        if (message->msg == CURLMSG_DONE && message->easy_handle == Easy)
            finish(message->data.result);
    if (State == ETransferState::Running && running == 0)
        finish(BytesSent == Request.size ? CURLE_OK : CURLE_PARTIAL_FILE);
    return State;
}

void CurlUploadTransfer::finish(CURLcode result)
{
    if (result == CURLE_OK)
    {
        State = ETransferState::Done;
        return;
    }
    stringc text(curl_easy_strerror(result));
    if (ErrorBuffer[0])
    {
        text.append("\n (");
        text.append(stringc(ErrorBuffer, static_cast<u32>(strnlen(ErrorBuffer, sizeof(ErrorBuffer)))));
        text.append(")");
    }
    EUploadFailure kind = EUploadFailure::Transfer;
    if (ReadFailed)
        kind = EUploadFailure::ReadError;
    else if (HostKeyChanged)
        kind = EUploadFailure::HostKeyChanged;
    else if (HostKeyNotTrusted)
        kind = EUploadFailure::HostKeyNotTrusted;
    else if (result == CURLE_USE_SSL_FAILED && isPlainFtpUrl(Request.url) && !Request.allowUnencryptedLogin)
        kind = EUploadFailure::TlsUnavailable;
    fail(kind, text);
}

void CurlUploadTransfer::fail(EUploadFailure kind, const stringc& text)
{
    State = ETransferState::Failed;
    Failure.kind = kind;
    Failure.text = text;
    Failure.serverReply = ServerReply;
    if (kind == EUploadFailure::HostKeyChanged)
        Failure.knownHostsFile = Transport.knownHostsPath();
}

size_t CurlUploadTransfer::uploadReadCallback(char* buffer, size_t size, size_t count, void* userData)
{
    auto* self = static_cast<CurlUploadTransfer*>(userData);
    if (!self->Request.file)
        return 0;
    const s64 remaining = self->Request.size - self->BytesSent;
    const u64 room = static_cast<u64>(size) * count;
    const u64 wanted =
        std::min<u64>({room, static_cast<u64>(std::max<s64>(remaining, 0)), std::numeric_limits<s32>::max()});
    if (wanted == 0)
        return 0;
    const s32 got = self->Request.file->read(buffer, static_cast<u32>(wanted));
    // A short read before the announced size is a failed read (or a file that
    // shrank), never the end: the server must not keep a cut file as whole.
    if (got < 0 || static_cast<u64>(got) != wanted)
    {
        self->ReadFailed = true;
        return CURL_READFUNC_ABORT;
    }
    self->BytesSent += got;
    return static_cast<size_t>(got);
}

int CurlUploadTransfer::uploadDebugCallback(CURL*, curl_infotype type, char* data, size_t size, void* userData)
{
    auto* self = static_cast<CurlUploadTransfer*>(userData);
    if (type == CURLINFO_HEADER_IN)
        readServerReply(data, size, self->ServerReply);
    return 0;
}

int CurlUploadTransfer::keyCallback(CURL*, const curl_khkey*, const curl_khkey* foundKey, curl_khmatch match,
                                    void* userData)
{
    auto* self = static_cast<CurlUploadTransfer*>(userData);
    if (match == CURLKHMATCH_OK)
        return CURLKHSTAT_FINE;
    if (match == CURLKHMATCH_MISMATCH)
    {
        self->HostKeyChanged = true;
        return CURLKHSTAT_REJECT;
    }
    // A key given without length is base64 text.
    stringc blob;
    if (foundKey && foundKey->key && foundKey->len > 0)
        blob = stringc(foundKey->key, static_cast<u32>(foundKey->len));
    else if (foundKey && foundKey->key)
        decodeBase64(foundKey->key, strlen(foundKey->key), blob);
    const auto* bytes = reinterpret_cast<const u8*>(blob.c_str());
    if (blob.empty() || !self->Transport.trustNewHostKey(self->KnownHostsName, bytes, blob.size()))
    {
        self->HostKeyNotTrusted = true;
        return CURLKHSTAT_REJECT;
    }
    return CURLKHSTAT_FINE;
}
} // namespace

bool readServerReply(const char* data, std::size_t size, stringc& errorReply)
{
    if (!data || size <= 4)
        return false;
    if (!isDigit(data[0]) || !isDigit(data[1]) || !isDigit(data[2]) || data[3] != ' ')
        return false;
    if (data[0] < '1' || data[0] > '6')
        return false;
    if (data[0] < '4')
    {
        errorReply = stringc();
        return true;
    }
    std::size_t end = 4;
    while (end < size && data[end] != '\n')
        ++end;
    errorReply = stringc(data + 4, static_cast<u32>(std::min(end - 4, maxServerReplyLength)));
    return true;
}

stringc defaultKnownHostsPath()
{
    char16_t folder[core::appDataFolderBufferSize];
    if (!core::getAppDataFolder(folder, false))
        return stringc();
    return core::wideToUtf8(core::stringw(folder) + u"known_hosts");
}

CurlUploadTransport::CurlUploadTransport(const SUploadTransportOptions& options, IHostKeyTrust* trust)
    : Options(options), Trust(trust), Multi(curl_multi_init()), Share(curl_share_init())
{
    // Each file's handle would otherwise start with an empty TLS session
    // cache: the reused control connection's session is unknown to it, its
    // data connection makes a new session, and a server that requires
    // session reuse on data connections (vsftpd's default) refuses the
    // transfer with 522. One pass is one thread, so no locks are needed.
    if (Share)
    {
        curl_share_setopt(static_cast<CURLSH*>(Share), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(static_cast<CURLSH*>(Share), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    }
    if (Options.knownHostsPath.empty())
        Options.knownHostsPath = defaultKnownHostsPath();
    platform::toSystemPath(findUserSshKey(core::getHomeFolder()), UserKeyPath);
}

CurlUploadTransport::~CurlUploadTransport()
{
    // The easy handles are gone by now; the multi handle closes the
    // connections, then the share handle may go.
    if (Multi)
        curl_multi_cleanup(static_cast<CURLM*>(Multi));
    if (Share)
        curl_share_cleanup(static_cast<CURLSH*>(Share));
}

std::unique_ptr<IUploadTransfer> CurlUploadTransport::start(const SUploadRequest& request)
{
    if (!Multi)
        return nullptr;
    auto transfer =
        std::make_unique<CurlUploadTransfer>(*this, static_cast<CURLM*>(Multi), static_cast<CURLSH*>(Share), request);
    transfer->begin();
    return transfer;
}

bool CurlUploadTransport::trustNewHostKey(const stringc& host, const u8* blob, std::size_t size)
{
    const stringc type = sshKeyTypeName(blob, size);
    if (type.empty() || host.empty())
        return false;
    const stringc fingerprint = sshKeyFingerprint(blob, size);
    stringc key = host;
    key.append(' ');
    key.append(fingerprint);
    for (const stringc& trusted : TrustedKeys)
        if (trusted == key)
            return true;
    if (!Trust || !Trust->trustNewHostKey(host, type, fingerprint))
        return false;
    TrustedKeys.push_back(key);
    // A key that cannot be recorded is still trusted for this pass; the next
    // upload asks again.
    appendKnownHost(knownHostsPath(), host, blob, size);
    return true;
}
} // namespace kem::publish
