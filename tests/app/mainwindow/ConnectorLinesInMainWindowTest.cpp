// Connector lines in the main window: copied with the boxes they connect and
// pasted, or on a page added as a copy, they connect the copies (the saved
// file read back); inside a container a click on the drawn line selects it;
// dragging a line's move grip changes nothing and leaves the project
// unmodified.

#include "app/MainFrameTestSupport.h"
#include "app/commands/CommandIds.h"
#include "dialogs/UserSelectPageDialog.h"
#include "elements/lines/WebDocumentLineNode.h"
#include "model/element/WebDocumentNode.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/tree/UndoManager.h"
#include "ui/PageEditorTestSupport.h"
#include "ui/canvas/WebDocumentEditor.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>

#include <vector>

namespace connectorlinesinmainwindowtest
{
namespace
{
using namespace mainframetest;
using editortest::settleUntil;
using kem::s32;

// The top byte is alpha, the rest is the colour: masked with 0xffffff it is 0x1040e0, the value
// the click test expects from the screen.
constexpr kem::u32 lineColour = 0xff1040e0;

// The box is still used after drop gives up the creator's reference, so it is the parent that
// keeps it alive. The position counts from the parent, be it the page or a container.
WebDocumentNode* addBox(WebHierarchicalElement* parent, s32 x, s32 y)
{
    auto* box = static_cast<WebDocumentNode*>(createElementByType(ElementType::Shape, parent, nullptr));
    box->drop();
    box->setPositionAxes(x, y, true, true, nullptr);
    box->setSize(80, 60, nullptr);
    return box;
}

// A line stores its ends as element Ids, not as pointers. Copies get new Ids, so a copied line
// connects the copied boxes only if its Ids are changed along with them.
WebDocumentLineNode* addLine(WebHierarchicalElement* parent, const WebHierarchicalElement* from,
                             const WebHierarchicalElement* to)
{
    auto* line = static_cast<WebDocumentLineNode*>(createElementByType(ElementType::Line, parent, nullptr));
    line->drop();
    line->setFromId(from->getId());
    line->setToId(to->getId());
    line->setBorderColor(lineColour, nullptr);
    line->setBorderWidth(3, nullptr);
    return line;
}

// A snapshot that can be indexed, in the order of the children. Elements pasted later do not show
// up in it, and it does not keep the elements alive.
std::vector<WebHierarchicalElement*> childrenOf(const WebHierarchicalElement* parent)
{
    std::vector<WebHierarchicalElement*> children;
    for (WebHierarchicalElement* child : parent->getChildren())
        children.push_back(child);
    return children;
}

// Gives null for a null element and for one of another type, so a test can check the result once
// before it uses the line.
const WebDocumentLineNode* asLine(const WebHierarchicalElement* element)
{
    return element && element->isOfType(ElementType::Line) ? static_cast<const WebDocumentLineNode*>(element) : nullptr;
}

// "Add Page" answered with a copy of the site's first page.
void copyFirstPage(UserSelectPageDialog& choose)
{
    choose.getCopyPageButton()->SetValue(true);
    // SetValue on a radio button sends no event, so the one a user's click would cause is made
    // here and handed to the button's handlers. The page is chosen after they have run.
    wxCommandEvent event(wxEVT_RADIOBUTTON, UserSelectPageDialog::CopyPageId);
    event.SetEventObject(choose.getCopyPageButton());
    choose.getCopyPageButton()->GetEventHandler()->ProcessEvent(event);
    choose.getPageChoice()->SetSelection(0);
}

class ConnectorLinesInMainWindow : public MainFrameWithProject
{
protected:
    // Three boxes on a page; a line from the first to the second, and one
    // from the first to the third.
    void openThreeBoxes()
    {
        // The order of creation fixes the child indexes the tests use: the boxes are 0, 1 and 2,
        // the line from a to b is 3 and the line from a to c is 4.
        Path = saveProject("lines.qfdd",
                           [](WebDocument& project)
                           {
                               WebHierarchicalElement* page = project.addPage(nullptr, nullptr, false);
                               WebDocumentNode* a = addBox(page, 20, 30);
                               WebDocumentNode* b = addBox(page, 220, 30);
                               WebDocumentNode* c = addBox(page, 420, 30);
                               addLine(page, a, b);
                               addLine(page, a, c);
                           });
        open();
    }
    // Two boxes and a line between them, on the page and once more inside a
    // container placed at (60, 200) of the page.
    void openLinesInAndOutOfAContainer()
    {
        Path = saveProject("lines.qfdd",
                           [](WebDocument& project)
                           {
                               WebHierarchicalElement* page = project.addPage(nullptr, nullptr, false);
                               // C++ leaves open which of the two boxes is made first, but both
                               // exist before addLine runs. The line is therefore child 2 either
                               // way, and the container becomes child 3.
                               addLine(page, addBox(page, 20, 20), addBox(page, 300, 80));
                               WebDocumentNode* container = addBox(page, 60, 200);
                               // Makes room for the inner boxes: the second one reaches to 300 +
                               // 80 = 380 across and 140 + 60 = 200 down.
                               container->setSize(450, 220, nullptr);
                               addLine(container, addBox(container, 20, 20), addBox(container, 300, 140));
                           });
        open();
    }
    void open()
    {
        openFromCommandLine(Path);
        ASSERT_TRUE(Frame->getDocument());
        Frame->Show();
        ASSERT_TRUE(Frame->getCurrentEditor());
        Frame->getCurrentEditor()->relayoutPage();
    }
    // The project as saved by the Save command, read back.
    kem::RefPtr<WebDocument> saveAndReadBack()
    {
        // Save writes over the file at Path, and a new document loads it, so the tests compare
        // what the file holds and not what the window has in memory.
        command(cmdid::save);
        auto saved = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        EXPECT_EQ(saved->loadFromFile(wide(Path)), ProjectFile::ELR_LOADED);
        return saved;
    }
    // Hands the event straight to the canvas, which has dealt with it when the call returns. The
    // left button is reported as held for a press and for a move, so that a move counts as a drag,
    // and as up for the release.
    void mouse(wxEventType type, s32 x, s32 y)
    {
        WebDocumentEditor* canvas = Frame->getCurrentEditor();
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetLeftDown(type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION);
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }

    // Set by the helpers above before they call open, and read again by saveAndReadBack.
    std::string Path;
};
} // namespace

TEST_F(ConnectorLinesInMainWindow, PastedLinesConnectThePastedBoxesAndKeepAnEndWhoseBoxStayedBehind)
{
    openThreeBoxes();
    WebHierarchicalElement* page = Frame->getCurrentPage();
    const std::vector<WebHierarchicalElement*> original = childrenOf(page);
    ASSERT_EQ(original.size(), 5u);
    // The first two boxes and both lines copied, the third box not.
    WebDocumentEditor* canvas = Frame->getCurrentEditor();
    // The edit commands work on the text of a focused text field, so the canvas must have the
    // focus before Copy and Paste are sent.
    canvas->SetFocus();
    settleUntil([&] { return wxWindow::FindFocus() == canvas; });
    Frame->setSelectedElement(original[0], true, true);
    for (int i : {1, 3, 4})
        Frame->addToSelection(original[static_cast<std::size_t>(i)]);
    command(cmdid::copy);
    command(cmdid::paste);

    const kem::RefPtr<WebDocument> saved = saveAndReadBack();
    const std::vector<WebHierarchicalElement*> children = childrenOf(saved->findFirstOfType(ElementType::Page, false));
    // The five originals keep the indexes 0 to 4; the four pasted elements follow in the same
    // order, boxes at 5 and 6 and lines at 7 and 8.
    ASSERT_EQ(children.size(), 9u);
    const s32 boxC = children[2]->getId();
    const s32 pastedA = children[5]->getId();
    const s32 pastedB = children[6]->getId();
    const WebDocumentLineNode* toB = asLine(children[7]);
    const WebDocumentLineNode* toC = asLine(children[8]);
    ASSERT_TRUE(toB && toC);
    // Without a new Id for the pasted box, the comparisons below would also pass for lines still
    // tied to the original.
    EXPECT_NE(pastedA, children[0]->getId());
    EXPECT_EQ(toB->getFromId(), pastedA);
    EXPECT_EQ(toB->getToId(), pastedB);
    EXPECT_EQ(toC->getFromId(), pastedA);
    // The third box was not copied, so the pasted line runs from the pasted first box to the
    // original third one.
    EXPECT_EQ(toC->getToId(), boxC);
    // The lines copied from stay as they were.
    EXPECT_EQ(asLine(children[3])->getFromId(), children[0]->getId());
    EXPECT_EQ(asLine(children[3])->getToId(), children[1]->getId());
}

TEST_F(ConnectorLinesInMainWindow, APageAddedAsACopyHasItsLinesConnectingItsOwnElements)
{
    openThreeBoxes();
    // Has to exist before the command is sent, because it answers the dialog that the command
    // opens.
    AddPageAnswer answer(copyFirstPage);
    command(cmdid::addPage);
    EXPECT_EQ(answer.asked, 1);

    const kem::RefPtr<WebDocument> saved = saveAndReadBack();
    WebElementList found;
    saved->collectAllOfType(ElementType::Page, found, false);
    std::vector<WebHierarchicalElement*> pages;
    for (WebHierarchicalElement* page : found)
        pages.push_back(page);
    ASSERT_EQ(pages.size(), 2u);
    for (WebHierarchicalElement* page : pages)
    {
        const std::vector<WebHierarchicalElement*> children = childrenOf(page);
        ASSERT_EQ(children.size(), 5u);
        for (int i : {3, 4})
        {
            const WebDocumentLineNode* line = asLine(children[static_cast<std::size_t>(i)]);
            ASSERT_TRUE(line);
            EXPECT_EQ(line->getFromId(), children[0]->getId()) << kem::core::wideToUtf8(page->getName()).c_str();
            EXPECT_EQ(line->getToId(), children[static_cast<std::size_t>(i - 2)]->getId())
                << kem::core::wideToUtf8(page->getName()).c_str();
        }
    }
    // The loop alone would also pass if both pages used the same Ids.
    EXPECT_NE(childrenOf(pages[0])[0]->getId(), childrenOf(pages[1])[0]->getId());
}

TEST_F(ConnectorLinesInMainWindow, AClickOnALineInsideAContainerSelectsIt)
{
    openLinesInAndOutOfAContainer();
    WebHierarchicalElement* container = childrenOf(Frame->getCurrentPage())[3];
    const auto* line = asLine(childrenOf(container)[2]);
    ASSERT_TRUE(line);
    // Halfway along the line as it is drawn: the screen shows it there.
    const kem::core::position2di from = line->getStartPoint();
    const kem::core::position2di to = line->getEndPoint();
    const s32 x = (from.X + to.X) / 2;
    const s32 y = (from.Y + to.Y) / 2;
    const wxImage shown = editortest::screenPixels(Frame->getCurrentEditor());
    ASSERT_TRUE(shown.IsOk());
    // Makes sure that the point lies on the drawn line, so a failure further down concerns the
    // selection and not the drawing.
    EXPECT_EQ(editortest::rgbAt(shown, x, y), lineColour & 0xffffff) << "the line is not drawn at " << x << ", " << y;

    mouse(wxEVT_LEFT_DOWN, x, y);
    mouse(wxEVT_LEFT_UP, x, y);
    EXPECT_EQ(Frame->getSelectedElement(), line);
}

TEST_F(ConnectorLinesInMainWindow, DraggingALinesMoveGripChangesNothingAndLeavesTheProjectUnmodified)
{
    openLinesInAndOutOfAContainer();
    const auto* line = asLine(childrenOf(Frame->getCurrentPage())[2]);
    ASSERT_TRUE(line);
    Frame->setSelectedElement(const_cast<WebDocumentLineNode*>(line), true, true);
    WebDocumentEditor* canvas = Frame->getCurrentEditor();
    // Brings the handles in line with the new selection before the grip is read.
    canvas->updateHandles();
    const WebDocumentEditor::SResizeHandle& grip = canvas->getHandle(canvasgeometry::moveHandle);
    ASSERT_TRUE(grip.visible);
    const kem::core::position2di start = line->getStartPoint();
    const kem::core::position2di end = line->getEndPoint();
    const auto stepBefore = UndoManager::get(true)->getLastCompletedStep();
    // The grip is a reference into the canvas and may change during the drag, so the point is
    // worked out before the first event.
    const s32 x = grip.rect.x1 + 4;
    const s32 y = grip.rect.y1 + 4;
    mouse(wxEVT_LEFT_DOWN, x, y);
    mouse(wxEVT_MOTION, x + 20, y + 15);
    mouse(wxEVT_MOTION, x + 40, y + 30);
    mouse(wxEVT_LEFT_UP, x + 40, y + 30);
    // A new layout would bring out a shift that the drag had stored in the line, before its ends
    // are compared.
    canvas->relayoutPage();

    EXPECT_EQ(line->getStartPoint(), start);
    EXPECT_EQ(line->getEndPoint(), end);
    EXPECT_EQ(line->getParent(), Frame->getCurrentPage());
    // An unchanged last step shows that the drag left nothing to undo, not even an empty step.
    EXPECT_EQ(UndoManager::get(true)->getLastCompletedStep(), stepBefore);
    EXPECT_FALSE(Frame->isModified());
    EXPECT_FALSE(Frame->GetTitle().EndsWith("*")) << Frame->GetTitle().utf8_string();
}

} // namespace connectorlinesinmainwindowtest
