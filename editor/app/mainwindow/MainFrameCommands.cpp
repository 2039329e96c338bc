// MainFrame: its menus and toolbar, the routing of their commands, the
// update-UI decisions and the docking layout kept between runs.
#include "app/commands/CommandIds.h"
#include "app/commands/CommandRoutes.h"
#include "app/commands/CommandState.h"
#include "app/mainwindow/MainFrame.h"
#include "app/commands/MainMenuBar.h"
#include "app/settings/OptionsDialog.h"
#include "app/settings/SettingsStore.h"
#include "app/settings/WindowLayout.h"
#include "core/files/FileHelpers.h"
#include "core/text/UiTexts.h"
#include "dialogs/ExternalLink.h"
#include "model/element/WebDocumentNode.h"
#include "model/tree/UndoManager.h"
#include "render/WebRenderer.h"
#include "render/wx/WxText.h"
#include "dialogs/AboutDialog.h"
#include "ui/explorer/DocGraphExplorer.h"
#include "ui/explorer/DocGraphExplorer_TreeListBased.h"
#include "ui/view/MainView.h"
#include "ui/properties/PropertyWindow.h"
#include "ui/palette/ToolSetPalette.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/view/WebDocumentView.h"

#include <wx/aui/auibar.h>
#include <wx/display.h>
#include <wx/menu.h>

#include <algorithm>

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
    buildPanesOfLayout(kem::app::getWindowLayout());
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
    snapshot.tableFullOfRows = editor->isSelectedTableFull(true);
    snapshot.tableFullOfColumns = editor->isSelectedTableFull(false);
    if (const WebDocumentNode* selected = editor->getSelectedNodeOnPage(true, true, false))
    {
        snapshot.hasSelectedOnPage = true;
        snapshot.selectedInTextFlow = selected->isInTextFlow();
        snapshot.selectedFloat = selected->getFloat();
        snapshot.codeElementSelected = selected->isOfType(ElementType::WebCodeElement);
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
    if (!info.IsShown() && info.IsFloating())
        placeFloatingPane(info);
    info.Show(!info.IsShown());
    auiManager.Update();
}

void MainFrame::placeFloatingPane(wxAuiPaneInfo& info)
{
    if (std::find(floatingPanesShown.begin(), floatingPanesShown.end(), info.window) != floatingPanesShown.end())
        return;
    floatingPanesShown.push_back(info.window);
    const wxSize size = info.floating_size.IsFullySpecified() ? info.floating_size : info.window->GetSize();
    // The docking layout makes the frame of a hidden floating pane at once
    // and notes the screen's origin as its place, which is over this
    // window's menus and toolbar; a place the user gave it is kept.
    const wxRect frame = GetScreenRect();
    const int barsBottom = mainToolBar ? mainToolBar->GetScreenRect().GetBottom() : frame.GetTop();
    const wxRect bars(frame.GetLeftTop(), wxPoint(frame.GetRight(), barsBottom));
    const wxRect stored(info.floating_pos, size);
    const bool ownPlace = info.floating_pos != wxDefaultPosition && info.floating_pos != wxPoint(0, 0) &&
                          wxDisplay::GetFromPoint(info.floating_pos) != wxNOT_FOUND && !stored.Intersects(bars);
    if (ownPlace || !mainView)
        return;
    const wxRect area = mainView->GetScreenRect();
    const int margin = FromDIP(20);
    wxRect place(std::max(area.GetLeft(), area.GetRight() - size.x - margin),
                 std::max(area.GetTop(), barsBottom + 1) + margin, size.x, size.y);
    // Panes shown together (the two shadow panes, say) would all open at
    // that one place, the last over the others: each goes left of those
    // already there, as far as the screen reaches, so every one stays in
    // reach.
    const int displayIndex = wxDisplay::GetFromWindow(this);
    const int leftmost =
        wxDisplay(displayIndex == wxNOT_FOUND ? 0u : static_cast<unsigned>(displayIndex)).GetClientArea().GetLeft();
    for (bool moved = true; moved;)
    {
        moved = false;
        const wxAuiPaneInfoArray& panes = auiManager.GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i)
        {
            const wxAuiPaneInfo& other = panes.Item(i);
            if (other.window == info.window || !other.IsFloating() || !other.IsShown() || !other.frame)
                continue;
            const wxRect taken = other.frame->GetScreenRect().Inflate(margin / 2);
            if (taken.Intersects(place) && taken.GetLeft() - place.width >= leftmost)
            {
                place.x = taken.GetLeft() - place.width;
                moved = true;
            }
        }
    }
    info.FloatingPosition(place.GetPosition());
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
    buildElementBrowser();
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
    const wxString page = getDocumentationFolder() + "/index.html";
    const kem::core::stringw path = kem::render::fromWx(page);
    const char16_t* failure = nullptr;
    if (!kem::core::fileExists(path))
        failure = kem::texts::sDocumentationMissing;
    else if (!shellOpen(page))
        failure = kem::texts::sDocumentationNotOpened;
    if (!failure)
        return;
    kem::core::stringw message(failure);
    message += path;
    showMessage(message, kem::texts::sAppTitleShort);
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
