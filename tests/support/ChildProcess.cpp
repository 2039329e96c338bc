/*
 * Forks and executes a program with its standard output on a pipe, collects that output under a
 * deadline and reaps the process. The end of the output and the end of the process are tracked
 * apart, as a child can close its output and run on. Waiting therefore drains the pipe first, then
 * polls for the exit, and stops the child when time runs out.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testpeer
{
ChildProcess::ChildProcess(std::vector<std::string> arguments, const std::string& errorFile,
                           const std::map<std::string, std::string>& environment, bool mergeOutput)
{
    int ends[2];
    if (arguments.empty() || ::pipe2(ends, O_CLOEXEC) != 0)
        return;
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Both pipe ends close in the child at exec, while the copy on standard output stays open. A
    // failed exec exits with 127, so started() is true even then.
    Pid = ::fork();
    if (Pid == 0)
    {
        ::dup2(ends[1], STDOUT_FILENO);
        if (!errorFile.empty())
        {
            const int errors = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (errors >= 0)
            {
                ::dup2(errors, STDERR_FILENO);
                // The pipe then has no writer left after exec, so read() soon meets the end of the
                // output.
                if (mergeOutput)
                    ::dup2(errors, STDOUT_FILENO);
            }
        }
        for (const auto& [name, value] : environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    if (Pid < 0)
    {
        ::close(ends[0]);
        return;
    }
    Out = ends[0];
}

ChildProcess::~ChildProcess()
{
    stop();
    if (Out >= 0)
        ::close(Out);
}

// Text grows across calls and `until` sees all of it, but is asked only after new bytes arrive:
// text read by an earlier call does not end this one early.
std::string ChildProcess::read(std::chrono::milliseconds limit, const std::function<bool(const std::string&)>& until)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    while (Out >= 0 && !Ended)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{Out, POLLIN, 0};
        if (left.count() <= 0)
            break;
        // A signal for the test's process (the toolkit's child handler, a
        // timer) interrupts the wait, not the child's output.
        const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t count = ::read(Out, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
        {
            Ended = true;
            break;
        }
        Text.append(buffer, static_cast<size_t>(count));
        if (until && until(Text))
            break;
    }
    return Text;
}

bool ChildProcess::hasEnded()
{
    // Once reaped, the pid may be given to another process, so it must not be waited for or
    // signalled again.
    if (Pid <= 0 || Reaped)
        return true;
    int status = 0;
    if (::waitpid(Pid, &status, WNOHANG) != Pid)
        return false;
    Reaped = true;
    ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

int ChildProcess::wait(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Emptying the pipe first keeps a child with much output from blocking on a full one; the loop
    // below gets what is left of the same limit.
    read(limit);
    while (!hasEnded())
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            stop();
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ExitCode;
}

void ChildProcess::stop()
{
    if (hasEnded())
        return;
    ::kill(Pid, SIGTERM);
    // 50 checks 20 ms apart give about a second. An end within it still counts as stopped, hence
    // -1 whatever the child returned.
    for (int i = 0; i < 50; ++i)
    {
        if (hasEnded())
        {
            ExitCode = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(Pid, SIGKILL);
    ::waitpid(Pid, nullptr, 0);
    Reaped = true;
    ExitCode = -1;
}

SFinished runToEnd(const std::vector<std::string>& arguments, std::chrono::milliseconds limit,
                   const std::string& errorFile)
{
    ChildProcess child(arguments, errorFile);
    SFinished finished;
    if (!child.started())
        return finished;
    finished.exitCode = child.wait(limit);
    // With no time left to wait, this reads nothing more and hands over what wait() gathered.
    finished.out = child.read(std::chrono::milliseconds(0));
    return finished;
}
} // namespace testpeer
