#pragma once

// The real servers of the upload tests, started once per test process through
// scripts/peers/upload-peers (vsftpd and sshd on 127.0.0.1, private
// configuration, test user and certificate authority) and stopped by process
// id when the process ends.

#include <map>
#include <string>
#include <vector>

namespace uploadpeers
{
enum class EKind
{
    Ftp,            // plain FTP, no TLS offered
    FtpExplicitTls, // ftp:// with AUTH TLS required by the server
    FtpImplicitTls, // ftps://
    Sftp,
    SftpIpv6, // SFTP on ::1
};

class UploadPeers
{
public:
    static UploadPeers& instance();
    ~UploadPeers();

    // Starts the server on first use; 0 (with a test failure saying why)
    // when it cannot be started.
    int port(EKind kind);
    // Whether this machine has the IPv6 loopback address (SftpIpv6 needs it).
    static bool hasIpv6Loopback();

    const std::string& user() const { return User; }
    const std::string& password() const { return Password; }
    // The folder the FTP and SFTP paths start from.
    const std::string& home() const { return Home; }
    // The test certificate authority that signed the FTPS servers'
    // certificate.
    std::string caBundle() const { return Dir + "/tls/ca.pem"; }
    // An SFTP server's host key as ssh-keygen -l shows its fingerprint.
    std::string sftpFingerprint(EKind kind = EKind::Sftp);
    // Local addresses of every listening socket of the started servers.
    std::vector<std::string> listeningAddresses();
    // Kills the connections of a server, as a crash in the middle of a
    // transfer; the server itself goes on listening.
    void killSessions(EKind kind);
    // The protocol log of an FTP server.
    std::string ftpLog(EKind kind);

private:
    UploadPeers();
    bool script(const std::string& arguments, std::string& output);

    std::string Dir;
    std::string User;
    std::string Password;
    std::string Home;
    std::map<EKind, int> Ports;
};

// A folder of its own in the test user's home for one test's uploads,
// removed afterwards.
class ServerFolder
{
public:
    ServerFolder();
    ~ServerFolder();
    ServerFolder(const ServerFolder&) = delete;
    ServerFolder& operator=(const ServerFolder&) = delete;

    // The upload address of the folder on a server of that kind.
    std::string address(EKind kind) const;
    // Every file below the folder by its relative path, with its bytes.
    std::map<std::string, std::string> files() const;
    // Last modification of every file, in nanoseconds.
    std::map<std::string, long long> modificationTimes() const;
    std::string path() const;

private:
    std::string Name;
};
} // namespace uploadpeers
