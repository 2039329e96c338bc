#include "app/platform/ProgramFolders.h"

#include "core/platform/kemSystemFiles.h"

#include <filesystem>
#include <system_error>

namespace kem::app
{
namespace
{
std::filesystem::path executableFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}
} // namespace

kem::core::stringw programDataFolder(const char* name)
{
    std::filesystem::path folder = executableFolder() / name;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        folder = std::filesystem::path(QF_INSTALLED_DATA_DIR) / name;
    kem::core::stringw path;
    kem::platform::fromSystemPath(folder.c_str(), path);
    return path;
}

kem::core::stringw templatesFolder()
{
    return programDataFolder("templates");
}
} // namespace kem::app
