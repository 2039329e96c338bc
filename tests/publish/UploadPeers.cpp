/*
 * Drives the peers script through the shell to start test servers, query them and stop them, and
 * gives each test a folder name of its own on them. The single UploadPeers object makes a private
 * temporary folder and reads the credentials once; port() then starts a kind of server when first
 * asked and remembers its port. ServerFolder builds its paths and addresses from that shared
 * object, so asking for an address can start a server.
 */
#include "UploadPeers.h"

#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace uploadpeers
{
namespace
{
// Built before main runs, while UploadPeers is made on first use inside a function. With a first
// use after that, this string is still alive when the UploadPeers destructor needs it.
const std::string scriptPath = std::string(QF_TEST_DATA_DIR) + "/../../scripts/peers/upload-peers";

// The name is both an argument of the script and the subfolder of Dir where the logs are read, so
// a change here must match the script.
const char* kindName(EKind kind)
{
    switch (kind)
    {
    case EKind::Ftp:
        return "ftp";
    case EKind::FtpExplicitTls:
        return "ftpes";
    case EKind::FtpImplicitTls:
        return "ftps";
    case EKind::Sftp:
        return "sftp";
    case EKind::SftpIpv6:
        return "sftp6";
    case EKind::SftpKeyOnly:
        return "sftpkey";
    }
    return "";
}

std::string withoutLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Takes the first line that starts with the key and returns all that follows the equals sign: from
// "port=4021 pid=77", port gives "4021 pid=77" and pid gives an empty string.
std::string valueOf(const std::string& output, const std::string& key)
{
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return "";
}
} // namespace

UploadPeers& UploadPeers::instance()
{
    static UploadPeers peers;
    return peers;
}

UploadPeers::UploadPeers()
{
    // mkdtemp fills in the X characters in place, so it needs a writable string. On failure Dir
    // stays empty, which makes port() refuse to start a server.
    std::string pattern = (std::filesystem::temp_directory_path() / "qf-peers-XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        Dir = pattern;
    std::string output;
    if (script("credentials", output))
    {
        User = valueOf(output, "user");
        Password = valueOf(output, "password");
        Home = valueOf(output, "home");
    }
}

UploadPeers::~UploadPeers()
{
    std::string ignored;
    // Ports gets an entry only after a successful start. The stop has to come before the folder is
    // removed, because the script works from it.
    if (!Ports.empty())
        script("stop " + Dir, ignored);
    std::error_code error;
    std::filesystem::remove_all(Dir, error);
}

bool UploadPeers::script(const std::string& arguments, std::string& output)
{
    output.clear();
    // Error output joins the normal output, so a failure message can show why the script failed.
    const std::string command = scriptPath + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, got);
    const int status = ::pclose(pipe);
    // A script ended by a signal counts as failed, just like a non-zero exit status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int UploadPeers::port(EKind kind)
{
    const auto known = Ports.find(kind);
    if (known != Ports.end())
        return known->second;
    std::string output;
    if (Dir.empty() || User.empty() ||
        !script("start " + Dir + " " + kindName(kind) + " " + std::to_string(::getpid()), output))
    {
        ADD_FAILURE() << "the " << kindName(kind) << " test server did not start:\n" << output;
        return 0;
    }
    // "port=N pid=N"
    const int port = std::atoi(valueOf(output, "port").c_str());
    // atoi stops at the space before the pid. A failed start returns earlier and stores nothing,
    // so the next call tries again.
    Ports[kind] = port;
    return port;
}

bool UploadPeers::hasIpv6Loopback()
{
    const int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // The port stays 0, so the system picks a free one and bind does not fail over a port in use.
    sockaddr_in6 address = {};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

std::string UploadPeers::sftpFingerprint(EKind kind)
{
    std::string output;
    script("fingerprint " + Dir + " " + kindName(kind), output);
    return withoutLineEnd(output);
}

std::string UploadPeers::clientKeyFingerprint(const std::string& name)
{
    std::string output;
    script("client-fingerprint " + Dir + " " + name, output);
    return withoutLineEnd(output);
}

std::vector<std::string> UploadPeers::listeningAddresses()
{
    std::string output;
    script("listening " + Dir, output);
    std::vector<std::string> addresses;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty())
            addresses.push_back(line);
    return addresses;
}

void UploadPeers::killSessions(EKind kind)
{
    std::string output;
    EXPECT_TRUE(script(std::string("kill-sessions ") + Dir + " " + kindName(kind), output)) << output;
}

std::string UploadPeers::ftpLog(EKind kind)
{
    return filetest::readText(Dir + "/" + kindName(kind) + "/vsftpd.log");
}

std::string UploadPeers::sftpLog(EKind kind)
{
    return filetest::readText(Dir + "/" + kindName(kind) + "/server.log");
}

ServerFolder::ServerFolder()
{
    // The process id keeps parallel test processes apart and the counter keeps folders within one
    // process apart: qf-4711-1, then qf-4711-2.
    static int counter = 0;
    Name = "qf-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

ServerFolder::~ServerFolder()
{
    const std::string command = scriptPath + " clean " + Name;
    ::system(command.c_str());
}

std::string ServerFolder::path() const
{
    return UploadPeers::instance().home() + "/" + Name;
}

std::string ServerFolder::address(EKind kind) const
{
    const std::string port = std::to_string(UploadPeers::instance().port(kind));
    switch (kind)
    {
    case EKind::Ftp:
    case EKind::FtpExplicitTls:
        return "ftp://127.0.0.1:" + port + "/" + Name;
    case EKind::FtpImplicitTls:
        return "ftps://127.0.0.1:" + port + "/" + Name;
    case EKind::Sftp:
    case EKind::SftpKeyOnly:
        return "sftp://127.0.0.1:" + port + "/~/" + Name;
    // The brackets keep the colons of the IPv6 address apart from the one before the port.
    case EKind::SftpIpv6:
        return "sftp://[::1]:" + port + "/~/" + Name;
    }
    return "";
}

std::map<std::string, std::string> ServerFolder::files() const
{
    std::map<std::string, std::string> found;
    std::error_code error;
    // A folder that does not exist sets error, so the result is an empty map.
    for (auto it = std::filesystem::recursive_directory_iterator(path(), error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file())
            found[std::filesystem::relative(it->path(), path()).string()] = filetest::readText(it->path().string());
    return found;
}

std::map<std::string, long long> ServerFolder::modificationTimes() const
{
    std::map<std::string, long long> times;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(path(), error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        // Seconds and nanoseconds become one number, so 5 s and 20 ns give 5000000020 and two
        // writes within one second can still differ.
        struct stat info = {};
        if (it->is_regular_file() && ::stat(it->path().c_str(), &info) == 0)
            times[std::filesystem::relative(it->path(), path()).string()] =
                info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    }
    return times;
}
} // namespace uploadpeers
