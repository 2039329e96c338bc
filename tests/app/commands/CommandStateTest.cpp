#include "app/commands/CommandState.h"

#include "app/commands/CommandTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace commandstatetest
{
namespace
{
using Snapshot = SCommandStateSnapshot;
const SCommandState enable{true, {}};
const SCommandState disable{false, {}};
const SCommandState untouched{};

SCommandState state(std::optional<bool> enable, std::optional<bool> check)
{
    return {enable, check};
}

// A page view with its editor in the notebook, as most rules want it.
Snapshot editing(const std::function<void(Snapshot&)>& change = {})
{
    Snapshot s;
    s.hasPageNotebook = s.hasCurrentView = s.hasEditor = true;
    if (change)
        change(s);
    return s;
}

struct Case
{
    const char* name;
    int id;
    Snapshot snapshot;
    SCommandState expected;
};

std::string show(const std::optional<bool>& value)
{
    return value ? (*value ? "true" : "false") : "-";
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class CommandStates : public ::testing::TestWithParam<Case>
{
};

TEST_P(CommandStates, FollowTheSnapshot)
{
    const Case& c = GetParam();
    const SCommandState got = commandStateFor(c.id, c.snapshot);
    EXPECT_EQ(show(got.enable), show(c.expected.enable)) << "enable of " << c.id;
    EXPECT_EQ(show(got.check), show(c.expected.check)) << "check of " << c.id;
}

// An in-flow element with the given float selected on the current page.
Snapshot floating(int value, bool inFlow = true)
{
    return editing(
        [=](Snapshot& s)
        {
            s.hasSelectedOnPage = true;
            s.selectedInTextFlow = inFlow;
            s.selectedFloat = value;
        });
}

const Case cases[] = {
    // After the last undoable step is undone, Undo is off and Redo on.
    {"undo_with_nothing_to_undo", 6020, editing([](Snapshot& s) { s.canRedo = true; }), disable},
    {"redo_after_undoing_all", 6021, editing([](Snapshot& s) { s.canRedo = true; }), enable},
    {"undo_with_a_step", 6020, editing([](Snapshot& s) { s.canUndo = true; }), enable},
    {"redo_with_nothing_undone", 6021, editing([](Snapshot& s) { s.canUndo = true; }), disable},
    // The symbol items follow inline text editing; without a notebook they
    // are left alone, and 6030 shares their rule.
    {"symbol_while_text_editing", 6031, editing([](Snapshot& s) { s.inlineTextEditing = true; }), enable},
    {"last_symbol_while_text_editing", 6039, editing([](Snapshot& s) { s.inlineTextEditing = true; }), enable},
    {"symbol_rule_covers_6030", 6030, editing([](Snapshot& s) { s.inlineTextEditing = true; }), enable},
    {"symbol_without_text_editing", 6035, editing(), disable},
    {"symbol_without_view", 6031, Snapshot{.hasPageNotebook = true}, disable},
    {"symbol_without_notebook", 6031, Snapshot{}, untouched},
    // Text float: an absolutely placed element disables and unchecks all
    // three; an in-flow element floating left checks only 6045.
    {"float_none_of_positioned_element", 6044, floating(1, false), state(false, false)},
    {"float_left_of_positioned_element", 6045, floating(1, false), state(false, false)},
    {"float_none_of_left_floating", 6044, floating(1), state(true, false)},
    {"float_left_of_left_floating", 6045, floating(1), state(true, true)},
    {"float_right_of_left_floating", 6046, floating(1), state(true, false)},
    {"float_none_of_unfloated", 6044, floating(0), state(true, true)},
    {"float_without_selection", 6046, editing(), state(false, false)},
    {"float_without_editor", 6045,
     Snapshot{.hasPageNotebook = true,
              .hasCurrentView = true,
              .hasSelectedOnPage = true,
              .selectedInTextFlow = true,
              .selectedFloat = 1},
     state(false, false)},
    {"float_without_notebook", 6045, Snapshot{}, state(false, false)},
    // Panes and outlines: checked only, enable left alone.
    {"explorer_shown", 6047, Snapshot{.explorerShown = true}, state({}, true)},
    {"explorer_hidden", 6047, Snapshot{.propertiesShown = true}, state({}, false)},
    {"properties_shown", 6048, Snapshot{.propertiesShown = true}, state({}, true)},
    {"toolset_hidden", 6049, Snapshot{.explorerShown = true}, state({}, false)},
    {"toolset_shown", 6049, Snapshot{.toolsetShown = true}, state({}, true)},
    {"outlines_on", 6050, Snapshot{.showObjectOutlines = true}, state({}, true)},
    {"outlines_off", 6050, Snapshot{.showInvisibleCharacters = true}, state({}, false)},
    {"element_browser_shown", 6061, Snapshot{.elementBrowserShown = true}, state({}, true)},
    {"element_browser_hidden", 6061, Snapshot{.toolsetShown = true}, state({}, false)},
    // Reordering and table commands ask the editor; no editor, no command.
    {"move_to_front_reorderable", 6062, editing([](Snapshot& s) { s.canReorderSelection = true; }), enable},
    {"move_back_reorderable", 6065, editing([](Snapshot& s) { s.canReorderSelection = true; }), enable},
    {"move_not_reorderable", 6063, editing(), disable},
    {"move_without_editor", 6064,
     Snapshot{.hasPageNotebook = true, .hasCurrentView = true, .canReorderSelection = true}, disable},
    {"table_cell_selected", 6066, editing([](Snapshot& s) { s.tableCellSelected = true; }), enable},
    {"table_last_command_cell_selected", 6076, editing([](Snapshot& s) { s.tableCellSelected = true; }), enable},
    {"table_no_cell", 6070, editing(), disable},
    // A table that holds the most rows (columns) takes no more.
    {"table_full_of_rows_insert_row", 6067,
     editing([](Snapshot& s) { s.tableCellSelected = s.tableFullOfRows = true; }), disable},
    {"table_full_of_rows_insert_column", 6068,
     editing([](Snapshot& s) { s.tableCellSelected = s.tableFullOfRows = true; }), enable},
    {"table_full_of_columns_insert_column", 6069,
     editing([](Snapshot& s) { s.tableCellSelected = s.tableFullOfColumns = true; }), disable},
    {"table_full_of_columns_merge", 6075,
     editing([](Snapshot& s) { s.tableCellSelected = s.tableFullOfColumns = true; }), enable},
    {"table_without_view", 6066, Snapshot{.hasPageNotebook = true, .hasEditor = true, .tableCellSelected = true},
     disable},
    // Left to the page view's text toolbar and the editor's own items.
    {"first_left_alone", 6101, editing(), untouched},
    {"last_left_alone", 6111, editing(), untouched},
    {"text_toolbar_first", 6116, editing(), untouched},
    {"text_toolbar_last", 6121, editing(), untouched},
    // Invisible characters: enabled and checked by the switch.
    {"invisible_characters_on", 6122, Snapshot{.showInvisibleCharacters = true}, state(true, true)},
    {"invisible_characters_off", 6122, Snapshot{}, state(true, false)},
    // Everything else of the range is enabled, whatever is open.
    {"new_with_nothing_open", 6000, Snapshot{}, enable},
    {"save", 6003, Snapshot{}, enable},
    {"paste", 6025, Snapshot{}, enable},
    {"line_height", 6041, Snapshot{}, enable},
    {"unassigned_6100", 6100, Snapshot{}, enable},
    {"last_of_range", 6123, Snapshot{}, enable},
    // The element dialogs.
    {"html_code_of_page", 6057, editing(), enable},
    {"edit_breakpoints", 6058, editing(), enable},
    {"element_html_code", 6089, editing(), enable},
    {"element_breakpoints", 6090, editing(), enable},
    // The shadow panes and the hyperlink dialog are always at hand; the page
    // view's link tool follows the view's own selection.
    {"text_shadow", 6059, editing(), enable},
    {"box_shadow", 6060, editing(), enable},
    {"hyperlink", 6114, editing(), enable},
    {"editor_hyperlink", 6112, editing(), untouched},
    // A code element's code, only with one selected.
    {"edit_code_element_without_one", 6091, editing([](Snapshot& s) { s.hasSelectedOnPage = true; }), disable},
    {"edit_code_element", 6091,
     editing(
         [](Snapshot& s)
         {
             s.hasSelectedOnPage = true;
             s.codeElementSelected = true;
         }),
     enable},
    // Outside the update-UI range nothing is decided.
    {"below_range", 5999, editing(), untouched},
    {"notebook_id", 6125, editing(), untouched},
    {"insertion_tool", 6130, editing(), untouched},
};

INSTANTIATE_TEST_SUITE_P(Table, CommandStates, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

struct LabelCase
{
    std::u16string_view text;
    std::u16string_view label;
};

TEST(CommandTexts, LabelIsCutBeforeTheFirstTab)
{
    const LabelCase cases[] = {
        {u"New\tCtrl+N", u"New"},
        {u"Neu", u"Neu"}, // a translation without accelerator
        {u"Publish to local disk\tCtrl+F5", u"Publish to local disk"},
        {u"A\tB\tC", u"A"},
        {u"\tF5", u""},
        {u"", u""},
    };
    for (const LabelCase& c : cases)
        EXPECT_EQ(commandLabel(c.text), c.label);
}

TEST(CommandTable, FindsRowsByAnyIdOfTheirRun)
{
    ASSERT_NE(findCommand(6012), nullptr);
    EXPECT_EQ(findCommand(6012)->first, 6009);
    EXPECT_EQ(findCommand(6012)->last, 6018);
    EXPECT_EQ(findCommand(6007), nullptr);
    EXPECT_EQ(findCommand(6123), nullptr);
    EXPECT_EQ(findCommand(6122)->kind, ECommandKind::check);
}
} // namespace

} // namespace commandstatetest
