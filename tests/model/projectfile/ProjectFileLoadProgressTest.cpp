// Loading a project file with a progress hook: what the hook is told, and a
// load it stops, which keeps nothing of the file.

#include "model/ProjectFileTestSupport.h"
#include "core/files/IReadFile.h"
#include "core/files/kemFileSystem.h"
#include "model/projectfile/ILoadProgress.h"
#include "support/FileTestSupport.h"
#include "support/model/StoredAttributesElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace projectfileloadprogresstest
{
using namespace projectfile;
using kem::s32;
using kem::s64;
using kem::core::stringw;

namespace
{
// Tells the calls it sees to a test and answers false at the call numbered
// stopAt (counted from 1; 0 for never).
class RecordingProgress : public ILoadProgress
{
public:
    explicit RecordingProgress(std::size_t stopAt = 0, std::function<void()> atStop = {})
        : StopAt(stopAt), AtStop(std::move(atStop))
    {
    }

    bool goOn(s64 done, s64 total) override
    {
        Calls.emplace_back(done, total);
        if (Calls.size() != StopAt)
            return true;
        if (AtStop)
            AtStop();
        return false;
    }

    std::vector<std::pair<s64, s64>> Calls;

private:
    std::size_t StopAt;
    std::function<void()> AtStop;
};

// A stream over another that claims more bytes than that one holds, fails
// its reads from a given one on, and counts its seeks.
class UnreliableStream : public kem::io::IReadFile
{
public:
    UnreliableStream(kem::io::IReadFile* inner, s32 claimedSize, int firstFailingRead = -1)
        : Inner(kem::RefPtr<kem::io::IReadFile>::share(inner)), ClaimedSize(claimedSize),
          FirstFailingRead(firstFailingRead)
    {
    }
    s32 read(void* buffer, kem::u32 sizeToRead) override
    {
        ++Reads;
        if (FirstFailingRead >= 0 && Reads >= FirstFailingRead)
            return -1;
        return Inner->read(buffer, sizeToRead);
    }
    bool seek(s32 finalPos, bool relativeMovement) override
    {
        ++Seeks;
        return Inner->seek(finalPos, relativeMovement);
    }
    s32 getSize() const override { return ClaimedSize; }
    s32 getPos() const override { return Inner->getPos(); }
    const char* getFileName() const override { return Inner->getFileName(); }
    const char16_t* getFileNameW() const override { return Inner->getFileNameW(); }

    int Reads = 0;
    int Seeks = 0;

private:
    kem::RefPtr<kem::io::IReadFile> Inner;
    s32 ClaimedSize;
    int FirstFailingRead;
};

class ProjectFileLoadProgressTest : public ::testing::Test
{
protected:
    // Pages each with a text, short ones and ones longer than the reader's
    // buffer, saved into a file of some megabytes.
    ProjectFileLoadProgressTest()
    {
        auto source = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        for (int i = 0; i < 40; ++i)
        {
            WebHierarchicalElement* page = source->addPage(nullptr, nullptr, false);
            auto* text = new StoredAttributesElement(ElementType::TextNode, page, nullptr);
            text->stored().addStringW("Text", std::u16string(i % 3 == 0 ? 150000 : 9000, u'a' + i % 26).c_str());
            text->drop();
        }
        EXPECT_TRUE(source->saveAs(Path, ProjectFile::ESF_EMBED_FILES));
        Saved = savedBytes(source.get(), ProjectFile::ESF_EMBED_FILES);
    }

    ScopedStoredElementTypes Types;
    filetest::TempFolder Folder;
    const stringw Path = Folder.wide("large.qfdd");
    Bytes Saved;
};

TEST_F(ProjectFileLoadProgressTest, ProgressOnlyGrowsReachesTheFileSizeAndTheLoadIsAsWithout)
{
    RecordingProgress progress;
    auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    ASSERT_EQ(loaded->loadFromFile(Path, &progress), ProjectFile::ELR_LOADED);

    const s64 size = static_cast<s64>(Saved.size());
    ASSERT_GT(progress.Calls.size(), 10u);
    for (std::size_t i = 0; i < progress.Calls.size(); ++i)
    {
        EXPECT_EQ(progress.Calls[i].second, size) << i;
        if (i > 0)
        {
            EXPECT_GT(progress.Calls[i].first, progress.Calls[i - 1].first) << i;
        }
    }
    EXPECT_EQ(progress.Calls.back().first, size);
    EXPECT_FALSE(loaded->wasLastLoadDamaged());
    EXPECT_EQ(loaded->getFileName(), Path);
    EXPECT_EQ(savedBytes(loaded.get(), ProjectFile::ESF_EMBED_FILES), Saved);
}

TEST_F(ProjectFileLoadProgressTest, AStoppedLoadIsCancelledAndFreesWhatItRead)
{
    std::size_t calls = 0;
    {
        RecordingProgress counting;
        auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        ASSERT_EQ(loaded->loadFromFile(Path, &counting), ProjectFile::ELR_LOADED);
        calls = counting.Calls.size();
    }
    for (const std::size_t stopAt : {std::size_t{1}, calls / 2, calls})
    {
        SCOPED_TRACE(stopAt);
        auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        // A page read before the stop, held here to see whether the
        // document and the reader let go of it.
        kem::RefPtr<WebHierarchicalElement> readBeforeStop;
        RecordingProgress progress(stopAt,
                                   [&]
                                   {
                                       if (!loaded->getChildren().empty())
                                           readBeforeStop = kem::RefPtr<WebHierarchicalElement>::share(
                                               *loaded->getChildren().begin());
                                   });
        EXPECT_EQ(loaded->loadFromFile(Path, &progress), ProjectFile::ELR_CANCELLED);
        EXPECT_EQ(progress.Calls.size(), stopAt);
        EXPECT_TRUE(loaded->getChildren().empty());
        EXPECT_TRUE(loaded->getFileName().empty());
        EXPECT_FALSE(loaded->wasLastLoadDamaged());
        if (stopAt > 1)
        {
            ASSERT_TRUE(readBeforeStop);
            EXPECT_EQ(readBeforeStop->getParent(), nullptr);
            EXPECT_EQ(readBeforeStop->getReferenceCount(), 1);
        }
    }
}
// Cut anywhere, in a field that runs past the read buffer or in one larger
// than it: what lies before the cut is read, the load tells that the file
// is damaged, and nothing past the data is read.
TEST_F(ProjectFileLoadProgressTest, AFileCutAnywhereKeepsWhatLiesBeforeTheCut)
{
    std::size_t textsBefore = 0;
    for (const std::size_t cut : {std::size_t{262147}, std::size_t{300000}, std::size_t{524290},
                                  std::size_t{1100000}, Saved.size() / 2, Saved.size() - 40})
    {
        SCOPED_TRACE(cut);
        // An exact-size copy, so that reading past the data would be seen by
        // the address sanitizer.
        auto* copy = new kem::u8[cut];
        std::copy(Saved.begin(), Saved.begin() + static_cast<std::ptrdiff_t>(cut), copy);
        auto file = kem::RefPtr<kem::io::IReadFile>::adopt(
            kem::io::createMemoryReadFile(copy, static_cast<kem::s32>(cut), "cut.qfdd", true));
        auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        ASSERT_EQ(loaded->load(file.get()), ProjectFile::ELR_LOADED);
        EXPECT_TRUE(loaded->wasLastLoadDamaged());
        const std::size_t texts = loaded->countOfTypeRecursive(ElementType::TextNode, false);
        EXPECT_GE(texts, std::max<std::size_t>(textsBefore, 1));
        textsBefore = texts;
    }
    // Only the embedded files and the end were cut from the last one.
    EXPECT_EQ(textsBefore, 40u);
}
// Fields that run past the read buffer, and values larger than it, are read
// on where the last read ended: the whole file is read without a seek back
// into it, apart from the one to its start between the two passes. A stream
// that ends before the size it claims, or whose reads fail, gives what came
// before and a damaged load.
TEST_F(ProjectFileLoadProgressTest, TheFileIsReadOnWithoutSeeksAndAShortOrFailingStreamIsDamaged)
{
    const auto memory = [&]
    {
        return kem::RefPtr<kem::io::IReadFile>::adopt(
            kem::io::createMemoryReadFile(Saved.data(), static_cast<s32>(Saved.size()), "whole.qfdd", false));
    };
    const auto size = static_cast<s32>(Saved.size());
    {
        auto stream = kem::RefPtr<UnreliableStream>::adopt(new UnreliableStream(memory().get(), size));
        auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        ASSERT_EQ(loaded->load(stream.get()), ProjectFile::ELR_LOADED);
        EXPECT_FALSE(loaded->wasLastLoadDamaged());
        EXPECT_EQ(savedBytes(loaded.get(), ProjectFile::ESF_EMBED_FILES), Saved);
        // Past the element chunk to the embedded files, and back to the start.
        EXPECT_LE(stream->Seeks, 2) << stream->Reads << " reads";
    }
    {
        auto stream = kem::RefPtr<UnreliableStream>::adopt(new UnreliableStream(memory().get(), size + 1000));
        auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        ASSERT_EQ(loaded->load(stream.get()), ProjectFile::ELR_LOADED);
        EXPECT_TRUE(loaded->wasLastLoadDamaged());
        EXPECT_EQ(savedBytes(loaded.get(), ProjectFile::ESF_EMBED_FILES), Saved);
    }
    std::size_t textsBefore = 40;
    for (const int firstFailingRead : {12, 8, 5})
    {
        SCOPED_TRACE(firstFailingRead);
        auto stream =
            kem::RefPtr<UnreliableStream>::adopt(new UnreliableStream(memory().get(), size, firstFailingRead));
        auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        ASSERT_EQ(loaded->load(stream.get()), ProjectFile::ELR_LOADED);
        EXPECT_TRUE(loaded->wasLastLoadDamaged());
        const std::size_t texts = loaded->countOfTypeRecursive(ElementType::TextNode, false);
        EXPECT_LT(texts, textsBefore);
        textsBefore = texts;
    }
}
} // namespace

} // namespace projectfileloadprogresstest
