#pragma once

#include "core/IReferenceCounted.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"
#include "ui/properties/IPropertyWindowChangeReceiver.h"

#include <wx/dialog.h>

#include <vector>

class PropertyWindow;
class UndoManager;
class WebHierarchicalElement;
class WebHyperlinkData;
class WebLinkStyle;
class wxButton;
class wxComboBox;
class wxNotebook;
class wxTextCtrl;

// The hyperlink dialog: one link's target (eight kinds of address), its
// target window and, on the style page, the project's named link styles.
// Nothing reaches the project while it is open: the styles are edited as
// copies and the link fields are written by commit, which the opener calls
// after OK inside the undo step that also attaches a new link.
class LinkCreationDialog : public wxDialog, public IPropertyWindowChangeReceiver
{
public:
    enum : int
    {
        KindChoiceId = 6999,
        AddressId = 7000,
        TargetChoiceId = 7001,
        TargetNameId = 7002,
        ChooseButtonId = 7003,
        StyleChoiceId = 7004,
        DeleteStyleId = 7005,
    };
    enum EKind : int
    {
        KindWebsite = 0,
        KindPage = 1,
        KindMail = 2,
        KindJavaScript = 3,
        KindAction = 4,
        KindFile = 5,
        KindTelephone = 6,
        KindSms = 7,
        KindCount = 8,
    };

    // link may be null (the dialog makes its own); root may be null (no
    // pages, actions or styles then). recordUndo: commit records the link's
    // change.
    LinkCreationDialog(wxWindow* parent, WebHyperlinkData* link, WebHierarchicalElement* root, bool recordUndo,
                       bool withStylePage);
    ~LinkCreationDialog() override;

    // After OK: the changed styles replace the project's (the Ids of deleted
    // ones are cleared from every link that named them), then the link gets
    // what the dialog shows, recorded into undo when the dialog records undo
    // (undo may be null: nothing recorded).
    void commit(UndoManager* undo);
    // Valid while the dialog lives.
    WebHyperlinkData& getHyperlinkData() { return *hyperlink; }

    void onPropertyChanged(PropertyWindow* window) override;

    // The kind whose address the field holds; -1 before the first.
    int getLastKind() const { return lastKind; }
    wxComboBox* getKindChoice() const { return kindChoice; }
    wxTextCtrl* getAddressField() const { return address; }
    wxButton* getChooseButton() const { return chooseButton; }
    wxComboBox* getTargetChoice() const { return targetChoice; }
    wxComboBox* getTargetNameBox() const { return targetName; }
    wxComboBox* getStyleChoice() const { return styleChoice; }
    PropertyWindow* getStyleProperties() const { return styleProperties; }
    wxButton* getDeleteStyleButton() const { return deleteStyle; }
    const std::vector<kem::RefPtr<WebLinkStyle>>& getStyleCopies() const { return styles; }
    kem::s32 getLinkedPage() const { return linkedPage; }
    kem::s32 getActionType() const { return actionType; }

    // The example address a text kind inserts; null for the other kinds.
    static const char16_t* exampleOf(int kind);

    // What the choose button asks, replaceable so that tests answer without
    // a nested modal dialog: the element picked (null for Cancel) for pages
    // and actions, the file for files (empty for Cancel).
    struct SPickers
    {
        virtual ~SPickers() = default;
        virtual WebHierarchicalElement* pickPage(wxWindow* parent, WebHierarchicalElement* preselected);
        // actionType in and out.
        virtual WebHierarchicalElement* pickAction(wxWindow* parent, kem::s32& actionType,
                                                   WebHierarchicalElement* preselected);
        virtual kem::core::stringw pickFile(wxWindow* parent);
    };
    // Not owned; null restores the program's pickers.
    void setPickers(SPickers* replacement);

private:
    void updateLinkControls(bool insertExample, bool resetTargetName);
    void loadLinkStyles();
    void refreshLinkStyleList();
    WebHierarchicalElement* findElement(kem::s32 id) const;
    kem::core::stringw pathOfLinkedElement() const;

    void onOK(wxCommandEvent& event);
    void onLinkKindSelected(wxCommandEvent& event);
    void onTargetModeSelected(wxCommandEvent& event);
    void onLinkStyleSelected(wxCommandEvent& event);
    void onChooseLinkTarget(wxCommandEvent& event);
    void onDeleteLinkStyle(wxCommandEvent& event);

    wxComboBox* kindChoice = nullptr;
    wxTextCtrl* address = nullptr;
    wxButton* chooseButton = nullptr;
    wxComboBox* targetChoice = nullptr;
    wxComboBox* targetName = nullptr;
    WebHierarchicalElement* root = nullptr;
    kem::RefPtr<WebHyperlinkData> hyperlink;
    int lastKind = -1;
    kem::s32 linkedPage = -1;
    kem::s32 actionType = -1;
    kem::s32 actionTarget = -1;
    kem::core::stringw filePath;
    wxComboBox* styleChoice = nullptr;
    PropertyWindow* styleProperties = nullptr;
    std::vector<kem::RefPtr<WebLinkStyle>> styles;
    // The Ids of the project's styles when the dialog opened.
    std::vector<kem::s32> originalStyleIds;
    wxButton* deleteStyle = nullptr;
    bool stylesChanged = false;
    wxNotebook* notebook = nullptr;
    bool withStylePage;
    bool recordUndo;
    SPickers defaultPickers;
    SPickers* pickers = &defaultPickers;

    wxDECLARE_EVENT_TABLE();
};
