/*
 * Creates files and folders under a chosen folder, leaving path checks to the platform layer.
 * copyFileBelow and writeFileBelow differ mainly in the lambda they give replaceBelow, which fills
 * a scratch stream and commits it only when the lambda answers true. createWriteFileBelow has no
 * such step: it writes to the target itself, so a write that stops half way leaves a partial file.
 */
#include "core/files/FilesBelowFolder.h"

#include "core/files/CWriteFile.h"
#include "core/files/FileHelpers.h"
#include "core/files/IReadFile.h"
#include "core/files/kemFileSystem.h"
#include "core/platform/kemConfinedFiles.h"

#include <cstdint>
#include <vector>

namespace kem::core
{
namespace
{
// Writes through a scratch file beside the target; write gets the stream
// and answers whether every byte went in.
template <typename Writer> bool replaceBelow(const stringw& folder, const stringw& relativePath, Writer&& write)
{
    platform::ConfinedReplacement replacement(folder, relativePath);
    if (!replacement.isOpen())
        return false;
    bool written = false;
    {
        // The writer only borrows the stream, so the inner block ends its life before commit takes
        // over.
        RefPtr<io::CWriteFile> target =
            RefPtr<io::CWriteFile>::adopt(new io::CWriteFile(replacement.stream(), folder + relativePath));
        written = write(*target);
    }
    return written && replacement.commit();
}
} // namespace

bool isPathBelowFolder(const stringw& relativePath)
{
    std::vector<stringc> parts;
    return platform::splitPathBelow(relativePath, parts);
}

bool createDirectoriesBelow(const stringw& folder, const stringw& relativePath)
{
    return platform::makeFoldersBelow(folder, relativePath);
}

bool copyFileBelow(const stringw& source, const stringw& folder, const stringw& relativePath)
{
    // Opened before the replacement is set up, so an unreadable source ends the call with nothing
    // begun below the folder.
    RefPtr<io::IReadFile> input = RefPtr<io::IReadFile>::adopt(io::createReadFile(source));
    if (!input)
        return false;
    // The source stays open: replacing its name (a copy onto itself) leaves
    // the bytes being read intact.
    return replaceBelow(folder, relativePath,
                        [&](io::IWriteFile& target) { return copyReadFileToWriteFile(input.get(), &target); });
}

bool writeFileBelow(const void* data, u32 size, const stringw& folder, const stringw& relativePath)
{
    // write answers an s32, so a larger size could not be matched against its answer. Null data
    // with size 0 passes and gives an empty file.
    if ((!data && size > 0) || size > static_cast<u32>(INT32_MAX))
        return false;
    return replaceBelow(folder, relativePath,
                        [&](io::IWriteFile& target)
                        {
                            if (size > 0 && target.write(data, size) != static_cast<s32>(size))
                                return false;
                            return target.flush();
                        });
}
} // namespace kem::core

namespace kem::io
{
IWriteFile* createWriteFileBelow(const core::stringw& folder, const core::stringw& relativePath)
{
    platform::UniqueFile file = platform::openWriteFileBelow(folder, relativePath);
    if (!file)
        return nullptr;
    // The stream moves into the writer, which closes it when destroyed.
    return new CWriteFile(std::move(file), folder + relativePath);
}
} // namespace kem::io
