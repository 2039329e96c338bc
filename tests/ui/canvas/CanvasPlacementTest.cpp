// Where the canvas's input puts an element in the model: handle drags, moves
// and tool clicks inside parents with padding and a border, children cut by
// their container, the stacking commands among text runs, nudging with Alt
// held, and the keys right after a text box is inserted.

#include "ui/ColorWidgetsTestSupport.h"

#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "model/tree/ElementFactory.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/WebDocumentView.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace canvasplacementtest
{
using editortest::EditorFixture;
using editortest::settle;
using editortest::settleUntil;
using kem::s32;
using kem::core::position2di;
using kem::core::recti;

namespace
{
constexpr kem::u32 grey = 0xff808080;

class CanvasPlacement : public EditorFixture
{
protected:
    // Press at (x, y), move by (dx, dy) in two steps, release; the canvas
    // then relaid out as after the main window's refresh.
    void drag(s32 x, s32 y, s32 dx, s32 dy)
    {
        mouse(wxEVT_LEFT_DOWN, x, y);
        if (dx != 0 || dy != 0)
        {
            mouse(wxEVT_MOTION, x + dx / 2, y + dy / 2);
            mouse(wxEVT_MOTION, x + dx, y + dy);
        }
        mouse(wxEVT_LEFT_UP, x + dx, y + dy);
        canvas()->refreshView(false, false);
    }
    // Drags handle of the selected element (8: the move handle).
    void dragHandle(WebDocumentNode* selected, s32 handle, s32 dx, s32 dy)
    {
        host.setSelectedElement(selected, true, false);
        canvas()->updateHandles();
        const canvasgeometry::SHandleBox box{canvas()->getHandle(handle).rect, canvas()->getHandle(handle).visible};
        ASSERT_TRUE(box.visible) << "handle " << handle;
        drag(box.rect.x1 + 3, box.rect.y1 + 3, dx, dy);
    }
    bool charKey(int code, bool alt, bool ctrl, bool shift)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = code;
        event.SetAltDown(alt);
        event.SetControlDown(ctrl);
        event.SetShiftDown(shift);
        event.SetEventObject(canvas());
        return canvas()->GetEventHandler()->ProcessEvent(event);
    }
    static size_t undoSteps() { return UndoManager::get(true)->getUndoSteps().size(); }
};

// A handle dragged by (dx, dy), and the stored position and width after.
struct SHandleCase
{
    const char* what;
    s32 handle;
    s32 dx;
    s32 dy;
    position2di position;
    // The containers' height follows their content.
    s32 width;
    bool onPage = false;
};
} // namespace

// A default container has padding 10 on every side, this one a border of 4
// as well; the page can have padding too. Every stored position counts from
// inside them.
TEST_F(CanvasPlacement, HandleDragsAndMovesKeepTheMouseOffsetInsidePaddedParents)
{
    const SHandleCase cases[] = {
        {"handle pressed and released in a bordered container", 3, 0, 0, {20, 10}, 80},
        {"move handle pressed and released in a container", 8, 0, 0, {20, 10}, 80},
        {"moved by (30, 20) in a bordered container", 8, 30, 20, {50, 30}, 80},
        {"bottom-right corner in a container", 3, 30, 20, {20, 10}, 110},
        {"top-left corner in a container", 0, -10, -5, {10, 5}, 90},
        {"handle pressed and released on a padded page", 3, 0, 0, {20, 10}, 80, true},
        {"moved by (30, 20) on a padded page", 8, 30, 20, {50, 30}, 80, true},
        {"left edge on a padded page", 6, 10, 0, {30, 10}, 70, true},
    };
    site.page->setPadding(40, 20, 0, 0, nullptr);
    WebDocumentNode* container = site.box(100, 100, 300, 200, grey);
    container->setAcceptsDraggedLayoutChildren(true);
    container->setBorderMode(WebDocumentNode::EBRD_SOLID, nullptr);
    container->setBorderWidth(4, nullptr);
    WebDocumentNode* inContainer = site.box(20, 10, 80, 40, 0xff4040c0, container);
    WebDocumentNode* onPage = site.box(20, 10, 80, 40, 0xff40c040);
    open(700, 500);
    for (const SHandleCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        WebDocumentNode* box = c.onPage ? onPage : inContainer;
        const recti before = box->getLayoutRect();
        dragHandle(box, c.handle, c.dx, c.dy);
        EXPECT_EQ(box->getPosition(), c.position);
        EXPECT_EQ(box->getSize().Width, c.width);
        // It shows where the mouse left it.
        if (c.handle == 8)
        {
            EXPECT_EQ(box->getLayoutRect(),
                      recti(before.x1 + c.dx, before.y1 + c.dy, before.x2 + c.dx, before.y2 + c.dy));
        }
        box->setPosition(20, 10, nullptr);
        box->setSize(80, 40, nullptr);
        canvas()->refreshView(false, false);
    }
}

// A node that the layout places and sizes (a mind map's nested node, whose
// size follows its text) offers no handle that would set what the layout
// overrides; a top-level node is placed and sized by the user.
TEST_F(CanvasPlacement, OnlyElementsTheUserPlacesAndSizesShowHandles)
{
    registerPageElementTypes();
    auto* root = static_cast<WebDocumentNode*>(createElementByType(ElementType::MindMapRoot, site.page, nullptr));
    root->drop();
    root->setPosition(40, 40, nullptr);
    auto* topLevel = static_cast<WebDocumentNode*>(createElementByType(ElementType::MindMapNode, root, nullptr));
    topLevel->drop();
    topLevel->setPosition(240, 40, nullptr);
    auto* nested = static_cast<WebDocumentNode*>(createElementByType(ElementType::MindMapNode, topLevel, nullptr));
    nested->drop();
    open(700, 500);
    const auto visibleHandles = [&](WebDocumentNode* node)
    {
        host.setSelectedElement(node, true, false);
        canvas()->updateHandles();
        std::string shown;
        for (s32 i = 0; i <= 8; ++i)
            shown += canvas()->getHandle(i).visible ? '1' : '0';
        return shown;
    };
    EXPECT_EQ(visibleHandles(topLevel), "111111111");
    EXPECT_EQ(visibleHandles(nested), "000000000");
}

TEST_F(CanvasPlacement, ATextToolClickInsideAPaddedParentPlacesTheTextAtTheClick)
{
    site.page->setPadding(40, 20, 0, 0, nullptr);
    WebDocumentNode* container = site.box(100, 100, 300, 200, grey);
    container->setAcceptsDraggedLayoutChildren(true);
    open(700, 500);
    for (const position2di click : {position2di(200, 200), position2di(500, 350)})
    {
        host.tool = ElementType::TextNode;
        mouse(wxEVT_LEFT_DOWN, click.X, click.Y);
        mouse(wxEVT_LEFT_UP, click.X, click.Y);
        canvas()->refreshView(false, false);
        auto* made = dynamic_cast<WebDocumentNode*>(host.getSelectedElement());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getParent(), click.X == 200 ? static_cast<WebHierarchicalElement*>(container) : site.page);
        EXPECT_EQ(made->getLayoutRect().x1, click.X);
        EXPECT_EQ(made->getLayoutRect().y1, click.Y);
    }
}

TEST_F(CanvasPlacement, ABoxMovedIntoAnotherContainerStaysWhereItWasDropped)
{
    WebDocumentNode* container = site.box(300, 100, 300, 250, grey);
    container->setAcceptsDraggedLayoutChildren(true);
    WebDocumentNode* box = site.box(40, 120, 60, 40, 0xff4040c0);
    open(700, 500);
    const size_t stepsBefore = undoSteps();
    dragHandle(box, 8, 300, 30);
    EXPECT_EQ(box->getParent(), container);
    EXPECT_EQ(box->getLayoutRect(), recti(340, 150, 400, 190));
    EXPECT_EQ(box->getPosition(), position2di(30, 40));
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
}

// A child wider than its container shows only what fits, but it keeps its
// own size: a handle works on the whole element.
TEST_F(CanvasPlacement, AChildCutByItsContainerKeepsItsOwnSizeUnderTheHandles)
{
    const SHandleCase cases[] = {
        {"right edge pressed and released", 7, 0, 0, {20, 5}, 150},
        {"bottom-right corner pressed and released", 3, 0, 0, {20, 5}, 150},
        {"right edge 10 further", 7, 10, 0, {20, 5}, 160},
        {"moved 5 right", 8, 5, 0, {25, 5}, 150},
    };
    WebDocumentNode* container = site.box(100, 100, 150, 40, grey);
    container->setAcceptsDraggedLayoutChildren(true);
    WebDocumentNode* child = site.box(20, 5, 150, 20, 0xff4040c0, container);
    open(700, 500);
    ASSERT_EQ(child->getLayoutRect().getWidth(), 110);
    for (const SHandleCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const size_t stepsBefore = undoSteps();
        dragHandle(child, c.handle, c.dx, c.dy);
        EXPECT_EQ(child->getPosition(), c.position);
        EXPECT_EQ(child->getSize().Width, c.width);
        // A click that moves nothing leaves no step to undo.
        EXPECT_EQ(undoSteps(), stepsBefore + (c.dx != 0 || c.dy != 0 ? 1 : 0));
        child->setPosition(20, 5, nullptr);
        child->setSize(150, 20, nullptr);
        canvas()->refreshView(false, false);
    }
}

TEST_F(CanvasPlacement, StackingCommandsPassTheNextElementWhateverTextLiesBetween)
{
    site.page->insertText(u"Some words", 0, nullptr);
    WebDocumentNode* a = site.box(40, 40, 80, 60, grey);
    WebDocumentNode* b = site.box(60, 60, 80, 60, grey);
    open(700, 500);
    // The text runs first, then a and b.
    const auto order = [this]
    {
        std::vector<WebHierarchicalElement*> elements;
        for (WebHierarchicalElement* child : site.page->getChildren())
            if (child->isOfType(ElementType::DocumentNode))
                elements.push_back(child);
        return elements;
    };
    using Order = std::vector<WebHierarchicalElement*>;
    ASSERT_EQ(order(), (Order{a, b}));
    ASSERT_NE(*site.page->getChildren().begin(), a);

    struct SCase
    {
        const char* what;
        WebDocumentNode* selected;
        void (WebDocumentEditor::*command)();
        Order after;
        size_t newSteps;
    };
    const SCase cases[] = {
        {"forward past b", a, &WebDocumentEditor::moveSelectionForward, {b, a}, 1},
        {"forward when in front", a, &WebDocumentEditor::moveSelectionForward, {b, a}, 0},
        {"to front when in front", a, &WebDocumentEditor::moveSelectionToFront, {b, a}, 0},
        {"backward past b", a, &WebDocumentEditor::moveSelectionBackward, {a, b}, 1},
        {"backward when behind", a, &WebDocumentEditor::moveSelectionBackward, {a, b}, 0},
        {"to back when behind", a, &WebDocumentEditor::moveSelectionToBack, {a, b}, 0},
        {"to front", a, &WebDocumentEditor::moveSelectionToFront, {b, a}, 1},
        {"to back", a, &WebDocumentEditor::moveSelectionToBack, {a, b}, 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        host.setSelectedElement(c.selected, true, false);
        const size_t stepsBefore = undoSteps();
        (canvas()->*c.command)();
        EXPECT_EQ(order(), c.after);
        EXPECT_EQ(undoSteps(), stepsBefore + c.newSteps);
        EXPECT_EQ(site.page->getText(), kem::core::stringw(u"Some words"));
    }
    // Now the run lies between the two: forward still passes b.
    ASSERT_EQ(*site.page->getChildren().begin(), a);
    host.setSelectedElement(a, true, false);
    canvas()->moveSelectionForward();
    EXPECT_EQ(order(), (Order{b, a}));
}

TEST_F(CanvasPlacement, ArrowKeysNudgeWithEveryModifierHeld)
{
    WebDocumentNode* box = site.box(100, 100, 100, 60, grey);
    open(700, 500);
    host.setSelectedElement(box, true, false);
    canvas()->syncWithSelection();
    ASSERT_EQ(canvas()->getTextEditingElement(), nullptr);
    struct SCase
    {
        const char* what;
        bool alt;
        bool ctrl;
        bool shift;
    };
    const SCase cases[] = {
        {"plain", false, false, false}, {"Shift", false, false, true},    {"Ctrl", false, true, false},
        {"Alt", true, false, false},    {"Alt+Shift", true, false, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const position2di before = box->getPosition();
        const size_t stepsBefore = undoSteps();
        EXPECT_TRUE(charKey(WXK_RIGHT, c.alt, c.ctrl, c.shift));
        EXPECT_TRUE(charKey(WXK_UP, c.alt, c.ctrl, c.shift));
        EXPECT_EQ(box->getPosition(), position2di(before.X + 1, before.Y - 1));
        EXPECT_EQ(undoSteps(), stepsBefore + 2);
    }
    // A letter with Alt still goes on to the menu bar.
    EXPECT_FALSE(charKey('f', true, false, false));

    // While its text is edited, the arrows with Alt go to the text, as with
    // any other modifier: the box stays.
    auto* text = dynamic_cast<WebDocumentTextNode*>(box);
    ASSERT_NE(text, nullptr);
    canvas()->setTextEditingElement(text);
    const position2di before = box->getPosition();
    EXPECT_TRUE(charKey(WXK_RIGHT, true, false, false));
    EXPECT_TRUE(charKey(WXK_LEFT, true, false, true));
    EXPECT_EQ(box->getPosition(), before);
    EXPECT_FALSE(charKey('f', true, false, false));
}

// Right after a text box is inserted it is the selected element, so the
// keys go to the canvas and act on it, wherever the focus was when the tool
// was chosen; the next click on it starts editing with its text selected.
TEST_F(CanvasPlacement, KeysRightAfterInsertingATextBoxActOnIt)
{
    colortest::parkPointer();
    open(700, 500);
    // Somewhere else that takes keys: where the focus is after the tool was
    // picked from a pane.
    auto* elsewhere = new wxTextCtrl(frame, wxID_ANY);
    frame->GetSizer()->Add(elsewhere, 0, wxEXPAND);
    frame->Layout();
    settle();
    elsewhere->SetFocus();
    ASSERT_TRUE(settleUntil([elsewhere] { return wxWindow::FindFocus() == elsewhere; }));

    host.tool = ElementType::TextNode;
    colortest::clickAt(canvas(), wxPoint(120, 80));
    auto* text = dynamic_cast<WebDocumentTextNode*>(host.getSelectedElement());
    ASSERT_NE(text, nullptr);
    canvas()->refreshView(false, false);
    const position2di placed = text->getPosition();

    colortest::pressKey(XK_Right);
    colortest::pressKey(XK_Down);
    EXPECT_TRUE(settleUntil([&] { return text->getPosition() == position2di(placed.X + 1, placed.Y + 1); }))
        << text->getPosition().X << "," << text->getPosition().Y;
    // Letters type nothing while the box is only selected, and land nowhere
    // else either.
    colortest::pressKey(XK_x);
    settle();
    EXPECT_EQ(text->getText(), kem::core::stringw(u"Edit text here"));
    EXPECT_TRUE(elsewhere->GetValue().empty()) << elsewhere->GetValue().utf8_string();

    // The click that starts editing selects the first words whole: typing
    // replaces them.
    canvas()->refreshView(false, false);
    const recti shown = text->getLayoutRect();
    colortest::clickAt(canvas(), wxPoint(shown.x1 + 5, shown.y1 + 5));
    ASSERT_EQ(canvas()->getTextEditingElement(), text);
    colortest::pressKey(XK_h);
    colortest::pressKey(XK_i);
    EXPECT_TRUE(settleUntil([text] { return text->getText() == kem::core::stringw(u"hi"); }))
        << kem::core::wideToUtf8(text->getText()).c_str();
}

} // namespace canvasplacementtest
