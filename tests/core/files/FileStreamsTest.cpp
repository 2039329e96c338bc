/*
 * Tests the disk, window and memory streams through the factory functions in kem::io and through
 * CMemoryWriteFile directly. Small helpers wrap the raw pointers the factories return in RefPtr,
 * so a refused open shows up as a false handle and streams are released at the end of their scope.
 * Tests on disk work inside a TempFolder and compare what a stream reports with what the file
 * really holds. Seek tests share one pattern: a table of moves, a reset to a known start, then a
 * check of both the result and the position. A refused seek must leave the position unchanged.
 */
#include "support/FileTestSupport.h"

#include "core/files/CMemoryWriteFile.h"
#include "core/files/IReadFile.h"
#include "core/files/IWriteFile.h"
#include "core/files/kemFileSystem.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace filestreamstest
{
using filetest::readText;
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
// Adopting takes over the reference the factory returned without adding one. A failed open yields
// null, which callers test as a boolean.
RefPtr<IReadFile> openRead(const stringw& path)
{
    return RefPtr<IReadFile>::adopt(kem::io::createReadFile(path));
}

RefPtr<IWriteFile> openWrite(const stringw& path, bool append, kem::io::ESymlinks links = kem::io::ESymlinks::Follow)
{
    return RefPtr<IWriteFile>::adopt(kem::io::createWriteFile(path, append, links));
}

// Issues a single read and trims the string to the bytes received, so a short read is visible to
// the caller. A negative result gives an empty string.
std::string readAll(IReadFile* file, u32 count)
{
    std::string bytes(count, '\0');
    const s32 got = file->read(bytes.data(), count);
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

// Copies by pointer and size, so zero bytes inside the data survive.
std::string dataOf(const CMemoryWriteFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.getData()), static_cast<size_t>(file.getSize()));
}

// truncate() needs an existing file, so an empty one is written first and then extended without
// writing its content. A failed ASSERT here leaves only this helper; the calling test goes on.
void makeSparseFile(const std::string& path, off_t size)
{
    writeText(path, "");
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
}
} // namespace

// --- disk read stream ---

TEST(ReadFile, OpensOnlyExistingRegularFiles)
{
    TempFolder temp;
    ::mkdir(temp.path("folder").c_str(), 0755);
    ::mkfifo(temp.path("pipe").c_str(), 0600);
    // Opening a pipe for reading normally waits for a writer, and none exists here, so a
    // regression would appear as a hang and not as a failed check.
    const struct
    {
        const char* what;
        stringw path;
    } cases[] = {
        {"empty path", stringw()},
        {"missing file", temp.wide("missing.txt")},
        {"folder", temp.wide("folder")},
        {"named pipe (must not block)", temp.wide("pipe")},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(openRead(c.path)) << c.what;
}

TEST(ReadFile, ReadsBytesAndReportsSizePositionAndNames)
{
    TempFolder temp;
    // The explicit length of 11 keeps the zero byte and what follows it; without it the string
    // would end after "hello".
    writeText(temp.path("a.bin"), std::string("hello\0world", 11));
    auto file = openRead(temp.wide("a.bin"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getSize(), 11);
    EXPECT_EQ(readAll(file.get(), 5), "hello");
    EXPECT_EQ(file->getPos(), 5);
    // Five of the eleven bytes are consumed, so a request for 100 returns the remaining six, the
    // zero byte included.
    EXPECT_EQ(readAll(file.get(), 100), std::string("\0world", 6));
    EXPECT_EQ(file->read(nullptr, 0), 0);
    EXPECT_EQ(stringw(file->getFileNameW()), temp.wide("a.bin"));
    EXPECT_EQ(std::string(file->getFileName()), temp.path("a.bin"));
}

TEST(ReadFile, SeeksOnlyWithinTheFile)
{
    TempFolder temp;
    writeText(temp.path("ten"), "0123456789");
    auto file = openRead(temp.wide("ten"));
    ASSERT_TRUE(file);
    // The file has ten bytes, and position 10, just past the last one, is a valid target while 11
    // is not. From 4, a relative 6 lands on 10 and a relative -4 on 0. The INT_MAX row would
    // overflow an s32 if simply added, and must be refused.
    const struct
    {
        s32 start;
        s32 target;
        bool relative;
        bool accepted;
    } cases[] = {
        {4, 0, false, true}, {4, 10, false, true}, {4, 11, false, false}, {4, -1, false, false},     {4, 6, true, true},
        {4, 7, true, false}, {4, -4, true, true},  {4, -5, true, false},  {4, INT_MAX, true, false},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(file->seek(c.start));
        // The sum is computed only for accepted moves, so the INT_MAX row cannot overflow in the
        // test itself.
        const s32 expected = c.accepted ? (c.relative ? c.start + c.target : c.target) : c.start;
        EXPECT_EQ(file->seek(c.target, c.relative), c.accepted) << c.target << (c.relative ? " relative" : "");
        EXPECT_EQ(file->getPos(), expected) << c.target << (c.relative ? " relative" : "");
    }
}

TEST(ReadFile, OpensByTheExactCaseOfThePath)
{
    TempFolder temp;
    writeText(temp.path("Photo.JPG"), "x");
    EXPECT_TRUE(openRead(temp.wide("Photo.JPG")));
    // The name differs from the stored one only in case; opening must not fall back to a looser
    // match.
    EXPECT_FALSE(openRead(temp.wide("photo.jpg")));
}

TEST(ReadFile, RefusesFilesWhoseSizeDoesNotFitAnS32)
{
    TempFolder temp;
    makeSparseFile(temp.path("largest"), INT_MAX);
    // The cast comes before the addition because INT_MAX + 1 would overflow an int.
    makeSparseFile(temp.path("huge"), static_cast<off_t>(INT_MAX) + 1);
    auto largest = openRead(temp.wide("largest"));
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->getSize(), INT_MAX);
    // The end of the largest accepted file is still a reachable position.
    EXPECT_TRUE(largest->seek(INT_MAX));
    EXPECT_FALSE(openRead(temp.wide("huge")));
    // Appending counts existing bytes in the position, so it would start at a value an s32 cannot
    // hold.
    EXPECT_FALSE(openWrite(temp.wide("huge"), true));
}

TEST(ReadFile, PathsReachTheSystemAsUtf8)
{
    TempFolder temp;
    // The file is created under raw UTF-8 bytes and opened below through a UTF-16 path. The last
    // character takes four bytes here and a surrogate pair there, so both halves must be combined.
    writeText(temp.path("caf\xC3\xA9 \xF0\x9F\x98\x80.txt"), "utf8");
    auto file = openRead(temp.wide() + u"/caf\u00E9 \U0001F600.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(readAll(file.get(), 10), "utf8");
    // An unpaired surrogate has no UTF-8 form; a lossy one would name another file.
    EXPECT_FALSE(openWrite(temp.wide() + u"/bad\xD800.txt", false));
    EXPECT_FALSE(openRead(temp.wide() + u"/caf\u00E9 \xDE00.txt"));
}

// --- disk write stream ---

TEST(WriteFile, AppendKeepsContentAndPlainModeReplacesIt)
{
    TempFolder temp;
    const struct
    {
        bool append;
        const char* result;
    } cases[] = {{true, "oldnew"}, {false, "new"}};
    for (const auto& c : cases)
    {
        // Restored on each pass, so the second mode does not see the first one's result.
        writeText(temp.path("f"), "old");
        {
            // The inner scope closes the stream before the file is read back, since written bytes
            // may not be on disk until a flush or close.
            auto file = openWrite(temp.wide("f"), c.append);
            ASSERT_TRUE(file);
            EXPECT_EQ(file->write("new", 3), 3);
        }
        EXPECT_EQ(readText(temp.path("f")), c.result) << (c.append ? "append" : "replace");
    }
}

TEST(WriteFile, CreatesMissingFileAndSeeksBackToPatch)
{
    TempFolder temp;
    {
        auto file = openWrite(temp.wide("new.bin"), false);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->write("abcdef", 6), 6);
        EXPECT_EQ(file->getPos(), 6);
        EXPECT_TRUE(file->seek(1));
        // Writing two bytes at 1 leaves the position at 3, so the relative seek of 3 returns to 6,
        // the end of the file.
        EXPECT_EQ(file->write("XY", 2), 2);
        EXPECT_TRUE(file->seek(3, true));
        EXPECT_EQ(file->getPos(), 6);
        EXPECT_FALSE(file->seek(-1));
        // From 6 this would reach -1; the refusal keeps the position at 6.
        EXPECT_FALSE(file->seek(-7, true));
        EXPECT_EQ(file->getPos(), 6);
        EXPECT_TRUE(file->flush());
        EXPECT_EQ(std::string(file->getFileName()), temp.path("new.bin"));
    }
    EXPECT_EQ(readText(temp.path("new.bin")), "aXYdef");
}

// A page is written in thousands of small pieces with a large one now and
// then; the file holds them in order, in place after a seek back, by the time
// the stream is flushed or closed.
TEST(WriteFile, SmallAndLargeWritesLandInOrder)
{
    TempFolder temp;
    for (const bool append : {false, true})
    {
        SCOPED_TRACE(append ? "append" : "replace");
        writeText(temp.path("page"), append ? "old" : "");
        // Mirrors what the file should contain; each write below is applied to this string as
        // well.
        std::string expected = append ? "old" : "";
        std::string flushedPart;
        {
            auto file = openWrite(temp.wide("page"), append);
            ASSERT_TRUE(file);
            for (int piece = 0; piece < 3000; ++piece)
            {
                // Lengths run from 0 to 22, so empty writes are covered too, and the changing
                // letter exposes pieces that land out of order.
                const std::string text(static_cast<size_t>(piece % 23), static_cast<char>('a' + piece % 26));
                ASSERT_EQ(file->write(text.data(), static_cast<u32>(text.size())), static_cast<s32>(text.size()));
                expected += text;
                if (piece == 1500)
                {
                    // Arrives between small pieces, so bytes written earlier must reach the file
                    // ahead of it.
                    const std::string large(40000, 'L');
                    ASSERT_EQ(file->write(large.data(), static_cast<u32>(large.size())), 40000);
                    expected += large;
                }
            }
            // The small pieces add up to 32935 bytes and the large one adds 40000, giving 72935.
            // In append mode the three bytes already in the file count too, giving 72938.
            EXPECT_EQ(file->getPos(), static_cast<s32>(expected.size()));
            EXPECT_TRUE(file->flush());
            // Read while the stream is still open, so it shows what flush alone delivered.
            flushedPart = readText(temp.path("page"));
            // Only the replace pass seeks back; the append pass keeps writing at the end.
            if (!append)
            {
                EXPECT_TRUE(file->seek(1));
                EXPECT_EQ(file->write("XY", 2), 2);
                expected.replace(1, 2, "XY");
            }
            // After the patch at 1 the replace pass stands at 3, so these bytes overwrite 3 to 5.
            // In append mode they extend the file.
            EXPECT_EQ(file->write("end", 3), 3);
            expected += append ? "end" : "";
            if (!append)
                expected.replace(3, 3, "end");
        }
        // The append pass grew by three bytes after the flush, while the replace pass only changed
        // bytes in place.
        EXPECT_EQ(flushedPart.size(), expected.size() - (append ? 3 : 0));
        EXPECT_EQ(readText(temp.path("page")), expected);
    }
}

TEST(WriteFile, RefusesTargetsThatAreNotRegularFiles)
{
    TempFolder temp;
    ::mkdir(temp.path("folder").c_str(), 0755);
    ::mkfifo(temp.path("pipe").c_str(), 0600);
    const struct
    {
        const char* what;
        stringw path;
    } cases[] = {
        {"empty path", stringw()},
        {"folder", temp.wide("folder")},
        {"named pipe (must not block)", temp.wide("pipe")},
        {"missing parent folder", temp.wide("nowhere/file")},
    };
    // Both modes are tried because neither may create, replace or wait on such a target.
    for (const auto& c : cases)
    {
        EXPECT_FALSE(openWrite(c.path, false)) << c.what;
        EXPECT_FALSE(openWrite(c.path, true)) << c.what;
    }
}

TEST(WriteFile, RefusesASymlinkWhenAskedAndFollowsItOtherwise)
{
    TempFolder temp;
    writeText(temp.path("victim"), "keep");
    ASSERT_EQ(::symlink(temp.path("victim").c_str(), temp.path("link").c_str()), 0);

    EXPECT_FALSE(openWrite(temp.wide("link"), false, kem::io::ESymlinks::Refuse));
    EXPECT_FALSE(openWrite(temp.wide("link"), true, kem::io::ESymlinks::Refuse));
    // Plain mode replaces content, so an open that followed the link before refusing would have
    // emptied the target.
    EXPECT_EQ(readText(temp.path("victim")), "keep");

    // Refuse concerns links only; an ordinary new file is still created.
    auto plain = openWrite(temp.wide("plain"), false, kem::io::ESymlinks::Refuse);
    EXPECT_TRUE(plain);
    {
        // The default mode follows the link, so the appended byte ends up in the target file.
        auto followed = openWrite(temp.wide("link"), true);
        ASSERT_TRUE(followed);
        followed->write("!", 1);
    }
    EXPECT_EQ(readText(temp.path("victim")), "keep!");
}

TEST(WriteFile, ReportsBytesTheSystemRefuses)
{
    TempFolder temp;
    auto file = openWrite(temp.wide("limited"), false);
    ASSERT_TRUE(file);
    const std::string bytes(64 * 1024, 'x');
    // Results are kept in locals so that the checks run after the limit's scope has ended.
    s32 written = 0;
    bool flushed = false;
    {
        filetest::ScopedFileSizeLimit limit(1000);
        written = file->write(bytes.data(), static_cast<u32>(bytes.size()));
        flushed = file->flush();
    }
    // A buffering stream may accept the bytes and fail only on flush, so either call may report
    // the loss; both succeeding is the error.
    EXPECT_FALSE(written == static_cast<s32>(bytes.size()) && flushed);
    EXPECT_FALSE(file->flush()) << "a failed write stays reported";
}

// --- window stream ---

class LimitReadFileTest : public ::testing::Test
{
protected:
    // Each byte's value is its own offset, so a byte read through a window tells where in the
    // source it came from. The source is left at 100, where windows will begin.
    void SetUp() override
    {
        for (int i = 0; i < 200; ++i)
            Bytes.push_back(static_cast<char>(i));
        Source = RefPtr<IReadFile>::adopt(kem::io::createMemoryReadFile(Bytes.data(), 200, "source", false));
        ASSERT_TRUE(Source->seek(100));
    }
    // A window starts at the source's current position, so a test that wants another start must
    // seek Source before calling this.
    RefPtr<IReadFile> window(s32 size)
    {
        return RefPtr<IReadFile>::adopt(kem::io::createLimitReadFile(u"part", Source.get(), size));
    }

    // Declared before Source so that it is destroyed after it; the stream was created without
    // ownership of this block.
    std::vector<char> Bytes;
    RefPtr<IReadFile> Source;
};

TEST_F(LimitReadFileTest, ReadsOnlyItsWindow)
{
    auto part = window(50);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->getSize(), 50);
    EXPECT_EQ(part->getPos(), 0);
    char buffer[80] = {};
    // The source still has 100 bytes ahead, but the window ends the read after 50.
    EXPECT_EQ(part->read(buffer, 80), 50);
    EXPECT_EQ(buffer[0], 100);
    // The cast matches how SetUp stored the value, since 149 does not fit a signed char.
    EXPECT_EQ(buffer[49], static_cast<char>(149));
    // Reading through the window moves the source itself, from 100 to 150.
    EXPECT_EQ(Source->getPos(), 150);
    EXPECT_EQ(part->read(buffer, 80), 0);
    EXPECT_EQ(stringw(part->getFileNameW()), stringw(u"part"));
    EXPECT_STREQ(part->getFileName(), "part");
}

TEST_F(LimitReadFileTest, SeeksOnlyWithinItsWindow)
{
    auto part = window(50);
    // Positions count from the window's start. Target 60 would be offset 160, which the source
    // does have, yet it lies outside the 50-byte window. Likewise -11 from 10 would reach source
    // offset 99, just before the window.
    const struct
    {
        s32 start;
        s32 target;
        bool relative;
        bool accepted;
    } cases[] = {
        {10, 60, false, false},     {10, 50, false, true},       {10, 0, false, true},  {10, -1, false, false},
        {10, 40, true, true},       {10, 41, true, false},       {10, -10, true, true}, {10, -11, true, false},
        {10, INT_MAX, true, false}, {10, INT_MAX, false, false},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(part->seek(c.start));
        const s32 expected = c.accepted ? (c.relative ? c.start + c.target : c.target) : c.start;
        EXPECT_EQ(part->seek(c.target, c.relative), c.accepted) << c.target << (c.relative ? " relative" : "");
        EXPECT_EQ(part->getPos(), expected) << c.target << (c.relative ? " relative" : "");
    }
}

TEST_F(LimitReadFileTest, IsCutToTheDataTheSourceHolds)
{
    // Only 20 of the 200 bytes remain from here, so a requested size of 50 becomes 20.
    ASSERT_TRUE(Source->seek(180));
    auto part = window(50);
    EXPECT_EQ(part->getSize(), 20);
    EXPECT_FALSE(part->seek(21));
    // A negative size gives an empty window, not a null one.
    EXPECT_EQ(window(-5)->getSize(), 0);
}

TEST_F(LimitReadFileTest, ReadsNothingWhenTheSourceWasMovedOutOfTheWindow)
{
    auto part = window(50);
    // The window covers source offsets 100 to 149. It does not move the source back by itself: a
    // read from outside returns nothing and leaves the source at 20.
    ASSERT_TRUE(Source->seek(20));
    char buffer[10];
    EXPECT_EQ(part->read(buffer, 10), 0);
    EXPECT_EQ(Source->getPos(), 20);
}

TEST_F(LimitReadFileTest, KeepsItsSourceAliveAndNeedsOne)
{
    auto part = window(50);
    IReadFile* source = Source.get();
    // One reference belongs to the fixture and one to the window.
    EXPECT_EQ(source->getReferenceCount(), 2);
    // Drops the fixture's reference; the read below works because the window still holds its own.
    Source.reset();
    char buffer[4];
    EXPECT_EQ(part->read(buffer, 4), 4);
    EXPECT_EQ(buffer[0], 100);
    EXPECT_EQ(kem::io::createLimitReadFile(u"none", nullptr, 10), nullptr);
}

TEST(LimitReadFile, WindowsADiskFile)
{
    TempFolder temp;
    writeText(temp.path("pack"), "headerPAYLOADtrailer");
    auto file = openRead(temp.wide("pack"));
    ASSERT_TRUE(file);
    // "header" is six bytes long, so the window begins at the payload, and its size of 7 keeps the
    // trailer out.
    ASSERT_TRUE(file->seek(6));
    auto part = RefPtr<IReadFile>::adopt(kem::io::createLimitReadFile(u"payload", file.get(), 7));
    EXPECT_EQ(readAll(part.get(), 100), "PAYLOAD");
}

// --- memory read stream ---

TEST(MemoryReadFile, ReadsAndSeeksWithinItsBlock)
{
    const char bytes[] = "0123456789";
    // The size of 10 leaves out the terminating zero of the array.
    auto file = RefPtr<IReadFile>::adopt(kem::io::createMemoryReadFile(bytes, 10, "tmp", false));
    ASSERT_TRUE(file->seek(6));
    EXPECT_EQ(readAll(file.get(), 10), "6789");
    EXPECT_EQ(file->read(nullptr, 1), 0);

    const struct
    {
        s32 start;
        s32 target;
        bool relative;
        bool accepted;
    } cases[] = {
        {6, 10, false, true}, {6, 11, false, false}, {6, -1, false, false}, {6, 5, true, false},
        {6, 4, true, true},   {6, -6, true, true},   {6, -7, true, false},  {6, INT_MAX, true, false},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(file->seek(c.start));
        const s32 expected = c.accepted ? (c.relative ? c.start + c.target : c.target) : c.start;
        EXPECT_EQ(file->seek(c.target, c.relative), c.accepted) << c.target << (c.relative ? " relative" : "");
        EXPECT_EQ(file->getPos(), expected) << c.target << (c.relative ? " relative" : "");
    }
    EXPECT_STREQ(file->getFileName(), "tmp");
    // Only a narrow name was given, so the wide one is an empty string and not null.
    EXPECT_EQ(file->getFileNameW()[0], u'\0');
}

TEST(MemoryReadFile, EmptyForANullBlockOrNegativeSize)
{
    const char bytes[] = "abc";
    // The claimed size of 10 is ignored when there is no block.
    auto none = RefPtr<IReadFile>::adopt(kem::io::createMemoryReadFile(nullptr, 10, "", false));
    auto negative = RefPtr<IReadFile>::adopt(kem::io::createMemoryReadFile(bytes, -3, "", false));
    char buffer[4];
    for (IReadFile* file : {none.get(), negative.get()})
    {
        EXPECT_EQ(file->getSize(), 0);
        EXPECT_EQ(file->read(buffer, 4), 0);
        EXPECT_FALSE(file->seek(1));
    }
}

TEST(MemoryReadFile, ReleasesAnOwnedBlockWhenDropped)
{
    // The leak checker fails this test if the block outlives the stream.
    auto* block = new kem::u8[3]{1, 2, 3};
    // The last argument hands the block over, so the test must not delete it.
    IReadFile* file = kem::io::createMemoryReadFile(block, 3, "owned", true);
    // True means this was the last reference and the stream is gone.
    EXPECT_TRUE(file->drop());
}

// --- memory write stream ---

TEST(MemoryWriteFile, OverwritesWhereItStandsAndAppendsPastTheEnd)
{
    auto file = RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    EXPECT_EQ(file->write("abc", 3), 3);
    EXPECT_TRUE(file->seek(1));
    EXPECT_EQ(file->write("XY", 2), 2);
    EXPECT_EQ(dataOf(*file), "aXY");
    EXPECT_EQ(file->getPos(), 3);
    EXPECT_EQ(file->write("Z", 1), 1);
    EXPECT_EQ(dataOf(*file), "aXYZ");
    EXPECT_TRUE(file->seek(2));
    // Starting at 2, the first two bytes replace "YZ" and the other two extend the data from 4 to
    // 6 bytes.
    EXPECT_EQ(file->write("WXYZ", 4), 4);
    EXPECT_EQ(dataOf(*file), "aXWXYZ");
    EXPECT_EQ(file->getPos(), 6);
}

TEST(MemoryWriteFile, WritePastTheEndLeavesNoGap)
{
    auto file = RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    file->write("abc", 3);
    // Seeking beyond the end is accepted here, unlike in the read streams.
    EXPECT_TRUE(file->seek(10));
    EXPECT_EQ(file->write("ab", 2), 2);
    // The bytes are joined directly to the existing three, so the size is 5, while the position
    // still advances from 10 to 12. Position and size can therefore disagree after such a write.
    EXPECT_EQ(file->getSize(), 5);
    EXPECT_EQ(dataOf(*file), "abcab");
    EXPECT_EQ(file->getPos(), 12);
}

TEST(MemoryWriteFile, RefusesNegativePositions)
{
    auto file = RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    file->write("abc", 3);
    EXPECT_FALSE(file->seek(-1));
    // The position is 3 after the write, so -4 would land on -1, while -3 reaches exactly 0.
    EXPECT_FALSE(file->seek(-4, true));
    EXPECT_TRUE(file->seek(-3, true));
    EXPECT_EQ(file->getPos(), 0);
    // A negative offset writes nothing and reports zero bytes.
    EXPECT_EQ(file->writeAt("x", 1, -1), 0);
    EXPECT_EQ(dataOf(*file), "abc");
}

TEST(MemoryWriteFile, NamesStartEmptyAndWidenWhenSet)
{
    auto file = RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    EXPECT_STREQ(file->getFileName(), "");
    EXPECT_EQ(file->getFileNameW()[0], u'\0');
    EXPECT_EQ(file->getSize(), 0);
    file->setFileName("tmp.html");
    EXPECT_STREQ(file->getFileName(), "tmp.html");
    EXPECT_EQ(stringw(file->getFileNameW()), stringw(u"tmp.html"));
}

TEST(MemoryWriteFile, DataReadsBackThroughAMemoryReadStream)
{
    auto out = RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    std::string fragment;
    // The cast wraps the values, so the data includes zero bytes and would be cut short if handled
    // as a C string.
    for (int i = 0; i < 1000; ++i)
        fragment += static_cast<char>(i * 7);
    IWriteFile* asInterface = out.get();
    EXPECT_EQ(asInterface->write(fragment.data(), static_cast<u32>(fragment.size())), 1000);
    // Ownership stays with the write stream, which is declared first and so outlives the reader.
    auto in = RefPtr<IReadFile>::adopt(kem::io::createMemoryReadFile(out->getData(), out->getSize(), "tmp", false));
    EXPECT_EQ(in->getSize(), 1000);
    EXPECT_EQ(readAll(in.get(), 2000), fragment);
}

} // namespace filestreamstest
