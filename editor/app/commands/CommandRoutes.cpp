/*
 * Connects the main window's events to the methods of a handler interface through one table of id
 * ranges. Binding walks the table and derives the wxWidgets event type of each row from the
 * parameter type of its handler method, so a row can't pair a method with the wrong kind of event.
 * Commands arrive through the menu rows, while the first row sends the update-UI events of ids
 * 6000 to 6123 to a single method. That method's implementation can work out a state for the item
 * and hand it to applyCommandState, which writes it into the event.
 */
#include "app/commands/CommandRoutes.h"

#include "app/commands/CommandIds.h"
#include "app/commands/CommandState.h"

#include <wx/aui/auibook.h>
#include <wx/event.h>

// clang-format off
void ICommandHandlers::onUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }
// Skip tells wxWidgets that the event is not finished, so the search for a handler goes on. An
// override that leaves it out ends the search and consumes the command.
void ICommandHandlers::onAbout(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onOpenDocumentation(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onOpenWebsite(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onOpenSupport(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onNew(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onOpen(wxCommandEvent& event) { event.Skip(); }
// One method serves ids 6009 to 6018, so an override tells the entries apart by event id: 6011 -
// cmdid::firstRecentFile is offset 2.
void ICommandHandlers::onRecentFile(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onSave(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onSaveAs(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onQuit(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onReloadImages(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onUndo(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onRedo(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::cutSelection(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::copySelection(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::pasteFromClipboard(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::deleteSelection(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onEditHyperlink(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onRemoveHyperlink(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onOptions(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onPublish(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onAddPage(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onAddPageTemplate(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onAddFolder(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onToggleExplorer(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onToggleProperties(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onToggleToolset(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onToggleElementBrowser(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onToggleOutlines(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onPageHTMLCode(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onEditBreakpoints(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onTextShadow(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onBoxShadow(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onMoveToFront(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onMoveToBack(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onMoveForward(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onMoveBackward(wxCommandEvent& event) { event.Skip(); }
// The tool's row is the event id less cmdid::firstTool: id 6133 means row 3, and 6130 is row 0,
// the selection tool.
void ICommandHandlers::onToolSelected(wxCommandEvent& event) { event.Skip(); }
// The preset row is counted from cmdid::firstDevicePreset, so id 6235 means row 4.
void ICommandHandlers::onDevicePreset(wxCommandEvent& event) { event.Skip(); }
// The route starts at 6031, one id after the update-UI rule for symbols, so 6030 never arrives
// here.
void ICommandHandlers::onInsertSymbol(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onTableCommand(wxCommandEvent& event) { event.Skip(); }
// Counted from cmdid::firstLineHeight: 6041 is offset 1, the 1.5x entry.
void ICommandHandlers::onLineHeight(wxCommandEvent& event) { event.Skip(); }
// Counted from cmdid::firstTextFloat: 6044 is none, 6045 left and 6046 right, the same numbers as
// selectedFloat in the state snapshot.
void ICommandHandlers::onTextFloat(wxCommandEvent& event) { event.Skip(); }
void ICommandHandlers::onPageChanged(wxAuiNotebookEvent& event) { event.Skip(); }
// After the skip the toolkit's own close handler for top-level windows runs and destroys the
// window.
void ICommandHandlers::onClose(wxCloseEvent& event) { event.Skip(); }
void ICommandHandlers::onToggleInvisibleCharacters(wxCommandEvent& event) { event.Skip(); }
// clang-format on

namespace
{
using H = ICommandHandlers;

// clang-format off
const SCommandRoute routes[] = {
    {cmdid::firstMain, cmdid::lastMain, &H::onUpdateUI},
    {cmdid::about, cmdid::about, &H::onAbout},
    {cmdid::openDocumentation, cmdid::openDocumentation, &H::onOpenDocumentation},
    {cmdid::openWebsite, cmdid::openWebsite, &H::onOpenWebsite},
    {cmdid::openSupport, cmdid::openSupport, &H::onOpenSupport},
    {cmdid::newSite, cmdid::newSite, &H::onNew},
    {cmdid::open, cmdid::open, &H::onOpen},
    {cmdid::firstRecentFile, cmdid::lastRecentFile, &H::onRecentFile},
    {cmdid::save, cmdid::save, &H::onSave},
    {cmdid::saveAs, cmdid::saveAs, &H::onSaveAs},
    {cmdid::saveAsTemplate, cmdid::saveAsTemplate, &H::onSaveAs},
    {cmdid::quit, cmdid::quit, &H::onQuit},
    {cmdid::reloadImages, cmdid::reloadImages, &H::onReloadImages},
    {cmdid::undo, cmdid::undo, &H::onUndo},
    {cmdid::redo, cmdid::redo, &H::onRedo},
    {cmdid::cut, cmdid::cut, &H::cutSelection},
    {cmdid::copy, cmdid::copy, &H::copySelection},
    {cmdid::paste, cmdid::paste, &H::pasteFromClipboard},
    {cmdid::deleteSelection, cmdid::deleteSelection, &H::deleteSelection},
    {cmdid::editHyperlink, cmdid::editHyperlink, &H::onEditHyperlink},
    {cmdid::removeHyperlink, cmdid::removeHyperlink, &H::onRemoveHyperlink},
    {cmdid::options, cmdid::options, &H::onOptions},
    {cmdid::preview, cmdid::preview, &H::onPublish},
    {cmdid::publishInternet, cmdid::publishInternet, &H::onPublish},
    {cmdid::publishLocal, cmdid::publishLocal, &H::onPublish},
    {cmdid::addPage, cmdid::addPage, &H::onAddPage},
    {cmdid::addPageTemplate, cmdid::addPageTemplate, &H::onAddPageTemplate},
    {cmdid::addFolder, cmdid::addFolder, &H::onAddFolder},
    {cmdid::toggleExplorer, cmdid::toggleExplorer, &H::onToggleExplorer},
    {cmdid::toggleProperties, cmdid::toggleProperties, &H::onToggleProperties},
    {cmdid::toggleToolset, cmdid::toggleToolset, &H::onToggleToolset},
    {cmdid::toggleElementBrowser, cmdid::toggleElementBrowser, &H::onToggleElementBrowser},
    {cmdid::toggleOutlines, cmdid::toggleOutlines, &H::onToggleOutlines},
    {cmdid::pageHtmlCode, cmdid::pageHtmlCode, &H::onPageHTMLCode},
    {cmdid::editBreakpoints, cmdid::editBreakpoints, &H::onEditBreakpoints},
    {cmdid::textShadow, cmdid::textShadow, &H::onTextShadow},
    {cmdid::boxShadow, cmdid::boxShadow, &H::onBoxShadow},
    {cmdid::moveToFront, cmdid::moveToFront, &H::onMoveToFront},
    {cmdid::moveToBack, cmdid::moveToBack, &H::onMoveToBack},
    {cmdid::moveForward, cmdid::moveForward, &H::onMoveForward},
    {cmdid::moveBackward, cmdid::moveBackward, &H::onMoveBackward},
    {cmdid::firstTool, cmdid::lastTool, &H::onToolSelected},
    {cmdid::firstDevicePreset, cmdid::lastDevicePreset, &H::onDevicePreset},
    {cmdid::firstSymbol, cmdid::lastSymbol, &H::onInsertSymbol},
    {cmdid::firstTableCommand, cmdid::lastTableCommand, &H::onTableCommand},
    {cmdid::firstLineHeight, cmdid::lastLineHeight, &H::onLineHeight},
    {cmdid::firstTextFloat, cmdid::lastTextFloat, &H::onTextFloat},
    {cmdid::pageNotebook, cmdid::pageNotebook, &H::onPageChanged},
    {wxID_ANY, wxID_ANY, &H::onClose},
    {cmdid::toggleInvisibleCharacters, cmdid::toggleInvisibleCharacters, &H::onToggleInvisibleCharacters},
};
// clang-format on

template <class Event>
void bindRow(wxEvtHandler& window, const wxEventTypeTag<Event>& type, ICommandHandlers& handlers,
             void (ICommandHandlers::*method)(Event&), int first, int last)
{
    // The lambda copies the method pointer, a parameter that ends with this call, but refers to
    // the handlers object, which has to outlive the binding. Calling through the interface pointer
    // dispatches virtually, so overrides are reached. A first id of wxID_ANY makes the binding
    // match whatever id the event carries, as the close row needs.
    window.Bind(
        type, [&handlers, method](Event& event) { (handlers.*method)(event); }, first, last);
}
} // namespace

std::span<const SCommandRoute> commandRoutes()
{
    // The table has static storage, so the span stays valid for the whole run of the program.
    return routes;
}

void bindCommandRoutes(wxEvtHandler& window, ICommandHandlers& handlers)
{
    // Within one event type no two rows share an id, so the order of binding doesn't decide which
    // handler gets a command. A new row has to keep to that, or two bindings would compete for the
    // same event.
    for (const SCommandRoute& route : routes)
    {
        // clang-format off
        std::visit([&](auto method)
        {
            using Method = decltype(method);
            // The choice must be made at compile time: bindRow deduces Event from both the type
            // tag and the method, so a branch with a mismatched pair would not compile if it were
            // instantiated. wxEVT_MENU covers toolbar clicks too, as wxEVT_TOOL is the same type.
            // The last branch takes close handlers by elimination; another event class in the
            // variant needs its own branch before it.
            if constexpr (std::is_same_v<Method, void (H::*)(wxUpdateUIEvent&)>)
                bindRow(window, wxEVT_UPDATE_UI, handlers, method, route.first, route.last);
            else if constexpr (std::is_same_v<Method, void (H::*)(wxCommandEvent&)>)
                bindRow(window, wxEVT_MENU, handlers, method, route.first, route.last);
            else if constexpr (std::is_same_v<Method, void (H::*)(wxAuiNotebookEvent&)>)
                bindRow(window, wxEVT_AUINOTEBOOK_PAGE_CHANGED, handlers, method, route.first, route.last);
            else
                bindRow(window, wxEVT_CLOSE_WINDOW, handlers, method, route.first, route.last);
        }, route.handler);
        // clang-format on
    }
}

void applyCommandState(wxUpdateUIEvent& event, const SCommandState& state)
{
    // This asks whether the field holds a value, not whether the value is true. An enable field
    // holding false still calls Enable(false) and greys the item, while an empty one makes no
    // call, and wxWidgets then leaves that part of the item as it is. For a pane item with an
    // empty enable field and a check field of true, only Check(true) is called.
    if (state.enable)
        event.Enable(*state.enable);
    if (state.check)
        event.Check(*state.check);
}
