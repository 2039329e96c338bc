#pragma once

// Small helpers shared by the file stream and file helper tests: a private
// folder per test, file contents, environment variables and a file size limit
// that are put back afterwards.

#include "core/text/kemString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace filetest
{
// A fresh folder, removed with everything in it when the test ends. When it
// cannot be made the test program stops with the reason: without its folder
// a test would write beside unrelated files.
class TempFolder
{
public:
    TempFolder()
    {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error)
            fail("no temporary folder", error.message());
        std::string pattern = (base / "qf-files-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            fail("cannot make " + pattern, std::strerror(errno));
        Path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path(const std::string& name = "") const { return name.empty() ? Path : Path + "/" + name; }
    // Test paths are plain ASCII, so widening byte by byte is exact.
    kem::core::stringw wide(const std::string& name = "") const { return kem::core::stringw(path(name).c_str()); }

private:
    [[noreturn]] static void fail(const std::string& problem, const std::string& reason)
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string where = test ? std::string(test->test_suite_name()) + "." + test->name() + ": " : "";
        std::fprintf(stderr, "%sTempFolder: %s: %s\n", where.c_str(), problem.c_str(), reason.c_str());
        std::abort();
    }

    std::string Path;
};

inline void writeText(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a folder, sorted.
inline std::vector<std::string> listFolder(const std::string& path)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string narrow(const kem::core::stringw& text)
{
    return kem::core::stringc(text).c_str();
}

// Sets (or with nullopt removes) one environment variable for the test's
// lifetime and restores what was there.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : Name(name)
    {
        if (const char* old = std::getenv(name))
            Old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (Old)
            ::setenv(Name.c_str(), Old->c_str(), 1);
        else
            ::unsetenv(Name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string Name;
    std::optional<std::string> Old;
};

// Makes the system refuse file bytes past `bytes`, the way a full disk does,
// for the test's lifetime (SIGXFSZ is ignored so the write just fails).
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &Old);
        rlimit limit = Old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit Old{};
    void (*OldHandler)(int) = nullptr;
};
} // namespace filetest
