#include "core/BackgroundFileWriter.h"

#include "../support/FileTestSupport.h"
#include "core/IWriteFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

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
// write) is told by finish, once, in the order handed over.
TEST(BackgroundFileWriter, TellsAFileCutShort)
{
    filetest::TempFolder folder;
    const kem::core::stringw root = folder.wide("") + u"/";
    BackgroundFileWriter writer;
    {
        filetest::ScopedFileSizeLimit limit(1000);
        writeThrough(writer, root, u"small.html", std::string(100, 's'));
        writeThrough(writer, root, u"large.html", std::string(5000, 'l'));
        writeThrough(writer, root, u"larger.html", std::string(9000, 'l'));
        writer.wait();
    }
    const std::vector<kem::core::stringw> failures = writer.finish();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0], folder.wide("large.html"));
    EXPECT_EQ(failures[1], folder.wide("larger.html"));
    EXPECT_TRUE(writer.finish().empty());
    EXPECT_EQ(filetest::readText(folder.path("small.html")), std::string(100, 's'));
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
            writeThrough(writer, root, (u"f" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                                        kem::core::stringw(i).c_str()).c_str(),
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
