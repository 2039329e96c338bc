#pragma once

// A fresh folder under the system's temporary folder for a benchmark's
// output, removed with everything in it at the end.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace benchfiles
{
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            Path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!Path.empty())
            std::filesystem::remove_all(Path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path(const std::string& name = "") const { return name.empty() ? Path : Path + "/" + name; }

private:
    std::string Path;
};
} // namespace benchfiles
