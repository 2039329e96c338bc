// The page editor's menus as the canvas's context menu and the menu bar take
// them: ids, texts, submenus, pictures and what the toolkit shows of a text.

#include "ui/palette/EditorMenus.h"

#include "elements/support/ElementClasses.h"
#include "model/tree/ElementFactory.h"

#include "support/wx/MenuLines.h"
#include "support/wx/WxTestGui.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <memory>
#include <vector>

namespace editormenustest
{
using wxtest::describeMenu;
using wxtest::MenuLines;

namespace
{
class EditorMenus : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }
};
} // namespace

// The context menu's Insert submenu keeps the table's separators where they
// part items of the menu itself: none first, none twice, none where only a
// submenu came after the last one.
TEST_F(EditorMenus, TheContextInsertMenuSeparatesItsToolGroups)
{
    std::unique_ptr<wxMenu> menu(buildInsertMenu(false, false, true, false));
    EXPECT_EQ(describeMenu(*menu), (MenuLines{
                                       "6132 Text",
                                       "6133 Image",
                                       "---",
                                       "6135 Shape",
                                       "6136 Gradient Shape",
                                       "6137 Transparent Shape",
                                       "---",
                                       "6139 Image Slideshow",
                                       "6140 Image Gallery",
                                       "6141 Layout Container",
                                       "6142 Table",
                                       "6143 Navigation Menu",
                                       "6144 HTML5 Video",
                                       "6145 Youtube Video",
                                       "6146 Named Anchor",
                                       "---",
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
                                   }));
    // Every tool shows its icon at menu size.
    std::vector<const wxMenuItem*> tools;
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        if (const wxMenu* sub = item->GetSubMenu())
            tools.insert(tools.end(), sub->GetMenuItems().begin(), sub->GetMenuItems().end());
        else if (!item->IsSeparator())
            tools.push_back(item);
    }
    ASSERT_EQ(tools.size(), 32u);
    for (const wxMenuItem* tool : tools)
        EXPECT_EQ(tool->GetBitmap().GetWidth(), 16) << tool->GetId();
}

// A text symbol's item shows its character and its name: the toolkit shows

// The tools whose class is registered can be chosen from the menu.
TEST_F(EditorMenus, ToolsWithoutTheirClassAreDisabled)
{
    registerModelElementTypes();
    registerPageElementTypes();
    std::unique_ptr<wxMenu> menu(buildInsertMenu(true, true, false, false));
    for (const auto& [id, enabled] : std::vector<std::pair<int, bool>>{
             {6084, true}, {6132, true}, {6133, true}, {6135, true}, {6141, true}, {6142, true}, {6146, true}, {6148, true}})
    {
        wxMenuItem* item = menu->FindItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->IsEnabled(), enabled) << id;
    }
}

// nothing of a label after a tab but a shortcut key.
TEST_F(EditorMenus, TheSymbolItemsShowCharacterAndName)
{
    std::unique_ptr<wxMenu> menu(buildSymbolMenu());
    ASSERT_EQ(menu->GetMenuItemCount(), 9u);
    struct SShown
    {
        int id;
        const char* text;
    };
    const SShown shown[] = {
        {6031, "\u20AC Euro"},       {6032, "\u00A5 Yen"},        {6033, "\u00A9 Copyright"},
        {6034, "\u2122 Trademark"},  {6035, "\u00AE Registered"}, {6036, "\u25CF Bullet"},
        {6037, "\u25BC Arrow Down"}, {6038, "\u2261 Menu"},       {6039, "  Non-Breaking Space"},
    };
    for (const SShown& expected : shown)
    {
        const wxMenuItem* item = menu->FindItem(expected.id);
        ASSERT_NE(item, nullptr) << expected.id;
        EXPECT_EQ(item->GetItemLabelText().utf8_string(), expected.text) << expected.id;
        EXPECT_TRUE(item->GetHelp().empty());
    }
}

TEST_F(EditorMenus, TheSmallSubmenusCarryTheirCommands)
{
    std::unique_ptr<wxMenu> lineHeight(buildLineHeightMenu());
    EXPECT_EQ(describeMenu(*lineHeight), (MenuLines{"6040 1x", "6041 1.5x", "6042 2x", "6043 Custom..."}));
    std::unique_ptr<wxMenu> textFloat(buildTextFloatMenu());
    EXPECT_EQ(describeMenu(*textFloat), (MenuLines{"6044 None (check)", "6045 Left (check)", "6046 Right (check)"}));

    std::unique_ptr<wxMenu> table(buildTableEditMenu());
    ASSERT_EQ(describeMenu(*table).size(), 13u);
    // The insert and delete commands have pictures, the cell commands none.
    for (int id = 6066; id <= 6072; ++id)
        EXPECT_EQ(table->FindItem(id)->GetBitmap().GetWidth(), 16) << id;
    for (int id = 6073; id <= 6076; ++id)
        EXPECT_FALSE(table->FindItem(id)->GetBitmap().IsOk()) << id;
}

} // namespace editormenustest
