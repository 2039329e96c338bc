#pragma once

#include "core/kemString.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kem::io
{
class IWriteFile;

// Writes files below a folder on a thread of its own, so that the caller
// goes on making the next file while the system creates and fills the last
// one. A file is made in memory and handed over whole when its last
// reference goes; it is opened as openWriteFileBelow opens it (never through
// a link, never outside the folder). Whether each file got to disk is known
// after finish.
class BackgroundFileWriter
{
public:
    BackgroundFileWriter();
    // Writes what was handed over, then stops the thread.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // A stream for folder + relativePath (its name), written there when it
    // is dropped for the last time; without a thread, a file on disk opened
    // now, null when that cannot be opened.
    IWriteFile* createFile(const core::stringw& folder, const core::stringw& relativePath);

    struct SFailure
    {
        core::stringw fullPath;
        // Whether the file was made (and then not filled).
        bool created = false;
    };
    // Waits until every file handed over is written; the ones that failed
    // since the last call, in the order they were handed over.
    std::vector<SFailure> finish();
    // Waits until every file handed over is written.
    void wait();

    // One file's content, handed over by its stream.
    struct SFile
    {
        core::stringw folder;
        core::stringw relativePath;
        std::vector<char> bytes;
    };
    // What the thread and the streams share; a stream dropped after the
    // writer went writes its file itself.
    struct SShared
    {
        std::mutex lock;
        std::condition_variable waiting;
        std::condition_variable finished;
        std::condition_variable written;
        // Under lock.
        std::deque<SFile> queue;
        size_t queuedBytes = 0;
        bool busy = false;
        // Whether the thread waits for work.
        bool idle = false;
        bool stopping = false;
        std::vector<SFailure> failures;

        void handOver(SFile file);
        // Writes one file; a failure is kept.
        void write(const SFile& file);
        // What the thread does until the writer goes.
        void work();
    };

private:
    std::shared_ptr<SShared> Shared;
    std::thread Thread;
};
} // namespace kem::io
