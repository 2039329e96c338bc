#pragma once

// A menu as lines of text, for comparing whole menus in one expectation.

#include <wx/menu.h>

#include <string>
#include <vector>

namespace wxtest
{
using MenuLines = std::vector<std::string>;

// One line per entry: "id text", "id text (check)", "---" for a separator,
// "> title" ... "<" around a submenu ("> 6002 title" when it has an id of
// its own rather than one the toolkit handed out). The text is the item's
// whole label, accelerator included.
inline void describeMenu(const wxMenu& menu, MenuLines& lines)
{
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        if (item->IsSeparator())
            lines.push_back("---");
        else if (wxMenu* sub = item->GetSubMenu())
        {
            const bool ownId = item->GetId() >= 6000 && item->GetId() <= 6331;
            lines.push_back("> " + (ownId ? std::to_string(item->GetId()) + " " : std::string()) +
                            item->GetItemLabel().utf8_string());
            describeMenu(*sub, lines);
            lines.push_back("<");
        }
        else
            lines.push_back(std::to_string(item->GetId()) + " " + item->GetItemLabel().utf8_string() +
                            (item->IsCheckable() ? " (check)" : ""));
    }
}

inline MenuLines describeMenu(const wxMenu& menu)
{
    MenuLines lines;
    describeMenu(menu, lines);
    return lines;
}
} // namespace wxtest
