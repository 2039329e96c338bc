#include "core/files/FileHelpers.h"

#include "core/files/CWriteFile.h"
#include "core/files/IReadFile.h"
#include "core/files/IWriteFile.h"
#include "core/containers/kemArray.h"
#include "core/files/kemFileSystem.h"
#include "core/platform/kemReplacementFile.h"
#include "core/platform/kemSystemFiles.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace kem::core
{
namespace
{
// Big files move in pieces of this size, so a copy never holds them whole.
constexpr s32 copyBlockSize = 1024 * 1024;

// The longest path the system takes, terminator included.
constexpr u32 maxSystemPath = PATH_MAX;

template <typename T> string<T> basenameOf(const string<T>& path, bool keepExtension, string<T>* extension)
{
    const s32 slash = std::max(path.findLast(T('/')), path.findLast(T('\\')));
    const s32 nameStart = slash + 1;
    const s32 nameLength = static_cast<s32>(path.size()) - nameStart;
    const string<T> name = path.subString(nameStart, nameLength);
    const s32 dot = name.findLast(T('.'));
    if (extension)
        *extension = dot >= 0 ? name.subString(dot + 1, static_cast<s32>(name.size()) - dot - 1) : string<T>();
    if (keepExtension || dot < 0)
        return name;
    return name.subString(0, dot);
}
} // namespace

bool fileExists(const stringw& path)
{
    return platform::isReadableRegularFile(path);
}

stringw getFileBasename(const stringw& path, bool keepExtension, stringw* extension)
{
    return basenameOf(path, keepExtension, extension);
}

stringc getFileBasename(const stringc& path, bool keepExtension, stringc* extension)
{
    return basenameOf(path, keepExtension, extension);
}

stringc getAbsolutePath(const stringc& path)
{
    if (path.empty())
        return stringc();
    stringc full;
    if (path[0] != '/')
    {
        if (!platform::currentFolder(full))
            return stringc();
        full += "/";
    }
    full += path;

    // Fold the parts onto a stack of kept parts; ".." at the root stays there.
    array<stringc> parts;
    u32 start = 0;
    for (u32 i = 0; i <= full.size(); ++i)
    {
        if (i < full.size() && full[i] != '/')
            continue;
        const stringc part = full.subString(static_cast<s32>(start), static_cast<s32>(i - start));
        start = i + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
        {
            if (!parts.empty())
                parts.erase(parts.size() - 1);
            continue;
        }
        parts.push_back(part);
    }
    stringc result;
    for (const stringc& part : parts)
    {
        result += "/";
        result += part;
    }
    if (result.empty() || path.lastChar() == '/')
        result += "/";
    if (result.size() >= maxSystemPath)
        return stringc();
    return result;
}

bool copyReadFileToWriteFile(io::IReadFile* source, io::IWriteFile* target)
{
    if (!source || !target)
        return false;
    const s32 size = std::max(source->getSize() - std::max(source->getPos(), 0), 0);
    if (size == 0)
        return target->flush();
    const s32 blockSize = std::min(size, copyBlockSize);
    auto block = std::make_unique_for_overwrite<u8[]>(static_cast<size_t>(blockSize));
    s32 left = size;
    while (left > 0)
    {
        const s32 got = source->read(block.get(), static_cast<u32>(std::min(left, blockSize)));
        // A source that ends before its stated size (a file cut behind our
        // back) gave only part of itself.
        if (got <= 0)
            return false;
        if (target->write(block.get(), static_cast<u32>(got)) != got)
            return false;
        left -= got;
    }
    // A buffered target may only now find out that the disk is full.
    return target->flush();
}

bool readWholeSmallFile(const stringw& path, u32 maxBytes, std::string& bytes)
{
    bytes.clear();
    auto file = RefPtr<io::IReadFile>::adopt(io::createReadFile(path));
    if (!file)
        return false;
    const s32 size = file->getSize();
    if (size < 0 || static_cast<u32>(size) > maxBytes)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && file->read(bytes.data(), static_cast<u32>(size)) != size)
    {
        bytes.clear();
        return false;
    }
    return true;
}

bool copyReadFileToPath(io::IReadFile* source, const stringw& path)
{
    if (!source || path.empty())
        return false;
    // Replacing a file with bytes read out of it (a window of it, or all of
    // it) is a mixed-up path: an embedded file's target that names the project
    // would replace the project. Refused, so the file stays whole.
    if (source->readsFromFileAt(path))
        return false;
    // The new bytes take the target's place only once all of them are there,
    // so a failed copy leaves the old target (or none) behind.
    platform::ReplacementFile replacement(path);
    if (!replacement.isOpen())
        return false;
    // The system copies a file's bytes itself where it can: nothing passes
    // through this process, which halves the work of copying out a project's
    // pictures.
    const s64 left = static_cast<s64>(source->getSize()) - source->getPos();
    const s64 copiedBySystem = left > 0 ? source->copyAt(source->getPos(), left, replacement.stream()) : -1;
    bool copied = false;
    if (copiedBySystem >= 0)
        copied = copiedBySystem == left && source->seek(source->getSize());
    else
    {
        auto target = RefPtr<io::IWriteFile>::adopt(new io::CWriteFile(replacement.stream(), path));
        copied = copyReadFileToWriteFile(source, target.get());
    }
    return copied && replacement.commit();
}

bool copyFile(const stringw& source, const stringw& target)
{
    RefPtr<io::IReadFile> input = RefPtr<io::IReadFile>::adopt(io::createReadFile(source));
    if (!input || target.empty())
        return false;
    return copyReadFileToPath(input.get(), target);
}

bool createDirectory(const stringw& path)
{
    return !path.empty() && platform::makeFolder(path, 0777);
}
} // namespace kem::core
