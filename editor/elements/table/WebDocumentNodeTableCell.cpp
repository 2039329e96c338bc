/*
 * A cell that holds rich text and leaves its place and size to the table around it.
 * getLayoutContainer finds that table, and drawing, clipping, text placement and CSS take the
 * padding, border width and td box from it, so these follow the table's last layout. The box the
 * table gave a cell lasts from one layout pass to the next: resetLayout keeps it and layoutSelf
 * fills its free area from it. Row number, spans and shares are the cell's own data, limited when
 * read from attributes and changed through setters that record undo.
 */
#include "elements/table/WebDocumentNodeTableCell.h"

#include "core/attributes/IAttributes.h"
#include "elements/table/WebDocumentNodeTable.h"
#include "model/element/ChoiceLabelLists.h"
#include "model/element/CssBuilder.h"
#include "model/element/ElementAttributes.h"
#include "model/page/Diagram.h"
#include "model/tree/UndoManager.h"

#include <algorithm>
#include <cmath>

using kem::f32;
using kem::s32;
using kem::core::recti;
using kem::core::stringc;
using kem::render::WebRenderer;

WebDocumentNodeTableCell::WebDocumentNodeTableCell(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    BorderMode = EBRD_NONE;
    BorderWidth = 1;
    BorderColor = 0xffa0a0a0;
    AcceptsDraggedLayoutChildren = true;
}

WebDocumentNodeTableCell::~WebDocumentNodeTableCell() = default;

void WebDocumentNodeTableCell::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    const elementattributes::SPass pass(options);
    // The grid pass offers the alignment alone, by name. Row number, shares and spans go only into
    // the other pass, since the table's editing operations keep them consistent across cells.
    if (pass.grid)
        attributes->addEnum("CellVAlignment", CellVAlignment, getVerticalAlignmentChoices());
    else
    {
        attributes->addInt("CellVAlignment", CellVAlignment);
        attributes->addInt("RowNumber", RowNumber);
        attributes->addFloat("SizePercentX", SizePercentX);
        attributes->addFloat("SizePercentY", SizePercentY);
        // A span of 1 is left out, so only cells that really span carry the attribute.
        if (ColSpan > 1)
            attributes->addInt("ColSpan", ColSpan);
        if (RowSpan > 1)
            attributes->addInt("RowSpan", RowSpan);
    }
    // The table decides padding and placement: the text element's Padding
    // is not the cell's to offer.
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeTableCell::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    const elementattributes::SPass pass(options);
    elementattributes::readChoice(*attributes, pass, "CellVAlignment", CellVAlignment, getVerticalAlignmentChoices());
    // The stored number may be outside the choices, so it is brought to the nearest valid
    // alignment.
    CellVAlignment = std::clamp(CellVAlignment, static_cast<s32>(EVA_TOP), static_cast<s32>(EVA_BOTTOM));
    if (!pass.grid)
    {
        // Outside input: the grid is sized from the rows, and no table the
        // editor makes or made holds more than a file's limits.
        elementattributes::readBoundedInt(*attributes, "RowNumber", RowNumber, 0,
                                          WebDocumentNodeTable::MaxRowsInFile - 1, options);
        // Needs RowNumber already read, because the count compares the neighbours' rows with it.
        if (rowHoldsTooManyCells())
            elementattributes::refuseValue(options);
        // A share missing from the attributes leaves the field as it is.
        if (const s32 at = attributes->indexOf("SizePercentX"); at >= 0)
            SizePercentX = attributes->getFloat(at);
        if (const s32 at = attributes->indexOf("SizePercentY"); at >= 0)
            SizePercentY = attributes->getFloat(at);
        // Must come before the clamp: NaN would pass through std::clamp unchanged, and infinity
        // would become a full share of 1 instead of 0.
        if (!std::isfinite(SizePercentX))
            SizePercentX = 0;
        if (!std::isfinite(SizePercentY))
            SizePercentY = 0;
        // For example, 1.7 becomes 1 and -0.2 becomes 0.
        SizePercentX = std::clamp(SizePercentX, 0.0f, 1.0f);
        SizePercentY = std::clamp(SizePercentY, 0.0f, 1.0f);
        elementattributes::readBoundedInt(*attributes, "ColSpan", ColSpan, 1, WebDocumentNodeTable::MaxColumnsInFile,
                                          options);
        elementattributes::readBoundedInt(*attributes, "RowSpan", RowSpan, 1, WebDocumentNodeTable::MaxRowsInFile,
                                          options);
    }
    readTextAttribute(attributes, options);
    WebDocumentNode::deserializeAttributes(attributes, options);
}

bool WebDocumentNodeTableCell::rowHoldsTooManyCells() const
{
    // The cells read so far stand before this one, rows in order: counting
    // back along this row stops at the limit, however many cells there are.
    const WebHierarchicalElement* parent = getParent();
    // A cell without a parent, such as a fresh copy from clone, has no row to count.
    if (!parent)
        return false;
    const WebElementList& siblings = parent->getChildren();
    s32 inRow = 0;
    // Only the unbroken run at the end of the list counts; a cell of another row or a child that
    // is no cell ends it. With a limit of 100, the loop stops at the 101st match, which is enough
    // to answer true.
    for (auto at = siblings.getLast(); at != siblings.end() && inRow <= WebDocumentNodeTable::MaxColumnsInFile; --at)
    {
        const auto* cell = dynamic_cast<const WebDocumentNodeTableCell*>(*at);
        if (!cell || cell->RowNumber != RowNumber)
            break;
        ++inRow;
    }
    return inRow > WebDocumentNodeTable::MaxColumnsInFile;
}

WebHierarchicalElement* WebDocumentNodeTableCell::clone()
{
    // The copy starts without a parent or undo manager, so it belongs to no tree until the caller
    // puts it in one.
    auto* copy = new WebDocumentNodeTableCell(nullptr, nullptr);
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

bool WebDocumentNodeTableCell::isLayoutControlledByContainer() const
{
    return findAncestorOfType(ElementType::Table) != nullptr;
}

bool WebDocumentNodeTableCell::propertiesBelongToContainer() const
{
    return false;
}

WebDocumentNode* WebDocumentNodeTableCell::getLayoutContainer() const
{
    // Null outside a table. Callers cast the result on to WebDocumentNodeTable, which holds
    // because that class is the one registered for ElementType::Table.
    return static_cast<WebDocumentNode*>(findAncestorOfType(ElementType::Table));
}

bool WebDocumentNodeTableCell::supportsFillPositionTypes() const
{
    return false;
}

bool WebDocumentNodeTableCell::hasUserPositionAndSize() const
{
    return false;
}

bool WebDocumentNodeTableCell::editsTextOnClick() const
{
    return true;
}

bool WebDocumentNodeTableCell::drawsResizeHandles(bool multiSelectionEmpty) const
{
    return !multiSelectionEmpty;
}

bool WebDocumentNodeTableCell::isHeightAuto(WebRenderer*) const
{
    return true;
}

void WebDocumentNodeTableCell::resetLayout()
{
    // Reset to an empty box, every cell's text would be broken for no width
    // and then again for its own, and the page laid out a second time
    // because the cell's bounds changed on the way: a 50 x 50 table would
    // take several times a frame to lay out after every key.
    const kem::core::dimension2di spacing = LayoutSpacing;
    // These are saved before the base class call, which clears them, and put back only for a cell
    // inside a table.
    const kem::core::dimension2di size = LayoutSize;
    const kem::core::position2di pos = LayoutPos;
    const recti unclipped = UnclippedLayoutRect;
    const recti free = FreeArea;
    const recti flow = FlowChildrenBounds;
    WebDocumentTextNode::resetLayout();
    if (!getLayoutContainer())
        return;
    LayoutSpacing = spacing;
    LayoutSize = size;
    LayoutPos = pos;
    UnclippedLayoutRect = unclipped;
    FreeArea = free;
    FlowChildrenBounds = flow;
}

void WebDocumentNodeTableCell::layoutSelf(WebRenderer*, SLayoutOptions&, WebDocumentNode*)
{
    LayoutSpacing = getLayoutSpacing();
    // The size is the one the table set, not one worked out from the text. The free area is taken
    // last because it follows from the spacing and the size.
    setLayoutSize(LayoutSize);
    FreeArea = getInnerRect();
}

bool WebDocumentNodeTableCell::supportsBorder() const
{
    return false;
}

s32 WebDocumentNodeTableCell::tableCellPadding() const
{
    const auto* table = static_cast<const WebDocumentNodeTable*>(getLayoutContainer());
    return table ? table->getCellPadding() : 0;
}

void WebDocumentNodeTableCell::drawBackgroundAndBorder(WebRenderer* renderer)
{
    // Over the td inside its border, where a browser shows the background
    // between the grid's lines.
    recti box = getLayoutRect();
    if (const auto* table = static_cast<const WebDocumentNodeTable*>(getLayoutContainer()))
    {
        const s32 border = table->shownBorderWidth();
        box = table->cellBox(*this);
        box.x1 += border;
        box.y1 += border;
        box.x2 -= border;
        box.y2 -= border;
    }
    drawBackground(renderer, &box, false);
    drawBorder(renderer, &box);
}

stringc WebDocumentNodeTableCell::writeCSSPositionAndSize(bool)
{
    const WebHierarchicalElement* page = getPage(false);
    if (page && static_cast<const Diagram*>(page)->isResponsive())
        return stringc();
    // A top-aligned block gives up the padding: 30 high with a padding of 3 is published as 27.
    s32 height = std::max(0, LayoutSize.Height - tableCellPadding());
    if (CellVAlignment != EVA_TOP)
    {
        // As high as its text, so that the td's vertical-align moves it.
        s32 content[2];
        getTextContentSize(content, true);
        // Never higher than the cell: text 18 high in a cell of 30 gives 18, text 45 high gives
        // 30.
        height = std::max(0, std::min(LayoutSize.Height, content[1]));
    }
    CssBuilder css;
    css << "overflow:hidden; width:" << LayoutSize.Width << "px; height:" << height << "px; ";
    return css.str();
}

stringc WebDocumentNodeTableCell::writeCSSBackground(WebSitePublisher*, bool)
{
    // The text block itself gets no background; writeCellBackgroundCSS hands out the one for the
    // td.
    return stringc();
}

stringc WebDocumentNodeTableCell::writeCellBackgroundCSS(WebSitePublisher* publisher)
{
    return WebDocumentNode::writeCSSBackground(publisher, true);
}

s32 WebDocumentNodeTableCell::publishedPercent(f32 share)
{
    // Cuts off the fraction, so three columns of one third each give 33 and add up to 99, not 100.
    return static_cast<s32>(std::clamp(share, 0.0f, 1.0f) * 100.0f);
}

s32 WebDocumentNodeTableCell::getVerticalTextPlacement() const
{
    return CellVAlignment;
}

s32 WebDocumentNodeTableCell::getTextPlacementHeight() const
{
    const auto* table = static_cast<const WebDocumentNodeTable*>(getLayoutContainer());
    if (!table)
        return WebDocumentTextNode::getTextPlacementHeight();
    const s32 inset = table->shownBorderWidth() + table->getCellPadding();
    // The td's content height: a box 40 high with a border of 1 and a padding of 3 leaves 40 - 2 *
    // 4 = 32.
    return std::max(0, table->cellBox(*this).getHeight() - 2 * inset);
}

bool WebDocumentNodeTableCell::clipsTextToInnerRect() const
{
    return true;
}

recti WebDocumentNodeTableCell::getTextClipRect() const
{
    // The published text block of a top-aligned cell is its height less
    // the padding high and hides what reaches below; the td hides what
    // reaches past its padding.
    recti clip = getInnerRect();
    const auto* table = static_cast<const WebDocumentNodeTable*>(getLayoutContainer());
    if (!table)
        return clip;
    const s32 border = table->shownBorderWidth();
    const recti box = table->cellBox(*this);
    clip.x2 = std::min(clip.x2, box.x2 - border);
    clip.y2 = std::min(clip.y2, box.y2 - border);
    // With the cell at y 10, 30 high and a padding of 3, text is cut at 37 unless the inner
    // rectangle or the border ends sooner.
    if (CellVAlignment == EVA_TOP)
        clip.y2 = std::min(clip.y2, LayoutPos.Y + std::max(0, LayoutSize.Height - table->getCellPadding()));
    return clip;
}

bool WebDocumentNodeTableCell::boundsChangeNeedsAnotherPass() const
{
    // Inside a table the cell's bounds change because the table places it, so that alone must not
    // cause another pass.
    return getLayoutContainer() == nullptr;
}

namespace
{
void changeInt(WebHierarchicalElement* owner, s32& field, s32 value, UndoManager* undo)
{
    // Recorded before the assignment, while the field still holds the old value; the other way
    // round, undo would restore the new one. Without an undo manager the change is simply made.
    if (undo)
        undo->addIntChange(UndoManager::EUK_INT, owner, field, value, &field);
    field = value;
}

void changeFloat(WebHierarchicalElement* owner, f32& field, f32 value, UndoManager* undo)
{
    if (undo)
        undo->addFloatChange(UndoManager::EUK_FLOAT, owner, field, value, &field);
    field = value;
}
} // namespace

void WebDocumentNodeTableCell::setRowNumber(s32 row, UndoManager* undo)
{
    changeInt(this, RowNumber, row, undo);
}

void WebDocumentNodeTableCell::setColSpan(s32 span, UndoManager* undo)
{
    // Keeps the same limits as reading: 0 becomes 1 and 150 becomes 100.
    changeInt(this, ColSpan, std::clamp(span, 1, WebDocumentNodeTable::MaxColumnsInFile), undo);
}

void WebDocumentNodeTableCell::setRowSpan(s32 span, UndoManager* undo)
{
    changeInt(this, RowSpan, std::clamp(span, 1, WebDocumentNodeTable::MaxRowsInFile), undo);
}

void WebDocumentNodeTableCell::setSizePercentX(f32 share, UndoManager* undo)
{
    // Stored as given, so the caller keeps the shares of a row in proportion; limits to 0 and 1
    // apply on reading and in publishedPercent.
    changeFloat(this, SizePercentX, share, undo);
}

void WebDocumentNodeTableCell::setSizePercentY(f32 share, UndoManager* undo)
{
    changeFloat(this, SizePercentY, share, undo);
}
