// A page shown in its view on the test's display: the canvas paints the page
// and the selection aids where the X server shows them, the scroll bars
// follow the page, the position-mode list follows the selection, and the
// device-width bar lays a responsive page out at the chosen width.

#include "ui/PageEditorTestSupport.h"

#include "elements/menu/WebDocumentNodeMenu.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "elements/shapes/WebDocumentShapeNode.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "render/wx/WxText.h"
#include "ui/widgets/NonFocusingScrollbar.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/WebDocumentView.h"

#include <wx/bmpcbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <set>
#include <vector>
#include <string>

namespace pageviewtest
{
using editortest::EditorFixture;
using editortest::rgbAt;
using editortest::screenPixels;
using editortest::settle;
using kem::s32;

namespace
{
constexpr kem::u32 red = 0xffff0000;
constexpr kem::u32 blue = 0xff0000ff;

class PageView : public EditorFixture
{
protected:
    PageView() = default;
    explicit PageView(ElementTypeCode pageCode) : EditorFixture(pageCode) {}

    void select(WebHierarchicalElement* element)
    {
        host.setSelectedElement(element, true, false);
        view->onSelectionChanged(true);
        settle();
    }
    // A key as the toolkit hands it to the canvas, and the repaint after it.
    void typeKey(int keyCode, char16_t character);
    // How many pixels of shown, the canvas as it stands, differ from a full
    // repaint of it, text's caret left out; where is the first.
    int differingFromFullRepaint(const wxImage& shown, const WebDocumentTextNode& text, wxPoint& where);
};

class ResponsivePageView : public PageView
{
protected:
    ResponsivePageView() : PageView(ElementType::ResponsivePage) {}

    void type(const char* text)
    {
        view->getWidthText()->SetValue(text);
        settle();
    }
    std::string presetShown() { return view->getPresetCombo()->GetStringSelection().utf8_string(); }
};

// Draws as the application's renderer does and notes the colour of every
// filled rectangle that reaches the target, and the area of every paint.
class FillNotingRenderer : public kem::render::WebRendererWxWidgetsGraphicsContext
{
public:
    void fillRect(const kem::core::recti& rect, kem::u32 fillColor, s32 lineWidth, kem::u32 lineColor, bool dotted,
                  bool dashed, bool antiAliased, kem::render::WebImage* target) override
    {
        if (!target && isRectVisible(rect))
            filled.insert(fillColor);
        WebRendererWxWidgetsGraphicsContext::fillRect(rect, fillColor, lineWidth, lineColor, dotted, dashed,
                                                      antiAliased, target);
    }

    void limitToArea(const kem::core::recti& area) override
    {
        areas.push_back(area);
        WebRendererWxWidgetsGraphicsContext::limitToArea(area);
    }

    std::set<kem::u32> filled;
    // The areas paints were limited to (window pixels).
    std::vector<kem::core::recti> areas;
};

// A page of 60 boxes, 40 pixels high every 50, each of its own colour.
kem::u32 stackedBoxColour(int index)
{
    return 0xff000000u | static_cast<kem::u32>(0x102030 + index * 0x030201);
}

void wheelNotches(WebDocumentEditor* canvas, int notches)
{
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120 * notches;
    wheel.m_wheelDelta = 120;
    wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    canvas->GetEventHandler()->ProcessEvent(wheel);
}

// As the bar itself reports a dragged thumb.
void dragThumb(wxScrollBar* bar, int position)
{
    bar->SetThumbPosition(position);
    wxScrollEvent moved(wxEVT_SCROLL_THUMBTRACK, bar->GetId(), position,
                        bar->GetWindowStyle() & wxSB_VERTICAL ? wxVERTICAL : wxHORIZONTAL);
    moved.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(moved);
}

void writeWords(WebDocumentTextNode& text, const char16_t* words)
{
    text.insertText(words, 0, nullptr);
    STextAttributeChange font;
    font.fontFamily = u"DejaVu Sans";
    font.changeFontFamily = true;
    text.changeTextAttributes(nullptr, true, font);
}

// How many pixels of two pictures of one size differ; the first place where
// they do in where.
int differingPixels(const wxImage& a, const wxImage& b, wxPoint& where)
{
    int count = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (rgbAt(a, x, y) != rgbAt(b, x, y) && count++ == 0)
                where = wxPoint(x, y);
    return count;
}

// As differingPixels, leaving out the caret's place and two pixels around
// it: the caret blinks, and two pictures may catch it in different phases.
int differingBesideCaret(const wxImage& a, const wxImage& b, const kem::core::recti& caret, wxPoint& where)
{
    int count = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (!(x >= caret.x1 - 2 && x < caret.x2 + 2 && y >= caret.y1 - 2 && y < caret.y2 + 2) &&
                rgbAt(a, x, y) != rgbAt(b, x, y) && count++ == 0)
                where = wxPoint(x, y);
    return count;
}

} // namespace

void PageView::typeKey(int keyCode, char16_t character)
{
    wxKeyEvent typed(wxEVT_CHAR);
    typed.m_keyCode = keyCode;
    typed.m_uniChar = static_cast<wxChar>(character);
    canvas()->GetEventHandler()->ProcessEvent(typed);
    canvas()->Update();
    settle();
}

int PageView::differingFromFullRepaint(const wxImage& shown, const WebDocumentTextNode& text, wxPoint& where)
{
    canvas()->Refresh();
    const wxImage full = screenPixels(canvas());
    if (!shown.IsOk() || !full.IsOk())
    {
        ADD_FAILURE() << "the canvas could not be read";
        return -1;
    }
    kem::core::recti caret;
    text.getCaretRect(caret);
    return differingBesideCaret(shown, full, caret, where);
}

namespace
{
// The outline colours, softened at the dots' ends by anti-aliasing.
bool isGrey(kem::u32 rgb)
{
    const kem::u32 r = rgb >> 16;
    return r == ((rgb >> 8) & 0xff) && r == (rgb & 0xff) && r >= 0x30 && r <= 0x90;
}
} // namespace

TEST_F(PageView, SelectionOutlineAndHandlesAreDrawnOnScreen)
{
    WebDocumentNode* box = site.box(60, 50, 120, 80, red);
    open();
    wxImage before = screenPixels(canvas());
    ASSERT_TRUE(before.IsOk());
    // The page itself: the box where it was placed, no handles yet.
    EXPECT_EQ(rgbAt(before, 120, 90), 0xff0000u);
    EXPECT_EQ(rgbAt(before, 185, 135), 0xffffffu);
    EXPECT_EQ(rgbAt(before, 182, 135), 0xffffffu);

    select(box);
    const wxImage shown = screenPixels(canvas());
    // Bottom-right handle (182,132)-(189,139), seven pixels square: white
    // with a black border.
    EXPECT_EQ(rgbAt(shown, 185, 135), 0xffffffu);
    EXPECT_EQ(rgbAt(shown, 182, 135), 0x000000u);
    EXPECT_EQ(rgbAt(shown, 188, 135), 0x000000u);
    EXPECT_EQ(rgbAt(shown, 189, 135), 0xffffffu);
    // Top-left handle (51,41)-(58,48).
    EXPECT_EQ(rgbAt(shown, 54, 44), 0xffffffu);
    EXPECT_EQ(rgbAt(shown, 51, 44), 0x000000u);
    // The dotted outline along the top edge: grey dots with gaps.
    int dots = 0;
    for (int x = 62; x < 178; ++x)
        dots += isGrey(rgbAt(shown, x, 50)) ? 1 : 0;
    EXPECT_GT(dots, 20);
    EXPECT_LT(dots, 116);
    // The move handle's picture above the top-left corner.
    const wxSize move = canvas()->getHandle(8).bitmap.GetSize();
    ASSERT_TRUE(canvas()->getHandle(8).visible);
    int drawn = 0;
    for (int y = 48 - move.y; y < 48; ++y)
        for (int x = 60; x < 60 + move.x; ++x)
            drawn += rgbAt(shown, x, y) != 0xffffff ? 1 : 0;
    EXPECT_GT(drawn, 10);

    // Deselected: the page again.
    select(nullptr);
    const wxImage after = screenPixels(canvas());
    EXPECT_EQ(rgbAt(after, 182, 135), 0xffffffu);
    EXPECT_EQ(rgbAt(after, 51, 44), 0xffffffu);
    EXPECT_EQ(rgbAt(after, 120, 90), 0xff0000u);
}

TEST_F(PageView, MultiSelectionShowsCornerMarkersOnEveryListedElement)
{
    WebDocumentNode* first = site.box(40, 40, 60, 60, red);
    WebDocumentNode* second = site.box(200, 40, 60, 60, blue);
    open();
    host.addToSelection(first);
    host.addToSelection(second);
    view->onSelectionChanged(true);
    const wxImage shown = screenPixels(canvas());
    // Top-left marker of each: (x1 - 9, y1 - 9)-(x1 - 2, y1 - 2).
    for (WebDocumentNode* node : {first, second})
    {
        const kem::core::recti r = node->getLayoutRect();
        EXPECT_EQ(rgbAt(shown, r.x1 - 6, r.y1 - 6), 0xffffffu);
        EXPECT_EQ(rgbAt(shown, r.x1 - 9, r.y1 - 6), 0x000000u);
        EXPECT_EQ(rgbAt(shown, r.x2 + 8, r.y2 + 6), 0x000000u);
    }
}

TEST_F(PageView, ElementsThatBecomeInvisibleLeaveTheSelectionAndThePanesAreTold)
{
    WebDocumentNode* first = site.box(40, 40, 60, 60, red);
    WebDocumentNode* second = site.box(200, 40, 60, 60, blue);
    WebDocumentNode* third = site.box(300, 40, 60, 60, blue);
    open();
    host.addToSelection(second);
    host.addToSelection(third);
    host.setSelectedElement(first, false, false);
    view->onSelectionChanged(true);
    const int told = host.notifications;

    // A listed element hidden: it leaves the list, the selection stays.
    third->setVisible(false);
    canvas()->refreshView(false, false);
    EXPECT_EQ(host.list.size(), 1u);
    EXPECT_EQ(host.getSelectedElement(), first);
    EXPECT_EQ(host.notifications, told + 1);

    // The selected element hidden: the last visible listed one follows it.
    first->setVisible(false);
    canvas()->refreshView(false, false);
    EXPECT_EQ(host.getSelectedElement(), second);
    EXPECT_EQ(host.notifications, told + 2);

    // Nothing visible left: nothing selected, and that is told too.
    host.clearList();
    second->setVisible(false);
    canvas()->refreshView(false, false);
    EXPECT_EQ(host.getSelectedElement(), nullptr);
    EXPECT_EQ(host.notifications, told + 3);
    EXPECT_FALSE(canvas()->getHandle(0).visible);
}

TEST_F(PageView, ScrollBarsFollowThePageAndTheWheelScrollsIt)
{
    site.box(20, 100, 50, 20, red);
    WebDocumentNode* tall = site.box(20, 200, 50, 1800, blue);
    open(600, 400);
    EXPECT_TRUE(view->getVerticalScrollBar()->IsShown());
    EXPECT_FALSE(view->getHorizontalScrollBar()->IsShown());
    EXPECT_FALSE(view->getScrollCorner()->IsShown());
    EXPECT_EQ(rgbAt(screenPixels(canvas()), 40, 110), 0xff0000u);

    // One notch down scrolls 60 pixels: the red box comes up as far.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    canvas()->GetEventHandler()->ProcessEvent(wheel);
    settle();
    EXPECT_EQ(canvas()->getScrollY(), 60);
    const wxImage scrolled = screenPixels(canvas());
    EXPECT_EQ(rgbAt(scrolled, 40, 50), 0xff0000u);
    EXPECT_EQ(rgbAt(scrolled, 40, 110), 0xffffffu);
    EXPECT_EQ(canvas()->windowToDoc(40, 50).Y, 110);

    // Up again stops at the top.
    wheel.m_wheelRotation = 240;
    canvas()->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(canvas()->getScrollY(), 0);

    // A page that fits again hides the bar and forgets the offset.
    canvas()->scrollTo(0, 500);
    tall->removeFromParent(nullptr);
    canvas()->refreshView(false, false);
    settle();
    EXPECT_FALSE(view->getVerticalScrollBar()->IsShown());
    EXPECT_EQ(canvas()->getScrollY(), 0);

    // A page wider than the view gets the horizontal bar, and then both.
    site.box(20, 20, 1500, 20, blue);
    canvas()->refreshView(false, false);
    settle();
    EXPECT_TRUE(view->getHorizontalScrollBar()->IsShown());
    EXPECT_FALSE(view->getVerticalScrollBar()->IsShown());
    site.box(20, 20, 20, 1500, blue);
    canvas()->refreshView(false, false);
    settle();
    EXPECT_TRUE(view->getHorizontalScrollBar()->IsShown());
    EXPECT_TRUE(view->getVerticalScrollBar()->IsShown());
    EXPECT_TRUE(view->getScrollCorner()->IsShown());
}

TEST_F(PageView, PositionModeListFollowsTheSelectionAndChangesItInOneStep)
{
    WebDocumentNode* box = site.box(60, 50, 120, 80, red);
    open();
    wxBitmapComboBox* list = view->getPositionCombo();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(view->getPresetCombo(), nullptr);

    // Nothing selected, or the page: disabled, empty.
    EXPECT_FALSE(list->IsEnabled());
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
    select(site.page);
    EXPECT_FALSE(list->IsEnabled());

    select(box);
    ASSERT_TRUE(list->IsEnabled());
    const bool fills = box->supportsFillPositionTypes();
    EXPECT_EQ(list->GetCount(), fills ? 9u : 4u);
    EXPECT_EQ(list->GetSelection(), box->getPositionType());
    EXPECT_EQ(list->GetString(0).utf8_string(), "Free Position");

    // Chosen in the list: set on the element in one undo step.
    list->SetSelection(3);
    wxCommandEvent chosen(wxEVT_COMBOBOX, list->GetId());
    chosen.SetEventObject(list);
    chosen.SetInt(3);
    list->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(box->getPositionType(), 3);
    EXPECT_EQ(host.viewUpdates, 1);
    UndoManager::get(true)->undo();
    EXPECT_EQ(box->getPositionType(), 0);

    // In the text flow: enabled, no entry.
    box->setPositionType(9, nullptr);
    view->onSelectionChanged(true);
    EXPECT_TRUE(list->IsEnabled());
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
}

TEST_F(ResponsivePageView, PresetLaysThePageOutAtItsWidth)
{
    WebDocumentNode* box = site.box(0, 0, 100, 40, red);
    box->setSizeXInPercent(true, nullptr);
    open(900, 500);
    EXPECT_EQ(view->getPositionCombo(), nullptr);
    ASSERT_NE(view->getPresetCombo(), nullptr);
    EXPECT_EQ(presetShown(), "Desktop");
    const s32 desktop = box->getLayoutRect().getWidth();
    EXPECT_GT(desktop, 600);

    choosePreset(4);
    EXPECT_EQ(view->getPreviewWidthSetting(), 414);
    EXPECT_EQ(box->getLayoutRect().getWidth(), 414);
    EXPECT_EQ(view->getWidthText()->GetValue().utf8_string(), "414");
    EXPECT_EQ(view->getWidthSlider()->GetValue(), 414);
    EXPECT_EQ(presetShown(), "Apple iPhone 11");

    // Typed widths: too narrow ignored, others taken, the list following.
    type("150");
    EXPECT_EQ(view->getPreviewWidthSetting(), 414);
    type("151");
    EXPECT_EQ(view->getPreviewWidthSetting(), 151);
    EXPECT_EQ(presetShown(), "Custom");
    type("360");
    EXPECT_EQ(presetShown(), "Samsung Galaxy S22");
    EXPECT_EQ(box->getLayoutRect().getWidth(), 360);

    // The slider at its right end is the desktop again.
    wxSlider* slider = view->getWidthSlider();
    EXPECT_LT(slider->GetMin(), slider->GetMax());
    slider->SetValue(slider->GetMax());
    wxCommandEvent moved(wxEVT_SLIDER, slider->GetId());
    moved.SetEventObject(slider);
    moved.SetInt(slider->GetMax());
    slider->GetEventHandler()->ProcessEvent(moved);
    settle();
    EXPECT_EQ(view->getPreviewWidthSetting(), -1);
    EXPECT_EQ(presetShown(), "Desktop");
    EXPECT_EQ(box->getLayoutRect().getWidth(), desktop);

    // The main window's preset command.
    kem::core::array<SPreDefinedDeviceSizes> presets;
    WebDocumentView::fillDeviceSizePresets(presets);
    view->setPreviewWidth(presets[1]);
    EXPECT_EQ(view->getPreviewWidthSetting(), 390);
    EXPECT_EQ(presetShown(), "Apple iPhone 14");
    EXPECT_EQ(view->getWidthText()->GetValue().utf8_string(), "390");
}

// The entry shows a four-digit width whole: changing its first or its last
// digit changes what the screen shows of the entry.
TEST_F(ResponsivePageView, TheWidthEntryShowsAllFourDigits)
{
    open(900, 500);
    wxTextCtrl* entry = view->getWidthText();
    ASSERT_NE(entry, nullptr);
    // No blinking caret in the entry: what differs is the text.
    canvas()->SetFocus();
    const auto shown = [&](const char* text)
    {
        entry->ChangeValue(text);
        entry->SetInsertionPoint(0);
        return screenPixels(entry);
    };
    const wxImage full = shown("1177");
    wxPoint where;
    EXPECT_GT(differingPixels(full, shown("1171"), where), 0) << "the last digit is hidden";
    EXPECT_GT(differingPixels(full, shown("7177"), where), 0) << "the first digit is hidden";
    std::filesystem::create_directories(QF_TEST_RESULTS_DIR);
    full.SaveFile(std::string(QF_TEST_RESULTS_DIR) + "/width-entry-1177.png", wxBITMAP_TYPE_PNG);
}

TEST_F(ResponsivePageView, ANarrowerWindowLowersThePreviewWidthAndAWiderOneKeepsIt)
{
    site.box(0, 0, 100, 40, red);
    open(900, 500);
    kem::core::array<SPreDefinedDeviceSizes> presets;
    WebDocumentView::fillDeviceSizePresets(presets);
    view->setPreviewWidth(presets[8]);
    EXPECT_EQ(view->getPreviewWidthSetting(), 1024);

    frame->SetClientSize(500, 500);
    ASSERT_TRUE(editortest::settleUntil([this] { return canvas()->GetClientSize().x < 500; }));
    const s32 canvasWidth = canvas()->GetClientSize().x;
    // The canvas's width then, with or without the vertical bar that the
    // page wider than the canvas called for.
    const s32 lowered = view->getPreviewWidthSetting();
    EXPECT_LE(lowered, canvasWidth);
    EXPECT_GE(lowered, canvasWidth - view->getVerticalScrollBar()->GetBestSize().x);
    frame->SetClientSize(900, 500);
    ASSERT_TRUE(editortest::settleUntil([this] { return canvas()->GetClientSize().x > 800; }));
    EXPECT_EQ(view->getPreviewWidthSetting(), lowered);
}

TEST_F(PageView, AWheelNotchDrawsOnlyTheStripThatCameIntoView)
{
    for (int i = 0; i < 60; ++i)
        site.box(20, 10 + 50 * i, 200, 40, stackedBoxColour(i));
    FillNotingRenderer noting;
    ScopedRegistration<kem::render::WebRenderer> registered{kem::render::globalRendererSlot, &noting};
    open(600, 400);
    const s32 height = canvas()->GetClientSize().y;
    ASSERT_GT(height, 200);
    noting.filled.clear();

    wheelNotches(canvas(), 1);
    canvas()->Update();
    settle();
    ASSERT_EQ(canvas()->getScrollY(), 60);
    // The strip that came in at the bottom shows the document from 60 +
    // height - 60 to 60 + height: the boxes there are drawn, those that
    // stayed in view are moved, not drawn again.
    for (int i = 0; i < 60; ++i)
    {
        const s32 top = 10 + 50 * i;
        const s32 bottom = top + 40;
        const bool inStrip = bottom > height && top < height + 60;
        const bool stayed = top >= 60 && bottom < height;
        if (inStrip)
        {
            EXPECT_TRUE(noting.filled.count(stackedBoxColour(i))) << "box " << i << " came into view";
        }
        if (stayed)
        {
            EXPECT_FALSE(noting.filled.count(stackedBoxColour(i))) << "box " << i << " was in view already";
        }
    }
}

TEST_F(PageView, TypingInAnInlineTextRepaintsWhatChangedAsAFullRepaintShowsIt)
{
    // Boxes under and beside a text of several lines; keys go to the
    // canvas as the toolkit delivers them: a letter, a blank that splits a
    // word, Enter, which makes the text taller, and Backspace twice.
    for (int i = 0; i < 8; ++i)
        site.box(10 + (i % 4) * 140, 10 + (i / 4) * 150, 120, 120, stackedBoxColour(i));
    auto& text = site.add<WebDocumentTextNode>(ElementType::TextNode);
    text.setPosition(30, 40, nullptr);
    text.setSizeWithUndo(300, -1, nullptr);
    writeWords(text, u"Words on the page, over several lines of the text box, typed into where the caret stands "
                     u"while the boxes around it stay as they are");
    FillNotingRenderer noting;
    ScopedRegistration<kem::render::WebRenderer> registered{kem::render::globalRendererSlot, &noting};
    open(600, 400);
    select(&text);
    // As a click into the selected text starts editing it.
    canvas()->setTextEditingElement(&text);
    settle();
    ASSERT_EQ(canvas()->getTextEditingElement(), &text);
    text.setSelection(24, 24);
    const wxSize client = canvas()->GetClientSize();
    for (const int key : {int('x'), int(' '), int('W'), int(WXK_RETURN), int(WXK_BACK), int(WXK_BACK)})
    {
        noting.areas.clear();
        noting.filled.clear();
        typeKey(key, static_cast<char16_t>(key));
        const wxImage shown = screenPixels(canvas());
        // Only the text's part of the canvas was drawn again: the box
        // beside it at the bottom right was not.
        ASSERT_FALSE(noting.areas.empty()) << "key " << key;
        for (const kem::core::recti& area : noting.areas)
            EXPECT_LT(area.getWidth() * area.getHeight(), client.x * client.y / 2) << "key " << key;
        EXPECT_FALSE(noting.filled.count(stackedBoxColour(7))) << "key " << key;
        // The page is not scrolled: page and window pixels agree.
        wxPoint where;
        EXPECT_EQ(differingFromFullRepaint(shown, text, where), 0)
            << "key " << key << ", first at " << where.x << "," << where.y;
    }
    EXPECT_EQ(text.getTextLength(), 133);
}

// A menu entry's text decides more than its own pixels: the drop-down pane
// it opens or lies in (with the pane's "Edit text here" row and shadow) and
// the bar's own add row follow it. Typed into, the canvas shows them as a
// full repaint does.
TEST_F(PageView, TypingInAMenuEntryShowsItsPaneAsAFullRepaintShowsIt)
{
    struct SCase
    {
        const char* name;
        // The entry edited: a new one in the bar, or the pane's only row.
        bool subEntry;
        const char16_t* typed;
    };
    const SCase cases[] = {
        {"a new entry in the bar, whose pane opens at the first letter", false, u"Veg"},
        {"the only row of a pane, growing wider than the pane", true, u"s and pears"},
    };
    std::vector<WebDocumentNodeMenu*> menus;
    for (int i = 0; i < 2; ++i)
    {
        auto& menu = site.add<WebDocumentNodeMenu>(ElementType::Menu);
        menu.setPosition(40, 40 + 200 * i, nullptr);
        WebDocumentNodeMenuEntry* fruits = menu.createEntry(nullptr, kem::render::TextStyle(), nullptr);
        fruits->selectAll();
        fruits->deleteSelection(nullptr);
        fruits->insertText(u"Fruits", 0, nullptr);
        menus.push_back(&menu);
    }
    open(700, 500);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const SCase& c = cases[i];
        WebDocumentNodeMenu& menu = *menus[i];
        auto* fruits = WebDocumentNodeMenuEntry::asEntry(menu.findChildOfTypeExact(ElementType::MenuEntry));
        WebDocumentNodeMenuEntry* edited = nullptr;
        if (c.subEntry)
        {
            edited = menu.createEntry(fruits, kem::render::TextStyle(), nullptr);
            edited->selectAll();
            edited->deleteSelection(nullptr);
            edited->insertText(u"Apple", 0, nullptr);
        }
        else
        {
            // As a click on the bar's add row makes it: selected, edited,
            // its whole text selected.
            edited = menu.createEntry(nullptr, kem::render::TextStyle(), nullptr);
            edited->selectAll();
        }
        canvas()->refreshView(false, false);
        select(edited);
        canvas()->setTextEditingElement(edited);
        settle();
        ASSERT_EQ(canvas()->getTextEditingElement(), edited) << c.name;
        if (c.subEntry)
            edited->setSelection(5, 5);
        for (const char16_t* letter = c.typed; *letter; ++letter)
        {
            typeKey(*letter, *letter);
            const wxImage shown = screenPixels(canvas());
            ASSERT_TRUE(edited->isPaneOpen() || fruits->isPaneOpen()) << c.name;
            wxPoint where;
            EXPECT_EQ(differingFromFullRepaint(shown, *edited, where), 0)
                << c.name << ", after " << static_cast<char>(*letter) << ", first at " << where.x << "," << where.y;
        }
        canvas()->setTextEditingElement(nullptr);
    }
}

// A text whose lines do not fit its box runs on below it, as in the browser.
// Typed into there, the canvas shows those lines as a full repaint does,
// though the box they overflow lies outside the area a keystroke repaints.
TEST_F(PageView, TypingIntoTextBelowItsBoxShowsItAsAFullRepaintShowsIt)
{
    struct SCase
    {
        const char* name;
        bool bulleted;
        const char16_t* typed;
    };
    const SCase cases[] = {
        {"paragraphs", false, u"s\rDelta"},
        {"a bulleted list below an intro line", true, u"s\rDelta"},
    };
    std::vector<WebDocumentTextNode*> texts;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        auto& text = site.add<WebDocumentTextNode>(ElementType::TextNode);
        text.setPosition(40 + 250 * static_cast<s32>(i), 40, nullptr);
        text.setSizeWithUndo(150, 40, nullptr);
        writeWords(text, u"Intro line\u2029Alpha item\u2029Beta item\u2029Gamma item");
        if (cases[i].bulleted)
        {
            text.setSelection(11, text.getTextLength());
            text.toggleBulletList(true, nullptr);
        }
        texts.push_back(&text);
    }
    open(600, 400);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const SCase& c = cases[i];
        WebDocumentTextNode& text = *texts[i];
        select(&text);
        canvas()->setTextEditingElement(&text);
        settle();
        ASSERT_EQ(canvas()->getTextEditingElement(), &text) << c.name;
        // The caret at the end of the last line.
        text.setCaretPosition(text.getTextLength());
        text.setSelection(text.getTextLength(), text.getTextLength());
        for (const char16_t* letter = c.typed; *letter; ++letter)
        {
            typeKey(*letter == u'\r' ? int(WXK_RETURN) : int(*letter), *letter);
            const wxImage shown = screenPixels(canvas());
            wxPoint where;
            EXPECT_EQ(differingFromFullRepaint(shown, text, where), 0)
                << c.name << ", after " << static_cast<char>(*letter) << ", first at " << where.x << "," << where.y;
        }
        // The line typed last lies wholly below the box.
        kem::core::recti caret;
        text.getCaretRect(caret);
        EXPECT_GE(caret.y1, text.getLayoutRect().y2) << c.name;
        canvas()->setTextEditingElement(nullptr);
    }
}

TEST_F(PageView, ScrolledByWheelOrBarTheCanvasShowsWhatAFullRepaintShows)
{
    // Boxes with borders, words, a heading and a shape down a tall page, and
    // a selected element whose dotted outline and handles cross every strip
    // a scroll brings in.
    for (int i = 0; i < 24; ++i)
    {
        WebDocumentNode* box = site.box(20 + (i % 3) * 40, 15 + 90 * i, 150, 70, stackedBoxColour(i * 2));
        box->setBorderMode(WebDocumentNode::EBRD_DOTTED, nullptr);
        box->setBorderWidth(1 + i % 3, nullptr);
        box->setBorderColor(0xff203040, nullptr);
    }
    for (int i = 0; i < 8; ++i)
    {
        auto& text = site.add<WebDocumentTextNode>(i % 2 ? ElementType::Heading : ElementType::TextNode);
        text.setPosition(240, 40 + 260 * i, nullptr);
        text.setSizeWithUndo(260, -1, nullptr);
        writeWords(text, u"Words on the page, over two lines of the text box");
    }
    for (int i = 0; i < 4; ++i)
    {
        auto& shape = site.add<WebDocumentShapeNode>(ElementType::Shape);
        shape.setPosition(380, 120 + 520 * i, nullptr);
        writeWords(shape, u"Shape");
    }
    WebDocumentNode* tall = site.box(200, 100, 330, 1900, 0xffe8f0ff);
    tall->setBackgroundMode(WebDocumentNode::EBM_NONE, nullptr);
    open(600, 400);
    select(tall);
    ASSERT_TRUE(view->getVerticalScrollBar()->IsShown());

    const auto expectAsFullRepaint = [this](const char* how)
    {
        const wxImage scrolled = screenPixels(canvas());
        canvas()->Refresh();
        const wxImage full = screenPixels(canvas());
        ASSERT_TRUE(scrolled.IsOk() && full.IsOk());
        wxPoint where;
        EXPECT_EQ(differingPixels(scrolled, full, where), 0)
            << how << " at scroll " << canvas()->getScrollY() << ", first at " << where.x << "," << where.y;
    };
    wheelNotches(canvas(), 1);
    expectAsFullRepaint("one notch down");
    wheelNotches(canvas(), 3);
    expectAsFullRepaint("three notches down");
    wheelNotches(canvas(), -1);
    expectAsFullRepaint("one notch up");
    // A notch of the real wheel, through the X server and the toolkit.
    const s32 before = canvas()->getScrollY();
    {
        const xprogram::XConnection x;
        ASSERT_NE(x.get(), nullptr);
        const wxPoint inside = canvas()->ClientToScreen(wxPoint(100, 100));
        XTestFakeMotionEvent(x.get(), -1, inside.x, inside.y, CurrentTime);
        XTestFakeButtonEvent(x.get(), 5, True, CurrentTime);
        XTestFakeButtonEvent(x.get(), 5, False, CurrentTime);
        XSync(x.get(), False);
    }
    settle();
    EXPECT_EQ(canvas()->getScrollY(), before + 60);
    expectAsFullRepaint("a notch of the wheel under the pointer");
    wxScrollBar* bar = view->getVerticalScrollBar();
    dragThumb(bar, bar->GetThumbPosition() + 37);
    expectAsFullRepaint("thumb dragged down");
    dragThumb(bar, bar->GetThumbPosition() - 250);
    expectAsFullRepaint("thumb dragged up");
    dragThumb(bar, bar->GetThumbPosition() + 2000);
    expectAsFullRepaint("thumb dragged by more than the canvas");
    EXPECT_GT(canvas()->getScrollY(), 0);
}

} // namespace pageviewtest
