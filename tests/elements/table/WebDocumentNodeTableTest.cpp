// The table: its layout from the shares, the span grid, its HTML, and every
// editing operation with its undo and redo.

#include "elements/table/WebDocumentNodeTable.h"
#include "core/attributes/IAttributes.h"
#include "elements/BrowserProbe.h"
#include "elements/ElementTestSupport.h"
#include "elements/table/WebDocumentNodeTableCell.h"
#include "model/ProjectFileTestSupport.h"
#include "model/element/SDrawOptions.h"
#include "model/tree/UndoManager.h"
#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace webdocumentnodetabletest
{
using kem::f32;
using kem::s32;
using Cell = WebDocumentNodeTableCell;
using Table = WebDocumentNodeTable;

namespace
{
using elementtest::SitePage;

// Row by row, "|" between rows: "A" a visible cell without span, "2x1"
// style spans (columns x rows) the grid gives a visible spanning cell, "." a
// hidden one.
std::string patternOf(Table& table)
{
    table.rebuildGrid(true);
    std::string text;
    s32 row = -1;
    s32 column = 0;
    for (WebHierarchicalElement* child : table.getChildren())
    {
        auto* c = static_cast<Cell*>(child);
        if (c->getRowNumber() != row)
        {
            if (row >= 0)
                text += "|";
            row = c->getRowNumber();
            column = 0;
        }
        else
            text += " ";
        const Table::SRowColSpanEntry* slot = table.gridSlot(row, column++);
        if (!c->isVisible())
            text += ".";
        else if (slot && (slot->colSpan > 1 || slot->rowSpan > 1))
            text += std::to_string(slot->colSpan) + "x" + std::to_string(slot->rowSpan);
        else
            text += "A";
    }
    return text;
}

struct STableSite
{
    STableSite(s32 columns, s32 rows) : table(site.add<Table>(ElementType::Table))
    {
        table.setId(0x2a);
        table.createCells(columns, rows);
        s32 id = 0x100;
        for (Cell* cell : cells())
            cell->setId(id++);
    }

    std::vector<Cell*> cells() const
    {
        std::vector<Cell*> found;
        for (WebHierarchicalElement* child : table.getChildren())
            if (child->isOfType(ElementType::TableCell))
                found.push_back(static_cast<Cell*>(child));
        return found;
    }
    Cell* cell(size_t index) const { return cells().at(index); }

    void layOut()
    {
        kem::test::RecordingRenderer renderer;
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 800, 600);
        site.page->relayout(&renderer, true);
    }

    std::string pattern() { return patternOf(table); }

    SitePage site;
    Table& table;
};

void type(Cell& cell, const char16_t* words)
{
    cell.insertText(words, 0, nullptr);
}

class TableTest : public ::testing::Test
{
protected:
    void TearDown() override { UndoManager::destroyInstance(); }
};

TEST_F(TableTest, NewTableHasTheDefaultsAndNoCells)
{
    SitePage site;
    auto& table = site.add<Table>(ElementType::Table);
    EXPECT_EQ(table.getSize().Width, 300);
    EXPECT_EQ(table.getSize().Height, 150);
    EXPECT_EQ(table.getBorderMode(), WebDocumentNode::EBRD_SOLID);
    EXPECT_EQ(table.getBorderColor(), 0xff8c8c8cu);
    EXPECT_EQ(table.getCellPadding(), 3);
    EXPECT_EQ(table.getCellSpacing(), 1);
    EXPECT_EQ(table.getRowCount(), 0);
    EXPECT_FALSE(table.supportsPerSideBorder());
    auto* cell = static_cast<Cell*>(createElementByType(ElementType::TableCell, &table, nullptr));
    cell->drop();
    EXPECT_EQ(cell->getBorderMode(), WebDocumentNode::EBRD_NONE);
    EXPECT_TRUE(cell->getAcceptsDraggedLayoutChildren());
    EXPECT_TRUE(cell->isLayoutControlledByContainer());
    EXPECT_EQ(cell->getLayoutContainer(), &table);
    EXPECT_FALSE(cell->hasUserPositionAndSize());
}

TEST_F(TableTest, ThreeByThreeSharesItsInnerWidthInWholeColumns)
{
    STableSite t(3, 3);
    t.layOut();
    EXPECT_EQ(t.table.getSize().Width, 300);
    EXPECT_EQ(t.table.getSize().Height, 90);
    ASSERT_EQ(t.table.getColumnWidths().size(), 3u);
    for (s32 w : t.table.getColumnWidths())
        EXPECT_EQ(w, 99);
    const s32 x = t.table.getLayoutPos().X;
    // Inside the border, the spacing, the padding and the td's own border.
    const s32 lefts[] = {x + 6, x + 105, x + 204};
    for (size_t i = 0; i < 9; ++i)
    {
        EXPECT_EQ(t.cell(i)->getLayoutSize().Width, 92) << i;
        EXPECT_EQ(t.cell(i)->getLayoutPos().X, lefts[i % 3]) << i;
    }
    const std::string html = elementtest::written(t.table, false).html;
    EXPECT_NE(html.find("<td style=\"width: 33%;"), std::string::npos) << html;
}

TEST_F(TableTest, RowGrowsWithItsTextAndTheTableWithItsRows)
{
    STableSite t(2, 2);
    t.layOut();
    const s32 before = t.table.getLayoutSize().Height;
    type(*t.cell(0), u"one\ntwo\nthree\nfour\nfive\nsix");
    t.layOut();
    EXPECT_GT(t.table.getRowHeights()[0], t.table.getRowHeights()[1]);
    EXPECT_GT(t.table.getLayoutSize().Height, before);
    EXPECT_EQ(t.table.getSize().Height, 60);
    EXPECT_EQ(t.cell(1)->getLayoutPos().Y, t.cell(0)->getLayoutPos().Y);
}

TEST_F(TableTest, HtmlOpensEveryRowAndWritesVisibleCells)
{
    STableSite t(2, 2);
    t.layOut();
    t.cell(0)->setRowSpan(2, nullptr);
    t.layOut();
    const std::string html = elementtest::written(t.table, false).html;
    const std::string rows = html.substr(html.find(">") + 1);
    const s32 h0 = t.cell(0)->getLayoutSize().Height - 2;
    const s32 h1 = t.cell(1)->getLayoutSize().Height - 2;
    const s32 h3 = t.cell(3)->getLayoutSize().Height - 2;
    const std::string expected =
        "\n\t<tr>\n\t\t<td rowspan=\"2\" style=\"width: 50%; height: " + std::to_string(h0) +
        "px; vertical-align: top; overflow:hidden; \">\n\t\t</td>"
        "\n\t\t<td style=\"width: 50%; height: " +
        std::to_string(h1) +
        "px; \">\n\t\t</td>\n\t</tr>\n\t<tr>\n\t\t<td style=\"width: 50%; height: " + std::to_string(h3) +
        "px; \">\n\t\t</td>\n\t</tr>\n  </table>\n";
    EXPECT_EQ(rows.substr(rows.find("\n\t<tr>")), expected) << html;
    // Every column's share stated once, before the rows.
    EXPECT_NE(html.find(">\n\t<colgroup><col style=\"width: 50%\"><col style=\"width: 50%\"></colgroup>\n\t<tr>"),
              std::string::npos)
        << html;
    EXPECT_EQ(html.find("<table id=\"table_2a\"  style=\"box-sizing: border-box; "
                        "position:absolute; left:0px; top:0px; width:200px; height:60px; background:none; "
                        "border: 1px solid #8C8C8C; table-layout: fixed; border-spacing: 1px; \">"),
              0u)
        << html;
}

TEST_F(TableTest, CssRepeatsTheBorderOnEveryThAndTd)
{
    STableSite t(1, 1);
    for (bool external : {false, true})
    {
        MemoryPublisher out(external);
        t.table.writeCSS(out.page.get(), out.publisher.get());
        const std::string prefix = external ? "" : "\t\t";
        const std::string expected = prefix + "#table_2a th { border: 1px solid #8C8C8C; padding: 3px; } \n" + prefix +
                                     "#table_2a td { border: 1px solid #8C8C8C; padding: 3px; } \n";
        EXPECT_EQ(out.pageText(), expected);
    }
}

// One editing operation on a 3 x 3 table laid out once, by the cell
// indexes it refers to.
struct SEditCase
{
    const char* name;
    std::function<void(STableSite&, UndoManager*)> edit;
    const char* pattern;
    // Removing a row leaves the others their shares: the last row takes
    // up the freed one in the next layout.
    bool rowSharesAddUp = true;
};

Cell* at(STableSite& t, size_t index)
{
    return t.cell(index);
}

// Copies of the cells at the indexes, added to the table as a paste adds
// them, and fitted in by the table.
void pasteCopiesOf(STableSite& t, const std::vector<size_t>& indexes, UndoManager* undo)
{
    WebElementList pasted;
    for (size_t index : indexes)
    {
        WebHierarchicalElement* copy = t.cell(index)->clone();
        copy->setParent(&t.table, undo);
        copy->drop();
        pasted.push_back(copy);
    }
    t.table.onChildrenPasted(pasted, undo);
}

const std::vector<SEditCase>& editCases()
{
    static const std::vector<SEditCase> cases = {
        {"MergeTwoByTwo",
         [](STableSite& t, UndoManager* u) {
             t.table.mergeCells({at(t, 0), at(t, 4)}, u);
         },
         "2x2 . A|. . A|A A A"},
        {"MergeRow",
         [](STableSite& t, UndoManager* u) {
             t.table.mergeCells({at(t, 5), at(t, 3)}, u);
         },
         "A A A|3x1 . .|A A A"},
        {"InsertRowAbove", [](STableSite& t, UndoManager* u) { t.table.insertRowAbove(at(t, 4), u); },
         "A A A|A A A|A A A|A A A"},
        {"InsertRowBelowLast", [](STableSite& t, UndoManager* u) { t.table.insertRowBelow(at(t, 8), u); },
         "A A A|A A A|A A A|A A A"},
        {"InsertColumnLeft", [](STableSite& t, UndoManager* u) { t.table.insertColumnLeft(at(t, 1), u); },
         "A A A A|A A A A|A A A A"},
        {"InsertColumnRight", [](STableSite& t, UndoManager* u) { t.table.insertColumnRight(at(t, 2), u); },
         "A A A A|A A A A|A A A A"},
        {"RemoveColumn", [](STableSite& t, UndoManager* u) { t.table.removeColumn(at(t, 1), u); }, "A A|A A|A A"},
        {"RemoveRow", [](STableSite& t, UndoManager* u) { t.table.removeRow(at(t, 4), u); }, "A A A|A A A", false},
        {"SplitHorizontally", [](STableSite& t, UndoManager* u) { t.table.splitCellHorizontally(at(t, 4), u); },
         "A A A|1x2 A 1x2|. A .|A A A"},
        {"SplitVertically", [](STableSite& t, UndoManager* u) { t.table.splitCellVertically(at(t, 4), u); },
         "A 2x1 . A|A A A A|A 2x1 . A"},
        {"SplitMergedHorizontally",
         [](STableSite& t, UndoManager* u)
         {
             t.table.mergeCells({at(t, 0), at(t, 6)}, u);
             t.table.splitCellHorizontally(at(t, 0), u);
         },
         "1x2 A A|. A A|A A A"},
        {"MergeAcrossMergedIsRefusedAtCoveredCorner",
         [](STableSite& t, UndoManager* u)
         {
             t.table.mergeCells({at(t, 0), at(t, 1)}, u);
             EXPECT_EQ(t.table.mergeCells({at(t, 1), at(t, 5)}, u), nullptr);
         },
         "2x1 . A|A A A|A A A"},
        {"RemoveColumnThroughSpan",
         [](STableSite& t, UndoManager* u)
         {
             t.table.mergeCells({at(t, 0), at(t, 5)}, u);
             t.table.removeColumn(at(t, 2), u);
         },
         "2x2 .|. .|A A"},
        {"RemoveRowThroughSpan",
         [](STableSite& t, UndoManager* u)
         {
             t.table.mergeCells({at(t, 0), at(t, 7)}, u);
             t.table.removeRow(at(t, 5), u);
         },
         "2x2 . A|. . A", false},
        {"MakeAllRowsSameHeight", [](STableSite& t, UndoManager* u) { t.table.makeAllRowsSameHeight(at(t, 0), u); },
         "A A A|A A A|A A A"},
        {"PasteCopiedRow",
         [](STableSite& t, UndoManager* u) {
             pasteCopiesOf(t, {3, 4, 5}, u);
         },
         "A A A|A A A|A A A|A A A"},
    };
    return cases;
}

class TableEditing : public ::testing::TestWithParam<SEditCase>
{
protected:
    void TearDown() override { UndoManager::destroyInstance(); }
};

f32 rowShareSum(STableSite& t)
{
    std::vector<f32> shares(static_cast<size_t>(t.table.getRowCount()), 0.0f);
    for (Cell* c : t.cells())
        shares[static_cast<size_t>(c->getRowNumber())] = c->getSizePercentY();
    f32 sum = 0;
    for (f32 s : shares)
        sum += s;
    return sum;
}

TEST_P(TableEditing, GivesTheCellsAndUndoesAndRedoesAsOneStep)
{
    STableSite t(3, 3);
    type(*t.cell(4), u"middle");
    t.layOut();
    const auto before = projectfile::savedBytes(&t.table);
    UndoManager* undo = UndoManager::get(true);
    {
        UndoManager::ScopedUndoStep step(undo);
        GetParam().edit(t, undo);
    }
    EXPECT_EQ(t.pattern(), GetParam().pattern);
    if (GetParam().rowSharesAddUp)
    {
        EXPECT_NEAR(rowShareSum(t), 1.0f, 1e-4f);
    }
    t.layOut();
    const auto after = projectfile::savedBytes(&t.table);
    ASSERT_EQ(undo->getUndoSteps().size(), 1u);
    undo->undo();
    EXPECT_TRUE(projectfile::savedBytes(&t.table) == before);
    EXPECT_EQ(t.pattern(), "A A A|A A A|A A A");
    undo->redo();
    EXPECT_TRUE(projectfile::savedBytes(&t.table) == after);
    EXPECT_EQ(t.pattern(), GetParam().pattern);
}

INSTANTIATE_TEST_SUITE_P(Operations, TableEditing, ::testing::ValuesIn(editCases()),
                         [](const ::testing::TestParamInfo<SEditCase>& info) { return info.param.name; });

TEST_F(TableTest, MergedCellKeepsItsTextAndTheOthersLoseTheirs)
{
    STableSite t(3, 3);
    type(*t.cell(0), u"kept");
    type(*t.cell(1), u"gone");
    type(*t.cell(4), u"gone too");
    t.layOut();
    Cell* merged = t.table.mergeCells({t.cell(4), t.cell(0)}, nullptr);
    ASSERT_EQ(merged, t.cell(0));
    EXPECT_TRUE(merged->getText() == u"kept");
    EXPECT_EQ(t.cell(1)->getTextLength(), 0);
    EXPECT_EQ(t.cell(4)->getTextLength(), 0);
    t.layOut();
    const std::string html = elementtest::written(t.table, false).html;
    size_t tds = 0;
    for (size_t at = html.find("<td"); at != std::string::npos; at = html.find("<td", at + 1))
        ++tds;
    EXPECT_EQ(tds, 6u);
}

TEST_F(TableTest, NewCellsTakeTheLookButNeitherSpanNorText)
{
    STableSite t(2, 2);
    t.cell(0)->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    t.cell(0)->setBackgroundColor(0xff112233, nullptr);
    t.cell(0)->setColSpan(2, nullptr);
    type(*t.cell(0), u"text");
    t.layOut();
    t.table.insertRowBelow(t.cell(0), nullptr);
    Cell* made = t.cell(2);
    EXPECT_EQ(made->getRowNumber(), 1);
    EXPECT_EQ(made->getBackgroundColor(), 0xff112233u);
    EXPECT_EQ(made->getColSpan(), 1);
    EXPECT_EQ(made->getTextLength(), 0);
    EXPECT_NE(made->getId(), t.cell(0)->getId());
    EXPECT_FLOAT_EQ(made->getSizePercentX(), 0.5f);
    // The grown table: 60 + the height of the row that followed.
    EXPECT_EQ(t.table.getSize().Height, 60 + t.table.getRowHeights()[1]);
}

TEST_F(TableTest, InsertBelowTheLastRowGrowsByTwentyAndCopiesTheShares)
{
    STableSite t(3, 3);
    t.layOut();
    t.table.insertRowBelow(t.cell(8), nullptr);
    EXPECT_EQ(t.table.getSize().Height, 110);
    EXPECT_EQ(t.table.getRowCount(), 4);
    for (size_t i = 9; i < 12; ++i)
        EXPECT_FLOAT_EQ(t.cell(i)->getSizePercentX(), 1.0f / 3.0f);
    EXPECT_NEAR(rowShareSum(t), 1.0f, 1e-5f);
}

TEST_F(TableTest, InsertingBeforeAnyLayoutCountsTheColumnsFromTheCells)
{
    STableSite t(4, 2);
    t.table.insertRowAbove(nullptr, nullptr);
    EXPECT_EQ(t.pattern(), "A A A A|A A A A|A A A A");
    t.table.insertColumnRight(nullptr, nullptr);
    EXPECT_EQ(t.table.getColumnCount(), 5);
}

TEST_F(TableTest, SplittingACellSpanningThreeRowsInsertsNoRow)
{
    STableSite t(2, 3);
    t.table.mergeCells({t.cell(0), t.cell(4)}, nullptr);
    t.table.splitCellHorizontally(t.cell(0), nullptr);
    EXPECT_EQ(t.cell(0)->getRowSpan(), 2);
    EXPECT_EQ(t.table.getRowCount(), 3);
}

TEST_F(TableTest, OverlappingSpansAreCutOnTheGridSoEveryRowHasItsColumns)
{
    STableSite t(3, 2);
    t.cell(0)->setColSpan(2, nullptr);
    t.cell(1)->setColSpan(2, nullptr);
    t.cell(3)->setRowSpan(5, nullptr);
    t.cell(5)->setColSpan(4, nullptr);
    const auto stored = projectfile::savedBytes(&t.table);
    t.layOut();
    EXPECT_EQ(t.pattern(), "2x1 . A|A A A");
    const std::string html = elementtest::written(t.table, false).html;
    EXPECT_NE(html.find("colspan=\"2\""), std::string::npos) << html;
    EXPECT_EQ(html.find("rowspan"), std::string::npos) << html;
    EXPECT_EQ(html.find("colspan=\"4\""), std::string::npos) << html;
    // Laying out changes nothing the file keeps.
    EXPECT_TRUE(projectfile::savedBytes(&t.table) == stored);
}

// Spans a file brings that overlap, reach past the grid or are far too
// large: the loaded table shows every row with all its columns, on the
// canvas and in its HTML, and saves what it loaded.
TEST_F(TableTest, OverlappingSpansLoadedFromAFileLeaveEveryRowItsColumns)
{
    STableSite t(3, 3);
    t.cell(0)->setColSpan(3, nullptr);
    t.cell(0)->setRowSpan(2, nullptr);
    t.cell(1)->setRowSpan(3, nullptr);
    t.cell(4)->setColSpan(2, nullptr);
    t.cell(6)->setColSpan(9, nullptr);
    t.cell(7)->setRowSpan(2, nullptr);
    auto file = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile());
    ASSERT_TRUE(t.site.site->save(file.get(), 0));
    const projectfile::Bytes saved = projectfile::bytesOf(*file);
    ProjectFile::ELoadResult result{};
    kem::RefPtr<WebDocument> loaded = projectfile::loadDocument(saved, &result);
    ASSERT_EQ(result, ProjectFile::ELR_LOADED);
    auto* page = static_cast<Diagram*>(loaded->findFirstOfType(ElementType::Page, false));
    ASSERT_NE(page, nullptr);
    auto* table = static_cast<Table*>(page->findFirstOfType(ElementType::Table, false));
    ASSERT_NE(table, nullptr);
    {
        kem::test::RecordingRenderer renderer;
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 800, 600);
        page->relayout(&renderer, true);
    }
    EXPECT_EQ(patternOf(*table), "3x2 . .|. . .|3x1 . .");
    // Every row of the page spans the three columns.
    const std::string html = elementtest::written(*table, false).html;
    size_t at = 0;
    s32 rows = 0;
    while ((at = html.find("<tr>", at)) != std::string::npos)
    {
        const size_t end = html.find("</tr>", at);
        const std::string row = html.substr(at, end - at);
        s32 columns = 0;
        for (size_t td = row.find("<td"); td != std::string::npos; td = row.find("<td", td + 1))
        {
            const size_t span = row.find("colspan=\"", td);
            columns += span != std::string::npos && span < row.find(">", td) ? std::stoi(row.substr(span + 9)) : 1;
        }
        const size_t rowSpan = row.find("rowspan=\"");
        if (rows == 0)
        {
            EXPECT_EQ(rowSpan == std::string::npos ? std::string() : row.substr(rowSpan, 11), "rowspan=\"2\"") << html;
        }
        EXPECT_EQ(columns, rows == 1 ? 0 : 3) << "row " << rows << html;
        ++rows;
        at = end;
    }
    EXPECT_EQ(rows, 3) << html;
    auto again = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile());
    ASSERT_TRUE(loaded->save(again.get(), 0));
    EXPECT_TRUE(projectfile::bytesOf(*again) == saved);
}

// The table of a project read back from bytes, laid out; null when the
// bytes did not load or hold no table.
Table* readBackTable(const projectfile::Bytes& bytes, kem::RefPtr<WebDocument>& loaded)
{
    ProjectFile::ELoadResult result{};
    loaded = projectfile::loadDocument(bytes, &result);
    if (result != ProjectFile::ELR_LOADED)
        return nullptr;
    auto* page = static_cast<Diagram*>(loaded->findFirstOfType(ElementType::Page, false));
    auto* table = page ? static_cast<Table*>(page->findFirstOfType(ElementType::Table, false)) : nullptr;
    if (table)
    {
        kem::test::RecordingRenderer renderer;
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 800, 600);
        page->relayout(&renderer, true);
    }
    return table;
}

projectfile::Bytes savedSite(WebDocument& site)
{
    auto file = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile());
    if (!site.save(file.get(), 0))
        return {};
    return projectfile::bytesOf(*file);
}

// A row or span no table holds (a billion rows would take gigabytes in the
// layout) is left out where it is read, and the user is told the file is
// damaged; the rest of the table reads as it was.
// A file may hold more cells in one row than a table holds columns: the
// grid would be rows x cells large. Such a file is damaged, and the table
// keeps to its limit.
TEST_F(TableTest, MoreCellsInARowThanATableHoldsReadBackAsADamagedFile)
{
    for (const s32 columns : {Table::MaxColumnsInFile, Table::MaxColumnsInFile + 20})
    {
        STableSite t(columns, 2);
        ProjectFile::ELoadResult result{};
        const projectfile::Bytes bytes = savedSite(*t.site.site);
        ASSERT_EQ(projectfile::loadDocument(bytes, &result)->wasLastLoadDamaged(), columns > Table::MaxColumnsInFile)
            << columns;
        kem::RefPtr<WebDocument> loaded;
        Table* table = readBackTable(bytes, loaded);
        ASSERT_NE(table, nullptr) << columns;
        EXPECT_EQ(table->getColumnCount(), Table::MaxColumnsInFile) << columns;
    }
}

TEST_F(TableTest, RowsAndSpansBeyondTheLimitsReadBackAsADamagedFile)
{
    struct SCase
    {
        const char16_t* key;
        s32 value;
        bool damaged;
    } cases[] = {
        {u"RowNumber", 1000000000, true},
        {u"RowNumber", Table::MaxRowsInFile, true},
        {u"RowNumber", -1, true},
        {u"RowNumber", 1, false},
        {u"ColSpan", Table::MaxColumnsInFile + 1, true},
        {u"ColSpan", 0, true},
        {u"ColSpan", Table::MaxColumnsInFile, false},
        {u"RowSpan", Table::MaxRowsInFile + 1, true},
        {u"RowSpan", 0x7fffffff, true},
        {u"RowSpan", Table::MaxRowsInFile, false},
    };
    for (const SCase& c : cases)
    {
        const std::string name =
            std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key)) + " " + std::to_string(c.value);
        STableSite t(2, 2);
        // Spans are stored only above 1.
        t.cell(0)->setColSpan(2, nullptr);
        t.cell(0)->setRowSpan(2, nullptr);
        const projectfile::Bytes bytes = projectfile::withIntAttribute(savedSite(*t.site.site), c.key, c.value);
        ASSERT_FALSE(bytes.empty()) << name;
        // Told before any layout: an unbounded row would end the program
        // there.
        ProjectFile::ELoadResult result{};
        ASSERT_EQ(projectfile::loadDocument(bytes, &result)->wasLastLoadDamaged(), c.damaged) << name;
        ASSERT_EQ(result, ProjectFile::ELR_LOADED) << name;
        kem::RefPtr<WebDocument> loaded;
        Table* table = readBackTable(bytes, loaded);
        ASSERT_NE(table, nullptr) << name;
        ASSERT_EQ(table->getChildren().size(), 4u) << name;
        auto* first = static_cast<Cell*>(*table->getChildren().begin());
        if (c.damaged)
        {
            // The refused value leaves the cell as the table made it.
            EXPECT_EQ(first->getRowNumber(), 0) << name;
            EXPECT_EQ(first->getColSpan(), std::u16string(c.key) == u"ColSpan" ? 1 : 2) << name;
            EXPECT_EQ(first->getRowSpan(), std::u16string(c.key) == u"RowSpan" ? 1 : 2) << name;
        }
        EXPECT_LE(table->getRowCount(), Table::MaxRowsInFile) << name;
    }
}

// Spans the editor makes across a table as wide as it makes one come back
// whole: nothing is cut, no covered cell shows again.
TEST_F(TableTest, SpansTheEditorMakesComeBackWhole)
{
    STableSite t(Table::MaxColumns - 5, 2);
    t.layOut();
    for (int i = 0; i < 5; ++i)
        t.table.insertColumnRight(t.cell(0), nullptr);
    t.layOut();
    ASSERT_EQ(t.table.getColumnCount(), Table::MaxColumns);
    ASSERT_EQ(t.table.mergeCells({t.cell(0), t.cell(Table::MaxColumns - 1)}, nullptr), t.cell(0));
    t.layOut();
    const std::string pattern = t.pattern();
    ASSERT_EQ(t.cell(0)->getColSpan(), Table::MaxColumns);

    const projectfile::Bytes saved = savedSite(*t.site.site);
    kem::RefPtr<WebDocument> loaded;
    Table* table = readBackTable(saved, loaded);
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(loaded->wasLastLoadDamaged());
    EXPECT_EQ(static_cast<Cell*>(*table->getChildren().begin())->getColSpan(), Table::MaxColumns);
    EXPECT_EQ(patternOf(*table), pattern);
    EXPECT_TRUE(savedSite(*loaded) == saved);
}

// Earlier versions let a table grow past what the editor makes now: their
// projects open whole, not as damaged files, and such a table grows no
// further on the side that is past the limit.
TEST_F(TableTest, ATableLargerThanTheEditorMakesReadsBackWhole)
{
    const struct
    {
        s32 columns, rows;
        bool (Table::*refused)(Cell*, UndoManager*);
    } cases[] = {
        {Table::MaxColumns + 20, 2, &Table::insertColumnRight},
        {2, Table::MaxRows + 50, &Table::insertRowBelow},
    };
    for (const auto& c : cases)
    {
        STableSite t(c.columns, c.rows);
        t.cell(0)->setColSpan(c.columns, nullptr);
        t.layOut();
        const std::string pattern = t.pattern();
        const projectfile::Bytes saved = savedSite(*t.site.site);
        kem::RefPtr<WebDocument> loaded;
        Table* table = readBackTable(saved, loaded);
        ASSERT_NE(table, nullptr) << c.columns << " x " << c.rows;
        EXPECT_FALSE(loaded->wasLastLoadDamaged()) << c.columns << " x " << c.rows;
        EXPECT_EQ(table->getColumnCount(), c.columns);
        EXPECT_EQ(table->getRowCount(), c.rows);
        EXPECT_EQ(patternOf(*table), pattern);
        EXPECT_FALSE((table->*c.refused)(static_cast<Cell*>(*table->getChildren().begin()), nullptr));
        EXPECT_EQ(table->getColumnCount() * table->getRowCount(), c.columns * c.rows);
    }
}

// Insert Row and Insert Column (and the splits that insert one) stop at the
// limits of what the editor makes, which every file may hold.
TEST_F(TableTest, InsertingStopsAtTheTableLimits)
{
    using Edit = void (Table::*)(Cell*, UndoManager*);
    const struct
    {
        const char* name;
        s32 columns, rows;
        // What the full side refuses, then an insert on the other side.
        bool (Table::*insert)(Cell*, UndoManager*);
        Edit split;
        bool (Table::*other)(Cell*, UndoManager*);
    } cases[] = {
        {"full of columns", Table::MaxColumns, 1, &Table::insertColumnLeft, &Table::splitCellVertically,
         &Table::insertRowBelow},
        {"full of rows", 1, Table::MaxRows, &Table::insertRowAbove, &Table::splitCellHorizontally,
         &Table::insertColumnRight},
    };
    for (const auto& c : cases)
    {
        STableSite t(c.columns, c.rows);
        (t.table.*c.insert)(t.cell(0), nullptr);
        (t.table.*c.split)(t.cell(0), nullptr);
        EXPECT_EQ(t.table.getColumnCount(), c.columns) << c.name;
        EXPECT_EQ(t.table.getRowCount(), c.rows) << c.name;
        EXPECT_EQ(t.pattern().find('x'), std::string::npos) << c.name;
        (t.table.*c.other)(t.cell(0), nullptr);
        EXPECT_EQ(t.table.getColumnCount() * t.table.getRowCount(), 2 * c.columns * c.rows) << c.name;
    }
}

// A merge across a slot another cell's span covers: the grid gives the
// slot to the merged cell, and undo and redo bring back exactly the table
// before and after, with layouts in between.
TEST_F(TableTest, MergeAcrossAnotherSpanUndoesAndRedoesExactly)
{
    STableSite t(3, 3);
    t.cell(1)->setRowSpan(2, nullptr);
    t.layOut();
    ASSERT_EQ(t.pattern(), "A 1x2 A|A . A|A A A");
    const auto before = projectfile::savedBytes(&t.table);
    UndoManager* undo = UndoManager::get(true);
    {
        UndoManager::ScopedUndoStep step(undo);
        ASSERT_EQ(t.table.mergeCells({t.cell(3), t.cell(5)}, undo), t.cell(3));
    }
    t.layOut();
    EXPECT_EQ(t.pattern(), "A A A|3x1 . .|A A A");
    const auto after = projectfile::savedBytes(&t.table);
    t.layOut();
    EXPECT_TRUE(projectfile::savedBytes(&t.table) == after);
    ASSERT_EQ(undo->getUndoSteps().size(), 1u);
    undo->undo();
    t.layOut();
    EXPECT_TRUE(projectfile::savedBytes(&t.table) == before);
    EXPECT_EQ(t.pattern(), "A 1x2 A|A . A|A A A");
    undo->redo();
    t.layOut();
    EXPECT_TRUE(projectfile::savedBytes(&t.table) == after);
    EXPECT_EQ(t.pattern(), "A A A|3x1 . .|A A A");
}

TEST_F(TableTest, PastedCellsBecomeNewRows)
{
    const struct
    {
        s32 columns, rows, pasted;
        std::vector<s32> rowsOfPasted;
    } cases[] = {{2, 2, 3, {2, 2, 3}}, {3, 1, 3, {1, 1, 1}}, {0, 0, 3, {0, 0, 0}}};
    for (const auto& c : cases)
    {
        STableSite t(c.columns, c.rows);
        WebElementList pasted;
        for (s32 i = 0; i < c.pasted; ++i)
        {
            auto* cell = new Cell(&t.table, nullptr);
            cell->setSizePercentX(0.5f, nullptr);
            pasted.push_back(cell);
            cell->drop();
        }
        t.table.onChildrenPasted(pasted, nullptr);
        size_t n = 0;
        for (WebHierarchicalElement* element : pasted)
            EXPECT_EQ(static_cast<Cell*>(element)->getRowNumber(), c.rowsOfPasted[n++]) << c.columns;
    }
}

// Cells pasted past the most rows a table holds leave it again, so the
// table reads back whole.
TEST_F(TableTest, PastedCellsStopAtTheTableLimit)
{
    STableSite t(2, Table::MaxRows - 1);
    WebElementList pasted;
    for (s32 i = 0; i < 5; ++i)
    {
        auto* cell = new Cell(&t.table, nullptr);
        pasted.push_back(cell);
        cell->drop();
    }
    kem::RefPtr<WebHierarchicalElement> keep[5];
    s32 i = 0;
    for (WebHierarchicalElement* element : pasted)
        keep[i++] = kem::RefPtr<WebHierarchicalElement>::share(element);
    t.table.onChildrenPasted(pasted, nullptr);
    s32 stayed = 0;
    for (const auto& element : keep)
        stayed += element->getParent() == &t.table ? 1 : 0;
    EXPECT_EQ(stayed, 2);
    EXPECT_EQ(t.table.getRowCount(), Table::MaxRows);
    kem::RefPtr<WebDocument> loaded;
    Table* table = readBackTable(savedSite(*t.site.site), loaded);
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(loaded->wasLastLoadDamaged());
    EXPECT_EQ(table->getRowCount(), Table::MaxRows);
}

// Pasted rows are as high as the rows they copy, the last one too: the
// table grows by their heights and the rows it had keep theirs. Cells that
// bring no share of their own get an average row's. The table as the
// program's user makes it: 4 rows, one inserted below them, then the fourth
// copied.
TEST_F(TableTest, PastedRowIsAsHighAsTheRowItCopies)
{
    const struct
    {
        const char* name;
        bool copies;
    } cases[] = {{"copies of the fourth row", true}, {"new cells without shares", false}};
    for (const auto& c : cases)
    {
        STableSite t(3, 4);
        t.layOut();
        t.table.insertRowBelow(t.cell(10), nullptr);
        t.layOut();
        const std::vector<s32> before = t.table.getRowHeights();
        const s32 tableHeight = t.table.getSize().Height;
        const s32 cellHeight = t.cell(9)->getLayoutSize().Height;
        UndoManager* undo = UndoManager::get(true);
        {
            UndoManager::ScopedUndoStep step(undo);
            if (c.copies)
                pasteCopiesOf(t, {9, 10, 11}, undo);
            else
            {
                WebElementList pasted;
                for (s32 i = 0; i < 3; ++i)
                {
                    auto* cell = new Cell(&t.table, undo);
                    pasted.push_back(cell);
                    cell->drop();
                }
                t.table.onChildrenPasted(pasted, undo);
            }
        }
        t.layOut();
        ASSERT_EQ(t.table.getRowHeights().size(), 6u) << c.name;
        for (size_t row = 0; row < before.size(); ++row)
            EXPECT_EQ(t.table.getRowHeights()[row], before[row]) << c.name << ", row " << row;
        EXPECT_EQ(t.table.getSize().Height, tableHeight + before[3]) << c.name;
        for (size_t i = 15; i < 18; ++i)
            EXPECT_GE(t.cell(i)->getLayoutSize().Height, cellHeight) << c.name << ", pasted cell " << i;
        EXPECT_NEAR(rowShareSum(t), 1.0f, 1e-5f) << c.name;
        undo->undo();
        t.layOut();
        EXPECT_EQ(t.table.getRowHeights(), before) << c.name;
        EXPECT_EQ(t.table.getSize().Height, tableHeight) << c.name;
        UndoManager::destroyInstance();
    }
}

TEST_F(TableTest, DraggingTheFirstColumnSeparatorToTheMiddleHalvesTheColumn)
{
    STableSite t(2, 1);
    t.layOut();
    const kem::core::recti box = t.table.getLayoutRect();
    const s32 first = t.table.getColumnWidths()[0];
    const s32 separatorX = box.x1 + first;
    WebDocumentNode::STableSeparatorHit hit;
    ASSERT_TRUE(t.table.hitTestTableSeparator(separatorX, box.y1 + 10, hit));
    EXPECT_EQ(hit.kind, 2);
    EXPECT_TRUE(hit.isColumn);
    EXPECT_EQ(hit.separatorId, 0);
    // Inside the border, the spacing and 10 pixels of the first column.
    EXPECT_EQ(hit.dragRange.x1, box.x1 + 12);
    EXPECT_FALSE(t.table.hitTestTableSeparator(box.x1 + 20, box.y1 + 10, hit));
    UndoManager* undo = UndoManager::get(true);
    {
        UndoManager::ScopedUndoStep step(undo);
        ASSERT_TRUE(t.table.dragTableSeparator(box.x1 + first / 2, box.y1 + 10, hit.separatorId, undo));
    }
    // The pointer's distance from the table's left edge (49) and the rest of
    // what the two columns' shares give them of the inner 197 pixels (99 +
    // 99 - 49, each rounded on its own; the layout's last column keeps 98),
    // each of the table's whole width (200), then brought to a sum of 1:
    // stored as they come, not rounded to whole percents.
    ASSERT_EQ(box.getWidth(), 200);
    ASSERT_EQ(t.table.getColumnWidths(), (std::vector<s32>{99, 98}));
    EXPECT_NEAR(t.cell(0)->getSizePercentX(), 49.0f / 198.0f, 1e-6f);
    EXPECT_NEAR(t.cell(1)->getSizePercentX(), 149.0f / 198.0f, 1e-6f);
    undo->undo();
    EXPECT_FLOAT_EQ(t.cell(0)->getSizePercentX(), 0.5f);
}

// A separator let go at a point of its range: the two columns (rows) it
// parts take the pointer's distance from the table's outer edge and the rest
// of the two, each of the table's whole width (height), then every share is
// brought to a sum of 1; the fractions are stored as they come. Undo puts
// them back.
TEST_F(TableTest, DraggedSeparatorStoresTheFractionsOfTheTablesSize)
{
    const struct
    {
        const char* name;
        s32 columns, rows, width, height;
        // The columns' widths (rows' heights) the layout gives.
        std::vector<s32> laidOut;
        bool column;
        s32 separator, letGo;
        std::vector<f32> shares;
    } cases[] = {
        // 51 / 300 and 147 / 300 beside 1/3, divided by their sum 0.99333.
        {"three columns 300 wide", 3, 1, 300, 30, {99, 99, 99}, true, 1, 150, {0.3355705f, 0.1711409f, 0.4932886f}},
        // 20 / 150 and 78 / 150 above 1/3, divided by their sum 0.98667.
        {"three rows 150 high", 1, 3, 100, 150, {49, 49, 49}, false, 0, 20, {0.1351351f, 0.5270270f, 0.3378378f}},
    };
    for (const auto& c : cases)
    {
        STableSite t(c.columns, c.rows);
        t.table.setSize(c.width, c.height, nullptr);
        t.layOut();
        ASSERT_EQ(c.column ? t.table.getColumnWidths() : t.table.getRowHeights(), c.laidOut) << c.name;
        const kem::core::recti box = t.table.getLayoutRect();
        UndoManager* undo = UndoManager::get(true);
        {
            UndoManager::ScopedUndoStep step(undo);
            ASSERT_TRUE(t.table.dragTableSeparator(box.x1 + c.letGo, box.y1 + c.letGo,
                                                   c.column ? c.separator : 1000000 + c.separator, undo))
                << c.name;
        }
        std::vector<f32> shares;
        for (const Cell* cell : t.cells())
            shares.push_back(c.column ? cell->getSizePercentX() : cell->getSizePercentY());
        ASSERT_EQ(shares.size(), c.shares.size()) << c.name;
        for (size_t i = 0; i < shares.size(); ++i)
            EXPECT_NEAR(shares[i], c.shares[i], 1e-5f) << c.name << ", cell " << i;
        undo->undo();
        for (const Cell* cell : t.cells())
            EXPECT_FLOAT_EQ(c.column ? cell->getSizePercentX() : cell->getSizePercentY(),
                            1.0f / static_cast<f32>(c.column ? c.columns : c.rows))
                << c.name;
        UndoManager::destroyInstance();
    }
}

TEST_F(TableTest, RowSeparatorIsFoundBelowTheColumnOnes)
{
    STableSite t(2, 2);
    t.layOut();
    const kem::core::recti box = t.table.getLayoutRect();
    WebDocumentNode::STableSeparatorHit hit;
    ASSERT_TRUE(t.table.hitTestTableSeparator(box.x1 + 20, box.y1 + t.table.getRowHeights()[0], hit));
    EXPECT_EQ(hit.kind, 1);
    EXPECT_EQ(hit.separatorId, 1000000);
    EXPECT_TRUE(t.table.dragTableSeparator(0, box.y1 + 20, hit.separatorId, nullptr));
    EXPECT_NEAR(t.cell(0)->getSizePercentY() + t.cell(2)->getSizePercentY(), 1.0f, 1e-5f);
}

TEST_F(TableTest, TableWithoutSizeRefusesTheDrag)
{
    STableSite t(2, 2);
    EXPECT_FALSE(t.table.dragTableSeparator(10, 10, 0, nullptr));
    EXPECT_FALSE(t.table.dragTableSeparator(10, 10, 1000000, nullptr));
}

TEST_F(TableTest, BorderlessTableOutlinesItsCellsOnlyWhileSelected)
{
    STableSite t(2, 1);
    t.table.setBorderMode(WebDocumentNode::EBRD_NONE, nullptr);
    t.layOut();
    kem::test::RecordingRenderer renderer;
    const auto outlines = [&](WebHierarchicalElement* selected)
    {
        kem::render::ScopedRenderTarget target(&renderer, kem::test::RecordingRenderer::fakeContext(), 1.0f, 1.0f, 800,
                                               600, 0, 0, nullptr, selected);
        renderer.clearCalls();
        SDrawOptions options;
        t.table.draw(&renderer, options);
        size_t count = 0;
        for (const std::string& call : renderer.calls())
            count += call.rfind("drawRectOutline", 0) == 0 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(outlines(nullptr), 0u);
    EXPECT_EQ(outlines(t.cell(1)), 2u);
    EXPECT_EQ(outlines(&t.table), 2u);
}
} // namespace

namespace
{
TEST_F(TableTest, ACellLowerThanTheBordersGetsNoNegativeTdHeight)
{
    STableSite t(1, 1);
    t.table.setBorderWidth(30, nullptr);
    t.layOut();
    ASSERT_LT(t.cell(0)->getLayoutSize().Height, 60);
    const std::string html = elementtest::written(t.table, false).html;
    EXPECT_EQ(html.find("height: -"), std::string::npos) << html;
    EXPECT_NE(html.find("height: 0px;"), std::string::npos) << html;
}
} // namespace

namespace
{
// The page laid out, then drawn (the page or one of its elements) by the
// toolkit's renderer on a view of 400 x 200 pixels.
wxImage drawnWithTheToolkit(STableSite& t, WebDocumentNode& drawn)
{
    kem::render::WebRendererWxWidgets& renderer = elementtest::browserTestRenderer();
    {
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 400, 200);
        t.site.page->relayout(&renderer, true);
    }
    rendertest::Canvas canvas(400, 200);
    {
        kem::render::ScopedRenderTarget target(&renderer, canvas.context(), 1.0f, 1.0f, 400, 200, 0, 0, nullptr,
                                               nullptr);
        SDrawOptions options;
        drawn.draw(&renderer, options);
    }
    return canvas.finish();
}

// A word wider than its cell stops at the cell's edge on the canvas, as
// the published td with its hidden overflow shows it.
TEST_F(TableTest, CellTextWiderThanTheCellIsClippedToIt)
{
    STableSite t(2, 1);
    t.table.setBorderMode(WebDocumentNode::EBRD_NONE, nullptr);
    t.table.setSize(100, 30, nullptr);
    type(*t.cell(0), u"WWWWWWWWWWWWWWWWWWWW");
    const wxImage image = drawnWithTheToolkit(t, t.table);
    const kem::core::recti first = t.cell(0)->getLayoutRect();
    EXPECT_GT(rendertest::countInked(image, first.x1, first.y1, first.x2, first.y2), 20);
    EXPECT_EQ(rendertest::countInked(image, first.x2, 0, 400, 200), 0);
}

// On a coloured page the view shows the page's colour everywhere the table
// leaves free, its grid, and a coloured cell's own colour inside the cell.
TEST_F(TableTest, ATableOnAColouredPageShowsThePageColourAroundIt)
{
    STableSite t(2, 1);
    t.site.page->setBackgroundColor(0xff3366cc, nullptr);
    t.table.setSize(100, 30, nullptr);
    t.cell(1)->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    t.cell(1)->setBackgroundColor(0xffddee11, nullptr);
    const wxImage image = drawnWithTheToolkit(t, *t.site.page);
    const auto rgb = [&image](int x, int y)
    { return static_cast<kem::u32>(image.GetRed(x, y)) << 16 | image.GetGreen(x, y) << 8 | image.GetBlue(x, y); };
    const kem::core::recti tableBox = t.table.getLayoutRect();
    const kem::core::recti colouredCell = t.cell(1)->getLayoutRect();
    const kem::core::recti plainCell = t.cell(0)->getLayoutRect();
    EXPECT_EQ(rgb(tableBox.x2 + 20, 100), 0x3366ccu);
    EXPECT_EQ(rgb(399, 199), 0x3366ccu);
    EXPECT_EQ(rgb((plainCell.x1 + plainCell.x2) / 2, (plainCell.y1 + plainCell.y2) / 2), 0x3366ccu);
    EXPECT_EQ(rgb((colouredCell.x1 + colouredCell.x2) / 2, (colouredCell.y1 + colouredCell.y2) / 2), 0xddee11u);
    EXPECT_NE(rgb(tableBox.x1, (tableBox.y1 + tableBox.y2) / 2), 0x3366ccu) << "the grid";
}
} // namespace

} // namespace webdocumentnodetabletest
