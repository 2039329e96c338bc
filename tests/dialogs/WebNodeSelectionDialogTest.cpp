// The element picker: what it shows, the size it opens at and keeps for the
// run, the action list switching the explorer only when the opener says so,
// and what the opener reads after OK.

#include "DialogTestSupport.h"

#include "dialogs/WebNodeSelectionDialog.h"
#include "elements/ElementTestSupport.h"
#include "support/ScopedRegistration.h"
#include "ui/explorer/DocGraphExplorer.h"
#include "ui/explorer/ExplorerListing.h"
#include "ui/PageEditorTestSupport.h"

#include <wx/combobox.h>
#include <wx/statline.h>

namespace webnodeselectiondialogtest
{
namespace
{
using dialogtest::GuiTest;
using dialogtest::showModalAnd;

// Gives each picker a site to show, through a registered editor host, and starts each test without
// a remembered size.
class Picker : public GuiTest
{
protected:
    Picker()
    {
        host.document = site.site.get();
        // The size outlives the single picker, so it is forgotten before and after each test;
        // otherwise the result would depend on which test ran earlier.
        WebNodeSelectionDialog::forgetSize();
    }
    ~Picker() override { WebNodeSelectionDialog::forgetSize(); }

    elementtest::SitePage site;
    editortest::FakeEditorHost host;
    // Declared after the host because it holds the host's address: members are destroyed in
    // reverse order, so the host outlives its registration.
    ScopedRegistration<IEditorHost> registeredHost{editorHostSlot, &host};
};

TEST_F(Picker, ShowsOnlyTheTreeLineAndButtonsWithoutMessageOrChoice)
{
    WebNodeSelectionDialog picker(nullptr, u"Pick", nullptr, false, nullptr);
    EXPECT_EQ(picker.GetTitle(), "Pick");
    EXPECT_EQ(dialogtest::childrenOf<wxStaticText>(picker).size(), 0u);
    EXPECT_EQ(dialogtest::childrenOf<wxStaticLine>(picker).size(), 1u);
    EXPECT_EQ(dialogtest::childrenOf<DocGraphExplorer>(picker).size(), 1u);
    EXPECT_EQ(dialogtest::buttonRow(picker), (std::vector<std::string>{"Cancel", "OK"}));
    EXPECT_EQ(picker.getChoice(), nullptr);
    // Without an action list these calls have no effect: the selection reads -1 and the explorer
    // keeps its first mode, so an opener may make them without asking whether the list exists.
    picker.appendChoice(u"Page", explorer::ListNamedAnchors);
    picker.setChoiceSelection(0);
    EXPECT_EQ(picker.getChoiceSelection(), -1);
    EXPECT_EQ(picker.getExplorer()->getMode(), explorer::ListFoldersAndPages);
    EXPECT_TRUE(picker.HasFlag(wxRESIZE_BORDER));
}

TEST_F(Picker, OpensAtTheSizeTheLastPickerWasLeftAt)
{
    {
        // The inner block destroys this picker before the next one is built, so the size can only
        // come from what was remembered.
        WebNodeSelectionDialog picker(nullptr, u"Pick", u"Choose a page", false, nullptr);
        EXPECT_EQ(picker.GetSize(), picker.FromDIP(wxSize(300, 350)));
        EXPECT_EQ(picker.GetMinSize(), picker.FromDIP(wxSize(200, 200)));
        showModalAnd(picker,
                     [&]
                     {
                         picker.SetSize(picker.FromDIP(wxSize(420, 380)));
                         dialogtest::click(picker, wxID_CANCEL);
                     });
    }
    // The size is remembered in units independent of the screen's scaling, hence the comparison
    // without FromDIP. The next picker converts it for its own screen.
    EXPECT_EQ(WebNodeSelectionDialog::rememberedSize(), wxSize(420, 380));
    WebNodeSelectionDialog next(nullptr, u"Pick", nullptr, false, nullptr);
    EXPECT_EQ(next.GetSize(), next.FromDIP(wxSize(420, 380)));
}

// Only setChoiceSelection switches the explorer's mode; a row the user
// picks leaves it.
TEST_F(Picker, TheOpenerSwitchesTheModeThroughTheChoice)
{
    WebNodeSelectionDialog picker(nullptr, u"Pick", u"Link to", true, u"Action");
    ASSERT_NE(picker.getChoice(), nullptr);
    EXPECT_EQ(picker.getChoice()->GetId(), 6999);
    // One text for the message and one for the label of the action list.
    EXPECT_EQ(dialogtest::childrenOf<wxStaticText>(picker).size(), 2u);
    picker.appendChoice(u"Page", explorer::ListNamedAnchors);
    picker.appendChoice(u"Slide show", explorer::ListSlideShows);
    // Adding rows selects none of them, so the opener has to choose the first one itself.
    EXPECT_EQ(picker.getChoiceSelection(), -1);
    picker.setChoiceSelection(1);
    EXPECT_EQ(picker.getChoiceSelection(), 1);
    EXPECT_EQ(picker.getExplorer()->getMode(), explorer::ListSlideShows);

    // Selecting a row in code sends no event, so the user's choice is played by setting the row
    // and then sending the event. The mode has to remain that of row 1, set by the opener.
    picker.getChoice()->SetSelection(0);
    wxCommandEvent picked(wxEVT_COMBOBOX, WebNodeSelectionDialog::choiceId);
    picked.SetInt(0);
    picker.getChoice()->GetEventHandler()->ProcessEvent(picked);
    EXPECT_EQ(picker.getExplorer()->getMode(), explorer::ListSlideShows);
}

// The opener preselects and reads the element back after OK; OK with
// nothing selected ends the dialog too. The main window's selection stays.
TEST_F(Picker, TheOpenerReadsThePickedElementAfterOk)
{
    // With and without a preselected page. The second case shows that OK is not blocked by an
    // empty selection and that the opener then reads null, which it has to expect.
    const struct
    {
        bool preselect;
        WebHierarchicalElement* picked;
    } cases[] = {{true, site.page}, {false, nullptr}};
    for (const auto& c : cases)
    {
        WebNodeSelectionDialog picker(nullptr, u"Pick", nullptr, false, nullptr);
        picker.getExplorer()->setMode(explorer::ListNamedAnchors);
        if (c.preselect)
            picker.getExplorer()->selectElement(site.page);
        EXPECT_EQ(showModalAnd(picker, [&] { dialogtest::click(picker, wxID_OK); }), wxID_OK);
        EXPECT_EQ(picker.getExplorer()->getSelectedElement(), c.picked);
        // Selecting in the picker must not reach the host, or choosing a link target would change
        // what is selected in the editor.
        EXPECT_EQ(host.selected.get(), nullptr);
    }
}
} // namespace

} // namespace webnodeselectiondialogtest
