// The text toolbar used as a user uses it: the pointer and the keyboard of
// the test's X server on the tools, the fields and the canvas, with a
// picture of each step kept beside the test results.

#include "ui/view/TextToolbarTestSupport.h"

#include "model/richtext/WebBulletListData.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "render/TextStyle.h"
#include "ui/colour/ColorPickerButton.h"
#include "ui/colour/FloatColorSelectionPane.h"
#include "ui/colour/FloatColorSelectionTransientWindow.h"
#include "ui/view/TextToolbarRules.h"
#include "ui/widgets/FontIconComboBox.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace texttoolbaronscreentest
{
using editortest::EditorFixture;
using editortest::settle;
using editortest::settleUntil;
using kem::s32;
using kem::render::TextStyle;
using namespace texttoolbar;

namespace
{
class TextToolbarOnScreen : public EditorFixture
{
protected:
    WebDocumentTextNode& addText(s32 x, s32 y, const char16_t* words)
    {
        return toolbartest::addText(site, x, y, 360, 14, words);
    }

    void moveTo(wxWindow* window, wxPoint point)
    {
        const wxPoint screen = window->ClientToScreen(point);
        for (const int step : {1, 0})
        {
            XTestFakeMotionEvent(x.get(), -1, screen.x - step, screen.y, CurrentTime);
            XSync(x.get(), False);
            settle();
        }
    }
    void clickAt(wxWindow* window, wxPoint point, int clicks = 1)
    {
        moveTo(window, point);
        for (int i = 0; i < clicks; ++i)
        {
            XTestFakeButtonEvent(x.get(), 1, True, CurrentTime);
            XTestFakeButtonEvent(x.get(), 1, False, CurrentTime);
        }
        XSync(x.get(), False);
        settle();
    }
    // The middle of a tool, found where the toolbar says it is.
    wxPoint toolCentre(int id)
    {
        const wxRect area = toolbartest::toolArea(view->getToolBarHolding(id), id);
        if (area.IsEmpty())
            return wxPoint(-1, -1);
        return wxPoint(area.x + area.width / 2, area.y + area.height / 2);
    }
    void clickTool(int id)
    {
        const wxPoint centre = toolCentre(id);
        ASSERT_GE(centre.x, 0) << "tool " << id << " not found on the toolbar";
        clickAt(view->getToolBarHolding(id), centre);
    }
    // The character's middle in canvas pixels.
    wxPoint characterPoint(WebDocumentTextNode& text, s32 index)
    {
        text.setCaretPosition(index);
        text.updateCaretRect();
        kem::core::recti caret;
        text.getCaretRect(caret);
        s32 cx = caret.x1 + 4;
        s32 cy = (caret.y1 + caret.y2) / 2;
        canvas()->docToWindow(cx, cy);
        return wxPoint(cx, cy);
    }
    void typeInto(wxWindow* field, const std::string& typed)
    {
        clickAt(field, wxPoint(field->GetClientSize().x / 3, field->GetClientSize().y / 2));
        field->SetFocus();
        settle();
        x.typeKeys({XK_Control_L}, XK_a);
        x.typeText(typed);
        x.typeKeys({}, XK_Return);
        settle();
    }
    void shoot(const std::string& name, const std::string& caption)
    {
        const char* folder = std::getenv("QF_SHOTS_DIR");
        if (!folder)
            return;
        std::filesystem::create_directories(folder);
        const wxImage shot = editortest::screenPixels(frame);
        shot.SaveFile(wxString::FromUTF8(std::string(folder) + "/" + name), wxBITMAP_TYPE_PNG);
        std::ofstream(std::string(folder) + "/captions.txt", std::ios::app) << name << ": " << caption << '\n';
    }
    static TextStyle styleAt(WebDocumentTextNode& text, s32 from, s32 to)
    {
        text.setSelection(from, to);
        TextStyle style;
        text.getTextAttributes(style);
        return style;
    }

    xprogram::XConnection x;
};

TEST_F(TextToolbarOnScreen, AWordMadeBoldBigInAnotherFamilyAndAListIndentedByPointerAndKeys)
{
    auto& words = addText(30, 30, u"Make this word stand out");
    auto& list = addText(30, 160, u"first paragraph\nsecond paragraph");
    open(1500, 420);
    ASSERT_NE(x.get(), nullptr);
    frame->Raise();
    settle();
    const kem::u32 before = UndoManager::get(true)->getUndoSteps().size();

    // A click selects the text, a second starts editing, a double click on
    // "this" selects the word.
    clickAt(canvas(), characterPoint(words, 1));
    clickAt(canvas(), characterPoint(words, 1));
    ASSERT_TRUE(settleUntil([&] { return canvas()->getTextEditingElement() == &words; }));
    clickAt(canvas(), characterPoint(words, 6), 2);
    ASSERT_TRUE(settleUntil([&] { return words.hasSelection(); }));
    EXPECT_EQ(words.getSelectionStart(), 5);
    shoot("01-word-selected.png", "the word \"this\" selected by a double click in the edited text");

    clickTool(boldToolId);
    EXPECT_TRUE(view->getToolBar()->GetToolState(boldToolId));
    shoot("02-bold.png", "after a click on Bold: \"this\" is bold, the Bold tool pressed");

    typeInto(view->getSizeCombo(), "24");
    shoot("03-size-24.png", "24 typed into the size field and Enter: \"this\" is 24 pt, the field keeps 24");
    typeInto(view->getFontCombo(), "DejaVu Serif");
    shoot("04-family.png", "\"DejaVu Serif\" typed into the family field and Enter: \"this\" in the serif face");

    clickAt(view->getColourButton(), wxPoint(10, view->getColourButton()->GetClientSize().y / 2));
    ASSERT_TRUE(settleUntil([&] { return view->getColourPopup() && view->getColourPopup()->IsShown(); }));
    shoot("05-colour-popup.png", "the colour button clicked: the colour popup opens below it, clear of the word");
    // The popup's HTML field, the one that shows the colour as six digits.
    wxTextCtrl* html = nullptr;
    for (wxWindow* child : view->getColourPopup()->getPane()->GetChildren())
        if (auto* field = dynamic_cast<wxTextCtrl*>(child); field && field->GetValue() == "000000")
            html = field;
    ASSERT_NE(html, nullptr);
    typeInto(html, "FF0000");
    x.typeKeys({}, XK_Escape);
    settle();
    shoot("06-red.png", "FF0000 typed into the popup's HTML field, then Escape: \"this\" is red, the button shows FF0000");

    words.setSelection(5, 9);
    EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), before + 4);
    const TextStyle made = styleAt(words, 5, 9);
    EXPECT_TRUE(made.flags & TextStyle::Bold);
    EXPECT_EQ(made.size, 24);
    EXPECT_EQ(made.color, 0xffff0000u);
    const TextStyle rest = styleAt(words, 0, 4);
    EXPECT_FALSE(rest.flags & TextStyle::Bold);
    EXPECT_EQ(rest.size, 14);

    // The two paragraphs: edited, all selected by keys, then listed and
    // indented by the tools.
    clickAt(canvas(), characterPoint(list, 2));
    clickAt(canvas(), characterPoint(list, 2));
    ASSERT_TRUE(settleUntil([&] { return canvas()->getTextEditingElement() == &list; }));
    canvas()->SetFocus();
    settle();
    x.typeKeys({XK_Control_L}, XK_a);
    settle();
    clickTool(bulletListToolId);
    ASSERT_NE(list.getListAtCursor(), nullptr);
    EXPECT_TRUE(list.getListAtCursor()->isUnordered());
    const s32 level = list.getListAtCursor()->getBulletLevel();
    clickTool(indentToolId);
    EXPECT_EQ(list.getListAtCursor()->getBulletLevel(), level + 1);
    shoot("07-list-indented.png", "both paragraphs made a bulleted list and indented one level by the toolbar");
}
// The size and family fields as GTK lays them out on the toolbar, and the
// colour popup opened by a click on its button: below the button, reaching
// out to its left by half their widths together.
TEST_F(TextToolbarOnScreen, TheFieldsKeepTheirWidthsAndTheColourPopupOpensBelowItsButton)
{
    // Far to the right, clear of where the popup opens.
    auto& words = addText(900, 200, u"Colour me");
    open(1500, 420);
    ASSERT_NE(x.get(), nullptr);
    frame->Raise();
    settle();
    clickAt(canvas(), characterPoint(words, 1));
    ASSERT_TRUE(settleUntil([&] { return view->getColourButton()->IsEnabled(); }));
    // The size field as wide as GTK needs to show a size beside its button.
    EXPECT_EQ(view->getSizeCombo()->GetSize().x, view->FromDIP(70));
    EXPECT_EQ(view->getFontCombo()->GetSize().x, view->FromDIP(220));

    ColorPickerButton* button = view->getColourButton();
    clickAt(button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
    ASSERT_TRUE(settleUntil([&] { return view->getColourPopup() && view->getColourPopup()->IsShown(); }));
    shoot("07-colour-popup-placed.png", "the colour button clicked: the popup below it, reaching out to its left");
    const wxRect shown = view->getColourPopup()->GetScreenRect();
    const wxPoint buttonAt = button->ClientToScreen(wxPoint(0, 0));
    const int placed = buttonAt.x - (button->GetSize().x + shown.width) / 2;
    // Where the display leaves room for it there, so that the display's edge
    // decides nothing here.
    const wxRect display = wxDisplay(wxDisplay::GetFromWindow(button)).GetGeometry();
    ASSERT_GE(placed, display.x);
    ASSERT_LE(placed + shown.width, display.x + display.width - 1);
    EXPECT_EQ(shown.x, placed);
    EXPECT_EQ(shown.y, buttonAt.y + button->GetSize().y);
}
} // namespace

} // namespace texttoolbaronscreentest
