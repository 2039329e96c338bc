// The canvas's tooltip over pictures and links.

#include "elements/support/ElementClasses.h"
#include "elements/basic/WebDocumentImageNode.h"
#include "core/text/kemUtf.h"
#include "model/PageElementTestSupport.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/tree/ElementFactory.h"
#include "render/ScopedRenderTarget.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"
#include "ui/canvas/CanvasToolTip.h"

#include <gtest/gtest.h>

#include <string>

namespace canvastooltiptest
{
namespace
{
// Returns an owning std::string, so the result stays valid after the converted text it is copied
// from is gone, and the expectations can compare it with plain literals.
std::string narrow(const kem::core::stringw& text)
{
    return kem::core::wideToUtf8(text).c_str();
}

class CanvasToolTip : public ::testing::Test
{
protected:
    CanvasToolTip()
    {
        registerModelElementTypes();
        registerPageElementTypes();
        // The sizes given here are the ones the tooltip shows in brackets. A path not added here,
        // such as /pics/missing.png, stands for a picture that can't be loaded.
        renderer.addFakeImageFile(u"/pics/photo.png", 800, 600);
        renderer.addFakeImageFile(u"C:\\pics\\old.jpg", 64, 32);
    }

    kem::test::RecordingRenderer renderer;
    // Declared after renderer because it takes its address: members are built in order and
    // destroyed in reverse, so the registration ends before the renderer does.
    ScopedRegistration<kem::render::WebRenderer> registered{kem::render::globalRendererSlot, &renderer};
};
} // namespace

TEST_F(CanvasToolTip, PictureNameSizeAndShownSize)
{
    auto image = kem::RefPtr<WebDocumentImageNode>::adopt(new WebDocumentImageNode);
    image->setImageNameWithUndo(u"/pics/photo.png", nullptr);
    // Differs from the file's 800x600, so a tooltip that mixed up the two sizes would fail.
    image->setSize(400, 300, nullptr);
    layOut(renderer, *image, 800, 600);
    // Two spaces before "Visible".
    EXPECT_EQ(narrow(canvasToolTipText(image.get(), 10, 10)), "photo.png (800x600)  Visible: 400x300");

    // A Windows path gives its last part too.
    image->setImageNameWithUndo(u"C:\\pics\\old.jpg", nullptr);
    // The element isn't laid out again: the size in brackets follows the new file, while the
    // visible size stays at 400x300.
    EXPECT_EQ(narrow(canvasToolTipText(image.get(), 10, 10)), "old.jpg (64x32)  Visible: 400x300");

    // No picture loaded: nothing to tell.
    image->setImageNameWithUndo(u"/pics/missing.png", nullptr);
    EXPECT_EQ(narrow(canvasToolTipText(image.get(), 10, 10)), "");
}

TEST_F(CanvasToolTip, LinkedElementTellsItsTarget)
{
    auto image = kem::RefPtr<WebDocumentImageNode>::adopt(new WebDocumentImageNode);
    image->setImageNameWithUndo(u"/pics/photo.png", nullptr);
    auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData);
    link->setHyperlinkType(WebHyperlinkData::EHT_URL);
    link->setURL(u"https://example.org/a");
    image->setHyperlink(link.get(), nullptr);
    // The link wins over the picture.
    EXPECT_EQ(narrow(canvasToolTipText(image.get(), 10, 10)), "Link: https://example.org/a");
}

TEST_F(CanvasToolTip, NothingForOtherElements)
{
    auto box = kem::RefPtr<WebHierarchicalElement>::adopt(createElementByType(ElementType::ResponsiveContainer, nullptr, nullptr));
    // The static_cast is unchecked, so the type created above must be one that derives from
    // WebDocumentNode.
    EXPECT_EQ(narrow(canvasToolTipText(static_cast<WebDocumentNode*>(box.get()), 10, 10)), "");
    // Null is accepted as input and gives empty text.
    EXPECT_EQ(narrow(canvasToolTipText(nullptr, 0, 0)), "");
}

} // namespace canvastooltiptest
