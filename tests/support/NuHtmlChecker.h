#pragma once

// The Nu HTML checker (npm's vnu-jar, installed by scripts/install-deps; it
// runs on Java) for the tests that validate HTML the program writes. The
// test program is built with QF_VNU_JAR naming the installed jar. Under
// CTest one checker serves every test program (scripts/peers/nu-checker,
// started by the test nu_checker_start), since a start of Java costs far
// more than checking a page: QF_NU_CHECKER_DIR names its folder. Run
// alone, a program starts the checker once per call.

#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace htmlcheck
{
// Where the test command's npm install puts the checker; QF_VNU_JAR in the
// environment overrides.
inline std::string checkerPath()
{
    if (const char* path = std::getenv("QF_VNU_JAR"))
        return path;
    return QF_VNU_JAR;
}

// What the command prints on both outputs when given all the files as
// arguments; a command that cannot start, or fails without a word, says so.
inline std::string runOnFiles(std::string command, const std::vector<std::string>& files)
{
    for (const std::string& file : files)
        command += " '" + file + "'";
    command += " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return "cannot start the checker";
    std::string report;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        report.append(buffer.data(), n);
    if (::pclose(pipe) != 0 && report.empty())
        report = "the checker failed";
    return report;
}

// The reply to a request sent to 127.0.0.1:port, read until the server
// closes the connection; empty with problem set when none came within the
// limit.
inline std::string exchange(int port, const std::string& request, std::string& problem)
{
    const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0)
    {
        problem = "no socket";
        return "";
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        problem = "the shared checker on port " + std::to_string(port) + " takes no connection";
    for (size_t sent = 0; problem.empty() && sent < request.size();)
    {
        const ssize_t n = ::send(connection, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            problem = "the shared checker took no request";
        else
            sent += static_cast<size_t>(n);
    }
    // A page of a test is checked in milliseconds; a busy machine's first
    // pages take seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    std::array<char, 4096> buffer;
    while (problem.empty())
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{connection, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
        {
            problem = "the shared checker did not answer within 120 s";
            break;
        }
        const ssize_t n = ::recv(connection, buffer.data(), buffer.size(), 0);
        if (n <= 0)
            break;
        reply.append(buffer.data(), static_cast<size_t>(n));
    }
    ::close(connection);
    return reply;
}

// The errors the shared checker on port finds in the files, each line
// naming its file as the checker's own command does.
inline std::string runOnSharedChecker(int port, const std::vector<std::string>& files)
{
    std::string report;
    for (const std::string& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        if (!in)
        {
            report += "cannot read " + file + "\n";
            continue;
        }
        const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool xhtml = file.ends_with(".xhtml") || file.ends_with(".xht");
        const std::string request = "POST /?out=gnu&level=error HTTP/1.0\r\nUser-Agent: quillfold-tests\r\n"
                                    "Content-Type: " +
                                    std::string(xhtml ? "application/xhtml+xml" : "text/html; charset=utf-8") +
                                    "\r\nContent-Length: " + std::to_string(page.size()) + "\r\n\r\n" + page;
        std::string problem;
        const std::string reply = exchange(port, request, problem);
        const size_t bodyAt = reply.find("\r\n\r\n");
        if (!problem.empty() || reply.rfind("HTTP/1.1 200", 0) != 0 || bodyAt == std::string::npos)
        {
            report += file + ": " + (problem.empty() ? reply.substr(0, reply.find('\r')) : problem) + "\n";
            continue;
        }
        std::istringstream lines(reply.substr(bodyAt + 4));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty())
                report += "\"file:" + file + "\"" + line + "\n";
    }
    return report;
}

// The checker's errors for all the files: empty when every file is valid.
// From the shared checker under CTest, else from one run of the checker's
// command (its start-up is the slow part).
inline std::string runChecker(const std::vector<std::string>& files)
{
    if (const char* folder = std::getenv("QF_NU_CHECKER_DIR"))
    {
        int port = 0;
        std::ifstream(std::string(folder) + "/port") >> port;
        if (port <= 0)
            return std::string("the shared Nu checker is not running (no port in ") + folder +
                   "/port): CTest starts it in the test nu_checker_start";
        return runOnSharedChecker(port, files);
    }
    return runOnFiles("java -jar '" + checkerPath() + "' --errors-only", files);
}

} // namespace htmlcheck
