/*
 * Runs one libcurl transfer in a multi handle of its own, so that it advances only inside poll().
 * The constructor sets the options, onBytes collects the body while poll() runs, and finish()
 * turns the outcome into status, flags, message or failure text. release() then frees both
 * handles, and the null Easy it leaves is what marks the request as ended.
 */
#include "app/update/HttpRequest.h"

#include "app/update/UpdateCheckProtocol.h"
#include "core/text/UiTexts.h"
#include "publish/CurlGlobal.h"

#include <curl/curl.h>

// libcurl may write up to CURL_ERROR_SIZE bytes into ErrorBuffer, whose size the header states as
// a plain number.
static_assert(sizeof(char[256]) >= CURL_ERROR_SIZE);

namespace
{
CURL* easyOf(void* handle)
{
    return static_cast<CURL*>(handle);
}

CURLM* multiOf(void* handle)
{
    return static_cast<CURLM*>(handle);
}

std::string userAgent()
{
    std::string agent = "Quillfold/";
    // Seven bits per unit keep the header ASCII.
    for (const char16_t* unit = kem::texts::sAppRegKeyVersionReal; unit && *unit; ++unit)
        agent += static_cast<char>(*unit & 0x7F);
    agent += " (";
    agent += kem::app::updateCheckPlatform;
    agent += ")";
    return agent;
}
} // namespace

HttpRequest::HttpRequest(const std::string& url, const std::string& caBundlePath)
{
    kem::publish::ensureCurlGlobalInit();
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    Easy = easy;
    Multi = multi;
    if (!easy || !multi)
    {
        TransferFailed = true;
        FailureText = "libcurl could not be set up";
        // Copes with just one handle made; the object then counts as done and failed from the
        // start.
        release();
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundlePath.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, caBundlePath.c_str());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeLimitMilliseconds);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent().c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // libcurl copies string options but keeps this buffer and the request as bare pointers, so the
    // object must stay at its address until release().
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, ErrorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::onBytes);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_multi_add_handle(multi, easy);
}

HttpRequest::~HttpRequest()
{
    release();
}

std::size_t HttpRequest::onBytes(char* bytes, std::size_t size, std::size_t count, void* request)
{
    auto* self = static_cast<HttpRequest*>(request);
    // Body never exceeds the limit, so the subtraction below cannot wrap. With 65000 bytes held,
    // 536 more still fit and 537 do not.
    const std::size_t length = size * count;
    // A short count makes libcurl end the transfer with a write error.
    if (length > maxReplyBytes - self->Body.size())
    {
        self->BodyTooLong = true;
        return 0;
    }
    self->Body.append(bytes, length);
    return length;
}

int HttpRequest::poll()
{
    if (!Multi)
        return 0;
    int running = 0;
    const CURLMcode result = curl_multi_perform(multiOf(Multi), &running);
    if (result != CURLM_OK)
    {
        TransferFailed = true;
        FailureText = curl_multi_strerror(result);
        release();
        return result;
    }
    if (running > 0)
        return result;
    // No running transfer means ended, not succeeded; finish() tells which.
    finish();
    return result;
}

void HttpRequest::finish()
{
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multiOf(Multi), &queued))
    {
        if (message->msg != CURLMSG_DONE || message->data.result == CURLE_OK)
            continue;
        TransferFailed = true;
        FailureText = ErrorBuffer[0] ? ErrorBuffer : curl_easy_strerror(message->data.result);
    }
    long code = 0;
    if (curl_easy_getinfo(easyOf(Easy), CURLINFO_RESPONSE_CODE, &code) == CURLE_OK)
        Status = static_cast<kem::s32>(code);
    // Set after the loop to replace the write error that onBytes' short count caused.
    if (BodyTooLong)
        FailureText = "the reply is longer than " + std::to_string(maxReplyBytes) + " bytes";
    if (!TransferFailed && !BodyTooLong && Status >= 200 && Status <= 299)
    {
        const kem::app::SUpdateReply reply = kem::app::parseUpdateReply(Body);
        Flags = reply.flags;
        Message = reply.message;
    }
    release();
}

bool HttpRequest::hasFailed() const
{
    // A 404 fails by its status alone, with an empty failure text.
    return !Easy && (TransferFailed || BodyTooLong || Status < 200 || Status > 299);
}

void HttpRequest::release()
{
    // The easy handle has to leave the multi handle before either is cleaned up. Nulling both
    // afterwards makes the destructor's call harmless once finish() has released them.
    if (Multi && Easy)
        curl_multi_remove_handle(multiOf(Multi), easyOf(Easy));
    if (Multi)
        curl_multi_cleanup(multiOf(Multi));
    if (Easy)
        curl_easy_cleanup(easyOf(Easy));
    Multi = nullptr;
    Easy = nullptr;
}
