#include "publish/SshUserKey.h"

#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace sshuserkeytest
{
namespace
{
struct SUserKeyCase
{
    // Files in the home's .ssh folder; a name ending in '/' is a folder.
    std::vector<std::string> present;
    // The key chosen, or empty.
    std::string chosen;
};

class FindUserSshKey : public ::testing::TestWithParam<SUserKeyCase>
{
};

TEST_P(FindUserSshKey, PrefersEd25519ThenEcdsaThenRsa)
{
    filetest::TempFolder home;
    std::filesystem::create_directory(home.path(".ssh"));
    for (const std::string& name : GetParam().present)
    {
        if (name.ends_with('/'))
            std::filesystem::create_directory(home.path(".ssh/" + name));
        else
            filetest::writeText(home.path(".ssh/" + name), "key");
    }

    const std::string expected = GetParam().chosen.empty() ? "" : home.path(".ssh/" + GetParam().chosen);
    EXPECT_EQ(filetest::narrow(kem::publish::findUserSshKey(home.wide())), expected);
    EXPECT_EQ(filetest::narrow(kem::publish::findUserSshKey(home.wide() + u"/")), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindUserSshKey,
                         ::testing::Values(SUserKeyCase{{"id_rsa", "id_ecdsa", "id_ed25519"}, "id_ed25519"},
                                           SUserKeyCase{{"id_rsa", "id_ecdsa"}, "id_ecdsa"},
                                           SUserKeyCase{{"id_rsa"}, "id_rsa"},
                                           SUserKeyCase{{"id_ed25519/", "id_rsa"}, "id_rsa"},
                                           // Public halves, other names and DSA keys are no keys
                                           // to log in with.
                                           SUserKeyCase{{"id_ed25519.pub", "id_dsa", "work_key", "known_hosts"}, ""},
                                           SUserKeyCase{{}, ""}));

TEST(FindUserSshKey, WithoutAHomeFolderThereIsNone)
{
    EXPECT_TRUE(kem::publish::findUserSshKey(kem::core::stringw()).empty());
}
} // namespace

} // namespace sshuserkeytest
