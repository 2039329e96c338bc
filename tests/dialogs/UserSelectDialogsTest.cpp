/*
 * Checks two selection dialogs, one for a folder and one for the page to add. The folder tests
 * follow how a chosen folder reaches the field, the OK button and finally Path. The page tests
 * build a small element tree and check that its pages appear as paths, and that a chosen row leads
 * back to the right element. Most checks work on the constructed dialog directly; showModalAnd is
 * used where the closing answer matters.
 */
#include "dialogs/UserSelectDirectoryDialog.h"
#include "dialogs/UserSelectPageDialog.h"

#include "DialogTestSupport.h"
#include "model/TestElements.h"

#include <wx/combobox.h>
#include <wx/radiobut.h>

namespace userselectdialogstest
{
using dialogtest::showModalAnd;

namespace
{
class SelectDialogs : public dialogtest::GuiTest
{
};

TEST_F(SelectDialogs, AFolderDialogWithoutFolderEnablesOkOnlyForAChosenFolder)
{
    UserSelectDirectoryDialog dialog(nullptr, "Publish to local disk", "Please select a directory:", "");
    EXPECT_FALSE(dialog.getOkButton()->IsEnabled());

    // Typing leaves OK as it is.
    dialog.getField()->SetValue("/typed");
    // SetValue sends a text event, unlike ChangeValue, so this covers what typing would trigger:
    // OK does not react to it.
    EXPECT_FALSE(dialog.getOkButton()->IsEnabled());

    // An empty folder is ignored. A real one both fills the field and enables OK.
    dialog.takeChosenFolder("");
    EXPECT_FALSE(dialog.getOkButton()->IsEnabled());
    dialog.takeChosenFolder("/chosen/folder");
    EXPECT_TRUE(dialog.getOkButton()->IsEnabled());
    EXPECT_EQ(dialog.getField()->GetValue(), "/chosen/folder");

    EXPECT_EQ(showModalAnd(dialog, [&] { dialogtest::click(dialog, 5100); }), 5100);
    EXPECT_EQ(dialog.Path, "/chosen/folder");
}

TEST_F(SelectDialogs, AClearedFolderFieldGivesAnEmptyPathOnOk)
{
    UserSelectDirectoryDialog dialog(nullptr, "Publish to local disk", "Please select a directory:", "/home/site");
    EXPECT_TRUE(dialog.getOkButton()->IsEnabled());

    const int answer = showModalAnd(dialog,
                                    [&]
                                    {
                                        // OK was enabled by the preset folder and clearing the
                                        // field does not stop it, so a caller can get 5100
                                        // together with an empty Path and has to handle that.
                                        dialog.getField()->ChangeValue("");
                                        dialogtest::click(dialog, 5100);
                                    });

    EXPECT_EQ(answer, 5100);
    EXPECT_EQ(dialog.Path, "");
}

TEST_F(SelectDialogs, ThePageDialogOffersACopyOnlyWhenAskedFor)
{
    // Each element is held here and by its parent.
    auto root = kem::RefPtr<TestElement>::adopt(new TestElement(ElementType::Document));
    auto index = kem::RefPtr<TestElement>::adopt(new TestElement(ElementType::Page, root.get()));
    index->setName(u"index.html");
    auto shop = kem::RefPtr<TestElement>::adopt(new TestElement(ElementType::Folder, root.get()));
    shop->setName(u"shop");
    auto order = kem::RefPtr<TestElement>::adopt(new TestElement(ElementType::Page, shop.get()));
    order->setName(u"order.html");

    UserSelectPageDialog dialog(nullptr, root.get());
    wxComboBox* choice = dialog.getPageChoice();
    // The tree holds two pages and one folder. The folder gets no row of its own but shows up as
    // the "shop/" in front of its page.
    ASSERT_EQ(choice->GetCount(), 2u);
    EXPECT_EQ(choice->GetString(0), "index.html");
    EXPECT_EQ(choice->GetString(1), "shop/order.html");
    EXPECT_EQ(choice->GetSelection(), 0);
    EXPECT_FALSE(choice->IsEnabled());
    // The first page is preselected, yet as long as copying is not chosen the list is disabled and
    // the page to copy is null.
    EXPECT_EQ(dialog.getPageToCopy(), nullptr);

    dialog.getCopyPageButton()->SetValue(true);
    // Setting a radio button from code sends no event in wxWidgets. The event a user's click would
    // cause is therefore built by hand, so that the dialog's handler enables the list.
    wxCommandEvent event(wxEVT_RADIOBUTTON, UserSelectPageDialog::CopyPageId);
    event.SetEventObject(dialog.getCopyPageButton());
    dialog.getCopyPageButton()->GetEventHandler()->ProcessEvent(event);
    EXPECT_TRUE(choice->IsEnabled());
    EXPECT_EQ(dialog.getPageToCopy(), index.get());
    choice->SetSelection(1);
    // Rows map back to elements by position: row 0 gave index, row 1 gives order.
    EXPECT_EQ(dialog.getPageToCopy(), order.get());

    EXPECT_EQ(showModalAnd(dialog, [&] { dialogtest::pressEscape(dialog); }), 5101);
}

TEST_F(SelectDialogs, ThePageDialogWithoutSiteHasAnEmptyList)
{
    // A null root is accepted and leaves the list with no rows.
    UserSelectPageDialog dialog(nullptr, nullptr);
    EXPECT_EQ(dialog.getPageChoice()->GetCount(), 0u);
    EXPECT_EQ(dialogtest::utf8(dialog.GetTitle()), "Add Page");
}
} // namespace

} // namespace userselectdialogstest
