#pragma once

#include <span>
#include <variant>

class wxAuiNotebookEvent;
class wxCloseEvent;
class wxCommandEvent;
class wxEvtHandler;
class wxUpdateUIEvent;
struct SCommandState;

// The main window's command handlers, in the order its event table lists
// them. Each default skips the event, so a command whose handler has not
// arrived yet changes nothing and closing still closes the window.
class ICommandHandlers
{
public:
    virtual ~ICommandHandlers() = default;

    virtual void onUpdateUI(wxUpdateUIEvent& event);
    virtual void onAbout(wxCommandEvent& event);
    virtual void onOpenDocumentation(wxCommandEvent& event);
    virtual void onOpenWebsite(wxCommandEvent& event);
    virtual void onOpenSupport(wxCommandEvent& event);
    virtual void onNew(wxCommandEvent& event);  // newSiteFromTemplate(true)
    virtual void onOpen(wxCommandEvent& event); // openWithFileDialog, default save folder
    virtual void onRecentFile(wxCommandEvent& event);
    virtual void onSave(wxCommandEvent& event);
    virtual void onSaveAs(wxCommandEvent& event); // Save As and Save As Template, told apart by id
    virtual void onQuit(wxCommandEvent& event);
    virtual void onReloadImages(wxCommandEvent& event);
    virtual void onUndo(wxCommandEvent& event);
    virtual void onRedo(wxCommandEvent& event);
    virtual void cutSelection(wxCommandEvent& event);
    virtual void copySelection(wxCommandEvent& event);
    virtual void pasteFromClipboard(wxCommandEvent& event);
    virtual void deleteSelection(wxCommandEvent& event);
    virtual void onEditHyperlink(wxCommandEvent& event);
    virtual void onRemoveHyperlink(wxCommandEvent& event);
    virtual void onOptions(wxCommandEvent& event);
    virtual void onPublish(wxCommandEvent& event); // preview, local, Internet, told apart by id
    virtual void onAddPage(wxCommandEvent& event);
    virtual void onAddPageTemplate(wxCommandEvent& event);
    virtual void onAddFolder(wxCommandEvent& event);
    virtual void onToggleExplorer(wxCommandEvent& event);
    virtual void onToggleProperties(wxCommandEvent& event);
    virtual void onToggleToolset(wxCommandEvent& event);
    virtual void onToggleElementBrowser(wxCommandEvent& event);
    virtual void onToggleOutlines(wxCommandEvent& event);
    virtual void onPageHTMLCode(wxCommandEvent& event);
    virtual void onEditBreakpoints(wxCommandEvent& event);
    virtual void onTextShadow(wxCommandEvent& event);
    virtual void onBoxShadow(wxCommandEvent& event);
    virtual void onMoveToFront(wxCommandEvent& event);
    virtual void onMoveToBack(wxCommandEvent& event);
    virtual void onMoveForward(wxCommandEvent& event);
    virtual void onMoveBackward(wxCommandEvent& event);
    virtual void onToolSelected(wxCommandEvent& event);
    virtual void onDevicePreset(wxCommandEvent& event);
    virtual void onInsertSymbol(wxCommandEvent& event);
    virtual void onTableCommand(wxCommandEvent& event);
    virtual void onLineHeight(wxCommandEvent& event);
    virtual void onTextFloat(wxCommandEvent& event);
    virtual void onPageChanged(wxAuiNotebookEvent& event);
    virtual void onClose(wxCloseEvent& event);
    virtual void onToggleInvisibleCharacters(wxCommandEvent& event);
};

// One row of the main window's event table: the ids (first..last; the close
// row takes any id) and the handler, whose event class fixes the event type
// (update-UI, menu command, notebook page changed, close).
struct SCommandRoute
{
    using Handler =
        std::variant<void (ICommandHandlers::*)(wxUpdateUIEvent&), void (ICommandHandlers::*)(wxCommandEvent&),
                     void (ICommandHandlers::*)(wxAuiNotebookEvent&), void (ICommandHandlers::*)(wxCloseEvent&)>;
    int first;
    int last;
    Handler handler;
};

// The rows in registration order.
std::span<const SCommandRoute> commandRoutes();

// Binds every row on the window (the main frame), calling the handlers. The
// handlers must live as long as the window; the frame itself usually is
// them. The close row belongs here alone: a window that also handles its own
// close event elsewhere would see it twice.
void bindCommandRoutes(wxEvtHandler& window, ICommandHandlers& handlers);

// Gives the update-UI event what the state decides, leaving the parts it
// leaves open untouched.
void applyCommandState(wxUpdateUIEvent& event, const SCommandState& state);
