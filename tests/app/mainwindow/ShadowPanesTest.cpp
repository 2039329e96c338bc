// The two shadow panes of the main window: shown by their commands, loaded
// from the selection, and every edit in them applied to it at once as one
// undo step.

#include "app/MainFrameTestSupport.h"
#include "dialogs/BoxShadowDialog.h"
#include "dialogs/TextShadowDialog.h"
#include "elements/shapes/WebDocumentShapeNode.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "model/tree/UndoManager.h"
#include "render/TextStyle.h"
#include "ui/PageEditorTestSupport.h"
#include "ui/properties/PropertyWindow.h"
#include "ui/view/STextShadow.h"

#include <wx/propgrid/propgrid.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace shadowpanestest
{
using mainframetest::MainFrameWithProject;

namespace
{
// Opens a project with one filled, worded shape in the main window and keeps that shape selected,
// so that a test can drive the panes and read the result from Shape.
class ShadowPanes : public MainFrameWithProject
{
protected:
    // With secondPage the project has another page, opened in a tab behind
    // the shape's.
    void openShape(bool secondPage = false)
    {
        // The project goes through a saved file, so the window works on what it loaded. That is
        // why Shape is looked up in the frame's page below and not taken from the pointer used in
        // this lambda.
        openFromCommandLine(saveProject("site.qfdd",
                                        [secondPage](WebDocument& project)
                                        {
                                            WebHierarchicalElement* page = project.addPage(nullptr, nullptr, false);
                                            if (secondPage)
                                                project.addPage(nullptr, nullptr, false);
                                            auto* shape = static_cast<WebDocumentShapeNode*>(
                                                createElementByType(ElementType::Shape, page, nullptr));
                                            shape->setPositionAxes(60, 60, true, true, nullptr);
                                            shape->setSize(220, 120, nullptr);
                                            shape->setFillMode(WebDocumentShapeNode::EFM_COLOR);
                                            shape->setFillColor(0xff9fd0ff);
                                            shape->insertText(u"Shadowed words", 0, nullptr);
                                            shape->drop();
                                        }));
        ASSERT_TRUE(Frame->getDocument());
        Frame->SetSize(0, 0, 1400, 700);
        Frame->Show();
        editortest::settle();
        // The shape is the one element put on the first page, so the first child is it.
        Shape = static_cast<WebDocumentNode*>(*Frame->getCurrentPage()->getChildren().begin());
        if (secondPage)
            for (WebHierarchicalElement* other : Frame->getDocument()->getChildren())
            {
                // The current page is passed over because it is open already, and children of
                // other types because the cast to Diagram is meant for pages.
                if (other != Frame->getCurrentPage() && other->getType() == ElementType::Page)
                {
                    ASSERT_TRUE(Frame->showPage(static_cast<Diagram*>(other), false));
                }
            }
        // Selecting comes last, after the second page has been opened, so the tests start with the
        // shape as the selection.
        Frame->setSelectedElement(Shape, true, true);
        editortest::settle();
    }
    // The pane's "Enabled" row switched on, as a click on its check box does.
    static void switchOn(PropertyWindow* window)
    {
        // Row 0 is read next, so the window must have been filled from a selection first.
        ASSERT_GT(window->getRowCount(), 0u);
        // ChangePropertyValue runs validation and sends the grid's change event, as an edit by
        // hand would. SetPropertyValue would alter the value without that event.
        ASSERT_TRUE(window->GetGrid()->ChangePropertyValue(window->getRow(0), true));
        editortest::settle();
    }
    // Does nothing unless QF_SHOTS_DIR is set, so a normal run writes no pictures.
    void shoot(const std::string& name, const std::string& caption)
    {
        const char* folder = std::getenv("QF_SHOTS_DIR");
        if (!folder)
            return;
        editortest::settle();
        // Captures the root window and not just the frame. The cut-out is as wide as the frame's
        // 1400 pixels and 60 pixels taller than its 700.
        const xprogram::XConnection x;
        x.capture(DefaultRootWindow(x.get()))
            .GetSubImage(wxRect(0, 0, 1400, 760))
            .SaveFile(wxString::FromUTF8(std::string(folder) + "/" + name), wxBITMAP_TYPE_PNG);
        std::ofstream(std::string(folder) + "/captions.txt", std::ios::app) << name << ": " << caption << '\n';
    }
    kem::u32 steps() const { return UndoManager::get(true)->getUndoSteps().size(); }

    WebDocumentNode* Shape = nullptr;
};

TEST_F(ShadowPanes, SwitchingAShadowOnInAPaneGivesTheSelectionAVisibleShadowInOneStep)
{
    openShape();
    // Taken after the project is open, so steps left by opening it do not count; the checks below
    // compare against this number.
    const kem::u32 before = steps();

    command(6060);
    BoxShadowDialog* box = Frame->getBoxShadowPane();
    ASSERT_TRUE(Frame->getAuiManager().GetPane(box).IsShown());
    ASSERT_EQ(box->getPropertyWindow()->getRowCount(), 1u) << "a shadow that is off shows its switch alone";
    switchOn(box->getPropertyWindow());
    const SBoxShadow& shadow = Shape->getBoxShadow();
    EXPECT_TRUE(shadow.enabled);
    EXPECT_EQ(shadow.offsetX, 5);
    EXPECT_EQ(shadow.offsetY, 5);
    EXPECT_EQ(shadow.blur, 4);
    // Shifting by 24 leaves the colour's top byte, here 150 out of 255.
    EXPECT_EQ(shadow.color >> 24, 150u);
    EXPECT_EQ(steps(), before + 1);
    // The pane may add its rows some time after the edit, so this waits for them: the switch and
    // six more.
    EXPECT_TRUE(editortest::settleUntil([&] { return box->getPropertyWindow()->getRowCount() == 7u; }));

    command(6059);
    TextShadowDialog* text = Frame->getTextShadowPane();
    ASSERT_TRUE(Frame->getAuiManager().GetPane(text).IsShown());
    switchOn(text->getPropertyWindow());
    // The text's shadow is kept among its text attributes, so it is read into a style and
    // converted back, whereas the box shadow is read from the shape directly.
    kem::render::TextStyle style;
    Shape->getTextAttributesChangeAccess()->getTextAttributes(style);
    const STextShadow applied = STextShadow::fromStyle(style);
    EXPECT_TRUE(applied.enabled);
    EXPECT_EQ(applied.offsetX, 2);
    EXPECT_EQ(applied.blurRadius, 2);
    // One step came from the box pane and one from the text pane. Had an edit been recorded per
    // changed value, the count would be higher.
    EXPECT_EQ(steps(), before + 2);
    shoot("09-shadow-panes.png", "the main window, both shadow panes switched on (the text pane in front): the "
                                 "shape's text has its shadow, the shape its box shadow");

    // Undo runs backwards: the first call takes back the text shadow, the second the box shadow,
    // which is then off again.
    UndoManager::get(true)->undo();
    UndoManager::get(true)->undo();
    EXPECT_FALSE(Shape->getBoxShadow().enabled);
}

// Every open page refreshes after an edit; only the page being worked on
// may load its selection into the panes.
TEST_F(ShadowPanes, WithTwoPagesOpenAnEditInOnePaneLeavesBothOnTheSelection)
{
    openShape(true);
    // Without a second open tab there would be no other page to refresh, and the checks below
    // would prove nothing.
    ASSERT_EQ(Frame->getMainView()->GetPageCount(), 2u);
    command(6060);
    command(6059);
    PropertyWindow* box = Frame->getBoxShadowPane()->getPropertyWindow();
    PropertyWindow* text = Frame->getTextShadowPane()->getPropertyWindow();
    ASSERT_EQ(box->getRowCount(), 1u);
    ASSERT_EQ(text->getRowCount(), 1u);

    switchOn(box);
    EXPECT_TRUE(Shape->getBoxShadow().enabled);
    EXPECT_TRUE(editortest::settleUntil([&] { return box->getRowCount() == 7u; })) << box->getRowCount();
    // One row is the state of a shadow that is off but still belongs to a selection. The box edit
    // must neither empty this pane nor switch its shadow on.
    EXPECT_EQ(text->getRowCount(), 1u) << "the text pane lost the selection";

    switchOn(text);
    editortest::settle();
    EXPECT_GT(text->getRowCount(), 1u) << "the text pane lost the selection";
    // The box pane is checked again after the edit in the other one, so the test covers both
    // directions.
    EXPECT_EQ(box->getRowCount(), 7u) << "the box pane lost the selection";
}
} // namespace

} // namespace shadowpanestest
