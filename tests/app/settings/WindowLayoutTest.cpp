#include "app/settings/WindowLayout.h"

#include "app/SettingsTestSupport.h"
#include "app/settings/SettingsStore.h"
#include "render/wx/WxText.h"
#include "support/wx/WxTestGui.h"

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace windowlayouttest
{
using kem::core::stringw;
using namespace kem::app;

namespace
{
// A frame with two of the main window's panes, under their docking names.
class LayoutFrame
{
public:
    LayoutFrame() : Frame(new wxFrame(nullptr, wxID_ANY, "layout")), Manager(Frame)
    {
        Manager.AddPane(new wxPanel(Frame), wxAuiPaneInfo().Name("docGraphExplorer").Caption("Documents").Left());
        Manager.AddPane(new wxPanel(Frame), wxAuiPaneInfo().Name("toolsetpalette").Caption("Toolset").Right());
        Manager.AddPane(new wxPanel(Frame), wxAuiPaneInfo().Name("updatewindow").Caption("Updates").Top().Hide());
        Manager.Update();
    }
    ~LayoutFrame()
    {
        Manager.UnInit();
        Frame->Destroy();
    }
    LayoutFrame(const LayoutFrame&) = delete;
    LayoutFrame& operator=(const LayoutFrame&) = delete;

    wxAuiPaneInfo& pane(const char* name) { return Manager.GetPane(name); }

    wxFrame* Frame;
    wxAuiManager Manager;
};

// A stored layout in which the palette is hidden and the explorer carries a
// caption from another language.
stringw storedLayout()
{
    LayoutFrame frame;
    frame.pane("toolsetpalette").Hide();
    frame.pane("docGraphExplorer").Caption("Dokumente");
    frame.Manager.Update();
    return kem::render::fromWx(frame.Manager.SavePerspective());
}
} // namespace

TEST_F(SettingsTest, AStoredLayoutIsRestoredAndStoredOnlyWhenTheSettingIsZero)
{
    ASSERT_TRUE(wxtest::ensureGui());
    const stringw layout = storedLayout();

    struct SCase
    {
        const char* name;
        const char16_t* doNotStore; // null: missing
        bool used;
    };
    const SCase cases[] = {
        {"missing", nullptr, false},
        {"0", u"0", true},
        {"1", u"1", false},
        {"-1", u"-1", true},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(settingsPath());
        setWindowLayout(layout);
        if (row.doNotStore)
            writeSettingString("DoNotStoreWindowPositions", row.doNotStore);

        LayoutFrame frame;
        EXPECT_EQ(restoreWindowLayout(frame.Manager), row.used);
        EXPECT_EQ(frame.pane("toolsetpalette").IsShown(), !row.used);
        // The caption is the program's text, whatever the stored layout says.
        EXPECT_EQ(frame.pane("docGraphExplorer").caption, "Documents");

        frame.pane("toolsetpalette").Show();
        frame.Manager.Update();
        EXPECT_EQ(saveWindowLayout(frame.Manager), row.used);
        EXPECT_EQ(getWindowLayout() == layout, !row.used);
    }
}

TEST_F(SettingsTest, WithoutAStoredLayoutTheBuiltLayoutStays)
{
    ASSERT_TRUE(wxtest::ensureGui());
    setDoNotStoreWindowPositions(false);
    LayoutFrame frame;
    frame.pane("toolsetpalette").Hide();
    const wxString before = frame.Manager.SavePerspective();
    EXPECT_FALSE(restoreWindowLayout(frame.Manager));
    EXPECT_EQ(frame.Manager.SavePerspective(), before);
}

// The update pane shows only for a message of this run's check: a layout
// stored while it showed brings it back hidden, empty as it would be.
TEST_F(SettingsTest, AStoredLayoutBringsTheUpdatePaneBackHidden)
{
    ASSERT_TRUE(wxtest::ensureGui());
    setDoNotStoreWindowPositions(false);
    {
        LayoutFrame frame;
        frame.pane("updatewindow").Show();
        frame.Manager.Update();
        ASSERT_TRUE(saveWindowLayout(frame.Manager));
    }
    LayoutFrame frame;
    ASSERT_TRUE(restoreWindowLayout(frame.Manager));
    EXPECT_FALSE(frame.pane("updatewindow").IsShown());
    EXPECT_TRUE(frame.pane("toolsetpalette").IsShown());
}

} // namespace windowlayouttest
