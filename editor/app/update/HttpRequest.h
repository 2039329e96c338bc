#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <string>

// One HTTPS GET that never blocks its caller: made at once, advanced by
// poll() (from a timer on the GUI thread), read once done. Only https is
// spoken, the server's certificate and name are checked, the whole transfer
// may take 30 s, and a body longer than maxHttpReplyBytes fails the request.
// The object must go before libcurl's global clean-up (CurlGlobal.h).
class HttpRequest
{
public:
    static constexpr long timeLimitMilliseconds = 30000;
    static constexpr std::size_t maxReplyBytes = 64 * 1024;

    // url: the whole address with its query. caBundlePath: the certificate
    // authorities to trust instead of the system's, when not empty.
    explicit HttpRequest(const std::string& url, const std::string& caBundlePath = {});
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // One step of the transfer, doing only what is ready. libcurl's multi
    // result, 0 once the transfer has ended.
    int poll();
    // The transfer has ended (the reply is parsed and the status known).
    bool isDone() const { return !Easy; }
    // Done and not a whole reply with a status from 200 to 299: no
    // connection, a refused certificate, a name that does not resolve, the
    // time limit, a body over the limit, another status.
    bool hasFailed() const;
    // The HTTP status; 0 until done, and when none was received.
    kem::s32 getStatus() const { return Status; }
    // The reply's flags and message (UpdateCheckProtocol.h); 0 and empty
    // until done.
    kem::s32 getFlags() const { return Flags; }
    kem::core::stringc getMessage() const { return Message; }
    // Why the transfer failed, in libcurl's words; empty when it did not.
    const std::string& getFailureText() const { return FailureText; }

private:
    static std::size_t onBytes(char* bytes, std::size_t size, std::size_t count, void* request);
    void finish();
    void release();

    void* Easy = nullptr;
    void* Multi = nullptr;
    std::string Body;
    bool BodyTooLong = false;
    bool TransferFailed = false;
    std::string FailureText;
    char ErrorBuffer[256] = {};
    kem::core::stringc Message;
    kem::s32 Status = 0;
    kem::s32 Flags = 0;
};
