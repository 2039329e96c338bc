#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace kem::io
{
class IReadFile;

// Copies windows of a stream into files on threads of its own, while the
// caller goes on reading the same stream: the threads read only by position
// (IReadFile::readAt), so the stream's own position and buffer stay the
// caller's. Each file is written as copyReadFileToPath writes it: whole, or
// left as it was.
class BackgroundWindowCopier
{
public:
    BackgroundWindowCopier() = default;
    // Waits for the copies under way.
    ~BackgroundWindowCopier();
    BackgroundWindowCopier(const BackgroundWindowCopier&) = delete;
    BackgroundWindowCopier& operator=(const BackgroundWindowCopier&) = delete;

    // Whether source can be copied from beside its other use.
    static bool canCopyFrom(const IReadFile& source);

    // Notes a copy of size bytes of source at position into path; the copies
    // noted begin with start.
    void add(s32 position, s32 size, const core::stringw& path);
    // Begins the copies noted, from source (which canCopyFrom): on threads,
    // or here when no thread can be had. source is not grabbed: it must live
    // and stay open until finish returns.
    void start(const IReadFile& source);
    // Waits for the copies; for each one noted, in order, whether its file
    // was written whole. Nothing is noted afterwards.
    std::vector<bool> finish();

private:
    struct SCopy
    {
        s32 position = 0;
        s32 size = 0;
        core::stringw path;
    };
    // Copies the next copy not taken yet, until none is left.
    void copyNext(const IReadFile& source);

    // Read by the threads while they run; the caller touches them only
    // before start and after the join. Each copy's answer is written by the
    // thread that took it.
    std::vector<SCopy> Copies;
    std::unique_ptr<bool[]> Copied;
    std::atomic<std::size_t> Next{0};
    std::vector<std::thread> Threads;
};
} // namespace kem::io
