// The canvas's mouse and keys on the test's display: clicks select, handle
// drags resize and move in one undo step each, the rubber band selects what
// it touches, the arrow keys nudge, typing edits the text, and an armed tool
// inserts where it is clicked.

#include "ui/PageEditorTestSupport.h"

#include "elements/menu/WebDocumentNodeMenu.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/WebDocumentView.h"

#include <wx/sizer.h>

namespace canvasinputtest
{
using editortest::EditorFixture;
using editortest::settle;
using kem::s32;
using kem::core::recti;

namespace
{
constexpr kem::u32 grey = 0xff808080;

class CanvasInput : public EditorFixture
{
protected:
    void click(s32 x, s32 y, bool ctrl = false)
    {
        mouse(wxEVT_LEFT_DOWN, x, y, ctrl);
        mouse(wxEVT_LEFT_UP, x, y, ctrl);
    }
    // True when the canvas kept the key for itself.
    bool key(int code, wchar_t unicode = 0, bool shift = false, bool alt = false)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = code;
        event.m_uniChar = unicode ? unicode : static_cast<wchar_t>(code < 256 ? code : 0);
        event.SetShiftDown(shift);
        event.SetAltDown(alt);
        event.SetEventObject(canvas());
        return canvas()->GetEventHandler()->ProcessEvent(event);
    }
    recti rectOf(WebDocumentNode* node) { return node->getLayoutRect(); }
};
} // namespace

TEST_F(CanvasInput, ClicksSelectAndCtrlClicksBuildTheMultiSelection)
{
    WebDocumentNode* a = site.box(40, 40, 80, 60, grey);
    WebDocumentNode* b = site.box(200, 40, 80, 60, grey);
    WebDocumentNode* c = site.box(360, 40, 80, 60, grey);
    open(700, 500);
    // From the page selected (as a new tab starts), Ctrl+click selects the
    // element; the page never joins the multi-selection.
    host.setSelectedElement(site.page, true, false);
    click(60, 60, true);
    EXPECT_EQ(host.getSelectedElement(), a);
    EXPECT_TRUE(host.list.empty());
    click(60, 60);
    EXPECT_EQ(host.getSelectedElement(), a);
    EXPECT_TRUE(canvas()->getHandle(3).visible);
    // An empty place selects the page.
    click(600, 400);
    EXPECT_EQ(host.getSelectedElement(), site.page);

    click(60, 60);
    click(220, 60, true);
    click(380, 60, true);
    EXPECT_EQ(host.getSelectedElement(), c);
    ASSERT_EQ(host.list.size(), 2u);
    EXPECT_EQ(host.list[0], a);
    EXPECT_EQ(host.list[1], b);
    // Ctrl+click on a listed element takes it out; the first listed becomes
    // the selected element.
    click(220, 60, true);
    EXPECT_EQ(host.list.size(), 1u);
    EXPECT_EQ(host.getSelectedElement(), a);
}

TEST_F(CanvasInput, ADragEndsWhereTheButtonGoesUpThoughNoMotionWasReportedThere)
{
    WebDocumentNode* box = site.box(100, 100, 100, 60, grey);
    open(700, 500);
    click(150, 130);
    ASSERT_EQ(host.getSelectedElement(), box);
    // The bottom-right handle: the last motion event halfway, the release
    // at the end.
    mouse(wxEVT_LEFT_DOWN, 205, 165);
    mouse(wxEVT_MOTION, 230, 180);
    mouse(wxEVT_LEFT_UP, 255, 195);
    canvas()->refreshView(false, false);
    EXPECT_EQ(rectOf(box), recti(100, 100, 250, 190));
}

TEST_F(CanvasInput, HandleDragsResizeAndMoveInOneUndoStepEach)
{
    WebDocumentNode* box = site.box(100, 100, 100, 60, grey);
    open(700, 500);
    click(150, 130);
    ASSERT_EQ(host.getSelectedElement(), box);

    // Bottom-right handle (202..209, 162..169) 50 right and 30 down.
    drag(205, 165, 255, 195);
    EXPECT_EQ(rectOf(box), recti(100, 100, 250, 190));
    UndoManager::get(true)->undo();
    canvas()->refreshView(false, false);
    EXPECT_EQ(rectOf(box), recti(100, 100, 200, 160));

    // The left edge handle dragged past the right edge: 10 wide, the right
    // edge fixed.
    canvas()->updateHandles();
    const recti left = canvas()->getHandle(6).rect;
    drag(left.x1 + 3, left.y1 + 3, left.x1 + 300, left.y1 + 3);
    EXPECT_EQ(rectOf(box), recti(190, 100, 200, 160));
    UndoManager::get(true)->undo();
    canvas()->refreshView(false, false);

    // Shift on a corner keeps the proportions, the corner following the
    // mouse itself: 100 x 60 made 155 wide is 93 high.
    canvas()->updateHandles();
    drag(205, 165, 255, 165, true);
    EXPECT_EQ(rectOf(box).getWidth(), 155);
    EXPECT_EQ(rectOf(box).getHeight(), 93);
    UndoManager::get(true)->undo();
    canvas()->refreshView(false, false);

    // The move handle above the top-left corner.
    canvas()->updateHandles();
    const recti move = canvas()->getHandle(8).rect;
    ASSERT_TRUE(canvas()->getHandle(8).visible);
    drag(move.x1 + 4, move.y1 + 4, move.x1 + 34, move.y1 + 24);
    EXPECT_EQ(rectOf(box), recti(130, 120, 230, 180));
    EXPECT_EQ(canvas()->getActiveHandle(), canvasgeometry::noHandle);
    UndoManager::get(true)->undo();
    canvas()->refreshView(false, false);
    EXPECT_EQ(rectOf(box), recti(100, 100, 200, 160));
}

TEST_F(CanvasInput, RubberBandSelectsWhatItTouchesNearestFirst)
{
    WebDocumentNode* outer = site.box(20, 20, 600, 400, grey);
    WebDocumentNode* a = site.box(20, 20, 60, 60, grey, outer);
    WebDocumentNode* b = site.box(200, 20, 60, 60, grey, outer);
    WebDocumentNode* far = site.box(400, 300, 60, 60, grey, outer);
    open(700, 500);
    // Drawn inside the container across a and b: the container is not
    // selected, its children are; b is nearest to where the band ends.
    const recti ra = rectOf(a);
    const recti rb = rectOf(b);
    drag(ra.x1 + 10, ra.y2 + 10, rb.x1 + 10, rb.y1 + 10);
    EXPECT_EQ(host.getSelectedElement(), b);
    ASSERT_EQ(host.list.size(), 1u);
    EXPECT_EQ(host.list[0], a);
    EXPECT_FALSE(host.isInSelection(far));

    // Two pixels of movement is a click, not a band; three on both axes
    // make one.
    host.clear();
    mouse(wxEVT_LEFT_DOWN, rb.x1 + 10, rb.y1 + 10);
    mouse(wxEVT_MOTION, rb.x1 + 12, rb.y1 + 12);
    EXPECT_FALSE(canvas()->isRubberBandActive());
    mouse(wxEVT_MOTION, rb.x1 + 13, rb.y1 + 13);
    EXPECT_TRUE(canvas()->isRubberBandActive());
    mouse(wxEVT_LEFT_UP, rb.x1 + 13, rb.y1 + 13);
    EXPECT_FALSE(canvas()->isRubberBandActive());
}

TEST_F(CanvasInput, ArrowKeysNudgeTheSelectionOnePixelPerStep)
{
    WebDocumentNode* box = site.box(100, 100, 100, 60, grey);
    WebDocumentNode* other = site.box(300, 100, 100, 60, grey);
    open(700, 500);
    click(150, 130);
    click(350, 130, true);
    key(WXK_RIGHT);
    key(WXK_DOWN);
    EXPECT_EQ(box->getPosition(), kem::core::position2di(101, 101));
    EXPECT_EQ(other->getPosition(), kem::core::position2di(301, 101));
    UndoManager::get(true)->undo();
    EXPECT_EQ(box->getPosition(), kem::core::position2di(101, 100));
    EXPECT_EQ(other->getPosition(), kem::core::position2di(301, 100));

    // In the text flow: not nudged.
    box->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
    host.clearList();
    host.setSelectedElement(box, true, false);
    key(WXK_LEFT);
    EXPECT_EQ(box->getPosition(), kem::core::position2di(101, 100));
}

TEST_F(CanvasInput, ATextToolInsertsWhereClickedAndTypingEditsTheText)
{
    open(700, 500);
    host.tool = ElementType::TextNode;
    mouse(wxEVT_LEFT_DOWN, 120, 80);
    mouse(wxEVT_LEFT_UP, 120, 80);
    EXPECT_EQ(host.tool, ElementType::Unknown);
    WebHierarchicalElement* made = host.getSelectedElement();
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->isOfType(ElementType::TextNode));
    auto* text = static_cast<WebDocumentTextNode*>(made);
    EXPECT_EQ(text->getText(), kem::core::stringw(u"Edit text here"));
    EXPECT_EQ(text->getParent(), site.page);
    EXPECT_EQ(text->getLayoutRect().x1, 120);
    EXPECT_EQ(text->getLayoutRect().y1, 80);
    // One step takes it away again, and one brings it back.
    UndoManager::get(true)->undo();
    EXPECT_TRUE(site.page->getChildren().empty());
    UndoManager::get(true)->redo();
    ASSERT_EQ(site.page->getChildren().size(), 1u);
    canvas()->refreshView(false, false);

    // A click on it (selected already) starts editing with the new text
    // selected whole: typing replaces it.
    click(text->getLayoutRect().x1 + 5, text->getLayoutRect().y1 + 5);
    ASSERT_EQ(canvas()->getTextEditingElement(), text);
    key('H', L'H');
    key('i', L'i');
    EXPECT_EQ(text->getText(), kem::core::stringw(u"Hi"));
    // A letter with Alt is a menu's mnemonic: it types nothing and travels
    // on to the menu bar. An arrow with Alt moves the caret, as with any
    // other modifier.
    EXPECT_FALSE(key('h', L'h', false, true));
    EXPECT_TRUE(key(WXK_LEFT, 0, false, true));
    EXPECT_EQ(text->getText(), kem::core::stringw(u"Hi"));
    // Escape ends the editing.
    key(WXK_ESCAPE, 27);
    EXPECT_EQ(canvas()->getTextEditingElement(), nullptr);

    // With Ctrl held the tool stays armed; a right click puts it away.
    host.tool = ElementType::TextNode;
    mouse(wxEVT_LEFT_DOWN, 300, 300, true);
    mouse(wxEVT_LEFT_UP, 300, 300, true);
    EXPECT_EQ(host.tool, ElementType::TextNode);
    // The release of that click inserted nothing more.
    EXPECT_EQ(site.page->getChildren().size(), 2u);
    mouse(wxEVT_RIGHT_DOWN, 300, 300);
    EXPECT_EQ(host.tool, ElementType::Unknown);
    // The release would open the context menu, which waits for the user.
    canvas()->ReleaseMouse();
}

TEST_F(CanvasInput, ADroppedPictureBecomesAnImageHalfThePageWideAndOtherFilesAreIgnored)
{
    open(700, 500);
    const kem::core::stringw picture(u"" QF_TEST_DATA_DIR "/images/red-2x2.png");
    canvas()->insertFileAt(100, 80, picture);
    ASSERT_EQ(site.page->getChildren().size(), 1u);
    auto* image = static_cast<WebDocumentNode*>(*site.page->getChildren().begin());
    EXPECT_TRUE(image->isOfType(ElementType::Image));
    EXPECT_TRUE(image->isSizeXInPercent());
    EXPECT_EQ(image->getSize().Width, 50);
    // Not selected; one undo step takes it away.
    EXPECT_EQ(host.getSelectedElement(), nullptr);
    UndoManager::get(true)->undo();
    EXPECT_TRUE(site.page->getChildren().empty());

    canvas()->insertFileAt(100, 80, kem::core::stringw(u"" QF_TEST_DATA_DIR "/texts/ui-texts-en.txt"));
    EXPECT_TRUE(site.page->getChildren().empty());
}

// Files dropped together are one undo step; each made into an element lands
// below and right of the one before; a drop of nothing usable answers false.
TEST_F(CanvasInput, FilesDroppedTogetherAreOneStepAndLieApart)
{
    open(700, 500);
    const kem::core::stringw picture(u"" QF_TEST_DATA_DIR "/images/red-2x2.png");
    const kem::core::stringw text(u"" QF_TEST_DATA_DIR "/texts/ui-texts-en.txt");
    EXPECT_TRUE(canvas()->insertFilesAt(100, 80, {picture, text, picture}));
    ASSERT_EQ(site.page->getChildren().size(), 2u);
    auto child = site.page->getChildren().begin();
    const auto* first = static_cast<WebDocumentNode*>(*child);
    const auto* second = static_cast<WebDocumentNode*>(*++child);
    const kem::s32 step = canvas()->FromDIP(20);
    EXPECT_EQ(std::abs(second->getPosition().X - first->getPosition().X), step);
    EXPECT_EQ(std::abs(second->getPosition().Y - first->getPosition().Y), step);
    UndoManager::get(true)->undo();
    EXPECT_TRUE(site.page->getChildren().empty());
    EXPECT_FALSE(canvas()->insertFilesAt(100, 80, {text}));
    EXPECT_TRUE(site.page->getChildren().empty());
}

TEST_F(CanvasInput, ZOrderCommandsReorderTheSelectedElementInOneStepEach)
{
    WebDocumentNode* a = site.box(40, 40, 80, 60, grey);
    WebDocumentNode* b = site.box(60, 60, 80, 60, grey);
    WebDocumentNode* c = site.box(80, 80, 80, 60, grey);
    open(700, 500);
    const auto order = [this]
    {
        std::vector<WebHierarchicalElement*> children;
        for (WebHierarchicalElement* child : site.page->getChildren())
            children.push_back(child);
        return children;
    };
    using Order = std::vector<WebHierarchicalElement*>;
    host.setSelectedElement(a, true, false);
    canvas()->moveSelectionToFront();
    EXPECT_EQ(order(), (Order{b, c, a}));
    canvas()->moveSelectionToFront();
    EXPECT_EQ(order(), (Order{b, c, a}));
    UndoManager::get(true)->undo();
    EXPECT_EQ(order(), (Order{a, b, c}));
    canvas()->moveSelectionForward();
    EXPECT_EQ(order(), (Order{b, a, c}));
    canvas()->moveSelectionBackward();
    EXPECT_EQ(order(), (Order{a, b, c}));
    host.setSelectedElement(c, true, false);
    canvas()->moveSelectionToBack();
    EXPECT_EQ(order(), (Order{c, a, b}));
}

namespace
{
// The menu's items in order: ids, "-" for separators, the label of a
// submenu in brackets.
std::string itemsOf(const wxMenu* menu)
{
    std::string items;
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        items += items.empty() ? "" : " ";
        if (item->IsSeparator())
            items += "-";
        else if (item->IsSubMenu())
            items += "[" + item->GetItemLabelText().utf8_string() + "]";
        else
            items += std::to_string(item->GetId());
    }
    return items;
}
} // namespace

TEST_F(CanvasInput, ContextMenuOffersWhatTheSelectedElementAllows)
{
    WebDocumentNode* box = site.box(100, 100, 100, 60, grey);
    auto* picture = static_cast<WebDocumentNode*>(createElementByType(ElementType::Image, site.page, nullptr));
    picture->drop();
    open(700, 500);

    host.setSelectedElement(box, true, false);
    const std::string boxItems = itemsOf(canvas()->buildContextMenu());
    // The container holds text of its own: line height too.
    EXPECT_EQ(boxItems.substr(0, boxItems.find(" 6059")),
              "6023 6024 6025 6026 - 6051 6052 6053 6054 - [Insert] [Line Height]");
    EXPECT_EQ(boxItems.substr(boxItems.rfind(" - ") + 3), "6089 6050");

    // A picture: its size and file, and the hyperlink.
    host.setSelectedElement(picture, true, false);
    EXPECT_EQ(itemsOf(canvas()->buildContextMenu()).substr(0, 55),
              "6023 6024 6025 6026 - 6087 6088 - 6051 6052 6053 6054 -");
    EXPECT_NE(itemsOf(canvas()->buildContextMenu()).find("- 6112 - [Insert]"), std::string::npos);

    // The page while its text is edited: text symbols and line height.
    host.setSelectedElement(site.page, true, false);
    canvas()->syncWithSelection();
    ASSERT_EQ(canvas()->getTextEditingElement(), site.page);
    const std::string pageItems = itemsOf(canvas()->buildContextMenu());
    EXPECT_EQ(pageItems.find("6051"), std::string::npos);
    EXPECT_NE(pageItems.find("[Insert] [Insert Text Symbol] [Line Height] 6059"), std::string::npos) << pageItems;

    // Nothing on this page selected: no menu.
    host.clear();
    EXPECT_EQ(canvas()->buildContextMenu(), nullptr);
}

TEST_F(CanvasInput, AMenuTakesNewEntriesByClicksAndMovesThemWithShiftPageKeys)
{
    auto& menu = site.add<WebDocumentNodeMenu>(ElementType::Menu);
    menu.setPosition(40, 40, nullptr);
    open(700, 500);
    const auto entries = [&menu]
    {
        std::vector<WebHierarchicalElement*> list;
        for (WebHierarchicalElement* child : menu.getChildren())
            if (child->getType() == ElementType::MenuEntry)
                list.push_back(child);
        return list;
    };
    // The first click selects the menu, which shows its placeholder; a
    // click on it adds an entry, selected and edited with its text selected.
    // The menu learns what is selected when it is painted.
    const auto paint = [this]
    {
        canvas()->refreshView(false, false);
        canvas()->Update();
    };
    click(60, 50);
    ASSERT_EQ(host.getSelectedElement(), &menu);
    paint();
    const kem::core::recti add = menu.getAddArea();
    click(add.x1 + 5, add.y1 + 5);
    ASSERT_EQ(entries().size(), 1u);
    auto* first = static_cast<WebDocumentNodeMenuEntry*>(entries()[0]);
    EXPECT_EQ(host.getSelectedElement(), first);
    ASSERT_EQ(canvas()->getTextEditingElement(), first);
    key('A', L'A');
    EXPECT_EQ(first->getText(), kem::core::stringw(u"A"));
    key(WXK_ESCAPE, 27);
    paint();

    // A second entry after it, then Shift+PageUp moves it first, one undo
    // step, and the context menu offers the other way.
    host.setSelectedElement(&menu, true, false);
    paint();
    const kem::core::recti next = menu.getAddArea();
    click(next.x1 + 5, next.y1 + 5);
    ASSERT_EQ(entries().size(), 2u);
    auto* second = static_cast<WebDocumentNodeMenuEntry*>(entries()[1]);
    key('B', L'B');
    key(WXK_ESCAPE, 27);
    host.setSelectedElement(second, true, false);
    EXPECT_TRUE(key(WXK_PAGEUP, 0, true));
    EXPECT_EQ(entries(), (std::vector<WebHierarchicalElement*>{second, first}));
    EXPECT_FALSE(canvas()->moveSelectedMenuEntry(false)) << "already first";
    const std::string items = itemsOf(canvas()->buildContextMenu());
    EXPECT_NE(items.find("6056"), std::string::npos) << items;
    EXPECT_EQ(items.find("6055"), std::string::npos) << items;
    wxCommandEvent down(wxEVT_MENU, 6056);
    canvas()->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(entries(), (std::vector<WebHierarchicalElement*>{first, second}));
    UndoManager::get(true)->undo();
    EXPECT_EQ(entries(), (std::vector<WebHierarchicalElement*>{second, first}));
}

// An entry is left as it was made when its text and, for a top-level entry,
// its sub-entries' texts still read "Edit text here": its editing ending
// takes it away. A top-level entry whose sub-entry the user named stays,
// and the named sub-entry with it.
TEST_F(CanvasInput, AnEntryLeftAsItWasMadeGoesWhenItsEditingEndsUnlessItsSubEntriesWereNamed)
{
    auto& menu = site.add<WebDocumentNodeMenu>(ElementType::Menu);
    menu.setPosition(40, 40, nullptr);
    open(700, 500);
    UndoManager* undo = UndoManager::get(true);
    WebDocumentNodeMenuEntry* named = menu.createEntry(nullptr, kem::render::TextStyle(), undo);
    WebDocumentNodeMenuEntry* news = menu.createEntry(named, kem::render::TextStyle(), undo);
    news->selectAll();
    news->deleteSelection(nullptr);
    news->insertText(u"News", 0, nullptr);
    WebDocumentNodeMenuEntry* untouched = menu.createEntry(nullptr, kem::render::TextStyle(), undo);
    menu.createEntry(untouched, kem::render::TextStyle(), undo);
    ASSERT_EQ(named->getText(), kem::core::stringw(u"Edit text here"));

    for (WebDocumentNodeMenuEntry* entry : {named, untouched})
    {
        canvas()->setTextEditingElement(entry);
        canvas()->setTextEditingElement(nullptr);
    }
    std::vector<WebHierarchicalElement*> left;
    for (WebHierarchicalElement* child : menu.getChildren())
        if (child->getType() == ElementType::MenuEntry)
            left.push_back(child);
    ASSERT_EQ(left, (std::vector<WebHierarchicalElement*>{named}));
    EXPECT_EQ(news->getParent(), named);
    EXPECT_EQ(news->getText(), kem::core::stringw(u"News"));
}

} // namespace canvasinputtest
