#include "model/WebDocument.h"

#include "ProjectFileTestSupport.h"
#include "support/FileTestSupport.h"
#include "support/model/StoredAttributesElement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

// Saves the two versions in turn, for ever; never returns.
[[noreturn]] void saveInALoop(const stringw& path)
{
    auto first = makeVersion(u"first", 10);
    auto second = makeVersion(u"second", 300000);
    for (;;)
    {
        first->saveAs(path, ProjectFile::ESF_EMBED_FILES);
        second->saveAs(path, ProjectFile::ESF_EMBED_FILES);
    }
}
} // namespace

TEST(ProjectFileCrashSafetyTest, ProjectKilledWhileSavingLoadsAsTheOldOrTheNewVersion)
{
    ScopedStoredElementTypes types;
    filetest::TempFolder folder;
    const stringw path = folder.wide("site.qfdd");
    ASSERT_TRUE(makeVersion(u"first", 10)->saveAs(path, 0));

    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
    int sawFirst = 0;
    int sawSecond = 0;
    for (int round = 0; round < 40; ++round)
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            saveInALoop(path);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        ASSERT_EQ(loaded->loadFromFile(path), ProjectFile::ELR_LOADED) << "round " << round << ", seed " << seed;
        ASSERT_FALSE(loaded->wasLastLoadDamaged()) << "round " << round << ", seed " << seed;
        const stringw target = loaded->getLocalPublishTarget();
        WebElementList texts;
        loaded->collectAllOfType(ElementType::TextNode, texts, false);
        ASSERT_EQ(texts.size(), 1u);
        const stringw content = static_cast<StoredAttributesElement*>(*texts.getLast())->stored().getStringW("Text");
        if (target == u"first")
        {
            EXPECT_EQ(content.size(), 10u);
            ++sawFirst;
        }
        else
        {
            ASSERT_EQ(target, stringw(u"second")) << "round " << round << ", seed " << seed;
            EXPECT_EQ(content.size(), 300000u);
            ++sawSecond;
        }
    }
    // How often each version was met (both are, in practice: about one in
    // four kills finds the second).
    RecordProperty("first", sawFirst);
    RecordProperty("second", sawSecond);
}
