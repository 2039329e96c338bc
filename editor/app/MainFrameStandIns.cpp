/*
 * Gives the main frame a menu bar of two menus, using the ids of cmdid::quit (6008) and
 * cmdid::about (6077), while restoring and storing the layout do nothing.
 */
#include "app/MainFrame.h"

#include "core/UiTexts.h"
#include "render/wx/WxText.h"

#include <wx/menu.h>

void MainFrame::buildMenusAndToolBar()
{
    using kem::render::toWx;
    auto* file = new wxMenu;
    file->Append(6008, toWx(kem::texts::sMenuFileQuit));
    auto* help = new wxMenu;
    help->Append(6077, toWx(kem::texts::sMenuHelpAbout));
    auto* bar = new wxMenuBar;
    bar->Append(file, toWx(kem::texts::sMenuFile));
    bar->Append(help, toWx(kem::texts::sMenuHelp));
    SetMenuBar(bar);
}

void MainFrame::restoreLayout() {}

void MainFrame::storeLayout() {}
