#pragma once

#include "app/commands/CommandRoutes.h"
#include "app/commands/CommandState.h"
#include "app/documents/RecentFileList.h"
#include "app/mainwindow/SelectionState.h"
#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"
#include "model/output/IConfirmOutsideFilesCallback.h"
#include "model/output/IKnownPasswordsQuestion.h"
#include "model/output/OverwriteQuestion.h"
#include "model/tree/IMainFrameHooks.h"
#include "ui/canvas/IEditorHost.h"

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include <memory>
#include <thread>
#include <vector>

class BoxShadowDialog;
class Diagram;
class DocumentFileChooser;
class TextShadowDialog;
class ViewDialogs;
class DocGraphExplorer;
class DocGraphExplorer_TreeListBased;
class InputDialogImageReduceQuestion;
class MainView;
class PropertyDialogs;
class PropertyWindow;
class ToolSetPalette;
class UpdateCheckWindow;
class UploadDialogsUi;
class WebDocument;
class WebDocumentEditor;
class WebDocumentTextNode;
class WebDocumentView;
class wxAuiToolBar;
class wxDialog;
class wxMenu;

namespace kem::render
{
class WebRenderer;
} // namespace kem::render

// The program's one top-level window: it hosts the page notebook and the
// docking panes, carries the menus and the main toolbar, owns the
// application's renderer and undo manager, the open project and the editing
// state every page shares (selection, insertion tool, view switches), and is
// what the lower layers call upward (their interfaces are registered while it
// exists).
class MainFrame : public wxFrame,
                  public OverwriteQuestion,
                  public IConfirmOutsideFilesCallback,
                  public IKnownPasswordsQuestion,
                  public IMainFrameHooks,
                  public IEditorHost,
                  public ICommandHandlers
{
public:
    // size is in device-independent pixels; it is scaled to the screen and
    // kept inside it.
    MainFrame(wxWindow* parent, wxSize size);
    ~MainFrame() override;

    // Start-up: shows the window, refreshes the views once while it is
    // visible and asks every command its state before the first paint, so
    // that Undo and Redo never show as enabled before there is a step.
    void showAtStartUp();
    // The window with its frame in the middle of the screen's work area;
    // once the window manager has framed it.
    void centreOnScreen();
    // The program's arguments, the program itself first. A project file
    // named after the program is opened (one from the templates folder as a
    // new site); without one the user is offered a new site. Called once
    // the window is shown.
    void handleCommandLine(const kem::core::array<kem::core::stringw>& arguments);
    // Registers the program for its project files with the desktop, beside
    // the user's work; called once the window is drawn, as nothing shown
    // waits for it.
    void writeFileAssociationInBackground();
    // The program's icon at the sizes task switchers ask for, beside the
    // frame's sizes it has from the start; called once the window is drawn.
    void addLargeProgramIcons();

    // --- the open project ---

    // Command New (askFirst: the user confirms first) and start-up: the
    // user picks a template, which opens as a new unsaved site, or the empty
    // page; Cancel keeps the open project.
    void newSiteFromTemplate(bool askFirst);
    // Loads the project file and makes it the open project, showing the page
    // it was saved at. A template (fromTemplate, for a file of the
    // templates folder) opens without a file name, so Save never writes over
    // it. A file that cannot be loaded is named to the user with the reason
    // and the open project stays: false then. A damaged file that loaded in
    // part opens with a message that says so.
    bool openDocument(const kem::core::stringw& path, bool fromTemplate);
    // A new project of one empty page, "index.html", shown and selected.
    void newDocument();
    // The file dialog of command Open; a modified project is given up only
    // once the user agreed. The chosen file's folder and its recent entry
    // are kept before it loads. True when a project was opened.
    bool openWithFileDialog(const kem::core::stringw& startFolder);
    // The last folder used by Open or Save As while it exists, else the
    // user's documents folder.
    kem::core::stringw getDefaultSaveFolder() const;
    // Whether a completed undo step differs from the one at the last save.
    bool isModified() const;
    // The program's templates folder and the user's own, as the new-site
    // list shows them together.
    kem::core::array<kem::core::stringw> allTemplatesFolders() const;
    bool isInTemplatesFolder(const kem::core::stringw& path) const;
    // The title shows the file and whether it has unsaved changes, and the
    // toolbar what can be undone; unless titleOnly the panes that show the
    // project's names follow.
    void updateTitle(bool titleOnly);
    const RecentFileList& getRecentFiles() const { return recentFiles; }
    // Puts path in front of the recent files and rebuilds their submenu.
    void addRecentFile(const kem::core::stringw& path);
    // Where the file dialogs' answers come from; the toolkit's dialogs
    // unless replaced.
    void setFileChooser(std::unique_ptr<DocumentFileChooser> chooser);

    wxAuiManager& getAuiManager() { return auiManager; }
    const kem::core::stringw& getTemplatesFolder() const { return templatesFolder; }
    // Where the template projects shipped with the program are: the
    // program's data folder unless set otherwise. The user's own templates
    // folder is beside it wherever this one cannot be written.
    void setTemplatesFolder(const kem::core::stringw& folder) { templatesFolder = folder; }

    // IEditorHost: the open project, or null. Not counted.
    WebDocument* getDocument() const override { return document.get(); }
    // IEditorHost: the notebook of open pages.
    MainView* getMainView() const override { return mainView; }
    // Finds or opens the page's tab; with activate its tab becomes the
    // current one, its canvas gets the keyboard focus and the page is
    // selected. Null without a page.
    WebDocumentView* showPage(Diagram* page, bool activate);
    // The site explorer's pane is the active one, or it has the keyboard
    // focus: cut, copy, paste and delete then act on pages and folders.
    bool isDocumentExplorerActive();
    // Opens a web or mail address, or a file of the program's documentation,
    // with the desktop's default program; false, and nothing opened, for
    // anything else.
    bool shellOpen(const wxString& fileOrAddress);
    // The update pane shown or hidden, with the docking layout updated.
    void showUpdatePane();
    void hideUpdatePane();
    UpdateCheckWindow* getUpdateWindow() const { return updateWindow; }
    // The editor of the current page view, or null.
    WebDocumentEditor* getCurrentEditor() const;

    // IMainFrameHooks and IEditorHost: the page of the current tab, or null.
    WebHierarchicalElement* getCurrentPage() override;
    WebHierarchicalElement* getSelectedElement() override;
    void updateTitleOnly() override;
    void showPageIfInDocument(kem::s32 pageId) override;
    void restoreSelection(kem::s32 elementId) override;

    // IEditorHost
    // clearMultiSelection empties the multi-selection even when the
    // selected element stays. With notify (and an element) the panes and
    // every open page follow.
    bool setSelectedElement(WebHierarchicalElement* element, bool clearMultiSelection, bool notify) override;
    const kem::core::array<WebHierarchicalElement*>& getSelectionList() override { return selection.getList(); }
    void removeFromSelection(WebHierarchicalElement* element) override { selection.remove(element); }
    void notifySelectionChanged() override;
    ElementTypeCode getCurrentToolType() override { return currentToolType; }
    void setCurrentToolType(ElementTypeCode type) override;
    // IEditorHost and the tool commands of the Insert menu.
    void onToolSelected(wxCommandEvent& event) override;
    bool isShowingInvisibleCharacters() override { return showInvisibleCharacters; }
    bool isShowingObjectOutlines() override { return showObjectOutlines; }
    void updateViews(bool pagesRemoved, bool structureChanged, bool viewsChanged, bool selectionChanged) override;
    void refreshAllEditors() override;
    bool isMainWindowActive() override { return IsActive(); }

    // The multi-selection's other operations.
    // Pages join the multi-selection only while the site explorer is active.
    void addToSelection(WebHierarchicalElement* element) override
    {
        selection.add(element, isDocumentExplorerActive());
    }
    void clearSelectionList() override { selection.clearList(); }
    bool isInSelection(const WebHierarchicalElement* element) override { return selection.contains(element); }
    WebHierarchicalElement* getFirstInSelectionList() override { return selection.first(); }
    // The insertion tools' questions, asked with the program's input dialog
    // over this window.
    bool askFields(const char16_t* title, std::span<SAskedField> fields) override;
    void editHtmlCode(WebHierarchicalElement* element) override;
    bool editBreakpoints(WebHierarchicalElement* element) override;
    WebHierarchicalElement* chooseButtonStyle() override;
    void setShowInvisibleCharacters(bool show) override { showInvisibleCharacters = show; }
    // The shadow panes (MainFrameText.cpp).
    void showTextShadowPane(bool show) override;
    void showBoxShadowPane(bool show) override;
    void updateTextShadowPane(WebDocumentNode* node) override;
    void updateBoxShadowPane(WebDocumentNode* node) override;
    void applyTextShadowToSelection(const STextShadow& shadow) override;
    TextShadowDialog* getTextShadowPane() const { return textShadowPane; }
    BoxShadowDialog* getBoxShadowPane() const { return boxShadowPane; }

private:
    void createToolBarsAndPanes();
    // The floating panes that start hidden are built when first shown, or
    // at start-up when the saved layout names them (it places them).
    void buildElementBrowser();
    void buildShadowPanes();
    void buildPanesOfLayout(const kem::core::stringw& layout);
    void setupDockArt();
    void registerUpwardInterfaces();
    void unregisterUpwardInterfaces();
    // The toolbar pane takes the size of the tools it got.
    void fitMainToolBarPane();
    // Puts clientSizeFilter over the docking manager's handler.
    void filterUnchangedClientSizes();

    void createMenuBar();
    // The docking layout kept in the settings, when they allow it.
    void restoreWindowLayout();
    void saveWindowLayout();

    EAnswer askUser(const kem::core::stringw& fullPath) override;
    // The program's message box with an OK button, over this window.
    void showMessage(const kem::core::stringw& message, const char16_t* caption);
    // The question with OK and Cancel; true for OK.
    bool askOkCancel(const char16_t* question);
    // Whether the file at path, which exists, may be replaced; true for Yes.
    bool askToOverwrite(const kem::core::stringw& path);
    // Whether the project's file, which another program changed, may be
    // written over: Cancel or Overwrite, Cancel the default; true for
    // Overwrite.
    bool askToSaveOverChangedFile(const kem::core::stringw& path);
    // Empties the window of the open project: tool, selection, tabs, undo
    // history, and with clearImageCache the renderer's images.
    void closeDocument(bool clearImageCache);
    // The page of the current tab becomes the one the project opens at.
    void storeCurrentPageInDocument();
    void rebuildRecentFilesMenu();
    // Marks the project as saved at the newest completed undo step.
    void markSaved();
    WebDocumentView* getCurrentView() const;

    // What the update-UI rules look at, as the window is now.
    SCommandStateSnapshot commandStateSnapshot();

    // ICommandHandlers: the commands whose handlers exist so far.
    void onUpdateUI(wxUpdateUIEvent& event) override;
    void onNew(wxCommandEvent& event) override;
    void onOpen(wxCommandEvent& event) override;
    void onRecentFile(wxCommandEvent& event) override;
    void onSave(wxCommandEvent& event) override;
    void onSaveAs(wxCommandEvent& event) override;
    void onClose(wxCloseEvent& event) override;
    void onQuit(wxCommandEvent& event) override;
    void onAbout(wxCommandEvent& event) override;
    void onOptions(wxCommandEvent& event) override;
    void onToggleOutlines(wxCommandEvent& event) override;
    void onToggleInvisibleCharacters(wxCommandEvent& event) override;
    void onReloadImages(wxCommandEvent& event) override;
    void onPageHTMLCode(wxCommandEvent& event) override;
    void onEditBreakpoints(wxCommandEvent& event) override;
    void onOpenDocumentation(wxCommandEvent& event) override;
    void onOpenWebsite(wxCommandEvent& event) override;
    void onOpenSupport(wxCommandEvent& event) override;
    // Edit commands (MainFrameEditCommands.cpp).
    void onUndo(wxCommandEvent& event) override;
    void onRedo(wxCommandEvent& event) override;
    void cutSelection(wxCommandEvent& event) override;
    void copySelection(wxCommandEvent& event) override;
    void pasteFromClipboard(wxCommandEvent& event) override;
    void deleteSelection(wxCommandEvent& event) override;
    void onInsertSymbol(wxCommandEvent& event) override;
    void onLineHeight(wxCommandEvent& event) override;
    void onTextFloat(wxCommandEvent& event) override;
    void onMoveToFront(wxCommandEvent& event) override;
    void onMoveToBack(wxCommandEvent& event) override;
    void onMoveForward(wxCommandEvent& event) override;
    void onMoveBackward(wxCommandEvent& event) override;
    void onRemoveHyperlink(wxCommandEvent& event) override;
    void onEditHyperlink(wxCommandEvent& event) override;
    void onTextShadow(wxCommandEvent& event) override;
    void onBoxShadow(wxCommandEvent& event) override;
    // Shows or hides a floating pane; false when it was shown already.
    bool showFloatingPane(wxWindow* pane, bool show);
    void onTableCommand(wxCommandEvent& event) override;
    void onAddPage(wxCommandEvent& event) override;
    void onAddPageTemplate(wxCommandEvent& event) override;
    void onAddFolder(wxCommandEvent& event) override;
    // Preview, Publish to local disk, Publish to the Internet (MainFramePublish.cpp).
    void onPublish(wxCommandEvent& event) override;
    // The folder of a local publish, asked until it exists; stored in the
    // project (one undo step) when it changed. False for Cancel.
    bool chooseLocalPublishFolder(kem::core::stringw& folder);
    kem::core::array<kem::core::stringw> trustedPublishFolders() const;
    bool confirmOutsideFiles(const kem::core::array<kem::core::stringw>& sourcePaths) override;
    bool publishWithKnownPasswords(const kem::core::array<kem::core::stringw>& userNames) override;
    // What the copy put on the clipboard.
    enum class ECopied
    {
        Nothing,
        SelectedText,
        Elements
    };
    // copied, when given, receives the elements put on the clipboard.
    ECopied putSelectionOnClipboard(std::vector<kem::RefPtr<WebHierarchicalElement>>* copied = nullptr);
    void deleteWhereFocused();
    // The selected element and the multi-selection, taken out of the
    // project in one undo step.
    void deleteSelectedElements();
    // The elements taken out of the project in one undo step, each once and
    // none that goes with an ancestor already; the selection is emptied.
    void deleteElements(const std::vector<kem::RefPtr<WebHierarchicalElement>>& doomed);
    // Deletes in the focused text field; true when one had the focus.
    bool deleteInTextField();
    void pasteElements(WebHierarchicalElement& target, WebDocumentTextNode* editing, const void* bytes,
                       std::size_t size);
    // Rebuilds the explorers and the property window, closes the tabs of
    // removed pages, retitles the tabs and refreshes the views.
    void refreshAllPanes();
    // The same after Undo or Redo, with every canvas following the selection
    // the step restored.
    void refreshAfterUndoOrRedo();
    void onToggleExplorer(wxCommandEvent& event) override;
    void onToggleProperties(wxCommandEvent& event) override;
    void onToggleToolset(wxCommandEvent& event) override;
    void onToggleElementBrowser(wxCommandEvent& event) override;
    void onDevicePreset(wxCommandEvent& event) override;
    void onPageChanged(wxAuiNotebookEvent& event) override;
    // Shows a hidden pane, hides a shown one.
    void togglePane(wxWindow* pane);
    // Before a floating pane is first shown in this run: puts it over the
    // top right of the page notebook unless it has a place of its own on a
    // display, clear of the menus and the toolbar.
    void placeFloatingPane(wxAuiPaneInfo& info);
    // The element browser is refreshed only while the user can see it.
    bool isElementBrowserShown();
    // The toolbar asks its tools' state only at idle time, which comes after
    // the canvas has painted the change: asked at once, its Undo and Redo
    // never show a state a step behind.
    void updateToolBarStates();

    wxAuiManager auiManager;
    // Above the docking manager among the window's event handlers: passes a
    // size on only when the client area changed (MainFramePanes.cpp).
    std::unique_ptr<wxEvtHandler> clientSizeFilter;
    wxAuiToolBar* mainToolBar = nullptr;
    // Null once the window is being destroyed.
    MainView* mainView = nullptr;
    // The other panes; the element browser and the shadow panes stay null
    // until they are built.
    UpdateCheckWindow* updateWindow = nullptr;
    DocGraphExplorer* docExplorer = nullptr;
    // Shows the selected element; refreshed at every selection change and
    // by updateViews.
    PropertyWindow* propertyWindow = nullptr;
    TextShadowDialog* textShadowPane = nullptr;
    BoxShadowDialog* boxShadowPane = nullptr;
    ToolSetPalette* toolSetPalette = nullptr;
    DocGraphExplorer_TreeListBased* elementBrowser = nullptr;
    // The floating panes shown at least once in this run.
    std::vector<wxWindow*> floatingPanesShown;

    kem::core::stringw templatesFolder;
    RecentFileList recentFiles;
    // The File menu's Open Recent File submenu.
    wxMenu* recentFilesMenu = nullptr;
    std::unique_ptr<DocumentFileChooser> fileChooser;
    // The new-site dialog while it is shown.
    wxDialog* templateDialog = nullptr;

    kem::RefPtr<WebDocument> document;
    // The undo step (UndoStepSerial) that was the newest completed one at
    // the last save; 0 for none.
    kem::u64 savedUndoStep = 0;
    SelectionState selection;
    ElementTypeCode currentToolType = ElementType::Unknown;
    bool showInvisibleCharacters = false;
    bool showObjectOutlines = false;

    std::unique_ptr<kem::render::WebRenderer> renderer;
    std::unique_ptr<UploadDialogsUi> uploadUi;
    std::unique_ptr<InputDialogImageReduceQuestion> imageReduceQuestion;
    std::unique_ptr<PropertyDialogs> propertyDialogs;
    std::unique_ptr<ViewDialogs> viewDialogs;
    // Writes the association of project files with the program (joined
    // when the window goes).
    std::jthread fileAssociationWriter;
};

// The main window while it exists, else null.
MainFrame* getMainFrame();
