#pragma once

// A private XDG home per test: the settings file and the association files
// land in a fresh folder, and messages about the settings file are recorded
// instead of shown.

#include "app/platform/SettingsFile.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class SettingsTest : public ::testing::Test
{
protected:
    SettingsTest()
        : ConfigHome("XDG_CONFIG_HOME", Folder.path("config")), DataHome("XDG_DATA_HOME", Folder.path("data")),
          Home("HOME", Folder.path("home"))
    {
        kem::app::setSettingsMessageHandler([this](const kem::core::stringw& message)
                                            { Messages.push_back(filetest::narrow(message)); });
    }
    ~SettingsTest() override { kem::app::setSettingsMessageHandler(nullptr); }

    std::string settingsPath() const { return Folder.path("config/quillfold/settings.ini"); }
    std::string dataPath(const std::string& name) const { return Folder.path("data/" + name); }

    // Puts bytes in place as the settings file, as an editor or an older run would.
    void writeSettingsFile(const std::string& bytes) const
    {
        std::filesystem::create_directories(Folder.path("config/quillfold"));
        filetest::writeText(settingsPath(), bytes);
    }

    filetest::TempFolder Folder;
    filetest::ScopedEnv ConfigHome;
    filetest::ScopedEnv DataHome;
    filetest::ScopedEnv Home;
    std::vector<std::string> Messages;
};
