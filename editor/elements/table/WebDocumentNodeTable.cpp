#include "elements/table/WebDocumentNodeTable.h"

#include "core/attributes/IAttributes.h"
#include "elements/support/OwnLayerDrawing.h"
#include "elements/table/WebDocumentNodeTableCell.h"
#include "model/element/ElementAttributes.h"
#include "model/element/SDrawOptions.h"
#include "model/element/SLayoutOptions.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

using kem::f32;
using kem::s32;
using kem::core::dimension2di;
using kem::core::position2di;
using kem::core::recti;
using kem::render::WebRenderer;

namespace
{
WebDocumentNodeTableCell* asCell(WebHierarchicalElement* child)
{
    return child->isOfType(ElementType::TableCell) ? static_cast<WebDocumentNodeTableCell*>(child) : nullptr;
}

bool contains(const WebElementList* list, const WebHierarchicalElement* element)
{
    if (!list)
        return false;
    for (WebHierarchicalElement* entry : *list)
        if (entry == element)
            return true;
    return false;
}

bool spans(const WebDocumentNodeTableCell& cell)
{
    return cell.getColSpan() > 1 || cell.getRowSpan() > 1;
}

s32 roundShare(s32 whole, f32 share)
{
    return static_cast<s32>(std::floor(static_cast<f32>(whole) * share + 0.5f));
}

// Where the cell's laid-out content ends below its top edge.
s32 contentHeightOf(const WebDocumentNodeTableCell& cell)
{
    return std::max(0, cell.getFlowChildrenBounds().y2 - cell.getLayoutPos().Y);
}

// A row's share of the height a spanning cell still needs.
struct SSpanningRowHeightsToCorrect
{
    s32 row = 0;
    s32 rowSpan = 1;
    s32 height = 0;
};
} // namespace

WebDocumentNodeTable::WebDocumentNodeTable(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    Size = dimension2di(300, 150);
    BackgroundMode = EBM_NONE;
    BackgroundColor = 0xffe5e5e5;
    GradientBegin = 0xffffffff;
    BorderMode = EBRD_SOLID;
    BorderWidth = 1;
    BorderColor = 0xff8c8c8c;
}

WebDocumentNodeTable::~WebDocumentNodeTable() = default;

void WebDocumentNodeTable::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addInt("CellPadding", CellPadding);
    attributes->addInt("CellSpacing", CellSpacing);
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeTable::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    elementattributes::readInt(*attributes, "CellPadding", CellPadding);
    elementattributes::readInt(*attributes, "CellSpacing", CellSpacing);
    // Negative spacing would make cells overlap; a huge one overflow sums.
    CellPadding = std::clamp(CellPadding, 0, 1000);
    CellSpacing = std::clamp(CellSpacing, 0, 1000);
    WebDocumentNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeTable::clone()
{
    auto* copy = new WebDocumentNodeTable(nullptr, nullptr);
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

bool WebDocumentNodeTable::supportsPerSideBorder() const
{
    return false;
}

// --- structure ---

std::vector<WebDocumentNodeTableCell*> WebDocumentNodeTable::cells() const
{
    std::vector<WebDocumentNodeTableCell*> found;
    found.reserve(getChildren().size());
    for (WebHierarchicalElement* child : getChildren())
        if (WebDocumentNodeTableCell* cell = asCell(child))
            found.push_back(cell);
    return found;
}

s32 WebDocumentNodeTable::getRowCount(const WebElementList* excluded) const
{
    s32 count = 0;
    for (WebHierarchicalElement* child : getChildren())
        if (WebDocumentNodeTableCell* cell = asCell(child); cell && !contains(excluded, cell))
            count = std::max(count, cell->getRowNumber() + 1);
    return count;
}

s32 WebDocumentNodeTable::getColumnCount(const WebElementList* excluded) const
{
    s32 most = 0;
    s32 run = 0;
    s32 row = -1;
    for (WebHierarchicalElement* child : getChildren())
    {
        WebDocumentNodeTableCell* cell = asCell(child);
        if (!cell || contains(excluded, cell))
            continue;
        if (cell->getRowNumber() != row)
        {
            row = cell->getRowNumber();
            run = 0;
        }
        most = std::max(most, ++run);
    }
    // A file may put more cells in a row than a table holds (the reader
    // refuses it as damaged); the grid and the columns are sized from this
    // count, so cells past the limit are left out of them.
    return std::min(most, MaxColumnsInFile);
}

s32 WebDocumentNodeTable::getColumnIndex(const WebDocumentNodeTableCell* wanted) const
{
    s32 column = 0;
    s32 row = -1;
    for (WebHierarchicalElement* child : getChildren())
    {
        WebDocumentNodeTableCell* cell = asCell(child);
        if (!cell)
            continue;
        if (cell->getRowNumber() != row)
        {
            row = cell->getRowNumber();
            column = 0;
        }
        if (cell == wanted)
            return column;
        ++column;
    }
    return -1;
}

WebDocumentNodeTableCell* WebDocumentNodeTable::getFirstCellOfRow(s32 row) const
{
    for (WebHierarchicalElement* child : getChildren())
        if (WebDocumentNodeTableCell* cell = asCell(child); cell && cell->getRowNumber() == row)
            return cell;
    return nullptr;
}

WebDocumentNodeTableCell* WebDocumentNodeTable::getNeighbourCell(const WebDocumentNodeTableCell* cell, bool forward)
{
    // A covered cell is hidden: only a slot that holds its own cell's top
    // left shows one.
    rebuildGrid(false);
    std::vector<WebDocumentNodeTableCell*> shown;
    forEachCell(0, 0, GridRows, GridColumns, false,
                [this, &shown](s32 row, s32 column)
                {
                    if (const SRowColSpanEntry* slot = gridSlot(row, column);
                        slot->cell && slot->spanOwner == slot->cell)
                        shown.push_back(slot->cell);
                });
    const auto at = std::find(shown.begin(), shown.end(), cell);
    if (at == shown.end())
        return nullptr;
    if (forward)
        return at + 1 == shown.end() ? nullptr : *(at + 1);
    return at == shown.begin() ? nullptr : *(at - 1);
}

const WebDocumentNodeTable::SRowColSpanEntry* WebDocumentNodeTable::gridSlot(s32 row, s32 column) const
{
    if (row < 0 || column < 0 || row >= GridRows || column >= GridColumns)
        return nullptr;
    return &Grid[static_cast<size_t>(row) * static_cast<size_t>(GridColumns) + static_cast<size_t>(column)];
}

void WebDocumentNodeTable::rebuildGrid(bool updateVisibility)
{
    Grid.clear();
    GridRows = getRowCount();
    GridColumns = getColumnCount();
    if (GridRows == 0 || GridColumns == 0)
    {
        GridRows = 0;
        GridColumns = 0;
        if (updateVisibility)
            for (WebDocumentNodeTableCell* cell : cells())
                cell->setVisible(true);
        return;
    }
    Grid.resize(static_cast<size_t>(GridRows) * static_cast<size_t>(GridColumns));
    s32 row = -1;
    s32 column = 0;
    for (WebDocumentNodeTableCell* cell : cells())
    {
        if (cell->getRowNumber() != row)
        {
            row = cell->getRowNumber();
            column = 0;
        }
        if (const SRowColSpanEntry* slot = gridSlot(row, column))
        {
            auto& entry = const_cast<SRowColSpanEntry&>(*slot);
            entry.cell = cell;
            entry.spanOwner = cell;
        }
        if (updateVisibility)
            cell->setVisible(true);
        ++column;
    }
    forEachCell(0, 0, GridRows, GridColumns, true,
                [this, updateVisibility](s32 r, s32 c)
                {
                    const SRowColSpanEntry* slot = gridSlot(r, c);
                    WebDocumentNodeTableCell* cell = slot->cell;
                    if (!cell || !spans(*cell) || slot->spanOwner != cell)
                        return;
                    fitSpanIntoGrid(r, c);
                    forEachCell(r, c, slot->rowSpan, slot->colSpan, false,
                                [this, r, c, cell, updateVisibility](s32 row, s32 column)
                                {
                                    if (row == r && column == c)
                                        return;
                                    auto& covered = const_cast<SRowColSpanEntry&>(*gridSlot(row, column));
                                    covered.spanOwner = cell;
                                    if (covered.cell && updateVisibility)
                                        covered.cell->setVisible(false);
                                });
                });
}

void WebDocumentNodeTable::fitSpanIntoGrid(s32 row, s32 column)
{
    auto& own = const_cast<SRowColSpanEntry&>(*gridSlot(row, column));
    s32 colSpan = std::min(own.cell->getColSpan(), GridColumns - column);
    s32 rowSpan = std::min(own.cell->getRowSpan(), GridRows - row);
    // A slot that another span owns already, or that holds no cell, ends the
    // rectangle: along the first row it ends the columns, further down the
    // rows.
    for (s32 i = 0; i < rowSpan; ++i)
        for (s32 j = 0; j < colSpan; ++j)
        {
            if (i == 0 && j == 0)
                continue;
            const SRowColSpanEntry* slot = gridSlot(row + i, column + j);
            if (slot->cell && slot->spanOwner == slot->cell)
                continue;
            if (i == 0)
                colSpan = j;
            else
                rowSpan = i;
            break;
        }
    own.colSpan = colSpan;
    own.rowSpan = rowSpan;
}

bool WebDocumentNodeTable::showsSpan(s32 row, s32 column) const
{
    const SRowColSpanEntry* slot = gridSlot(row, column);
    return slot && (slot->colSpan > 1 || slot->rowSpan > 1);
}

// --- layout ---

std::vector<s32> WebDocumentNodeTable::columnPercents() const
{
    const s32 rowCount = getRowCount();
    std::vector<s32> percents(static_cast<size_t>(getColumnCount()), -1);
    s32 row = -1;
    s32 column = 0;
    for (WebHierarchicalElement* child : getChildren())
    {
        WebDocumentNodeTableCell* cell = asCell(child);
        if (!cell)
            continue;
        if (cell->getRowNumber() != row)
        {
            row = cell->getRowNumber();
            column = 0;
        }
        if (row >= 0 && row < rowCount && column < static_cast<s32>(percents.size()) &&
            percents[static_cast<size_t>(column)] < 0)
            percents[static_cast<size_t>(column)] = WebDocumentNodeTableCell::publishedPercent(cell->getSizePercentX());
        ++column;
    }
    for (s32& percent : percents)
        percent = std::max(percent, 0);
    return percents;
}

// The percents are scaled to fill the width the spacing leaves, as a
// browser lays out the published fixed table, and each column edge is
// rounded on its own, so that rounding never adds up along a row of many
// columns.
std::vector<s32> WebDocumentNodeTable::columnWidthsOf(const std::vector<s32>& percents, s32 innerWidth, s32 spacing)
{
    const s32 columnCount = static_cast<s32>(percents.size());
    s32 sum = 0;
    for (s32 percent : percents)
        sum += percent;
    const f32 available = static_cast<f32>(std::max(innerWidth - columnCount * spacing, 0));
    std::vector<s32> widths(percents.size(), 0);
    s32 reached = 0;
    s32 previousEdge = 0;
    for (s32 k = 0; k < columnCount; ++k)
    {
        reached += percents[static_cast<size_t>(k)];
        // Shares that say nothing (all 0) divide the width equally.
        const f32 share = sum > 0 ? static_cast<f32>(reached) / static_cast<f32>(sum)
                                  : static_cast<f32>(k + 1) / static_cast<f32>(columnCount);
        const s32 edge = (k + 1) * spacing + static_cast<s32>(std::floor(available * share + 0.5f));
        widths[static_cast<size_t>(k)] = edge - previousEdge;
        previousEdge = edge;
    }
    return widths;
}

s32 WebDocumentNodeTable::shownBorderWidth() const
{
    return BorderMode == EBRD_NONE ? 0 : std::max(BorderWidth, 0);
}

recti WebDocumentNodeTable::innerRect() const
{
    const recti box = getLayoutRect();
    const s32 border = shownBorderWidth();
    return recti(box.x1 + border, box.y1 + border, box.x2 - border - CellSpacing, box.y2 - border - CellSpacing);
}

void WebDocumentNodeTable::layout(WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent)
{
    WebDocumentNode::layout(renderer, options, parent);
    if (!renderer || options.finalPass)
        return;

    recti inner = innerRect();
    const s32 innerH = inner.getHeight();
    RowHeights.clear();
    ColumnWidths.clear();
    const std::vector<WebDocumentNodeTableCell*> all = cells();
    const s32 rowCount = getRowCount();
    // What the base layout left each cell laid out at: a cell the table
    // puts back there needs no second layout (every row's texts measured
    // and broken twice per pass would double the table's layout time).
    // Read before the rows' overhangs are measured anew, which the height
    // a cell places its text in depends on.
    std::vector<SLaidOutAt> laidOutAt;
    laidOutAt.reserve(all.size());
    for (WebDocumentNodeTableCell* cell : all)
        laidOutAt.push_back({cell->getLayoutRect(), cell->isVisible(), cell->getTextPlacementHeight()});
    RowOverhangs.clear();
    if (rowCount == 0)
        return;
    RowHeights.assign(static_cast<size_t>(rowCount), 0);
    RowOverhangs.assign(static_cast<size_t>(rowCount), 0);
    // A td is as high as the cell's layout height less its two borders,
    // and a top-aligned cell's text block inside it as high as that height
    // less the padding: a border thicker than half the padding makes the
    // block higher than the td's content, and the browser the row higher
    // with it.
    const s32 border = shownBorderWidth();
    const s32 textOverhang = std::max(0, 2 * border - CellPadding);
    rebuildGrid(true);

    // Rows: each at least its share and as high as its cells' content.
    std::vector<SSpanningRowHeightsToCorrect> spanning;
    std::vector<s32> cellsInRow(static_cast<size_t>(rowCount), 0);
    s32 row = -1;
    s32 column = 0;
    for (size_t index = 0; index < all.size(); ++index)
    {
        WebDocumentNodeTableCell* cell = all[index];
        if (cell->getRowNumber() != row)
        {
            row = cell->getRowNumber();
            column = 0;
        }
        const SRowColSpanEntry* slot = gridSlot(row, column++);
        if (!slot)
            continue;
        ++cellsInRow[static_cast<size_t>(row)];
        laidOutAt[index].contentHeight = contentHeightOf(*cell);
        const s32 need = std::max(roundShare(innerH, cell->getSizePercentY()),
                                  rowHeightShowing(*cell, laidOutAt[index].contentHeight));
        if (slot->rowSpan <= 1)
            RowHeights[static_cast<size_t>(row)] = std::max(RowHeights[static_cast<size_t>(row)], need);
        else
            spanning.push_back({row, slot->rowSpan, need});
        if (cell->getCellVAlignment() == WebDocumentNodeTableCell::EVA_TOP && slot->spanOwner == cell &&
            cell->getTextLength() > 0)
            RowOverhangs[static_cast<size_t>(std::min(row + slot->rowSpan - 1, rowCount - 1))] = textOverhang;
    }
    const s32 columnCount = *std::max_element(cellsInRow.begin(), cellsInRow.end());
    for (const SSpanningRowHeightsToCorrect& entry : spanning)
    {
        const s32 last = entry.row + entry.rowSpan - 1;
        s32 rest = entry.height;
        for (s32 r = entry.row; r < last; ++r)
            rest -= RowHeights[static_cast<size_t>(r)];
        if (rest > 0)
            RowHeights[static_cast<size_t>(last)] = std::max(RowHeights[static_cast<size_t>(last)], rest);
    }
    if (columnCount == 0)
        return;

    s32 total = 0;
    for (size_t r = 0; r < RowHeights.size(); ++r)
    {
        RowHeights[r] += RowOverhangs[r];
        total += RowHeights[r];
    }
    if (total > LayoutSize.Height)
    {
        LayoutSize.Height = total;
        UnclippedLayoutRect.y2 = std::max(UnclippedLayoutRect.y2, getLayoutRect().y2);
    }
    inner = innerRect();
    const s32 innerW = inner.getWidth();

    ColumnWidths = columnWidthsOf(columnPercents(), innerW, CellSpacing);
    bool someSpan = false;
    s32 curX = inner.x1;
    s32 curY = inner.y1;
    s32 currentRow = -1;
    column = 0;
    s32 rowH = 0;
    for (size_t index = 0; index < all.size(); ++index)
    {
        WebDocumentNodeTableCell* cell = all[index];
        if (cell->getRowNumber() != currentRow)
        {
            curX = inner.x1;
            if (currentRow >= 0 && currentRow < rowCount)
                curY += RowHeights[static_cast<size_t>(currentRow)];
            currentRow = cell->getRowNumber();
            column = 0;
            rowH = currentRow >= 0 && currentRow < rowCount ? RowHeights[static_cast<size_t>(currentRow)] : 0;
        }
        if (currentRow < 0 || currentRow >= rowCount || column >= columnCount)
        {
            ++column;
            continue;
        }
        // The td box less its padding, moved in by the border the td
        // repeats inside its box, where a browser puts the cell's text
        // block (which keeps the size, so that it reaches a border's width
        // into the td's padding); the last column and row reach the
        // table's inner edge.
        const s32 w = ColumnWidths[static_cast<size_t>(column)];
        const s32 left = curX + CellSpacing + border + CellPadding;
        const s32 top = curY + CellSpacing + border + CellPadding;
        const s32 right = column == columnCount - 1 ? inner.x2 : curX + w;
        const s32 bottom = currentRow == rowCount - 1 ? inner.y2 : curY + rowH;
        const s32 width = right - curX - CellSpacing - 2 * CellPadding;
        const s32 overhang = RowOverhangs[static_cast<size_t>(currentRow)];
        const s32 height = bottom - curY - CellSpacing - 2 * CellPadding - overhang;
        cell->setLayoutPos(position2di(left, top));
        cell->setLayoutSize(dimension2di(std::max(width, 0), std::max(height, 0)));
        if (showsSpan(currentRow, column))
            someSpan = true;
        else
            layOutCellUnlessInPlace(*cell, laidOutAt[index], renderer, options);
        curX += w;
        ++column;
    }

    if (!someSpan)
        return;
    std::unordered_map<const WebDocumentNodeTableCell*, size_t> indexOf;
    for (size_t index = 0; index < all.size(); ++index)
        indexOf.emplace(all[index], index);
    forEachCell(0, 0, GridRows, GridColumns, true,
                [this, &indexOf, &laidOutAt, renderer, &options](s32 r, s32 c)
                {
                    const SRowColSpanEntry* slot = gridSlot(r, c);
                    WebDocumentNodeTableCell* cell = slot->cell;
                    if (!cell || !showsSpan(r, c))
                        return;
                    recti box = cell->getLayoutRect();
                    if (const SRowColSpanEntry* right = gridSlot(r, c + slot->colSpan - 1); right && right->cell)
                        box.x2 = right->cell->getLayoutRect().x2;
                    if (const SRowColSpanEntry* below = gridSlot(r + slot->rowSpan - 1, c); below && below->cell)
                        box.y2 = below->cell->getLayoutRect().y2;
                    cell->setLayoutSize(dimension2di(std::max(box.getWidth(), 0), std::max(box.getHeight(), 0)));
                    layOutCellUnlessInPlace(*cell, laidOutAt[indexOf.at(cell)], renderer, options);
                });
}

s32 WebDocumentNodeTable::rowHeightShowing(const WebDocumentNodeTableCell& cell, s32 contentHeight) const
{
    if (contentHeight <= 0)
        return CellPadding;
    // The row holds the spacing above the td and the td's padding on both
    // sides of the cell's box. Published, a top-aligned cell's text block is
    // that box less the padding high; a centred or bottom-aligned one is as
    // high as its text and sits in the td's content, the box less the td's
    // two borders. Either way the box is that much higher than the text, or
    // the browser cuts its last line (and the canvas with it).
    const s32 belowText =
        cell.getCellVAlignment() == WebDocumentNodeTableCell::EVA_TOP ? CellPadding : 2 * shownBorderWidth();
    return CellSpacing + 2 * CellPadding + contentHeight + belowText;
}

void WebDocumentNodeTable::layOutCellUnlessInPlace(WebDocumentNodeTableCell& cell, const SLaidOutAt& before,
                                                   WebRenderer* renderer, SLayoutOptions& options)
{
    // Laid out by the base layout at this very rectangle, its text placed
    // in the same height, and shown then as now: a second layout would give
    // it what it has.
    if (before.shown && cell.isVisible() && cell.getLayoutRect() == before.rect &&
        cell.getTextPlacementHeight() == before.placementHeight)
        return;
    cell.layout(renderer, options, this);
    // Its row was sized for its content in the old box (or in none at the
    // first layout): the next pass sizes it for the content in this one.
    if (contentHeightOf(cell) != before.contentHeight)
        options.anotherPassNeeded = true;
}

// --- drawing ---

void WebDocumentNodeTable::draw(WebRenderer* renderer, SDrawOptions& options)
{
    drawInOwnLayer(*this, renderer, options,
                   [this](WebRenderer& target, const recti&)
                   {
                       drawBackgroundAndBorder(&target);
                       drawCellOutlines(&target);
                   });
}

void WebDocumentNodeTable::drawCellOutlines(WebRenderer* renderer)
{
    s32 width = BorderWidth;
    bool dotted = BorderMode == EBRD_DOTTED;
    if (BorderMode == EBRD_NONE || BorderWidth == 0)
    {
        // Without a grid of its own the table shows one only while it is
        // being edited.
        const WebHierarchicalElement* selected = renderer->getSelectedElement();
        if (!selected || (selected != this && !selected->hasAncestor(this)))
            return;
        width = 1;
        dotted = true;
    }
    const bool dashed = BorderMode == EBRD_DASHED;
    // Straight from the children: no list of the cells made at every paint.
    for (WebHierarchicalElement* child : getChildren())
    {
        const WebDocumentNodeTableCell* cell = asCell(child);
        if (!cell || !cell->isVisible())
            continue;
        // A wide pen runs along the middle of the rectangle's edges: moved
        // in by half its width, the line lies inside the td as a browser
        // draws its border.
        const s32 inset = width / 2;
        recti box = cellBox(*cell);
        box.x1 += inset;
        box.y1 += inset;
        box.x2 -= inset;
        box.y2 -= inset;
        renderer->drawRectOutline(box, BorderColor, width, dotted, dashed);
    }
}

recti WebDocumentNodeTable::cellBox(const WebDocumentNodeTableCell& cell) const
{
    // The cell starts inside the td's border and padding and is as wide
    // and high as the td's content with both its borders; its last row
    // may be higher by what a text block reaches below that content.
    const s32 border = shownBorderWidth();
    const s32 lastRow = cell.getRowNumber() + cell.getRowSpan() - 1;
    const s32 overhang = lastRow >= 0 && lastRow < static_cast<s32>(RowOverhangs.size())
                             ? RowOverhangs[static_cast<size_t>(lastRow)]
                             : 0;
    const recti content = cell.getLayoutRect();
    return recti(content.x1 - CellPadding - border, content.y1 - CellPadding - border,
                 content.x2 + CellPadding - border, content.y2 + overhang + CellPadding - border);
}
