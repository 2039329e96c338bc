#pragma once

#include "app/CommandRoutes.h"
#include "app/CommandState.h"
#include "core/kemArray.h"
#include "core/kemString.h"
#include "core/kemTypes.h"
#include "model/output/OverwriteQuestion.h"
#include "model/tree/IMainFrameHooks.h"

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include <memory>

class InputDialogImageReduceQuestion;
class UploadDialogsUi;
class wxAuiToolBar;

namespace kem::render
{
class WebRenderer;
} // namespace kem::render

// The program's one top-level window: it hosts the page notebook and the
// docking panes, carries the menus and the main toolbar, owns the
// application's renderer and undo manager, and is what the lower layers call
// upward (their interfaces are registered while it exists).
class MainFrame : public wxFrame, public OverwriteQuestion, public IMainFrameHooks, public ICommandHandlers
{
public:
    // size is in device-independent pixels; it is scaled to the screen and
    // kept inside it.
    MainFrame(wxWindow* parent, wxSize size);
    ~MainFrame() override;

    // The program's arguments, the program itself first.
    void handleCommandLine(const kem::core::array<kem::core::stringw>& arguments);

    wxAuiManager& getAuiManager() { return auiManager; }
    const kem::core::stringw& getTemplatesFolder() const { return templatesFolder; }
    // The project file named on the command line, or empty.
    const kem::core::stringw& getCommandLineProject() const { return commandLineProject; }

    // IMainFrameHooks
    WebHierarchicalElement* getCurrentPage() override;
    WebHierarchicalElement* getSelectedElement() override;
    void updateTitleOnly() override;
    void showPageIfInDocument(kem::s32 pageId) override;
    void restoreSelection(kem::s32 elementId) override;

private:
    void createToolBarsAndPanes();
    void setupDockArt();
    void registerUpwardInterfaces();
    void unregisterUpwardInterfaces();
    // The toolbar pane takes the size of the tools it got.
    void fitMainToolBarPane();

    void createMenuBar();
    // The docking layout kept in the settings, when they allow it.
    void restoreWindowLayout();
    void saveWindowLayout();

    EAnswer askUser(const kem::core::stringw& fullPath) override;

    // What the update-UI rules look at, as the window is now.
    SCommandStateSnapshot commandStateSnapshot();

    // ICommandHandlers: the commands whose handlers exist so far.
    void onUpdateUI(wxUpdateUIEvent& event) override;
    void onClose(wxCloseEvent& event) override;
    void onQuit(wxCommandEvent& event) override;
    void onAbout(wxCommandEvent& event) override;
    void onToggleExplorer(wxCommandEvent& event) override;
    void onToggleProperties(wxCommandEvent& event) override;
    void onToggleToolset(wxCommandEvent& event) override;
    void onToggleElementBrowser(wxCommandEvent& event) override;
    // Shows a hidden pane, hides a shown one.
    void togglePane(wxWindow* pane);

    wxAuiManager auiManager;
    wxAuiToolBar* mainToolBar = nullptr;
    // The panes; each a placeholder of its name until the pane is built.
    wxWindow* mainView = nullptr;
    wxWindow* updateWindow = nullptr;
    wxWindow* docExplorer = nullptr;
    wxWindow* propertyWindow = nullptr;
    wxWindow* textShadowPane = nullptr;
    wxWindow* boxShadowPane = nullptr;
    wxWindow* toolSetPalette = nullptr;
    wxWindow* elementBrowser = nullptr;

    kem::core::stringw templatesFolder;
    // The recent project files, most recent first, and whether the list
    // changed since it was loaded (it is written back only then).
    kem::core::array<kem::core::stringw> recentFiles;
    bool recentFilesChanged = false;
    kem::core::stringw commandLineProject;

    std::unique_ptr<kem::render::WebRenderer> renderer;
    std::unique_ptr<UploadDialogsUi> uploadUi;
    std::unique_ptr<InputDialogImageReduceQuestion> imageReduceQuestion;
};

// The main window while it exists, else null.
MainFrame* getMainFrame();
