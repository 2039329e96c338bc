#include "model/site/WebDocument.h"

#include "model/projectfile/ProjectFileFormat.h"
#include "model/tree/ElementFactory.h"
#include "support/FileTestSupport.h"
#include "support/OtherUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <grp.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace projectfileownershiptest
{
using kem::core::stringw;

namespace
{
// The file's owner, unknown to the system: only her number matters.
constexpr uid_t alice = 61001;

// A project told apart by its publish target.
kem::RefPtr<WebDocument> makeProject(const char16_t* target)
{
    registerModelElementTypes();
    auto document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    document->setLocalPublishTarget(target, nullptr);
    document->addPage(nullptr, nullptr, false);
    return document;
}

// Saves the project under the path as the Save command does; answers save's
// result.
bool saveOver(const stringw& path)
{
    auto document = makeProject(u"new");
    document->setFileName(path.c_str());
    return document->save(nullptr, ProjectFile::ESF_EMBED_FILES);
}

// Runs the save in a child that has given up root for the user and the group
// (the only one it is a member of). 0 saved, 1 refused, 255 the child could
// not become the user.
int saveAs(uid_t user, gid_t group, const stringw& path)
{
    return othertest::runAs(user, group, [&path] { return saveOver(path) ? 0 : 1; });
}

struct stat statOf(const std::string& path)
{
    struct stat info
    {
    };
    ::lstat(path.c_str(), &info);
    return info;
}

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

stringw publishTargetIn(const stringw& path)
{
    auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    if (loaded->loadFromFile(path) != ProjectFile::ELR_LOADED)
        return u"(not loaded)";
    return loaded->getLocalPublishTarget();
}
} // namespace

TEST(ProjectFileOwnershipTest, AProjectWithoutWriteBitsIsKeptAndTheSaveFails)
{
    // Root may write any file, yet a file made read-only stays so for the
    // one who saves, whoever that is, as in other editors.
    filetest::TempFolder folder;
    const stringw path = folder.wide("site.qfdd");
    ASSERT_TRUE(makeProject(u"old")->saveAs(path, 0));
    ASSERT_EQ(::chmod(folder.path("site.qfdd").c_str(), 0444), 0);
    const std::string old = filetest::readText(folder.path("site.qfdd"));

    EXPECT_FALSE(saveOver(path));
    EXPECT_TRUE(filetest::readText(folder.path("site.qfdd")) == old) << "the file was replaced";
    EXPECT_EQ(statOf(folder.path("site.qfdd")).st_mode & 07777, 0444u);
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"site.qfdd"}));
}

TEST(ProjectFileOwnershipTest, ASaveKeepsOwnerGroupAndModeOrIsRefused)
{
    // Bob is a real user of the system in the group they share.
    const std::optional<othertest::SAccount> account = othertest::testAccount();
    if (!account)
        GTEST_SKIP() << "acting as other users needs root and useradd";
    const uid_t bob = account->user;
    const gid_t team = account->group;
    const struct
    {
        const char* what;
        uid_t saver; // 0: root itself
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool saved;
    } cases[] = {
        {"root saves a file of another user", 0, alice, team, 0664, true},
        {"root saves its own private file", 0, 0, 0, 0640, true},
        {"the owner saves a file shared through the group", alice, alice, team, 0664, true},
        {"the owner saves a file she made read-only", alice, alice, team, 0464, false},
        {"a member saves a file the owner shares with the group", bob, alice, team, 0664, true},
        {"a member saves a shared file whose mode only the group may write", bob, alice, team, 0464, true},
        {"another user saves a file he may not write", bob, alice, team, 0644, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        filetest::TempFolder folder;
        // A folder every user may add files to, without the sticky bit: the
        // one case in which another user's rename could replace the file.
        ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
        const std::string file = folder.path("site.qfdd");
        const stringw path = folder.wide("site.qfdd");
        ASSERT_TRUE(makeProject(u"old")->saveAs(path, 0));
        ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        const std::string old = filetest::readText(file);

        const int result = c.saver == 0 ? (saveOver(path) ? 0 : 1) : saveAs(c.saver, team, path);
        ASSERT_NE(result, 255) << "the child could not become user " << c.saver;
        EXPECT_EQ(result, c.saved ? 0 : 1);

        if (c.saved)
            EXPECT_EQ(filetest::narrow(publishTargetIn(path)), "new");
        else
            EXPECT_TRUE(filetest::readText(file) == old) << "the file was replaced";
        const struct stat after = statOf(file);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"site.qfdd"}));
    }
}

// A member's save written into the shared file itself: when the new bytes do
// not all get there, the old ones are put back, and no copy is left over.
TEST(ProjectFileOwnershipTest, AMembersSaveThatFailsPartWayLeavesTheOldProject)
{
    const std::optional<othertest::SAccount> account = othertest::testAccount();
    if (!account)
        GTEST_SKIP() << "acting as other users needs root and useradd";
    filetest::TempFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    const std::string file = folder.path("site.qfdd");
    const stringw path = folder.wide("site.qfdd");
    ASSERT_TRUE(makeProject(u"old")->saveAs(path, 0));
    ASSERT_EQ(::chown(file.c_str(), alice, account->group), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    const std::string old = filetest::readText(file);

    const int result = othertest::runAs(account->user, account->group,
                                        [&path, &old]
                                        {
                                            auto document = makeProject(u"new");
                                            const std::u16string longTarget(20000, u'n');
                                            document->setLocalPublishTarget(longTarget.c_str(), nullptr);
                                            document->setFileName(path.c_str());
                                            // Room for the old bytes, not for the new ones.
                                            filetest::ScopedFileSizeLimit limit(old.size() + 64);
                                            return document->save(nullptr, 0) ? 0 : 1;
                                        });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(filetest::readText(file) == old) << "the old project was lost";
    EXPECT_EQ(filetest::narrow(publishTargetIn(path)), "old");
    EXPECT_EQ(statOf(file).st_uid, alice);
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"site.qfdd"}));
}

} // namespace projectfileownershiptest
