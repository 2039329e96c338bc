// MainFrame: its menus and toolbar, the routing of their commands, the
// update-UI decisions and the docking layout kept between runs.
#include "app/CommandIds.h"
#include "app/CommandRoutes.h"
#include "app/CommandState.h"
#include "app/MainFrame.h"
#include "app/MainMenuBar.h"
#include "app/OptionsDialog.h"
#include "app/WindowLayout.h"
#include "core/UiTexts.h"
#include "dialogs/ExternalLink.h"
#include "model/element/WebDocumentNode.h"
#include "model/tree/UndoManager.h"
#include "render/WebRenderer.h"
#include "render/wx/WxText.h"
#include "ui/shell/AboutDialog.h"
#include "ui/explorer/DocGraphExplorer.h"
#include "ui/explorer/DocGraphExplorer_TreeListBased.h"
#include "ui/view/MainView.h"
#include "ui/properties/PropertyWindow.h"
#include "ui/palette/ToolSetPalette.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/WebDocumentView.h"

#include <wx/menu.h>

void MainFrame::createMenuBar()
{
    SetMenuBar(buildMainMenuBar());
    if (wxMenuItem* recent = GetMenuBar()->FindItem(cmdid::openRecent))
        recentFilesMenu = recent->GetSubMenu();
    rebuildRecentFilesMenu();
    bindCommandRoutes(*this, *this);
}

void MainFrame::restoreWindowLayout()
{
    kem::app::restoreWindowLayout(auiManager);
}

void MainFrame::saveWindowLayout()
{
    kem::app::saveWindowLayout(auiManager);
}

SCommandStateSnapshot MainFrame::commandStateSnapshot()
{
    SCommandStateSnapshot snapshot;
    if (const UndoManager* undo = UndoManager::get(false))
    {
        snapshot.canUndo = undo->canUndo();
        snapshot.canRedo = undo->canRedo();
    }
    const auto shown = [this](wxWindow* pane) { return pane && auiManager.GetPane(pane).IsShown(); };
    snapshot.explorerShown = shown(docExplorer);
    snapshot.propertiesShown = shown(propertyWindow);
    snapshot.toolsetShown = shown(toolSetPalette);
    snapshot.elementBrowserShown = shown(elementBrowser);
    snapshot.showObjectOutlines = showObjectOutlines;
    snapshot.showInvisibleCharacters = showInvisibleCharacters;

    snapshot.hasPageNotebook = mainView != nullptr;
    WebDocumentView* view = getCurrentView();
    snapshot.hasCurrentView = view != nullptr;
    if (!view)
        return snapshot;
    snapshot.inlineTextEditing = view->getTextEditElement() != nullptr;
    const WebDocumentEditor* editor = view->getEditor();
    snapshot.hasEditor = editor != nullptr;
    if (!editor)
        return snapshot;
    snapshot.canReorderSelection = editor->canReorderSelection();
    snapshot.tableCellSelected = editor->isTableCellSelected();
    if (const WebDocumentNode* selected = editor->getSelectedNodeOnPage(true, true, false))
    {
        snapshot.hasSelectedOnPage = true;
        snapshot.selectedInTextFlow = selected->isInTextFlow();
        snapshot.selectedFloat = selected->getFloat();
    }
    return snapshot;
}

void MainFrame::onUpdateUI(wxUpdateUIEvent& event)
{
    applyCommandState(event, commandStateFor(event.GetId(), commandStateSnapshot()));
}

void MainFrame::togglePane(wxWindow* pane)
{
    wxAuiPaneInfo& info = auiManager.GetPane(pane);
    if (!info.IsOk())
        return;
    // A floating pane opened for the first time would appear at the screen's
    // corner, over the menus: it opens over the right part of the window.
    if (!info.IsShown() && info.IsFloating() && info.floating_pos == wxDefaultPosition)
    {
        const wxRect frame = GetScreenRect();
        const wxSize size = info.floating_size.IsFullySpecified() ? info.floating_size : FromDIP(wxSize(300, 400));
        info.FloatingPosition(frame.GetRight() - size.x - FromDIP(40), frame.GetTop() + FromDIP(120));
    }
    info.Show(!info.IsShown());
    auiManager.Update();
}

void MainFrame::onToggleExplorer(wxCommandEvent&)
{
    togglePane(docExplorer);
}

void MainFrame::onToggleProperties(wxCommandEvent&)
{
    togglePane(propertyWindow);
}

void MainFrame::onToggleToolset(wxCommandEvent&)
{
    togglePane(toolSetPalette);
}

void MainFrame::onToggleElementBrowser(wxCommandEvent&)
{
    togglePane(elementBrowser);
    // Rebuilt shown or not: a hidden browser is not kept up to date, and the
    // one shown next starts from the project as it is now.
    elementBrowser->refreshTree();
}

void MainFrame::onDevicePreset(wxCommandEvent& event)
{
    WebDocumentView* view = getCurrentView();
    if (!view)
        return;
    kem::core::array<SPreDefinedDeviceSizes> presets;
    WebDocumentView::fillDeviceSizePresets(presets);
    // The last row, "Custom", is no width to set.
    const int index = event.GetId() - cmdid::firstDevicePreset;
    if (index >= 0 && index + 1 < static_cast<int>(presets.size()))
        view->setPreviewWidth(presets[static_cast<kem::u32>(index)]);
}

void MainFrame::onQuit(wxCommandEvent&)
{
    Close();
}

void MainFrame::onAbout(wxCommandEvent&)
{
    AboutDialog about(this, false);
    about.ShowModal();
}

void MainFrame::onToggleOutlines(wxCommandEvent&)
{
    showObjectOutlines = !showObjectOutlines;
    updateViews(false, false, true, false);
}

void MainFrame::onToggleInvisibleCharacters(wxCommandEvent&)
{
    showInvisibleCharacters = !showInvisibleCharacters;
    updateViews(false, false, true, false);
}

void MainFrame::onReloadImages(wxCommandEvent&)
{
    if (kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer())
        renderer->reloadAllImages();
    updateViews(false, true, true, false);
}

void MainFrame::onOpenDocumentation(wxCommandEvent&)
{
    shellOpen(getDocumentationFolder() + "/index.html");
}

void MainFrame::onOpenWebsite(wxCommandEvent&)
{
    shellOpen(kem::render::toWx(kem::texts::sAppProductWebsiteURL));
}

void MainFrame::onOpenSupport(wxCommandEvent&)
{
    shellOpen(kem::render::toWx(kem::texts::sAppProductSupportWebsiteURL));
}

bool MainFrame::shellOpen(const wxString& fileOrAddress)
{
    // Only web and mail addresses and the program's own documentation: the
    // texts may come from a language file.
    return openExternalLink(fileOrAddress);
}

void MainFrame::onOptions(wxCommandEvent&)
{
    if (!document)
        return;
    {
        OptionsDialog options(this, *document, UndoManager::get(true));
        options.ShowModal();
    }
    // Whatever the answer: the image folder and the HTML settings show in
    // the panes and the page titles.
    updateViews(false, true, true, false);
}
