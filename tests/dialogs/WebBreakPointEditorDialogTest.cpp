// The breakpoint editor: widths typed for breakpoints, the overrides offered
// per element kind and seeded from the element, the list kept largest first
// with the touched breakpoint selected, and OK as one undo step over the
// selection while Cancel leaves everything as it was.

#include "dialogs/WebBreakPointEditorDialog.h"
#include "DialogTestSupport.h"
#include "core/text/kemUtf.h"
#include "dialogs/BreakPointWidth.h"
#include "dialogs/UserInputDialog.h"
#include "model/element/WebBreakPoint.h"
#include "model/element/WebBreakPointAttributeValue.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "ui/PageEditorTestSupport.h"
#include "ui/properties/PropertyWindow.h"

#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/propgrid/propgrid.h>

namespace webbreakpointeditordialogtest
{
namespace
{
using dialogtest::click;
using dialogtest::showModalAnd;
using dialogtest::whenShown;
using kem::core::stringw;

// A plain TEST without the GUI fixture, because readBreakPointWidth works on a string alone.
TEST(BreakPointWidth, ReadsTheLeadingNumberClampedAndNeverRefuses)
{
    // Reading stops at the first character that does not belong to a whole number, so "480.9"
    // gives 480 and " 800px \t" gives 800 with the blanks skipped. The result is then kept between
    // 100 and 8000: "50" becomes 100 and "99999" becomes 8000. Text that does not start with a
    // number, such as "px800" or an empty string, also ends at 100, as does the negative "-20".
    const std::vector<std::pair<const char16_t*, int>> cases = {
        {u"640", 640},   {u" 800px \t", 800}, {u"50", 100},   {u"99999", 8000}, {u"480.9", 480},
        {u"abc", 100},   {u"", 100},          {u"px800", 100}, {u"-20", 100},    {u"-", 100},
        {u"e", 100},     {u".", 100},         {u"Edit", 100},
    };
    for (const auto& [typed, width] : cases)
        EXPECT_EQ(readBreakPointWidth(typed), width) << kem::core::wideToUtf8(typed).c_str();
}

// Gives each test a responsive page with one box on it, a registered editor host and an empty undo
// history. The static helpers operate the dialog the way a user would, and work whether or not it
// is being shown modally.
class BreakPointEditor : public dialogtest::GuiTest
{
protected:
    BreakPointEditor()
    {
        // The width of 80 matters later: it is the value a new width override is expected to start
        // with.
        box = site.box(10, 10, 80, 40, 0xFF102030);
        // The undo manager is shared by the whole program, so it is emptied here. Tests that count
        // undo steps then start from zero.
        UndoManager::get(true)->clear();
    }
    ~BreakPointEditor() override
    {
        // A destructor's body runs before the members are destroyed. The host lets go of its
        // selection and the undo manager goes away while the page and its elements still exist.
        host.clear();
        UndoManager::destroyInstance();
    }

    // Presses "+" (or "Edit...") and types width into the question.
    static void enterWidth(WebBreakPointEditorDialog& dialog, int button, const wxString& width)
    {
        // The callback must be registered before the click, because the click opens the question
        // and comes back after it has been closed. The width is captured by copy, so the callback
        // does not depend on the caller's argument.
        whenShown<UserInputDialog>(
            [width](UserInputDialog& question)
            {
                question.getField(1)->SetValue(width);
                click(question, wxID_OK);
            });
        click(dialog, button);
        editortest::settle();
    }
    static void addOverride(WebBreakPointEditorDialog& dialog, int kind)
    {
        // Sends the command a menu item would send, without popping the menu up, which would wait
        // for a user. The id is the first override id plus the kind. No item is consulted, so a
        // test can also send a kind the menu would have disabled and see whether the dialog itself
        // refuses it.
        wxCommandEvent event(wxEVT_MENU, WebBreakPointEditorDialog::FirstOverrideMenuId + kind);
        dialog.GetEventHandler()->ProcessEvent(event);
    }
    static std::vector<wxString> listed(WebBreakPointEditorDialog& dialog)
    {
        // Rows are returned in the order shown, so comparing the whole vector checks the sorting
        // as well as the texts.
        std::vector<wxString> rows;
        for (unsigned i = 0; i < dialog.getBreakPointChoice()->GetCount(); ++i)
            rows.push_back(dialog.getBreakPointChoice()->GetString(i));
        return rows;
    }

    // Members are destroyed in reverse order: the registration ends first, then the host goes, and
    // the page last. The host is thus never registered after its end, and the elements outlive it.
    editortest::SitePage site{ElementType::ResponsivePage};
    editortest::FakeEditorHost host;
    ScopedRegistration<IEditorHost> registeredHost{editorHostSlot, &host};
    WebDocumentNode* box = nullptr;
};

TEST_F(BreakPointEditor, ListsLargestFirstAndKeepsTheBreakPointJustTouchedSelected)
{
    WebBreakPointEditorDialog dialog(nullptr, u"Breakpoints", box);
    // With no breakpoint yet there is nothing to choose and nothing to attach an override to, so
    // "+" is the one way forward.
    EXPECT_FALSE(dialog.getBreakPointChoice()->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(WebBreakPointEditorDialog::AddId)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(WebBreakPointEditorDialog::AddOverrideId)->IsEnabled());

    // The widths are entered out of order. The last one, 800, sorts between 1024 and 640, so it
    // must end up selected at index 1 and not at the end of the list.
    for (const char* width : {"640", "1024", "320", "800"})
        enterWidth(dialog, WebBreakPointEditorDialog::AddId, width);
    EXPECT_EQ(listed(dialog), (std::vector<wxString>{"When view is smaller than: 1024px", "When view is smaller than: 800px",
                                                     "When view is smaller than: 640px",
                                                     "When view is smaller than: 320px"}));
    EXPECT_EQ(dialog.getBreakPointChoice()->GetSelection(), 1);

    // Editing 320 into 900 moves it up; it stays the selected one.
    dialog.getBreakPointChoice()->SetSelection(3);
    enterWidth(dialog, WebBreakPointEditorDialog::EditId, "900");
    // Checked by its text because the row changes: among 1024, 900, 800 and 640 the edited
    // breakpoint moves from row 3 to row 1.
    EXPECT_EQ(dialog.getBreakPointChoice()->GetStringSelection(), "When view is smaller than: 900px");

    // No width is refused: letters give the narrowest breakpoint, and a
    // width taken already gives a second breakpoint of that width.
    enterWidth(dialog, WebBreakPointEditorDialog::AddId, "wide");
    enterWidth(dialog, WebBreakPointEditorDialog::AddId, "800px");
    EXPECT_EQ(listed(dialog),
              (std::vector<wxString>{"When view is smaller than: 1024px", "When view is smaller than: 900px",
                                     "When view is smaller than: 800px", "When view is smaller than: 800px",
                                     "When view is smaller than: 640px", "When view is smaller than: 100px"}));
    // Nothing reached the element before OK.
    EXPECT_EQ(box->getBreakPointData(), nullptr);
}

TEST_F(BreakPointEditor, OffersOverridesByElementKindAndSeedsThemFromTheElement)
{
    EXPECT_TRUE(WebBreakPointEditorDialog::isOverrideOffered(EBPVK_POSITION, box));
    EXPECT_FALSE(WebBreakPointEditorDialog::isOverrideOffered(EBPVK_SIZE, box)); // a responsive container
    // The position type decides whether a position can be overridden: the free box is offered it,
    // and the same box in the text flow is not.
    box->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
    EXPECT_FALSE(WebBreakPointEditorDialog::isOverrideOffered(EBPVK_POSITION, box));
    auto& text = site.add<WebDocumentNode>(ElementType::TextNode);
    EXPECT_TRUE(WebBreakPointEditorDialog::isOverrideOffered(EBPVK_SIZE, &text));
    // Whether a text element has a minimum height is the element's own decision, so the offer is
    // compared with its answer and not with a fixed value.
    EXPECT_EQ(WebBreakPointEditorDialog::isOverrideOffered(EBPVK_MIN_HEIGHT, &text), text.supportsMinHeight());

    // The box was put into the text flow above and is set free again before the dialog is built on
    // it.
    box->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
    WebBreakPointEditorDialog dialog(nullptr, u"Breakpoints", box);
    // Overrides belong to a breakpoint, so one has to exist before any can be added.
    enterWidth(dialog, WebBreakPointEditorDialog::AddId, "480");
    addOverride(dialog, EBPVK_WIDTH);
    addOverride(dialog, EBPVK_USER_CSS);
    addOverride(dialog, EBPVK_SIZE); // refused for this kind
    // The dialog edits a working copy, which is where new overrides appear while the element
    // itself stays unchanged.
    WebBreakPoint* breakPoint = dialog.getWorkingCopy()->getBreakPoint(0);
    // Three kinds were sent but two are stored: the dialog itself turns the size down, even though
    // the command skipped the menu.
    ASSERT_EQ(breakPoint->getValueCount(), 2);
    // The width starts with the box's current 80, so adding the override does not change the
    // layout by itself. The CSS override starts with a sample text.
    EXPECT_EQ(breakPoint->getValue(0)->getIntValue(), 80);
    EXPECT_EQ(breakPoint->getValue(1)->getStringValue(), stringw(u"exampleCSS: somevalue;"));

    // The menu offers only kinds the breakpoint does not have yet.
    wxMenu* menu = dialog.buildOverrideMenu();
    ASSERT_NE(menu, nullptr);
    // The full menu has seven kinds; width and user CSS are taken, which leaves five. Size is
    // still among them, since a kind that does not apply is disabled and not removed.
    EXPECT_EQ(menu->GetMenuItemCount(), 5u);
    EXPECT_EQ(menu->FindItem(WebBreakPointEditorDialog::FirstOverrideMenuId + EBPVK_WIDTH), nullptr);
}

// The menu "Add..." pops up enables only kinds the element can take (the
// others stand disabled), so every item the user can choose adds its
// override.
TEST_F(BreakPointEditor, TheMenuEnablesOnlyTheKindsThatApplyToTheElement)
{
    auto& text = site.add<WebDocumentNode>(ElementType::TextNode);
    auto& image = site.add<WebDocumentNode>(ElementType::Image);
    // One row of the table: an element, the position type to give it, and the labels expected to
    // be enabled, in menu order. The field what names the row in failure messages.
    struct SCase
    {
        const char* what;
        WebDocumentNode* element;
        kem::s32 positionType;
        std::vector<wxString> offered;
    };
    // Two things vary here. Being in the text flow removes "Position", and the element kind
    // decides between "MinHeight" for the container and "Size" for text and image.
    const SCase cases[] = {
        {"free container",
         box,
         WebDocumentNode::EPT_FREE,
         {"Visible", "Width", "MinHeight", "Position", "Font-Size", "User defined CSS"}},
        {"container in the text flow",
         box,
         WebDocumentNode::EPT_IN_TEXT_FLOW,
         {"Visible", "Width", "MinHeight", "Font-Size", "User defined CSS"}},
        {"free text",
         &text,
         WebDocumentNode::EPT_FREE,
         {"Visible", "Width", "Size", "Position", "Font-Size", "User defined CSS"}},
        {"text in the text flow",
         &text,
         WebDocumentNode::EPT_IN_TEXT_FLOW,
         {"Visible", "Width", "Size", "Font-Size", "User defined CSS"}},
        // An image holds no text a font size could reach.
        {"free image", &image, WebDocumentNode::EPT_FREE, {"Visible", "Width", "Size", "Position", "User defined CSS"}},
    };
    for (const SCase& c : cases)
    {
        // Set before the dialog and its menu are built, because the offer depends on it. The box
        // appears in two rows, free and then in the text flow, so each row has to set its own
        // type.
        c.element->setPositionType(c.positionType, nullptr);
        WebBreakPointEditorDialog dialog(nullptr, u"Breakpoints", c.element);
        enterWidth(dialog, WebBreakPointEditorDialog::AddId, "480");
        wxMenu* menu = dialog.buildOverrideMenu();
        ASSERT_NE(menu, nullptr) << c.what;
        std::vector<wxString> shown;
        // The kinds are gathered first and added after the loop, so the menu is not being walked
        // while overrides change what can be offered.
        std::vector<int> kinds;
        // The count is seven for each element, since disabled items are counted too. What differs
        // between the rows is found by IsEnabled below.
        EXPECT_EQ(menu->GetMenuItemCount(), 7u) << c.what;
        for (const wxMenuItem* item : menu->GetMenuItems())
        {
            if (!item->IsEnabled())
                continue;
            shown.push_back(item->GetItemLabelText());
            // Turns the item's id back into its kind, the reverse of what addOverride does.
            kinds.push_back(item->GetId() - WebBreakPointEditorDialog::FirstOverrideMenuId);
        }
        EXPECT_EQ(shown, c.offered) << c.what;
        // Each item the menu shows adds its override.
        for (const int kind : kinds)
            addOverride(dialog, kind);
        // A kind the dialog refused would make this count too small. For the free container, six
        // labels are offered and six overrides must be stored.
        EXPECT_EQ(dialog.getWorkingCopy()->getBreakPoint(0)->getValueCount(), static_cast<kem::s32>(c.offered.size()))
            << c.what;
    }
}

// "Delete" under "Add..." is there for an override to delete: not while the
// breakpoint has none, again once its last one is deleted.
TEST_F(BreakPointEditor, DeletingAnOverrideIsOfferedOnlyWhileThereIsOne)
{
    WebBreakPointEditorDialog dialog(nullptr, u"Breakpoints", box);
    // The button is fetched once and asked again after each step, so the test follows one button
    // as its state changes.
    wxWindow* deleteOverride = dialog.FindWindow(WebBreakPointEditorDialog::DeleteOverrideId);
    EXPECT_FALSE(deleteOverride->IsEnabled()) << "no breakpoint";
    enterWidth(dialog, WebBreakPointEditorDialog::AddId, "480");
    EXPECT_TRUE(dialog.FindWindow(WebBreakPointEditorDialog::AddOverrideId)->IsEnabled());
    EXPECT_FALSE(deleteOverride->IsEnabled()) << "a breakpoint without overrides";
    addOverride(dialog, EBPVK_WIDTH);
    EXPECT_TRUE(deleteOverride->IsEnabled()) << "one override";
    wxPropertyGrid* grid = dialog.getPropertyWindow()->GetGrid();
    // "Delete" works on the selected row, so the override has to be selected in the grid first.
    // The ASSERT makes sure the selection took hold before the click relies on it.
    grid->SelectProperty(static_cast<wxPropertyGridInterface*>(grid)->GetFirst(wxPG_ITERATE_PROPERTIES));
    ASSERT_EQ(dialog.getPropertyWindow()->getSelectedRowIndex(), 0);
    click(dialog, WebBreakPointEditorDialog::DeleteOverrideId);
    // The breakpoint itself remains, with zero overrides, which is the state in which the button
    // was disabled earlier.
    ASSERT_EQ(dialog.getWorkingCopy()->getBreakPoint(0)->getValueCount(), 0);
    EXPECT_FALSE(deleteOverride->IsEnabled()) << "its last override deleted";
}

TEST_F(BreakPointEditor, OkIsOneUndoStepOverTheSelectionSkippingKindsAnElementIsNotOffered)
{
    // Together with box this makes three elements: two free ones and one in the text flow, which
    // can't take a position.
    WebDocumentNode* free = site.box(200, 10, 80, 40, 0xFF102030);
    WebDocumentNode* inFlow = site.box(300, 10, 80, 40, 0xFF102030);
    inFlow->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
    host.setSelectedElement(box, true, true);
    for (WebDocumentNode* node : {box, free, inFlow})
        host.addToSelection(node);

    // The dialog is built on box alone. The other two get their breakpoints on OK because they are
    // in the host's selection.
    WebBreakPointEditorDialog dialog(nullptr, u"Breakpoints", box);
    const int result = showModalAnd(dialog,
                                    [&]
                                    {
                                        // These steps run while the dialog is modal, so the
                                        // question for the width opens as a second modal dialog on
                                        // top and has closed again before the overrides are added.
                                        enterWidth(dialog, WebBreakPointEditorDialog::AddId, "480");
                                        addOverride(dialog, EBPVK_WIDTH);
                                        addOverride(dialog, EBPVK_POSITION);
                                        click(dialog, wxID_OK);
                                    });
    ASSERT_EQ(result, wxID_OK);
    // Three elements were changed, but a single step is recorded, so one undo takes back the whole
    // OK.
    ASSERT_EQ(UndoManager::get(true)->getUndoSteps().size(), 1u);
    // Counts the overrides of the first breakpoint. -1 stands for an element without breakpoint
    // data, which keeps it apart from a breakpoint with 0 overrides.
    const auto valueCount = [](WebDocumentNode* node)
    {
        auto* data = static_cast<WebBreakPointDataContainer*>(node->getBreakPointData());
        return data ? data->getBreakPoint(0)->getValueCount() : -1;
    };
    // Width and position make two. The element in the text flow, checked further down, keeps just
    // the width.
    EXPECT_EQ(valueCount(box), 2);
    EXPECT_EQ(valueCount(free), 2);
    // The element in the text flow gets no position.
    EXPECT_EQ(valueCount(inFlow), 1);
    // Each element has a copy of its own.
    EXPECT_NE(box->getBreakPointData(), free->getBreakPointData());
    // The copies have different ids as well as different addresses, so one element's data can't be
    // mistaken for another's.
    EXPECT_NE(box->getBreakPointData()->getId(), free->getBreakPointData()->getId());

    // None of the elements had breakpoint data before OK, so after the one undo all three are back
    // to null.
    UndoManager::get(true)->undo();
    for (WebDocumentNode* node : {box, free, inFlow})
        EXPECT_EQ(node->getBreakPointData(), nullptr);
}

TEST_F(BreakPointEditor, CancelLeavesTheElementAndDeletingEveryBreakPointRemovesItsData)
{
    {
        // The block ends the first dialog before another is opened. Its breakpoint gets no
        // override, and OK stores it all the same.
        WebBreakPointEditorDialog dialog(nullptr, u"Breakpoints", box);
        showModalAnd(dialog,
                     [&]
                     {
                         enterWidth(dialog, WebBreakPointEditorDialog::AddId, "480");
                         click(dialog, wxID_OK);
                     });
    }
    ASSERT_NE(box->getBreakPointData(), nullptr);
    // Opens a new dialog each time, so it starts from what the element holds at that moment.
    // "Delete" is pressed without choosing a row, which relies on the existing breakpoint being
    // selected when the dialog opens.
    const auto deleteTheBreakPointAndPress = [this](int button)
    {
        WebBreakPointEditorDialog dialog(nullptr, u"Breakpoints", box);
        showModalAnd(dialog,
                     [&]
                     {
                         click(dialog, WebBreakPointEditorDialog::DeleteId);
                         click(dialog, button);
                     });
    };
    deleteTheBreakPointAndPress(wxID_CANCEL);
    // The deletion happened in the working copy, so Cancel drops it. The one undo step counted
    // here is the OK from the beginning of the test.
    EXPECT_NE(box->getBreakPointData(), nullptr);
    EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), 1u);
    deleteTheBreakPointAndPress(wxID_OK);
    // With its last breakpoint gone the element has no data at all, not an empty container. The
    // removal is a second undo step of its own.
    EXPECT_EQ(box->getBreakPointData(), nullptr);
    EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), 2u);
}
} // namespace

} // namespace webbreakpointeditordialogtest
