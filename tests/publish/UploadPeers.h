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
    Sftp,           // the password or a key
    SftpIpv6,       // SFTP on ::1
    SftpKeyOnly,    // a key, never the password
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
    // What an SFTP server logged (logins, with the fingerprints of keys it
    // accepted or refused).
    std::string sftpLog(EKind kind);
    // A private key of the test user, once an SFTP server was started:
    // "id_ed25519" (the SFTP servers accept it), "locked_ed25519" (accepted,
    // behind a passphrase the tests do not know) or "stranger_ed25519"
    // (accepted by none).
    std::string clientKey(const std::string& name) const { return Dir + "/client/" + name; }
    // Its fingerprint as ssh-keygen -l shows it.
    std::string clientKeyFingerprint(const std::string& name);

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
