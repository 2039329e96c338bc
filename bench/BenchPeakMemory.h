#pragma once

// Peak resident memory as the kernel counts it (VmHWM), for benchmarks whose
// goal is a memory ceiling.

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/types.h>

namespace benchmemory
{
// Peak resident memory of process pid in KiB, or 0.
inline long peakResidentKiB(pid_t pid)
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

// Starts this process's peak over from what it holds now, so that the peak
// read later is that of the work in between and not of its set-up. False
// where the kernel does not offer it.
inline bool restartOwnPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}
} // namespace benchmemory
