/*
 * Builds the main menu bar without a window and compares it with what users should find: titles,
 * entries and their order, shortcuts, pictures, and the places where menus supplied by builders
 * go. Whole menus are flattened into lines of text, so one comparison covers ids, labels, nesting
 * and order, and a failure prints both lists. Single items are looked up by command id, and
 * pictures are also checked against the command table. The toolkit has to be running before a bar
 * is built, and each test builds and owns its own.
 */
#include "app/MainMenuBar.h"

#include "app/CommandTable.h"
#include "core/UiTexts.h"
#include "ui/NamedBitmaps.h"

#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/bitmap.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A failed ASSERT in SetUp keeps the test body from running, so no menu is created without a
// working GUI.
class MainMenuBar : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }
};

std::string utf8(const wxString& text)
{
    // The copy is made while the temporary buffer from utf8_str is still alive.
    return std::string(text.utf8_str());
}

// One line per entry: "id text", "id text (check)", "---" for a separator,
// "> title" ... "<" around a submenu ("> 6002 title" when it has an id of
// its own rather than one the toolkit handed out).
void describe(const wxMenu& menu, std::vector<std::string>& lines)
{
    // Labels are taken raw, with the '&' of the mnemonic and the tab before the shortcut, so a
    // change to either shows up in the comparison. "(check)" says that an item can be ticked, not
    // that it is.
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        // Separators are tested first because they too have an id and a label, which would
        // otherwise be printed as an ordinary entry.
        if (item->IsSeparator())
            lines.push_back("---");
        else if (wxMenu* sub = item->GetSubMenu())
        {
            // Ids from 6000 to 6331 count as the program's own. An id the toolkit hands out lies
            // outside that range and is left out, as it would make the expected text depend on the
            // toolkit: "> 6002 Open Recent File", but "> Publish".
            const bool ownId = item->GetId() >= 6000 && item->GetId() <= 6331;
            lines.push_back("> " + (ownId ? std::to_string(item->GetId()) + " " : std::string()) +
                            utf8(item->GetItemLabel()));
            // The nested entries go into the same list between the two markers, so an empty
            // submenu shows as "> title" followed directly by "<".
            describe(*sub, lines);
            lines.push_back("<");
        }
        else
            lines.push_back(std::to_string(item->GetId()) + " " + utf8(item->GetItemLabel()) +
                            (item->IsCheckable() ? " (check)" : ""));
    }
}

std::vector<std::string> describe(const wxMenu& menu)
{
    std::vector<std::string> lines;
    describe(menu, lines);
    return lines;
}

using Lines = std::vector<std::string>;

TEST_F(MainMenuBar, HasTheSixMenusWithTheirItemsInOrder)
{
    // No frame takes this bar over, so the test owns it; deleting the bar deletes its menus too.
    std::unique_ptr<wxMenuBar> bar(buildMainMenuBar({}));

    // An ASSERT, since the GetMenu calls below dereference indexes 0 to 5.
    ASSERT_EQ(bar->GetMenuCount(), 6u);
    const char* titles[] = {"&File", "Edit", "&View", "Insert", "Publish", "&Help"};
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(utf8(bar->GetMenuLabel(k)), titles[k]) << "menu " << k;

    EXPECT_EQ(describe(*bar->GetMenu(0)), (Lines{
                                              "6000 New\tCtrl+N",
                                              "6001 Open...\tCtrl+O",
                                              "> 6002 Open Recent File",
                                              "<",
                                              "---",
                                              "6003 Save\tCtrl+S",
                                              "6004 Save As...",
                                              "6005 Save As Template...",
                                              "---",
                                              "> Publish",
                                              "6096 Preview\tF5",
                                              "6097 Publish to local disk\tCtrl+F5",
                                              "6098 Publish to the Internet",
                                              "<",
                                              "6019 Reload all images",
                                              "---",
                                              "6008 Quit",
                                          }));
    // Without the page editor's builders, its three submenus stay out.
    EXPECT_EQ(describe(*bar->GetMenu(1)), (Lines{
                                              "6020 Undo\tCtrl+Z",
                                              "6021 Redo\tCtrl+Y",
                                              "---",
                                              "> Move",
                                              "6062 Move to Front",
                                              "6063 Move to Back",
                                              "6064 Move Forward",
                                              "6065 Move Back",
                                              "<",
                                              "6059 Text Shadow...",
                                              "6060 Box Shadow...",
                                              "---",
                                              "6114 Insert or edit Hyperlink...",
                                              "6115 Remove Hyperlink",
                                              "---",
                                              "6023 Cut\tCtrl+X",
                                              "6024 Copy\tCtrl+C",
                                              "6025 Paste\tCtrl+V",
                                              "6026 Delete\tDel",
                                          }));
    EXPECT_EQ(describe(*bar->GetMenu(2)), (Lines{
                                              "6047 Show Document Explorer (check)",
                                              "6048 Show Properties (check)",
                                              "6049 Show Toolset (check)",
                                              "6061 Show Element Browser (check)",
                                              "---",
                                              "6122 Show invisible characters (check)",
                                              "---",
                                              "6050 Show Object Outlines (check)",
                                              "6057 HTML Code of Page...",
                                          }));
    EXPECT_EQ(describe(*bar->GetMenu(3)), (Lines{"6084 Add Page", "6086 Add Folder"}));
    // These first three ids also stand in the Publish submenu of the File menu, so one command has
    // two items in the bar.
    EXPECT_EQ(describe(*bar->GetMenu(4)), (Lines{
                                              "6096 Preview\tF5",
                                              "6097 Publish to local disk\tCtrl+F5",
                                              "6098 Publish to the Internet",
                                              "---",
                                              "6095 Options",
                                          }));
    EXPECT_EQ(describe(*bar->GetMenu(5)), (Lines{
                                              "6078 Open documentation...",
                                              "---",
                                              "6081 Online support",
                                              "6079 Quillfold website...",
                                              "---",
                                              "6077 &About...",
                                          }));
}

// The shortcut is read back from the built item, which shows that the toolkit understood the text
// after the tab in the label: "Ctrl+F5" must give the Ctrl flag with WXK_F5, and "Del" the plain
// Delete key.
TEST_F(MainMenuBar, ItemsCarryTheirAcceleratorsForTheToolkit)
{
    std::unique_ptr<wxMenuBar> bar(buildMainMenuBar({}));
    struct Accel
    {
        int id;
        int flags;
        int key;
    };
    const Accel accels[] = {
        {6000, wxACCEL_CTRL, 'N'},      {6001, wxACCEL_CTRL, 'O'},    {6003, wxACCEL_CTRL, 'S'},
        {6020, wxACCEL_CTRL, 'Z'},      {6021, wxACCEL_CTRL, 'Y'},    {6023, wxACCEL_CTRL, 'X'},
        {6024, wxACCEL_CTRL, 'C'},      {6025, wxACCEL_CTRL, 'V'},    {6026, wxACCEL_NORMAL, WXK_DELETE},
        {6096, wxACCEL_NORMAL, WXK_F5}, {6097, wxACCEL_CTRL, WXK_F5},
    };
    for (const Accel& expected : accels)
    {
        // FindItem searches the menus in order and enters submenus, so for 6096 and 6097 it gives
        // the item in the File menu, not its twin in the Publish menu.
        wxMenuItem* item = bar->FindItem(expected.id);
        ASSERT_NE(item, nullptr) << expected.id;
        // GetAccel hands out a new entry that the caller must delete.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        ASSERT_NE(accel, nullptr) << expected.id;
        EXPECT_EQ(accel->GetFlags(), expected.flags) << expected.id;
        EXPECT_EQ(accel->GetKeyCode(), expected.key) << expected.id;
    }
    // The label of 6098 has no tab part, so there is no entry at all rather than an empty one.
    std::unique_ptr<wxAcceleratorEntry> none(bar->FindItem(6098)->GetAccel());
    EXPECT_EQ(none, nullptr);
}

TEST_F(MainMenuBar, ItemsShowTheirNamedBitmapsAtMenuSize)
{
    std::unique_ptr<wxMenuBar> bar(buildMainMenuBar({}));
    struct Named
    {
        int id;
        const char* bitmap;
    };
    const Named named[] = {
        {6000, "png_file_new"},
        {6001, "png_file_open"},
        {6003, "png_file_save"},
        {6004, "png_file_save"},
        {6096, "png_publish_test"},
        {6097, "png_publish_local"},
        {6098, "png_publish_publish"},
        {6020, "png_undo"},
        {6021, "png_redo"},
        {6062, "move_tofront"},
        {6063, "move_toback"},
        {6064, "move_forward"},
        {6065, "move_back"},
        {6059, "shadow"},
        {6060, "boxshadow"},
        {6114, "link"},
        {6023, "edit_cut"},
        {6024, "edit_copy"},
        {6025, "edit_paste"},
        {6026, "edit_delete"},
        {6084, "htmlpageadd"},
        {6086, "folder"},
        {6095, "png_publish_settings"},
    };
    for (const Named& entry : named)
    {
        // The name in the command table is checked for every entry, even where the picture itself
        // cannot be loaded and the size check below is skipped. The ASSERTs come first because a
        // null command or name would crash the comparison.
        ASSERT_NE(findCommand(entry.id), nullptr);
        ASSERT_NE(findCommand(entry.id)->menuBitmap, nullptr) << entry.id;
        EXPECT_STREQ(findCommand(entry.id)->menuBitmap, entry.bitmap) << entry.id;
        // The pictures themselves: shown at 16 x 16 once the name resolves.
        if (!getNamedBitmap(entry.bitmap, 0).IsOk())
            continue;
        const wxBitmap shown = bar->FindItem(entry.id)->GetBitmap();
        ASSERT_TRUE(shown.IsOk()) << entry.id;
        EXPECT_EQ(shown.GetWidth(), 16) << entry.id;
    }
    // These commands have no picture; giving one of them a bitmap means moving its id to the list
    // above.
    for (int id : {6002, 6005, 6008, 6019, 6047, 6057, 6077, 6078, 6079, 6081, 6115, 6122})
        EXPECT_EQ(findCommand(id)->menuBitmap, nullptr) << id;
}

TEST_F(MainMenuBar, ThePageEditorsMenusTakeTheirSlots)
{
    auto submenu = [](int id)
    {
        // The id is captured by value because the returned builder runs later, inside
        // buildMainMenuBar, when the parameter is gone.
        return [id]
        {
            auto* menu = new wxMenu;
            menu->Append(id, "built");
            return menu;
        };
    };
    SMainMenuBuilders builders;
    // This menu takes the place of the whole default Insert menu instead of adding to it: "Add
    // Folder" is missing from the result checked below, while the title stays "Insert".
    builders.insertMenu = []
    {
        auto* menu = new wxMenu;
        menu->Append(6084, "Add Page");
        menu->Append(6130, "Select");
        return menu;
    };
    builders.tableEditMenu = submenu(6066);
    builders.lineHeightMenu = submenu(6040);
    builders.textFloatMenu = submenu(6044);
    std::unique_ptr<wxMenuBar> bar(buildMainMenuBar(builders));

    const Lines edit = describe(*bar->GetMenu(1));
    // Entries 0 to 7 are Undo, Redo, a separator, "> Move" and its four items, so index 8 is the
    // "<" that closes Move. Three submenus of three lines each follow, and 6059 lands at index 18,
    // which makes eleven lines in the range 8 to 19.
    const Lines afterMove = {"<", "> Table",      "6066 built", "<", "> Line Height",      "6040 built",
                             "<", "> Text Float", "6044 built", "<", "6059 Text Shadow..."};
    // Without at least 19 lines the iterators below would run past the end.
    ASSERT_GE(edit.size(), 19u);
    EXPECT_EQ(Lines(edit.begin() + 8, edit.begin() + 19), afterMove);
    EXPECT_EQ(describe(*bar->GetMenu(3)), (Lines{"6084 Add Page", "6130 Select"}));
    EXPECT_EQ(utf8(bar->GetMenuLabel(3)), "Insert");
}

TEST_F(MainMenuBar, TextsAreReadWhenTheMenusAreBuilt)
{
    // The text is a global pointer that can be exchanged at run time, as for another language. A
    // bar that took its labels from a copy made earlier would still say "New".
    const char16_t* before = kem::texts::sMenuFileNew;
    kem::texts::sMenuFileNew = u"Neu\tCtrl+N";
    std::unique_ptr<wxMenuBar> bar(buildMainMenuBar({}));
    // Put back before anything is checked, since other tests in the same process expect the
    // English label.
    kem::texts::sMenuFileNew = before;

    // GetItemLabelText drops the mnemonic and the shortcut, so "Neu\tCtrl+N" reads "Neu".
    EXPECT_EQ(utf8(bar->FindItem(6000)->GetItemLabelText()), "Neu");
}
} // namespace
