// The dialogs behind the property window's rows, opened from a property
// window as the user opens them: the advanced settings dialog with OK and
// Cancel, and the code dialog's size.

#include "dialogs/PropertyDialogs.h"
#include "DialogTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "dialogs/AdvancedSettingsDialog.h"
#include "dialogs/WebCodeEditorDialog.h"
#include "elements/ElementTestSupport.h"
#include "elements/code/WebDocumentNodeWebCodeElement.h"
#include "ui/PageEditorTestSupport.h"
#include "ui/properties/PropertyEdit.h"
#include "ui/properties/PropertyWindow.h"

#include <wx/propgrid/propgrid.h>
#include <wx/stattext.h>

#include <algorithm>
#include <string>

namespace propertydialogstest
{
using kem::u32;

namespace
{
using dialogtest::click;
using dialogtest::whenShown;

// A property window over two selected boxes, with the host and the dialogs registered in their
// slots, so that window and dialog work on this test's selection.
class AdvancedSettings : public dialogtest::GuiTest
{
protected:
    AdvancedSettings()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "advanced settings test");
        window = new PropertyWindow(frame, 0, wxSize(300, 400), false, true, false, false);
        frame->Show();
        for (int i = 0; i < 2; ++i)
            boxes.push_back(site.box(10 + 100 * i, 10, 80, 40, 0xFF102030));
        host.setSelectedElement(boxes[0], true, true);
        for (WebDocumentNode* box : boxes)
            host.addToSelection(box);
        window->refresh();
    }
    ~AdvancedSettings() override
    {
        // wxWidgets deletes a top-level window only later, from idle processing, so settle() comes
        // between Destroy() and the clearing of the host and the undo manager.
        frame->Destroy();
        editortest::settle();
        host.clear();
        UndoManager::destroyInstance();
    }

    // Opens the dialog from the window; while it is shown, types a colour
    // into its own grid and presses the button.
    void editInDialog(int button)
    {
        // Queued before the dialog exists: openAdvancedSettings() does not return until the dialog
        // ends, so a call placed after it would come too late.
        whenShown<AdvancedSettingsDialog>(
            [button](AdvancedSettingsDialog& dialog)
            {
                PropertyWindow* inner = dialog.getPropertyWindow();
                kem::RefPtr<kem::io::IAttributes> set =
                    takePropertySnapshot(*getEditorHost()->getSelectedElement(), true);
                // The attribute's index in the snapshot serves as the row number in the dialog's
                // grid; a negative index means there is no such attribute.
                const kem::s32 index = set->findAttribute("BackgroundColor");
                wxPGProperty* row = index < 0 ? nullptr : inner->getRow(static_cast<u32>(index));
                // A missing row is recorded without leaving the lambda, because the click below
                // must still end the modal dialog.
                EXPECT_NE(row, nullptr);
                if (row)
                    inner->GetGrid()->ChangePropertyValue(row, wxString("445566"));
                click(dialog, button);
            });
        window->openAdvancedSettings();
    }

    // Members are destroyed in reverse order, so each registration ends before the host or dialogs
    // object it points to is gone.
    editortest::SitePage site;
    editortest::FakeEditorHost host;
    ScopedRegistration<IEditorHost> registeredHost{editorHostSlot, &host};
    PropertyDialogs dialogs;
    ScopedRegistration<IPropertyDialogs> registeredDialogs{propertyDialogsSlot, &dialogs};
    wxFrame* frame = nullptr;
    PropertyWindow* window = nullptr;
    std::vector<WebDocumentNode*> boxes;
};

// Neither button takes anything back: what was changed in the dialog stays,
// and Undo takes it back in one step.
TEST_F(AdvancedSettings, TheEditsOfTheDialogStayAfterOkAndAfterCancelAsOneUndoStep)
{
    for (const int button : {wxID_OK, wxID_CANCEL})
    {
        SCOPED_TRACE(button == wxID_OK ? "OK" : "Cancel");
        // Emptied for each button, so that the count of one below covers this dialog alone.
        UndoManager::get(true)->clear();
        editInDialog(button);
        for (WebDocumentNode* box : boxes)
            EXPECT_EQ(box->getBackgroundColor(), 0xFF445566u);
        // Stops here when there is no step, since getNewestStep() is used next. The two records in
        // the single step match the two boxes.
        ASSERT_EQ(UndoManager::get(true)->getUndoSteps().size(), 1u);
        EXPECT_EQ(UndoManager::get(true)->getNewestStep()->getRecordCount(), 2u);
        UndoManager::get(true)->undo();
        for (WebDocumentNode* box : boxes)
            EXPECT_EQ(box->getBackgroundColor(), 0xFF102030u);
    }
}

TEST_F(AdvancedSettings, EitherButtonWithoutEditsLeavesNoStep)
{
    // Nothing is cleared between the buttons, so a step left by OK would also fail the check after
    // Cancel.
    for (const int button : {wxID_OK, wxID_CANCEL})
    {
        whenShown<AdvancedSettingsDialog>([button](AdvancedSettingsDialog& dialog) { click(dialog, button); });
        window->openAdvancedSettings();
        EXPECT_FALSE(UndoManager::get(true)->canUndo()) << button;
    }
}

class CodeDialog : public dialogtest::GuiTest
{
};

TEST_F(CodeDialog, CannotBeMadeSmallerThanItsFieldAndButtons)
{
    WebCodeEditorDialog dialog(nullptr, u"Edit code");
    dialog.Show();
    editortest::settle();
    dialog.SetSize(20, 20);
    editortest::settle();
    // The sizer's minimum is measured for the area inside the window's frame, hence the comparison
    // with the client size rather than GetSize().
    const wxSize needed = dialog.GetSizer()->GetMinSize();
    EXPECT_GE(dialog.GetClientSize().x, needed.x);
    EXPECT_GE(dialog.GetClientSize().y, needed.y);
    // Both buttons lie wholly inside the dialog.
    for (int id : {wxID_OK, wxID_CANCEL})
    {
        wxWindow* button = dialog.FindWindow(id);
        ASSERT_NE(button, nullptr);
        // A wxRect made from a size starts at 0,0, and a child's GetRect() is relative to its
        // parent, so both are in the same coordinates.
        EXPECT_TRUE(wxRect(dialog.GetClientSize()).Contains(button->GetRect())) << id;
    }
    dialog.Hide();
}

// What the code window opened for an element says above its code, as the
// user reads it (the wrapping aside); empty when it says nothing.
std::string noteShownFor(const WebDocumentNodeWebCodeElement& element)
{
    // Tells a dialog that never opened from one that shows no note, which yields an empty string.
    std::string shown = "(no dialog)";
    dialogtest::whenShown<WebCodeEditorDialog>(
        [&shown](WebCodeEditorDialog& dialog)
        {
            shown = dialog.getNote() && dialog.getNote()->IsShown() ? dialog.getNote()->GetLabel().utf8_string() : "";
            click(dialog, wxID_CANCEL);
        });
    PropertyDialogs dialogs;
    kem::core::stringw code = element.getCode();
    // The lambda presses Cancel, for which editCode() is expected to report false.
    EXPECT_FALSE(dialogs.editCode(nullptr, code, element.getEditorNote()));
    // Wrapping puts line breaks where blanks stood; turning them back lets the expected texts be
    // written as one line.
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    return shown;
}

TEST_F(CodeDialog, SaysOverPhpCodeThatOnlyAPhpPageRunsIt)
{
    elementtest::SitePage site;
    const auto& php = site.add<WebDocumentNodeWebCodeElement>(ElementType::CodePHP);
    EXPECT_EQ(noteShownFor(php), "A web server runs PHP code only in a page whose file name ends in \".php\"; the "
                                 "preview shows none of it. This page is published as \"index.html\": rename it to "
                                 "end in \".php\" for its PHP code to run.");
    // The page's name is all that changes between the two readings, so the advice to rename must
    // vanish with it.
    site.page->setName(u"index.php");
    EXPECT_EQ(
        noteShownFor(php),
        "A web server runs PHP code only in a page whose file name ends in \".php\"; the preview shows none of it.");
    EXPECT_EQ(noteShownFor(site.add<WebDocumentNodeWebCodeElement>(ElementType::CodeJavaScript)), "");
}

TEST_F(CodeDialog, GivesBackTheTextAsEntered)
{
    WebCodeEditorDialog dialog(nullptr, u"Edit code");
    dialog.setText(u"<p>\u201CGr\u00FC\u00DFe\u201D</p>");
    EXPECT_EQ(dialog.getText(), kem::core::stringw(u"<p>\u201CGr\u00FC\u00DFe\u201D</p>"));
}
} // namespace

} // namespace propertydialogstest
