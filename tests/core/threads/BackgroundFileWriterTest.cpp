#include "core/threads/BackgroundFileWriter.h"

#include "../support/FileTestSupport.h"
#include "core/files/IWriteFile.h"
#include "core/platform/kemConfinedOutputFile.h"
#include "core/platform/kemOpenFoldersBelow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace backgroundfilewritertest
{
using kem::io::BackgroundFileWriter;
using kem::io::IWriteFile;

namespace
{
// Writes text into a stream of writer's for folder/relativePath and drops it.
void writeThrough(BackgroundFileWriter& writer, const kem::core::stringw& folder, const char16_t* relativePath,
                  const std::string& text, kem::s32 seekTo = -1)
{
    IWriteFile* file = writer.createFile(folder, kem::core::stringw(relativePath));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->write(text.data(), static_cast<kem::u32>(text.size())), static_cast<kem::s32>(text.size()));
    if (seekTo >= 0)
    {
        EXPECT_TRUE(file->seek(seekTo));
        EXPECT_EQ(file->write("#", 1), 1);
    }
    file->drop();
}
} // namespace

// Every file handed over reaches the disk whole, written as it was made; one
// that cannot be made there (its folder is missing, or it would go through a
// link) is refused at once.
TEST(BackgroundFileWriter, WritesEveryFileAndRefusesOneItCannotMake)
{
    filetest::TempFolder folder;
    std::filesystem::create_directories(folder.path("site/news"));
    std::filesystem::create_directories(folder.path("outside"));
    std::filesystem::create_directory_symlink(folder.path("outside"), folder.path("site/linked"));
    const kem::core::stringw site = folder.wide("site/");

    BackgroundFileWriter writer;
    EXPECT_EQ(writer.createFile(site, kem::core::stringw(u"missing/a.html")), nullptr);
    EXPECT_EQ(writer.createFile(site, kem::core::stringw(u"linked/b.html")), nullptr);
    std::string large(300000, 'x');
    writeThrough(writer, site, u"index.html", "<p>home</p>");
    writeThrough(writer, site, u"news/large.html", large, 5);
    writeThrough(writer, site, u"news/empty.css", "");
    // Made at once, before its bytes are written.
    EXPECT_TRUE(std::filesystem::exists(folder.path("site/index.html")));

    EXPECT_TRUE(writer.finish().empty());
    EXPECT_EQ(filetest::readText(folder.path("site/index.html")), "<p>home</p>");
    large[5] = '#';
    EXPECT_EQ(filetest::readText(folder.path("site/news/large.html")), large);
    EXPECT_EQ(std::filesystem::file_size(folder.path("site/news/empty.css")), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path("outside")));
}

// Files opened ahead, by folders of their own (on another thread, say), are
// filled as those the writer opens: one made new, one there to be replaced,
// and one handed out before, opened again since the earlier bytes took its
// place. One made ahead and left unused is gone again, however it is let go.
TEST(BackgroundFileWriter, FilesOpenedAheadAreFilledAndThoseLeftUnusedAreGone)
{
    filetest::TempFolder folder;
    std::filesystem::create_directories(folder.path("site/news"));
    filetest::writeText(folder.path("site/old.html"), "old");
    const kem::core::stringw site = folder.wide("site/");
    kem::platform::OpenFoldersBelow ahead(site, 2);

    BackgroundFileWriter writer;
    writeThrough(writer, site, u"twice.html", "first");
    const auto fill = [&](const char16_t* relativePath, const std::string& text)
    {
        kem::platform::ConfinedOutputFile opened = ahead.openOutputFile(kem::core::stringw(relativePath));
        ASSERT_TRUE(opened.isOpen());
        IWriteFile* file = writer.createFile(site, kem::core::stringw(relativePath), std::move(opened));
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->write(text.data(), static_cast<kem::u32>(text.size())), static_cast<kem::s32>(text.size()));
        file->drop();
    };
    fill(u"news/new.html", "new");
    fill(u"old.html", "replaced");
    fill(u"twice.html", "second");
    {
        kem::platform::ConfinedOutputFile dropped = ahead.openOutputFile(kem::core::stringw(u"news/dropped.html"));
        kem::platform::ConfinedOutputFile reassigned = ahead.openOutputFile(kem::core::stringw(u"news/reassigned.html"));
        EXPECT_TRUE(dropped.isOpen() && reassigned.isOpen());
        EXPECT_TRUE(std::filesystem::exists(folder.path("site/news/reassigned.html")));
        reassigned = kem::platform::ConfinedOutputFile();
        EXPECT_FALSE(std::filesystem::exists(folder.path("site/news/reassigned.html")));
    }
    EXPECT_TRUE(writer.finish().empty());
    EXPECT_EQ(filetest::readText(folder.path("site/news/new.html")), "new");
    EXPECT_EQ(filetest::readText(folder.path("site/old.html")), "replaced");
    EXPECT_EQ(filetest::readText(folder.path("site/twice.html")), "second");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path("site/news")),
                            std::filesystem::directory_iterator()),
              1);
}

// A path handed out again is written as if the earlier file had been written
// first: it holds the later bytes alone.
TEST(BackgroundFileWriter, APathHandedOutAgainHoldsTheLaterBytesAlone)
{
    filetest::TempFolder folder;
    const kem::core::stringw root = folder.wide("") + u"/";
    BackgroundFileWriter writer;
    writeThrough(writer, root, u"page.html", std::string(5000, 'a'));
    writeThrough(writer, root, u"page.html", "short");
    EXPECT_TRUE(writer.finish().empty());
    EXPECT_EQ(filetest::readText(folder.path("page.html")), "short");
}

// A seek past the end grows the file only by what is written there, the gap
// in zeros, as on disk.
TEST(BackgroundFileWriter, SeekingPastTheEndGrowsOnlyByWhatIsWritten)
{
    filetest::TempFolder folder;
    const kem::core::stringw root = folder.wide("") + u"/";
    BackgroundFileWriter writer;
    IWriteFile* gap = writer.createFile(root, kem::core::stringw(u"gap.bin"));
    ASSERT_NE(gap, nullptr);
    gap->write("ab", 2);
    EXPECT_TRUE(gap->seek(4));
    gap->write("c", 1);
    EXPECT_TRUE(gap->seek(10));
    EXPECT_EQ(gap->getPos(), 10);
    gap->drop();
    EXPECT_TRUE(writer.finish().empty());
    EXPECT_EQ(filetest::readText(folder.path("gap.bin")), std::string("ab\0\0c", 5));
}

// A file that refuses bytes part way (here: larger than the process may
// write) is told by finish, once, in the order handed over, and leaves no
// cut-short file behind: a new one is gone, one that was there keeps its
// old bytes.
TEST(BackgroundFileWriter, TellsAFileCutShortAndLeavesNoPartOfIt)
{
    filetest::TempFolder folder;
    filetest::writeText(folder.path("old.html"), "old");
    const kem::core::stringw root = folder.wide("") + u"/";
    BackgroundFileWriter writer;
    {
        filetest::ScopedFileSizeLimit limit(1000);
        writeThrough(writer, root, u"small.html", std::string(100, 's'));
        writeThrough(writer, root, u"large.html", std::string(5000, 'l'));
        writeThrough(writer, root, u"old.html", std::string(7000, 'n'));
        writeThrough(writer, root, u"larger.html", std::string(9000, 'l'));
        writer.wait();
    }
    const std::vector<kem::core::stringw> failures = writer.finish();
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0], folder.wide("large.html"));
    EXPECT_EQ(failures[1], folder.wide("old.html"));
    EXPECT_EQ(failures[2], folder.wide("larger.html"));
    EXPECT_TRUE(writer.finish().empty());
    EXPECT_EQ(filetest::readText(folder.path("small.html")), std::string(100, 's'));
    EXPECT_EQ(filetest::readText(folder.path("old.html")), "old");
    EXPECT_EQ(filetest::listFolder(folder.path("")), (std::vector<std::string>{"old.html", "small.html"}));
}

// More files than the writer keeps queued, and a stream still held when the
// writer goes: every one is written.
TEST(BackgroundFileWriter, WritesManyFilesAndOneThatOutlivesIt)
{
    filetest::TempFolder folder;
    const kem::core::stringw root = folder.wide("") + u"/";
    IWriteFile* late = nullptr;
    {
        BackgroundFileWriter writer;
        for (int i = 0; i < 1000; ++i)
            writeThrough(
                writer, root,
                (u"f" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + kem::core::stringw(i).c_str())
                    .c_str(),
                std::to_string(i));
        late = writer.createFile(root, kem::core::stringw(u"late.html"));
        ASSERT_NE(late, nullptr);
        late->write("late", 4);
        EXPECT_TRUE(writer.finish().empty());
    }
    late->drop();
    EXPECT_EQ(filetest::readText(folder.path("late.html")), "late");
    for (int i = 0; i < 1000; i += 97)
    {
        const std::string name = "f" + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i);
        EXPECT_EQ(filetest::readText(folder.path(name)), std::to_string(i)) << name;
    }
}

// What is at a file's path already: a file takes the new bytes once they
// are all written; a link, a pipe or a folder is refused at once and left as it is.
TEST(BackgroundFileWriter, TakesOnlyARegularFileThatIsThereAlready)
{
    // Looked for before one is made, and, after a file that was made new,
    // made at once and looked for when that fails: the same either way.
    for (const bool afterANewFile : {false, true})
    {
        filetest::TempFolder folder;
        std::filesystem::create_directories(folder.path("site/news"));
        std::filesystem::create_directories(folder.path("outside"));
        filetest::writeText(folder.path("outside/secret.txt"), "secret");
        filetest::writeText(folder.path("site/news/old.html"), std::string(100, 'o'));
        std::filesystem::create_symlink(folder.path("outside/secret.txt"), folder.path("site/news/linked.html"));
        ASSERT_EQ(::mkfifo(folder.path("site/news/pipe.html").c_str(), 0666), 0);
        std::filesystem::create_directories(folder.path("site/news/folder.html"));
        const kem::core::stringw site = folder.wide("site/");

        // Held open across the replacement: the new bytes come as a file of
        // their own that takes the old one's place, never written over it.
        std::ifstream heldOpen(folder.path("site/news/old.html"), std::ios::binary);
        ASSERT_TRUE(heldOpen);

        BackgroundFileWriter writer;
        std::vector<std::string> listed{"folder.html", "linked.html", "old.html", "pipe.html"};
        const auto afterNew = [&]
        {
            if (!afterANewFile)
                return;
            const std::string name = "new" + std::to_string(listed.size()) + ".html";
            const kem::core::stringw path(("news/" + name).c_str());
            writeThrough(writer, site, path.c_str(), "fresh");
            listed.push_back(name);
        };
        afterNew();
        writeThrough(writer, site, u"news/old.html", "new");
        for (const char16_t* refused : {u"news/linked.html", u"news/pipe.html", u"news/folder.html"})
        {
            afterNew();
            EXPECT_EQ(writer.createFile(site, kem::core::stringw(refused)), nullptr)
                << filetest::narrow(kem::core::stringw(refused)) << (afterANewFile ? " after a new file" : "");
        }
        EXPECT_TRUE(writer.finish().empty());
        EXPECT_EQ(filetest::readText(folder.path("site/news/old.html")), "new");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(heldOpen), {}), std::string(100, 'o'));
        // Nothing of the replacement is left beside it.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(filetest::listFolder(folder.path("site/news")), listed);
        EXPECT_EQ(filetest::readText(folder.path("outside/secret.txt")), "secret");
        EXPECT_TRUE(std::filesystem::is_fifo(folder.path("site/news/pipe.html")));
        EXPECT_TRUE(std::filesystem::is_empty(folder.path("site/news/folder.html")));
    }
}

// A file already there that holds exactly the new bytes is left as it is,
// the same file with its own permissions; one that differs in any byte or
// in length takes the new bytes as a file of its own, with the old one's
// permissions, and a reader that held the old one keeps its bytes. So it is
// whether the file is compared when it is written or when it was opened
// ahead, and there also when other bytes than those compared are written,
// or when someone else changed the file after it was compared.
TEST(BackgroundFileWriter, LeavesAFileThatHoldsTheNewBytesAndReplacesOneThatDiffers)
{
    const std::string page(40000, 'p');
    std::string lastByteChanged = page;
    lastByteChanged.back() = 'q';
    struct SCase
    {
        const char* name;
        std::string old;
        std::string written;
        // What is compared ahead, when not what is written.
        std::optional<std::string> comparedAhead = std::nullopt;
        // Put in the old file's place by someone else once it is compared
        // ahead.
        std::optional<std::string> changedMeanwhile = std::nullopt;
    };
    const SCase cases[] = {
        {"the same bytes", "<p>home</p>", "<p>home</p>"},
        {"the same bytes, more than are read at once", page, page},
        {"both empty", "", ""},
        {"one byte changed", "<p>home</p>", "<p>Home</p>"},
        {"the last of many bytes changed", page, lastByteChanged},
        {"longer", "<p>home</p>", "<p>home</p>\n"},
        {"shorter", "<p>home</p>", "<p>home</p"},
        {"emptied", "<p>home</p>", ""},
        {"filled", "", "<p>home</p>"},
        {"compared ahead as the same, written changed", "<p>home</p>", "<p>Home</p>", "<p>home</p>"},
        {"compared ahead as changed, written the same", "<p>home</p>", "<p>home</p>", "<p>Home</p>"},
        {"compared ahead as the same, then replaced", "<p>home</p>", "<p>home</p>", std::nullopt, "<p>mine</p>"},
    };
    for (const bool comparedAhead : {false, true})
        for (const SCase& c : cases)
        {
            if ((c.comparedAhead || c.changedMeanwhile) && !comparedAhead)
                continue;
            SCOPED_TRACE(std::string(c.name) + (comparedAhead ? ", compared ahead" : ""));
            filetest::TempFolder folder;
            const std::string path = folder.path("page.html");
            filetest::writeText(path, c.old);
            ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
            struct stat before
            {
            };
            ASSERT_EQ(::stat(path.c_str(), &before), 0);
            std::ifstream heldOpen(path, std::ios::binary);
            ASSERT_TRUE(heldOpen);

            BackgroundFileWriter writer;
            const kem::core::stringw site = folder.wide("") + u"/";
            if (comparedAhead)
            {
                kem::platform::OpenFoldersBelow ahead(site);
                kem::platform::ConfinedOutputFile opened = ahead.openOutputFile(kem::core::stringw(u"page.html"));
                const std::string& compared = c.comparedAhead.value_or(c.written);
                opened.compareNow(compared.data(), compared.size());
                if (c.changedMeanwhile)
                {
                    filetest::writeText(folder.path("theirs.html"), *c.changedMeanwhile);
                    std::filesystem::rename(folder.path("theirs.html"), path);
                }
                IWriteFile* file = writer.createFile(site, kem::core::stringw(u"page.html"), std::move(opened));
                ASSERT_NE(file, nullptr);
                EXPECT_EQ(file->write(c.written.data(), static_cast<kem::u32>(c.written.size())),
                          static_cast<kem::s32>(c.written.size()));
                file->drop();
            }
            else
                writeThrough(writer, site, u"page.html", c.written);
            EXPECT_TRUE(writer.finish().empty());

            struct stat after
            {
            };
            ASSERT_EQ(::stat(path.c_str(), &after), 0);
            EXPECT_EQ(filetest::readText(path), c.written);
            EXPECT_EQ(after.st_ino == before.st_ino, c.old == c.written && !c.changedMeanwhile);
            EXPECT_EQ(after.st_mode & 07777, 0640u);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(heldOpen), {}), c.old);
            EXPECT_EQ(filetest::listFolder(folder.path("")), std::vector<std::string>{"page.html"});
        }
}

// A folder changed between two files of the writer: the later file goes
// where its path leads now, never through a link and never into a folder
// moved out of the way.
TEST(BackgroundFileWriter, AFolderChangedBetweenFilesIsTakenAsItIsNow)
{
    struct SCase
    {
        const char* change;
        void (*apply)(const filetest::TempFolder&);
        // Where news/deep/b.html lands below the temporary folder; empty
        // when it is refused.
        const char* landsIn;
    };
    const SCase cases[] = {
        {"moved away, a link to the outside in its place",
         [](const filetest::TempFolder& f)
         {
             std::filesystem::rename(f.path("site/news"), f.path("site/moved"));
             std::filesystem::create_directory_symlink(f.path("outside"), f.path("site/news"));
         },
         ""},
        {"removed and made again",
         [](const filetest::TempFolder& f)
         {
             std::filesystem::remove_all(f.path("site/news"));
             std::filesystem::create_directories(f.path("site/news/deep"));
         },
         "site/news/deep/b.html"},
        {"a folder below it replaced by a link",
         [](const filetest::TempFolder& f)
         {
             std::filesystem::remove_all(f.path("site/news/deep"));
             std::filesystem::create_directory_symlink(f.path("outside"), f.path("site/news/deep"));
         },
         ""},
        {"the site folder moved away, a link to another site in its place",
         [](const filetest::TempFolder& f)
         {
             std::filesystem::rename(f.path("site"), f.path("old-site"));
             std::filesystem::create_directories(f.path("other/news/deep"));
             std::filesystem::create_directory_symlink(f.path("other"), f.path("site"));
         },
         "other/news/deep/b.html"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.change);
        filetest::TempFolder folder;
        std::filesystem::create_directories(folder.path("site/news/deep"));
        std::filesystem::create_directories(folder.path("outside"));
        const kem::core::stringw site = folder.wide("site/");

        BackgroundFileWriter writer;
        writeThrough(writer, site, u"news/deep/a.html", "a");
        c.apply(folder);
        IWriteFile* later = writer.createFile(site, kem::core::stringw(u"news/deep/b.html"));
        if (later)
        {
            later->write("b", 1);
            later->drop();
        }
        EXPECT_TRUE(writer.finish().empty());
        EXPECT_EQ(later != nullptr, *c.landsIn != 0);
        if (*c.landsIn)
        {
            EXPECT_EQ(filetest::readText(folder.path(c.landsIn)), "b");
        }
        EXPECT_TRUE(std::filesystem::is_empty(folder.path("outside")));
    }
}

// The folders kept open for making files are closed when the writer has
// finished: a publish leaves no descriptor behind.
TEST(BackgroundFileWriter, KeepsNoFolderOpenAfterFinishing)
{
    const auto openDescriptors = []
    {
        const std::filesystem::directory_iterator all("/proc/self/fd");
        return std::distance(begin(all), end(all));
    };
    filetest::TempFolder folder;
    std::filesystem::create_directories(folder.path("site/a/b"));
    std::filesystem::create_directories(folder.path("site/c"));
    const kem::core::stringw site = folder.wide("site/");
    BackgroundFileWriter writer;
    const auto before = openDescriptors();
    writeThrough(writer, site, u"a/b/one.html", "1");
    writeThrough(writer, site, u"c/two.html", "2");
    EXPECT_TRUE(writer.finish().empty());
    EXPECT_EQ(openDescriptors(), before);
}

// A site of many folders, published under the usual desktop limit of 1024
// open descriptors: every page is made, however many folders it took.
TEST(BackgroundFileWriter, MakesFilesInMoreFoldersThanDescriptorsMayBeOpen)
{
    constexpr int folderCount = 1500;
    filetest::TempFolder folder;
    for (int i = 0; i < folderCount; ++i)
        std::filesystem::create_directories(folder.path("site/p" + std::to_string(i)));
    const kem::core::stringw site = folder.wide("site/");

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit desktop = old;
    desktop.rlim_cur = std::min<rlim_t>(old.rlim_cur, 1024);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &desktop), 0);
    int refused = 0;
    std::vector<kem::core::stringw> failures;
    {
        BackgroundFileWriter writer;
        for (int i = 0; i < folderCount; ++i)
        {
            const std::string name = "p" + std::to_string(i) + "/index.html";
            IWriteFile* file = writer.createFile(site, kem::core::stringw(name.c_str()));
            if (!file)
            {
                ++refused;
                continue;
            }
            file->write(name.data(), static_cast<kem::u32>(name.size()));
            file->drop();
        }
        failures = writer.finish();
    }
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(refused, 0);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(filetest::readText(folder.path("site/p1499/index.html")), "p1499/index.html");
}

} // namespace backgroundfilewritertest
