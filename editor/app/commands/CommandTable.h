#pragma once

#include <string_view>

struct SCommandState;
struct SCommandStateSnapshot;

enum class ECommandKind
{
    normal,
    check,
};

// One main command, or a run of ids that share text source and state rule.
// The menus, the main toolbar and the update-UI handler are built from these
// rows.
struct SCommand
{
    int first;
    int last;
    // Address of the command's UI text variable, read when the text is used
    // (a language file may repoint it). The text carries the accelerator after
    // a tab, so a translation brings its own. Null: the items get their texts
    // elsewhere (recent file paths, the page editor's menus) or none is shown.
    const char16_t* const* text;
    const char* menuBitmap; // named bitmap of the menu item, or null
    const char* toolBitmap; // named bitmap of the main toolbar tool, or null
    ECommandKind kind;
    // The update-UI rule for an id of the row.
    SCommandState (*state)(int id, const SCommandStateSnapshot& snapshot);
};

// The row that holds the id, or null.
const SCommand* findCommand(int id);

// A command text up to its first tab (the toolbar label), or all of it.
std::u16string_view commandLabel(std::u16string_view text);
