/*
 * Builds the main toolbar from a fixed list of command ids, with pictures and labels taken from
 * the command table. createMainToolBar makes the window, has fillMainToolBar add the tools, then
 * lays it out. fillMainToolBar does not call Realize, so other callers must.
 */
#include "app/commands/MainToolBar.h"

#include "app/commands/CommandIds.h"
#include "app/commands/CommandTable.h"
#include "render/wx/WxText.h"
#include "ui/shell/CustomToolBarArt.h"
#include "ui/shell/NamedBitmaps.h"

#include <wx/aui/auibar.h>
#include <wx/bmpbndl.h>

#include <array>

namespace
{
constexpr int toolIconSize = 32;
// No tool in the list may have the id 0.
constexpr int separatorSlot = 0;

// clang-format off
constexpr int toolOrder[] = {
    cmdid::newSite, cmdid::open, cmdid::save,
    separatorSlot,
    cmdid::undo, cmdid::redo,
    separatorSlot,
    cmdid::addPage,
    separatorSlot,
    cmdid::options, cmdid::preview, cmdid::publishLocal, cmdid::publishInternet,
};
// clang-format on
} // namespace

void fillMainToolBar(wxAuiToolBar& toolBar)
{
    // The pictures first, then the tools, as the toolbar's own build order.
    // Drawn at the screen's scale too, so the icons stay sharp on HiDPI.
    std::array<wxBitmapBundle, std::size(toolOrder)> pictures;
    // Separators keep an empty picture, so k means the same slot in both loops.
    for (std::size_t k = 0; k < std::size(toolOrder); ++k)
        if (toolOrder[k] != separatorSlot)
            pictures[k] = getNamedBitmapBundle(findCommand(toolOrder[k])->toolBitmap, toolIconSize);

    for (std::size_t k = 0; k < std::size(toolOrder); ++k)
    {
        if (toolOrder[k] == separatorSlot)
        {
            toolBar.AddSeparator();
            continue;
        }
        // The tool gets the row's first id, so a listed id must be the first of its row.
        const SCommand* row = findCommand(toolOrder[k]);
        // "Save\tCtrl+S" gives "Save". The view need not end in a zero, hence the string copy
        // below.
        const std::u16string_view label = commandLabel(*row->text);
        toolBar.AddTool(row->first, kem::render::toWx(std::u16string(label).c_str()), pictures[k], wxEmptyString,
                        wxITEM_NORMAL);
    }
}

wxAuiToolBar* createMainToolBar(wxWindow* frame)
{
    auto* toolBar =
        new wxAuiToolBar(frame, wxID_ANY, wxPoint(0, 0), wxDefaultSize, wxAUI_TB_TEXT | wxAUI_TB_PLAIN_BACKGROUND);
    fillMainToolBar(*toolBar);
    toolBar->Realize();
    toolBar->SetSize(0, 15, 800, 62);
    toolBar->SetArtProvider(new CustomToolBarArt(true));
    return toolBar;
}
