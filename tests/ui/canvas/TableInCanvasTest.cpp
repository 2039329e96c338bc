// The table on the canvas: its tool asks for rows and columns, the table
// commands edit the selected cell's table in one undo step each (removing
// the table with its last row), and a column separator dragged with the
// mouse moves the column boundary.

#include "ui/PageEditorTestSupport.h"

#include "elements/table/WebDocumentNodeTable.h"
#include "elements/table/WebDocumentNodeTableCell.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/WebDocumentView.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tableincanvastest
{
using editortest::EditorFixture;
using kem::s32;
using kem::core::stringw;

namespace
{
class TableInCanvas : public EditorFixture
{
protected:
    // The table the tool places at (40, 30) with these answers; null when
    // none was placed.
    WebDocumentNodeTable* insertWithTool(const std::vector<stringw>& typed)
    {
        host.typedAnswers = typed;
        host.tool = ElementType::Table;
        canvas()->insertElementAt(ElementType::Table, 40, 30, false);
        EXPECT_EQ(host.tool, ElementType::Unknown);
        return table();
    }
    WebDocumentNodeTable* table() const
    {
        return static_cast<WebDocumentNodeTable*>(site.page->findChildOfType(ElementType::Table));
    }
    std::vector<WebDocumentNodeTableCell*> cells() const
    {
        std::vector<WebDocumentNodeTableCell*> found;
        for (WebHierarchicalElement* child : table()->getChildren())
            found.push_back(static_cast<WebDocumentNodeTableCell*>(child));
        return found;
    }
    void click(s32 x, s32 y, bool ctrl)
    {
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
        {
            wxMouseEvent event(type);
            event.SetPosition(wxPoint(x, y));
            event.SetControlDown(ctrl);
            event.SetLeftDown(type == wxEVT_LEFT_DOWN);
            event.SetEventObject(canvas());
            canvas()->GetEventHandler()->ProcessEvent(event);
        }
    }
    // The canvas as the screen shows it, kept among the test's results.
    void keepShot(const char* name)
    {
        canvas()->refreshView(false, false);
        std::filesystem::create_directories(QF_TEST_RESULTS_DIR);
        const wxImage shot = editortest::screenPixels(canvas());
        EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(std::string(QF_TEST_RESULTS_DIR "/") + name), wxBITMAP_TYPE_PNG));
    }
    kem::core::position2di middleOf(const WebDocumentNodeTableCell* cell) const
    {
        const kem::core::recti box = cell->getLayoutRect();
        return kem::core::position2di((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
    }
    void command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(canvas());
        canvas()->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(TableInCanvas, TheToolAsksForRowsAndColumns)
{
    open(700, 500);
    ASSERT_TRUE(insertWithTool({u"4", u"3"}));
    EXPECT_EQ(host.askedTitle, stringw(u"Create Table"));
    ASSERT_EQ(host.askedFields.size(), 2u);
    EXPECT_EQ(stringw(host.askedFields[0].label), stringw(u"Rows:"));
    EXPECT_EQ(host.askedFields[0].text, stringw(u"3"));
    EXPECT_EQ(stringw(host.askedFields[1].label), stringw(u"Columns:"));
    EXPECT_EQ(host.askedFields[1].text, stringw(u"3"));
}

TEST_F(TableInCanvas, TheAnswersDecideTheGridAndOneUndoTakesItAway)
{
    const struct
    {
        std::vector<stringw> typed;
        s32 rows, columns;
    } cases[] = {
        {{}, 3, 3},
        {{u"4", u"3"}, 4, 3},
        // Clamped to 1 .. 200 rows and 1 .. 40 columns, the most the editor
        // makes a table hold; no number counts as 0.
        {{u"500", u"0"}, 200, 1},
        {{u"two", u"999"}, 1, 40},
    };
    open(700, 500);
    for (const auto& c : cases)
    {
        WebDocumentNodeTable* made = insertWithTool(c.typed);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->getRowCount(), c.rows);
        EXPECT_EQ(made->getColumnCount(), c.columns);
        EXPECT_EQ(made->getSize().Width, c.columns * 100);
        EXPECT_EQ(made->getSize().Height, c.rows * 30);
        EXPECT_EQ(host.getSelectedElement(), made);
        UndoManager::get(true)->undo();
        EXPECT_EQ(table(), nullptr);
        EXPECT_FALSE(UndoManager::get(true)->canUndo());
    }
}

TEST_F(TableInCanvas, ACancelledQuestionInsertsNothing)
{
    open(700, 500);
    host.answerOk = false;
    EXPECT_EQ(insertWithTool({u"4", u"3"}), nullptr);
    EXPECT_FALSE(UndoManager::get(true)->canUndo());
}

TEST_F(TableInCanvas, EachTableCommandIsOneUndoStep)
{
    const struct
    {
        int id;
        s32 rows, columns;
    } cases[] = {{6066, 4, 3}, {6067, 4, 3}, {6068, 3, 4}, {6069, 3, 4}, {6070, 3, 2},
                 {6071, 2, 3}, {6073, 3, 4}, {6074, 4, 3}, {6076, 3, 3}};
    open(700, 500);
    ASSERT_TRUE(insertWithTool({}));
    UndoManager* undo = UndoManager::get(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        host.setSelectedElement(cells()[4], true, false);
        const size_t steps = undo->getUndoSteps().size();
        command(c.id);
        EXPECT_EQ(table()->getRowCount(), c.rows);
        EXPECT_EQ(table()->getColumnCount(), c.columns);
        if (c.id != 6076)
        {
            EXPECT_EQ(undo->getUndoSteps().size(), steps + 1);
            undo->undo();
            // As the main window lays the pages out after an undo.
            canvas()->relayoutPage();
        }
        EXPECT_EQ(table()->getRowCount(), 3);
        EXPECT_EQ(table()->getColumnCount(), 3);
    }
}

TEST_F(TableInCanvas, DeletingTheLastRowRemovesTheTableInTheSameStep)
{
    open(700, 500);
    ASSERT_TRUE(insertWithTool({u"1", u"2"}));
    host.setSelectedElement(cells()[1], true, false);
    command(6071);
    EXPECT_EQ(table(), nullptr);
    UndoManager::get(true)->undo();
    ASSERT_TRUE(table());
    EXPECT_EQ(table()->getRowCount(), 1);
    EXPECT_EQ(cells().size(), 2u);

    host.setSelectedElement(table(), true, false);
    command(6072);
    EXPECT_EQ(table(), nullptr);
}

// Deleting the row or column of the selected cell, with other cells of it
// in the multi-selection and the cell's text being edited, leaves nothing
// deleted selected or edited: the table stays selected; undo brings the
// cells back.
TEST_F(TableInCanvas, DeletingARowOrColumnLeavesNoDeletedCellSelected)
{
    const struct
    {
        int id;
        size_t selected, alsoListed, kept;
    } cases[] = {{6071, 4, 3, 0}, {6070, 4, 1, 0}};
    open(700, 500);
    ASSERT_TRUE(insertWithTool({}));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        const std::vector<WebDocumentNodeTableCell*> before = cells();
        host.setSelectedElement(before[c.selected], true, false);
        canvas()->syncWithSelection();
        ASSERT_EQ(canvas()->getTextEditingElement(), before[c.selected]);
        host.addToSelection(before[c.alsoListed]);
        host.addToSelection(before[c.kept]);
        command(c.id);
        EXPECT_EQ(cells().size(), 6u);
        EXPECT_EQ(host.getSelectedElement(), table());
        EXPECT_EQ(canvas()->getTextEditingElement(), nullptr);
        const kem::core::array<WebHierarchicalElement*>& listed = host.getSelectionList();
        for (kem::u32 i = 0; i < listed.size(); ++i)
            EXPECT_EQ(listed[i]->getParent(), table()) << i;
        EXPECT_TRUE(host.isInSelection(before[c.kept]));
        UndoManager::get(true)->undo();
        canvas()->relayoutPage();
        EXPECT_EQ(cells().size(), 9u);
        host.setSelectedElement(nullptr, true, false);
    }
}

TEST_F(TableInCanvas, MergeTakesTheListedCellsAndSelectsTheMergedOne)
{
    open(700, 500);
    ASSERT_TRUE(insertWithTool({}));
    host.addToSelection(cells()[0]);
    host.setSelectedElement(cells()[4], false, false);
    command(6075);
    EXPECT_EQ(cells()[0]->getColSpan(), 2);
    EXPECT_EQ(cells()[0]->getRowSpan(), 2);
    EXPECT_EQ(host.getSelectedElement(), cells()[0]);
    EXPECT_TRUE(host.getSelectionList().empty());
}

TEST_F(TableInCanvas, DraggingAColumnSeparatorMovesTheBoundaryInOneStep)
{
    open(700, 500);
    ASSERT_TRUE(insertWithTool({u"2", u"2"}));
    canvas()->refreshView(false, false);
    WebDocumentNodeTable* made = table();
    host.setSelectedElement(made, true, false);
    const kem::core::recti box = made->getLayoutRect();
    const s32 separatorX = box.x1 + made->getColumnWidths()[0];
    const s32 y = box.y1 + 15;
    const size_t steps = UndoManager::get(true)->getUndoSteps().size();
    mouse(wxEVT_LEFT_DOWN, separatorX, y);
    mouse(wxEVT_MOTION, separatorX - 20, y);
    mouse(wxEVT_MOTION, separatorX - 40, y);
    mouse(wxEVT_LEFT_UP, separatorX - 40, y);
    EXPECT_EQ(UndoManager::get(true)->getUndoSteps().size(), steps + 1);
    EXPECT_LT(cells()[0]->getSizePercentX(), 0.4f);
    EXPECT_NEAR(cells()[0]->getSizePercentX() + cells()[1]->getSizePercentX(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(cells()[2]->getSizePercentX(), cells()[0]->getSizePercentX());
    EXPECT_LT(made->getColumnWidths()[0], separatorX - box.x1);
}

// The separator between the two columns of a 200 x 100 table dragged to 49
// pixels from its left edge: the first column takes 49 of the table's 200
// pixels, the second the rest of what their shares gave the two (99 and 99
// of the inner 197 pixels, each rounded), and both are then scaled to add up
// to 1 (0.245 / 0.99 and 0.745 / 0.99).
TEST_F(TableInCanvas, AColumnSeparatorDragStoresTheTablesSharesScaledToOne)
{
    open(700, 500);
    WebDocumentNodeTable* made = insertWithTool({u"2", u"2"});
    ASSERT_TRUE(made);
    made->setSizeWithUndo(200, 100, nullptr);
    canvas()->refreshView(false, false);
    host.setSelectedElement(made, true, false);
    const kem::core::recti box = made->getLayoutRect();
    ASSERT_EQ(box.getWidth(), 200);
    ASSERT_EQ(made->getColumnWidths().size(), 2u);
    const s32 separatorX = box.x1 + made->getColumnWidths()[0];
    const s32 y = box.y1 + 15;
    mouse(wxEVT_LEFT_DOWN, separatorX, y);
    mouse(wxEVT_MOTION, box.x1 + 49, y);
    mouse(wxEVT_LEFT_UP, box.x1 + 49, y);
    canvas()->refreshView(false, false);
    for (size_t row = 0; row < 2; ++row)
    {
        EXPECT_NEAR(cells()[2 * row]->getSizePercentX(), 0.245f / 0.99f, 1e-6f) << row;
        EXPECT_NEAR(cells()[2 * row + 1]->getSizePercentX(), 0.745f / 0.99f, 1e-6f) << row;
    }
}

// A short session as the user sees it: a 4 x 3 table from the question, two
// cells chosen with the mouse and merged, a column separator dragged and a
// row inserted; each state kept as a screenshot.
TEST_F(TableInCanvas, ASessionOnScreen)
{
    open(700, 500);
    WebDocumentNodeTable* made = insertWithTool({u"3", u"4"});
    ASSERT_TRUE(made);
    s32 n = 0;
    for (WebDocumentNodeTableCell* cell : cells())
        cell->insertText(kem::core::stringw(u"Cell ") + kem::core::stringw(++n), 0, nullptr);
    keepShot("table-1-inserted.png");

    const kem::core::position2di first = middleOf(cells()[0]);
    const kem::core::position2di second = middleOf(cells()[5]);
    click(first.X, first.Y, false);
    click(second.X, second.Y, true);
    EXPECT_EQ(host.getSelectionList().size() + (host.getSelectedElement() ? 1u : 0u), 2u);
    command(6075);
    EXPECT_EQ(cells()[0]->getColSpan(), 2);
    EXPECT_EQ(cells()[0]->getRowSpan(), 2);
    keepShot("table-2-merged.png");

    host.setSelectedElement(made, true, false);
    canvas()->refreshView(false, false);
    const kem::core::recti box = made->getLayoutRect();
    const s32 separatorX =
        box.x1 + made->getColumnWidths()[0] + made->getColumnWidths()[1] + made->getColumnWidths()[2];
    const s32 y = box.y2 - 10;
    mouse(wxEVT_LEFT_DOWN, separatorX, y);
    mouse(wxEVT_MOTION, separatorX + 30, y);
    mouse(wxEVT_LEFT_UP, separatorX + 30, y);
    EXPECT_GT(cells()[2]->getSizePercentX(), 0.25f);
    keepShot("table-3-separator-dragged.png");

    host.setSelectedElement(cells()[10], true, false);
    command(6067);
    EXPECT_EQ(made->getRowCount(), 4);
    keepShot("table-4-row-inserted.png");

    for (int i = 0; i < 3; ++i)
        UndoManager::get(true)->undo();
    canvas()->relayoutPage();
    EXPECT_EQ(cells()[0]->getColSpan(), 1);
    keepShot("table-5-three-steps-undone.png");
}
} // namespace

} // namespace tableincanvastest
