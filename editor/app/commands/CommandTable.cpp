/*
 * Holds one constant table that gives each main window command, or range of commands, its text,
 * bitmaps, item kind and state rule. Menus look up a row by id to label an item, and
 * commandStateFor looks up the same row to call its rule with the current snapshot. The rules are
 * pure functions of the id and the snapshot, and they fill the enable and check fields separately,
 * leaving empty what they don't decide. The lookup is a binary search, so the rows must stay
 * sorted by id; a static_assert stops the build when they are not.
 */
#include "app/commands/CommandTable.h"

#include "app/commands/CommandIds.h"
#include "app/commands/CommandState.h"
#include "core/text/UiTexts.h"

#include <algorithm>

namespace
{
using namespace kem::texts;

// The update-UI rules. The editor's answers count only while the notebook,
// its current view and that view's editor all exist.
bool editorPresent(const SCommandStateSnapshot& s)
{
    return s.hasPageNotebook && s.hasCurrentView && s.hasEditor;
}

// The empty second field leaves the check mark alone. The rules share one signature so that the
// table can store any of them as its state function, even where the id or the snapshot is not
// needed.
SCommandState enabled(int, const SCommandStateSnapshot&)
{
    return {true, {}};
}

// Other handlers (the page view's text toolbar) keep these items' state.
SCommandState leftAlone(int, const SCommandStateSnapshot&)
{
    return {};
}

// Depends on the undo list alone, so undo stays available with no page view open.
SCommandState undoable(int, const SCommandStateSnapshot& s)
{
    return {s.canUndo, {}};
}

SCommandState redoable(int, const SCommandStateSnapshot& s)
{
    return {s.canRedo, {}};
}

SCommandState whileTextEditing(int, const SCommandStateSnapshot& s)
{
    // Without a notebook the items keep whatever state they have; with a notebook but no current
    // view they are disabled. The editor flag plays no part here.
    if (!s.hasPageNotebook)
        return {};
    return {s.hasCurrentView && s.inlineTextEditing, {}};
}

SCommandState textFloat(int id, const SCommandStateSnapshot& s)
{
    // The id's offset is compared with the selection's float. With selectedFloat 1 (left), id 6045
    // gives 6045 - 6044 = 1 and is checked, while 6044 and 6046 are enabled but unchecked.
    if (editorPresent(s) && s.hasSelectedOnPage && s.selectedInTextFlow)
        return {true, s.selectedFloat == id - cmdid::firstTextFloat};
    // Both fields are set, so that a check mark left from an earlier selection is cleared as well.
    return {false, false};
}

// The pane and outline items are checked only; their enable state stays.
SCommandState explorerShown(int, const SCommandStateSnapshot& s)
{
    // The enable field comes first, so the empty braces must stay in front; a single value there
    // would enable or disable the item instead of checking it.
    return {{}, s.explorerShown};
}

SCommandState propertiesShown(int, const SCommandStateSnapshot& s)
{
    return {{}, s.propertiesShown};
}

SCommandState toolsetShown(int, const SCommandStateSnapshot& s)
{
    return {{}, s.toolsetShown};
}

SCommandState elementBrowserShown(int, const SCommandStateSnapshot& s)
{
    return {{}, s.elementBrowserShown};
}

SCommandState outlinesShown(int, const SCommandStateSnapshot& s)
{
    return {{}, s.showObjectOutlines};
}

SCommandState codeElementSelected(int, const SCommandStateSnapshot& s)
{
    return {editorPresent(s) && s.codeElementSelected, {}};
}

SCommandState reorderable(int, const SCommandStateSnapshot& s)
{
    // Shared by the four move commands, 6062 to 6065; the answer doesn't depend on the direction
    // of the move.
    return {editorPresent(s) && s.canReorderSelection, {}};
}

SCommandState tableCellSelected(int id, const SCommandStateSnapshot& s)
{
    // Insert Row Above / Below, then Insert Column Left / Right: a full
    // table takes no more.
    const int insert = id - cmdid::firstTableCommand;
    // Rows and columns are limited separately. In a table full of rows but not of columns, offsets
    // 0 and 1 are disabled while 2 and 3 stay enabled. From offset 4 on, the delete, split, merge
    // and height commands add no row or column here and ignore the limits.
    const bool full = (insert == 0 || insert == 1)   ? s.tableFullOfRows
                      : (insert == 2 || insert == 3) ? s.tableFullOfColumns
                                                     : false;
    return {editorPresent(s) && s.tableCellSelected && !full, {}};
}

SCommandState invisibleCharactersShown(int, const SCommandStateSnapshot& s)
{
    // Unlike the pane and outline rules, this one also enables the item.
    return {true, s.showInvisibleCharacters};
}

constexpr auto normal = ECommandKind::normal;
// Rows of this kind become checkable menu items, which their state rules then check or uncheck.
constexpr auto check = ECommandKind::check;

// clang-format off
constexpr SCommand commands[] = {
    // first, last, text, menu bitmap, toolbar bitmap, kind, state
    {cmdid::newSite, cmdid::newSite, &sMenuFileNew, "png_file_new", "png_file_new", normal, enabled},
    {cmdid::open, cmdid::open, &sMenuFileOpen, "png_file_open", "png_file_open", normal, enabled},
    {cmdid::openRecent, cmdid::openRecent, &sMenuFileOpenRecent, nullptr, nullptr, normal, enabled},
    {cmdid::save, cmdid::save, &sMenuFileSave, "png_file_save", "png_file_save", normal, enabled},
    {cmdid::saveAs, cmdid::saveAs, &sMenuFileSaveAs, "png_file_save", nullptr, normal, enabled},
    {cmdid::saveAsTemplate, cmdid::saveAsTemplate, &sMenuFileSaveAsTemplate, nullptr, nullptr, normal, enabled},
    {cmdid::quit, cmdid::quit, &sMenuFileQuit, nullptr, nullptr, normal, enabled},
    // Labelled with their paths by the recent-files list.
    {cmdid::firstRecentFile, cmdid::lastRecentFile, nullptr, nullptr, nullptr, normal, enabled},
    {cmdid::reloadImages, cmdid::reloadImages, &sMenuFileReloadAllImages, nullptr, nullptr, normal, enabled},
    {cmdid::undo, cmdid::undo, &sMenuEditUndo, "png_undo", "png_undo", normal, undoable},
    {cmdid::redo, cmdid::redo, &sMenuEditRedo, "png_redo", "png_redo", normal, redoable},
    {cmdid::cut, cmdid::cut, &sMenuEditCut, "edit_cut", nullptr, normal, enabled},
    {cmdid::copy, cmdid::copy, &sMenuEditCopy, "edit_copy", nullptr, normal, enabled},
    {cmdid::paste, cmdid::paste, &sMenuEditPaste, "edit_paste", nullptr, normal, enabled},
    {cmdid::deleteSelection, cmdid::deleteSelection, &sMenuEditDelete, "edit_delete", nullptr, normal, enabled},
    // The page editor builds the symbol, line height, text float and table
    // menus with their own texts; the rows carry the ids' rules.
    {cmdid::symbolRuleFirst, cmdid::lastSymbol, nullptr, nullptr, nullptr, normal, whileTextEditing},
    {cmdid::firstLineHeight, cmdid::lastLineHeight, nullptr, nullptr, nullptr, normal, enabled},
    {cmdid::firstTextFloat, cmdid::lastTextFloat, nullptr, nullptr, nullptr, normal, textFloat},
    {cmdid::toggleExplorer, cmdid::toggleExplorer, &sMenuViewDocExplorer, nullptr, nullptr, check, explorerShown},
    {cmdid::toggleProperties, cmdid::toggleProperties, &sMenuViewProperties, nullptr, nullptr, check, propertiesShown},
    {cmdid::toggleToolset, cmdid::toggleToolset, &sMenuViewToolset, nullptr, nullptr, check, toolsetShown},
    {cmdid::toggleOutlines, cmdid::toggleOutlines, &sMenuViewShowOutlines, nullptr, nullptr, check, outlinesShown},
    {cmdid::pageHtmlCode, cmdid::pageHtmlCode, &sMenuViewHTMLCodeOfPage, nullptr, nullptr, normal, enabled},
    // Routed, though no menu item or tool of the main window issues it.
    {cmdid::editBreakpoints, cmdid::editBreakpoints, nullptr, nullptr, nullptr, normal, enabled},
    {cmdid::textShadow, cmdid::textShadow, &sTextEditShadow, "shadow", nullptr, normal, enabled},
    {cmdid::boxShadow, cmdid::boxShadow, &sEditBoxShadow, "boxshadow", nullptr, normal, enabled},
    {cmdid::toggleElementBrowser, cmdid::toggleElementBrowser, &sMenuViewElementBrowser, nullptr, nullptr, check,
     elementBrowserShown},
    {cmdid::moveToFront, cmdid::moveToFront, &sMenuViewMoveToFront, "move_tofront", nullptr, normal, reorderable},
    {cmdid::moveToBack, cmdid::moveToBack, &sMenuViewMoveToBack, "move_toback", nullptr, normal, reorderable},
    {cmdid::moveForward, cmdid::moveForward, &sMenuViewMoveForward, "move_forward", nullptr, normal, reorderable},
    {cmdid::moveBackward, cmdid::moveBackward, &sMenuViewMoveBack, "move_back", nullptr, normal, reorderable},
    {cmdid::firstTableCommand, cmdid::lastTableCommand, nullptr, nullptr, nullptr, normal, tableCellSelected},
    {cmdid::about, cmdid::about, &sMenuHelpAbout, nullptr, nullptr, normal, enabled},
    {cmdid::openDocumentation, cmdid::openDocumentation, &sMenuHelpContent, nullptr, nullptr, normal, enabled},
    {cmdid::openWebsite, cmdid::openWebsite, &sMenuHelpWebsite, nullptr, nullptr, normal, enabled},
    {cmdid::openSupport, cmdid::openSupport, &sMenuHelpSupport, nullptr, nullptr, normal, enabled},
    // The page editor's Insert menu carries Add Page and Add Folder with their
    // pictures.
    {cmdid::addPage, cmdid::addPage, &sMenuEditAddPage, nullptr, "png_htmlpageadd", normal, enabled},
    // Routed, though no menu item or tool of the main window issues it.
    {cmdid::addPageTemplate, cmdid::addPageTemplate, &sMenuEditAddStylePage, nullptr, nullptr, normal, enabled},
    {cmdid::addFolder, cmdid::addFolder, &sMenuEditAddFolder, nullptr, nullptr, normal, enabled},
    // The page editor's menu items for an element's HTML code, its breakpoints
    // and a code element's code.
    {cmdid::elementHtmlCode, cmdid::elementBreakpoints, nullptr, nullptr, nullptr, normal, enabled},
    {cmdid::editCodeElement, cmdid::editCodeElement, nullptr, nullptr, nullptr, normal, codeElementSelected},
    {cmdid::options, cmdid::options, &sMenuPublishOptions, "png_publish_settings", "png_publish_settings", normal,
     enabled},
    {cmdid::preview, cmdid::preview, &sMenuPublishPreview, "png_publish_test", "png_publish_test", normal, enabled},
    {cmdid::publishLocal, cmdid::publishLocal, &sMenuPublishLocal, "png_publish_local", "png_publish_local", normal,
     enabled},
    {cmdid::publishInternet, cmdid::publishInternet, &sMenuPublishInternet, "png_publish_publish",
     "png_publish_publish", normal, enabled},
    {6101, cmdid::editorEditHyperlink - 1, nullptr, nullptr, nullptr, normal, leftAlone},
    {cmdid::editorEditHyperlink, cmdid::editorEditHyperlink, nullptr, nullptr, nullptr, normal, leftAlone},
    {cmdid::editHyperlink, cmdid::editHyperlink, &sTextInsertEditLink, "link", nullptr, normal, enabled},
    {cmdid::removeHyperlink, cmdid::removeHyperlink, &sTextRemoveLink, nullptr, nullptr, normal, enabled},
    {cmdid::firstTextToolbar, cmdid::lastTextToolbar, nullptr, nullptr, nullptr, normal, leftAlone},
    {cmdid::toggleInvisibleCharacters, cmdid::toggleInvisibleCharacters, &sToolNameShowInvisibleCharacters, nullptr,
     nullptr, check, invisibleCharactersShown},
};
// clang-format on

constexpr bool ascendingAndDisjoint()
{
    // A row for a single id has first equal to last, which passes. Neighbours may touch but not
    // share an id: 6030 to 6039 followed by 6040 to 6043 is fine, while a second row starting at
    // 6039 would fail. The first row has no predecessor to compare with.
    for (std::size_t i = 0; i < std::size(commands); ++i)
        if (commands[i].first > commands[i].last || (i > 0 && commands[i - 1].last >= commands[i].first))
            return false;
    return true;
}
// The search in findCommand depends on this order; with rows out of place it could miss a command
// that is in the table.
static_assert(ascendingAndDisjoint(), "command rows must ascend without overlapping");
} // namespace

const SCommand* findCommand(int id)
{
    // Finds the first row whose last id is not below the wanted one, the only row that can contain
    // it. Id 6035 lands on the row 6030 to 6039.
    const auto* row = std::lower_bound(std::begin(commands), std::end(commands), id,
                                       [](const SCommand& c, int wanted) { return c.last < wanted; });
    // The search can also stop at a row beyond a gap: 6022 lands on the row for 6023, whose first
    // id is too high, so the result is null. An id above the last row reaches the end, which must
    // be tested before the row is read. For a null result inside the update-UI range
    // commandStateFor enables the item, which is why ids to be left alone need rows of their own.
    return row != std::end(commands) && row->first <= id ? row : nullptr;
}

// Cuts a menu text at its tab, which in wxWidgets separates the label from the shortcut:
// "Save\tCtrl+S" gives "Save". The result is a view into the caller's text and is valid only as
// long as that text is.
std::u16string_view commandLabel(std::u16string_view text)
{
    // Without a tab, find returns npos and substr then keeps the whole text; an empty text stays
    // empty.
    return text.substr(0, text.find(u'\t'));
}
