// The code and media elements' own rules: reading the video-site address,
// the applet's parameter list, the inline frames' names, code changes with
// undo, the video's natural size.

#include "elements/ElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/media/WebDocumentNodeHTML5Video.h"
#include "elements/media/WebDocumentNodeIFrame.h"
#include "elements/media/WebDocumentNodeJava.h"
#include "elements/media/WebDocumentNodePDF.h"
#include "elements/code/WebDocumentNodeWebCodeElement.h"
#include "elements/media/WebDocumentNodeYoutube.h"
#include "model/PageElementTestSupport.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace mediaelementtest
{
using kem::core::stringw;
using kem::io::IAttributes;

namespace
{
// One site serves a whole test, so elements added for earlier rows or steps are still on the page
// when later ones are created.
class MediaElement : public ::testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the undo manager is gone before the site
    // is, and the next test starts without old steps.
    void TearDown() override { UndoManager::destroyInstance(); }
    elementtest::SitePage site;
};
} // namespace

TEST(VideoSiteAddress, GivesTheVideoIdOrNothing)
{
    // The id ends at the next & or ?, so v=aqz-KE-bpKQ&t=30s gives aqz-KE-bpKQ, and v is found
    // behind other parameters too. Blanks and line breaks around the address are ignored, and a
    // bare id is accepted. An id with a character that does not belong there is refused as a
    // whole: abc%22onload gives nothing, not abc.
    const struct
    {
        const char16_t* address;
        const char* id;
    } cases[] = {
        {u"https://www.youtube.com/watch?v=aqz-KE-bpKQ", "aqz-KE-bpKQ"},
        {u"  https://www.youtube.com/watch?v=aqz-KE-bpKQ&t=30s\n", "aqz-KE-bpKQ"},
        {u"https://www.youtube.com/watch?list=PL1&v=aqz-KE-bpKQ", "aqz-KE-bpKQ"},
        {u"https://www.youtube.com/embed/aqz-KE-bpKQ?rel=0", "aqz-KE-bpKQ"},
        {u"https://youtu.be/aqz-KE-bpKQ?t=3", "aqz-KE-bpKQ"},
        {u"aqz-KE-bpKQ", "aqz-KE-bpKQ"},
        {u"", ""},
        {u"not a video", ""},
        {u"https://youtu.be/a\"><script>", ""},
        {u"https://www.youtube.com/watch?v=abc%22onload", ""},
        {u"javascript:alert(1)", ""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(utf8(WebDocumentNodeYoutube::videoIdOf(row.address)), row.id) << utf8(row.address);
    // The opposite direction: takes a bare id, not an address.
    EXPECT_EQ(utf8(WebDocumentNodeYoutube::playerAddressOf(u"aqz-KE-bpKQ")),
              "https://www.youtube.com/embed/aqz-KE-bpKQ");
}

TEST_F(MediaElement, AppletParametersSkipGapsOfTenNumbersAtMost)
{
    // The search goes up from 1 and gives up at the eleventh missing number in a row. With 1, 2
    // and 13 the gap is 3 to 12, ten numbers, and 13 is still found; with 1 and 13 it is 2 to 12,
    // eleven, and only 1 is kept. The same count applies before the first parameter: 5 is reached,
    // 12 is not.
    const struct
    {
        std::vector<int> numbers;
        size_t kept;
    } cases[] = {{{1, 2, 13}, 3}, {{1, 13}, 1}, {{}, 0}, {{5}, 1}, {{12}, 0}};
    for (const auto& row : cases)
    {
        // A new element per row, so the parameters of earlier rows are not counted.
        auto& java = site.add<WebDocumentNodeJava>(ElementType::Java);
        readFileForm(java,
                     [&row](IAttributes& a)
                     {
                         for (int n : row.numbers)
                         {
                             // All parameters share one name, and they are still counted
                             // separately: equal names are not merged.
                             a.addStringW(("Parameter" + std::to_string(n)).c_str(), u"name");
                             a.addStringW(("Value" + std::to_string(n)).c_str(), u"value");
                         }
                     });
        EXPECT_EQ(java.getParameters().size(), row.kept) << row.numbers.size();
    }
}

TEST_F(MediaElement, PropertyWindowOffersOneEmptyParameterToAdd)
{
    auto& java = site.add<WebDocumentNodeJava>(ElementType::Java);
    readFileForm(java,
                 [](IAttributes& a)
                 {
                     a.addStringW("Parameter1", u"a");
                     a.addStringW("Value1", u"1");
                     a.addStringW("Parameter2", u"b");
                     a.addStringW("Value2", u"2");
                 });
    // The extra empty row appears with this flag, which marks the attributes as meant for the
    // property window.
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    auto shown = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    java.serializeAttributes(shown.get(), &grid);
    ASSERT_TRUE(shown->existsAttribute("Parameter3"));
    EXPECT_EQ(utf8(shown->getStringW("Parameter3")), "");
    EXPECT_FALSE(shown->existsAttribute("Parameter4"));

    // Reading the untouched window back must not add the empty row as a parameter; otherwise the
    // list would grow each time.
    java.deserializeAttributes(shown.get(), &grid);
    EXPECT_EQ(java.getParameters().size(), 2u);
    // Fills the offered row in the same attribute set, as a user would. The name is enough to make
    // it a third parameter; the test gives it no value.
    shown->setStringW("Parameter3", u"c");
    java.deserializeAttributes(shown.get(), &grid);
    EXPECT_EQ(java.getParameters().size(), 3u);
}

TEST_F(MediaElement, InlineFramesTakeTheSmallestFreeNumber)
{
    auto& first = site.add<WebDocumentNodeIFrame>(ElementType::IFrame);
    auto& second = site.add<WebDocumentNodeIFrame>(ElementType::IFrame);
    EXPECT_EQ(utf8(first.getName()), "IFrame1");
    EXPECT_EQ(utf8(second.getName()), "IFrame2");
    // Frees the number 1 while 2 stays in use, which tells the smallest free number, 1, from the
    // next higher one, 3. The reference first is not used after this.
    site.page->removeChild(&first, nullptr);
    auto& third = site.add<WebDocumentNodeIFrame>(ElementType::IFrame);
    EXPECT_EQ(utf8(third.getName()), "IFrame1");
    // A copy carries the name of the frame it copies.
    auto copy = kem::RefPtr<WebHierarchicalElement>::adopt(second.clone());
    // Copying does not look for a free number, so two frames can carry the same name.
    EXPECT_EQ(utf8(copy->getName()), "IFrame2");
}

TEST_F(MediaElement, CodeAndFileChangesAreOneUndoStepOnlyWhenTheyChangeSomething)
{
    auto& code = site.add<WebDocumentNodeWebCodeElement>(ElementType::CodeJavaScript);
    auto& pdf = site.add<WebDocumentNodePDF>(ElementType::PDF);
    // The same manager is handed to the setters and to the steps, so that the changes land in the
    // step open at that moment.
    UndoManager* undo = UndoManager::get(true);
    {
        // The step lasts until the closing brace, so each block stands for one user action.
        UndoManager::ScopedUndoStep step(undo);
        code.setCode(u"var a;", undo);
    }
    {
        UndoManager::ScopedUndoStep step(undo);
        // The text is the one already set, so the step closes without a change and must not be
        // kept.
        code.setCode(u"var a;", undo);
    }
    {
        UndoManager::ScopedUndoStep step(undo);
        pdf.setFileName(u"/docs/a.pdf", undo);
    }
    {
        UndoManager::ScopedUndoStep step(undo);
        pdf.setFileName(u"/docs/a.pdf", undo);
    }
    // Four blocks ran, but only the first and the third changed anything.
    EXPECT_EQ(undo->getUndoSteps().size(), 2u);
    // Steps are undone from the latest: first the PDF's file name goes back to empty, then the
    // code. The redo below therefore brings back the code, not the file name.
    undo->undo();
    EXPECT_EQ(utf8(pdf.getFileName()), "");
    undo->undo();
    EXPECT_EQ(utf8(code.getCode()), "");
    undo->redo();
    EXPECT_EQ(utf8(code.getCode()), "var a;");
}

TEST_F(MediaElement, VideoWithoutPosterHasTheNaturalSizeOfAWideVideo)
{
    auto& video = site.add<WebDocumentNodeHTML5Video>(ElementType::HTML5Video);
    kem::f32 width = 0;
    kem::f32 height = 0;
    // The size comes back through the two references; the result must be true even without a
    // poster, because a placeholder size stands in.
    EXPECT_TRUE(video.getNaturalSize(width, height));
    EXPECT_EQ(width, 400.0f);
    EXPECT_EQ(height, 230.0f);
    // Without the application renderer the poster's name is kept, unloaded.
    readFileForm(video, [](IAttributes& a) { a.addStringW("PosterImage", u"/pics/poster.png"); });
    // No picture is available, yet the name must survive in the serialized attributes below, or
    // saving the page would lose the user's poster.
    EXPECT_EQ(video.getPosterImage(), nullptr);
    auto shown = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    video.serializeAttributes(shown.get(), nullptr);
    EXPECT_EQ(utf8(shown->getStringW("PosterImage")), "/pics/poster.png");
}

TEST_F(MediaElement, PropertyWindowShowsEachClassesRowsFirstInTheirOrder)
{
    // Only the first attributes are listed; those after them are not checked. Java shows
    // Parameter1 and Value1 although the element has no parameters: they are the empty pair
    // offered for adding one.
    const struct
    {
        ElementTypeCode code;
        std::vector<std::string> rows;
    } cases[] = {
        {ElementType::CodeHTML, {"Code", "CreateDivAroundCode"}},
        {ElementType::CodeJavaScript, {"Code", "CreateDivAroundCode"}},
        {ElementType::CodePHP, {"Code", "CreateDivAroundCode"}},
        {ElementType::Flash,
         {"FlashFilename", "Quality", "AllowScriptAccess", "Play", "Loop", "AllowFullScreen", "WindowMode",
          "FlashVars"}},
        {ElementType::Java, {"AppletFileName", "CodeBase", "NoJavaSupportText", "Parameter1", "Value1"}},
        {ElementType::Quicktime, {"MovFilename", "Play", "Loop", "Controller"}},
        {ElementType::HTML5Audio, {"SoundFileName", "Play", "Loop", "Controls"}},
        {ElementType::HTML5Video, {"VideoFilename", "Play", "Loop", "Controller", "PosterImage"}},
        {ElementType::IFrame, {"WebURL", "Scrollbars", "Name"}},
        {ElementType::PDF, {"PDFFilename"}},
        {ElementType::Youtube, {"YoutubeVideo"}},
    };
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    for (const auto& row : cases)
    {
        auto& element = site.add<WebDocumentNode>(row.code);
        auto shown = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
        element.serializeAttributes(shown.get(), &grid);
        std::vector<std::string> first;
        // Also stops at the number of attributes, so an element with too few gives a shorter list
        // and a failed comparison instead of a read past the end.
        for (size_t i = 0; i < row.rows.size() && i < shown->getAttributeCount(); ++i)
            first.push_back(shown->getAttributeName(static_cast<kem::s32>(i)));
        EXPECT_EQ(first, row.rows);
    }
    // The choices offer their lists.
    auto& flash = site.add<WebDocumentNode>(ElementType::Flash);
    auto shown = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    flash.serializeAttributes(shown.get(), &grid);
    // Receives the names to choose from, while the attribute's own value stays a string, as the
    // check for "high" shows.
    kem::core::array<stringw> qualities;
    shown->getEnumLiterals("Quality", qualities);
    EXPECT_EQ(qualities.size(), 4u);
    EXPECT_EQ(utf8(shown->getStringW("Quality")), "high");
}

TEST_F(MediaElement, AnAttributeSetWithoutThePosterKeepsThePoster)
{
    auto& video = site.add<WebDocumentNodeHTML5Video>(ElementType::HTML5Video);
    readFileForm(video, [](IAttributes& a) { a.addStringW("PosterImage", u"/pics/poster.png"); });
    // This set has no PosterImage key. A missing key means no change, unlike an empty text.
    readFileForm(video, [](IAttributes& a) { a.addBool("Loop", true); });
    auto shown = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    video.serializeAttributes(shown.get(), nullptr);
    EXPECT_EQ(utf8(shown->getStringW("PosterImage")), "/pics/poster.png");
    // Shows that the second reading took effect, so the poster was not kept merely because the set
    // was ignored.
    EXPECT_TRUE(shown->getBool("Loop"));
}

} // namespace mediaelementtest
