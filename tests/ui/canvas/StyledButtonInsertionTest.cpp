// A styled button placed with its tool: it starts from the look chosen in
// the button chooser, in one undo step; a cancelled chooser inserts nothing.
// The context menu's HTML code and breakpoint entries open their dialogs
// over the selected element.

#include "ui/PageEditorTestSupport.h"

#include "elements/shapes/WebDocumentFlexibleShapeNode.h"

namespace styledbuttoninsertiontest
{
using editortest::EditorFixture;

namespace
{
class StyledButtonInsertion : public EditorFixture
{
protected:
    StyledButtonInsertion()
    {
        look = kem::RefPtr<WebDocumentFlexibleShapeNode>::adopt(new WebDocumentFlexibleShapeNode(nullptr, nullptr));
        look->setBackgroundColor(0xffc04f00, nullptr);
        look->setCorners(0, nullptr);
        host.chosenButtonStyle = look.get();
    }

    std::vector<WebDocumentFlexibleShapeNode*> buttons() const
    {
        std::vector<WebDocumentFlexibleShapeNode*> found;
        for (WebHierarchicalElement* child : site.page->getChildren())
            if (child->isOfType(ElementType::FlexibleShape))
                found.push_back(static_cast<WebDocumentFlexibleShapeNode*>(child));
        return found;
    }

    kem::RefPtr<WebDocumentFlexibleShapeNode> look;
};
} // namespace

TEST_F(StyledButtonInsertion, StartsFromTheChosenLookInOneUndoStep)
{
    open();
    host.tool = ElementType::StyledButton;
    canvas()->insertElementAt(ElementType::StyledButton, 40, 30, false);
    EXPECT_EQ(host.buttonStyleQuestions, 1);
    EXPECT_EQ(host.tool, ElementType::Unknown);
    const std::vector<WebDocumentFlexibleShapeNode*> inserted = buttons();
    ASSERT_EQ(inserted.size(), 1u);
    WebDocumentFlexibleShapeNode* button = inserted[0];
    EXPECT_NE(button, look.get());
    EXPECT_EQ(button->getBackgroundColor(), 0xffc04f00u);
    EXPECT_EQ(button->getCorners(), 0);
    EXPECT_EQ(button->getSize(), kem::core::dimension2di(150, 40));
    EXPECT_NE(button->getId(), look->getId());
    EXPECT_EQ(host.getSelectedElement(), button);
    ASSERT_EQ(UndoManager::get(true)->getUndoSteps().size(), 1u);
    UndoManager::get(true)->undo();
    EXPECT_TRUE(buttons().empty());
}

TEST_F(StyledButtonInsertion, ACancelledChooserInsertsNothing)
{
    open();
    host.answerOk = false;
    canvas()->insertElementAt(ElementType::FlexibleShape, 40, 30, false);
    EXPECT_TRUE(buttons().empty());
    EXPECT_FALSE(UndoManager::get(true)->canUndo());
}

TEST_F(StyledButtonInsertion, TheContextMenuOpensTheCodeAndBreakpointDialogsOverTheSelection)
{
    WebDocumentNode* box = site.box(10, 10, 80, 40, 0xFF102030);
    open();
    host.setSelectedElement(box, true, true);
    for (const int id : {6089, 6090})
    {
        wxCommandEvent command(wxEVT_MENU, id);
        canvas()->GetEventHandler()->ProcessEvent(command);
    }
    EXPECT_EQ(host.htmlCodeOf, box);
    EXPECT_EQ(host.breakpointsOf, box);
    // A right click on empty page area selects the page: its code is shown.
    host.setSelectedElement(site.page, true, true);
    wxCommandEvent command(wxEVT_MENU, 6089);
    canvas()->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(host.htmlCodeOf, site.page);
}

} // namespace styledbuttoninsertiontest
