// The slide show's attributes, its first picture on the canvas and its
// script call, with the recording renderer and fake picture files.

#include "elements/gallery/WebDocumentNodeSlideShow.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemCssText.h"
#include "elements/ElementTestSupport.h"
#include "elements/gallery/PictureElementSite.h"
#include "model/PageElementTestSupport.h"
#include "model/element/SDrawOptions.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace webdocumentnodeslideshowtest
{
using kem::s32;
using kem::io::IAttributes;

namespace
{
const SAttributeOptions filePass{SAttributeOptions::EAOF_PROJECT_FILE};

struct SlideShowSite : elementtest::PictureElementSite<WebDocumentNodeSlideShow>
{
    // The first picture is wider than high, the second higher than wide. The drawing case works
    // out its rectangles from the 400 x 300 of the first.
    SlideShowSite()
        : PictureElementSite(ElementType::SlideShow, {{u"/pics/one.jpg", 400, 300}, {u"/pics/two.jpg", 200, 400}})
    {
    }
};

// A null pass is allowed and gives the form of the undo snapshot. The returned pointer owns the
// set.
kem::RefPtr<IAttributes> written(WebDocumentNodeSlideShow& slides, const SAttributeOptions* pass)
{
    auto attributes = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    slides.serializeAttributes(attributes.get(), pass);
    return attributes;
}

// The page's script call: from "var" to the end of the call.
std::string scriptCall(WebDocumentNodeSlideShow& slides)
{
    MemoryPublisher out(false);
    slides.writeHTML(out.page.get(), out.publisher.get());
    const std::string page = out.pageText();
    const size_t begin = page.find("\t\tvar ");
    const size_t end = page.find(");\n", begin);
    // The 3 keeps the closing ");" and its line break in the result. If either mark is missing the
    // whole page is returned, so the failing comparison shows what was written instead.
    return begin == std::string::npos || end == std::string::npos ? page : page.substr(begin, end + 3 - begin);
}
} // namespace

// An image time below 1, such as 0 or -5, falls back to 1000, a small one like 15 is kept, and
// 1000000 is the upper limit. The fading time is at most half of the corrected image time: -5
// becomes 1000, so 600 becomes 500. Its lower limit of 10 wins over that half: for 15 the half
// would be 7, and 10 is read.
TEST(SlideShowAttributes, TimesAreKeptInTheirRanges)
{
    struct SCase
    {
        s32 imageTime, fadingTime;
        s32 readImage, readFading;
    };
    const SCase cases[] = {
        {0, 250, 1000, 250}, {5000000, 250, 1000000, 250}, {1000, 900, 1000, 500},
        {1000, 3, 1000, 10}, {-5, 600, 1000, 500},         {15, 250, 15, 10},
    };
    for (const SCase& row : cases)
    {
        SlideShowSite site;
        auto& slides = site.make(
            [&row](IAttributes& a)
            {
                a.addInt("TimeForAnImage", row.imageTime);
                a.addInt("TimeForFading", row.fadingTime);
            });
        EXPECT_EQ(slides.getTimeForAnImage(), row.readImage) << row.imageTime;
        EXPECT_EQ(slides.getTimeForFading(), row.readFading) << row.imageTime << " " << row.fadingTime;
    }
}

// The two times have no effect on a show without animation, so saving leaves them out. The script
// call takes its arguments by position and still needs both, so 3000 and 400 stand in it after
// 'none'.
TEST(SlideShowAttributes, WithoutAnimationTheTimesStayOutOfTheProjectButReachThePage)
{
    SlideShowSite site;
    auto& slides = site.make(
        [](IAttributes& a)
        {
            a.addInt("AnimationMode", 0);
            a.addInt("TimeForAnImage", 3000);
            a.addInt("TimeForFading", 400);
        });
    auto out = written(slides, &filePass);
    EXPECT_FALSE(out->existsAttribute("TimeForAnImage"));
    EXPECT_FALSE(out->existsAttribute("TimeForFading"));
    EXPECT_EQ(scriptCall(slides),
              "\t\tvar js_slide_2a= new qfd_slideshow('slide_2a',[], 'none', 3000, 400, 'cover', null);\n");
}

// A new slide show's fixed ratio survives every attribute round trip: the
// project file, the undo snapshot and the clone (copy and paste).
TEST(SlideShowAttributes, FixedAspectRatioSurvivesSavingUndoAndCopying)
{
    SlideShowSite site;
    auto& slides = site.site.add<WebDocumentNodeSlideShow>(ElementType::SlideShow);
    ASSERT_TRUE(slides.hasFixedAspectRatio());
    // Moves the ratio away from the default of a new slide show, so that a copy which merely fell
    // back to that default would be noticed.
    slides.setAspectRatio(0.5f, nullptr);
    // The cast gives both entries of the list the same type, which the loop needs to deduce it.
    for (const SAttributeOptions* pass : {&filePass, static_cast<const SAttributeOptions*>(nullptr)})
    {
        auto& again = site.site.add<WebDocumentNodeSlideShow>(ElementType::SlideShow);
        // The set returned by written() is a temporary that lives until the end of this statement,
        // long enough for the reading.
        again.deserializeAttributes(written(slides, pass).get(), pass);
        kem::f32 ratio = 0;
        EXPECT_TRUE(again.getFixedAspectRatio(ratio));
        EXPECT_FLOAT_EQ(ratio, 0.5f);
    }
    // clone() hands over a reference of its own, which adopt takes without counting it again. The
    // copy is of the same class, so the cast below holds.
    auto copy = kem::RefPtr<WebHierarchicalElement>::adopt(slides.clone());
    kem::f32 ratio = 0;
    EXPECT_TRUE(static_cast<WebDocumentNodeSlideShow&>(*copy).getFixedAspectRatio(ratio));
    EXPECT_FLOAT_EQ(ratio, 0.5f);

    // A project written before the setting was stored: not fixed.
    auto& old = site.make([](IAttributes&) {});
    EXPECT_FALSE(old.hasFixedAspectRatio());
}

// The property window's form shows the height the slide show is laid out
// and published at, which follows its width, not the one set before; a
// height typed over it is the one the slide show then has.
TEST(SlideShowAttributes, ThePropertyWindowsSizeIsTheSizeItIsLaidOutAt)
{
    const SAttributeOptions gridPass{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    SlideShowSite site;
    auto& slides = site.site.add<WebDocumentNodeSlideShow>(ElementType::SlideShow);
    site.layOut();
    // The height follows from the ratio of a new slide show, 0.3: 340 * 0.3 = 102.
    ASSERT_EQ(slides.getLayoutSize(), kem::core::dimension2di(340, 102));
    // As the row shows it.
    const auto sizeText = [](s32 width, s32 height)
    { return std::string(kem::core::cssLengthPairToText(width, height, false, false).c_str()); };
    kem::RefPtr<IAttributes> form = written(slides, &gridPass);
    EXPECT_EQ(form->getString("Size").c_str(), sizeText(340, 102));

    // Read back as shown: nothing changes.
    slides.deserializeAttributes(form.get(), &gridPass);
    site.layOut();
    EXPECT_EQ(slides.getLayoutSize(), kem::core::dimension2di(340, 102));

    // A new height, then a new width, which the height follows.
    const struct
    {
        // A position only serves as a pair here: X is the typed width and Y the typed height.
        kem::core::position2di typed;
        kem::core::dimension2di laidOut;
    } edits[] = {{{340, 150}, {340, 150}}, {{200, 150}, {200, 88}}};
    // The edits build on each other, so their order matters. The first changes only the height and
    // sets the ratio to 150 / 340 = 0.441. The second changes the width while 150 is still the
    // height shown, so the ratio stays and the height becomes 200 * 0.441 = 88.
    for (const auto& edit : edits)
    {
        form->setString("Size", sizeText(edit.typed.X, edit.typed.Y).c_str());
        slides.deserializeAttributes(form.get(), &gridPass);
        site.layOut();
        EXPECT_EQ(slides.getLayoutSize(), edit.laidOut);
        // The form is written anew after each edit, so that the next one starts from the size now
        // shown, as it would in the window.
        form = written(slides, &gridPass);
        EXPECT_EQ(form->getString("Size").c_str(), sizeText(edit.laidOut.Width, edit.laidOut.Height));
    }
}

TEST(SlideShowAttributes, AspectRatioChangeIsOneUndoableRecord)
{
    SlideShowSite site;
    auto& slides = site.site.add<WebDocumentNodeSlideShow>(ElementType::SlideShow);
    UndoManager& undo = *UndoManager::get(true);
    {
        // Both calls fall into one step, which is closed at the end of the block and must be
        // closed before undo() is called.
        UndoManager::ScopedUndoStep step(&undo);
        slides.setAspectRatio(0.75f, &undo);
        // A ratio of 0 is refused and leaves the 0.75 in place; it would give a slide show without
        // height.
        slides.setAspectRatio(0.0f, &undo);
    }
    kem::f32 ratio = 0;
    slides.getFixedAspectRatio(ratio);
    EXPECT_FLOAT_EQ(ratio, 0.75f);
    // A single undo leads back to 0.3, the ratio of a new slide show, and a single redo to 0.75.
    undo.undo();
    slides.getFixedAspectRatio(ratio);
    EXPECT_FLOAT_EQ(ratio, 0.3f);
    undo.redo();
    slides.getFixedAspectRatio(ratio);
    EXPECT_FLOAT_EQ(ratio, 0.75f);
    // The manager is shared by the whole process, so it is removed here, while the elements its
    // records refer to still exist.
    UndoManager::destroyInstance();
}

TEST(SlideShowHtml, ScriptCallNamesPicturesTransitionTimesAdjustingAndLinks)
{
    struct SCase
    {
        const char* name;
        std::function<void(IAttributes&)> fill;
        const char* call;
    };
    // The numbers 1 and 3 leave a hole on purpose: the script's lists have none, and each link has
    // to stay with the picture of its number.
    const auto two = [](IAttributes& a)
    {
        a.addStringW("ImageFile1", u"/pics/one.jpg");
        a.addStringW("ImageFile3", u"/pics/two.jpg");
        a.addStringW("ImageLink1", u"https://example.org/?a=1&b='2'");
        a.addStringW("ImageLink3", u"page2.html");
    };
    // Mode 1 is 'fade' and 2 is 'slide'; adjusting 1 is 'width', 3 is 'cover', and 0 is written as
    // a bare 0 without quotes. The quotes in the first link get a backslash, while its & stays as
    // it is, since this is script text and not an attribute. The 1000 and 250 are the times of a
    // project that stores none.
    const SCase cases[] = {
        {"no pictures, no scaling", [](IAttributes& a) { a.addInt("AnimationMode", 1), a.addInt("ImageAdjusting", 0); },
         "\t\tvar js_slide_2a= new qfd_slideshow('slide_2a',[], 'fade', 1000, 250, 0, null);\n"},
        {"two pictures with links, moving, cover",
         [&two](IAttributes& a)
         {
             two(a);
             a.addBool("WithHyperLinks", true);
             a.addInt("AnimationMode", 2);
             a.addInt("ImageAdjusting", 3);
         },
         "\t\tvar js_slide_2a= new qfd_slideshow('slide_2a',['qfd_images/one.jpg', 'qfd_images/two.jpg'], 'slide', "
         "1000, 250, 'cover',\n\t\t\t\t['https://example.org/?a=1&b=\\'2\\'', 'page2.html']);\n"},
        {"links off, fit to width",
         [&two](IAttributes& a)
         {
             // The links are stored here as well, but without WithHyperLinks the call ends in
             // null.
             two(a);
             a.addInt("AnimationMode", 1);
             a.addInt("ImageAdjusting", 1);
         },
         "\t\tvar js_slide_2a= new qfd_slideshow('slide_2a',['qfd_images/one.jpg', 'qfd_images/two.jpg'], 'fade', "
         "1000, 250, 'width', null);\n"},
        {"values outside the tables write the defaults, keeping every argument in its place",
         [](IAttributes& a)
         {
             a.addInt("AnimationMode", 7);
             a.addInt("ImageAdjusting", -2);
         },
         "\t\tvar js_slide_2a= new qfd_slideshow('slide_2a',[], 'fade', 1000, 250, 'cover', null);\n"},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        SlideShowSite site;
        EXPECT_EQ(scriptCall(site.make(row.fill)), row.call);
    }
}

TEST(SlideShowHtml, ContainerCarriesTheBoxStyleAndTheScriptTag)
{
    SlideShowSite site;
    auto& slides = site.make([](IAttributes& a) { a.addPosition("Position", {12, 8}); });
    site.layOut();
    MemoryPublisher out(false);
    slides.writeHTML(out.page.get(), out.publisher.get());
    // The comparison stops at the inline script, which holds the call checked above. The 230 is
    // the height of a slide show read without a stored size; it has no set ratio, unlike a newly
    // added one.
    EXPECT_EQ(out.pageText().substr(0, out.pageText().find("\t<script type=\"text/javascript\">")),
              "<div id=\"slide_2a\" style=\"overflow:hidden; position:absolute; left:12px; top:8px; width:340px; "
              "height:230px; background-color:#EFEFEF; \">\n\t<script type=\"text/javascript\" "
              "src=\"qfd_images/qfd_slideshow.js\"></script>\n");
}

// The first picture that loaded, placed as the adjusting says, in a 340 x 230
// box at (10, 20).
TEST(SlideShowDrawing, FirstPictureIsDrawnAsTheAdjustingSays)
{
    struct SCase
    {
        s32 adjusting;
        const char* rect;
    };
    // 0 draws the natural size, 400 x 300, past the edge of the box. 1 fits the width: 340 * 300 /
    // 400 = 255, so the bottom is at 275. 2 fits the height: 230 * 400 / 300 = 306, so the right
    // edge is at 316. 3 covers the box with the larger scale, 340 / 400 against 230 / 300, which
    // gives the same rectangle as 1 here.
    const SCase cases[] = {{0, "10,20,410,320"}, {1, "10,20,350,275"}, {2, "10,20,316,250"}, {3, "10,20,350,275"}};
    for (const SCase& row : cases)
    {
        SlideShowSite site;
        auto& slides = site.make(
            [&row](IAttributes& a)
            {
                a.addPosition("Position", {10, 20});
                a.addPosition("Size", {340, 230});
                // The renderer knows no such file, so this picture fails to load and the show has
                // to go on to number 3.
                a.addStringW("ImageFile2", u"/pics/missing.jpg");
                a.addStringW("ImageFile3", u"/pics/one.jpg");
                a.addInt("ImageAdjusting", row.adjusting);
            });
        site.layOut();
        site.renderer.clearCalls();
        {
            auto target = kem::render::ScopedRenderBegin::offscreen(&site.renderer, 800, 600);
            SDrawOptions options;
            slides.draw(&site.renderer, options);
        }
        const std::string calls = site.renderer.callsText();
        const size_t at = calls.find("drawImageScaled");
        // Has to stop the case on failure, as substr throws for a position that was not found.
        ASSERT_NE(at, std::string::npos) << calls;
        // Looks only at the line of the first scaled image call, so a matching rectangle of some
        // later call cannot pass the case.
        EXPECT_NE(calls.substr(at, calls.find('\n', at) - at).find(row.rect), std::string::npos)
            << row.adjusting << ": " << calls;
    }
}

} // namespace webdocumentnodeslideshowtest
