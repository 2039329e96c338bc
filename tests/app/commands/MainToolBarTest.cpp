/*
 * Builds the main tool bar on a real frame and compares it, position by position, with a table of
 * expected tools. Each tool's bitmap name is checked against the command table, so a wrong name
 * shows up even where the picture cannot be loaded. Further tests cover the bar's style, place and
 * art provider, and a label made from a replaced menu text. The fixture makes sure of a working
 * GUI before it creates the frame.
 */
#include "app/commands/MainToolBar.h"

#include "app/commands/CommandTable.h"
#include "core/text/UiTexts.h"
#include "support/wx/WxUtf8Text.h"
#include "ui/shell/CustomToolBarArt.h"
#include "ui/shell/NamedBitmaps.h"

#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/frame.h>

#include <string>
#include <vector>

namespace maintoolbartest
{
namespace
{
class MainToolBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failure here leaves SetUp before the frame exists; the test body is then skipped.
        ASSERT_TRUE(wxtest::ensureGui());
        frame = new wxFrame(nullptr, wxID_ANY, "toolbar");
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped at its assertion, and the frame is still null
        // then. Destroying the frame takes its child bar with it, so no test deletes the bar.
        if (frame)
            frame->Destroy();
    }

    wxFrame* frame = nullptr;
};

struct Tool
{
    int id; // 0: separator
    const char* label;
    const char* bitmap;
};

// A row's index is the tool's position in the bar, separators included: Undo is expected at 4,
// after the separator at 3.
const Tool tools[] = {
    {6000, "New", "png_file_new"},
    {6001, "Open...", "png_file_open"},
    {6003, "Save", "png_file_save"},
    {0, "", nullptr},
    {6020, "Undo", "png_undo"},
    {6021, "Redo", "png_redo"},
    {0, "", nullptr},
    {6084, "Add Page", "png_htmlpageadd"},
    {0, "", nullptr},
    {6095, "Options", "png_publish_settings"},
    {6096, "Preview", "png_publish_test"},
    {6097, "Publish to local disk", "png_publish_local"},
    {6098, "Publish to the Internet", "png_publish_publish"},
};

TEST_F(MainToolBar, HasTheToolsInOrderWithLabelsAndBitmaps)
{
    wxAuiToolBar* bar = createMainToolBar(frame);

    // Fatal, because the loop below uses the table's indexes on the bar and would run past the end
    // of a shorter one.
    ASSERT_EQ(bar->GetToolCount(), static_cast<int>(std::size(tools)));
    for (std::size_t k = 0; k < std::size(tools); ++k)
    {
        const wxAuiToolBarItem* item = bar->FindToolByIndex(static_cast<int>(k));
        const Tool& expected = tools[k];
        if (expected.id == 0)
        {
            EXPECT_EQ(item->GetKind(), wxITEM_SEPARATOR) << "tool " << k;
            continue;
        }
        EXPECT_EQ(item->GetId(), expected.id) << "tool " << k;
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL) << "tool " << k;
        EXPECT_EQ(utf8(item->GetLabel()), expected.label) << "tool " << k;
        EXPECT_TRUE(item->GetShortHelp().empty()) << "tool " << k;
        ASSERT_NE(findCommand(expected.id)->toolBitmap, nullptr);
        EXPECT_STREQ(findCommand(expected.id)->toolBitmap, expected.bitmap) << "tool " << k;
        // The picture itself, at 32 x 32, once its name resolves.
        if (getNamedBitmap(expected.bitmap, 0).IsOk())
        {
            ASSERT_TRUE(item->GetBitmapFor(bar).IsOk()) << "tool " << k;
            EXPECT_EQ(item->GetBitmapFor(bar).GetWidth(), 32) << "tool " << k;
        }
    }
}

TEST_F(MainToolBar, ShowsLabelsOnThePlainWindowColouredBackground)
{
    wxAuiToolBar* bar = createMainToolBar(frame);

    EXPECT_TRUE(bar->HasFlag(wxAUI_TB_TEXT));
    EXPECT_TRUE(bar->HasFlag(wxAUI_TB_PLAIN_BACKGROUND));
    EXPECT_EQ(bar->GetParent(), frame);
    EXPECT_EQ(bar->GetRect(), wxRect(0, 15, 800, 62));
    auto* art = dynamic_cast<CustomToolBarArt*>(bar->GetArtProvider());
    ASSERT_NE(art, nullptr);
    EXPECT_TRUE(art->usesWindowColour());
}

TEST_F(MainToolBar, ATextWithoutTabIsTheWholeLabel)
{
    const char16_t* before = kem::texts::sMenuFileNew;
    // The label is taken from this global text while the bar is built, so the old pointer goes
    // back right after that, before an expectation can fail.
    kem::texts::sMenuFileNew = u"Neu";
    wxAuiToolBar* bar = createMainToolBar(frame);
    kem::texts::sMenuFileNew = before;

    EXPECT_EQ(utf8(bar->FindToolByIndex(0)->GetLabel()), "Neu");
}
} // namespace

} // namespace maintoolbartest
