/*
 * Checks how the renderer offers to reduce a big picture, saves the smaller copy in a cache folder
 * and finds it again. A scripted question stands in for the user and is registered in a global
 * slot for as long as a test's scope lasts. The fixture points XDG_CACHE_HOME at a temporary
 * folder, so the copies can be counted and their names checked. Most tests write a picture,
 * request it through getImage and then look at the returned image, the number of questions and the
 * files in the cache.
 */
#include "render/wx/WebRendererWxWidgets.h"

#include "render/RendererTestSupport.h"
#include "render/IImageReduceQuestion.h"
#include "render/WebImage.h"
#include "support/FileTestSupport.h"
#include "support/ScopedRegistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace webrendererreduceimagetest
{
using kem::s32;
using kem::core::stringw;
using kem::render::IImageReduceQuestion;
using kem::render::SImageReduceAnswer;
using kem::render::WebImage;
using kem::render::WebRendererWxWidgets;

namespace
{
// Answers from a script (the last answer repeats) and records what it was asked.
class ScriptedQuestion : public IImageReduceQuestion
{
public:
    // The script needs at least one answer, because ask falls back to the last one.
    explicit ScriptedQuestion(std::vector<SImageReduceAnswer> script) : script(std::move(script)) {}

    SImageReduceAnswer ask(const stringw& caption, const stringw& message, const stringw& checkBoxText) override
    {
        lastCaption = caption;
        lastMessage = message;
        lastCheckBox = checkBoxText;
        // With a script of one answer, the first and second calls both use index 0, while asked
        // goes on counting so that a test sees the true number of questions.
        const size_t index = asked < script.size() ? asked : script.size() - 1;
        ++asked;
        return script[index];
    }

    std::vector<SImageReduceAnswer> script;
    size_t asked = 0;
    stringw lastCaption, lastMessage, lastCheckBox;
};

// StartGui is a base class, so it is constructed before the renderer member; SetUp runs only after
// the members exist.
class ReduceBigImage : private rendertest::StartGui, public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wxtest::ensureGui());
        // Only the outer folder is made here. The quillfold folder inside it is left to the
        // renderer.
        std::filesystem::create_directories(folder.path("cache"));
    }

    // A solid picture file; the folder is created when missing.
    std::string picture(const std::string& name, int width, int height)
    {
        const std::string path = folder.path(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The false skips clearing the pixels, since SetRGB fills the whole picture next.
        wxImage image(width, height, false);
        image.SetRGB(wxRect(0, 0, width, height), 30, 60, 90);
        // The type is given outright, so the file is a PNG whatever case or extension its name
        // has.
        EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }
    std::string cacheFolder() const { return folder.path("cache/quillfold"); }
    size_t filesInCache() const
    {
        // A directory_iterator throws on a folder that does not exist, and no folder simply means
        // no copies yet.
        if (!std::filesystem::exists(cacheFolder()))
            return 0;
        return static_cast<size_t>(
            std::distance(std::filesystem::directory_iterator(cacheFolder()), std::filesystem::directory_iterator()));
    }

    // The order of these members matters: cacheHome takes its path from folder, and the variable
    // is set before the renderer is constructed. They are destroyed in reverse, so the renderer
    // goes first and the folder last.
    filetest::TempFolder folder;
    filetest::ScopedEnv cacheHome{"XDG_CACHE_HOME", folder.path("cache")};
    WebRendererWxWidgets renderer;
};

stringw wide(const std::string& text)
{
    return stringw(text.c_str());
}
} // namespace

TEST(ReducedSize, FitsTwelveHundredAndKeepsTheRatio)
{
    struct Case
    {
        s32 width, height, newWidth, newHeight;
    };
    // The longer side becomes 1200 and the other is cut down to a whole number: 1200 * 1200 / 1300
    // = 1107.69 gives 1107. A side never falls to zero: 10 * 1200 / 100000 = 0.12 gives 1.
    const Case cases[] = {
        {1300, 1200, 1200, 1107}, {1000, 1500, 800, 1200}, {2000, 2000, 1200, 1200},
        {4000, 1000, 1200, 300},  {100000, 10, 1200, 1},   {10, 200000, 1, 1200},
    };
    for (const Case& c : cases)
    {
        s32 w = 0, h = 0;
        WebRendererWxWidgets::computeReducedSize(c.width, c.height, w, h);
        EXPECT_EQ(w, c.newWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.newHeight) << c.width << "x" << c.height;
    }
}

TEST_F(ReduceBigImage, AsksOnceSavesACopyAndReusesIt)
{
    // The first value of an answer says whether to reduce, the second whether to remember it.
    ScriptedQuestion question({{true, false}});
    // Declared after the question, so the registration ends before the question is destroyed.
    ScopedRegistration registered(kem::render::imageReduceQuestionSlot, &question);
    const std::string path = picture("Shots/Photo.PNG", 1300, 1200);

    WebImage* reduced = renderer.getImage(wide(path), true, true);
    ASSERT_NE(reduced, nullptr);
    EXPECT_EQ(question.asked, 1u);
    EXPECT_EQ(question.lastCaption, stringw(u"Very big image"));
    // The message names the size of the source, not the reduced one.
    EXPECT_EQ(question.lastMessage, stringw(u"The image is very big. (1300x1200)\nShould it be reduced a bit?"));
    EXPECT_EQ(question.lastCheckBox, stringw(u"Remember and don't ask again"));
    EXPECT_EQ(reduced->getWidth(), 1200);
    EXPECT_EQ(reduced->getHeight(), 1107);
    const std::string copy = filetest::narrow(reduced->fileName);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The capitals in Photo and .PNG must survive in the copy's name.
    EXPECT_EQ(copy.rfind(cacheFolder() + "/Photo_1200x1107_", 0), 0u) << copy;
    EXPECT_EQ(copy.substr(copy.size() - 4), ".PNG");
    EXPECT_TRUE(std::filesystem::is_regular_file(copy));

    // The second request finds the copy in the cache: no question, no new entry.
    const kem::u32 cached = renderer.getCachedImageCount();
    // The same pointer is expected, not just an equal picture.
    EXPECT_EQ(renderer.getImage(wide(path), true, true), reduced);
    EXPECT_EQ(question.asked, 1u);
    EXPECT_EQ(renderer.getCachedImageCount(), cached);
    EXPECT_EQ(filesInCache(), 1u);
}

TEST_F(ReduceBigImage, EquallyNamedPicturesFromTwoFoldersGetTwoCopies)
{
    ScriptedQuestion question({{true, false}});
    ScopedRegistration registered(kem::render::imageReduceQuestionSlot, &question);
    // File name and size are alike, so the copies' names can differ only through the folder.
    WebImage* first = renderer.getImage(wide(picture("one/photo.png", 1300, 1200)), true, true);
    WebImage* second = renderer.getImage(wide(picture("two/photo.png", 1300, 1200)), true, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first->fileName, second->fileName);
    // The answer was not to be remembered, so the second picture is asked about as well.
    EXPECT_EQ(question.asked, 2u);
    EXPECT_EQ(filesInCache(), 2u);
}

TEST_F(ReduceBigImage, RememberedAnswerIsNotAskedAgain)
{
    ScriptedQuestion question({{false, true}});
    ScopedRegistration registered(kem::render::imageReduceQuestionSlot, &question);
    const std::string first = picture("a.png", 1300, 1200);
    // This one is too tall rather than too wide, so it would be asked about if the first answer
    // were not remembered.
    const std::string second = picture("b.png", 1000, 1500);
    WebImage* kept = renderer.getImage(wide(first), true, true);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getWidth(), 1300);
    EXPECT_EQ(kept->fileName, wide(first));
    WebImage* alsoKept = renderer.getImage(wide(second), true, true);
    ASSERT_NE(alsoKept, nullptr);
    EXPECT_EQ(alsoKept->getHeight(), 1500);
    EXPECT_EQ(question.asked, 1u);
    // An optional holding false differs from an empty one, so a remembered no is told apart from
    // no answer.
    EXPECT_EQ(renderer.getRememberedReduceAnswer(), std::optional<bool>(false));
    EXPECT_EQ(filesInCache(), 0u);
}

TEST_F(ReduceBigImage, NotOfferedAtTheThresholdWithoutTheFlagOrWithoutAQuestion)
{
    {
        ScriptedQuestion question({{true, false}});
        ScopedRegistration registered(kem::render::imageReduceQuestionSlot, &question);
        // Exactly 1200 on both sides does not count as big.
        EXPECT_EQ(renderer.getImage(wide(picture("exact.png", 1200, 1200)), true, true)->getWidth(), 1200);
        EXPECT_EQ(renderer.getImage(wide(picture("noflag.png", 1300, 1200)), true, false)->getWidth(), 1300);
        EXPECT_EQ(question.asked, 0u);
    }
    // The registration ended with the block above, so nobody can be asked and the big picture
    // keeps its full size despite the flag.
    EXPECT_EQ(renderer.getImage(wide(picture("nobody.png", 1300, 1200)), true, true)->getWidth(), 1300);
    EXPECT_EQ(filesInCache(), 0u);
}

TEST_F(ReduceBigImage, PlantedLinkIsNotFollowedWhenTheCopyIsSaved)
{
    ScriptedQuestion question({{true, false}});
    ScopedRegistration registered(kem::render::imageReduceQuestionSlot, &question);
    const std::string path = picture("big.png", 1300, 1200);
    // The size must be the one getImage will work out for 1300x1200, or the link would lie at a
    // path that is never written.
    const stringw copyPath = WebRendererWxWidgets::makeReducedImagePath(wide(path), 1200, 1107);
    ASSERT_FALSE(copyPath.empty());
    const std::string victim = folder.path("victim.txt");
    filetest::writeText(victim, "untouched");
    // This throws if the link's folder is missing, and SetUp made only the outer one, so the
    // quillfold folder has to exist by now.
    std::filesystem::create_symlink(victim, filetest::narrow(copyPath));

    WebImage* image = renderer.getImage(wide(path), true, true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 1200); // reduced all the same
    // The image keeps the source's name because no copy could be saved under the other path.
    EXPECT_EQ(image->fileName, wide(path));
    EXPECT_EQ(filetest::readText(victim), "untouched");
}

TEST_F(ReduceBigImage, CopyNamesDependOnTheWholeSourcePath)
{
    // No such files exist: the name is worked out from the path's text. The second path differs in
    // its folder and the third only in the case of one letter.
    const stringw a = WebRendererWxWidgets::makeReducedImagePath(stringw(u"/x/Photo.jpg"), 800, 1200);
    const stringw b = WebRendererWxWidgets::makeReducedImagePath(stringw(u"/y/Photo.jpg"), 800, 1200);
    const stringw c = WebRendererWxWidgets::makeReducedImagePath(stringw(u"/x/photo.jpg"), 800, 1200);
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    // The same source and size must give the same name, or a saved copy would not be found again.
    EXPECT_EQ(a, WebRendererWxWidgets::makeReducedImagePath(stringw(u"/x/Photo.jpg"), 800, 1200));
    EXPECT_TRUE(a.endsWith(stringw(u".jpg")));
    EXPECT_EQ(filetest::narrow(a).rfind(cacheFolder() + "/Photo_800x1200_", 0), 0u);
}

} // namespace webrendererreduceimagetest
