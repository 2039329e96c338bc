/*
 * Runs PHP's built-in web server as a child process on a loopback port and plays a browser against
 * it with the curl program. Starting it means picking a free port, launching php and trying to
 * connect until it accepts; trouble is recorded as a test failure. A visitor's requests all pass
 * through one function that builds the curl command and takes its output apart. The jar file
 * carries the cookies from one request to the next, which is what ties a login to later requests.
 */
#include "PhpPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace phppeer
{
namespace
{
const char* const phpPath = "/usr/bin/php";
const char* const curlPath = "/usr/bin/curl";

// A port the system hands out now; the server takes it a moment later.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    // Port 0 in the zeroed address asks the system to choose, and getsockname reads the choice
    // back. The result stays 0 when a step fails.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

bool accepts(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(s);
    return connected;
}
} // namespace

// Returns once the server accepts connections or a failure is recorded. The ASSERT macros cannot
// be used in a constructor because they return from it with an expression, so the tests check
// running() themselves.
PhpServer::PhpServer(const std::string& root, const std::string& sessionFolder, const std::string& logFile,
                     const std::vector<std::string>& settings)
{
    if (::access(phpPath, X_OK) != 0)
    {
        ADD_FAILURE() << phpPath << " is missing: scripts/install-deps installs php-cli";
        return;
    }
    Port = freePort();
    // display_errors=stderr keeps PHP's messages out of the page bodies that the tests compare.
    std::vector<std::string> arguments = {phpPath,
                                          "-S",
                                          "127.0.0.1:" + std::to_string(Port),
                                          "-t",
                                          root,
                                          "-d",
                                          "session.save_path=" + sessionFolder,
                                          "-d",
                                          "display_errors=stderr"};
    for (const std::string& setting : settings)
    {
        arguments.push_back("-d");
        arguments.push_back(setting);
    }
    // The server's requests and errors both go to its log.
    Server = std::make_unique<testpeer::ChildProcess>(arguments, logFile, std::map<std::string, std::string>{}, true);
    if (!Server->started())
    {
        ADD_FAILURE() << "php -S could not be started: " << std::strerror(errno);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        // Asked before connecting, so that a server that has died is reported with its log at once
        // and not after ten seconds.
        if (Server->hasEnded())
        {
            std::ifstream in(logFile);
            ADD_FAILURE() << "php -S ended at once: "
                          << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            return;
        }
        if (accepts(Port))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "php -S is not listening on port " << Port << " after 10 s";
}

PhpServer::~PhpServer() = default;

std::string PhpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(Port) + path;
}

Visitor::SAnswer Visitor::request(std::vector<std::string> arguments) const
{
    // The body, then a line with the status code, the server's time and the
    // redirect address; the headers into a file beside the jar.
    const std::string headerFile = CookieJar + ".headers";
    // Without -L curl does not follow redirects, so the tests see the 302 itself. -b reads the jar
    // and -c writes it back.
    std::vector<std::string> command = {
        curlPath, "-s",
        "-c",     CookieJar,
        "-b",     CookieJar,
        "-D",     headerFile,
        "-w",     "\n%{http_code} %{time_pretransfer} %{time_starttransfer} %{redirect_url}"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const testpeer::SFinished run = testpeer::runToEnd(command, std::chrono::seconds(30));
    SAnswer answer;
    // The body may hold newlines of its own, but the text from -w has just its leading one, so the
    // last newline is the border.
    const size_t lastLine = run.out.rfind('\n');
    if (run.exitCode != 0 || lastLine == std::string::npos)
    {
        ADD_FAILURE() << "curl failed (" << run.exitCode << "): " << run.out;
        return answer;
    }
    answer.body = run.out.substr(0, lastLine);
    std::istringstream tail(run.out.substr(lastLine + 1));
    double sent = 0;
    double answered = 0;
    tail >> answer.status >> sent >> answered;
    // With 0.001 and 0.061 this gives 0.060 s, the wait for the first byte of the answer without
    // the time for connecting.
    answer.serverSeconds = answered - sent;
    // Takes the space after the third number, which would otherwise lead the address. Without a
    // redirect nothing follows and location stays empty.
    tail.get();
    std::getline(tail, answer.location);
    std::ifstream headers(headerFile, std::ios::binary);
    answer.headers.assign(std::istreambuf_iterator<char>(headers), std::istreambuf_iterator<char>());
    return answer;
}

Visitor::SAnswer Visitor::get(const std::string& url) const
{
    return request({url});
}

Visitor::SAnswer Visitor::getRaw(const std::string& url) const
{
    return request({"--path-as-is", url});
}

Visitor::SAnswer Visitor::postForm(const std::string& url, std::vector<std::string> fields) const
{
    // Fetching the form first puts the session cookie into the jar and brings the token that
    // belongs to it. If there is no token, the failure is recorded and the post still goes out
    // without it.
    const SAnswer page = get(url);
    const std::string field = "name=\"qfdtoken\" value=\"";
    const size_t at = page.body.find(field);
    if (at == std::string::npos)
        ADD_FAILURE() << "the form at " << url << " carries no token: " << page.body;
    else
    {
        const size_t start = at + field.size();
        fields.push_back("qfdtoken=" + page.body.substr(start, page.body.find('"', start) - start));
    }
    return post(url, fields);
}

Visitor::SAnswer Visitor::post(const std::string& url, const std::vector<std::string>& fields) const
{
    std::vector<std::string> arguments;
    for (const std::string& field : fields)
    {
        // curl encodes only what follows the first equals sign: password=Tr0ub4dor&3 is sent as
        // password=Tr0ub4dor%263, while a name such as name[] stays as it is. The option also
        // makes the request a POST.
        arguments.push_back("--data-urlencode");
        arguments.push_back(field);
    }
    arguments.push_back(url);
    return request(arguments);
}
} // namespace phppeer
