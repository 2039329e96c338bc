// The table commands of the context menu and the main window: each one
// undo step on the selected cell's table (or the selected table), which
// leaves its parent in that step when no row is left.

#include "elements/table/WebDocumentNodeTable.h"
#include "elements/table/WebDocumentNodeTableCell.h"
#include "model/page/Diagram.h"
#include "model/tree/UndoManager.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/palette/TableCommandIds.h"
#include "ui/canvas/WebDocumentEditor.h"

#include <vector>

namespace
{
// Takes the cells a command deleted out of the multi-selection.
void forgetDeletedCells(IEditorHost& host)
{
    const kem::core::array<WebHierarchicalElement*>& list = host.getSelectionList();
    // Collected first and removed afterwards, because removing from the selection while walking
    // its list would shift the entries still to be visited.
    std::vector<WebHierarchicalElement*> deleted;
    // A cell without a parent is one that the command took out of its table.
    for (kem::u32 i = 0; i < list.size(); ++i)
        if (list[i]->isOfType(ElementType::TableCell) && !list[i]->getParent())
            deleted.push_back(list[i]);
    for (WebHierarchicalElement* cell : deleted)
        host.removeFromSelection(cell);
}
} // namespace

// Tests the row limit or the column limit of the selected table, or of the nearest table around
// the selected node. Without a table the answer is false, so false does not mean that an insert is
// possible.
bool WebDocumentEditor::isSelectedTableFull(bool rows) const
{
    const WebDocumentNode* selected = getSelectedNodeOnPage(true, false, false);
    if (!selected)
        return false;
    const WebHierarchicalElement* table =
        selected->isOfType(ElementType::Table) ? selected : selected->findAncestorOfType(ElementType::Table);
    if (!table)
        return false;
    const auto& grid = static_cast<const WebDocumentNodeTable&>(*table);
    return rows ? grid.getRowCount() >= WebDocumentNodeTable::MaxRows
                : grid.getColumnCount() >= WebDocumentNodeTable::MaxColumns;
}

// The menu id is the command id and is passed on unchanged.
void WebDocumentEditor::onTableEditCommand(wxCommandEvent& event)
{
    runTableCommand(event.GetId());
}

// Moves text editing from the current cell to the next or previous one. Without a neighbour, the
// present cell stays selected and in editing.
void WebDocumentEditor::editNeighbourCell(bool forward)
{
    IEditorHost* host = getEditorHost();
    if (!host || !textEditingElement || !textEditingElement->isOfType(ElementType::TableCell))
        return;
    auto* cell = static_cast<WebDocumentNodeTableCell*>(textEditingElement.get());
    auto* table = static_cast<WebDocumentNodeTable*>(cell->findAncestorOfType(ElementType::Table));
    WebDocumentNodeTableCell* next = table ? table->getNeighbourCell(cell, forward) : nullptr;
    if (!next)
        return;
    // The selection moves first, then text editing, and only then does the new cell get the End
    // key, so the key acts on the cell that is now being edited.
    host->setSelectedElement(next, true, true);
    setTextEditingElement(next);
    next->handleEditKey(WebDocumentTextNode::EK_END, true, false, nullptr);
    updateHandles();
    Refresh(false);
}

// Finds the table from the selection, runs the command in one undo step, then repairs selection
// and text editing, which may still point at removed cells. If the table itself is selected, cell
// stays null and the table's methods receive that null.
void WebDocumentEditor::runTableCommand(int id)
{
    WebDocumentNode* selected = getSelectedNodeOnPage(true, false, false);
    if (!selected)
        return;
    WebDocumentNodeTableCell* cell = nullptr;
    WebDocumentNodeTable* table = nullptr;
    if (selected->isOfType(ElementType::TableCell))
    {
        cell = static_cast<WebDocumentNodeTableCell*>(selected);
        table = static_cast<WebDocumentNodeTable*>(cell->findAncestorOfType(ElementType::Table));
    }
    else if (selected->isOfType(ElementType::Table))
        table = static_cast<WebDocumentNodeTable*>(selected);

    if (table)
    {
        // The table may leave its parent in the step: the step's records
        // keep it alive, this reference until the step is closed.
        const kem::RefPtr<WebDocumentNodeTable> held = kem::RefPtr<WebDocumentNodeTable>::share(table);
        UndoManager* undo = UndoManager::get(true);
        // Stays open to the end of this block, so that removing an emptied table is undone
        // together with the command that emptied it. It is declared after held and therefore
        // closes before that reference is released.
        UndoManager::ScopedUndoStep step(undo);
        switch (id)
        {
        case tablecmd::insertRowAbove:
            table->insertRowAbove(cell, undo);
            break;
        case tablecmd::insertRowBelow:
            table->insertRowBelow(cell, undo);
            break;
        case tablecmd::insertColumnLeft:
            table->insertColumnLeft(cell, undo);
            break;
        case tablecmd::insertColumnRight:
            table->insertColumnRight(cell, undo);
            break;
        case tablecmd::deleteColumn:
            table->removeColumn(cell, undo);
            break;
        case tablecmd::deleteRow:
            table->removeRow(cell, undo);
            break;
        case tablecmd::splitCellVertically:
            table->splitCellVertically(cell, undo);
            break;
        case tablecmd::splitCellHorizontally:
            table->splitCellHorizontally(cell, undo);
            break;
        case tablecmd::makeSameHeight:
            table->makeAllRowsSameHeight(cell, undo);
            break;
        case tablecmd::mergeCells:
        {
            std::vector<WebDocumentNodeTableCell*> cells;
            IEditorHost* host = getEditorHost();
            if (host)
            {
                const kem::core::array<WebHierarchicalElement*>& list = host->getSelectionList();
                for (kem::u32 i = 0; i < list.size(); ++i)
                    if (list[i]->isOfType(ElementType::TableCell))
                        cells.push_back(static_cast<WebDocumentNodeTableCell*>(list[i]));
            }
            // Added after the multi-selection; when that holds no cells, this is the only one
            // passed to the merge.
            if (cell)
                cells.push_back(cell);
            // A null result leaves selection and editing as they were. Otherwise editing ends
            // before the merged cell is selected, since the edited cell may be one that was merged
            // away.
            if (WebDocumentNodeTableCell* merged = table->mergeCells(cells, undo))
            {
                setTextEditingElement(nullptr);
                if (host)
                    host->setSelectedElement(merged, true, true);
            }
            break;
        }
        // deleteTable also arrives here: it has no case of its own and is carried out after the
        // switch.
        default:
            break;
        }
        // Removing the last row leaves a table with no rows, which is then taken out just as
        // deleteTable would do.
        if (table->getRowCount() == 0 || id == tablecmd::deleteTable)
        {
            if (IEditorHost* host = getEditorHost(); host && (cell || id == tablecmd::deleteTable))
            {
                // Nothing of the table stays selected once it is gone.
                setTextEditingElement(nullptr);
                host->setSelectedElement(nullptr, true, true);
            }
            // Runs after the selection is cleared, and with the same undo manager, so it is
            // recorded in the step that is still open.
            table->removeFromParent(undo);
        }
        else if (IEditorHost* host = getEditorHost())
        {
            // A deleted row or column takes its cells out of the selection
            // and out of text editing; the table stays selected.
            forgetDeletedCells(*host);
            // Only a deleted cell has lost its parent. After an insert or a split the cell is
            // normally still in the table, and selection and editing stay with it.
            if (cell && !cell->getParent())
            {
                setTextEditingElement(nullptr);
                host->setSelectedElement(table, false, true);
            }
        }
    }
    // Reached with the undo step already closed, and also when the selection led to no table.
    relayoutPage();
    Refresh(false);
}
