#include "elements/basic/WebDocumentImageNode.h"

#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "elements/support/PaintedPage.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "render/RendererTestSupport.h"
#include "render/WebImage.h"
#include "render/wx/DecodedPictureBudget.h"
#include "render/wx/WebRendererWxWidgets.h"
#include "support/FileTestSupport.h"
#include "support/ScopedRegistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace picturememorybudgettest
{
using kem::s32;
using kem::s64;
using kem::u32;
using kem::core::recti;
using kem::core::stringw;
using kem::render::DecodedPictureBudget;
using kem::render::WebRendererWxWidgets;

namespace
{
constexpr int ViewWidth = 640;
constexpr int ViewHeight = 200;
constexpr int Box = 100;

stringw wide(const std::string& text)
{
    return kem::core::utf8ToWide(text.c_str());
}

// A picture of one colour (0xRRGGBB) and one alpha for every pixel.
void savePicture(const std::string& path, int width, int height, u32 colour, unsigned char alpha)
{
    wxImage picture(width, height, false);
    picture.SetRGB(wxRect(0, 0, width, height), (colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff);
    picture.SetAlpha();
    std::fill_n(picture.GetAlpha(), size_t(width) * size_t(height), alpha);
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
}

// The budget at a limit of the test's choosing for one test.
class ScopedBudgetLimit
{
public:
    explicit ScopedBudgetLimit(s64 bytes) : previous(DecodedPictureBudget::shared().getLimit())
    {
        DecodedPictureBudget::shared().setLimit(bytes);
        DecodedPictureBudget::shared().resetPeak();
    }
    ~ScopedBudgetLimit() { DecodedPictureBudget::shared().setLimit(previous); }

private:
    s64 previous;
};

class PictureMemoryBudget : private rendertest::StartGui, public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wxtest::ensureGui());
        registerModelElementTypes();
        registerPageElementTypes();
    }
    void TearDown() override { UndoManager::destroyInstance(); }

    WebHierarchicalElement* addPage() { return project->addPage(nullptr, nullptr, false); }

    static WebDocumentImageNode* addPicture(WebHierarchicalElement* page, const std::string& path, s32 x, s32 y)
    {
        auto* picture = static_cast<WebDocumentImageNode*>(createElementByType(ElementType::Image, page, nullptr));
        picture->drop();
        picture->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
        picture->setPosition(x, y, nullptr);
        picture->setSize(Box, Box, nullptr);
        picture->setImageNameWithUndo(wide(path), nullptr);
        return picture;
    }

    wxImage paint(WebHierarchicalElement* page)
    {
        return elementtest::paintPage(renderer, static_cast<Diagram&>(*page), ViewWidth, ViewHeight);
    }

    std::string path(const std::string& name) const { return folder.path(name); }

    filetest::TempFolder folder;
    WebRendererWxWidgets renderer;
    ScopedRegistration<kem::render::WebRenderer> registered{kem::render::globalRendererSlot, &renderer};
    kem::RefPtr<WebDocument> project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
};
} // namespace

// A picture whose pixels alone would pass what pictures may take is drawn
// as a picture whose file is missing, never as the black or empty square a
// failed allocation leaves.
TEST_F(PictureMemoryBudget, PictureBeyondTheBudgetIsDrawnAsNotAvailable)
{
    savePicture(path("huge.png"), 400, 300, 0x000000, 0);
    const ScopedBudgetLimit limit(DecodedPictureBudget::costOf(400, 300) - 1);

    WebHierarchicalElement* tooLarge = addPage();
    addPicture(tooLarge, path("huge.png"), 20, 20);
    WebHierarchicalElement* missing = addPage();
    addPicture(missing, path("no-such-picture.png"), 20, 20);

    const wxImage drawn = paint(tooLarge);
    const wxImage notAvailable = paint(missing);
    const wxRect box(0, 0, ViewWidth, ViewHeight);
    EXPECT_GT(rendertest::countInked(notAvailable, box.x, box.y, box.GetRight(), box.GetBottom()), 0);
    int differing = 0;
    for (int y = box.y; y <= box.GetBottom(); ++y)
        for (int x = box.x; x <= box.GetRight(); ++x)
            differing += rendertest::rgb(drawn, x, y) != rendertest::rgb(notAvailable, x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_LE(DecodedPictureBudget::shared().getPeakBytes(), DecodedPictureBudget::shared().getLimit());
}

// A page of more large pictures than the budget holds at once is drawn
// whole: the pictures drawn longest ago let go of their pixels, so the
// memory taken stays near the budget however many pictures the page shows.
TEST_F(PictureMemoryBudget, PageOfLargePicturesIsDrawnWithinTheBudget)
{
    constexpr int Side = 1000;
    const u32 colours[] = {0xc83296, 0x2080e0, 0x30a040, 0xe0a020, 0x6040c0};
    for (size_t i = 0; i < std::size(colours); ++i)
        savePicture(path("large" + std::to_string(i) + ".png"), Side, Side, colours[i], 255);
    const s64 onePicture = DecodedPictureBudget::costOf(Side, Side);
    const ScopedBudgetLimit limit(2 * onePicture);

    WebHierarchicalElement* page = addPage();
    for (size_t i = 0; i < std::size(colours); ++i)
        addPicture(page, path("large" + std::to_string(i) + ".png"), 20 + s32(i) * (Box + 20), 20);

    const std::size_t before = rendertest::heapInUse();
    const wxImage drawn = paint(page);
    const std::size_t after = rendertest::heapInUse();

    for (size_t i = 0; i < std::size(colours); ++i)
        EXPECT_TRUE(rendertest::isNear(drawn, 20 + int(i) * (Box + 20) + Box / 2, 20 + Box / 2, colours[i]))
            << "picture " << i;
    EXPECT_LE(DecodedPictureBudget::shared().getPeakBytes(), 2 * onePicture);
    // What the pictures still hold: the budget's two and what drawing them
    // keeps besides, well below the five pictures' pixels.
    EXPECT_LT(s64(after) - s64(before), 3 * onePicture);
}
} // namespace picturememorybudgettest
