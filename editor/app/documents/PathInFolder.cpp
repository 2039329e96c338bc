/*
 * Decides whether one path lies in another by bringing both to the same absolute form and
 * comparing them component by component. A path that cannot be brought to that form makes the
 * answer false.
 */
#include "app/documents/PathInFolder.h"

#include "core/platform/kemSystemFiles.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace kem::app
{
namespace
{
std::optional<std::filesystem::path> normalised(const core::stringw& text)
{
    core::stringc bytes;
    if (text.empty() || !platform::toSystemPath(text, bytes))
        return std::nullopt;
    std::error_code error;
    // The part of the path that exists must not be the whole: the rest is only tidied as text, so
    // a file still to be written can be tested too.
    std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::path(bytes.c_str()), error);
    if (error)
    {
        path = std::filesystem::absolute(std::filesystem::path(bytes.c_str()), error).lexically_normal();
        if (error)
            return std::nullopt;
    }
    // "/a/b/" and "/a/b" name one folder.
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path())
        path = path.parent_path();
    return path;
}
} // namespace

bool isPathInFolder(const core::stringw& path, const core::stringw& folder)
{
    const std::optional<std::filesystem::path> inner = normalised(path);
    const std::optional<std::filesystem::path> outer = normalised(folder);
    if (!inner || !outer)
        return false;
    // With "/a/b" as folder and "/a/b/c" as path the folder's components run out first, which
    // means inside; "/a/x" stops at "b".
    const auto mismatch = std::mismatch(outer->begin(), outer->end(), inner->begin(), inner->end());
    return mismatch.first == outer->end();
}
} // namespace kem::app
