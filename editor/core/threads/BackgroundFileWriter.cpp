#include "core/threads/BackgroundFileWriter.h"

#include "core/files/FilesBelowFolder.h"
#include "core/files/IWriteFile.h"
#include "core/platform/kemOpenFoldersBelow.h"
#include "core/platform/kemThreadStart.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <system_error>
#include <utility>

namespace kem::io
{
namespace
{
// Files and bytes handed over and not written yet before the caller waits:
// each file holds a descriptor, and a site should not sit in memory whole.
constexpr size_t MaxQueuedFiles = 128;
constexpr size_t MaxQueuedBytes = 64 * 1024 * 1024;
// Handed over before a waiting thread is woken: waking it costs the caller a
// system call, and a site's files are written faster than made.
constexpr size_t WakeFiles = 32;
constexpr size_t WakeBytes = 256 * 1024;

// Bytes a file's buffer has from the start.
constexpr size_t InitialRoom = 16 * 1024;
// Buffers of written files kept for the next files, and the largest kept:
// enough for the files on their way, without holding on to a large one.
constexpr size_t MaxSpareBuffers = 64;
constexpr size_t MaxSpareRoom = 4 * InitialRoom;

// One file's bytes, handed over by its stream.
struct SFile
{
    platform::ConfinedOutputFile file;
    core::stringw fullPath;
    std::vector<char> bytes;
};
} // namespace

struct BackgroundFileWriter::SShared
{
    std::mutex lock;
    std::condition_variable waiting;
    std::condition_variable finished;
    std::condition_variable taken;
    // Under lock.
    std::deque<SFile> queue;
    size_t queuedBytes = 0;
    bool busy = false;
    // Whether the thread waits for work.
    bool idle = false;
    bool stopping = false;
    std::vector<core::stringw> failures;
    // Emptied buffers of files written: a new one for each file cost the
    // caller an allocation as large as a page and the memory it touched.
    std::vector<std::vector<char>> spareBuffers;

    // An emptied buffer, or a new one with room for a page or a style sheet.
    std::vector<char> takeBuffer();
    void handOver(SFile file);
    // Fills one file; a failure is kept.
    void write(SFile& file);
    // What the thread does until the writer goes.
    void work();
};

namespace
{
// The stream the caller writes: the file's bytes in memory, handed to the
// writer with the open file on the last drop.
class CDeferredWriteFile : public IWriteFile
{
public:
    CDeferredWriteFile(std::shared_ptr<BackgroundFileWriter::SShared> writer, platform::ConfinedOutputFile file,
                       const core::stringw& fullPath)
        : Writer(std::move(writer)), File(std::move(file)), FilenameW(fullPath), Filename(fullPath),
          Bytes(Writer->takeBuffer())
    {
    }
    ~CDeferredWriteFile() override { Writer->handOver({std::move(File), FilenameW, std::move(Bytes)}); }

    s32 write(const void* buffer, u32 sizeToWrite) override
    {
        // Positions stay within 0 .. 2^31 - 1, as on disk.
        constexpr size_t limit = static_cast<size_t>(std::numeric_limits<s32>::max());
        const size_t size = std::min<size_t>(sizeToWrite, limit - std::min(Position, limit));
        if (size == 0 || !buffer)
            return 0;
        const char* bytes = static_cast<const char*>(buffer);
        // A page is written in a thousand small pieces, each at the end.
        if (Position == Bytes.size())
            Bytes.insert(Bytes.end(), bytes, bytes + size);
        else
        {
            // Past the end the gap fills with zeros, as on disk.
            if (Position + size > Bytes.size())
                Bytes.resize(Position + size);
            std::memcpy(Bytes.data() + Position, bytes, size);
        }
        Position += size;
        return static_cast<s32>(size);
    }
    bool seek(s32 finalPos, bool relativeMovement) override
    {
        const s64 target = (relativeMovement ? static_cast<s64>(Position) : 0) + finalPos;
        if (target < 0 || target > std::numeric_limits<s32>::max())
            return false;
        Position = static_cast<size_t>(target);
        return true;
    }
    s32 getPos() const override { return static_cast<s32>(Position); }
    const char* getFileName() const override { return Filename.c_str(); }
    const char16_t* getFileNameW() const override { return FilenameW.c_str(); }

private:
    std::shared_ptr<BackgroundFileWriter::SShared> Writer;
    platform::ConfinedOutputFile File;
    core::stringw FilenameW;
    core::stringc Filename;
    std::vector<char> Bytes;
    size_t Position = 0;
};
} // namespace

BackgroundFileWriter::BackgroundFileWriter() : Shared(std::make_shared<SShared>())
{
    try
    {
        Thread = platform::startThread([shared = Shared] { shared->work(); });
    }
    catch (const std::system_error&)
    {
        // Files are then written by the caller as it goes, as without a
        // writer.
    }
}

BackgroundFileWriter::~BackgroundFileWriter()
{
    if (!Thread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> locked(Shared->lock);
        Shared->stopping = true;
    }
    Shared->waiting.notify_one();
    Thread.join();
}

IWriteFile* BackgroundFileWriter::createFile(const core::stringw& folder, const core::stringw& relativePath)
{
    return createFile(folder, relativePath, platform::ConfinedOutputFile());
}

IWriteFile* BackgroundFileWriter::createFile(const core::stringw& folder, const core::stringw& relativePath,
                                             platform::ConfinedOutputFile prepared)
{
    if (!Thread.joinable())
        return createWriteFileBelow(folder, relativePath);
    const core::stringw fullPath = folder + relativePath;
    if (!HandedOut.emplace(fullPath.c_str(), fullPath.size()).second)
    {
        wait();
        prepared = platform::ConfinedOutputFile();
    }
    platform::ConfinedOutputFile file = std::move(prepared);
    if (!file.isOpen())
    {
        if (!Folders || Folders->getFolder() != folder)
            Folders = std::make_unique<platform::OpenFoldersBelow>(folder);
        file = Folders->openOutputFile(relativePath);
    }
    if (!file.isOpen())
        return nullptr;
    return new CDeferredWriteFile(Shared, std::move(file), fullPath);
}

void BackgroundFileWriter::wait()
{
    std::unique_lock<std::mutex> locked(Shared->lock);
    if (!Shared->queue.empty())
        Shared->waiting.notify_one();
    Shared->finished.wait(locked, [this] { return Shared->queue.empty() && !Shared->busy; });
}

std::vector<core::stringw> BackgroundFileWriter::finish()
{
    wait();
    HandedOut.clear();
    Folders.reset();
    const std::lock_guard<std::mutex> locked(Shared->lock);
    return std::exchange(Shared->failures, {});
}

std::vector<char> BackgroundFileWriter::SShared::takeBuffer()
{
    {
        const std::lock_guard<std::mutex> locked(lock);
        if (!spareBuffers.empty())
        {
            std::vector<char> spare = std::move(spareBuffers.back());
            spareBuffers.pop_back();
            return spare;
        }
    }
    // Room for a page or a style sheet at once, rather than doubling up to
    // it from nothing.
    std::vector<char> fresh;
    fresh.reserve(InitialRoom);
    return fresh;
}

void BackgroundFileWriter::SShared::handOver(SFile file)
{
    {
        std::unique_lock<std::mutex> locked(lock);
        // A disk slower than the caller makes the caller wait.
        taken.wait(locked,
                   [this] { return stopping || (queue.size() < MaxQueuedFiles && queuedBytes < MaxQueuedBytes); });
        if (!stopping)
        {
            queuedBytes += file.bytes.size();
            queue.push_back(std::move(file));
            // A busy thread finds the file by itself.
            if (idle && (queue.size() >= WakeFiles || queuedBytes >= WakeBytes))
                waiting.notify_one();
            return;
        }
    }
    write(file);
}

void BackgroundFileWriter::SShared::work()
{
    std::unique_lock<std::mutex> locked(lock);
    for (;;)
    {
        idle = true;
        waiting.wait(locked, [this] { return stopping || !queue.empty(); });
        idle = false;
        // Whatever was handed over is written before the thread stops.
        while (!queue.empty())
        {
            SFile file = std::move(queue.front());
            queue.pop_front();
            busy = true;
            locked.unlock();
            write(file);
            locked.lock();
            busy = false;
            queuedBytes -= file.bytes.size();
            if (spareBuffers.size() < MaxSpareBuffers && file.bytes.capacity() <= MaxSpareRoom)
            {
                file.bytes.clear();
                spareBuffers.push_back(std::move(file.bytes));
            }
            taken.notify_all();
        }
        finished.notify_all();
        if (stopping)
            return;
    }
}

void BackgroundFileWriter::SShared::write(SFile& file)
{
    // Closed here, before the thread takes the lock again: a file cut short
    // is removed, and what was there before stays.
    if (file.file.commit(file.bytes.data(), file.bytes.size()))
        return;
    const std::lock_guard<std::mutex> locked(lock);
    failures.push_back(file.fullPath);
}
} // namespace kem::io
