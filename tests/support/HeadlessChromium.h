#pragma once

// Debian's Chromium run headless on a local file with a fresh profile and
// home folder, the DOM read back after the page's scripts ran (--dump-dom).
// Outside hosts are never looked up.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace chromiumtest
{
inline const char* const chromiumPath = "/usr/bin/chromium";

struct SDomDump
{
    bool started = false;
    // The output ended within the time limit (else the browser was killed).
    bool finished = false;
    // As waitpid gives it.
    int status = -1;
    std::string dom;

    bool exitedCleanly() const { return finished && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Opens the file at htmlPath in a window of width x height; the profile, the
// home folder and the browser's messages (errorsPath) go into folder.
inline SDomDump dumpDom(const std::string& folder, const std::string& htmlPath, const std::string& errorsPath,
                        int width, int height)
{
    SDomDump run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return run;
    std::vector<std::string> arguments = {chromiumPath,
                                          "--headless",
                                          "--no-sandbox",
                                          "--disable-gpu",
                                          "--disable-background-networking",
                                          "--disable-component-update",
                                          "--no-first-run",
                                          "--disable-quic",
                                          "--disable-sync",
                                          "--hide-scrollbars",
                                          "--log-level=3",
                                          "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1",
                                          "--user-data-dir=" + folder + "/profile",
                                          "--window-size=" + std::to_string(width) + "," + std::to_string(height),
                                          "--virtual-time-budget=5000",
                                          "--dump-dom",
                                          "file://" + htmlPath};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string home = folder + "/home";

    const pid_t pid = ::fork();
    if (pid < 0)
    {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return run;
    }
    if (pid == 0)
    {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        const int errorFile = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (errorFile >= 0)
            ::dup2(errorFile, STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::setenv("HOME", home.c_str(), 1);
        ::execv(chromiumPath, argv.data());
        ::_exit(127);
    }
    run.started = true;
    ::close(pipeEnds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    char buffer[4096];
    for (;;)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            break;
        const ssize_t count = ::read(pipeEnds[0], buffer, sizeof(buffer));
        if (count <= 0)
        {
            run.finished = true;
            break;
        }
        run.dom.append(buffer, static_cast<size_t>(count));
    }
    ::close(pipeEnds[0]);
    if (!run.finished)
        ::kill(pid, SIGKILL);
    ::waitpid(pid, &run.status, 0);
    return run;
}
} // namespace chromiumtest
