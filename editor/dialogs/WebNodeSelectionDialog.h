#pragma once

#include "core/kemTypes.h"

#include <wx/dialog.h>

class DocGraphExplorer;
class wxComboBox;

// The element picker: one element of the open project chosen from a site
// explorer that only picks, optionally with an action from a short list.
// The opener sets the explorer's mode, preselects, and after ShowModal
// answered OK (5100) reads the picked element (which may be null) and the
// chosen row. The size the user leaves it at is the next picker's, for the
// program's run.
class WebNodeSelectionDialog : public wxDialog
{
public:
    static constexpr int choiceId = 6999;

    // message and choiceMessage may be null (not shown); withChoice adds the
    // action list.
    WebNodeSelectionDialog(wxWindow* parent, const char16_t* caption, const char16_t* message, bool withChoice,
                           const char16_t* choiceMessage);
    ~WebNodeSelectionDialog() override;

    DocGraphExplorer* getExplorer() const { return explorer; }
    wxComboBox* getChoice() const { return choice; }

    // A row that switches the explorer to mode when chosen through
    // setChoiceSelection; nothing without the list.
    void appendChoice(const char16_t* text, kem::s32 mode);
    // The selected row, -1 for none and without the list.
    int getChoiceSelection() const;
    // Selects the row and switches the explorer to its mode; nothing
    // without the list. A row the user picks leaves the mode alone.
    void setChoiceSelection(int row);

    // The remembered size in device-independent pixels: (-1, -1) until a
    // picker closed, then the size it closed at.
    static wxSize rememberedSize();
    static void forgetSize();

private:
    DocGraphExplorer* explorer = nullptr;
    wxComboBox* choice = nullptr;
};
