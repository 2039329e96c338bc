#pragma once

// A program the tests start as a peer (a browser, a server, curl): run
// without a shell, its standard output in a pipe the test reads with a time
// limit, its errors in a file. Stopped (SIGTERM, then SIGKILL) and reaped at
// the end at the latest, so no peer outlives its test.

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testpeer
{
class ChildProcess
{
public:
    // errorFile empty: the child's errors go where the test's go; with
    // mergeOutput its standard output goes to errorFile too (a server's log).
    ChildProcess(std::vector<std::string> arguments, const std::string& errorFile,
                 const std::map<std::string, std::string>& environment = {}, bool mergeOutput = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return Pid > 0; }
    // Reads standard output until `until` says enough, the output ends or
    // the time is up; answers all that was read so far.
    std::string read(std::chrono::milliseconds limit, const std::function<bool(const std::string&)>& until = {});
    // Whether the child closed its standard output (it ended or is ending).
    bool outputEnded() const { return Ended; }
    // Waits for the end; the exit code, or -1 when it was killed by a
    // signal or had to be stopped after the time limit.
    int wait(std::chrono::milliseconds limit);
    // Whether it has ended on its own (reaping it when it has).
    bool hasEnded();
    // SIGTERM, then SIGKILL after a second; waits.
    void stop();
    pid_t pid() const { return Pid; }

private:
    pid_t Pid = -1;
    int Out = -1;
    bool Ended = false;
    bool Reaped = false;
    int ExitCode = -1;
    std::string Text;
};

// Runs a program to its end (at most `limit`) and answers its standard
// output and exit code (-1 when it did not end by itself in time).
struct SFinished
{
    int exitCode = -1;
    std::string out;
};
SFinished runToEnd(const std::vector<std::string>& arguments, std::chrono::milliseconds limit,
                   const std::string& errorFile = {});
} // namespace testpeer
