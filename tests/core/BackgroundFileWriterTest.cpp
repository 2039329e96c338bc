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
// link) is told by finish, in the order handed over, and only once.
TEST(BackgroundFileWriter, WritesEveryFileAndTellsWhichFailed)
{
    filetest::TempFolder folder;
    std::filesystem::create_directories(folder.path("site/news"));
    std::filesystem::create_directories(folder.path("outside"));
    std::filesystem::create_directory_symlink(folder.path("outside"), folder.path("site/linked"));
    const kem::core::stringw site = folder.wide("site/");

    BackgroundFileWriter writer;
    std::string large(300000, 'x');
    writeThrough(writer, site, u"index.html", "<p>home</p>");
    writeThrough(writer, site, u"missing/a.html", "lost");
    writeThrough(writer, site, u"news/large.html", large, 5);
    writeThrough(writer, site, u"linked/b.html", "never");
    writeThrough(writer, site, u"news/empty.css", "");

    const std::vector<BackgroundFileWriter::SFailure> failures = writer.finish();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].fullPath, folder.wide("site/missing/a.html"));
    EXPECT_FALSE(failures[0].created);
    EXPECT_EQ(failures[1].fullPath, folder.wide("site/linked/b.html"));
    EXPECT_FALSE(failures[1].created);
    EXPECT_TRUE(writer.finish().empty());

    EXPECT_EQ(filetest::readText(folder.path("site/index.html")), "<p>home</p>");
    large[5] = '#';
    EXPECT_EQ(filetest::readText(folder.path("site/news/large.html")), large);
    EXPECT_TRUE(std::filesystem::exists(folder.path("site/news/empty.css")));
    EXPECT_EQ(std::filesystem::file_size(folder.path("site/news/empty.css")), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path("outside")));
}

// A file that refuses bytes part way (here: larger than the process may
// write) is told as made but not filled.
TEST(BackgroundFileWriter, TellsAFileCutShort)
{
    filetest::TempFolder folder;
    const kem::core::stringw root = folder.wide("") + u"/";
    BackgroundFileWriter writer;
    {
        filetest::ScopedFileSizeLimit limit(1000);
        writeThrough(writer, root, u"small.html", std::string(100, 's'));
        writeThrough(writer, root, u"large.html", std::string(5000, 'l'));
        writer.wait();
    }
    const std::vector<BackgroundFileWriter::SFailure> failures = writer.finish();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].fullPath, folder.wide("large.html"));
    EXPECT_TRUE(failures[0].created);
    EXPECT_EQ(filetest::readText(folder.path("small.html")), std::string(100, 's'));
}

// A stream still held when the writer goes is written when it is dropped.
TEST(BackgroundFileWriter, AStreamOutlivingTheWriterIsStillWritten)
{
    filetest::TempFolder folder;
    IWriteFile* late = nullptr;
    {
        BackgroundFileWriter writer;
        late = writer.createFile(folder.wide("") + u"/", kem::core::stringw(u"late.html"));
        ASSERT_NE(late, nullptr);
        late->write("late", 4);
    }
    late->drop();
    EXPECT_EQ(filetest::readText(folder.path("late.html")), "late");
}
