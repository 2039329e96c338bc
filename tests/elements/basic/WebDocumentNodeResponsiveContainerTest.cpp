// The responsive container: its defaults and boxed variants, resizing into
// percent and minimum height, the placeholder of an empty box, and the
// minimum height kept wherever its attributes go.

#include "elements/basic/WebDocumentNodeResponsiveContainer.h"
#include "elements/ElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "model/ProjectFileTestSupport.h"
#include "model/element/SDrawOptions.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "render/ScopedRenderTarget.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

namespace webdocumentnoderesponsivecontainertest
{
using kem::s32;
using Container = WebDocumentNodeResponsiveContainer;

namespace
{
using elementtest::SitePage;

// A round width, from which the percentages of the resizing test can be read off: 300 of 600 is 50
// percent.
constexpr s32 viewWidth = 600;

// The page laid out in a view 600 pixels wide; the drawing calls of the
// container when draw is set.
std::string layOutAndDraw(SitePage& site, Container& container, bool draw)
{
    kem::test::RecordingRenderer renderer;
    // Held in a named variable so that the offscreen target stays begun through layout and
    // drawing, until the function returns.
    auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, viewWidth, 400);
    // Layout comes before the drawing because the container draws into the rectangle it was given
    // here.
    site.page->relayout(&renderer, true);
    if (!draw)
        return std::string();
    // Forgets what was recorded before this point, so that the text returned holds just the
    // container's own calls.
    renderer.clearCalls();
    SDrawOptions options;
    container.draw(&renderer, options);
    return renderer.callsText();
}

class ResponsiveContainer : public ::testing::Test
{
protected:
    // The undo manager is a single shared instance. Destroying it after each test, also after one
    // that an ASSERT ended early, keeps the steps of one test out of the next.
    void TearDown() override { UndoManager::destroyInstance(); }
};

TEST_F(ResponsiveContainer, NewOneFillsItsParentInTheFlowAndShowsThePlaceholder)
{
    SitePage site;
    auto& container = site.add<Container>(ElementType::ResponsiveContainer);
    EXPECT_EQ(container.getPositionType(), WebDocumentNode::EPT_IN_TEXT_FLOW);
    EXPECT_TRUE(container.isSizeXInPercent());
    // A percentage, as the line before it establishes, not a width of 100 pixels.
    EXPECT_EQ(container.getSize().Width, 100);
    EXPECT_EQ(container.getMinHeight(nullptr), 150);
    EXPECT_EQ(container.getVerticalAlignment(), 0);
    // Compares the sum of the four paddings, so a change that merely moves padding from one side
    // to another goes unnoticed.
    EXPECT_EQ(container.getPadding()[0] + container.getPadding()[1] + container.getPadding()[2] +
                  container.getPadding()[3],
              40);
    EXPECT_TRUE(container.getAcceptsDraggedLayoutChildren());
    EXPECT_FALSE(container.supportsFillPositionTypes());
    EXPECT_EQ(container.editorHelperOutlineMask(), 8);

    // getLayoutRect below is meaningful only after this call, which lays the page out before it
    // draws.
    const std::string drawn = layOutAndDraw(site, container, true);
    const kem::core::recti box = container.getLayoutRect();
    EXPECT_EQ(box.getWidth(), site.page->getInnerSize().Width);
    // An empty box has no content to give it a height, so the minimum height of 150 decides.
    EXPECT_EQ(box.getHeight(), 150);
    // "(empty container)": 17 characters 8 wide, 14 high, in grey.
    const std::string text = "drawText " + std::to_string(box.x1 + (box.getWidth() - 136) / 2) + "," +
                             std::to_string(box.y1 + (150 - 14) / 2) + " '(empty container)' size=12";
    EXPECT_NE(drawn.find(text), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("ff646464"), std::string::npos) << drawn;
    // The clip has to be taken back after the placeholder, or it would go on cutting off what is
    // drawn next.
    EXPECT_NE(drawn.find("resetClip"), std::string::npos) << drawn;
}

TEST_F(ResponsiveContainer, BoxedVariantsShowARoundedGradientBoxAndNoPlaceholder)
{
    // The two variants differ in border width and transparency alone; the checks with fixed values
    // below hold for both.
    const struct
    {
        ElementTypeCode code;
        s32 borderWidth;
        s32 transparency;
    } cases[] = {{ElementType::GradientContainer, 1, 0}, {ElementType::TransparentContainer, 2, 80}};
    for (const auto& c : cases)
    {
        SitePage site;
        auto& container = site.add<Container>(c.code);
        // As with headings, the factory code selects presets only, and both variants are
        // responsive containers by type afterwards.
        EXPECT_EQ(container.getType(), ElementType::ResponsiveContainer);
        EXPECT_EQ(container.getBorderMode(), WebDocumentNode::EBRD_SOLID);
        EXPECT_EQ(container.getBorderWidth(), c.borderWidth);
        EXPECT_EQ(container.getBorderColor(), 0xff545454u);
        EXPECT_EQ(container.getCorners(), WebDocumentNode::EC_ROUND);
        EXPECT_EQ(container.getBorderRadius(), 9);
        EXPECT_EQ(container.getBackgroundMode(), WebDocumentNode::EBM_GRADIENT);
        EXPECT_EQ(container.getGradientDirection(), 0);
        EXPECT_EQ(container.getGradientBegin(), 0xfff5f5f5u);
        EXPECT_EQ(container.getBackgroundColor(), 0xffbdbdbdu);
        EXPECT_EQ(container.getTransparency(), c.transparency);
        // The box is empty here too. The placeholder's text must be missing although nothing else
        // fills the container.
        EXPECT_EQ(layOutAndDraw(site, container, true).find("empty container"), std::string::npos);
    }
}

TEST_F(ResponsiveContainer, ResizingSetsAWholePercentAndTheMinimumHeight)
{
    // The width becomes a whole percentage of the parent: 301 of 600 is 50.17 percent and is
    // stored as 50, the same as 300. A width of 0 is kept as 0 percent and not raised.
    const struct
    {
        s32 width, height;
        s32 percent, minHeight;
    } cases[] = {{300, 150, 50, 150}, {301, 150, 50, 150}, {600, 220, 100, 220}, {0, 90, 0, 90}};
    for (const auto& c : cases)
    {
        SitePage site;
        // Without padding the page's inner width is the full 600 of the view, which the
        // percentages in the table count on.
        site.page->setPadding(0, 0, 0, 0, nullptr);
        auto& container = site.add<Container>(ElementType::ResponsiveContainer);
        // setSize needs the parent's laid-out width to turn pixels into percent, so the page is
        // laid out first.
        layOutAndDraw(site, container, false);
        ASSERT_EQ(site.page->getInnerSize().Width, viewWidth);
        container.setSize(c.width, c.height, nullptr);
        EXPECT_EQ(container.getSize().Width, c.percent) << c.width;
        // The height passed to setSize ends up as the minimum height, while the box's own height
        // remains automatic and can grow with its content.
        EXPECT_EQ(container.getSize().Height, -1) << c.width;
        EXPECT_EQ(container.getMinHeight(nullptr), c.minHeight) << c.width;
    }
}

TEST_F(ResponsiveContainer, WithoutAPageElementParentResizingInPercentDoesNothing)
{
    // Made directly and without a parent, so there is no width that 300 pixels could be a
    // percentage of.
    auto container = kem::RefPtr<Container>::adopt(new Container(nullptr, nullptr, ElementType::ResponsiveContainer));
    container->setSize(300, 220, nullptr);
    EXPECT_EQ(container->getSize().Width, 100);
    // The call is ignored as a whole: the 220 does not become the minimum height either, although
    // it needs no parent to be worked out.
    EXPECT_EQ(container->getMinHeight(nullptr), 150);
}

TEST_F(ResponsiveContainer, ReadingAttributesLeavesTheHeightAutomatic)
{
    SitePage site;
    auto& container = site.add<Container>(ElementType::ResponsiveContainer);
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    container.serializeAttributes(attributes.get(), &file);
    // Puts a fixed height of 80 into the set, as a file might hold one. Reading has to drop it and
    // leave the height automatic.
    attributes->setPosition("Size", kem::core::position2di(100, 80));
    container.deserializeAttributes(attributes.get(), &file);
    EXPECT_EQ(container.getSize().Height, -1);
    EXPECT_TRUE(container.isHeightAuto(nullptr));
}

// The dragged minimum height is the box's height: a saved and loaded, a
// pasted, and an undone and redone box keep it.
TEST_F(ResponsiveContainer, MinimumHeightTravelsWithTheAttributes)
{
    SitePage site;
    auto& container = site.add<Container>(ElementType::ResponsiveContainer);
    layOutAndDraw(site, container, false);
    UndoManager* undo = UndoManager::get(true);
    {
        // The step closes at the end of this block. It has to be closed before undo is called, so
        // that the resize is one finished step.
        UndoManager::ScopedUndoStep step(undo);
        // Half of the inner width gives the 50 percent checked after redo, whatever padding the
        // page has.
        container.setSize(site.page->getInnerSize().Width / 2, 220, undo);
    }
    ASSERT_EQ(container.getMinHeight(nullptr), 220);

    const projectfile::Bytes saved = projectfile::savedBytes(site.site.get());
    kem::RefPtr<WebDocument> loaded = projectfile::loadDocument(saved);
    // The reloaded box belongs to the document in loaded and is a different object from container,
    // though both have the same Id.
    auto* reloaded = static_cast<Container*>(loaded->findById(container.getId(), true));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->getMinHeight(nullptr), 220);

    // A paste reads the clipboard's copy, which is the file form.
    auto copied = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    const SAttributeOptions clipboard{SAttributeOptions::EAOF_PROJECT_FILE};
    container.serializeAttributes(copied.get(), &clipboard);
    // A new box starts with a minimum height of 150, so the 220 expected of it can come only from
    // the copied attributes.
    auto& pasted = site.add<Container>(ElementType::ResponsiveContainer);
    pasted.deserializeAttributes(copied.get(), &clipboard);
    EXPECT_EQ(pasted.getMinHeight(nullptr), 220);

    // Width and minimum height were changed by one setSize in one step, so a single undo brings
    // back both, and a single redo sets both again.
    undo->undo();
    EXPECT_EQ(container.getMinHeight(nullptr), 150);
    EXPECT_EQ(container.getSize().Width, 100);
    undo->redo();
    EXPECT_EQ(container.getMinHeight(nullptr), 220);
    EXPECT_EQ(container.getSize().Width, 50);
}
} // namespace

// Lengths read from a project file lie in the range of a box, whatever the
// file holds, so that laying the page out adds no sum beyond 32 bits.
TEST_F(ResponsiveContainer, LengthsFromAFileKeepToTheRangeOfABox)
{
    constexpr s32 most = 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is
    // applied only after the literal has its type.
    constexpr s32 least = -2147483647 - 1;
    SitePage site;
    auto& container = site.add<Container>(ElementType::ResponsiveContainer);
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    container.serializeAttributes(attributes.get(), &file);
    // Padding is held between 0 and 1000000, so the smallest integer becomes 0, whereas a margin
    // may be negative and stops at -1000000. The 7 here and the 3 in the margin lie in range and
    // must come through untouched.
    attributes->setRect("Padding", kem::core::recti(most, least, most, 7));
    attributes->setRect("Margin", kem::core::recti(least, most, 3, least));
    attributes->setInt("MinHeight", most);
    container.deserializeAttributes(attributes.get(), &file);

    // A second, fresh set is filled from the container, so that the checks see what it stored and
    // not the values put in above.
    auto saved = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    container.serializeAttributes(saved.get(), &file);
    EXPECT_EQ(saved->getRect("Padding"), kem::core::recti(1000000, 0, 1000000, 7));
    EXPECT_EQ(saved->getRect("Margin"), kem::core::recti(-1000000, 1000000, 3, -1000000));
    EXPECT_EQ(saved->getInt("MinHeight"), 1000000);
    // Undefined behaviour in the sums stops the test program here.
    layOutAndDraw(site, container, true);
    // A lower bound is enough here: the point is that the sums of limited lengths come out
    // positive and large instead of wrapping round.
    EXPECT_GE(container.getLayoutSize().Height, 1000000);
}

} // namespace webdocumentnoderesponsivecontainertest
