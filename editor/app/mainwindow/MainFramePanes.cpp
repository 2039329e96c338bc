#include "app/mainwindow/MainFrame.h"

#include "app/commands/CommandIds.h"
#include "app/commands/MainToolBar.h"
#include "app/mainwindow/PanePlaceholder.h"
#include "app/update/UpdateCheckWindow.h"
#include "core/text/UiTexts.h"
#include "dialogs/BoxShadowDialog.h"
#include "dialogs/TextShadowDialog.h"
#include "render/wx/WxText.h"
#include "ui/explorer/DocGraphExplorer.h"
#include "ui/explorer/DocGraphExplorer_TreeListBased.h"
#include "ui/explorer/ExplorerListing.h"
#include "ui/palette/ToolSetPalette.h"
#include "ui/properties/PropertyWindow.h"
#include "ui/view/MainView.h"

#include <wx/aui/auibar.h>
#include <wx/aui/dockart.h>
#include <wx/settings.h>

namespace
{
wxAuiPaneInfo defaultPane(const char* name, const char16_t* caption)
{
    return wxAuiPaneInfo().Name(name).Caption(kem::render::toWx(caption));
}

// A pane docked at first in the outer row of a side, which the user may
// close, move and float.
wxAuiPaneInfo dockedPane(const char* name, const char16_t* caption)
{
    return defaultPane(name, caption).Layer(0).Row(0).Position(0).CloseButton(true).Movable(true).Floatable(true);
}

// Lets a size event of the window through only when its client area has
// changed. Under a window manager the frame's size changes on its way to the
// screen (the frame's sizes told, the window placed) while the client area
// stays as it was; the docking manager would lay every pane out again for
// each, and its tool bars would draw the whole window at once
// (wxAuiToolBar::OnSize calls Update).
class ClientSizeFilter : public wxEvtHandler
{
public:
    explicit ClientSizeFilter(wxWindow& window) : window(window) {}

private:
    void onSize(wxSizeEvent& event)
    {
        const wxSize client = window.GetClientSize();
        if (client == laidOut)
            return;
        laidOut = client;
        event.Skip();
    }

    wxWindow& window;
    wxSize laidOut;

    wxDECLARE_EVENT_TABLE();
};

// clang-format off
wxBEGIN_EVENT_TABLE(ClientSizeFilter, wxEvtHandler)
    EVT_SIZE(ClientSizeFilter::onSize)
wxEND_EVENT_TABLE()
// clang-format on

// A pane of its own window, floating and hidden until the user shows it.
wxAuiPaneInfo floatingHiddenPane(const char* name, const char16_t* caption)
{
    return defaultPane(name, caption).Float().Hide().Dockable(false);
}
} // namespace

void MainFrame::createToolBarsAndPanes()
{
    mainToolBar = createMainToolBar(this);

    updateWindow = new UpdateCheckWindow(this);
    mainView = new MainView(this, cmdid::pageNotebook);
    docExplorer = new DocGraphExplorer(this, false, false, true);
    propertyWindow = new PropertyWindow(this, 0, FromDIP(wxSize(220, 100)), false, true, false, false);
    toolSetPalette = new ToolSetPalette(this);

    using namespace kem::texts;
    auiManager.AddPane(mainView, defaultPane("mainview", sPaneMainView)
                                     .CenterPane()
                                     .CaptionVisible(false)
                                     .CloseButton(false)
                                     .Movable(false)
                                     .Floatable(false)
                                     .Dockable(false)
                                     .DockFixed(true));
    auiManager.AddPane(updateWindow,
                       defaultPane("updatewindow", sUpdateWindowCaption).Top().Layer(0).Row(1).Position(1));
    auiManager.AddPane(docExplorer, dockedPane("docGraphExplorer", sDocGraphExplorer).Left());
    auiManager.AddPane(propertyWindow, dockedPane("docPropertyWindow", sPropertiesWindow).Left());

    auiManager.GetPane(updateWindow).Hide();

    auiManager.AddPane(mainToolBar, wxAuiPaneInfo()
                                        .Name("mtb")
                                        .ToolbarPane()
                                        .Layer(10)
                                        .Top()
                                        .Row(1)
                                        .Position(1)
                                        .CaptionVisible(false)
                                        .Gripper(false)
                                        .PaneBorder(false)
                                        .Dockable(false)
                                        .Movable(false)
                                        .Floatable(false)
                                        .Resizable(true));
    auiManager.AddPane(toolSetPalette, dockedPane("toolsetpalette", sToolsetWindow).Right());
}

void MainFrame::buildElementBrowser()
{
    if (elementBrowser)
        return;
    elementBrowser = new DocGraphExplorer_TreeListBased(this, true, true, false);
    elementBrowser->SetSize(FromDIP(wxSize(300, 400)));
    elementBrowser->setMode(explorer::ListPageOutline);
    elementBrowser->setForwardSelection(true);
    auiManager.AddPane(elementBrowser, floatingHiddenPane("elementbrowser", kem::texts::sPaneElementBrowser));
}

void MainFrame::buildShadowPanes()
{
    if (textShadowPane)
        return;
    textShadowPane = new TextShadowDialog(this);
    textShadowPane->SetSize(FromDIP(wxSize(250, 170)));
    boxShadowPane = new BoxShadowDialog(this);
    boxShadowPane->SetSize(FromDIP(wxSize(250, 170)));
    auiManager.AddPane(textShadowPane, floatingHiddenPane("shadowdlg", kem::texts::sTextShadowDialog));
    auiManager.AddPane(boxShadowPane, floatingHiddenPane("boxshadowdlg", kem::texts::sBoxShadowDialog));
}

void MainFrame::buildPanesOfLayout(const kem::core::stringw& layout)
{
    // A layout names only the panes that existed when it was saved; one
    // naming these has their places, which must find them built.
    const auto names = [&layout](const char16_t* pane) { return layout.find(pane) >= 0; };
    if (names(u"name=elementbrowser;"))
        buildElementBrowser();
    if (names(u"name=shadowdlg;") || names(u"name=boxshadowdlg;"))
        buildShadowPanes();
}

void MainFrame::showUpdatePane()
{
    auiManager.GetPane(updateWindow).Show();
    auiManager.Update();
}

void MainFrame::hideUpdatePane()
{
    auiManager.GetPane(updateWindow).Hide();
    auiManager.Update();
}

void MainFrame::filterUnchangedClientSizes()
{
    clientSizeFilter = std::make_unique<ClientSizeFilter>(*this);
    PushEventHandler(clientSizeFilter.get());
}

void MainFrame::fitMainToolBarPane()
{
    mainToolBar->Realize();
    auiManager.GetPane(mainToolBar).BestSize(mainToolBar->GetBestSize());
}

void MainFrame::setupDockArt()
{
    auiManager.SetFlags(wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_ALLOW_ACTIVE_PANE | wxAUI_MGR_TRANSPARENT_DRAG |
                        wxAUI_MGR_TRANSPARENT_HINT);
    wxAuiDockArt* art = auiManager.GetArtProvider();
    art->SetFont(wxAUI_DOCKART_CAPTION_FONT, GetFont());
    art->SetMetric(wxAUI_DOCKART_CAPTION_SIZE, FromDIP(20));
    art->SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, wxAUI_GRADIENT_NONE);
    const wxColour caption = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE).ChangeLightness(90);
    const wxColour captionText = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    for (int id : {wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR,
                   wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR})
        art->SetColour(id, caption);
    art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, captionText);
    art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, captionText);
    auiManager.Update();
}
