/*
 * Checks that writing, copying and making folders below a site folder stays inside it, even when
 * symbolic links there point elsewhere. The path rule is tested on plain strings; the other tests
 * build a fresh SiteAndOutside, call a function and then look at the disk. Both the result and the
 * files matter, since a call could report failure after it had already changed something outside.
 */
#include "core/files/FilesBelowFolder.h"

#include "core/IReferenceCounted.h"
#include "core/files/IWriteFile.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace filesbelowfoldertest
{
using filetest::readText;
using filetest::writeText;
using kem::core::stringw;

namespace
{
stringw wide(const std::string& text)
{
    return stringw(text.c_str());
}

// A site folder with a folder beside it that writes must never reach.
struct SiteAndOutside
{
    // Folders come first, because the secret file and the links need an existing parent.
    SiteAndOutside()
    {
        std::filesystem::create_directories(folder.path("site/news"));
        std::filesystem::create_directories(folder.path("outside"));
        writeText(folder.path("outside/secret.txt"), "secret");
        // Links someone planted inside the site.
        std::filesystem::create_directory_symlink(folder.path("outside"), folder.path("site/linked"));
        // index.html is a link at the end of a path, linked is one in the middle. Checking only
        // the last part of linked/secret.txt would miss the second kind.
        std::filesystem::create_symlink(folder.path("outside/secret.txt"), folder.path("site/index.html"));
    }
    stringw site() const { return folder.wide("site") + u"/"; }

    filetest::TempFolder folder;
};

// False means the file could not be opened, took fewer bytes than asked or failed to flush. The
// reference is dropped on return, before callers read the text back.
bool writeThrough(const stringw& site, const char16_t* relativePath, const char* text)
{
    kem::RefPtr<kem::io::IWriteFile> file =
        kem::RefPtr<kem::io::IWriteFile>::adopt(kem::io::createWriteFileBelow(site, stringw(relativePath)));
    if (!file)
        return false;
    const auto size = static_cast<kem::u32>(std::char_traits<char>::length(text));
    return file->write(text, size) == static_cast<kem::s32>(size) && file->flush();
}
} // namespace

TEST(FilesBelowFolder, PathsThatCouldLeaveTheFolderAreRefused)
{
    // Parts made only of dots are refused, while dots within a name pass, as in a..b.html and
    // .htaccess. Empty parts fail too: a//b.html has one in the middle, a/ one at its end.
    // a/../../x.html goes down one level and up two, which ends beside the folder.
    const char16_t* refused[] = {u"",          u"/etc/passwd", u"../x.html", u"a/../../x.html", u".",        u"...",
                                 u"a//b.html", u"a/./b",       u"a/",        u"..\\x.html",     u"a\\b.html"};
    for (const char16_t* path : refused)
        EXPECT_FALSE(kem::core::isPathBelowFolder(stringw(path))) << filetest::narrow(stringw(path));
    const char16_t* accepted[] = {u"index.html", u"news/a.html", u"qfd_images/my_holiday.jpg", u".htaccess",
                                  u"a..b.html"};
    for (const char16_t* path : accepted)
        EXPECT_TRUE(kem::core::isPathBelowFolder(stringw(path))) << filetest::narrow(stringw(path));
}

TEST(FilesBelowFolder, FileIsWrittenAtItsPathAndNamedByIt)
{
    SiteAndOutside s;
    kem::RefPtr<kem::io::IWriteFile> file =
        kem::RefPtr<kem::io::IWriteFile>::adopt(kem::io::createWriteFileBelow(s.site(), stringw(u"news/a.html")));
    ASSERT_TRUE(file);
    EXPECT_EQ(filetest::narrow(stringw(file->getFileNameW())), s.folder.path("site/news/a.html"));
    file->write("<p>", 3);
    // Nothing here calls flush(), so the file has to be released before its text is read back.
    file.reset();
    EXPECT_EQ(readText(s.folder.path("site/news/a.html")), "<p>");

    // An existing file is emptied, not appended to.
    EXPECT_TRUE(writeThrough(s.site(), u"news/a.html", "new"));
    EXPECT_EQ(readText(s.folder.path("site/news/a.html")), "new");
}

TEST(FilesBelowFolder, LinksBelowTheFolderAreNeverWrittenThrough)
{
    SiteAndOutside s;
    EXPECT_FALSE(writeThrough(s.site(), u"index.html", "overwritten"));
    EXPECT_FALSE(writeThrough(s.site(), u"linked/secret.txt", "overwritten"));
    EXPECT_FALSE(writeThrough(s.site(), u"linked/new.txt", "new"));
    EXPECT_FALSE(kem::core::createDirectoriesBelow(s.site(), stringw(u"linked/deeper")));
    EXPECT_FALSE(
        kem::core::copyFileBelow(wide(s.folder.path("outside/secret.txt")), s.site(), stringw(u"linked/copy.txt")));
    // A refused call must leave no trace either: just opening the target for writing could already
    // have emptied secret.txt.
    EXPECT_EQ(readText(s.folder.path("outside/secret.txt")), "secret");
    EXPECT_FALSE(std::filesystem::exists(s.folder.path("outside/new.txt")));
    EXPECT_FALSE(std::filesystem::exists(s.folder.path("outside/deeper")));
    EXPECT_FALSE(std::filesystem::exists(s.folder.path("outside/copy.txt")));
}

TEST(FilesBelowFolder, TheFolderItselfMayBeALink)
{
    SiteAndOutside s;
    // Links are refused below the given folder, not at the folder itself, so writing through
    // chosen/ lands in site/news.
    std::filesystem::create_directory_symlink(s.folder.path("site"), s.folder.path("chosen"));
    EXPECT_TRUE(writeThrough(s.folder.wide("chosen/"), u"news/b.html", "b"));
    EXPECT_EQ(readText(s.folder.path("site/news/b.html")), "b");
}

TEST(FilesBelowFolder, CopyReplacesALinkAtTheTargetInsteadOfFollowingIt)
{
    SiteAndOutside s;
    writeText(s.folder.path("page.html"), "page");
    // writeThrough() refuses this same path. The copy instead puts a regular file where the link
    // was, so the link's old target keeps its text.
    ASSERT_TRUE(kem::core::copyFileBelow(s.folder.wide("page.html"), s.site(), stringw(u"index.html")));
    EXPECT_FALSE(std::filesystem::is_symlink(s.folder.path("site/index.html")));
    EXPECT_EQ(readText(s.folder.path("site/index.html")), "page");
    EXPECT_EQ(readText(s.folder.path("outside/secret.txt")), "secret");
}

TEST(FilesBelowFolder, FailedCopyLeavesTheTargetAndNoScratchFile)
{
    SiteAndOutside s;
    writeText(s.folder.path("site/news/a.jpg"), "old");
    EXPECT_FALSE(kem::core::copyFileBelow(s.folder.wide("missing.jpg"), s.site(), stringw(u"news/a.jpg")));
    EXPECT_FALSE(kem::core::copyFileBelow(s.folder.wide("outside/secret.txt"), s.site(), stringw(u"news")));
    EXPECT_FALSE(kem::core::copyFileBelow(s.folder.wide("outside/secret.txt"), s.site(), stringw(u"none/a.jpg")));
    EXPECT_EQ(readText(s.folder.path("site/news/a.jpg")), "old");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(s.folder.path("site/news")))
        ++entries;
    // Only a.jpg may be there; a temporary file left by a failed copy would raise the count.
    EXPECT_EQ(entries, 1);
}

TEST(FilesBelowFolder, CopyOntoItselfKeepsTheBytes)
{
    SiteAndOutside s;
    writeText(s.folder.path("site/news/a.jpg"), "picture bytes");
    // Source and target are the same file, so emptying the target before reading the source would
    // lose the bytes.
    ASSERT_TRUE(kem::core::copyFileBelow(s.folder.wide("site/news/a.jpg"), s.site(), stringw(u"news/a.jpg")));
    EXPECT_EQ(readText(s.folder.path("site/news/a.jpg")), "picture bytes");
}

TEST(FilesBelowFolder, FoldersAreMadeLevelByLevel)
{
    SiteAndOutside s;
    EXPECT_TRUE(kem::core::createDirectoriesBelow(s.site(), stringw(u"a/b/c")));
    EXPECT_TRUE(std::filesystem::is_directory(s.folder.path("site/a/b/c")));
    EXPECT_TRUE(kem::core::createDirectoriesBelow(s.site(), stringw(u"a/b"))); // already there
    writeText(s.folder.path("site/file"), "");
    EXPECT_FALSE(kem::core::createDirectoriesBelow(s.site(), stringw(u"file/x")));
}

TEST(FilesBelowFolder, BytesFromMemoryReplaceTheFileWhole)
{
    SiteAndOutside s;
    const char script[] = "var a = 1;\n";
    // sizeof counts the closing NUL, so 12 - 1 = 11 bytes are written.
    ASSERT_TRUE(kem::core::writeFileBelow(script, sizeof(script) - 1, s.site(), stringw(u"news/a.js")));
    EXPECT_EQ(readText(s.folder.path("site/news/a.js")), script);
    ASSERT_TRUE(kem::core::writeFileBelow("", 0, s.site(), stringw(u"news/a.js")));
    EXPECT_EQ(readText(s.folder.path("site/news/a.js")), "");
}

} // namespace filesbelowfoldertest
