#pragma once

#include "model/richtext/WebDocumentTextNode.h"

// One cell of a table ("tcll"): a rich text element that lives only in a
// table, which places and sizes it. Its row is RowNumber; its column is its
// place among the consecutive cells of that row in the table's child list.
// A cell that another cell's span covers stays in the list and is hidden.
class WebDocumentNodeTableCell
    : public ElementClass<WebDocumentNodeTableCell, WebDocumentTextNode, ElementType::TableCell>
{
public:
    enum EVerticalAlignment : kem::s32
    {
        EVA_TOP = 0,
        EVA_MIDDLE = 1,
        EVA_BOTTOM = 2,
    };

    // No border of its own (the table draws the grid); text can take
    // dropped elements.
    WebDocumentNodeTableCell(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentNodeTableCell() override;

    // The property window shows only the vertical alignment; the other
    // passes carry row, shares and spans (spans only above 1), then the
    // text and the page-element keys, never Padding.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;

    bool isLayoutControlledByContainer() const override;
    // Read from a file: this cell's row already holds more cells before it
    // (and it) than a table holds columns.
    bool rowHoldsTooManyCells() const;
    bool propertiesBelongToContainer() const override;
    // The nearest table above; null outside one.
    WebDocumentNode* getLayoutContainer() const override;
    bool supportsFillPositionTypes() const override;
    bool hasUserPositionAndSize() const override;
    bool editsTextOnClick() const override;
    bool drawsResizeHandles(bool multiSelectionEmpty) const override;
    bool isHeightAuto(kem::render::WebRenderer* context) const override;
    // Inside a table the cell keeps the box of the last layout, where the
    // table's next layout measures its content before placing it anew.
    void resetLayout() override;
    // Keeps the rectangle the table gave it.
    void layoutSelf(kem::render::WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent) override;
    bool supportsBorder() const override;
    // Background and border over the whole cell box, padding included.
    void drawBackgroundAndBorder(kem::render::WebRenderer* renderer) override;
    // Its div inside the td: its size only (nothing on a responsive page).
    kem::core::stringc writeCSSPositionAndSize(bool noSize) override;
    // The background belongs on the td (writeCellBackgroundCSS).
    kem::core::stringc writeCSSBackground(WebSitePublisher* publisher, bool omitBackgroundNone) override;
    kem::s32 getVerticalTextPlacement() const override;
    // Inside a table, the height of the td's content, where the browser
    // moves a centred or bottom-aligned text block.
    kem::s32 getTextPlacementHeight() const override;
    // Like the published td with its hidden overflow.
    bool clipsTextToInnerRect() const override;
    kem::core::recti getTextClipRect() const override;
    // Inside a table, no: the table measures the text after laying it out
    // and sizes the row in the same pass.
    bool boundsChangeNeedsAnotherPass() const override;

    // The background CSS of the cell's td.
    virtual kem::core::stringc writeCellBackgroundCSS(WebSitePublisher* publisher);

    // The whole percent a td states for a share (truncated).
    static kem::s32 publishedPercent(kem::f32 share);

    kem::s32 getRowNumber() const { return RowNumber; }
    kem::s32 getColSpan() const { return ColSpan; }
    kem::s32 getRowSpan() const { return RowSpan; }
    kem::f32 getSizePercentX() const { return SizePercentX; }
    kem::f32 getSizePercentY() const { return SizePercentY; }
    kem::s32 getCellVAlignment() const { return CellVAlignment; }

    // Each with an int or float change record.
    void setRowNumber(kem::s32 row, UndoManager* undo);
    // Spans within 1 .. the table's limits, as a file may give them.
    void setColSpan(kem::s32 span, UndoManager* undo);
    void setRowSpan(kem::s32 span, UndoManager* undo);
    void setSizePercentX(kem::f32 share, UndoManager* undo);
    void setSizePercentY(kem::f32 share, UndoManager* undo);

private:
    // The table's padding; 0 without a table.
    kem::s32 tableCellPadding() const;

    kem::s32 CellVAlignment = EVA_TOP;
    kem::s32 RowNumber = 0;
    kem::f32 SizePercentX = 0;
    kem::f32 SizePercentY = 0;
    kem::s32 ColSpan = 1;
    kem::s32 RowSpan = 1;
};
