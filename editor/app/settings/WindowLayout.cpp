/*
 * Carries wxAUI's perspective text between the docking manager and the settings, and corrects what
 * a stored text brings along: a visible update pane and old captions. Both directions obey the
 * same do-not-store flag. The table's names must equal those the panes were added under, as panes
 * are found by name.
 */
#include "app/settings/WindowLayout.h"

#include "app/settings/SettingsStore.h"
#include "core/text/UiTexts.h"
#include "render/wx/WxText.h"

#include <wx/aui/framemanager.h>

namespace kem::app
{
namespace
{
struct SPaneCaption
{
    const char* paneName;
    // Points to the text variable, not the text, so the caption is what the variable holds at
    // restoring.
    const char16_t* const* caption;
};

// The panes by their docking names and the texts that caption them.
constexpr SPaneCaption paneCaptions[] = {
    {"mainview", &texts::sPaneMainView},
    {"updatewindow", &texts::sUpdateWindowCaption},
    {"elementbrowser", &texts::sPaneElementBrowser},
    {"shadowdlg", &texts::sTextShadowDialog},
    {"boxshadowdlg", &texts::sBoxShadowDialog},
    {"docGraphExplorer", &texts::sDocGraphExplorer},
    {"docPropertyWindow", &texts::sPropertiesWindow},
    {"toolsetpalette", &texts::sToolsetWindow},
};
} // namespace

bool restoreWindowLayout(wxAuiManager& manager)
{
    const core::stringw layout = getWindowLayout();
    if (layout.empty() || getDoNotStoreWindowPositions())
        return false;
    manager.LoadPerspective(render::toWx(layout), true);
    // The update pane shows only for a message of this run's check.
    if (wxAuiPaneInfo& update = manager.GetPane("updatewindow"); update.IsOk())
        update.Hide();
    for (const SPaneCaption& pane : paneCaptions)
    {
        wxAuiPaneInfo& info = manager.GetPane(wxString::FromAscii(pane.paneName));
        // GetPane answers an invalid entry for an unknown name; such panes are skipped.
        if (info.IsOk())
            info.Caption(render::toWx(*pane.caption));
    }
    // Hide() and Caption() only change the pane records; this applies them to the windows.
    manager.Update();
    return true;
}

bool saveWindowLayout(wxAuiManager& manager)
{
    if (getDoNotStoreWindowPositions())
        return false;
    setWindowLayout(render::fromWx(manager.SavePerspective()));
    return true;
}
} // namespace kem::app
