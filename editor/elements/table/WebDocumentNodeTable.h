#pragma once

#include "core/containers/kemArray.h"
#include "model/element/WebDocumentNode.h"

#include <vector>

class WebDocumentNodeTableCell;

// A grid of rich-text cells ("tabl"), published as an HTML table. Its
// children are its cells, row-major: all cells of row 0, then row 1, ...; a
// cell's column is its place among the consecutive cells of its row. Every
// row keeps one cell per column: a slot another cell's span covers holds a
// hidden cell. The table places and sizes every cell itself from the rows'
// and columns' shares of its inner size, each row at least as high as its
// text needs.
//
// Split by concern: data, grid, layout and drawing (this file's .cpp), HTML
// and CSS (WebDocumentNodeTableHtml.cpp), the editing operations
// (WebDocumentNodeTableEditing.cpp). The editing operations read the row
// heights and column widths of the last layout. Every `undo` may be null.
class WebDocumentNodeTable : public ElementClass<WebDocumentNodeTable, WebDocumentNode, ElementType::Table>
{
public:
    // The most rows and columns the editor makes a table hold: what the
    // insertion question allows, what Insert Row, Insert Column and pasting
    // grow a table to.
    static constexpr kem::s32 MaxRows = 200;
    static constexpr kem::s32 MaxColumns = 40;
    // The most a table read from a file holds, and so the row numbers and
    // spans a file may give: earlier versions made tables this large, and
    // their projects open whole (such a table grows no further). The grid of
    // a full table (100,000 slots) stays small.
    static constexpr kem::s32 MaxRowsInFile = 1000;
    static constexpr kem::s32 MaxColumnsInFile = 100;
    static_assert(MaxRows <= MaxRowsInFile && MaxColumns <= MaxColumnsInFile,
                  "every table the editor makes reads back whole");

    // One slot of the span grid.
    struct SRowColSpanEntry
    {
        // The cell standing at the slot (the k-th cell of row r at (r, k)).
        WebDocumentNodeTableCell* cell = nullptr;
        // The cell whose area includes the slot: its own cell unless a span
        // covers it.
        WebDocumentNodeTableCell* spanOwner = nullptr;
        // The columns and rows the slot's own cell shows: its spans cut at
        // the grid's edge and at slots a span visited before it took; 1 x 1
        // for a covered cell. The cell keeps its spans as they are stored.
        kem::s32 colSpan = 1;
        kem::s32 rowSpan = 1;
    };

    // 300 x 150, a solid grey border, no cells (createCells makes them).
    WebDocumentNodeTable(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentNodeTable() override;

    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    void writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // "CellPadding", "CellSpacing", then the page-element keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    // Pasted cells become new rows after the existing ones; those that would
    // stand past MaxRows leave the table again.
    void onChildrenPasted(const WebElementList& pasted, UndoManager* undo) override;
    void layout(kem::render::WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent) override;
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;
    bool hitTestTableSeparator(kem::s32 x, kem::s32 y, STableSeparatorHit& hit) override;
    bool dragTableSeparator(kem::s32 x, kem::s32 y, kem::s32 separatorId, UndoManager* undo) override;
    bool supportsPerSideBorder() const override;

    // --- structure ---

    // 1 + the largest row number among the cells not in `excluded`; 0
    // without cells.
    kem::s32 getRowCount(const WebElementList* excluded = nullptr) const;
    // The most consecutive cells (outside `excluded`) that share a row.
    kem::s32 getColumnCount(const WebElementList* excluded = nullptr) const;
    // -1 when cell is not one of this table's.
    kem::s32 getColumnIndex(const WebDocumentNodeTableCell* cell) const;
    WebDocumentNodeTableCell* getFirstCellOfRow(kem::s32 row) const;
    // The shown cell after (or before) cell in reading order, row by row and
    // left to right, where Tab (Shift+Tab) takes the typing; null at either
    // end and for a cell not of this table.
    WebDocumentNodeTableCell* getNeighbourCell(const WebDocumentNodeTableCell* cell, bool forward);
    // Recomputes the span grid, column by column and down each column;
    // with updateVisibility also shows every cell and hides the ones spans
    // cover. The cells' stored spans never change here, so that a layout
    // leaves the document and its undo history as they are.
    void rebuildGrid(bool updateVisibility);
    kem::s32 getGridRows() const { return GridRows; }
    kem::s32 getGridColumns() const { return GridColumns; }
    // Null outside the grid.
    const SRowColSpanEntry* gridSlot(kem::s32 row, kem::s32 column) const;
    // Calls visit(row, column) for each of rows x columns places from
    // (firstRow, firstColumn): row by row, or column by column where the
    // order of the spans matters.
    template <typename Visit>
    static void forEachCell(kem::s32 firstRow, kem::s32 firstColumn, kem::s32 rows, kem::s32 columns,
                            bool columnByColumn, Visit&& visit)
    {
        const kem::s32 outer = columnByColumn ? columns : rows;
        const kem::s32 inner = columnByColumn ? rows : columns;
        for (kem::s32 i = 0; i < outer; ++i)
            for (kem::s32 j = 0; j < inner; ++j)
                visit(firstRow + (columnByColumn ? j : i), firstColumn + (columnByColumn ? i : j));
    }

    kem::s32 getCellPadding() const { return CellPadding; }
    kem::s32 getCellSpacing() const { return CellSpacing; }
    void setCellPadding(kem::s32 padding) { CellPadding = padding; }
    void setCellSpacing(kem::s32 spacing) { CellSpacing = spacing; }
    // The box of the cell's td as the last layout put it, its padding and
    // the border it repeats included: where the grid's lines are drawn.
    kem::core::recti cellBox(const WebDocumentNodeTableCell& cell) const;
    // The border's width as shown: 0 without a border, whatever width the
    // border would have.
    kem::s32 shownBorderWidth() const;
    // From the last layout.
    const std::vector<kem::s32>& getRowHeights() const { return RowHeights; }
    const std::vector<kem::s32>& getColumnWidths() const { return ColumnWidths; }

    // --- editing (WebDocumentNodeTableEditing.cpp) ---
    // A null reference cell means the first cell of the table; a table
    // without cells is left alone.

    // Size columns x 100 by rows x 30 (not recorded); rows x columns cells.
    void createCells(kem::s32 columns, kem::s32 rows);
    // False, changing nothing, for a table that holds MaxRows rows
    // (MaxColumns columns) already, or has no cells.
    bool insertRowAbove(WebDocumentNodeTableCell* reference, UndoManager* undo);
    bool insertRowBelow(WebDocumentNodeTableCell* reference, UndoManager* undo);
    bool insertColumnLeft(WebDocumentNodeTableCell* reference, UndoManager* undo);
    bool insertColumnRight(WebDocumentNodeTableCell* reference, UndoManager* undo);
    void removeColumn(WebDocumentNodeTableCell* reference, UndoManager* undo);
    void removeRow(WebDocumentNodeTableCell* reference, UndoManager* undo);
    // Merges the bounding rectangle of the cells into its top-left cell and
    // answers it; null for an empty list, cells outside the grid, or a
    // top-left slot that another span covers.
    WebDocumentNodeTableCell* mergeCells(const std::vector<WebDocumentNodeTableCell*>& cells, UndoManager* undo);
    // One cell above the other; nothing where the split would need a row
    // (column) beyond the table's limits.
    void splitCellHorizontally(WebDocumentNodeTableCell* cell, UndoManager* undo);
    // Two cells side by side.
    void splitCellVertically(WebDocumentNodeTableCell* cell, UndoManager* undo);
    void makeAllRowsSameHeight(WebDocumentNodeTableCell* cell, UndoManager* undo);
    // Rescale the shares so that a row's columns, and the rows, add up to 1.
    void normalizeColumnWidths(UndoManager* undo);
    void normalizeRowHeights(UndoManager* undo);

private:
    // The cells in child order.
    std::vector<WebDocumentNodeTableCell*> cells() const;
    // The reference or, without one, the first cell found; null without cells.
    WebDocumentNodeTableCell* referenceOr(WebDocumentNodeTableCell* reference) const;
    bool insertRow(WebDocumentNodeTableCell* reference, bool above, UndoManager* undo);
    bool insertColumn(WebDocumentNodeTableCell* reference, bool left, UndoManager* undo);
    // Both splits: one cell above the other, or side by side.
    void splitCell(WebDocumentNodeTableCell* cell, bool oneAboveTheOther, UndoManager* undo);
    // A new cell for an inserted row or column or a split: the reference's
    // look and shares, span 1, no text.
    WebDocumentNodeTableCell* makeCellLike(WebDocumentNodeTableCell& reference, WebDocumentNodeTableCell& rowSource,
                                           UndoManager* undo);
    // For new rows: a table of its own height in pixels gets that much
    // higher.
    void growHigher(kem::s32 by, UndoManager* undo);
    // The layout's inner rectangle: inside the border, and the spacing off
    // the right and bottom.
    kem::core::recti innerRect() const;
    // The whole percent of the table's width each column takes: the share
    // of the first row that has a cell in it.
    std::vector<kem::s32> columnPercents() const;
    // The width of every column, its spacing on the left included, in an
    // inner width: where the layout puts the columns and a dragged
    // separator lands.
    static std::vector<kem::s32> columnWidthsOf(const std::vector<kem::s32>& percents, kem::s32 innerWidth,
                                                kem::s32 spacing);
    // The colgroup that states every column's percent.
    void writeColumnGroup(WebSitePublisher& publisher) const;
    // The td width of a visible cell at (row, column): its own share and
    // those of the columns its span covers, in whole percent.
    kem::s32 spannedPercent(const WebDocumentNodeTableCell& cell, kem::s32 row, kem::s32 column) const;
    // Where the base layout left a cell, whether it was shown then, the
    // height it placed its text in, and the height of its content there
    // that sized its row (-1 when none did).
    struct SLaidOutAt
    {
        kem::core::recti rect;
        bool shown = false;
        kem::s32 placementHeight = 0;
        kem::s32 contentHeight = -1;
    };
    // The least height of a row that shows the whole of a cell's content
    // this high; the padding alone for a cell with nothing laid out.
    kem::s32 rowHeightShowing(const WebDocumentNodeTableCell& cell, kem::s32 contentHeight) const;
    // Lays the cell out where the table has just put it, unless the base
    // layout laid it out there already.
    void layOutCellUnlessInPlace(WebDocumentNodeTableCell& cell, const SLaidOutAt& before,
                                 kem::render::WebRenderer* renderer, SLayoutOptions& options);
    // The outline of every visible cell box (an editing aid only, while the
    // table or a cell is selected, when the table has no border).
    void drawCellOutlines(kem::render::WebRenderer* renderer);
    // The spans the cell at (row, column) shows: its stored ones cut where
    // they would reach past the grid or into a slot another span covers
    // (spans read from a file, or a merge over another span, may overlap),
    // so that every row keeps all its columns.
    void fitSpanIntoGrid(kem::s32 row, kem::s32 column);
    // The shown spans of the cell standing at (row, column); false outside
    // the grid or for a cell that shows no span.
    bool showsSpan(kem::s32 row, kem::s32 column) const;

    kem::s32 CellPadding = 3;
    kem::s32 CellSpacing = 1;
    std::vector<kem::s32> RowHeights;
    std::vector<kem::s32> ColumnWidths;
    // How much higher than its share each row of the last layout is
    // because a cell's text block reaches below the content box of its td.
    std::vector<kem::s32> RowOverhangs;
    std::vector<SRowColSpanEntry> Grid;
    kem::s32 GridRows = 0;
    kem::s32 GridColumns = 0;
};
