/*
 * Edits one hyperlink, and optionally the document's link styles, on working values that reach the
 * document only in commit. The constructor copies the link's page, action and file path into
 * members and clones the styles; the pickers and the property window then change only these
 * copies. updateLinkControls brings the fields in line with the chosen kind, and
 * refreshLinkStyleList does the same for the style page. OK merely lets the dialog close: the
 * caller has to call commit to store anything, and after a cancel it simply does not.
 */
#include "dialogs/LinkCreationDialog.h"

#include "core/text/UiTexts.h"
#include "dialogs/WebNodeSelectionDialog.h"
#include "model/element/WebLinkStyle.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/site/WebFolder.h"
#include "model/tree/ScopedAttributeChange.h"
#include "model/tree/UndoManager.h"
#include "render/wx/WxText.h"
#include "ui/explorer/DocGraphExplorer.h"
#include "ui/explorer/ExplorerListing.h"
#include "ui/properties/PropertyWindow.h"
#include "ui/widgets/DialogLayout.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>

using kem::s32;
using kem::core::stringw;
using kem::render::toWx;
namespace texts = kem::texts;

// The combo box events come from the user's choices, not from SetSelection, so preselecting a kind
// in the constructor opens no picker.
wxBEGIN_EVENT_TABLE(LinkCreationDialog, wxDialog)
    EVT_BUTTON(wxID_OK, LinkCreationDialog::onOK)
    EVT_COMBOBOX(LinkCreationDialog::KindChoiceId, LinkCreationDialog::onLinkKindSelected)
    EVT_COMBOBOX(LinkCreationDialog::TargetChoiceId, LinkCreationDialog::onTargetModeSelected)
    EVT_COMBOBOX(LinkCreationDialog::StyleChoiceId, LinkCreationDialog::onLinkStyleSelected)
    EVT_BUTTON(LinkCreationDialog::ChooseButtonId, LinkCreationDialog::onChooseLinkTarget)
    EVT_BUTTON(LinkCreationDialog::DeleteStyleId, LinkCreationDialog::onDeleteLinkStyle)
wxEND_EVENT_TABLE()

namespace
{
// One row of the kind list, which offers more kinds than a hyperlink can store.
struct SKindRow
{
    // Points to the text variable, not to the text, so the label is read when a dialog is built.
    const char16_t* const* label;
    // Several kinds share EHT_URL, so a stored mail or telephone link is shown as a website when
    // it is opened again.
    s32 storedType;
    // Null marks a kind that is chosen with a picker; isTextKind goes by this.
    const char16_t* example;
};

// The combo box row is used directly as the index, so the order must match the dialog's kind
// constants (KindWebsite, KindPage, KindAction, KindFile).
const SKindRow kinds[LinkCreationDialog::KindCount] = {
    {&texts::sLinkTypeURLText, WebHyperlinkData::EHT_URL, u"https://"},
    {&texts::sLinkTypePageText, WebHyperlinkData::EHT_PAGE, nullptr},
    {&texts::sLinkTypeMailText, WebHyperlinkData::EHT_URL, u"mailto:name@example.com"},
    {&texts::sLinkTypeJavaScript, WebHyperlinkData::EHT_URL, u"javascript:alert('hello!');"},
    {&texts::sLinkTypeAction, WebHyperlinkData::EHT_ACTION, nullptr},
    {&texts::sLinkTypeFileText, WebHyperlinkData::EHT_FILE, nullptr},
    {&texts::sLinkTypeTelephone, WebHyperlinkData::EHT_URL, u"tel:123-456-7890"},
    {&texts::sLinkTypeSMS, WebHyperlinkData::EHT_URL, u"sms:123-456-7890"},
};

// Row numbers of targetChoice; the labels in the constructor are added in the same order.
enum ETargetRow : int
{
    SameWindow = 0,
    NewWindow = 1,
    OtherWindow = 2,
};

// Also answers false for wxNOT_FOUND, which is -1.
bool isTextKind(int kind)
{
    return kind >= 0 && kind < LinkCreationDialog::KindCount && kinds[kind].example;
}

wxStaticText* caption(wxWindow* parent, const char16_t* text)
{
    return new wxStaticText(parent, wxID_ANY, toWx(text));
}
} // namespace

LinkCreationDialog::LinkCreationDialog(wxWindow* parent, WebHyperlinkData* link, WebHierarchicalElement* documentRoot,
                                       bool recordUndo, bool withStylePage)
    : wxDialog(parent, wxID_ANY, toWx(texts::sLinkCreationDialogTitle), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      root(documentRoot), withStylePage(withStylePage), recordUndo(recordUndo)
{
    // A given link is shared with the caller and changed in place by commit. Without one the
    // dialog makes its own and takes over the reference from new.
    hyperlink = link ? kem::RefPtr<WebHyperlinkData>::share(link)
                     : kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData(nullptr, nullptr));
    linkedPage = hyperlink->getLinkedPage();
    actionType = hyperlink->getActionType();
    actionTarget = hyperlink->getActionTargetId();
    // For the other types the URL is not a file path, so filePath keeps its initial value and the
    // file kind does not show a web address.
    if (hyperlink->getHyperlinkType() == WebHyperlinkData::EHT_FILE)
        filePath = hyperlink->getURL();

    notebook = new wxNotebook(this, wxID_ANY);
    auto* linkPage = new wxPanel(notebook);
    auto* grid = new wxFlexGridSizer(4, 2, dialogBorder, dialogBorder);
    grid->AddGrowableCol(1);

    wxArrayString kindLabels;
    for (const SKindRow& row : kinds)
        kindLabels.Add(toWx(*row.label));
    kindChoice = new wxComboBox(linkPage, KindChoiceId, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(350, -1)),
                                kindLabels, wxCB_READONLY);
    grid->Add(caption(linkPage, texts::sLinkTypeCaption), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(kindChoice, 0, wxEXPAND);

    address = new wxTextCtrl(linkPage, AddressId);
    // 30 pixels wide and as tall as the field, unless the toolkit needs more
    // to show the label at all: with less it draws an empty button. The
    // field, expanding, then grows to the button's height.
    chooseButton = new wxButton(linkPage, ChooseButtonId, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    const wxSize needed = chooseButton->GetBestSize();
    chooseButton->SetInitialSize(
        wxSize(std::max(FromDIP(30), needed.x), std::max(address->GetBestSize().y, needed.y)));
    auto* addressRow = new wxBoxSizer(wxHORIZONTAL);
    addressRow->Add(address, 1, wxEXPAND);
    addressRow->AddSpacer(FromDIP(5));
    addressRow->Add(chooseButton, 0);
    grid->Add(caption(linkPage, texts::sLinkTypeURLCaption), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(addressRow, 0, wxEXPAND);
    grid->AddSpacer(FromDIP(5));
    grid->AddSpacer(FromDIP(5));

    wxArrayString targetRows;
    for (const char16_t* label :
         {texts::sLinkCreationTargetInSameWindow, texts::sLinkCreationTargetInNewWindow, texts::sLinkCreationTargetCustom})
        targetRows.Add(toWx(label));
    targetChoice = new wxComboBox(linkPage, TargetChoiceId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  targetRows, wxCB_READONLY);
    wxArrayString presets;
    for (const char* preset : {"_blank", "_parent", "_search", "_self", "_top"})
        presets.Add(preset);
    // Unlike the other lists this one can be typed into, since a target may be any window or frame
    // name.
    targetName = new wxComboBox(linkPage, TargetNameId, wxEmptyString, wxDefaultPosition, wxDefaultSize, presets,
                                wxCB_DROPDOWN);
    auto* targetRow = new wxBoxSizer(wxHORIZONTAL);
    targetRow->Add(targetChoice, 0);
    targetRow->AddSpacer(dialogBorder);
    targetRow->Add(targetName, 1);
    grid->Add(caption(linkPage, texts::sLinkCreationTargetCaption), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(targetRow, 0, wxEXPAND);

    auto* linkBox = new wxBoxSizer(wxVERTICAL);
    linkBox->Add(grid, 1, wxEXPAND | wxALL, dialogBorder);
    linkPage->SetSizer(linkBox);
    notebook->AddPage(linkPage, toWx(texts::sLinkCreationSectionTitle));

    switch (hyperlink->getHyperlinkType())
    {
    case WebHyperlinkData::EHT_URL:
        kindChoice->SetSelection(KindWebsite);
        break;
    case WebHyperlinkData::EHT_PAGE:
        kindChoice->SetSelection(KindPage);
        break;
    case WebHyperlinkData::EHT_ACTION:
        kindChoice->SetSelection(KindAction);
        break;
    case WebHyperlinkData::EHT_FILE:
        kindChoice->SetSelection(KindFile);
        break;
    // An unknown type leaves no kind selected; updateLinkControls then returns at once and onOK
    // refuses to close until the user picks one.
    default:
        break;
    }
    // Stays as it is for a website link; for the page, action and file kinds updateLinkControls
    // replaces it further down.
    address->SetValue(toWx(hyperlink->getURL()));
    const stringw& target = hyperlink->getTarget();
    // An empty target is the same window and "_blank" a new one; any other name, "_top" for
    // example, selects the third row and stays readable in targetName.
    targetChoice->SetSelection(target.empty() ? SameWindow : target == stringw(u"_blank") ? NewWindow : OtherWindow);
    targetName->SetValue(toWx(target));

    // styleChoice, styleProperties and deleteStyle are created together, so a null styleChoice
    // stands for a dialog without the style page in the methods below.
    if (withStylePage)
    {
        auto* stylePage = new wxPanel(notebook);
        auto* styleGrid = new wxFlexGridSizer(2, 2, dialogBorder, dialogBorder);
        styleGrid->AddGrowableCol(1);
        styleGrid->AddGrowableRow(1);
        styleChoice = new wxComboBox(stylePage, StyleChoiceId, wxEmptyString, wxDefaultPosition,
                                     FromDIP(wxSize(350, -1)), 0, nullptr, wxCB_READONLY);
        styleGrid->Add(caption(stylePage, texts::sLinkStyleTypeLabel), 0, wxALIGN_CENTER_VERTICAL);
        styleGrid->Add(styleChoice, 0, wxEXPAND);
        styleProperties = new PropertyWindow(stylePage, 1, FromDIP(wxSize(200, 100)), true, false, true, false);
        styleProperties->setChangeReceiver(this);
        deleteStyle = new wxButton(stylePage, DeleteStyleId, toWx(texts::sLinkStyleDeleteButton));
        auto* styleRow = new wxBoxSizer(wxHORIZONTAL);
        styleRow->Add(styleProperties, 1, wxEXPAND);
        styleRow->Add(deleteStyle, 0, wxLEFT, FromDIP(5));
        styleGrid->Add(caption(stylePage, texts::sLinkStylePropsLabel), 0);
        styleGrid->Add(styleRow, 1, wxEXPAND);
        auto* styleBox = new wxBoxSizer(wxVERTICAL);
        styleBox->Add(styleGrid, 1, wxEXPAND | wxALL, dialogBorder);
        stylePage->SetSizer(styleBox);
        notebook->AddPage(stylePage, toWx(texts::sLinkStyleSectionTitle));
    }

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(notebook, 1, wxEXPAND | wxALL, dialogBorder);
    addButtonRow(*main, createButtonRow(*this));
    SetSizerAndFit(main);
    SetMinSize(GetSize());
    CentreOnScreen(wxBOTH);

    if (withStylePage)
        loadLinkStyles();
    // Both flags are off, so the stored address and target name are not replaced by an example or
    // a default.
    updateLinkControls(false, false);
    refreshLinkStyleList();
    // An id of -1 means the link names no style.
    if (styleChoice && hyperlink->getLinkStyleId() != -1)
    {
        for (size_t i = 0; i < styles.size(); ++i)
            if (styles[i]->getId() == hyperlink->getLinkStyleId())
            {
                // Row 0 is the entry for the page's own style, so styles[1] sits in row 2. The
                // second refresh is needed to show the selected style in the property window.
                styleChoice->SetSelection(static_cast<int>(i) + 1);
                refreshLinkStyleList();
                break;
            }
    }
}

LinkCreationDialog::~LinkCreationDialog()
{
    // Child windows are destroyed by the base class, after this part of the object is gone, so the
    // property window must not keep it as its receiver.
    if (styleProperties)
        styleProperties->setChangeReceiver(nullptr);
}

const char16_t* LinkCreationDialog::exampleOf(int kind)
{
    return kind >= 0 && kind < KindCount ? kinds[kind].example : nullptr;
}

// Null goes back to the default pickers. A replacement is kept as a plain pointer, so it has to
// stay alive as long as the dialog may use it.
void LinkCreationDialog::setPickers(SPickers* replacement)
{
    pickers = replacement ? replacement : &defaultPickers;
}

WebHierarchicalElement* LinkCreationDialog::findElement(s32 id) const
{
    // Null without a root, for the id -1, or when the id is not found; callers then have nothing
    // to preselect or show.
    return root && id != -1 ? root->findById(id, true) : nullptr;
}

// Builds the text shown for a page link; the link itself stores the id. An anchor "team" on a page
// whose output path is "about.html" gives "about.html#team". An element that is gone, or of
// another type, gives an empty text.
stringw LinkCreationDialog::pathOfLinkedElement() const
{
    WebHierarchicalElement* element = findElement(linkedPage);
    if (!element)
        return stringw();
    if (element->getType() == ElementType::NamedAnchor)
    {
        stringw path;
        if (WebHierarchicalElement* holder = element->getPage(false))
            if (holder->isOfType(ElementType::Page))
                path = static_cast<Diagram*>(holder)->getOutputPath(false);
        path.append(u"#");
        path.append(element->getName());
        return path;
    }
    if (element->isOfType(ElementType::Page))
        return static_cast<Diagram*>(element)->getOutputPath(false);
    if (element->getType() == ElementType::Folder)
        return static_cast<WebFolder*>(element)->getSitePath();
    return stringw();
}

// Brings the address row and the target row in line with their lists. insertExample allows a text
// kind to overwrite the address with its example; resetTargetName replaces the target name after
// the user changed the target row.
void LinkCreationDialog::updateLinkControls(bool insertExample, bool resetTargetName)
{
    const int kind = kindChoice ? kindChoice->GetSelection() : wxNOT_FOUND;
    if (kind == wxNOT_FOUND)
        return;
    if (isTextKind(kind))
    {
        // The example goes in only when the kind really changed, so choosing the same kind again
        // keeps what the user typed.
        if (insertExample && kind != lastKind)
            address->SetValue(toWx(kinds[kind].example));
        chooseButton->Disable();
        address->Enable();
        lastKind = kind;
    }
    else if (kind == KindPage)
    {
        chooseButton->Enable();
        address->Disable();
        address->SetValue(toWx(pathOfLinkedElement()));
    }
    else if (kind == KindAction)
    {
        chooseButton->Enable();
        address->Disable();
        // An action type that is neither of the two, such as -1 for none, leaves the field empty.
        address->SetValue(actionType == WebHyperlinkData::EAT_NEXT_IMAGE       ? toWx(texts::sWebActionNextImage)
                          : actionType == WebHyperlinkData::EAT_PREVIOUS_IMAGE ? toWx(texts::sWebActionPreviousImage)
                                                                               : wxString());
    }
    else
    {
        chooseButton->Enable();
        address->Enable();
        address->SetValue(toWx(filePath));
        lastKind = KindFile;
    }

    const int targetRow = targetChoice->GetSelection();
    if (targetRow == SameWindow || targetRow == NewWindow)
    {
        targetName->Disable();
        // With the flag off the name stays, which keeps the stored one while the dialog opens.
        if (resetTargetName)
            targetName->SetValue(wxEmptyString);
    }
    else if (targetRow == OtherWindow)
    {
        targetName->Enable();
        if (resetTargetName)
            targetName->SetValue("_blank");
    }
}

void LinkCreationDialog::onLinkKindSelected(wxCommandEvent& event)
{
    // For a text kind the work ends here, as onChooseLinkTarget does nothing for it. For a page,
    // action or file the picker opens at once, without a click on the button.
    updateLinkControls(true, false);
    onChooseLinkTarget(event);
}

void LinkCreationDialog::onTargetModeSelected(wxCommandEvent&)
{
    updateLinkControls(false, true);
}

WebHierarchicalElement* LinkCreationDialog::SPickers::pickPage(wxWindow* parent, WebHierarchicalElement* preselected)
{
    WebNodeSelectionDialog picker(parent, texts::sWebSelectionDialogCaption,
                                  texts::sWebSelectionDialogSelectWebsiteToLink, false, nullptr);
    picker.getExplorer()->setMode(explorer::ListNamedAnchors);
    if (preselected)
        picker.getExplorer()->selectElement(preselected);
    if (picker.ShowModal() != wxID_OK)
        return nullptr;
    return picker.getExplorer()->getSelectedElement();
}

// actionType is read for the preselection and written only after OK. The result is null after a
// cancel and also when OK was pressed with nothing selected.
WebHierarchicalElement* LinkCreationDialog::SPickers::pickAction(wxWindow* parent, s32& actionType,
                                                                  WebHierarchicalElement* preselected)
{
    WebNodeSelectionDialog picker(parent, texts::sWebSelectionDialogCaption, texts::sWebActionDialogDescr, true,
                                  texts::sWebActionDialogActionTargetDescr);
    picker.appendChoice(texts::sWebActionNextImage, explorer::ListSlideShows);
    picker.appendChoice(texts::sWebActionPreviousImage, explorer::ListSlideShows);
    // The row in the picker's choice is used as the action type, here and when it is read back, so
    // the choices must be appended in the order of the EAT values.
    picker.setChoiceSelection(actionType);
    if (preselected)
        picker.getExplorer()->selectElement(preselected);
    if (picker.ShowModal() != wxID_OK)
        return nullptr;
    actionType = picker.getChoiceSelection();
    return picker.getExplorer()->getSelectedElement();
}

stringw LinkCreationDialog::SPickers::pickFile(wxWindow* parent)
{
    // "*" is every file on a system whose names need no extension.
    wxFileDialog chooser(parent, toWx(texts::sDocumentFileSelectDialogCaption), wxEmptyString, wxEmptyString, "*",
                         wxFD_OPEN);
    // A cancel is reported as an empty path, which the caller takes as no change.
    if (chooser.ShowModal() != wxID_OK)
        return stringw();
    return kem::render::fromWx(chooser.GetPath());
}

// Serves both the button and a change of kind. Each picker's result goes into a member first, and
// updateLinkControls then shows it; a cancelled picker keeps the earlier target.
void LinkCreationDialog::onChooseLinkTarget(wxCommandEvent&)
{
    const int kind = kindChoice->GetSelection();
    if (kind == KindPage)
    {
        if (WebHierarchicalElement* picked = pickers->pickPage(this, findElement(linkedPage)))
        {
            linkedPage = picked->getId();
            updateLinkControls(false, false);
        }
        // Set after a cancel too: the address now shows a page path, so going back to a text kind
        // must put in its example.
        lastKind = KindPage;
    }
    else if (kind == KindAction)
    {
        if (actionType == -1)
            actionType = WebHyperlinkData::EAT_NEXT_IMAGE;
        // The picker works on a copy, so its action is taken over only together with a target.
        s32 chosenAction = actionType;
        WebHierarchicalElement* picked = pickers->pickAction(this, chosenAction, findElement(actionTarget));
        if (picked)
        {
            actionType = chosenAction;
            actionTarget = picked->getId();
        }
        // The field names the action even when the picker was cancelled.
        updateLinkControls(false, false);
        // The field shows the action's name now, not an address.
        lastKind = KindAction;
    }
    else if (kind == KindFile)
    {
        const stringw chosen = pickers->pickFile(this);
        if (!chosen.empty())
        {
            filePath = chosen;
            updateLinkControls(false, false);
        }
        lastKind = KindFile;
    }
}

// Fills styles with clones, so that editing or deleting one does not touch the document before
// commit.
void LinkCreationDialog::loadLinkStyles()
{
    if (!root)
        return;
    WebElementList found;
    root->collectChildrenOfType(ElementType::LinkStyle, found);
    for (WebHierarchicalElement* style : found)
    {
        WebHierarchicalElement* copy = style->clone();
        if (!copy)
            continue;
        // The clone takes the original's id because links refer to styles by id; without this
        // commit would see every old style as deleted.
        copy->setId(style->getId());
        // Keeps the ids known at the start, which lets commit tell a deleted style from an id it
        // never knew.
        originalStyleIds.push_back(style->getId());
        styles.push_back(kem::RefPtr<WebLinkStyle>::adopt(static_cast<WebLinkStyle*>(copy)));
    }
}

// Rebuilds the list and keeps the selected row number. With three styles, row 0 is the page's
// style, rows 1 to 3 are the styles and row 4 adds a new one.
void LinkCreationDialog::refreshLinkStyleList()
{
    if (!styleChoice)
        return;
    int selected = styleChoice->GetSelection();
    styleChoice->Clear();
    styleChoice->Append(toWx(texts::sLinkStyleUseFromPage));
    for (const auto& style : styles)
        styleChoice->Append(toWx(style->getName()));
    styleChoice->Append(toWx(texts::sLinkStyleAddNewStyle));
    // Happens for instance when the last of three styles was deleted: row 3 is now the adding
    // entry, so the selection falls back to row 0.
    if (selected == wxNOT_FOUND || selected > static_cast<int>(styles.size()))
        selected = 0;
    styleChoice->SetSelection(selected);
    WebLinkStyle* chosen = selected >= 1 ? styles[static_cast<size_t>(selected - 1)].get() : nullptr;
    styleProperties->setShownElement(chosen);
    styleProperties->refresh();
    styleProperties->Enable(chosen != nullptr);
    deleteStyle->Enable(chosen != nullptr);
}

void LinkCreationDialog::onLinkStyleSelected(wxCommandEvent&)
{
    const int selected = styleChoice->GetSelection();
    // The last row is the one that adds a style.
    if (selected >= 0 && static_cast<unsigned>(selected) + 1 == styleChoice->GetCount())
    {
        auto made = kem::RefPtr<WebLinkStyle>::adopt(new WebLinkStyle(nullptr, nullptr));
        made->setName(stringw(texts::sLinkStyleUnnamed));
        styles.push_back(made);
        // The list still has its old rows here, and the new style's number equals that of the
        // adding row. The refresh below then puts the style's name in that row.
        styleChoice->SetSelection(static_cast<int>(styles.size()));
        stylesChanged = true;
    }
    refreshLinkStyleList();
}

void LinkCreationDialog::onDeleteLinkStyle(wxCommandEvent&)
{
    const int selected = styleChoice ? styleChoice->GetSelection() : wxNOT_FOUND;
    // Row 0 and the adding row stand for no style, so there is nothing to delete.
    if (selected < 1 || selected > static_cast<int>(styles.size()))
        return;
    stylesChanged = true;
    styles.erase(styles.begin() + (selected - 1));
    refreshLinkStyleList();
}

// A style's name may have been edited, so the list is rebuilt as well; the selection survives
// because the rows keep their order.
void LinkCreationDialog::onPropertyChanged(PropertyWindow*)
{
    stylesChanged = true;
    refreshLinkStyleList();
}

void LinkCreationDialog::onOK(wxCommandEvent& event)
{
    // Without a kind there is nothing to store: the dialog stays open.
    if (kindChoice->GetSelection() == wxNOT_FOUND)
        return;
    // Passes the event on so that the toolkit's OK handling ends the dialog.
    event.Skip();
}

// Writes the styles first and the link last, since the link takes its style id from the styles
// list. Styles that were never edited are not replaced and so add nothing to the undo record.
void LinkCreationDialog::commit(UndoManager* undo)
{
    if (withStylePage && stylesChanged && root)
    {
        WebElementList old;
        root->collectChildrenOfType(ElementType::LinkStyle, old);
        // The old styles were collected into a separate list, so removing them does not disturb
        // the loop.
        for (WebHierarchicalElement* style : old)
            style->removeFromParent(undo);
        for (const auto& style : styles)
            root->addChild(style.get(), undo);
        // A link must not keep naming a style that is gone.
        WebElementList links;
        root->collectAllOfType(ElementType::Hyperlink, links, true);
        for (WebHierarchicalElement* element : links)
        {
            auto* link = static_cast<WebHyperlinkData*>(element);
            const s32 id = link->getLinkStyleId();
            // With styles 5 and 8 at the start and 8 deleted, a link naming 8 is reset to -1,
            // while one naming 5 or an unknown 12 is left alone.
            const bool wasKnown = std::find(originalStyleIds.begin(), originalStyleIds.end(), id) != originalStyleIds.end();
            const bool kept = std::any_of(styles.begin(), styles.end(), [id](const auto& s) { return s->getId() == id; });
            if (id != -1 && wasKnown && !kept)
            {
                ScopedAttributeChange change(*link, undo);
                link->setLinkStyleId(-1);
            }
        }
    }
    const int kind = kindChoice->GetSelection();
    if (kind == wxNOT_FOUND)
        return;
    // recordUndo covers only the edited link; the style changes above use the given undo manager
    // regardless.
    UndoManager* linkUndo = recordUndo ? undo : nullptr;
    // Lives until the end of the method, so all the setters below fall within one attribute
    // change.
    ScopedAttributeChange change(*hyperlink, linkUndo);
    hyperlink->setHyperlinkType(kinds[kind].storedType);
    // A file link is stored from the field, not from filePath, so a path corrected by hand counts.
    if (isTextKind(kind) || kind == KindFile)
        hyperlink->setURL(kem::render::fromWx(address->GetValue()));
    else if (kind == KindPage)
    {
        // A page link is found by id, so an address left from an earlier kind is cleared.
        hyperlink->setURL(stringw());
        hyperlink->setLinkedPage(linkedPage);
    }
    else
    {
        hyperlink->setActionTargetId(actionTarget);
        hyperlink->setActionType(actionType);
    }
    switch (targetChoice->GetSelection())
    {
    case SameWindow:
        hyperlink->setTarget(stringw());
        break;
    case NewWindow:
        hyperlink->setTarget(stringw(u"_blank"));
        break;
    case OtherWindow:
        hyperlink->setTarget(kem::render::fromWx(targetName->GetValue()));
        break;
    // With no target row selected the link keeps its target.
    default:
        break;
    }
    // Without the style page the link's style id is not touched. With it, the page's own style and
    // the adding row are both stored as -1.
    if (styleChoice)
    {
        const int selected = styleChoice->GetSelection();
        hyperlink->setLinkStyleId(selected >= 1 && selected <= static_cast<int>(styles.size())
                                      ? styles[static_cast<size_t>(selected - 1)]->getId()
                                      : -1);
    }
}
