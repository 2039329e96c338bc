/*
 * Checks that opening a project file leaves its embedded pictures undecoded until a page showing
 * them is drawn. The fixture writes three single-colour PNGs, places them on two pages and saves
 * the project with the files embedded. The test loads that project under a renderer of its own,
 * with a counting handler in place, and then paints the first page. The count has to be 0 after
 * loading and 1 after painting. Both parameter runs take this path, one of them after deleting the
 * PNGs.
 */
#include "elements/basic/WebDocumentImageNode.h"

#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "elements/support/PaintedPage.h"
#include "model/page/Diagram.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "render/RendererTestSupport.h"
#include "render/WebImage.h"
#include "render/wx/WebRendererWxWidgets.h"
#include "support/FileTestSupport.h"
#include "support/ScopedRegistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace projectpicturesdecodingtest
{
using kem::s32;
using kem::u32;
using kem::core::stringw;
using kem::render::WebRendererWxWidgets;

namespace
{
constexpr int PictureWidth = 40;
constexpr int PictureHeight = 30;
constexpr int ViewWidth = 400;
constexpr int ViewHeight = 300;
// One solid colour per picture (0xRRGGBB), none of them the page's white.
const u32 pictureColours[] = {0xc83296, 0x2080e0, 0x30a040};

stringw wide(const std::string& text)
{
    return kem::core::utf8ToWide(text.c_str());
}

WebDocumentImageNode* addPicture(WebHierarchicalElement* page, const std::string& path, s32 x, s32 y)
{
    auto* picture = static_cast<WebDocumentImageNode*>(createElementByType(ElementType::Image, page, nullptr));
    // Gives up the creation reference; the pointer is used and returned afterwards, so it relies
    // on the page keeping the element alive.
    picture->drop();
    picture->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
    picture->setPosition(x, y, nullptr);
    picture->setSize(PictureWidth, PictureHeight, nullptr);
    picture->setImageNameWithUndo(wide(path), nullptr);
    return picture;
}

// A project of two pages whose three pictures are embedded in its file:
// the first page shows picture 0, the second pictures 1 and 2.
class ProjectPictures : private rendertest::StartGui, public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wxtest::ensureGui());
        registerModelElementTypes();
        registerPageElementTypes();
        std::filesystem::create_directories(folder.path("pictures"));
        std::filesystem::create_directories(folder.path("data"));
        for (size_t i = 0; i < std::size(pictureColours); ++i)
        {
            // The false leaves the pixels uninitialised, which is fine because SetRGB below covers
            // the whole picture.
            wxImage picture(PictureWidth, PictureHeight, false);
            const u32 colour = pictureColours[i];
            // Splits 0xRRGGBB into bytes: 0xc83296 gives red 200, green 50, blue 150.
            picture.SetRGB(wxRect(0, 0, PictureWidth, PictureHeight), (colour >> 16) & 0xff, (colour >> 8) & 0xff,
                           colour & 0xff);
            ASSERT_TRUE(picture.SaveFile(picturePath(i), wxBITMAP_TYPE_PNG));
        }

        WebRendererWxWidgets maker;
        // Declared after the renderer and before the project, so on leaving SetUp the project goes
        // first, then the registration, then the renderer it points to.
        ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &maker);
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        WebHierarchicalElement* first = project->addPage(nullptr, nullptr, false);
        addPicture(first, picturePath(0), 20, 20);
        WebHierarchicalElement* second = project->addPage(nullptr, nullptr, false);
        addPicture(second, picturePath(1), 20, 20);
        // Picture 1 ends at x 20 + 40 = 60, so starting at 80 keeps the two apart.
        addPicture(second, picturePath(2), 80, 20);
        ASSERT_TRUE(project->saveAs(wide(projectPath()), ProjectFile::ESF_EMBED_FILES));
    }
    void TearDown() override { UndoManager::destroyInstance(); }

    std::string picturePath(size_t i) const { return folder.path("pictures/picture" + std::to_string(i) + ".png"); }
    std::string projectPath() const { return folder.path("site.qfdd"); }

    // Must stay above dataHome, whose initialiser calls folder.path().
    filetest::TempFolder folder;
    filetest::ScopedEnv dataHome{"XDG_DATA_HOME", folder.path("data")};
};

// The cast relies on the search being limited to Image elements; the pointers are borrowed from
// the page.
std::vector<WebDocumentImageNode*> picturesOf(WebHierarchicalElement& page)
{
    WebElementList found;
    page.collectAllOfType(ElementType::Image, found, false);
    std::vector<WebDocumentImageNode*> pictures;
    for (WebHierarchicalElement* element : found)
        pictures.push_back(static_cast<WebDocumentImageNode*>(element));
    return pictures;
}
} // namespace

// Opening reads no picture's pixels: the pictures a page shows are decoded
// when the page is drawn, the others not at all. With the original files
// gone, the pictures come from the copies the project file carries.
TEST_P(ProjectPictures, OpeningDecodesNoPictureAndDrawingAPageDecodesOnlyItsOwn)
{
    const bool filesKept = GetParam();
    if (!filesKept)
        std::filesystem::remove_all(folder.path("pictures"));

    WebRendererWxWidgets renderer;
    ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &renderer);
    // In place before loading, so that a decode during opening would be counted too.
    rendertest::ScopedCountingHandler decodes;
    auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    ASSERT_EQ(project->loadFromFile(wide(projectPath())), ProjectFile::ELR_LOADED);

    WebElementList pages;
    project->collectAllOfType(ElementType::Page, pages, false);
    ASSERT_EQ(pages.size(), 2u);
    auto& first = static_cast<Diagram&>(**pages.begin());
    const std::vector<WebDocumentImageNode*> shown = picturesOf(first);
    // Also tells the pages apart: the second one would give 2 here.
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_NE(shown[0]->getImage(), nullptr);
    // The size has to be known already, although the count below is still 0.
    EXPECT_EQ(shown[0]->getImage()->getWidth(), PictureWidth);
    EXPECT_EQ(shown[0]->getImage()->getHeight(), PictureHeight);
    EXPECT_EQ(decodes.handler->offered, 0);

    const wxImage drawn = elementtest::paintPage(renderer, first, ViewWidth, ViewHeight);
    const kem::core::recti box = shown[0]->getLayoutRect();
    // Samples the middle of the picture, away from its edges; a box from 20,20 to 60,50 gives the
    // pixel 40,35.
    EXPECT_EQ(rendertest::rgb(drawn, (box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2), pictureColours[0]);
    // Decoding the second page's pictures as well would make this 3.
    EXPECT_EQ(decodes.handler->offered, 1);
}

// The names replace gtest's default suffixes 0 and 1, and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(OriginalFiles, ProjectPictures, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? std::string("StillOnDisk") : std::string("Gone"); });

} // namespace projectpicturesdecodingtest
