#include "elements/lines/WebDocumentMindMapNode.h"

#include "elements/ElementTestSupport.h"
#include "core/files/CMemoryWriteFile.h"
#include "core/attributes/IAttributes.h"
#include "elements/lines/WebDocumentMindMapRoot.h"
#include "model/ProjectFileTestSupport.h"
#include "model/element/SDrawOptions.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/tree/UndoManager.h"
#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "render/wx/WebRendererWxWidgetsGraphicsContext.h"
#include "support/ScopedRegistration.h"
#include "support/wx/ToolkitRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <vector>

namespace webdocumentmindmapnodetest
{
using kem::s32;
using kem::core::position2df;
using kem::core::position2di;
using kem::core::recti;
using kem::io::IAttributes;
using wxtest::toolkitRenderer;

namespace
{
void layOut(Diagram& page)
{
    kem::render::WebRendererWxWidgets& renderer = toolkitRenderer();
    auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 1200, 900);
    page.relayout(&renderer, true);
}

WebDocumentMindMapNode& addNode(WebHierarchicalElement& parent, const char16_t* text)
{
    auto* node = static_cast<WebDocumentMindMapNode*>(createElementByType(ElementType::MindMapNode, &parent, nullptr));
    node->drop();
    node->insertText(text, 0, nullptr);
    return *node;
}

// A root at (200, 120) with one top-level node right of it holding two
// children, the first with a child of its own.
class SmallMindMap : public ::testing::Test
{
protected:
    SmallMindMap()
    {
        root.setPosition(200, 120, nullptr);
        root.insertText(u"Centre", 0, nullptr);
        branch.setPosition(420, 60, nullptr);
    }
    ~SmallMindMap() override { UndoManager::destroyInstance(); }

    std::vector<recti> rects() const
    {
        return {root.getLayoutRect(), branch.getLayoutRect(), first.getLayoutRect(), second.getLayoutRect(),
                grandchild.getLayoutRect()};
    }

    elementtest::SitePage site{ElementType::MindMap};
    WebDocumentMindMapRoot& root = site.add<WebDocumentMindMapRoot>(ElementType::MindMapRoot);
    WebDocumentMindMapNode& branch = addNode(root, u"Branch");
    WebDocumentMindMapNode& first = addNode(branch, u"First");
    WebDocumentMindMapNode& second = addNode(branch, u"Second idea");
    WebDocumentMindMapNode& grandchild = addNode(first, u"Detail");
};
} // namespace

TEST_F(SmallMindMap, NestedNodesStandBesideTheirParentsStubStackedBySubtreeHeight)
{
    layOut(*site.page);
    // The top-level node keeps its place, relative to the root.
    EXPECT_EQ(branch.getLayoutRect(), recti(620, 180, 750, 230));
    EXPECT_TRUE(branch.growsRight());
    EXPECT_EQ(branch.getStubStart(), position2di(750, 205));
    EXPECT_EQ(branch.getStubEnd(), position2di(770, 205));

    // A nested node is as big as its one-line text and 24 x 10 more,
    // whatever its own size says.
    const s32 h = second.getLayoutSize().Height;
    EXPECT_GT(second.getLayoutSize().Width, first.getLayoutSize().Width + 24);
    EXPECT_LT(h, 40);
    EXPECT_EQ(first.getLayoutSize().Height, h);
    const kem::core::dimension2di sized = second.getLayoutSize();
    second.setSize(300, 200, nullptr);
    layOut(*site.page);
    EXPECT_EQ(second.getLayoutSize(), sized);

    // Leaves take their height and the gap of 3; the first child holds a
    // leaf, so its subtree is that leaf's with the gap again.
    EXPECT_EQ(second.getSubtreeHeight(), h + 3);
    EXPECT_EQ(first.getChildrenHeight(), h + 6);
    EXPECT_EQ(first.getSubtreeHeight(), h + 6);
    EXPECT_EQ(branch.getChildrenHeight(), (h + 6 + 3) + (h + 3 + 3));

    const s32 top = 205 - branch.getChildrenHeight() / 2 + 3;
    EXPECT_EQ(first.getLayoutPos().X, 770 + 40);
    EXPECT_EQ(second.getLayoutPos(), position2di(810, top + h + 6));
    // The first child sits in the middle of its own child: (h + 6 - h) / 2 lower.
    EXPECT_EQ(first.getLayoutPos().Y, top + 3);
    EXPECT_EQ(grandchild.getLayoutPos(), position2di(first.getLayoutRect().x2 + 20 + 40, top + 3));
    EXPECT_FALSE(second.hasStub());
    EXPECT_TRUE(first.hasStub());
}

TEST_F(SmallMindMap, ConnectionsRunFromTheFacingSideToTheParent)
{
    layOut(*site.page);
    // To the root: where the way to its centre crosses its outline.
    ASSERT_TRUE(branch.hasConnection());
    EXPECT_TRUE(branch.getConnectionStart().equals(position2df(620, 205)));
    EXPECT_FLOAT_EQ(branch.getConnectionEnd().X, 330);
    EXPECT_TRUE(branch.getConnectionControl().equals(position2df(475, 205)));
    // To a node: its stub's end.
    const recti own = first.getLayoutRect();
    EXPECT_TRUE(first.getConnectionStart().equals(position2df(own.x1, (own.y1 + own.y2) / 2)));
    EXPECT_TRUE(first.getConnectionEnd().equals(position2df(770, 205)));
}

TEST_F(SmallMindMap, LineStyleComesFromTheNearestOverrideElseTheRoot)
{
    root.setDefaultLine(2, 0xff112233);
    first.setOverrideLineStyle(true, 4, 0xff00aa00);
    layOut(*site.page);
    EXPECT_EQ(branch.getConnectionWidth(), 2);
    EXPECT_EQ(branch.getConnectionColor(), 0xff112233u);
    EXPECT_EQ(second.getConnectionColor(), 0xff112233u);
    EXPECT_EQ(first.getConnectionWidth(), 4);
    EXPECT_EQ(grandchild.getConnectionColor(), 0xff00aa00u);
}

TEST_F(SmallMindMap, CollapsingHidesTheDescendantsWhichStillCountInTheBounds)
{
    layOut(*site.page);
    const recti expanded = branch.getSubtreeBounds();
    branch.setExpanded(false);
    layOut(*site.page);
    EXPECT_TRUE(branch.isVisible());
    EXPECT_EQ(branch.getLayoutRect(), recti(620, 180, 750, 230));
    EXPECT_FALSE(first.isVisible());
    EXPECT_FALSE(second.isVisible());
    EXPECT_FALSE(grandchild.isVisible());
    EXPECT_EQ(branch.getSubtreeBounds(), expanded);

    // Expanded again, the branch looks as it did.
    branch.setExpanded(true);
    layOut(*site.page);
    EXPECT_TRUE(grandchild.isVisible());
    EXPECT_EQ(branch.getSubtreeBounds(), expanded);
}

TEST_F(SmallMindMap, TwoLayoutsInARowGiveTheSamePlaces)
{
    layOut(*site.page);
    const std::vector<recti> once = rects();
    layOut(*site.page);
    EXPECT_EQ(rects(), once);
    EXPECT_EQ(root.getMapBounds(), recti(200, 120, grandchild.getLayoutRect().x2, root.getMapBounds().y2));
}

TEST_F(SmallMindMap, OnlyTopLevelNodesMoveAndResize)
{
    EXPECT_TRUE(branch.canBeMovedFreely());
    EXPECT_TRUE(branch.drawsResizeHandles(true));
    EXPECT_FALSE(first.canBeMovedFreely());
    EXPECT_FALSE(first.drawsResizeHandles(true));
    EXPECT_EQ(first.getBorderRadius(), 12);
    EXPECT_NE(branch.getBorderRadius(), 12);
}

TEST_F(SmallMindMap, AttributesOfNodeAndRoot)
{
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    auto out = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    root.serializeAttributes(out.get(), &file);
    EXPECT_TRUE(out->existsAttribute("StyleTemplateForNewNode"));
    EXPECT_TRUE(out->existsAttribute("DefaultLineColor"));
    out->clear();
    root.serializeAttributes(out.get(), &grid);
    EXPECT_FALSE(out->existsAttribute("StyleTemplateForNewNode"));
    EXPECT_TRUE(out->existsAttribute("DefaultLineWidth"));

    out->clear();
    first.serializeAttributes(out.get(), &file);
    EXPECT_STREQ(out->getAttributeName(0), "Expanded");
    EXPECT_FALSE(out->existsAttribute("OverriddenConnectionLineColor"));
    first.setOverrideLineStyle(true, 5, 0xff010203);
    out->clear();
    first.serializeAttributes(out.get(), &file);
    EXPECT_EQ(out->getInt("OverriddenConnectionLineWidth"), 5);
    // The override keys count only with the flag read as set.
    out->setBool("UseOverrideLineStyle", false);
    out->setInt("OverriddenConnectionLineWidth", 9);
    second.deserializeAttributes(out.get(), &file);
    auto back = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    second.setOverrideLineStyle(true, second.getConnectionWidth(), 0);
    second.serializeAttributes(back.get(), &file);
    EXPECT_EQ(back->getInt("OverriddenConnectionLineWidth"), 1);
}

// The reader keeps no element deeper than the file format allows, so a
// chain of nodes deeper than that loads cut and lays out.
TEST(MindMapFromFile, DeepChainLoadsCutAndLaysOut)
{
    elementtest::SitePage site{ElementType::MindMap};
    auto& root = site.add<WebDocumentMindMapRoot>(ElementType::MindMapRoot);
    WebHierarchicalElement* at = &root;
    for (s32 depth = 0; depth < ProjectFile::MaxElementDepth + 50; ++depth)
        at = &addNode(*at, u"n");
    auto file = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile());
    ASSERT_TRUE(site.site->save(file.get(), 0));
    ProjectFile::ELoadResult result{};
    kem::RefPtr<WebDocument> loaded = projectfile::loadDocument(projectfile::bytesOf(*file), &result);
    ASSERT_TRUE(loaded);
    auto* page = static_cast<Diagram*>(loaded->findFirstOfType(ElementType::MindMap, false));
    ASSERT_NE(page, nullptr);
    layOut(*page);
    const s32 nodes = page->countOfTypeRecursive(ElementType::MindMapNode, false);
    EXPECT_GT(nodes, 100);
    EXPECT_LT(nodes, ProjectFile::MaxElementDepth + 50);
    UndoManager::destroyInstance();
}

// Drawn by the renderer the program draws its canvas with: the curve to the
// root, the stubs and the nodes; the picture stays in the test results.
TEST_F(SmallMindMap, TheProgramsRendererDrawsTheCurvesStubsAndNodes)
{
    // The graphics-context renderer needs the toolkit, whichever test runs first.
    wxtest::ensureGui();
    root.setDefaultLine(2, 0xff112233);
    kem::render::WebRendererWxWidgetsGraphicsContext renderer;
    // Shapes draw their pictures with the application's renderer.
    ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &renderer);
    {
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 1200, 900);
        site.page->relayout(&renderer, true);
    }
    rendertest::Canvas canvas(1200, 500);
    {
        kem::render::ScopedRenderTarget target(&renderer, canvas.context(), 1.0f, 1.0f, 1200, 500);
        SDrawOptions options;
        site.page->draw(&renderer, options);
    }
    const wxImage image = canvas.finish();
    // Halfway along the curve from the branch to the root's outline.
    const position2df a = branch.getConnectionStart();
    const position2df c = branch.getConnectionControl();
    const position2df b = branch.getConnectionEnd();
    const int x = static_cast<int>(0.25f * a.X + 0.5f * c.X + 0.25f * b.X);
    const int y = static_cast<int>(0.25f * a.Y + 0.5f * c.Y + 0.25f * b.Y + 0.5f);
    EXPECT_GT(rendertest::countInked(image, x - 1, y - 2, x + 2, y + 3), 0);
    // The branch's stub.
    EXPECT_GT(rendertest::countInked(image, 755, 204, 766, 207), 5);
    std::filesystem::create_directories(QF_TEST_RESULTS_DIR);
    EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(QF_TEST_RESULTS_DIR "/mind-map-drawn.png"), wxBITMAP_TYPE_PNG));
}

} // namespace webdocumentmindmapnodetest
