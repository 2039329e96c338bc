// Start-up of the editor as a user starts it: from launching the process to
// its main window shown and painted, without the splash's 2 s wait
// (QF_NO_SPLASH_WAIT=1), each launch with fresh per-user folders, i.e. an
// empty site. Needs a display: scripts/run-with-display build/release/bench/bench_startup
// Reports the median of 10 launches and the program's peak memory (RSS).

#include "support/wx/XProgramWindows.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
namespace fs = std::filesystem;

// Peak resident memory of process pid in KiB, or 0.
long peakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// The server keeps no contents for the program's windows: the middle of the
// main window is black until the program has painted it.
bool painted(const xprogram::XConnection& x, Window window)
{
    const auto size = x.size(window);
    if (!size)
        return false;
    const auto middle = x.pixel(window, size->first / 2, size->second / 2);
    return middle && *middle != 0;
}

void StartUpToMainWindowShown(benchmark::State& state)
{
    // One connection for every repetition: with no client left, Xvfb resets
    // itself and refuses the next connection for a moment.
    static const xprogram::XConnection x;
    if (!x.get())
    {
        std::fprintf(stderr, "no display\n");
        state.SkipWithError("no display: run under scripts/run-with-display");
        return;
    }
    const fs::path home = fs::temp_directory_path() / ("qf-bench-startup-" + std::to_string(::getpid()));
    double peakMiB = 0;
    static int launches = 0;
    for (auto _ : state)
    {
        fs::remove_all(home);
        fs::create_directories(home);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
        {
            const std::string text = *entry;
            if (text.rfind("XDG_", 0) != 0 && text.rfind("HOME=", 0) != 0)
                environment.push_back(text);
        }
        environment.push_back("HOME=" + home.string());
        environment.push_back("QF_NO_SPLASH_WAIT=1");
        std::vector<char*> envp;
        for (std::string& text : environment)
            envp.push_back(text.data());
        envp.push_back(nullptr);
        char program[] = QF_EDITOR_EXECUTABLE;
        char* argv[] = {program, nullptr};

        ++launches;
        const auto begin = xprogram::Clock::now();
        pid_t child = -1;
        if (const int failed = posix_spawn(&child, program, nullptr, nullptr, argv, envp.data()); failed != 0)
        {
            std::fprintf(stderr, "launch %d: could not start the program (%s)\n", launches, std::strerror(failed));
            state.SkipWithError("could not start the program");
            break;
        }
        Window main = None;
        const bool shown = xprogram::waitFor(
            [&]
            {
                main = x.findWindow(child, xprogram::EWindowKind::Normal);
                return main != None && painted(x, main);
            },
            std::chrono::seconds(30), std::chrono::milliseconds(5));
        const auto end = xprogram::Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        // The started program's peak, once it has painted all of its window
        // and settled, outside the time measured.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        peakMiB = std::max(peakMiB, peakResidentKiB(child) / 1024.0);
        ::kill(child, SIGTERM);
        ::waitpid(child, nullptr, 0);
        if (!shown)
        {
            std::fprintf(stderr, "launch %d: no main window within 30 s\n", launches);
            state.SkipWithError("the main window was not shown within 30 s");
            break;
        }
    }
    fs::remove_all(home);
    state.counters["peak_rss_MiB"] = peakMiB;
}
BENCHMARK(StartUpToMainWindowShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
} // namespace

BENCHMARK_MAIN();
