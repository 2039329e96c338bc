// The table's HTML and CSS: a fixed-layout table whose rows follow the
// cells' row numbers, each visible cell a td around the cell's own text.

#include "elements/table/WebDocumentNodeTable.h"
#include "elements/table/WebDocumentNodeTableCell.h"
#include "model/element/AdditionalCss.h"
#include "model/output/WebSitePublisher.h"

#include <algorithm>
#include <string>

using kem::s32;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
const char* const verticalAlignments[] = {"top", "middle", "bottom"};

// The spans written are the ones the grid shows, so that the page has the
// table the canvas has.
void writeCell(WebDocumentNodeTableCell& cell, const WebDocumentNodeTable::SRowColSpanEntry& slot, s32 widthPercent,
               s32 tableBorderWidth, kem::io::IWriteFile* file, WebSitePublisher& publisher)
{
    std::string tag = "\n\t\t<td ";
    if (slot.colSpan > 1)
        tag += "colspan=\"" + std::to_string(slot.colSpan) + "\" ";
    if (slot.rowSpan > 1)
        tag += "rowspan=\"" + std::to_string(slot.rowSpan) + "\" ";
    // The size as style: the width and height attributes of a cell are gone
    // from HTML.
    tag += "style=\"width: " + std::to_string(widthPercent) +
           "%; height: " + std::to_string(std::max(0, cell.getLayoutSize().Height - 2 * tableBorderWidth)) + "px; ";
    const bool hasText = cell.getTextLength() > 0;
    publisher.write(tag.c_str());
    if (hasText || cell.getBackgroundMode() != WebDocumentNode::EBM_NONE || slot.colSpan > 1 || slot.rowSpan > 1)
    {
        const s32 alignment = std::clamp(cell.getCellVAlignment(), 0, 2);
        publisher.write("vertical-align: ");
        publisher.write(verticalAlignments[alignment]);
        publisher.write("; overflow:hidden; ");
        publisher.write(cell.writeCellBackgroundCSS(&publisher));
    }
    publisher.write("\">");
    if (hasText)
        cell.writeHTML(file, &publisher);
    else
        publisher.write("\n");
    publisher.write("\t\t</td>");
}
} // namespace

stringw WebDocumentNodeTable::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    const bool indenting = allowsHTMLIndentation(publisher);
    if (!AdditionalHTMLCodeBefore.empty())
        publisher->writeHtmlCode(AdditionalHTMLCodeBefore);
    if (indenting)
        publisher->indent();
    publisher->write("<table id=\"");
    publisher->write(getHTMLId(), false);
    publisher->write("\" ");
    publisher->beginStyle(true, this, nullptr);
    publisher->write(writeCSSPositionAndSize(false));
    publisher->write(writeCSSBackground(publisher, false));
    publisher->write("table-layout: fixed; ");
    // The spacing as style (the cellspacing attribute is gone from HTML);
    // the padding goes with the cells' rule (writeCSS).
    const std::string spacing = "border-spacing: " + std::to_string(CellSpacing) + "px; ";
    publisher->write(spacing.c_str());
    publisher->write(additionalCssText(AdditionalCSSStyle, publisher));
    publisher->endStyle(true);
    publisher->writeUserAttributes(AdditionalHTMLAttributes);
    publisher->write(">");
    if (indenting)
        publisher->write("\n");
    writeColumnGroup(*publisher);
    rebuildGrid(true);

    bool rowOpen = false;
    s32 row = 0;
    s32 column = 0;
    for (WebHierarchicalElement* child : getChildren())
    {
        if (!child->isOfType(ElementType::TableCell))
        {
            child->writeHTML(file, publisher);
            continue;
        }
        auto& cell = static_cast<WebDocumentNodeTableCell&>(*child);
        if (!rowOpen || cell.getRowNumber() != row)
        {
            if (rowOpen)
                publisher->write("\n\t</tr>\n");
            // Every row opens, also one whose first cell a span covers.
            publisher->write("\t<tr>");
            rowOpen = true;
            row = cell.getRowNumber();
            column = 0;
        }
        // A cell outside the grid (a row number below 0 from a file) shows
        // no span.
        static const SRowColSpanEntry single;
        const SRowColSpanEntry* slot = gridSlot(row, column);
        if (cell.isVisible())
            writeCell(cell, slot ? *slot : single, spannedPercent(cell, row, column), shownBorderWidth(), file,
                      *publisher);
        ++column;
    }
    if (rowOpen)
        publisher->write("\n\t</tr>\n");
    if (indenting)
        publisher->unindent(true);
    publisher->write("</table>");
    if (indenting)
        publisher->write("\n");
    return stringw();
}

void WebDocumentNodeTable::writeColumnGroup(WebSitePublisher& publisher) const
{
    // A fixed table takes its column widths from the first row, where a
    // browser divides a spanning cell's width evenly among its columns:
    // stated per column, every column keeps the share the canvas gives it.
    const std::vector<s32> percents = columnPercents();
    if (percents.empty())
        return;
    std::string group = "\t<colgroup>";
    for (s32 percent : percents)
        group += "<col style=\"width: " + std::to_string(percent) + "%\">";
    group += "</colgroup>\n";
    publisher.write(group.c_str());
}

s32 WebDocumentNodeTable::spannedPercent(const WebDocumentNodeTableCell& cell, s32 row, s32 column) const
{
    // A browser divides a spanning cell's width among the columns it spans:
    // it states them all, so that each column keeps its own share.
    s32 percent = WebDocumentNodeTableCell::publishedPercent(cell.getSizePercentX());
    const SRowColSpanEntry* own = gridSlot(row, column);
    for (s32 j = 1; own && j < own->colSpan; ++j)
        if (const SRowColSpanEntry* slot = gridSlot(row, column + j); slot && slot->cell)
            percent += WebDocumentNodeTableCell::publishedPercent(slot->cell->getSizePercentX());
    return percent;
}

void WebDocumentNodeTable::writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return;
    const stringc border = writeCSSBorder(false);
    // The cell padding as the cellpadding attribute, gone from HTML, gave it.
    const std::string padding = "padding: " + std::to_string(CellPadding) + "px;";
    for (const char* part : {" th { ", " td { "})
    {
        if (!publisher->usesExternalCss())
            publisher->write("\t\t");
        publisher->write("#");
        publisher->write(getHTMLId(), true);
        publisher->write(part);
        publisher->write(border);
        publisher->write(padding.c_str());
        publisher->write(" } \n");
    }
    writeChildrenCSS(file, publisher);
}
