/*
 * Builds the main menu bar and reads it back through wxWidgets: the items as lines of text, their
 * accelerators, their bitmaps, and the effect of replaced texts. The tests create their own bars
 * with buildMainMenuBar and never attach them to a frame, so a unique_ptr owns each bar. The menu
 * texts are global pointers which the builder reads while it runs. Tests that change them
 * therefore follow a fixed order: replace the texts, build, put the old texts back, and then
 * check.
 */
#include "app/commands/MainMenuBar.h"

#include "app/commands/CommandTable.h"
#include "core/attributes/AttributeLabels.h"
#include "core/text/LanguageFile.h"
#include "core/text/UiTexts.h"
#include "core/containers/kemArray.h"
#include "support/FileTestSupport.h"
#include "ui/shell/NamedBitmaps.h"

#include "support/wx/MenuLines.h"
#include "support/wx/WxUtf8Text.h"
#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/bitmap.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <vector>

namespace mainmenubartest
{
namespace
{
class MainMenuBar : public ::testing::Test
{
protected:
    // Menus need a running toolkit; a fatal failure here skips the test body.
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }
};

using Lines = wxtest::MenuLines;
using wxtest::describeMenu;

// The expected lines use a small notation: the id comes first, then the label with its tab and
// shortcut. "> " opens a submenu, "<" closes it, "---" is a separator and "(check)" marks a
// checkable item. A submenu shows an id where it has one, as 6002 does, and just its title
// otherwise.
TEST_F(MainMenuBar, HasTheSixMenusWithTheirItemsInOrder)
{
    // No frame takes this bar over, so the pointer deletes it together with its menus.
    std::unique_ptr<wxMenuBar> bar(buildMainMenuBar());

    // The lines below fetch menus 0 to 5 and dereference them, so a bar with another count has to
    // end the test here.
    ASSERT_EQ(bar->GetMenuCount(), 6u);
    // GetMenuLabel keeps the "&" that marks the mnemonic letter, so titles with and without one
    // are told apart.
    const char* titles[] = {"&File", "Edit", "&View", "Insert", "Publish", "&Help"};
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(utf8(bar->GetMenuLabel(k)), titles[k]) << "menu " << k;

    // The Open Recent File submenu is empty in a freshly built bar: its opening line is followed
    // at once by the closing one. The Publish submenu holds ids 6096 to 6098, which come back in
    // the Publish menu of the bar.
    EXPECT_EQ(describeMenu(*bar->GetMenu(0)), (Lines{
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
    // The list follows the order on screen, not that of the ids: the clipboard items 6023 to 6026
    // come last, after 6114 and 6115. The Text Float items are checkable because they show the
    // state of the selected element, while the Line Height items are plain commands.
    EXPECT_EQ(describeMenu(*bar->GetMenu(1)), (Lines{
                                                  "6020 Undo\tCtrl+Z",
                                                  "6021 Redo\tCtrl+Y",
                                                  "---",
                                                  "> Move",
                                                  "6062 Move to Front",
                                                  "6063 Move to Back",
                                                  "6064 Move Forward",
                                                  "6065 Move Back",
                                                  "<",
                                                  "> Table",
                                                  "6066 Insert Row Above",
                                                  "6067 Insert Row Below",
                                                  "6068 Insert Column Left",
                                                  "6069 Insert Column Right",
                                                  "---",
                                                  "6070 Delete this Column",
                                                  "6071 Delete this Row",
                                                  "6072 Delete whole Table",
                                                  "---",
                                                  "6073 Split cell vertically",
                                                  "6074 Split cell horizontally",
                                                  "6075 Merge cells",
                                                  "6076 Make all rows same height as this",
                                                  "<",
                                                  "> Line Height",
                                                  "6040 1x",
                                                  "6041 1.5x",
                                                  "6042 2x",
                                                  "6043 Custom...",
                                                  "<",
                                                  "> Text Float",
                                                  "6044 None (check)",
                                                  "6045 Left (check)",
                                                  "6046 Right (check)",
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
    // The items that switch something on or off carry a check mark; 6057 is a plain command and
    // has none.
    EXPECT_EQ(describeMenu(*bar->GetMenu(2)), (Lines{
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
    // The element tools without the table's separators, the form, code and
    // further tools in their submenus, and the text symbols.
    EXPECT_EQ(describeMenu(*bar->GetMenu(3)), (Lines{
                                                  "6084 Add Page",
                                                  "6086 Add Folder",
                                                  "---",
                                                  "6132 Text",
                                                  "6133 Image",
                                                  "6135 Shape",
                                                  "6136 Gradient Shape",
                                                  "6137 Transparent Shape",
                                                  "6139 Image Slideshow",
                                                  "6140 Image Gallery",
                                                  "6141 Layout Container",
                                                  "6142 Table",
                                                  "6143 Navigation Menu",
                                                  "6144 HTML5 Video",
                                                  "6145 Youtube Video",
                                                  "6146 Named Anchor",
                                                  "> Form Elements",
                                                  "6148 Web Form",
                                                  "6149 Web Form Button",
                                                  "6150 Text Edit Field",
                                                  "6151 Check Box",
                                                  "6152 Combo Box",
                                                  "6153 Hidden Form Field",
                                                  "6154 Radio Button",
                                                  "<",
                                                  "> Code",
                                                  "6156 JavaScript Code",
                                                  "6157 HTML Code",
                                                  "6158 PHP Code",
                                                  "<",
                                                  "6159 IFrame",
                                                  "> More",
                                                  "6162 Quicktime Video",
                                                  "6163 Flash",
                                                  "6164 Java Applet",
                                                  "6165 HTML5 Audio",
                                                  "6166 Content Placeholder",
                                                  "6167 Heading 1",
                                                  "6168 Heading 2",
                                                  "6169 Heading 3",
                                                  "<",
                                                  "---",
                                                  "> Insert Text Symbol",
                                                  "6031 \u20AC Euro",
                                                  "6032 \u00A5 Yen",
                                                  "6033 \u00A9 Copyright",
                                                  "6034 \u2122 Trademark",
                                                  "6035 \u00AE Registered",
                                                  "6036 \u25CF Bullet",
                                                  "6037 \u25BC Arrow Down",
                                                  "6038 \u2261 Menu",
                                                  "6039   Non-Breaking Space",
                                                  "<",
                                              }));
    // These three publish items repeat the ids of the File menu's submenu, so a choice in either
    // place raises the same command id. A change to one of their texts shows in both lists.
    EXPECT_EQ(describeMenu(*bar->GetMenu(4)), (Lines{
                                                  "6096 Preview\tF5",
                                                  "6097 Publish to local disk\tCtrl+F5",
                                                  "6098 Publish to the Internet",
                                                  "---",
                                                  "6095 Options",
                                              }));
    // The "&" of the About item appears here because the lines hold the raw label, mnemonic
    // included.
    EXPECT_EQ(describeMenu(*bar->GetMenu(5)), (Lines{
                                                  "6078 Open documentation...",
                                                  "---",
                                                  "6081 Online support",
                                                  "6079 Quillfold website...",
                                                  "---",
                                                  "6077 &About...",
                                              }));
}

// The toolkit gets a shortcut from the part of the item's text after the tab. "Publish to local
// disk\tCtrl+F5", for example, has to come back as wxACCEL_CTRL with WXK_F5.
TEST_F(MainMenuBar, ItemsCarryTheirAcceleratorsForTheToolkit)
{
    std::unique_ptr<wxMenuBar> bar(buildMainMenuBar());
    struct Accel
    {
        int id;
        // A combination of wxACCEL_ bits; wxACCEL_NORMAL means that no modifier is held.
        int flags;
        // The uppercase letter for letter keys, a WXK_ code for the others.
        int key;
    };
    // These eleven are the items whose lines carry a tab in the File and Edit menus above. A
    // shortcut added to a menu text needs a row here as well as a changed line there.
    const Accel accels[] = {
        {6000, wxACCEL_CTRL, 'N'},      {6001, wxACCEL_CTRL, 'O'},    {6003, wxACCEL_CTRL, 'S'},
        {6020, wxACCEL_CTRL, 'Z'},      {6021, wxACCEL_CTRL, 'Y'},    {6023, wxACCEL_CTRL, 'X'},
        {6024, wxACCEL_CTRL, 'C'},      {6025, wxACCEL_CTRL, 'V'},    {6026, wxACCEL_NORMAL, WXK_DELETE},
        {6096, wxACCEL_NORMAL, WXK_F5}, {6097, wxACCEL_CTRL, WXK_F5},
    };
    for (const Accel& expected : accels)
    {
        // FindItem searches the submenus too and returns the first match. For 6096 and 6097, which
        // occur twice in the bar, that is the item in the File menu.
        wxMenuItem* item = bar->FindItem(expected.id);
        ASSERT_NE(item, nullptr) << expected.id;
        // GetAccel creates a new entry on every call and leaves it to the caller, hence the
        // unique_ptr.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        ASSERT_NE(accel, nullptr) << expected.id;
        EXPECT_EQ(accel->GetFlags(), expected.flags) << expected.id;
        EXPECT_EQ(accel->GetKeyCode(), expected.key) << expected.id;
    }
    // "Publish to the Internet" has no tab in its text, so there is no entry at all, rather than
    // one with empty fields.
    std::unique_ptr<wxAcceleratorEntry> none(bar->FindItem(6098)->GetAccel());
    EXPECT_EQ(none, nullptr);
}

// Works in two steps for the named commands: the command table must hold the expected bitmap name,
// and the built item must show a picture of menu size. The first step runs for the whole list,
// while the second is left out for a name that resolves to no picture.
TEST_F(MainMenuBar, ItemsShowTheirNamedBitmapsAtMenuSize)
{
    std::unique_ptr<wxMenuBar> bar(buildMainMenuBar());
    struct Named
    {
        int id;
        const char* bitmap;
    };
    // Two commands may share a picture: 6003 and 6004, Save and Save As, both name
    // "png_file_save".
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
        {6095, "png_publish_settings"},
    };
    for (const Named& entry : named)
    {
        // findCommand returns null for an id without a row, so this has to hold before the row is
        // dereferenced.
        ASSERT_NE(findCommand(entry.id), nullptr);
        ASSERT_NE(findCommand(entry.id)->menuBitmap, nullptr) << entry.id;
        // Compares the characters; two equal names need not be the same pointer.
        EXPECT_STREQ(findCommand(entry.id)->menuBitmap, entry.bitmap) << entry.id;
        // The pictures themselves: shown at 16 x 16 once the name resolves.
        if (!getNamedBitmap(entry.bitmap, 0).IsOk())
            continue;
        // Read from the built item and not from the bitmap source, so this covers the builder's
        // own work of scaling and attaching the picture.
        const wxBitmap shown = bar->FindItem(entry.id)->GetBitmap();
        ASSERT_TRUE(shown.IsOk()) << entry.id;
        EXPECT_EQ(shown.GetWidth(), 16) << entry.id;
    }
    // Rows that exist but name no bitmap. 6005, Save As Template, belongs here although its
    // neighbour 6004 has a picture.
    for (int id : {6002, 6005, 6008, 6019, 6047, 6057, 6077, 6078, 6079, 6081, 6115, 6122})
        EXPECT_EQ(findCommand(id)->menuBitmap, nullptr) << id;
    // The Insert menu's own pictures, and the tools' icons.
    for (int id : {6084, 6086, 6132, 6148, 6156, 6168})
    {
        // The ids come from different depths of the Insert menu: 6084, 6086 and 6132 from its top
        // level, 6148 from Form Elements, 6156 from Code and 6168 from More. Unlike the loop
        // above, this one has no way round a missing picture: each of these items must have one.
        const wxBitmap shown = bar->FindItem(id)->GetBitmap();
        ASSERT_TRUE(shown.IsOk()) << id;
        EXPECT_EQ(shown.GetWidth(), 16) << id;
    }
}

TEST_F(MainMenuBar, TextsAreReadWhenTheMenusAreBuilt)
{
    // The variable is a global pointer shared by the whole test program, so its old value has to
    // be kept and put back.
    const char16_t* before = kem::texts::sMenuFileNew;
    // A string literal lives as long as the program, so the pointer stays valid while the menus
    // are built.
    kem::texts::sMenuFileNew = u"Neu\tCtrl+N";
    std::unique_ptr<wxMenuBar> bar(buildMainMenuBar());
    // Restored before the check, so that a failure cannot pass the German text on to later tests.
    // It also shows that the finished item holds its own text and does not look at the variable
    // again.
    kem::texts::sMenuFileNew = before;

    // GetItemLabelText drops the tab, the shortcut and any mnemonic, so "Neu\tCtrl+N" reads as
    // "Neu".
    EXPECT_EQ(utf8(bar->FindItem(6000)->GetItemLabelText()), "Neu");
}

// A language file's menu texts bring their own shortcuts, which the menus
// give the toolkit; a text without one has none, and one the toolkit cannot
// read (its modifier in German) keeps the built-in shortcut rather than
// binding a plain key.
TEST_F(MainMenuBar, TranslatedItemsBringTheirOwnAccelerators)
{
    // The arrays run in parallel: saved[i] is the text that goes back into the variable at
    // variables[i]. They have to be filled before the language file is loaded, since the loop
    // further down restores the texts from them.
    kem::core::array<const char16_t*> saved;
    kem::core::array<const char*> keys;
    kem::core::array<const char16_t**> variables;
    kem::texts::registerTextTable(saved, keys, variables);
    filetest::TempFolder folder;
    // The bytes are UTF-8; \xc3\x96 is a capital O with umlaut. The literals are split after such
    // bytes because a hex escape takes in every hex digit that follows: without the break, the
    // "ff" of "ffnen" would become part of the escape.
    filetest::writeText(folder.path(filetest::narrow(kem::texts::languageFileName("de"))),
                        "<l><str name=\"sMenuFileNew\">Neu\tCtrl+Shift+N</str>"
                        "<str name=\"sMenuFileOpen\">\xc3\x96" "ffnen</str>"
                        "<str name=\"sMenuEditUndo\">R\xc3\xbc" "ckg\xc3\xa4" "ngig\tAlt+F3</str>"
                        "<str name=\"sMenuEditCut\">Ausschneiden\tStrg+X</str>"
                        "<str name=\"sMenuPublishPreview\">Vorschau\tF9</str></l>");
    // Finds the file by the same language code that gave it its name above, so folder and code
    // have to match what was written.
    kem::texts::loadLanguageFile(folder.wide(), "de");
    // Must stand between loading and restoring: any earlier or later, the menus would be built
    // from the built-in texts.
    std::unique_ptr<wxMenuBar> bar(buildMainMenuBar());
    // Runs before the first check, because a failed ASSERT leaves the test at once and would
    // otherwise leave German texts behind for the next one.
    for (kem::u32 i = 0; i < variables.size(); ++i)
        *variables[i] = saved[i];
    kem::texts::clearPropertyLabels();

    struct Accel
    {
        int id;
        int flags;
        int key;
    };
    // 6000 gains Shift over its built-in Ctrl+N, 6020 changes from Ctrl+Z to Alt+F3, and 6096 from
    // F5 to F9, so these values can only come from the file. 6023 says "Strg+X", which the toolkit
    // cannot read, and therefore stays at Ctrl+X instead of becoming a bare X.
    const Accel accels[] = {
        {6000, wxACCEL_CTRL | wxACCEL_SHIFT, 'N'},
        {6020, wxACCEL_ALT, WXK_F3},
        {6023, wxACCEL_CTRL, 'X'},
        {6096, wxACCEL_NORMAL, WXK_F9},
        // Untranslated: the built-in one.
        {6003, wxACCEL_CTRL, 'S'},
    };
    for (const Accel& expected : accels)
    {
        // The entry belongs to the caller here too and is freed at the end of each round.
        std::unique_ptr<wxAcceleratorEntry> accel(bar->FindItem(expected.id)->GetAccel());
        ASSERT_NE(accel, nullptr) << expected.id;
        EXPECT_EQ(accel->GetFlags(), expected.flags) << expected.id;
        EXPECT_EQ(accel->GetKeyCode(), expected.key) << expected.id;
    }
    EXPECT_EQ(utf8(bar->FindItem(6001)->GetItemLabelText()), "\xc3\x96" "ffnen");
    // The translation of Open has no tab, so the built-in Ctrl+O is gone. This is the counterpart
    // to 6023: a missing shortcut is respected, whereas an unreadable one falls back.
    std::unique_ptr<wxAcceleratorEntry> none(bar->FindItem(6001)->GetAccel());
    EXPECT_EQ(none, nullptr);
}
} // namespace

} // namespace mainmenubartest
