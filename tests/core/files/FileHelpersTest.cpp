/*
 * Checks path helpers, file copying, the per-user folders and the replacement of a file by way of
 * a scratch file, all on a real file system. Nearly every test that touches the disk works in its
 * own TempFolder and sets up the obstacles it needs there, such as pipes, links, files in the way
 * or a file size limit. After a refused or failed operation the tests look at the return value and
 * also at the bytes and names left in the folder. The replacement tests go further, with child
 * processes killed while writing and threads that clean up during saves.
 */
#include "support/FileTestSupport.h"

#include "core/files/CMemoryWriteFile.h"
#include "core/files/CWriteFile.h"
#include "core/files/FileHelpers.h"
#include "core/files/IReadFile.h"
#include "core/files/IWriteFile.h"
#include "core/files/kemFileSystem.h"
#include "core/platform/kemReplacementFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <pwd.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace filehelperstest
{
using filetest::narrow;
using filetest::readText;
using filetest::ScopedEnv;
using filetest::TempFolder;
using filetest::writeText;
using kem::RefPtr;
using kem::s32;
using kem::u32;
using kem::core::stringc;
using kem::core::stringw;
using kem::io::IReadFile;
using kem::io::IWriteFile;

namespace
{
// Uses lstat, which does not follow links, so a link whose target is missing still counts as
// something in the folder.
bool exists(const std::string& path)
{
    struct stat info
    {
    };
    return ::lstat(path.c_str(), &info) == 0;
}

// A link to a folder does not count as a folder here, because lstat describes the link itself.
bool isFolder(const std::string& path)
{
    struct stat info
    {
    };
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

unsigned permissions(const std::string& path)
{
    struct stat info
    {
    };
    ::lstat(path.c_str(), &info);
    // The mask drops the file type bits and keeps the permission bits together with set-user,
    // set-group and sticky.
    return info.st_mode & 07777;
}

bool isLink(const std::string& path)
{
    struct stat info
    {
    };
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// What a folder holds, so a test sees any scratch file a copy left behind.
std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    // The iterator leaves out "." and ".." but reports other names that start with a dot, which
    // the scratch files of a replacement do.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Reads up to the terminating zero, so the functions that fill the buffer must have written one.
std::string bufferText(const char16_t* buffer)
{
    return narrow(stringw(buffer));
}

// A target that takes only part of what it is given, as a full disk would.
class ShortWriteFile : public CMemoryWriteFile
{
public:
    s32 write(const void* buffer, u32 size) override
    {
        // A write of 18 bytes stores 15. Writes of three bytes or fewer go through whole.
        return CMemoryWriteFile::write(buffer, size > 3 ? size - 3 : size);
    }
};

// A target whose bytes all seem to go through until the final flush fails.
class FailingFlushFile : public CMemoryWriteFile
{
public:
    bool flush() override { return false; }
};
} // namespace

// --- names and paths ---

TEST(FileHelpers, GetFileBasenameSplitsNameAndExtension)
{
    // Both slash and backslash separate folders, and only a dot in the last part starts an
    // extension: "C:/my.folder/index" has none. The last dot counts, even at the front, so
    // ".htaccess" has an empty name and the extension "htaccess".
    const struct
    {
        const char* path;
        const char* withoutExtension;
        const char* withExtension;
        const char* extension;
    } cases[] = {
        {"C:\\site\\img/photo.final.JPG", "photo.final", "photo.final.JPG", "JPG"},
        {"C:/my.folder/index", "index", "index", ""},
        {"folder/", "", "", ""},
        {".htaccess", "", ".htaccess", "htaccess"},
        {"plain.txt", "plain", "plain.txt", "txt"},
        {"a/b\\c", "c", "c", ""},
        {"dot.", "dot", "dot.", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases)
    {
        // The extension starts out filled, so a path without one must empty the string and not
        // merely leave it alone.
        stringw wideExt(u"stale");
        EXPECT_EQ(narrow(kem::core::getFileBasename(stringw(c.path), false, &wideExt)), c.withoutExtension) << c.path;
        EXPECT_EQ(narrow(wideExt), c.extension) << c.path;
        EXPECT_EQ(narrow(kem::core::getFileBasename(stringw(c.path), true)), c.withExtension) << c.path;

        // The narrow overload is held to the same table as the wide one.
        stringc narrowExt("stale");
        EXPECT_STREQ(kem::core::getFileBasename(stringc(c.path), false, &narrowExt).c_str(), c.withoutExtension)
            << c.path;
        EXPECT_STREQ(narrowExt.c_str(), c.extension) << c.path;
        EXPECT_STREQ(kem::core::getFileBasename(stringc(c.path), true).c_str(), c.withExtension) << c.path;
    }
}

TEST(FileHelpers, GetFileBasenameKeepsWideUnits)
{
    // The extension is four UTF-16 units long, as the last character takes a surrogate pair. A
    // conversion to narrow text on the way could lose such characters.
    stringw ext;
    EXPECT_EQ(kem::core::getFileBasename(stringw(u"/b\u00E4r/\u00FCber.\u00E9t\U0001F600"), false, &ext),
              stringw(u"\u00FCber"));
    EXPECT_EQ(ext, stringw(u"\u00E9t\U0001F600"));
}

TEST(FileHelpers, GetAbsolutePathFoldsPartsWithoutTouchingTheDisk)
{
    // Relative paths are resolved against the current folder, so the expected values are built
    // from it at run time.
    const std::string cwd = std::filesystem::current_path().string();
    const struct
    {
        std::string path;
        std::string absolute;
    } cases[] = {
        {"/a/b/../c", "/a/c"},
        {"/a/./b//c/", "/a/b/c/"},
        {"/../..", "/"},
        {"/", "/"},
        {"/no/such/folder/file.txt", "/no/such/folder/file.txt"},
        {"x/y", cwd + "/x/y"},
        {".", cwd},
        {"", ""},
    };
    // Single dots, doubled slashes and ".." are folded as text, and ".." at the root stays at the
    // root. A trailing slash is kept when it was given, and an empty path stays empty instead of
    // becoming the current folder.
    for (const auto& c : cases)
        EXPECT_EQ(std::string(kem::core::getAbsolutePath(stringc(c.path.c_str())).c_str()), c.absolute) << c.path;
}

TEST(FileHelpers, GetExecutableFolderIsTheFolderOfThisProgram)
{
    const std::string folder = narrow(kem::core::getExecutableFolder());
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    // On Linux /proc/self/exe is a link to the running program, which gives an answer independent
    // of the helper.
    EXPECT_EQ(folder, std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

// --- files and folders ---

TEST(FileHelpers, FileExistsOnlyForReadableRegularFiles)
{
    TempFolder temp;
    writeText(temp.path("file"), "x");
    writeText(temp.path("Upper"), "x");
    ::mkdir(temp.path("folder").c_str(), 0755);
    ::mkfifo(temp.path("pipe").c_str(), 0600);
    // The pipe has no writer, so a check that simply opened it for reading would wait forever.
    // "upper" and "Upper" show that the spelling must match exactly, and a folder does not count
    // as a file.
    const struct
    {
        stringw path;
        bool exists;
    } cases[] = {
        {temp.wide("file"), true},    {temp.wide("missing"), false},
        {temp.wide("folder"), false}, {temp.wide("pipe"), false},
        {stringw(), false},           {temp.wide("upper"), false},
        {temp.wide("Upper"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kem::core::fileExists(c.path), c.exists) << narrow(c.path);
}

TEST(FileHelpers, CreateDirectoryMakesOneLevel)
{
    TempFolder temp;
    writeText(temp.path("file"), "x");
    // The order matters: the second case finds the folder that the first one made, and that counts
    // as success.
    const struct
    {
        const char* what;
        stringw path;
        bool made;
    } cases[] = {
        {"new folder", temp.wide("new"), true},
        {"existing folder", temp.wide("new"), true},
        {"missing parent", temp.wide("a/b"), false},
        {"file in the way", temp.wide("file"), false},
        {"empty path", stringw(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kem::core::createDirectory(c.path), c.made) << c.what;
    EXPECT_TRUE(isFolder(temp.path("new")));
    // The failed "a/b" must not leave its missing parent behind.
    EXPECT_FALSE(exists(temp.path("a")));
}

TEST(FileHelpers, CopyFileCopiesEveryByte)
{
    TempFolder temp;
    // Bigger than one copy block, with zero bytes in it.
    std::string bytes(2 * 1024 * 1024 + 12345, '\0');
    // A changing pattern that begins 0, 3, 7, 11, so lost or shifted bytes show up in the
    // comparison.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 31) >> 3);
    writeText(temp.path("source"), bytes);
    // The old target is 3 MiB, longer than the source of 2 MiB and 12345 bytes, so a copy that
    // failed to shorten it would leave a tail of 'o'.
    writeText(temp.path("target"), std::string(3 * 1024 * 1024, 'o'));
    EXPECT_TRUE(kem::core::copyFile(temp.wide("source"), temp.wide("target")));
    EXPECT_EQ(readText(temp.path("target")), bytes);
}

TEST(FileHelpers, CopyFileOfAnEmptySourceMakesAnEmptyTarget)
{
    TempFolder temp;
    writeText(temp.path("empty"), "");
    EXPECT_TRUE(kem::core::copyFile(temp.wide("empty"), temp.wide("copy")));
    // Existence is checked on its own, so the test does not depend on what readText gives for a
    // missing file.
    EXPECT_TRUE(exists(temp.path("copy")));
    EXPECT_EQ(readText(temp.path("copy")), "");
}

TEST(FileHelpers, CopyFileFailsWithoutTouchingAnything)
{
    TempFolder temp;
    writeText(temp.path("source"), "precious");
    ASSERT_EQ(::mkfifo(temp.path("pipe").c_str(), 0600), 0);
    // wide() without a name is the temporary folder itself. The last two cases name the source as
    // its own target, once through "./", so comparing path texts would not be enough to notice it.
    const struct
    {
        const char* what;
        stringw source;
        stringw target;
    } cases[] = {
        {"missing source", temp.wide("missing"), temp.wide("target")},
        {"folder as source", temp.wide(), temp.wide("target")},
        {"empty target path", temp.wide("source"), stringw()},
        {"target in a missing folder", temp.wide("source"), temp.wide("nowhere/target")},
        {"folder as target", temp.wide("source"), temp.wide()},
        {"pipe as target", temp.wide("source"), temp.wide("pipe")},
        {"target is the source", temp.wide("source"), temp.wide("source")},
        {"target is the source by another name", temp.wide("source"), temp.wide("./source")},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(kem::core::copyFile(c.source, c.target)) << c.what;
    // The first two cases name a "target" that must not have been made, and no scratch file may
    // remain either.
    EXPECT_EQ(namesIn(temp.path()), (std::set<std::string>{"pipe", "source"}));
    EXPECT_EQ(readText(temp.path("source")), "precious");
    struct stat pipe
    {
    };
    // The pipe must still be a pipe, not a regular file put in its place.
    EXPECT_TRUE(::lstat(temp.path("pipe").c_str(), &pipe) == 0 && S_ISFIFO(pipe.st_mode));
}

TEST(FileHelpers, FailedCopiesLeaveTheTargetAsItWas)
{
    // A new target is not made, an old one keeps its bytes, and no scratch
    // file is left beside either.
    TempFolder temp;
    writeText(temp.path("source"), std::string(200000, 's'));
    writeText(temp.path("old"), "previous");
    for (const char* target : {"new", "old"})
    {
        // Both results start as true, so that only the calls themselves can turn them into the
        // expected false.
        bool copied = true;
        bool streamCopied = true;
        {
            // The source has 200000 bytes against a limit of 50000, so both copies break off part
            // of the way. The results are checked after the block, when the limit's scope has
            // ended.
            filetest::ScopedFileSizeLimit limit(50000);
            copied = kem::core::copyFile(temp.wide("source"), temp.wide(target));
            auto source = RefPtr<IReadFile>::adopt(kem::io::createReadFile(temp.wide("source")));
            streamCopied = kem::core::copyReadFileToPath(source.get(), temp.wide(target));
        }
        EXPECT_FALSE(copied) << target;
        EXPECT_FALSE(streamCopied) << target;
    }
    EXPECT_EQ(readText(temp.path("old")), "previous");
    EXPECT_EQ(namesIn(temp.path()), (std::set<std::string>{"old", "source"}));
}

TEST(FileHelpers, CopyReadFileToWriteFileReportsEveryFailure)
{
    const char bytes[] = "some bytes to copy";
    // 18 is the length of the text without its terminating zero. The array is declared before the
    // stream and so outlives it.
    auto source = RefPtr<IReadFile>::adopt(kem::io::createMemoryReadFile(bytes, 18, "src", false));
    auto shortTarget = RefPtr<ShortWriteFile>::adopt(new ShortWriteFile);
    auto unflushed = RefPtr<FailingFlushFile>::adopt(new FailingFlushFile);
    auto good = RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);

    EXPECT_FALSE(kem::core::copyReadFileToWriteFile(nullptr, good.get()));
    EXPECT_FALSE(kem::core::copyReadFileToWriteFile(source.get(), nullptr));
    EXPECT_FALSE(kem::core::copyReadFileToWriteFile(source.get(), shortTarget.get()));
    // The failed copy has read from the source, and a copy starts at the current position, so the
    // source is rewound before each new attempt.
    source->seek(0);
    EXPECT_FALSE(kem::core::copyReadFileToWriteFile(source.get(), unflushed.get()));
    source->seek(0);
    EXPECT_TRUE(kem::core::copyReadFileToWriteFile(source.get(), good.get()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(good->getData()), 18), "some bytes to copy");
}

TEST(FileHelpers, CopyReadFileToPathWritesAWindowOfAnotherFile)
{
    TempFolder temp;
    writeText(temp.path("project"), "headEMBEDDEDtail");
    auto project = RefPtr<IReadFile>::adopt(kem::io::createReadFile(temp.wide("project")));
    ASSERT_TRUE(project);
    // The window starts at the current position of the file it is taken from, so this seek has to
    // come first. Skipping the 4 bytes of "head" and taking 8 gives "EMBEDDED".
    ASSERT_TRUE(project->seek(4));
    auto embedded = RefPtr<IReadFile>::adopt(kem::io::createLimitReadFile(u"embedded", project.get(), 8));
    EXPECT_TRUE(kem::core::copyReadFileToPath(embedded.get(), temp.wide("extracted")));
    EXPECT_EQ(readText(temp.path("extracted")), "EMBEDDED");

    EXPECT_FALSE(kem::core::copyReadFileToPath(nullptr, temp.wide("none")));
    EXPECT_FALSE(kem::core::copyReadFileToPath(embedded.get(), stringw()));
    EXPECT_FALSE(exists(temp.path("none")));
    // Writing over the file being read would empty it before the copy starts.
    ASSERT_TRUE(project->seek(0));
    // The project was just rewound, so the copy has all its bytes to offer and the refusal has to
    // come from the target being the same file.
    EXPECT_FALSE(kem::core::copyReadFileToPath(project.get(), temp.wide("project")));
    EXPECT_EQ(readText(temp.path("project")), "headEMBEDDEDtail");
}

TEST(FileHelpers, CopyingAWindowOntoItsOwnFileLeavesTheFileWhole)
{
    // Replacing a file with a part of itself is never what an extraction
    // means (an embedded file whose target names the project would replace
    // the project), so the copy is refused and the file stays as it was.
    TempFolder temp;
    writeText(temp.path("file"), "HEADERpayload-bytes");
    // The link's target is relative to the folder the link is in, so it names the file next to it.
    ASSERT_EQ(::symlink("file", temp.path("link").c_str()), 0);
    auto file = RefPtr<IReadFile>::adopt(kem::io::createReadFile(temp.wide("file")));
    ASSERT_TRUE(file);
    // Skips the 6 bytes of "HEADER". The window then covers the 13 bytes of "payload-bytes", and
    // the nested one the first 7 of those.
    ASSERT_TRUE(file->seek(6));
    auto window = RefPtr<IReadFile>::adopt(kem::io::createLimitReadFile(u"payload", file.get(), 13));
    auto nested = RefPtr<IReadFile>::adopt(kem::io::createLimitReadFile(u"inner", window.get(), 7));
    // Each of the three sources is tried with each of the three names. The file has to be
    // recognised through one window, through two, and through a link.
    for (IReadFile* source : {window.get(), nested.get(), file.get()})
        for (const char* name : {"file", "./file", "link"})
        {
            EXPECT_FALSE(kem::core::copyReadFileToPath(source, temp.wide(name))) << name;
            EXPECT_EQ(readText(temp.path("file")), "HEADERpayload-bytes") << name;
        }
    EXPECT_EQ(namesIn(temp.path()), (std::set<std::string>{"file", "link"}));
}

TEST(FileHelpers, CopyingOutOfARenamedFileStillRecognisesIt)
{
    // The open file counts, not the name it was opened by.
    TempFolder temp;
    writeText(temp.path("old"), "HEADERpayload-bytes");
    auto file = RefPtr<IReadFile>::adopt(kem::io::createReadFile(temp.wide("old")));
    ASSERT_TRUE(file);
    // Renaming changes the name but not the file behind the open stream, so "new" is now the file
    // being read.
    ASSERT_EQ(::rename(temp.path("old").c_str(), temp.path("new").c_str()), 0);
    EXPECT_FALSE(kem::core::copyReadFileToPath(file.get(), temp.wide("new")));
    EXPECT_EQ(readText(temp.path("new")), "HEADERpayload-bytes");
    // The name it was opened by is free now: copying there is a plain copy.
    EXPECT_TRUE(kem::core::copyReadFileToPath(file.get(), temp.wide("old")));
    // All 19 bytes arrive although nothing rewinds the source after the refusal above.
    EXPECT_EQ(readText(temp.path("old")), "HEADERpayload-bytes");
}

TEST(FileHelpers, ASourceThatEndsBeforeItsSizeIsAFailedCopy)
{
    TempFolder temp;
    writeText(temp.path("source"), "twenty bytes of data");
    writeText(temp.path("kept"), "previous");
    auto source = RefPtr<IReadFile>::adopt(kem::io::createReadFile(temp.wide("source")));
    ASSERT_TRUE(source);
    ASSERT_EQ(source->getSize(), 20);
    // Made before the cut, so the window goes on promising 15 bytes when only 5 are left to read.
    auto window = RefPtr<IReadFile>::adopt(kem::io::createLimitReadFile(u"window", source.get(), 15));
    // Cut behind the stream's back: it still states 20 bytes.
    std::filesystem::resize_file(temp.path("source"), 5);

    auto memory = RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    EXPECT_FALSE(kem::core::copyReadFileToWriteFile(source.get(), memory.get()));
    // The source is cut short directly, the window by way of the file under it. Both must be
    // noticed by comparing what was read with what was promised.
    for (IReadFile* stream : {source.get(), window.get()})
    {
        ASSERT_TRUE(source->seek(0));
        EXPECT_FALSE(kem::core::copyReadFileToPath(stream, temp.wide("target")));
        EXPECT_FALSE(exists(temp.path("target")));
        // Rewound again because the attempt before it may have moved the position, and the second
        // target should meet the same start.
        ASSERT_TRUE(source->seek(0));
        EXPECT_FALSE(kem::core::copyReadFileToPath(stream, temp.wide("kept")));
        // An existing target keeps its old bytes, so the short copy must not have been put in its
        // place.
        EXPECT_EQ(readText(temp.path("kept")), "previous");
    }
    EXPECT_EQ(namesIn(temp.path()), (std::set<std::string>{"kept", "source"}));
}

TEST(FileHelpers, ACopyFromTheMiddleTakesTheRestOfTheSource)
{
    const char bytes[] = "some bytes to copy";
    auto source = RefPtr<IReadFile>::adopt(kem::io::createMemoryReadFile(bytes, 18, "src", false));
    // Skipping "some " leaves 13 bytes. The copy must count these as complete and not demand the
    // full size of 18.
    ASSERT_TRUE(source->seek(5));
    auto target = RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    EXPECT_TRUE(kem::core::copyReadFileToWriteFile(source.get(), target.get()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target->getData()), target->getSize()), "bytes to copy");
}

TEST(FileHelpers, ACopyReplacesOnlyTheBytesOfItsTarget)
{
    TempFolder temp;
    writeText(temp.path("source"), "new bytes");
    writeText(temp.path("restricted"), "old");
    ASSERT_EQ(::chmod(temp.path("restricted").c_str(), 0640), 0);
    writeText(temp.path("real"), "old");
    ASSERT_EQ(::symlink("real", temp.path("link").c_str()), 0);
    // The mask can be read only by setting one, so it is set to a passing value and put back at
    // once.
    const mode_t mask = ::umask(022);
    ::umask(mask);

    EXPECT_TRUE(kem::core::copyFile(temp.wide("source"), temp.wide("restricted")));
    EXPECT_EQ(readText(temp.path("restricted")), "new bytes");
    // The mode must come from the old target: a file created afresh under a mask of 022 would have
    // 0644 instead of 0640.
    EXPECT_EQ(permissions(temp.path("restricted")), 0640u);
    // A link stays a link; the file it names gets the bytes.
    EXPECT_TRUE(kem::core::copyFile(temp.wide("source"), temp.wide("link")));
    EXPECT_EQ(readText(temp.path("real")), "new bytes");
    EXPECT_TRUE(isLink(temp.path("link")));
    // A new file gets the permissions any created file gets.
    EXPECT_TRUE(kem::core::copyFile(temp.wide("source"), temp.wide("fresh")));
    // With a mask of 022 this is 0644. Using the mask that was read keeps the test right under
    // other settings.
    EXPECT_EQ(permissions(temp.path("fresh")), 0666u & ~static_cast<unsigned>(mask));
    EXPECT_EQ(namesIn(temp.path()), (std::set<std::string>{"fresh", "link", "real", "restricted", "source"}));
}

// --- per-user folders ---

TEST(FileHelpers, AppDataFolderIsLoomtraceInTheXdgDataFolder)
{
    TempFolder temp;
    // The "data" folder does not exist yet, so the call has to make both levels.
    ScopedEnv data("XDG_DATA_HOME", temp.path("data"));
    char16_t buffer[kem::core::appDataFolderBufferSize];
    ASSERT_TRUE(kem::core::getAppDataFolder(buffer, false));
    EXPECT_EQ(bufferText(buffer), temp.path("data/Loomtrace/"));
    EXPECT_TRUE(isFolder(temp.path("data/Loomtrace")));
    // Both the folder and the parent made along with it are open to their owner alone.
    EXPECT_EQ(permissions(temp.path("data/Loomtrace")), 0700u);
    EXPECT_EQ(permissions(temp.path("data")), 0700u);
    // Asking again finds the folder that is already there.
    EXPECT_TRUE(kem::core::getAppDataFolder(buffer, false));
}

TEST(FileHelpers, AppDataFolderFallsBackToHomeAndTheCurrentFolder)
{
    TempFolder temp;
    // HOME stays replaced for the whole test, so the fallback lands in the temporary folder and
    // not in the real home. The inner blocks change just the XDG setting.
    ScopedEnv home("HOME", temp.path());
    char16_t buffer[kem::core::appDataFolderBufferSize];
    {
        ScopedEnv unset("XDG_DATA_HOME", std::nullopt);
        ASSERT_TRUE(kem::core::getAppDataFolder(buffer, false));
        EXPECT_EQ(bufferText(buffer), temp.path(".local/share/Loomtrace/"));
    }
    {
        // The XDG rules ignore a relative setting.
        ScopedEnv relative("XDG_DATA_HOME", "relative/data");
        ASSERT_TRUE(kem::core::getAppDataFolder(buffer, false));
        EXPECT_EQ(bufferText(buffer), temp.path(".local/share/Loomtrace/"));
    }
    // With true the answer is the current folder, whatever the environment says.
    ASSERT_TRUE(kem::core::getAppDataFolder(buffer, true));
    EXPECT_EQ(bufferText(buffer), "./");
    EXPECT_FALSE(kem::core::getAppDataFolder(nullptr, false));
}

TEST(FileHelpers, HomeFolderIsHomeOrElseTheAccountsOwn)
{
    // The expected folder comes from the account database, looked up by the effective user. It
    // applies when HOME is unset and also when HOME is a relative path.
    const passwd* account = ::getpwuid(::geteuid());
    ASSERT_TRUE(account && account->pw_dir);
    TempFolder temp;
    {
        ScopedEnv home("HOME", temp.path());
        EXPECT_EQ(narrow(kem::core::getHomeFolder()), temp.path());
    }
    {
        ScopedEnv unset("HOME", std::nullopt);
        EXPECT_EQ(narrow(kem::core::getHomeFolder()), account->pw_dir);
    }
    {
        ScopedEnv relative("HOME", "relative/home");
        EXPECT_EQ(narrow(kem::core::getHomeFolder()), account->pw_dir);
    }
}

TEST(FileHelpers, AppDataFolderFailsWhenItCannotBeMadeOrDoesNotFit)
{
    TempFolder temp;
    char16_t buffer[kem::core::appDataFolderBufferSize];
    {
        ::mkdir(temp.path("data").c_str(), 0700);
        // A regular file has the name that the folder needs, so the folder cannot be made.
        writeText(temp.path("data/Loomtrace"), "a file in the way");
        ScopedEnv data("XDG_DATA_HOME", temp.path("data"));
        // Filled beforehand, so the check below shows that a failure empties the text instead of
        // leaving an old path for the caller to use.
        buffer[0] = u'x';
        EXPECT_FALSE(kem::core::getAppDataFolder(buffer, false));
        EXPECT_EQ(buffer[0], u'\0');
    }
    {
        // A folder name longer than the buffer: made, but not reported cut short.
        std::string deep = temp.path(std::string(250, 'd'));
        // Five names of 250 characters and four slashes come to 1254 characters below the
        // temporary folder. Each name alone is short enough for the file system, so the folders
        // can be made and only the buffer is too small.
        for (int i = 0; i < 4; ++i)
            deep += "/" + std::string(250, 'd');
        ScopedEnv data("XDG_DATA_HOME", deep);
        EXPECT_FALSE(kem::core::getAppDataFolder(buffer, false));
        EXPECT_EQ(buffer[0], u'\0');
    }
}

TEST(FileHelpers, TempPathIsAPrivateFolderInTheXdgCache)
{
    TempFolder temp;
    ScopedEnv cache("XDG_CACHE_HOME", temp.path("cache"));
    char16_t buffer[2048];
    const u32 length = kem::core::getTempPath(2048, buffer);
    const std::string expected = temp.path("cache/quillfold/");
    EXPECT_EQ(bufferText(buffer), expected);
    // The returned length leaves out the terminating zero but includes the trailing slash.
    EXPECT_EQ(length, expected.size());
    EXPECT_TRUE(isFolder(temp.path("cache/quillfold")));
    EXPECT_EQ(permissions(temp.path("cache/quillfold")), 0700u);
    EXPECT_EQ(permissions(temp.path("cache")), 0700u);
}

TEST(FileHelpers, TempPathUsesTheHomeCacheWithoutXdgSetting)
{
    TempFolder temp;
    ScopedEnv home("HOME", temp.path());
    // An empty optional removes the variable for the length of the test, which leaves HOME as the
    // source of the path.
    ScopedEnv cache("XDG_CACHE_HOME", std::nullopt);
    char16_t buffer[2048];
    EXPECT_GT(kem::core::getTempPath(2048, buffer), 0u);
    EXPECT_EQ(bufferText(buffer), temp.path(".cache/quillfold/"));
}

// The folder is made first and opened up with chmod afterwards, because the mode given to mkdir is
// reduced by the umask: under 022 a mode of 0777 would become 0755. getTempPath must bring the
// existing folder back to 0700.
TEST(FileHelpers, TempPathClosesAWidelyOpenFolder)
{
    TempFolder temp;
    ::mkdir(temp.path("cache").c_str(), 0700);
    ::mkdir(temp.path("cache/quillfold").c_str(), 0700);
    ::chmod(temp.path("cache/quillfold").c_str(), 0777);
    ScopedEnv cache("XDG_CACHE_HOME", temp.path("cache"));
    char16_t buffer[2048];
    EXPECT_GT(kem::core::getTempPath(2048, buffer), 0u);
    EXPECT_EQ(permissions(temp.path("cache/quillfold")), 0700u);
}

TEST(FileHelpers, TempPathRefusesAFolderThatIsNotReallyOurs)
{
    TempFolder temp;
    ::mkdir(temp.path("elsewhere").c_str(), 0700);
    ::mkdir(temp.path("linked").c_str(), 0700);
    ASSERT_EQ(::symlink(temp.path("elsewhere").c_str(), temp.path("linked/quillfold").c_str()), 0);
    ::mkdir(temp.path("file").c_str(), 0700);
    writeText(temp.path("file/quillfold"), "");
    // In "linked" the name is a link to a folder elsewhere, and in "file" it is a regular file.
    // The link is refused although it leads to a folder with the right owner and mode, so the
    // check must look at the link itself.
    const std::string cases[] = {"linked", "file"};
    for (const auto& folder : cases)
    {
        ScopedEnv cache("XDG_CACHE_HOME", temp.path(folder));
        char16_t buffer[2048] = {u'x'};
        EXPECT_EQ(kem::core::getTempPath(2048, buffer), 0u) << folder;
        EXPECT_EQ(buffer[0], u'\0') << folder;
    }
}

TEST(FileHelpers, TempPathRefusesAFolderOfAnotherUser)
{
    // Changing a file's owner needs root rights on Linux, so other users skip the test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    TempFolder temp;
    ::mkdir(temp.path("cache").c_str(), 0700);
    ::mkdir(temp.path("cache/quillfold").c_str(), 0700);
    // The mode is already 0700, so the owner is the one thing left to refuse.
    ASSERT_EQ(::chown(temp.path("cache/quillfold").c_str(), 12345, 12345), 0);
    ScopedEnv cache("XDG_CACHE_HOME", temp.path("cache"));
    char16_t buffer[2048];
    EXPECT_EQ(kem::core::getTempPath(2048, buffer), 0u);
}

TEST(FileHelpers, TempPathIsBoundedByTheCallersBuffer)
{
    TempFolder temp;
    ScopedEnv cache("XDG_CACHE_HOME", temp.path("cache"));
    const std::string expected = temp.path("cache/quillfold/");
    char16_t buffer[2048];
    // The size counts the terminating zero: a path of n characters needs n + 1 units. One less
    // must give 0 and an empty text, not a path cut short.
    const u32 exact = static_cast<u32>(expected.size()) + 1;
    EXPECT_EQ(kem::core::getTempPath(exact, buffer), expected.size());
    buffer[0] = u'x';
    EXPECT_EQ(kem::core::getTempPath(exact - 1, buffer), 0u);
    EXPECT_EQ(buffer[0], u'\0');
    // With a size of 0 there is no room even for the terminating zero.
    EXPECT_EQ(kem::core::getTempPath(0, buffer), 0u);
    EXPECT_EQ(kem::core::getTempPath(2048, nullptr), 0u);
}

TEST(ReplacementFile, CommitWritesWhatTheStreamStillHoldsAndFailsWhenItCannot)
{
    // Bytes a writer left in the stream's buffer go out when the commit
    // closes it; a close that cannot write them fails the commit, synced or
    // not, and the target keeps its old bytes.
    TempFolder temp;
    writeText(temp.path("target"), "previous");
    const std::string bytes(1000, 'n');
    // The writer is released when the lambda returns, while the replacement keeps the stream. The
    // bytes have been accepted by then but need not have reached the disk.
    auto writeUnflushed = [&](kem::platform::ReplacementFile& replacement)
    {
        auto writer = RefPtr<IWriteFile>::adopt(new kem::io::CWriteFile(replacement.stream(), temp.wide("target")));
        return writer->write(bytes.data(), static_cast<u32>(bytes.size()));
    };
    for (bool synced : {false, true})
    {
        kem::platform::ReplacementFile replacement(temp.wide("target"));
        ASSERT_TRUE(replacement.isOpen());
        EXPECT_EQ(writeUnflushed(replacement), 1000);
        // Set only after the write has been accepted, so that the failure falls into the commit:
        // 1000 bytes are waiting and 100 are allowed. Declared after the replacement, the limit
        // also ends before the replacement is destroyed.
        filetest::ScopedFileSizeLimit limit(100);
        EXPECT_FALSE(replacement.commit(synced)) << synced;
    }
    EXPECT_EQ(readText(temp.path("target")), "previous");
    // The replacements were destroyed at the end of each pass, and their scratch files must have
    // gone with them.
    EXPECT_EQ(namesIn(temp.path()), (std::set<std::string>{"target"}));

    kem::platform::ReplacementFile replacement(temp.wide("target"));
    EXPECT_EQ(writeUnflushed(replacement), 1000);
    EXPECT_TRUE(replacement.commit(true));
    EXPECT_EQ(readText(temp.path("target")), bytes);
    // A replacement can be committed once. A second call fails and does not report the earlier
    // success again.
    EXPECT_FALSE(replacement.commit(true));
}

namespace
{
// Starts a replacement of the target in a child that is killed while writing;
// true once the child is gone.
bool killReplacementOf(const stringw& target)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        kem::platform::ReplacementFile killed(target);
        // An ordinary exit is not death by a signal, so the caller gets false. _exit also keeps
        // the child from running the exit handlers and flushing the output buffers it inherited
        // from the test program.
        if (!killed.isOpen())
            ::_exit(1);
        std::fputs("partly written", killed.stream());
        // Flushed so that the scratch file really holds part of the text. SIGKILL cannot be caught
        // and runs no destructors, so the file stays behind.
        std::fflush(killed.stream());
        ::raise(SIGKILL);
    }
    int status = 0;
    // A failed fork gives -1 and so false. Waiting for the child matters because the system gives
    // up a process's file locks when it ends, so the scratch file is truly abandoned when this
    // returns.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}
} // namespace

TEST(ReplacementFile, CleanUpRemovesOnlyScratchFilesOfKilledReplacementsOfTheTarget)
{
    TempFolder temp;
    writeText(temp.path("site.qfdd"), "old");
    writeText(temp.path("outside"), "precious");
    // Replacements killed before their commit: of the target, and of another
    // file in the folder.
    for (const char* target : {"site.qfdd", "site.qfdd", "other.qfdd"})
        ASSERT_TRUE(killReplacementOf(temp.wide(target))) << target;
    std::set<std::string> abandoned;
    std::set<std::string> otherProject;
    // The scratch names contain random parts, so they are told apart by their start: a dot, the
    // target's name and ".quillfold-". Calling rfind with position 0 tests for a prefix.
    for (const std::string& name : namesIn(temp.path()))
        if (name.rfind(".site.qfdd.quillfold-", 0) == 0)
            abandoned.insert(name);
        else if (name.rfind(".other.qfdd.quillfold-", 0) == 0)
            otherProject.insert(name);
    ASSERT_EQ(abandoned.size(), 2u);
    ASSERT_EQ(otherProject.size(), 1u);

    // Names of the target's pattern that are not its scratch files.
    ASSERT_EQ(::symlink("outside", temp.path(".site.qfdd.quillfold-linkLINK0000.tmp").c_str()), 0);
    // A hard link is a regular file with a fitting name, but it shares its contents with
    // "outside". This entry, the link, the folder and the pipe all have a middle part of twelve
    // characters, so the name alone cannot rule them out.
    ASSERT_EQ(::link(temp.path("outside").c_str(), temp.path(".site.qfdd.quillfold-hardHARD0000.tmp").c_str()), 0);
    ASSERT_EQ(::mkdir(temp.path(".site.qfdd.quillfold-folderFOLDER.tmp").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(temp.path(".site.qfdd.quillfold-pipePIPE0000.tmp").c_str(), 0600), 0);
    // These three are regular files ruled out by name: the middle part is too short, something
    // follows ".tmp", or the leading dot is missing.
    writeText(temp.path(".site.qfdd.quillfold-short.tmp"), "not ours");
    writeText(temp.path(".site.qfdd.quillfold-abcdefghijkl.tmp.bak"), "not ours");
    writeText(temp.path("site.qfdd.quillfold-abcdefghijkl.tmp"), "not ours");
    // A replacement still being written, by this process as by another one.
    kem::platform::ReplacementFile running(temp.wide("site.qfdd"));
    ASSERT_TRUE(running.isOpen());
    std::fputs("new", running.stream());
    // Taken after the running replacement was opened, so its scratch file is among the names that
    // must survive.
    const std::set<std::string> before = namesIn(temp.path());

    kem::platform::removeAbandonedScratchFiles(temp.wide("site.qfdd"));
    // Only the two abandoned files of this target may go. The one left by the other project has to
    // stay for now.
    std::set<std::string> expected = before;
    for (const std::string& name : abandoned)
        expected.erase(name);
    EXPECT_EQ(namesIn(temp.path()), expected);
    EXPECT_EQ(readText(temp.path("outside")), "precious");

    // The commit needs its scratch file, so its success shows that the clean-up left the running
    // replacement intact.
    EXPECT_TRUE(running.commit(true));
    EXPECT_EQ(readText(temp.path("site.qfdd")), "new");
    // A link to the target leads the clean-up to the folder of the file it names.
    ASSERT_EQ(::mkdir(temp.path("elsewhere").c_str(), 0700), 0);
    // Relative to the folder "elsewhere", this leads back up to the other project's file.
    ASSERT_EQ(::symlink("../other.qfdd", temp.path("elsewhere/link.qfdd").c_str()), 0);
    // The killed replacement never got as far as its commit, so the link would have no file to
    // lead to without this.
    writeText(temp.path("other.qfdd"), "other");
    kem::platform::removeAbandonedScratchFiles(temp.wide("elsewhere/link.qfdd"));
    for (const std::string& name : otherProject)
        EXPECT_FALSE(exists(temp.path(name))) << name;
}

TEST(ReplacementFile, ACleanUpMeanwhileNeverTakesTheScratchFileOfASaveBeingMade)
{
    // Opening a project cleans up while another program (or this one) may be
    // saving it: a clean-up that met a scratch file just made, before its
    // writer locked it, removed it, and the save's commit then failed. Run
    // side by side often enough, that happened in about one save of two
    // hundred, and in one of a few thousand in a build with sanitizers.
    TempFolder temp;
    writeText(temp.path("site.qfdd"), "old");
    const stringw target = temp.wide("site.qfdd");
    // Read by both threads while this one writes it at the end, so it has to be atomic.
    std::atomic<bool> saving{true};
    const auto openAgainAndAgain = [&]
    {
        while (saving)
            kem::platform::removeAbandonedScratchFiles(target);
    };
    std::thread opening(openAgainAndAgain);
    std::thread openingToo(openAgainAndAgain);
    // Failures are counted and checked after the joins. An assertion that left the test early
    // would destroy threads that are still running, and that ends the whole program.
    int failed = 0;
    constexpr int saves = 10000;
    for (int i = 0; i < saves; ++i)
    {
        kem::platform::ReplacementFile replacement(target);
        if (replacement.isOpen())
            std::fprintf(replacement.stream(), "save %d", i);
        // A replacement that did not open counts as failed without a commit being tried.
        if (!replacement.isOpen() || !replacement.commit(false))
            ++failed;
    }
    // Must come before the joins, as the threads loop until they see it.
    saving = false;
    opening.join();
    openingToo.join();
    EXPECT_EQ(failed, 0) << "of " << saves;
    // Saves are numbered from 0, so the last of 10000 leaves "save 9999".
    EXPECT_EQ(readText(temp.path("site.qfdd")), "save " + std::to_string(saves - 1));
    EXPECT_EQ(namesIn(temp.path()), (std::set<std::string>{"site.qfdd"}));
}

TEST(ReplacementFile, ATargetOfTheLongestNameHasItsScratchFilesCleanedUpToo)
{
    // The scratch name holds the target's name cut to fit the system's limit.
    TempFolder temp;
    // 255 bytes is the longest name that common Linux file systems accept. The leading dot,
    // ".quillfold-", twelve characters and ".tmp" would add 28 more, so the full name cannot fit
    // into the scratch name.
    const std::string name(255, 'n');
    writeText(temp.path(name), "old");
    ASSERT_TRUE(killReplacementOf(temp.wide(name)));
    // The target and one scratch file. Without this check the clean-up could pass with nothing to
    // remove.
    ASSERT_EQ(namesIn(temp.path()).size(), 2u);
    kem::platform::removeAbandonedScratchFiles(temp.wide(name));
    EXPECT_EQ(namesIn(temp.path()), (std::set<std::string>{name}));

    // A normal save must work with such a name as well, and the result has to land under the full
    // name and not the cut one.
    kem::platform::ReplacementFile replacement(temp.wide(name));
    ASSERT_TRUE(replacement.isOpen());
    std::fputs("new", replacement.stream());
    EXPECT_TRUE(replacement.commit());
    EXPECT_EQ(readText(temp.path(name)), "new");
}

} // namespace filehelperstest
