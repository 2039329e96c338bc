// A table in the running program, made and edited as a user does it: its
// palette tool and the rows/columns question insert it, text is typed into a
// cell, two cells chosen with the mouse are merged from the Edit menu, a
// column separator is dragged, a row is inserted, cells are copied and
// pasted, and a table property is typed into the Properties pane; every one
// of those is undone and redone as one step. The project is saved with
// Ctrl+S and opened again, then published and opened in Chromium, where
// every cell lies where the canvas draws it. Screenshots of each stage go to
// the test results (and, with QF_SHOTS_DIR set, there too, with a caption
// each in captions.txt).

#include "StartedProgram.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "elements/table/WebDocumentNodeTable.h"
#include "elements/table/WebDocumentNodeTableCell.h"
#include "model/page/Diagram.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/site/WebDocument.h"
#include "model/tree/UndoManager.h"
#include "support/HeadlessChromium.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <thread>

namespace tableinprogramtest
{
namespace
{
using namespace startedtest;

constexpr kem::u32 markerColour = 0xffc83296;
const wxPoint markerAt(20, 10);
// Where the table is inserted, on the page.
const wxPoint tableAt(40, 60);
// The table's and its cells' outlines (the table's border colour).
constexpr unsigned long outlineColour = 0x8c8c8c;

// A cell as a picture shows it: the area its outline encloses, and whether
// anything is written in it.
struct SCellShown
{
    wxRect box;
    bool inked = false;

    bool operator==(const SCellShown&) const = default;
};

std::string describe(const std::vector<SCellShown>& cells)
{
    std::ostringstream out;
    for (const SCellShown& cell : cells)
        out << "(" << cell.box.x << "," << cell.box.y << " " << cell.box.width << "x" << cell.box.height
            << (cell.inked ? " text" : "") << ") ";
    return out.str();
}

// The cells drawn inside area of the picture, relative to origin, row by
// row: the areas that the outline colour closes in, filled all through with
// other colours (the gaps between neighbouring outlines are thin and not
// filled), at least 5 pixels each way.
std::vector<SCellShown> cellsDrawn(const wxImage& shot, wxRect area, wxPoint origin)
{
    std::vector<SCellShown> cells;
    if (!shot.IsOk())
        return cells;
    const wxRect table = boundsOf(shot, outlineColour, area);
    if (table.IsEmpty())
        return cells;
    const auto wall = [&](int x, int y)
    {
        return shot.GetRed(x, y) == ((outlineColour >> 16) & 0xff) &&
               shot.GetGreen(x, y) == ((outlineColour >> 8) & 0xff) && shot.GetBlue(x, y) == (outlineColour & 0xff);
    };
    const auto dark = [&](int x, int y)
    { return shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y) < 3 * 110; };
    std::vector<char> seen(static_cast<size_t>(table.width * table.height));
    const auto index = [&](int x, int y) { return static_cast<size_t>((y - table.y) * table.width + (x - table.x)); };
    for (int y = table.y; y <= table.GetBottom(); ++y)
        for (int x = table.x; x <= table.GetRight(); ++x)
        {
            if (seen[index(x, y)] || wall(x, y))
                continue;
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen[index(x, y)] = 1;
            long area = 0;
            bool inked = false;
            int x1 = x, y1 = y, x2 = x, y2 = y;
            while (!todo.empty())
            {
                const auto [px, py] = todo.back();
                todo.pop_back();
                ++area;
                inked = inked || dark(px, py);
                x1 = std::min(x1, px);
                y1 = std::min(y1, py);
                x2 = std::max(x2, px);
                y2 = std::max(y2, py);
                for (const auto& [nx, ny] : {std::pair{px + 1, py}, std::pair{px - 1, py}, std::pair{px, py + 1},
                                             std::pair{px, py - 1}})
                    if (table.Contains(nx, ny) && !seen[index(nx, ny)] && !wall(nx, ny))
                    {
                        seen[index(nx, ny)] = 1;
                        todo.emplace_back(nx, ny);
                    }
            }
            const long box = static_cast<long>(x2 - x1 + 1) * (y2 - y1 + 1);
            if (x2 - x1 >= 4 && y2 - y1 >= 4 && area * 10 >= box * 8)
                cells.push_back({wxRect(wxPoint(x1, y1) - origin, wxPoint(x2, y2) - origin), inked});
        }
    std::sort(cells.begin(), cells.end(), [](const SCellShown& a, const SCellShown& b)
              { return a.box.y != b.box.y ? a.box.y < b.box.y : a.box.x < b.box.x; });
    return cells;
}

// The distinct values of a side of the cells (their tops, their lefts).
std::vector<int> distinct(const std::vector<SCellShown>& cells, int wxRect::*side)
{
    std::vector<int> values;
    for (const SCellShown& cell : cells)
        values.push_back(cell.box.*side);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

class TableInProgram : public StartedProgram
{
protected:
    TableInProgram()
    {
        registerModelElementTypes();
        registerPageElementTypes();
    }
    ~TableInProgram() override { UndoManager::destroyInstance(); }

    // A page named index.html with a marker box that shows where the page
    // lies on the screen and in the browser; with columns and rows, a table
    // of that many empty cells at tableAt too.
    void saveProject(int columns = 0, int rows = 0)
    {
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        auto* page = static_cast<Diagram*>(project->addPage(nullptr, nullptr, false));
        page->setName(u"index.html");
        page->setTitle(u"Table");
        addColouredBox(page, markerAt.x, markerAt.y, 60, 20, markerColour);
        if (columns > 0 && rows > 0)
        {
            auto* table = static_cast<WebDocumentNodeTable*>(createElementByType(ElementType::Table, page, nullptr));
            table->drop();
            table->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
            table->setPosition(tableAt.x, tableAt.y, nullptr);
            table->createCells(columns, rows);
        }
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(Path.c_str()), 0));
        UndoManager::destroyInstance();
    }

    // The program started on the project at Path; Main and Page once the
    // page shows.
    void startAndFindPage()
    {
        start({Path}, {"QF_NO_SPLASH_WAIT=1"});
        Main = waitForMainWindow();
        ASSERT_NE(Main, None) << readFile(ErrorLog);
        const std::optional<wxRect> marker = waitForBox(Main, markerColour, 60, 20);
        ASSERT_TRUE(marker) << "the page is not on the screen";
        Page = marker->GetTopLeft() - markerAt;
    }

    // Kept among the test's results and, with QF_SHOTS_DIR set, there with
    // its caption.
    void keep(const wxImage& shot, const std::string& name, const std::string& caption)
    {
        save(shot, name);
        if (const char* shots = std::getenv("QF_SHOTS_DIR"))
        {
            shot.SaveFile(wxString::FromUTF8(std::string(shots) + "/" + name), wxBITMAP_TYPE_PNG);
            std::ofstream(std::string(shots) + "/captions.txt", std::ios::app) << name << ": " << caption << "\n";
        }
    }

    // The part of the canvas the table may take.
    wxRect tableArea() const { return wxRect(Page + tableAt - wxPoint(10, 10), wxSize(560, 330)); }

    std::vector<SCellShown> cellsOnCanvas() { return cellsDrawn(Shot = X.capture(Main), tableArea(), Page); }

    // Waits until the canvas shows cells that check accepts, and holds them
    // for a moment (a repaint may come in parts); the cells it last showed.
    std::vector<SCellShown> waitForCells(const std::function<bool(const std::vector<SCellShown>&)>& check)
    {
        std::vector<SCellShown> cells;
        std::vector<SCellShown> previous;
        bool first = true;
        waitFor(
            [&]
            {
                previous = cells;
                cells = cellsOnCanvas();
                const bool settled = !first && previous == cells;
                first = false;
                return settled && check(cells);
            },
            stepTimeLimit, std::chrono::milliseconds(150));
        return cells;
    }
    std::vector<SCellShown> waitForCells(const std::vector<SCellShown>& wanted)
    {
        return waitForCells([&](const std::vector<SCellShown>& cells) { return cells == wanted; });
    }

    // Ctrl+Z shows the cells as before the action, Ctrl+Y as after it.
    void expectUndoAndRedoOneStep(const std::vector<SCellShown>& before, const std::vector<SCellShown>& after,
                                  const std::string& action)
    {
        X.typeKeys({XK_Control_L}, XK_z);
        clickBesideTheTable();
        EXPECT_EQ(describe(waitForCells(before)), describe(before)) << "Ctrl+Z after " << action;
        keep(Shot, "table-" + action + "-undone.png", action + " undone with one Ctrl+Z");
        X.typeKeys({XK_Control_L}, XK_y);
        clickBesideTheTable();
        EXPECT_EQ(describe(waitForCells(after)), describe(after)) << "Ctrl+Y after " << action;
        keep(Shot, "table-" + action + "-redone.png", action + " redone with one Ctrl+Y");
    }

    // A click on the page below the table: nothing of the table stays
    // selected, so that no handle or selection frame covers its outlines.
    // Selecting records nothing.
    void clickBesideTheTable() { X.click(Main, Page.x + 450, Page.y + 380); }

    wxPoint screenPoint(wxPoint onPage) const { return Page + onPage; }
    wxPoint middleOf(const SCellShown& cell) const
    {
        return screenPoint(wxPoint(cell.box.x + cell.box.width / 2, cell.box.y + cell.box.height / 2));
    }

    void moveTo(wxPoint at)
    {
        XWarpPointer(X.get(), None, Main, 0, 0, 0, 0, at.x, at.y);
        XSync(X.get(), False);
    }
    void button(int number, bool down)
    {
        XTestFakeButtonEvent(X.get(), number, down ? True : False, CurrentTime);
        XSync(X.get(), False);
    }
    void clickWithControl(wxPoint at)
    {
        moveTo(at);
        XTestFakeKeyEvent(X.get(), XKeysymToKeycode(X.get(), XK_Control_L), True, CurrentTime);
        button(1, true);
        button(1, false);
        XTestFakeKeyEvent(X.get(), XKeysymToKeycode(X.get(), XK_Control_L), False, CurrentTime);
        XSync(X.get(), False);
    }

    // Edit > Table, then the table command that many rows down its submenu,
    // kept in a picture of the screen as name. "Edit" has no mnemonic: the
    // keyboard opens File and goes right to Edit, which opens on Undo; Redo,
    // with nothing to redo, is left out.
    void tableCommandFromEditMenu(int row, const std::string& name, const std::string& caption)
    {
        const Window root = DefaultRootWindow(X.get());
        const wxImage closed = X.capture(root);
        X.focus(Main);
        X.typeKeys({XK_Alt_L}, XK_f);
        X.typeKeys({}, XK_Right);
        X.typeKeys({}, XK_Down);
        X.typeKeys({}, XK_Down);
        X.typeKeys({}, XK_Right);
        for (int i = 0; i < row; ++i)
            X.typeKeys({}, XK_Down);
        // Shown once the screen holds still but for the blinking caret.
        wxImage open;
        EXPECT_TRUE(waitFor(
            [&]
            {
                const wxImage previous = open;
                open = X.capture(root);
                return differingPixels(open, closed) > 2000 && differingPixels(previous, open) <= 2 * 2 * 30;
            },
            stepTimeLimit, std::chrono::milliseconds(300)))
            << "the menu does not open";
        keep(open, name, caption);
        X.typeKeys({}, XK_Return);
    }

    // The table of the project saved at Path: its rows and columns, then the
    // text of each cell that has one, with its spans when it spans.
    std::string savedTable() const
    {
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        if (project->loadFromFile(kem::core::utf8ToWide(Path.c_str())) != ProjectFile::ELR_LOADED)
            return "not loaded";
        auto* table = static_cast<WebDocumentNodeTable*>(project->findFirstOfType(ElementType::Table, true));
        if (!table)
            return "no table";
        std::string listed = std::to_string(table->getRowCount()) + " rows of " +
                             std::to_string(table->getColumnCount()) + " columns, spacing " +
                             std::to_string(table->getCellSpacing()) + ";";
        for (WebHierarchicalElement* child : table->getChildren())
        {
            auto* cell = static_cast<WebDocumentNodeTableCell*>(child);
            const kem::core::stringw text = cell->getText();
            if (text.empty())
                continue;
            listed += std::string(listed.back() == ';' ? " " : ", ") + kem::core::wideToUtf8(text).c_str();
            if (cell->getColSpan() > 1 || cell->getRowSpan() > 1)
                listed += " " + std::to_string(cell->getColSpan()) + "x" + std::to_string(cell->getRowSpan());
        }
        UndoManager::destroyInstance();
        return listed;
    }

    std::string Path;
    Window Main = None;
    wxPoint Page;
    wxImage Shot;
};
} // namespace

TEST_F(TableInProgram, InsertedEditedUndoneSavedReopenedAndPublishedAsTheCanvasDrawsIt)
{
    Path = (Home / "table.qfdd").string();
    saveProject();
    ASSERT_NO_FATAL_FAILURE(startAndFindPage());

    // The palette's table tool, a click on the page, and the question
    // answered with 4 rows and 3 columns.
    Shot = X.capture(Main);
    keep(Shot, "table-0-started.png", "the program started with a page that holds only a marker box");
    const std::optional<wxPoint> tool = paletteRowOf(Shot, ElementType::Table);
    ASSERT_TRUE(tool) << "no table tool in the palette";
    X.click(Main, tool->x, tool->y);
    X.click(Main, Page.x + tableAt.x, Page.y + tableAt.y);
    const Window question = waitForDialog("Create Table");
    ASSERT_NE(question, None) << "the table tool asks nothing";
    X.typeText("4");
    X.typeKeys({}, XK_Tab);
    X.typeText("3");
    keep(X.capture(question), "table-1-question.png", "the table tool's question answered with 4 rows and 3 columns");
    X.typeKeys({}, XK_Return);
    ASSERT_TRUE(waitUntilDialogGone("Create Table"));
    clickBesideTheTable();
    const std::vector<SCellShown> inserted =
        waitForCells([](const std::vector<SCellShown>& cells) { return cells.size() == 12; });
    keep(Shot, "table-1-inserted.png", "a table of 4 rows and 3 columns where the page was clicked");
    ASSERT_EQ(inserted.size(), 12u) << describe(inserted);
    EXPECT_EQ(distinct(inserted, &wxRect::y).size(), 4u) << describe(inserted);
    EXPECT_EQ(distinct(inserted, &wxRect::x).size(), 3u) << describe(inserted);
    expectUndoAndRedoOneStep({}, inserted, "insertion");

    // Words typed into the first cell and into the first of the last row.
    X.click(Main, middleOf(inserted[0]).x, middleOf(inserted[0]).y);
    X.typeText("Alpha");
    std::vector<SCellShown> typed = inserted;
    typed[0].inked = true;
    clickBesideTheTable();
    EXPECT_EQ(describe(waitForCells(typed)), describe(typed)) << "the typed word does not show";
    expectUndoAndRedoOneStep(inserted, typed, "typing");
    X.click(Main, middleOf(inserted[9]).x, middleOf(inserted[9]).y);
    X.typeText("Bravo");
    std::vector<SCellShown> typedTwice = typed;
    typedTwice[9].inked = true;
    clickBesideTheTable();
    EXPECT_EQ(describe(waitForCells(typedTwice)), describe(typedTwice)) << "the typed word does not show";
    keep(Shot, "table-2-typed.png", "\"Alpha\" typed into the first cell, \"Bravo\" into the first of the last row");

    // The first cell clicked and the middle one Ctrl+clicked, then Edit >
    // Table > Merge cells: one cell over two rows and two columns.
    X.click(Main, middleOf(inserted[0]).x, middleOf(inserted[0]).y);
    clickWithControl(middleOf(inserted[4]));
    tableCommandFromEditMenu(9, "table-3-merge-menu.png", "Edit > Table > Merge cells, with two cells chosen");
    std::vector<SCellShown> merged = typedTwice;
    merged[0].box = wxRect(inserted[0].box.GetTopLeft(), inserted[4].box.GetBottomRight());
    merged.erase(merged.begin() + 4);
    merged.erase(merged.begin() + 3);
    merged.erase(merged.begin() + 1);
    clickBesideTheTable();
    EXPECT_EQ(describe(waitForCells(merged)), describe(merged)) << "the cells are not merged";
    keep(Shot, "table-3-merged.png",
         "the first cell clicked, the middle one Ctrl+clicked, Edit > Table > Merge cells: one cell over two rows "
         "and two columns");
    expectUndoAndRedoOneStep(typedTwice, merged, "merge");

    // The separator between the second and third columns dragged 30 pixels
    // right in the last row: the second column wider, the third narrower.
    const std::vector<int> lefts = distinct(merged, &wxRect::x);
    ASSERT_EQ(lefts.size(), 3u);
    const SCellShown& lastRowMiddle = merged[merged.size() - 2];
    const wxPoint separator = screenPoint(wxPoint(lefts[2] - 2, lastRowMiddle.box.y + lastRowMiddle.box.height / 2));
    // The canvas offers the separators of the table whose cell is selected.
    X.click(Main, middleOf(lastRowMiddle).x, middleOf(lastRowMiddle).y);
    moveTo(separator);
    button(1, true);
    for (int step = 1; step <= 6; ++step)
        moveTo(separator + wxPoint(5 * step, 0));
    button(1, false);
    clickBesideTheTable();
    // The separator lands within 2 pixels of where the mouse let go: the
    // new shares are taken of the table's whole width, and the columns share
    // its inner width, rounded.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    const std::vector<SCellShown> dragged = waitForCells(
        [&](const std::vector<SCellShown>& cells)
        { return cells.size() == merged.size() && near(distinct(cells, &wxRect::x)[2], lefts[2] + 30); });
    keep(Shot, "table-4-separator-dragged.png",
         "the separator between the second and third columns dragged 30 pixels right with the mouse");
    ASSERT_EQ(dragged.size(), merged.size()) << describe(dragged);
    for (size_t i = 0; i < merged.size(); ++i)
    {
        const bool third = merged[i].box.x == lefts[2];
        const bool second = merged[i].box.GetRight() + 5 >= lefts[2] && !third;
        EXPECT_TRUE(near(dragged[i].box.x, merged[i].box.x + (third ? 30 : 0)) &&
                    near(dragged[i].box.GetRight(), merged[i].box.GetRight() + (second ? 30 : 0)) &&
                    dragged[i].box.y == merged[i].box.y && dragged[i].box.height == merged[i].box.height)
            << "cell " << i << ": " << describe({dragged[i]}) << " after " << describe({merged[i]});
    }
    expectUndoAndRedoOneStep(merged, dragged, "separator-drag");

    // The last row's middle cell clicked, then Edit > Table > Insert Row
    // Below: a fifth row of three empty cells.
    const SCellShown& lastMiddle = dragged[dragged.size() - 2];
    X.click(Main, middleOf(lastMiddle).x, middleOf(lastMiddle).y);
    tableCommandFromEditMenu(1, "table-5-row-menu.png", "Edit > Table > Insert Row Below");
    clickBesideTheTable();
    const std::vector<SCellShown> withRow = waitForCells([&](const std::vector<SCellShown>& cells)
                                                         { return cells.size() == dragged.size() + 3; });
    keep(Shot, "table-5-row-inserted.png", "the last row's middle cell clicked, Edit > Table > Insert Row Below");
    ASSERT_EQ(withRow.size(), dragged.size() + 3) << describe(withRow);
    EXPECT_EQ(distinct(withRow, &wxRect::y).size(), 5u) << describe(withRow);
    expectUndoAndRedoOneStep(dragged, withRow, "row-insertion");

    // The fourth row's three cells chosen with clicks, copied with Ctrl+C
    // and pasted with Ctrl+V: a sixth row with "Bravo" in its first cell.
    const size_t fourthRow = withRow.size() - 6;
    X.click(Main, middleOf(withRow[fourthRow]).x, middleOf(withRow[fourthRow]).y);
    clickWithControl(middleOf(withRow[fourthRow + 1]));
    clickWithControl(middleOf(withRow[fourthRow + 2]));
    X.typeKeys({XK_Control_L}, XK_c);
    X.typeKeys({XK_Control_L}, XK_v);
    clickBesideTheTable();
    const std::vector<SCellShown> pasted = waitForCells([&](const std::vector<SCellShown>& cells)
                                                        { return cells.size() == withRow.size() + 3; });
    keep(Shot, "table-6-pasted.png", "the fourth row's cells clicked with Ctrl, copied and pasted: a sixth row");
    ASSERT_EQ(pasted.size(), withRow.size() + 3) << describe(pasted);
    EXPECT_EQ(distinct(pasted, &wxRect::y).size(), 6u) << describe(pasted);
    EXPECT_TRUE(pasted[pasted.size() - 3].inked) << describe(pasted);
    EXPECT_FALSE(pasted[pasted.size() - 2].inked) << describe(pasted);
    // The pasted row as high as the fourth row it copies (as the last row
    // it takes the pixel or two the rounding of the rows leaves), and the
    // rows down to the copied one where they were.
    const SCellShown& copied = withRow[fourthRow];
    const SCellShown& copy = pasted[pasted.size() - 3];
    EXPECT_TRUE(copy.box.height >= copied.box.height && copy.box.height <= copied.box.height + 3)
        << "pasted " << describe({copy}) << ", copied " << describe({copied});
    for (size_t i = 0; i < fourthRow + 3; ++i)
        EXPECT_EQ(describe({pasted[i]}), describe({withRow[i]})) << "cell " << i;
    expectUndoAndRedoOneStep(withRow, pasted, "paste");

    // The table chosen by a click inside its first cell's padding.
    const wxRect outline = boundsOf(X.capture(Main), outlineColour, tableArea());
    const wxRect pane(0, 460, Page.x - 40, 360);
    const wxImage paneBefore = X.capture(Main).GetSubImage(pane);
    X.click(Main, outline.x + 3, outline.y + 3);
    EXPECT_TRUE(waitForSettledChange([&] { return X.capture(Main).GetSubImage(pane); }, paneBefore))
        << "the Properties pane does not show the table";
    keep(X.capture(Main), "table-7-table-selected.png",
         "the table chosen by a click inside its first cell's padding: the Properties pane shows its rows");

    // "CellSpacing" typed into its row, five rows above "BorderColor", whose
    // swatch shows the outlines' grey. A click on a row's label selects the
    // row, and its highlight gives the rows' height.
    const wxImage rows = X.capture(Main);
    const wxRect greys = boundsOf(rows, outlineColour, pane);
    ASSERT_FALSE(greys.IsEmpty()) << "no BorderColor swatch in the Properties pane";
    // The topmost grey is the swatch (another row may show the grey too).
    const auto grey = [&](int x, int y)
    {
        return rows.GetRed(x, y) == ((outlineColour >> 16) & 0xff) &&
               rows.GetGreen(x, y) == ((outlineColour >> 8) & 0xff) && rows.GetBlue(x, y) == (outlineColour & 0xff);
    };
    int swatchX = greys.x;
    while (!grey(swatchX, greys.y))
        ++swatchX;
    int swatchBottom = greys.y;
    while (grey(swatchX, swatchBottom + 1))
        ++swatchBottom;
    const wxRect borderSwatch(wxPoint(swatchX, greys.y), wxPoint(swatchX, swatchBottom));
    const auto selectRowAt = [&](int y)
    {
        const unsigned long unselected = X.pixel(Main, 3, y).value_or(0);
        X.click(Main, 3, y);
        return waitFor([&] { return X.pixel(Main, 3, y).value_or(0) != unselected; }, stepTimeLimit);
    };
    const int borderY = borderSwatch.y + borderSwatch.height / 2;
    ASSERT_TRUE(selectRowAt(borderY)) << "the BorderColor row is not selected";
    const wxImage highlighted = X.capture(Main);
    const auto sameAsBorderRow = [&](int y)
    {
        return highlighted.GetRed(3, y) == highlighted.GetRed(3, borderY) &&
               highlighted.GetGreen(3, y) == highlighted.GetGreen(3, borderY) &&
               highlighted.GetBlue(3, y) == highlighted.GetBlue(3, borderY);
    };
    int top = borderY;
    int bottom = borderY;
    while (sameAsBorderRow(top - 1))
        --top;
    while (sameAsBorderRow(bottom + 1))
        ++bottom;
    // A neighbouring row with the highlight's colour at the edge is
    // measured with it: then the two count as one.
    int rowHeight = bottom - top + 1;
    if (rowHeight > 2 * std::min(borderY - top, bottom - borderY) + 6)
        rowHeight /= 2;
    ASSERT_GT(rowHeight, 10);
    const wxPoint spacingValue(borderSwatch.x + 30, borderY - 5 * rowHeight);
    // A click on its label selects the row, one into its value then opens
    // its editor; each draws the row anew.
    const wxRect valueArea(borderSwatch.x, spacingValue.y - rowHeight / 2 + 2, 80, rowHeight - 4);
    const wxRect rowArea(0, spacingValue.y - rowHeight / 2 + 2, valueArea.GetRight(), rowHeight - 4);
    for (const wxPoint at : {wxPoint(40, spacingValue.y), spacingValue})
    {
        const wxImage before = X.capture(Main).GetSubImage(rowArea);
        X.click(Main, at.x, at.y);
        ASSERT_TRUE(waitForSettledChange([&] { return X.capture(Main).GetSubImage(rowArea); }, before))
            << "the CellSpacing row does not answer a click at " << at.x << "," << at.y << " (rows of " << rowHeight
            << ", BorderColor at " << borderY << ")";
    }
    const wxImage opened = X.capture(Main).GetSubImage(valueArea);
    X.typeKeys({XK_Control_L}, XK_a);
    X.typeText("5");
    // Return counts once the editor shows what was typed.
    EXPECT_TRUE(waitFor([&] { return !sameImage(X.capture(Main).GetSubImage(valueArea), opened); }, stepTimeLimit))
        << "the typed spacing does not show in its row";
    keep(X.capture(Main), "table-7-spacing-typing.png", "5 typed into the table's CellSpacing row");
    const wxImage unspaced = X.capture(Main).GetSubImage(tableArea());
    X.typeKeys({}, XK_Return);
    EXPECT_TRUE(waitFor([&] { return !sameImage(X.capture(Main).GetSubImage(tableArea()), unspaced); },
                        stepTimeLimit))
        << "the typed spacing changes nothing on the canvas";
    // Back to the canvas, whose click chooses nothing of the table.
    X.focus(Main);
    clickBesideTheTable();
    const auto gapInLastRow = [](const std::vector<SCellShown>& cells)
    { return cells.size() < 3 ? 0 : cells[cells.size() - 2].box.x - cells[cells.size() - 3].box.GetRight(); };
    const std::vector<SCellShown> spaced = waitForCells(
        [&](const std::vector<SCellShown>& cells)
        { return cells.size() == pasted.size() && gapInLastRow(cells) == gapInLastRow(pasted) + 4; });
    keep(Shot, "table-7-spacing-typed.png",
         "5 typed into the table's CellSpacing row of the Properties pane: wider gaps between the cells");
    EXPECT_EQ(gapInLastRow(spaced), gapInLastRow(pasted) + 4) << describe(spaced);
    EXPECT_EQ(spaced.size(), pasted.size()) << describe(spaced);
    expectUndoAndRedoOneStep(pasted, spaced, "property-edit");
    const std::vector<SCellShown> edited = spaced;

    // Ctrl+S, and the saved project holds what the canvas shows.
    clickBesideTheTable();
    const std::string unsaved = readFile(Path);
    X.typeKeys({XK_Control_L}, XK_s);
    ASSERT_TRUE(waitFor([&] { return readFile(Path) != unsaved; }, stepTimeLimit)) << "Ctrl+S saved nothing";
    EXPECT_EQ(savedTable(), "6 rows of 3 columns, spacing 5; Alpha 2x2, Bravo, Bravo") << "as saved";

    // A new empty site, then Ctrl+O and the saved project's path typed into
    // the file chooser: the table shows as it was. The question is told by
    // its two buttons in two captures that agree (a window not yet painted
    // may show what lay there before): the window that shows the progress of
    // a slow open bears the program's name too, with one. Each question is
    // answered once.
    std::set<Window> answered;
    const auto answerQuestionIfAsked = [&](const std::function<bool()>& done)
    {
        return waitFor(
            [&]
            {
                const Window question = dialogTitled("Quillfold");
                if (question != None && !answered.contains(question))
                {
                    const wxImage first = X.capture(question);
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    const wxImage second = X.capture(question);
                    if (sameImage(first, second) && buttonInRow(second, 0, 2).has_value())
                    {
                        answered.insert(question);
                        EXPECT_TRUE(clickButton(question, 0, 2));
                    }
                }
                return done();
            },
            stepTimeLimit);
    };
    X.typeKeys({XK_Control_L}, XK_n);
    ASSERT_TRUE(answerQuestionIfAsked([&] { return dialogTitled("New Website") != None; })) << "no new-site dialog";
    const Window newSite = waitForDialog("New Website");
    ASSERT_NE(newSite, None);
    ASSERT_TRUE(clickButton(newSite, 1, 2));
    ASSERT_TRUE(waitUntilDialogGone("New Website"));
    ASSERT_TRUE(waitFor([&] { return X.utf8Text(Main, "_NET_WM_NAME") == "Quillfold - Unsaved Website"; },
                        stepTimeLimit))
        << X.utf8Text(Main, "_NET_WM_NAME");
    X.focus(Main);
    X.typeKeys({XK_Control_L}, XK_o);
    const Window chooser = waitForDialog("Please choose a file to load");
    ASSERT_NE(chooser, None) << "no file chooser";
    const wxImage untyped = X.capture(chooser);
    X.typeText(Path);
    // Return counts only once the chooser shows the typed path.
    ASSERT_TRUE(waitForSettledChange([&] { return X.capture(chooser); }, untyped));
    X.typeKeys({}, XK_Return);
    ASSERT_TRUE(answerQuestionIfAsked([&] { return X.utf8Text(Main, "_NET_WM_NAME") == "Quillfold - " + Path; }))
        << X.utf8Text(Main, "_NET_WM_NAME");
    ASSERT_TRUE(waitForBox(Main, markerColour, 60, 20)) << "the reopened page is not on the screen";
    clickBesideTheTable();
    EXPECT_EQ(describe(waitForCells(edited)), describe(edited)) << "reopened";
    keep(Shot, "table-8-reopened.png", "the project saved with Ctrl+S, a new empty site made, and the project opened again with Ctrl+O");

    // Published to a folder and shown by Chromium: every cell where the
    // canvas draws it, to the pixel.
    const fs::path site = Home / "published";
    fs::create_directories(site);
    publishToFolder(Main, site.string(), false);
    const fs::path picture = Home / "chromium.png";
    ASSERT_TRUE(chromiumtest::screenshot(Home.string(), (site / "index.html").string(), picture.string(),
                                         (Home / "chromium.txt").string(), 800, 600))
        << readFile(Home / "chromium.txt");
    wxImage browser;
    ASSERT_TRUE(browser.LoadFile(wxString::FromUTF8(picture.string()), wxBITMAP_TYPE_PNG));
    keep(browser, "table-9-chromium.png",
         "the published page in Chromium: the merged cell, the dragged column and the pasted row as on the canvas");
    const wxRect browserMarker = boundsOf(browser, markerColour & 0xffffff);
    ASSERT_FALSE(browserMarker.IsEmpty()) << "the marker is not in the browser's picture";
    const wxPoint browserPage = browserMarker.GetTopLeft() - markerAt;
    const std::vector<SCellShown> shown =
        cellsDrawn(browser, wxRect(browserPage + tableAt - wxPoint(10, 10), wxSize(560, 330)), browserPage);
    ASSERT_EQ(shown.size(), edited.size()) << "browser " << describe(shown) << "\ncanvas " << describe(edited);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        const wxRect& b = shown[i].box;
        const wxRect& c = edited[i].box;
        EXPECT_TRUE(std::abs(b.GetLeft() - c.GetLeft()) <= 1 && std::abs(b.GetTop() - c.GetTop()) <= 1 &&
                    std::abs(b.GetRight() - c.GetRight()) <= 1 && std::abs(b.GetBottom() - c.GetBottom()) <= 1)
            << "cell " << i << ": browser " << describe({shown[i]}) << ", canvas " << describe({edited[i]});
        EXPECT_EQ(shown[i].inked, edited[i].inked) << "cell " << i;
    }
    // Choosing the folder changed the project again.
    closeGivingUpChangesAndExpectCleanEnd(Main);
}

// Typing in the cells of a table of two rows: Tab goes on to the next cell,
// along the row and then into the next row, Shift+Tab back; what is typed
// after each lands in the cell the caret went to, and Tab in the last cell
// (Shift+Tab in the first) keeps the caret there.
TEST_F(TableInProgram, TabAndShiftTabMoveTheTypingFromCellToCell)
{
    Path = (Home / "tabs.qfdd").string();
    saveProject(2, 2);
    ASSERT_NO_FATAL_FAILURE(startAndFindPage());
    const std::vector<SCellShown> cells =
        waitForCells([](const std::vector<SCellShown>& shown) { return shown.size() == 4; });
    ASSERT_EQ(cells.size(), 4u) << describe(cells);

    // Each word once it shows, so that no key overtakes the one before.
    const auto typeAndWait = [&](const std::string& text)
    {
        const wxImage before = X.capture(Main).GetSubImage(tableArea());
        X.typeText(text);
        return waitForSettledChange([&] { return X.capture(Main).GetSubImage(tableArea()); }, before);
    };
    const auto shiftTab = [&]
    {
        XTestFakeKeyEvent(X.get(), XKeysymToKeycode(X.get(), XK_Shift_L), True, CurrentTime);
        X.typeKeys({}, XK_Tab);
        XTestFakeKeyEvent(X.get(), XKeysymToKeycode(X.get(), XK_Shift_L), False, CurrentTime);
        XSync(X.get(), False);
    };
    X.click(Main, middleOf(cells[0]).x, middleOf(cells[0]).y);
    ASSERT_TRUE(typeAndWait("Alpha"));
    X.typeKeys({}, XK_Tab);
    EXPECT_TRUE(typeAndWait("Bravo")) << "the word typed after Tab does not show";
    X.typeKeys({}, XK_Tab);
    EXPECT_TRUE(typeAndWait("Charlie")) << "the word typed after the second Tab does not show";
    X.typeKeys({}, XK_Tab);
    X.typeKeys({}, XK_Tab);
    EXPECT_TRUE(typeAndWait("Delta")) << "the word typed after Tab into the last cell does not show";
    X.typeKeys({}, XK_Tab);
    EXPECT_TRUE(typeAndWait("Echo")) << "the word typed after Tab in the last cell does not show";
    for (int i = 0; i < 4; ++i)
        shiftTab();
    EXPECT_TRUE(typeAndWait("Foxtrot")) << "the word typed after Shift+Tab does not show";
    keep(X.capture(Main), "table-tab-typed.png",
         "Alpha, Tab, Bravo, Tab, Charlie, Tab, Tab, Delta, Tab, Echo, Shift+Tab four times, Foxtrot");

    // What the cells hold, as saved by Ctrl+S from the canvas.
    const std::string unsaved = readFile(Path);
    X.typeKeys({XK_Control_L}, XK_s);
    ASSERT_TRUE(waitFor([&] { return readFile(Path) != unsaved; }, stepTimeLimit)) << "Ctrl+S saved nothing";
    EXPECT_EQ(savedTable(), "2 rows of 2 columns, spacing 1; AlphaFoxtrot, Bravo, Charlie, DeltaEcho");
    closeAndExpectCleanEnd(Main);
}

} // namespace tableinprogramtest
