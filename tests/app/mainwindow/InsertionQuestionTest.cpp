// The question an insertion tool asks first, as the main window shows it:
// the program's input dialog, whose typed answers shape the new element and
// whose Cancel inserts nothing.

#include "app/MainFrameTestSupport.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/UserInputDialog.h"
#include "model/element/WebBreakPoint.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "model/element/WebDocumentNode.h"
#include "model/tree/UndoManager.h"
#include "ui/canvas/WebDocumentEditor.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace insertionquestiontest
{
namespace
{
using namespace mainframetest;

// Each insertElementAt call gets its answer from a whenShown handler registered just before it, so
// that order has to stay. The first handler records what the dialog shows and types new values,
// and the checks on both follow once the call has returned. The second handler only cancels.
TEST_F(MainFrameWithProject, TheColumnsQuestionIsTheInputDialogAndItsAnswersMakeTheColumns)
{
    openFromCommandLine(
        saveProject("site.qfdd", [](WebDocument& project) { project.addPage(nullptr, nullptr, true); }));
    ASSERT_TRUE(Frame->getDocument());
    Frame->Show();
    WebDocumentEditor* editor = Frame->getCurrentEditor();
    WebHierarchicalElement* page = Frame->getCurrentPage();
    ASSERT_TRUE(editor && page);
    ASSERT_TRUE(page->getChildren().empty());

    // The handler fills these by reference, so they are declared outside it and can still be
    // compared after the dialog is done.
    std::string title;
    std::vector<std::string> labels;
    std::vector<std::string> shownValues;
    dialogtest::whenShown<UserInputDialog>(
        [&](UserInputDialog& dialog)
        {
            title = dialogtest::utf8(dialog.GetTitle());
            for (wxStaticText* label : dialogtest::childrenOf<wxStaticText>(dialog))
                labels.push_back(dialogtest::utf8(label->GetLabel()));
            shownValues = {dialogtest::utf8(dialog.getField(1)->GetValue()),
                           dialogtest::utf8(dialog.getField(2)->GetValue())};
            // Fields count from 1, so a null third field shows that the question has just two.
            EXPECT_EQ(dialog.getField(3), nullptr);
            dialog.getField(1)->ChangeValue("2");
            dialog.getField(2)->ChangeValue("300");
            dialogtest::click(dialog, 5100);
        });
    editor->insertElementAt(ElementType::ColumnsContainer, 20, 20, true);
    EXPECT_EQ(title, "Container with Columns");
    // The dialog shows each line of a label on its own.
    EXPECT_EQ(labels, (std::vector<std::string>{"Amount of Columns:", "Minimal width for a column:",
                                                "(Will jump to next line if space is smaller)"}));
    EXPECT_EQ(shownValues, (std::vector<std::string>{"3", "200"}));

    // This stops the test before begin() is dereferenced on an empty list.
    ASSERT_EQ(page->getChildren().size(), 1u);
    WebHierarchicalElement* container = *page->getChildren().begin();
    EXPECT_EQ(Frame->getSelectedElement(), container);
    int columns = 0;
    for (WebHierarchicalElement* child : container->getChildren())
    {
        if (!child->isOfType(ElementType::DocumentNode))
            continue;
        ++columns;
        // Two columns share the row evenly, which gives 50 each; three would not.
        EXPECT_EQ(static_cast<WebDocumentNode*>(child)->getSize().Width, 50);
        auto* breakPoints = static_cast<WebBreakPointDataContainer*>(child->getBreakPointData());
        ASSERT_TRUE(breakPoints);
        ASSERT_EQ(breakPoints->getBreakPointCount(), 1);
        // 600 is the 2 columns times the typed 300. The defaults, 3 times 200, also make 600, so
        // the column count and the width of 50 are what tell the typed answers from the defaults.
        EXPECT_EQ(breakPoints->getBreakPoint(0)->getScreenWidth(), 600);
    }
    // Without this count, a container with no columns would pass, since the checks in the loop
    // would never run.
    EXPECT_EQ(columns, 2);

    // Cancel: nothing more, and no undo step of its own.
    const auto stepBefore = UndoManager::get(true)->getLastCompletedStep();
    dialogtest::whenShown<UserInputDialog>([](UserInputDialog& dialog) { dialogtest::click(dialog, 5101); });
    editor->insertElementAt(ElementType::ColumnsContainer, 20, 200, true);
    // The one child is still the container from the first insertion.
    EXPECT_EQ(page->getChildren().size(), 1u);
    EXPECT_EQ(UndoManager::get(true)->getLastCompletedStep(), stepBefore);
}
} // namespace

} // namespace insertionquestiontest
