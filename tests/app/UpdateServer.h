#pragma once

// The local HTTPS server of the update check's tests
// (scripts/peers/update-server): a test certificate authority of its own,
// files of the test's choosing as replies, and a log of the requests it saw.
// Started per test, stopped by its PID when the test ends. The certificates
// are made by the first server of a test program and shown by every later
// one: three RSA keys cost more than a test's own work.

#include "support/ChildProcess.h"
#include "support/FileTestSupport.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

class UpdateServer
{
public:
    UpdateServer()
    {
        namespace fs = std::filesystem;
        const fs::path made = madeCertificates().path("tls");
        if (fs::exists(made))
            fs::copy(made, Folder.path("tls"), fs::copy_options::recursive);
        const std::string script = std::string(QF_TEST_DATA_DIR) + "/../../scripts/peers/update-server";
        Server = std::make_unique<testpeer::ChildProcess>(std::vector<std::string>{script, Folder.path()},
                                                          Folder.path("errors.log"));
        const std::string started = Server->read(std::chrono::seconds(30), [](const std::string& text)
                                                 { return text.find('\n') != std::string::npos; });
        if (started.rfind("port ", 0) == 0)
            Port = std::stoi(started.substr(5));
        if (Port > 0 && !fs::exists(made))
            fs::copy(Folder.path("tls"), made, fs::copy_options::recursive);
    }

    bool started() const { return Port > 0; }
    // The reply to "/<name>": status 200 with these bytes.
    void serve(const std::string& name, const std::string& bytes) const
    {
        filetest::writeText(Folder.path("www/" + name), bytes);
    }
    std::string address(const std::string& name) const
    {
        return "https://127.0.0.1:" + std::to_string(Port) + "/" + name;
    }
    std::string trustedAuthority() const { return Folder.path("tls/ca.pem"); }
    std::string unrelatedAuthority() const { return Folder.path("tls/other-ca.pem"); }
    // Whether a request line holding needle was logged ("request <path>
    // agent=<agent>"); the server logs it before it replies.
    bool sawRequest(const std::string& needle)
    {
        const auto holds = [&needle](const std::string& text) { return text.find(needle) != std::string::npos; };
        return holds(Server->read(std::chrono::seconds(5), holds));
    }
    // Everything the server logged so far.
    std::string log() { return Server->read(std::chrono::milliseconds(100)); }

private:
    static const filetest::TempFolder& madeCertificates()
    {
        static const filetest::TempFolder folder;
        return folder;
    }

    filetest::TempFolder Folder;
    std::unique_ptr<testpeer::ChildProcess> Server;
    int Port = 0;
};
