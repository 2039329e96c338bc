#pragma once

// PHP's built-in web server on 127.0.0.1 serving one folder, and curl with a
// cookie jar as its visitor: the published login code runs for real. The
// server is started on a free port and stopped by its process id.

#include "support/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace phppeer
{
class PhpServer
{
public:
    // Serves `root`; sessions live in `sessionFolder`. Fails the test with
    // the reason when php is missing or does not start listening within 10 s.
    // settings are more "-d name=value" for PHP.
    PhpServer(const std::string& root, const std::string& sessionFolder, const std::string& logFile,
              const std::vector<std::string>& settings = {});
    ~PhpServer();
    PhpServer(const PhpServer&) = delete;
    PhpServer& operator=(const PhpServer&) = delete;

    bool running() const { return Server && Server->started() && !Server->hasEnded(); }
    std::string url(const std::string& path) const;

private:
    std::unique_ptr<testpeer::ChildProcess> Server;
    int Port = 0;
};

// One visitor with its own cookie jar: every request answers the status
// code, the redirect address (empty when none) and the body.
class Visitor
{
public:
    explicit Visitor(std::string cookieJar) : CookieJar(std::move(cookieJar)) {}

    struct SAnswer
    {
        int status = 0;
        std::string location;
        std::string body;
        // The response's header lines, as sent.
        std::string headers;
        // Seconds from the request sent to the answer's first byte: the
        // server's time, without curl's own start.
        double serverSeconds = 0;
    };
    SAnswer get(const std::string& url) const;
    // Posts the fields form-encoded (name=value pairs as given to curl's
    // --data-urlencode).
    SAnswer post(const std::string& url, const std::vector<std::string>& fields) const;
    // Posts the fields as the page's form sends them: the page is fetched
    // first, and the hidden token field its form carries is sent along.
    SAnswer postForm(const std::string& url, std::vector<std::string> fields) const;
    // A request whose path is sent exactly as given (curl --path-as-is).
    SAnswer getRaw(const std::string& url) const;

private:
    SAnswer request(std::vector<std::string> arguments) const;

    std::string CookieJar;
};
} // namespace phppeer
