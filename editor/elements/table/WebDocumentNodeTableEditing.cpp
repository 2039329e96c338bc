// The table's editing operations: rows and columns in and out, merging and
// splitting cells, equal rows, separator drags and pasted cells. Each
// records every change with the undo manager it is handed; the new layout
// follows with the editor's next pass.

#include "elements/table/WebDocumentNodeTable.h"
#include "elements/table/WebDocumentNodeTableCell.h"
#include "model/tree/UndoManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

using kem::f32;
using kem::s32;
using kem::core::recti;

namespace
{
// Slack for float sums and comparisons: a sum this close to 1 counts as 1, a sum no greater than
// this counts as zero, and a share that would change by less is left alone.
constexpr f32 shareTolerance = 1e-6f;
// One integer names both kinds of separator: column separators use their index, row separators
// this base plus theirs, so 1000002 is the separator below row 2. Hit test and drag must agree on
// it.
constexpr s32 rowSeparatorBase = 1000000;
// Height or width an inserted row or column gets when the last layout
// knows none for it.
constexpr s32 defaultInsertedLength = 20;
// How far from a separator the pointer still takes it, and how close the
// dragged separator may come to the next one.
constexpr s32 separatorTolerance = 2;
constexpr s32 separatorMargin = 10;

// Column index of every cell, in child order.
std::vector<s32> columnIndices(const std::vector<WebDocumentNodeTableCell*>& cells)
{
    // The count restarts whenever the row number differs from the previous cell's, so row numbers
    // 0, 0, 1, 1, 1 give 0, 1, 0, 1, 2. This works only while the cells of a row stand together in
    // the child list. Hidden cells count too, which keeps the columns aligned below a span.
    std::vector<s32> indices;
    indices.reserve(cells.size());
    s32 row = -1;
    s32 column = 0;
    for (WebDocumentNodeTableCell* cell : cells)
    {
        if (cell->getRowNumber() != row)
        {
            row = cell->getRowNumber();
            column = 0;
        }
        indices.push_back(column++);
    }
    return indices;
}

// Each column's width as its share of the inner width gives it, rounded on
// its own; the first row that gives a column a width decides it. The drag
// keeps what the two columns hold by these: the layout puts the columns
// where the published whole percents put them, and those may lose a pixel
// that the shares still hold.
std::vector<s32> shareWidths(const std::vector<WebDocumentNodeTableCell*>& cells, const std::vector<s32>& columns,
                             s32 innerWidth)
{
    // A width of 0 means "not given yet", so a later row may still fill it in. With an inner width
    // of 300, a share of 0.333 gives 99.9 and rounds to 100.
    std::vector<s32> widths;
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const size_t k = static_cast<size_t>(columns[i]);
        if (k >= widths.size())
            widths.resize(k + 1, 0);
        if (widths[k] == 0)
            widths[k] = static_cast<s32>(std::floor(static_cast<f32>(innerWidth) * cells[i]->getSizePercentX() + 0.5f));
    }
    return widths;
}

// Sum of the first count values, which is the offset at which column or row number count begins. A
// count past the end adds up the whole list.
s32 sumOf(const std::vector<s32>& values, size_t count)
{
    s32 sum = 0;
    for (size_t i = 0; i < count && i < values.size(); ++i)
        sum += values[i];
    return sum;
}

// Each value divided by their sum; an all-zero list becomes equal shares.
std::vector<f32> normalizedShares(std::vector<f32> values)
{
    // The values arrive as a copy, so the caller's list stays as it was. The sum must be complete
    // before the first division: 0.5, 0.5, 0.5 adds up to 1.5 and becomes a third each.
    f32 sum = 0;
    for (f32 value : values)
        sum += value;
    for (f32& value : values)
        value = sum > shareTolerance ? value / sum : 1.0f / static_cast<f32>(values.size());
    return values;
}

// Lets the normalizing methods stop early, so that shares already in order cause no writes and no
// undo records.
bool sumsToOne(const std::vector<f32>& values)
{
    f32 sum = 0;
    for (f32 value : values)
        sum += value;
    return std::fabs(sum - 1.0f) < shareTolerance;
}
} // namespace

// Lets the editing operations work without a selected cell: they then act on the first cell found.
// In a table without cells the result can be null, so callers check it before use.
WebDocumentNodeTableCell* WebDocumentNodeTable::referenceOr(WebDocumentNodeTableCell* reference) const
{
    if (reference)
        return reference;
    return static_cast<WebDocumentNodeTableCell*>(
        const_cast<WebDocumentNodeTable*>(this)->findFirstOfType(ElementType::TableCell, false));
}

void WebDocumentNodeTable::createCells(s32 columns, s32 rows)
{
    // The starting size allows 100 for each column and 30 for each row, so 3 columns and 2 rows
    // make 300 by 60. It is set before the check below, so it applies even when no cells follow.
    Size = kem::core::dimension2di(columns * 100, rows * 30);
    if (columns <= 0 || rows <= 0)
        return;
    // Only the row number is stored in a cell. Its column follows from its place in the child
    // list, so the cells have to be created row by row, left to right.
    forEachCell(0, 0, rows, columns, false,
                [this, rows, columns](s32 r, s32)
                {
                    auto* cell = new WebDocumentNodeTableCell(this, nullptr);
                    cell->setRowNumber(r, nullptr);
                    cell->setSizePercentX(1.0f / static_cast<f32>(columns), nullptr);
                    cell->setSizePercentY(1.0f / static_cast<f32>(rows), nullptr);
                    // Gives up the reference held since creation; the table given as parent keeps
                    // the cell from here on.
                    cell->drop();
                });
}

WebDocumentNodeTableCell* WebDocumentNodeTable::makeCellLike(WebDocumentNodeTableCell& reference,
                                                             WebDocumentNodeTableCell& rowSource, UndoManager*)
{
    // The cell starts without a parent and is returned with its creation reference, so the caller
    // must insert it and then drop it. Nothing is recorded here: the insertion that follows brings
    // the cell in as it is by then.
    auto* cell = new WebDocumentNodeTableCell(nullptr, nullptr);
    // Copying the attributes would overwrite the new cell's id with the reference's, so it is kept
    // aside and put back afterwards.
    const s32 ownId = cell->getId();
    reference.copyAttributesTo(cell);
    cell->setId(ownId);
    // Its own empty cell: a copied span would overlap the reference's, and
    // the reference's text is not the new cell's.
    cell->setColSpan(1, nullptr);
    cell->setRowSpan(1, nullptr);
    // The column share comes from the reference, while row number, row share and default text
    // style come from the row the cell joins. For a new column these are two different cells.
    cell->setSizePercentX(reference.getSizePercentX(), nullptr);
    cell->setSizePercentY(rowSource.getSizePercentY(), nullptr);
    cell->setRowNumber(rowSource.getRowNumber(), nullptr);
    cell->setDefaultTextStyle(rowSource.getDefaultTextStyle());
    return cell;
}

bool WebDocumentNodeTable::insertRowAbove(WebDocumentNodeTableCell* reference, UndoManager* undo)
{
    return insertRow(reference, true, undo);
}

bool WebDocumentNodeTable::insertRowBelow(WebDocumentNodeTableCell* reference, UndoManager* undo)
{
    return insertRow(reference, false, undo);
}

bool WebDocumentNodeTable::insertColumnLeft(WebDocumentNodeTableCell* reference, UndoManager* undo)
{
    return insertColumn(reference, true, undo);
}

bool WebDocumentNodeTable::insertColumnRight(WebDocumentNodeTableCell* reference, UndoManager* undo)
{
    return insertColumn(reference, false, undo);
}

bool WebDocumentNodeTable::insertRow(WebDocumentNodeTableCell* reference, bool above, UndoManager* undo)
{
    // The table is left untouched when it has no cell to copy or already holds the most rows
    // allowed.
    reference = referenceOr(reference);
    if (!reference || getRowCount() >= MaxRows)
        return false;
    // From here on, row is the number the new row will have: the reference's own number when
    // inserting above, one more when inserting below.
    s32 row = reference->getRowNumber();
    s32 at = 0;
    if (above)
        at = getChildIndex(getFirstCellOfRow(row));
    else
    {
        // The new cells go in front of the next row's first cell, or at the end of the child list
        // when the reference is in the last row. This place must be found before the renumbering
        // below changes which cells carry that number.
        ++row;
        const WebDocumentNodeTableCell* next = getFirstCellOfRow(row);
        at = next ? getChildIndex(next) : static_cast<s32>(getChildren().size());
    }
    // Makes room by moving the rows from the new number on down by one. Inserting above row 2
    // turns the old row 2, reference included, into row 3.
    for (WebDocumentNodeTableCell* cell : cells())
        if (cell->getRowNumber() >= row)
            cell->setRowNumber(cell->getRowNumber() + 1, undo);
    // Before any layout the cells tell how many columns there are.
    const s32 columns = ColumnWidths.empty() ? getColumnCount() : static_cast<s32>(ColumnWidths.size());
    std::vector<WebHierarchicalElement*> added;
    added.reserve(static_cast<size_t>(std::max(columns, 0)));
    for (s32 i = 0; i < columns; ++i)
    {
        WebDocumentNodeTableCell* cell = makeCellLike(*reference, *reference, undo);
        // The copied number is the reference's, which the renumbering may already have raised, so
        // the intended one is set explicitly.
        cell->setRowNumber(row, nullptr);
        added.push_back(cell);
    }
    insertChildren(added, at, undo);
    // Ids are settled only once the cells are in the tree, and the creation references are dropped
    // only after that.
    generateUniqueIds(added);
    for (WebHierarchicalElement* cell : added)
        cell->drop();
    // The height added is the one the last layout gave to the row that stood at this number. With
    // rows of 30 and 40, inserting above row 1 adds 40; inserting below row 1 finds no row 2 and
    // adds 20.
    growHigher(row >= 0 && row < static_cast<s32>(RowHeights.size()) ? RowHeights[static_cast<size_t>(row)]
                                                                     : defaultInsertedLength,
               undo);
    // The extra row pushes the shares above 1: two rows of 0.5 and a new one of 0.5 end at a third
    // each.
    normalizeRowHeights(undo);
    return true;
}

void WebDocumentNodeTable::growHigher(s32 by, UndoManager* undo)
{
    // A height that the page or the content gives stays theirs.
    if (Size.Height >= 0 && !SizeAbsoluteYIsInPercent)
        setSizeWithUndo(Size.Width, Size.Height + by, undo);
}

bool WebDocumentNodeTable::insertColumn(WebDocumentNodeTableCell* reference, bool left, UndoManager* undo)
{
    reference = referenceOr(reference);
    if (!reference || getColumnCount() >= MaxColumns)
        return false;
    const s32 col = getColumnIndex(reference);
    // The cells and their columns are taken before anything is inserted. New cells would otherwise
    // shift the indices and be taken for neighbours themselves.
    const std::vector<WebDocumentNodeTableCell*> before = cells();
    const std::vector<s32> columns = columnIndices(before);
    std::vector<WebHierarchicalElement*> added;
    for (size_t i = 0; i < before.size(); ++i)
    {
        if (columns[i] != col)
            continue;
        WebDocumentNodeTableCell* beside = before[i];
        WebDocumentNodeTableCell* cell = makeCellLike(*reference, *beside, undo);
        // The child index is looked up anew for each row, because every earlier insertion has
        // moved the later cells by one.
        insertChild(cell, getChildIndex(beside) + (left ? 0 : 1), undo);
        added.push_back(cell);
    }
    generateUniqueIds(added);
    for (WebHierarchicalElement* cell : added)
        cell->drop();
    // The table widens by the reference column's last laid-out width, and the shares are then
    // brought back to a sum of 1.
    const s32 grow = col >= 0 && col < static_cast<s32>(ColumnWidths.size()) ? ColumnWidths[static_cast<size_t>(col)]
                                                                             : defaultInsertedLength;
    setSizeWithUndo(Size.Width + grow, Size.Height, undo);
    normalizeColumnWidths(undo);
    return true;
}

void WebDocumentNodeTable::removeColumn(WebDocumentNodeTableCell* reference, UndoManager* undo)
{
    reference = referenceOr(reference);
    if (!reference)
        return;
    const s32 col = getColumnIndex(reference);
    // The spans are read from a fresh grid while the column's cells are still in the table, since
    // its slots point at them.
    rebuildGrid(true);
    // A span can cover this column in several rows, yet it loses only one column, so each owner is
    // remembered once it has been narrowed.
    std::unordered_set<WebDocumentNodeTableCell*> narrowed;
    for (s32 r = 0; r < GridRows; ++r)
    {
        const SRowColSpanEntry* slot = gridSlot(r, col);
        // Only slots covered from elsewhere matter here. A cell that owns its own slot in this
        // column is removed with the column below.
        if (!slot || !slot->spanOwner || slot->spanOwner == slot->cell || slot->spanOwner->getColSpan() <= 1)
            continue;
        if (narrowed.insert(slot->spanOwner).second)
            slot->spanOwner->setColSpan(slot->spanOwner->getColSpan() - 1, undo);
    }
    const std::vector<WebDocumentNodeTableCell*> all = cells();
    const std::vector<s32> columns = columnIndices(all);
    for (size_t i = 0; i < all.size(); ++i)
        if (columns[i] == col)
            all[i]->removeFromParent(undo);
    // The table keeps its width and the remaining columns divide it: after the last of 0.25, 0.25
    // and 0.5 is gone, the other two hold 0.5 each.
    normalizeColumnWidths(undo);
}

void WebDocumentNodeTable::removeRow(WebDocumentNodeTableCell* reference, UndoManager* undo)
{
    reference = referenceOr(reference);
    if (!reference)
        return;
    const s32 row = reference->getRowNumber();
    rebuildGrid(true);
    // As with columns, an owner that covers several slots of this row is shortened by one row
    // only.
    std::unordered_set<WebDocumentNodeTableCell*> shortened;
    for (s32 c = 0; c < GridColumns; ++c)
    {
        const SRowColSpanEntry* slot = gridSlot(row, c);
        if (!slot || !slot->spanOwner || slot->spanOwner == slot->cell || slot->spanOwner->getRowSpan() <= 1)
            continue;
        if (shortened.insert(slot->spanOwner).second)
            slot->spanOwner->setRowSpan(slot->spanOwner->getRowSpan() - 1, undo);
    }
    // Closing the gap keeps the row numbers consecutive: when row 1 of rows 0 to 3 goes, rows 2
    // and 3 become 1 and 2.
    for (WebDocumentNodeTableCell* cell : cells())
    {
        if (cell->getRowNumber() == row)
            cell->removeFromParent(undo);
        else if (cell->getRowNumber() > row)
            cell->setRowNumber(cell->getRowNumber() - 1, undo);
    }
}

WebDocumentNodeTableCell* WebDocumentNodeTable::mergeCells(const std::vector<WebDocumentNodeTableCell*>& list,
                                                           UndoManager* undo)
{
    if (list.empty())
        return nullptr;
    rebuildGrid(true);
    const std::unordered_set<WebDocumentNodeTableCell*> chosen(list.begin(), list.end());
    // The bounds start inverted, so the first chosen cell sets all four. If c2 is still -1 after
    // the search, none of the chosen cells is in the grid.
    s32 c1 = GridColumns;
    s32 c2 = -1;
    s32 r1 = GridRows;
    s32 r2 = -1;
    forEachCell(0, 0, GridRows, GridColumns, false,
                [this, &chosen, &c1, &c2, &r1, &r2](s32 r, s32 c)
                {
                    if (const SRowColSpanEntry* slot = gridSlot(r, c); slot->cell && chosen.count(slot->cell))
                    {
                        c1 = std::min(c1, c);
                        c2 = std::max(c2, c);
                        r1 = std::min(r1, r);
                        r2 = std::max(r2, r);
                    }
                });
    if (c2 < 0)
        return nullptr;
    // The merged cell is the top left one of the box around the chosen cells, and it must own its
    // slot: a cell hidden under another span cannot carry the merge. Choosing the cells at row 0,
    // column 1 and row 2, column 2 gives a column span of 2 and a row span of 3, covering unchosen
    // cells in between as well.
    const SRowColSpanEntry* corner = gridSlot(r1, c1);
    WebDocumentNodeTableCell* merged = corner->cell;
    if (!merged || merged != corner->spanOwner)
        return nullptr;
    merged->setColSpan(c2 - c1 + 1, undo);
    merged->setRowSpan(r2 - r1 + 1, undo);
    forEachCell(r1, c1, r2 - r1 + 1, c2 - c1 + 1, false,
                [this, merged, undo](s32 r, s32 c)
                {
                    const SRowColSpanEntry* slot = gridSlot(r, c);
                    WebDocumentNodeTableCell* cell = slot->cell;
                    // Cells that were already hidden are passed over. The others lose their spans,
                    // which would compete with the merged one, and their text, which is deleted
                    // and not moved into the merged cell.
                    if (!cell || cell == merged || cell != slot->spanOwner)
                        return;
                    cell->setColSpan(1, undo);
                    cell->setRowSpan(1, undo);
                    cell->deleteAllText(undo);
                });
    return merged;
}

void WebDocumentNodeTable::splitCellHorizontally(WebDocumentNodeTableCell* cell, UndoManager* undo)
{
    splitCell(cell, true, undo);
}

void WebDocumentNodeTable::splitCellVertically(WebDocumentNodeTableCell* cell, UndoManager* undo)
{
    splitCell(cell, false, undo);
}

void WebDocumentNodeTable::splitCell(WebDocumentNodeTableCell* cell, bool oneAboveTheOther, UndoManager* undo)
{
    if (!cell)
        return;
    // A spanning cell gives up one row (column) of the span the grid shows.
    rebuildGrid(true);
    // The span is taken from the grid and not from the cell's own field, as the two may differ. A
    // shown row span of 3 becomes 2, which frees the lowest row it covered; no row is added in
    // that case.
    const SRowColSpanEntry* shown = gridSlot(cell->getRowNumber(), getColumnIndex(cell));
    const s32 span = !shown ? 1 : oneAboveTheOther ? shown->rowSpan : shown->colSpan;
    if (span >= 2)
    {
        if (oneAboveTheOther)
            cell->setRowSpan(span - 1, undo);
        else
            cell->setColSpan(span - 1, undo);
        return;
    }
    // A cell without a span needs a whole new row or column, and at the table's limit that
    // insertion refuses and the split ends without a change.
    if (!(oneAboveTheOther ? insertRowBelow(cell, undo) : insertColumnRight(cell, undo)))
        return;
    // The insertion has changed the cells, so the grid must be built again before its owners are
    // read.
    rebuildGrid(true);
    const s32 col = getColumnIndex(cell);
    const s32 row = cell->getRowNumber();
    // The new row (column) is covered everywhere but beside the split cell:
    // whatever owns the slots next to the cell reaches over it.
    std::unordered_set<WebDocumentNodeTableCell*> handled;
    // The walk goes along the split cell's row (or column) and lengthens each neighbour over the
    // new one. With three columns and the middle cell of row 0 split, the outer two get a row span
    // of 2, so only the middle column shows two cells.
    const s32 across = oneAboveTheOther ? GridColumns : GridRows;
    const s32 own = oneAboveTheOther ? col : row;
    for (s32 i = 0; i < across; ++i)
    {
        if (i == own)
            continue;
        const SRowColSpanEntry* slot = oneAboveTheOther ? gridSlot(row, i) : gridSlot(i, col);
        WebDocumentNodeTableCell* owner = slot ? slot->spanOwner : nullptr;
        // A neighbour that is wider than one slot turns up several times but may grow only once.
        if (!owner || handled.count(owner))
            continue;
        // The split cell may itself own slots further along, when it spans in the other direction.
        // It must not grow over the new cell.
        if (oneAboveTheOther ? getColumnIndex(owner) == col : owner->getRowNumber() == row)
            continue;
        if (oneAboveTheOther)
            owner->setRowSpan(owner->getRowSpan() + 1, undo);
        else
            owner->setColSpan(owner->getColSpan() + 1, undo);
        handled.insert(owner);
    }
}

void WebDocumentNodeTable::makeAllRowsSameHeight(WebDocumentNodeTableCell* cell, UndoManager* undo)
{
    if (!cell)
        return;
    const s32 total = sumOf(RowHeights, RowHeights.size());
    const std::vector<WebDocumentNodeTableCell*> all = cells();
    if (total <= 0)
    {
        // Not laid out yet: no heights to keep, only the equal shares.
        const s32 rows = getRowCount();
        for (WebDocumentNodeTableCell* each : all)
            each->setSizePercentY(1.0f / static_cast<f32>(std::max(rows, 1)), undo);
        return;
    }
    // The given cell's row sets the height for all. With rows of 20 and 60 and a cell holding
    // 0.75, h is 60 and the table becomes 120 high; every row first gets 0.75, which normalizing
    // turns into 0.5.
    const s32 h = static_cast<s32>(std::floor(static_cast<f32>(total) * cell->getSizePercentY() + 0.5f));
    if (!SizeAbsoluteYIsInPercent)
        setSizeWithUndo(Size.Width, static_cast<s32>(RowHeights.size()) * h, undo);
    const f32 share = static_cast<f32>(h) / static_cast<f32>(total);
    for (WebDocumentNodeTableCell* each : all)
        each->setSizePercentY(share, undo);
    normalizeRowHeights(undo);
}

void WebDocumentNodeTable::normalizeColumnWidths(UndoManager* undo)
{
    const std::vector<WebDocumentNodeTableCell*> all = cells();
    const std::vector<s32> columns = columnIndices(all);
    std::vector<f32> values;
    for (size_t i = 0; i < all.size(); ++i)
    {
        const size_t k = static_cast<size_t>(columns[i]);
        if (k >= values.size())
            values.resize(k + 1, 0.0f);
        // Later rows overwrite earlier ones, so the last cell in a column decides its share. When
        // the collected shares already add up to 1, nothing is written, even if cells within a
        // column disagree.
        values[k] = all[i]->getSizePercentX();
    }
    if (values.empty() || sumsToOne(values))
        return;
    const std::vector<f32> shares = normalizedShares(values);
    for (size_t i = 0; i < all.size(); ++i)
    {
        const f32 share = shares[static_cast<size_t>(columns[i])];
        // Cells whose share stays the same are skipped, so they leave no change record.
        if (std::fabs(all[i]->getSizePercentX() - share) >= shareTolerance)
            all[i]->setSizePercentX(share, undo);
    }
}

void WebDocumentNodeTable::normalizeRowHeights(UndoManager* undo)
{
    const std::vector<WebDocumentNodeTableCell*> all = cells();
    const s32 rows = getRowCount();
    if (rows == 0)
        return;
    // A row's share is that of its last cell in the child list. Row numbers outside the counted
    // range are ignored here and left unchanged below, which keeps the index within the list.
    std::vector<f32> values(static_cast<size_t>(rows), 0.0f);
    for (WebDocumentNodeTableCell* cell : all)
        if (cell->getRowNumber() >= 0 && cell->getRowNumber() < rows)
            values[static_cast<size_t>(cell->getRowNumber())] = cell->getSizePercentY();
    if (sumsToOne(values))
        return;
    const std::vector<f32> shares = normalizedShares(values);
    for (WebDocumentNodeTableCell* cell : all)
    {
        if (cell->getRowNumber() < 0 || cell->getRowNumber() >= rows)
            continue;
        const f32 share = shares[static_cast<size_t>(cell->getRowNumber())];
        if (std::fabs(cell->getSizePercentY() - share) >= shareTolerance)
            cell->setSizePercentY(share, undo);
    }
}

bool WebDocumentNodeTable::hitTestTableSeparator(s32 x, s32 y, STableSeparatorHit& hit)
{
    hit = STableSeparatorHit();
    if (!hitTest(x, y, 0))
        return false;
    // The columns and rows lie inside the border, where the layout put
    // them; a separator is the spacing between two of them.
    const recti inner = innerRect();
    // The range starts as the whole table box and is narrowed only along the direction of the
    // drag.
    hit.dragRange = getLayoutRect();
    s32 left = inner.x1;
    // There is no separator after the last column. With inner.x1 at 0, widths 100 and 80 and a
    // spacing of 2, x from 98 to 103 hits separator 0, and its drag range runs from 12 to 170.
    // Columns are tried before rows, so they win where two separators cross.
    for (size_t k = 0; k + 1 < ColumnWidths.size(); ++k)
    {
        const s32 right = left + ColumnWidths[k];
        if (right - separatorTolerance <= x && x < right + CellSpacing + separatorTolerance)
        {
            hit.dragRange.x1 = left + CellSpacing + separatorMargin;
            hit.dragRange.x2 = right + ColumnWidths[k + 1] - separatorMargin;
            hit.kind = 2;
            hit.isColumn = true;
            hit.separatorId = static_cast<s32>(k);
            return true;
        }
        left = right;
    }
    s32 bottom = inner.y1;
    for (size_t k = 0; k + 1 < RowHeights.size(); ++k)
    {
        // Bottom is advanced before the test, so the top of the upper row is found by taking its
        // height off again.
        bottom += RowHeights[k];
        if (bottom - separatorTolerance <= y && y < bottom + CellSpacing + separatorTolerance)
        {
            hit.dragRange.y1 = bottom - RowHeights[k] + CellSpacing + separatorMargin;
            hit.dragRange.y2 = bottom + RowHeights[k + 1] - separatorMargin;
            hit.kind = 1;
            hit.isRow = true;
            hit.separatorId = rowSeparatorBase + static_cast<s32>(k);
            return true;
        }
    }
    // A miss must not leave the table box behind as a range.
    hit.dragRange = recti();
    return false;
}

bool WebDocumentNodeTable::dragTableSeparator(s32 x, s32 y, s32 separatorId, UndoManager* undo)
{
    const recti box = getLayoutRect();
    if (separatorId >= rowSeparatorBase)
    {
        const size_t k = static_cast<size_t>(separatorId - rowSeparatorBase);
        const s32 height = box.getHeight();
        if (height < 1)
            return false;
        if (k + 1 < RowHeights.size())
        {
            // The two rows trade height while their sum stays the same. With rows 40 and 60 in a
            // box 100 high starting at 0, dragging separator 0 to y = 50 gives 0.5 and 0.5. The
            // pointer is not clamped here, so it is expected to lie within the range the hit test
            // reported.
            const s32 top = box.y1 + sumOf(RowHeights, k);
            const f32 upper = static_cast<f32>(y - top) / static_cast<f32>(height);
            const f32 lower =
                static_cast<f32>(RowHeights[k + 1] + (top + RowHeights[k] - y)) / static_cast<f32>(height);
            for (WebDocumentNodeTableCell* cell : cells())
            {
                if (cell->getRowNumber() == static_cast<s32>(k))
                    cell->setSizePercentY(upper, undo);
                else if (cell->getRowNumber() == static_cast<s32>(k + 1))
                    cell->setSizePercentY(lower, undo);
            }
        }
        // Shares are measured against the whole box, which can differ from the sum of the rows, so
        // they are brought back to a sum of 1.
        normalizeRowHeights(undo);
        return true;
    }
    if (separatorId < 0)
        return false;
    const size_t k = static_cast<size_t>(separatorId);
    const s32 width = box.getWidth();
    if (width < 1)
        return false;
    const std::vector<WebDocumentNodeTableCell*> all = cells();
    const std::vector<s32> columns = columnIndices(all);
    const std::vector<s32> widths = shareWidths(all, columns, innerRect().getWidth());
    if (k + 1 < ColumnWidths.size() && k + 1 < widths.size())
    {
        // Widths of 100, 100 and 200 in a box 400 wide show the trade: separator 1 dragged to 150
        // gives 50/400 = 0.125 and 250/400 = 0.625, together still the 0.75 both held before.
        const s32 left = box.x1 + sumOf(widths, k);
        const f32 first = static_cast<f32>(x - left) / static_cast<f32>(width);
        const f32 second = static_cast<f32>(widths[k + 1] + left + widths[k] - x) / static_cast<f32>(width);
        for (size_t i = 0; i < all.size(); ++i)
        {
            if (columns[i] == static_cast<s32>(k))
                all[i]->setSizePercentX(first, undo);
            else if (columns[i] == static_cast<s32>(k + 1))
                all[i]->setSizePercentX(second, undo);
        }
    }
    normalizeColumnWidths(undo);
    return true;
}

void WebDocumentNodeTable::onChildrenPasted(const WebElementList& pasted, UndoManager* undo)
{
    // Rows and columns are counted without the pasted cells, which are already children but still
    // carry the row numbers of the place they were copied from.
    const s32 rows = getRowCount(&pasted);
    s32 columns = getColumnCount(&pasted);
    if (columns == 0)
    {
        // Nothing to line up with: the pasted cells form one row, as wide
        // as a table may be.
        for (WebHierarchicalElement* element : pasted)
            columns += element->isOfType(ElementType::TableCell) ? 1 : 0;
        // The lower limit of 1 keeps the divisions below valid even when no cell was pasted.
        columns = std::clamp(columns, 1, MaxColumns);
    }
    std::vector<WebDocumentNodeTableCell*> newcomers;
    for (WebHierarchicalElement* element : pasted)
        if (element->isOfType(ElementType::TableCell))
            newcomers.push_back(static_cast<WebDocumentNodeTableCell*>(element));
    // Rows past the most a table holds would not read back: those cells
    // leave again, in the paste's own undo step.
    const size_t fitting = static_cast<size_t>(std::max(MaxRows - rows, 0)) * static_cast<size_t>(columns);
    for (size_t n = fitting; n < newcomers.size(); ++n)
        newcomers[n]->removeFromParent(undo);
    // Cells that have just left the table must not be numbered or counted below.
    newcomers.resize(std::min(newcomers.size(), fitting));
    // Rounds up, so a partly filled last row counts: 7 cells over 3 columns make 3 rows.
    const size_t newRows = (newcomers.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
    // Each new row takes the largest share its cells bring (cells copied
    // from different rows disagree); one that brings none takes an average
    // row's.
    std::vector<f32> shares(newRows, 0.0f);
    for (size_t n = 0; n < newcomers.size(); ++n)
        shares[n / static_cast<size_t>(columns)] =
            std::max(shares[n / static_cast<size_t>(columns)], newcomers[n]->getSizePercentY());
    for (f32& share : shares)
        if (share <= shareTolerance)
            share = 1.0f / static_cast<f32>(std::max(rows, 1));
    // The newcomers are not recorded apart from their pasting, which
    // carries them as they are now.
    for (size_t n = 0; n < newcomers.size(); ++n)
    {
        // The cells fill new rows after the old ones in pasted order. With 2 old rows and 3
        // columns, the fifth cell (n = 4) lands in row 3.
        newcomers[n]->setRowNumber(rows + static_cast<s32>(n) / columns, nullptr);
        newcomers[n]->setSizePercentY(shares[n / static_cast<size_t>(columns)], nullptr);
    }
    // As an inserted row does, each new row makes the table higher by the
    // height its share takes of it, so that once the shares add up to 1
    // again the old rows keep their heights and the new ones get theirs. A
    // table without rows before gives its height to the new ones.
    if (rows > 0 && newRows > 0)
    {
        // Two rows of 0.5 in an inner height of 100 and a pasted row of 0.5 make the table grow by
        // 50. The shares then add up to 1.5 and become a third each, which is 50 of the new 150
        // for every row.
        const s32 innerHeight = innerRect().getHeight();
        s32 grow = 0;
        for (f32 share : shares)
            grow += RowHeights.empty() || innerHeight <= 0
                        ? defaultInsertedLength
                        : static_cast<s32>(std::floor(static_cast<f32>(innerHeight) * share + 0.5f));
        growHigher(grow, undo);
    }
    normalizeRowHeights(undo);
    normalizeColumnWidths(undo);
}
