/*
 * Checks kem::app::isPathInFolder in two ways: with a table of path and folder spellings, and with
 * real directories joined by a symbolic link. Both tests go through inFolder, which widens the
 * UTF-8 strings first. The table's paths are text that the test never creates on disk, while the
 * link test builds its folders first.
 */
#include "app/documents/PathInFolder.h"

#include "core/text/kemUtf.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pathinfoldertest
{
namespace
{
bool inFolder(const std::string& path, const std::string& folder)
{
    return kem::app::isPathInFolder(kem::core::utf8ToWide(path.c_str()), kem::core::utf8ToWide(folder.c_str()));
}
} // namespace

TEST(PathInFolder, ComparesNormalisedPathsAWholeComponentAtATime)
{
    // The folder counts as inside itself, and an empty path or folder gives false. templates2 and
    // templates.qfdt begin with the folder's characters but lie outside, so a plain prefix
    // comparison would fail these rows.
    struct SCase
    {
        const char* path;
        const char* folder;
        bool inside;
    } cases[] = {
        {"/opt/qf/templates/shop.qfdt", "/opt/qf/templates", true},
        {"/opt/qf/templates/shop.qfdt", "/opt/qf/templates/", true},
        {"/opt/qf/templates", "/opt/qf/templates", true},
        {"/opt/qf/templates/deep/er/shop.qfdt", "/opt/qf/templates", true},
        {"/opt/qf/templates2/shop.qfdt", "/opt/qf/templates", false},
        {"/opt/qf/templates.qfdt", "/opt/qf/templates", false},
        {"/home/ann/opt/qf/templates/shop.qfdt", "/opt/qf/templates", false},
        {"/opt/qf/templates/../shop.qfdt", "/opt/qf/templates", false},
        {"/opt/qf/other/../templates/shop.qfdt", "/opt/qf/templates", true},
        {"/opt/qf/./templates/shop.qfdt", "/opt/qf/templates", true},
        {"/opt/qf//templates/shop.qfdt", "/opt/qf/templates", true},
        {"/opt/QF/templates/shop.qfdt", "/opt/qf/templates", false},
        {"/opt/qf", "/opt/qf/templates", false},
        {"", "/opt/qf/templates", false},
        {"/opt/qf/templates/shop.qfdt", "", false},
    };
    for (const SCase& row : cases)
        EXPECT_EQ(inFolder(row.path, row.folder), row.inside) << row.path << " in " << row.folder;
}

TEST(PathInFolder, ALinkIsFollowedToWhereItLeads)
{
    filetest::TempFolder folder;
    std::filesystem::create_directories(folder.path("data/templates"));
    std::filesystem::create_directory_symlink(folder.path("data/templates"), folder.path("shortcut"));
    // No shop.qfdt is ever created: the link has to be resolved for a file that does not exist
    // yet.
    EXPECT_TRUE(inFolder(folder.path("shortcut/shop.qfdt"), folder.path("data/templates")));
    EXPECT_TRUE(inFolder(folder.path("data/templates/shop.qfdt"), folder.path("shortcut")));
    EXPECT_FALSE(inFolder(folder.path("data/shop.qfdt"), folder.path("shortcut")));
}

} // namespace pathinfoldertest
