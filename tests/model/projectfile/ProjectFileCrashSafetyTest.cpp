#include "model/site/WebDocument.h"

#include "model/ProjectFileTestSupport.h"
#include "support/FileTestSupport.h"
#include "support/model/StoredAttributesElement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace projectfilecrashsafetytest
{
using kem::s32;
using kem::core::stringw;

namespace
{
// One of two versions of a project, told apart by its publish target; the
// second is much bigger, so that a file cut short or mixed from both would
// not pass for either.
kem::RefPtr<WebDocument> makeVersion(const char16_t* target, int textUnits)
{
    auto document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    document->setLocalPublishTarget(target, nullptr);
    WebHierarchicalElement* page = document->addPage(nullptr, nullptr, false);
    auto* text = new StoredAttributesElement(ElementType::TextNode, page, nullptr);
    text->stored().addStringW("Text", std::u16string(static_cast<std::size_t>(textUnits), u'q').c_str());
    text->drop();
    return document;
}

// Saves the two versions in turn, for ever; never returns. Once the first
// save is done (a fresh child is slow until it has touched what it uses),
// it tells the parent through the pipe.
[[noreturn]] void saveInALoop(WebDocument& first, WebDocument& second, const stringw& path, int started)
{
    first.saveAs(path, ProjectFile::ESF_EMBED_FILES);
    const char begins = 1;
    if (::write(started, &begins, 1) != 1)
        ::_exit(1);
    for (;;)
    {
        second.saveAs(path, ProjectFile::ESF_EMBED_FILES);
        first.saveAs(path, ProjectFile::ESF_EMBED_FILES);
    }
}

// The bytes a save of the version writes.
std::string bytesOf(WebDocument& version, const filetest::TempFolder& folder, const std::string& name)
{
    EXPECT_TRUE(version.saveAs(folder.wide(name), ProjectFile::ESF_EMBED_FILES));
    return filetest::readText(folder.path(name));
}

// Everything in the folder but the project: what saves left beside it.
std::vector<std::string> strayFiles(const filetest::TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename() != "site.qfdd")
            names.push_back(entry.path().filename().string());
    return names;
}
} // namespace

TEST(ProjectFileCrashSafetyTest, ProjectKilledWhileSavingIsTheOldOrTheNewVersionAndLeavesNothingBehindForLong)
{
    ScopedStoredElementTypes types;
    filetest::TempFolder folder;
    const stringw path = folder.wide("site.qfdd");
    // Made once, before the saving children are forked, so that the children
    // write exactly these bytes (each new element draws a random Id).
    auto first = makeVersion(u"first", 10);
    auto second = makeVersion(u"second", 300000);
    filetest::TempFolder references;
    const auto cycleStart = std::chrono::steady_clock::now();
    const std::string firstBytes = bytesOf(*first, references, "first.qfdd");
    const std::string secondBytes = bytesOf(*second, references, "second.qfdd");
    // Kills are spread over about one round of the child's loop, as long as
    // saving takes on this machine, so that they land in either save and
    // between them.
    const auto cycle =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - cycleStart);
    ASSERT_TRUE(firstBytes != secondBytes);
    ASSERT_TRUE(first->saveAs(path, ProjectFile::ESF_EMBED_FILES));

    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> delayMicroseconds(0, cycle.count());
    int sawFirst = 0;
    int sawSecond = 0;
    int leftScratchFiles = 0;
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
        // The delay counts from the end of the child's first save, whatever
        // the time the system takes to start it.
        int started[2] = {-1, -1};
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            saveInALoop(*first, *second, path, started[1]);
        ::close(started[1]);
        char begins = 0;
        const bool childSaves = ::read(started[0], &begins, 1) == 1;
        ::close(started[0]);
        if (childSaves)
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(childSaves);

        const std::string bytes = filetest::readText(folder.path("site.qfdd"));
        if (bytes == firstBytes)
            ++sawFirst;
        else if (bytes == secondBytes)
            ++sawSecond;
        else
            FAIL() << "the project is neither version: " << bytes.size() << " bytes";
        if (!strayFiles(folder).empty())
            ++leftScratchFiles;

        // What a killed save left goes when the project is next opened or
        // saved.
        if (round % 2 == 0)
        {
            auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument());
            ASSERT_EQ(loaded->loadFromFile(path), ProjectFile::ELR_LOADED);
            ASSERT_FALSE(loaded->wasLastLoadDamaged());
            WebElementList texts;
            loaded->collectAllOfType(ElementType::TextNode, texts, false);
            ASSERT_EQ(texts.size(), 1u);
            const stringw content =
                static_cast<StoredAttributesElement*>(*texts.getLast())->stored().getStringW("Text");
            EXPECT_EQ(content.size(), bytes == firstBytes ? 10u : 300000u);
        }
        else
        {
            ASSERT_TRUE(first->saveAs(path, ProjectFile::ESF_EMBED_FILES));
            EXPECT_TRUE(filetest::readText(folder.path("site.qfdd")) == firstBytes) << "the save wrote other bytes";
        }
        EXPECT_EQ(strayFiles(folder), std::vector<std::string>{});
    }
    // How often each version was met (both are, in practice) and how often a
    // scratch file was left (most kills land in the middle of a save).
    RecordProperty("first", sawFirst);
    RecordProperty("second", sawSecond);
    RecordProperty("leftScratchFiles", leftScratchFiles);
    RecordProperty("saveCycleMicroseconds", static_cast<int>(cycle.count()));
    EXPECT_GT(leftScratchFiles, 0) << "no kill interrupted a save: the clean-up went untried";
}

} // namespace projectfilecrashsafetytest
