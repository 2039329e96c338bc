#pragma once

#include "core/text/kemString.h"
#include "core/platform/kemConfinedOutputFile.h"

#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace kem::platform
{
class OpenFoldersBelow;
} // namespace kem::platform

namespace kem::io
{
class IWriteFile;

// Fills files below a folder on a thread of its own, so that the caller goes
// on making the next file while the system takes the bytes of the last one.
// A file is created at once, as openWriteFileBelow creates it (never through
// a link, never outside the folder), so that one that cannot be made is
// known at once (the folders on the way stay open until finish); its bytes
// are gathered in memory and handed over when its last reference goes. A
// file already there keeps its old bytes until the new ones are all written,
// and is left as it is when it holds them already (see ConfinedOutputFile);
// one that does not take all of its bytes is
// removed, or keeps the old ones. Whether they all got to disk is known after
// finish; every stream must be dropped before.
class BackgroundFileWriter
{
public:
    BackgroundFileWriter();
    // Writes what was handed over, then stops the thread.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // A stream for folder + relativePath (its name), created now and filled
    // when it is dropped for the last time; without a thread, a file written
    // as it goes. Null when the file cannot be created.
    IWriteFile* createFile(const core::stringw& folder, const core::stringw& relativePath);
    // The same, with the file opened ahead (OpenFoldersBelow::openOutputFile
    // of another object, on another thread, say) when prepared is open. It is
    // opened again, as createFile would, when the path was handed out before:
    // the earlier bytes may have taken its place.
    IWriteFile* createFile(const core::stringw& folder, const core::stringw& relativePath,
                           platform::ConfinedOutputFile prepared);

    // Waits until every file handed over is written; the full paths of those
    // that did not take all their bytes since the last call, in the order
    // they were handed over.
    std::vector<core::stringw> finish();
    // Waits until every file handed over is written.
    void wait();

    // What the thread and the streams share.
    struct SShared;

private:
    std::shared_ptr<SShared> Shared;
    std::thread Thread;
    // The full paths handed out since the last finish: a path handed out
    // again waits for the earlier bytes, which the later ones then replace.
    std::unordered_set<std::u16string> HandedOut;
    // The folders files were made in since the last finish, kept open.
    std::unique_ptr<platform::OpenFoldersBelow> Folders;
};
} // namespace kem::io
