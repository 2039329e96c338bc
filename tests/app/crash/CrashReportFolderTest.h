#pragma once

#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace crashtest
{
// A crash test with a state folder of its own, where the crash handler
// saves its reports.
class CrashReportFolderTest : public ::testing::Test
{
protected:
    // The reports saved so far, in no order.
    std::vector<std::filesystem::path> reports() const
    {
        std::vector<std::filesystem::path> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(reportFolder(), error))
            found.push_back(entry.path());
        return found;
    }
    std::string reportFolder() const { return Folder.path("state/quillfold"); }

    filetest::TempFolder Folder;
    filetest::ScopedEnv StateHome{"XDG_STATE_HOME", Folder.path("state")};
};
} // namespace crashtest
