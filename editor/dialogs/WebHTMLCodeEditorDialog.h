#pragma once

#include "core/attributes/IAttributes.h"
#include "core/IReferenceCounted.h"
#include "core/text/kemString.h"

#include <wx/dialog.h>
#include <wx/timer.h>

class WebDocumentNode;
class WebHierarchicalElement;
class wxCheckBox;
class wxComboBox;
class wxTextCtrl;

// The user's own code of a page or an element (extra attributes, code
// before it, CSS; for a page also head code), with the HTML that the
// website generator now makes for it shown above, coloured. What is typed is
// written into the element at once; OK keeps it as one undo step, Cancel
// (Escape, the close box) puts back what the element had when the dialog
// opened. The size is remembered for the program's run.
class WebHTMLCodeEditorDialog : public wxDialog
{
public:
    // element may be null: then the dialog has nothing to edit.
    WebHTMLCodeEditorDialog(wxWindow* parent, const char16_t* title, WebHierarchicalElement* element);
    ~WebHTMLCodeEditorDialog() override;

    // Writes the generated code of the element into the upper view, coloured.
    void refreshGeneratedCode();

    wxTextCtrl* getCodeEditor() const { return codeEditor; }
    wxTextCtrl* getGeneratedView() const { return generatedView; }
    wxComboBox* getSlotChooser() const { return slotChooser; }
    bool isColouring() const { return colouring; }
    // Whether a regeneration waits for the typing to pause.
    bool isRefreshPending() const { return refreshTimer.IsRunning(); }

    // The ids of the dialog's own controls and menu entries.
    enum
    {
        CodeEditorId = 6000,
        SlotChooserId = 6001,
        ExternCssId = 6002,
        CopyId = 6003,
        PasteId = 6004,
        MoreId = 6005,
        ChangeIdId = 6006,
    };

private:
    // The five texts the dialog can change, as they were when it opened.
    struct SSavedTexts
    {
        kem::core::stringw attributes;
        kem::core::stringw codeBefore;
        kem::core::stringw third;
        kem::core::stringw css;
        kem::core::stringw id;
    };

    bool isPage() const;
    WebDocumentNode* node() const;
    int selectedSlot() const;
    kem::core::stringw slotText(int slot) const;
    void setSlotText(int slot, const kem::core::stringw& text);
    void writeEditedSlot();
    void colourGeneratedCode();

    void onCodeChanged(wxCommandEvent& event);
    void onSlotChosen(wxCommandEvent& event);
    void onExternCss(wxCommandEvent& event);
    void onMore(wxCommandEvent& event);
    void onChangeId(wxCommandEvent& event);
    void onCopy(wxCommandEvent& event);
    void onPaste(wxCommandEvent& event);
    void onOk(wxCommandEvent& event);
    void onCancel(wxCommandEvent& event);
    void onRefreshTimer(wxTimerEvent& event);

    bool colouring = true;
    bool externalCss = false;
    wxTextCtrl* generatedView = nullptr;
    wxTextCtrl* codeEditor = nullptr;
    wxComboBox* slotChooser = nullptr;
    kem::RefPtr<WebHierarchicalElement> element;
    wxCheckBox* externCssBox = nullptr;
    SSavedTexts saved;
    // The element's whole state when the dialog opened: OK records it with
    // the state after, so that undo takes the code back too.
    kem::RefPtr<kem::io::IAttributes> stateBefore;
    wxTimer refreshTimer;
};
