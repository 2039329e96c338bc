#pragma once

class wxAuiToolBar;
class wxWindow;

// The main toolbar's tools in their order: New, Open, Save | Undo, Redo |
// Add Page | Options, Preview, Publish local, Publish to the Internet. Each
// is a normal tool labelled with its command text cut before the tab, with
// its named bitmap at 32 x 32 (none when the picture is missing).
void fillMainToolBar(wxAuiToolBar& toolBar);

// The main toolbar as the main window adds it as its pane "mtb": labels
// under the icons on a plain background in the window colour, realized and
// sized to (0, 15, 800, 62). The frame owns the result.
wxAuiToolBar* createMainToolBar(wxWindow* frame);
