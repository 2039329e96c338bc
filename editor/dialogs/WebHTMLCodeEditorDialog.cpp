/*
 * Edits the extra code of a page or element in place: the lower field writes through to the
 * element on every change, and the upper view shows the HTML generated from that live element. The
 * chosen row of a combo box, the slot, decides which of the element's texts the field stands for.
 * Typing regenerates the view through a one-shot timer; a new slot, id or CSS setting does it at
 * once. The constructor copies the texts and serializes the element before anything is written:
 * Cancel puts the copies back, OK hands the states before and after to the undo manager.
 */
#include "dialogs/WebHTMLCodeEditorDialog.h"

#include "core/text/UiTexts.h"
#include "core/text/kemHtmlText.h"
#include "dialogs/CustomButtonMsgBoxDialog.h"
#include "dialogs/DialogIds.h"
#include "dialogs/GeneratedElementHtml.h"
#include "dialogs/HtmlTagColouring.h"
#include "dialogs/RememberedSize.h"
#include "dialogs/UserInputDialog.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/site/WebDocument.h"
#include "model/tree/UndoManager.h"
#include "render/wx/WxText.h"
#include "ui/widgets/DialogLayout.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <chrono>

using kem::core::stringw;
using kem::render::fromWx;
using kem::render::toWx;

namespace
{
RememberedSize htmlEditorSize;

// Typing regenerates the view once it pauses this long: a page's code is
// written whole for every regeneration.
constexpr int refreshDelayMs = 200;

// A colouring that ran this long stops where it is; one that took longer
// than the second limit is not tried again in this dialog.
constexpr auto colouringLimit = std::chrono::milliseconds(1000);
constexpr auto colouringDisableLimit = std::chrono::milliseconds(250);

const wxColour baseColour(66, 66, 165);
const wxColour tagColour(136, 18, 128);
const wxColour attributeColour(234, 74, 235);

// A menu text without its shortcut: the shortcut belongs to the main menu,
// not to this pop-up.
wxString withoutShortcut(const char16_t* text)
{
    // The shortcut follows a tab in the text: "Copy\tCtrl+C" gives "Copy", and a text without a
    // tab comes back whole.
    return toWx(text).BeforeFirst('\t');
}
} // namespace

WebHTMLCodeEditorDialog::WebHTMLCodeEditorDialog(wxWindow* parent, const char16_t* title,
                                                 WebHierarchicalElement* edited)
    : wxDialog(parent, wxID_ANY, toWx(title ? title : u""), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog"),
      element(kem::RefPtr<WebHierarchicalElement>::share(edited)), refreshTimer(this)
{
    using namespace kem::texts;
    // Has to run before writeEditedSlot below, which can already change the element by making the
    // quotes in slot 0 plain. Taken later, neither the saved texts nor stateBefore would be what
    // the element had on opening.
    if (WebDocumentNode* shown = node())
    {
        saved.attributes = shown->getAdditionalHTMLAttributes();
        saved.codeBefore = shown->getAdditionalHTMLCodeBefore();
        // Follows slot 2: the code before the header for a page, the CSS for another element. For
        // the latter, third and css hold the same text, and onCancel uses css for a page only.
        saved.third = isPage() ? static_cast<Diagram*>(shown)->getAdditionalHTMLCodeBeforeHeader()
                               : shown->getAdditionalCSSStyle();
        saved.css = shown->getAdditionalCSSStyle();
        saved.id = shown->getOverriddenHTMLId();
        stateBefore = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        shown->serializeAttributes(stateBefore.get(), nullptr);
        // The generator's setting for the whole site is where the user starts.
        if (const auto* site = static_cast<const WebDocument*>(shown->findAncestorOfType(ElementType::Document)))
            externalCss = site->getUseExternalCSS();
    }

    auto* codeLabel = new wxStaticText(this, wxID_ANY, toWx(sCodeHTMLEditDlgAdditionalCode), wxDefaultPosition,
                                       wxDefaultSize, 0, "staticText");
    // The order of the labels is the slot number that slotText and setSlotText switch on. A page
    // has rows 0 to 3 with its CSS at 3, another element rows 0 to 2 with its CSS at 2, so a label
    // can't be moved or added without changing both methods.
    wxArrayString slots;
    if (isPage())
        for (const char16_t* label : {sCodeHTMLEditDlgHeaderCode, sCodeHTMLEditDlgBodyAttribsCode,
                                      sCodeHTMLEditDlgCodeBeforeHeader, sCodeHTMLEditDlgAdditionalCSS})
            slots.Add(toWx(label));
    else
        for (const char16_t* label :
             {sCodeHTMLEditDlgAdditionalAttribs, sCodeHTMLEditDlgCodeBefore, sCodeHTMLEditDlgAdditionalCSS})
            slots.Add(toWx(label));
    slotChooser = new wxComboBox(this, SlotChooserId, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(200), -1),
                                 slots, wxCB_READONLY, wxDefaultValidator, "comboBox");
    slotChooser->SetSelection(0);
    auto* generatedLabel = new wxStaticText(this, wxID_ANY, toWx(sCodeHTMLEditDlgGenCodeCaption), wxDefaultPosition,
                                            wxDefaultSize, 0, "staticText");
    generatedView = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxBORDER_STATIC, wxDefaultValidator,
                                   "text");
    generatedView->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    codeEditor = new wxTextCtrl(this, CodeEditorId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_RICH | wxTE_NOHIDESEL, wxDefaultValidator, "text");
    codeEditor->ChangeValue(toWx(slotText(0)));
    writeEditedSlot();
    externCssBox = new wxCheckBox(this, ExternCssId, toWx(sCodeHTMLEditDlgExternCSS), wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, "check");
    externCssBox->SetValue(externalCss);
    // As narrow as the theme lets a button be around its three dots.
    auto* moreButton = new wxButton(this, MoreId, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                                    wxDefaultValidator, "button");

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* generatedRow = new wxBoxSizer(wxHORIZONTAL);
    // The proportions 20, 3 and 1 give the label most of the row, which keeps the check box and
    // the button at the right.
    generatedRow->Add(generatedLabel, 20, wxALIGN_CENTER_VERTICAL);
    generatedRow->Add(externCssBox, 3, wxALIGN_CENTER_VERTICAL | wxLEFT, dialogBorder);
    generatedRow->Add(moreButton, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(generatedRow, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, dialogBorder);
    top->AddSpacer(5);
    top->Add(generatedView, 3, wxEXPAND | wxLEFT | wxRIGHT, dialogBorder);
    auto* slotRow = new wxBoxSizer(wxHORIZONTAL);
    slotRow->Add(codeLabel, 0, wxALIGN_CENTER_VERTICAL);
    slotRow->Add(slotChooser, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, dialogBorder);
    top->Add(slotRow, 0, wxTOP | wxLEFT | wxRIGHT, dialogBorder);
    top->AddSpacer(5);
    top->Add(codeEditor, 1, wxEXPAND | wxLEFT | wxRIGHT, dialogBorder);
    top->AddSpacer(dialogBorder);
    addButtonRow(*top, createButtonRow(*this));
    SetSizer(top);
    SetMinSize(FromDIP(wxSize(300, 300)));
    htmlEditorSize.restore(*this, wxSize(600, 500));
    refreshGeneratedCode();
    Centre(wxBOTH);
    codeEditor->SetFocus();

    // Bound after the controls are filled, so that nothing set above can reach a handler.
    Bind(wxEVT_TEXT, &WebHTMLCodeEditorDialog::onCodeChanged, this, CodeEditorId);
    Bind(wxEVT_COMBOBOX, &WebHTMLCodeEditorDialog::onSlotChosen, this, SlotChooserId);
    Bind(wxEVT_CHECKBOX, &WebHTMLCodeEditorDialog::onExternCss, this, ExternCssId);
    Bind(wxEVT_BUTTON, &WebHTMLCodeEditorDialog::onMore, this, MoreId);
    Bind(wxEVT_MENU, &WebHTMLCodeEditorDialog::onChangeId, this, ChangeIdId);
    Bind(wxEVT_MENU, &WebHTMLCodeEditorDialog::onCopy, this, CopyId);
    Bind(wxEVT_MENU, &WebHTMLCodeEditorDialog::onPaste, this, PasteId);
    Bind(wxEVT_BUTTON, &WebHTMLCodeEditorDialog::onOk, this, dialogid::ok);
    Bind(wxEVT_BUTTON, &WebHTMLCodeEditorDialog::onCancel, this, dialogid::cancel);
    Bind(wxEVT_TIMER, &WebHTMLCodeEditorDialog::onRefreshTimer, this);
}

WebHTMLCodeEditorDialog::~WebHTMLCodeEditorDialog()
{
    // A regeneration still waiting for its pause is dropped, so that it can't run while the dialog
    // is being taken down.
    refreshTimer.Stop();
    htmlEditorSize.keep(*this);
}

// Also the guard for the casts to Diagram in this dialog: each of them stands behind this test and
// has to stay there.
bool WebHTMLCodeEditorDialog::isPage() const
{
    return element && element->isOfType(ElementType::Page);
}

// The element as a WebDocumentNode, its type tested before the cast. Null without an element or
// for one of another type; the texts are then neither read nor written, while refreshGeneratedCode
// works on element itself and still shows its HTML.
WebDocumentNode* WebHTMLCodeEditorDialog::node() const
{
    return element && element->isOfType(ElementType::DocumentNode) ? static_cast<WebDocumentNode*>(element.get())
                                                                   : nullptr;
}

// With no row selected the combo box reports -1, which becomes 0, so the result can be used as a
// slot without a further test.
int WebHTMLCodeEditorDialog::selectedSlot() const
{
    return slotChooser ? std::max(0, slotChooser->GetSelection()) : 0;
}

// Reads from the element, not from the field. An element that is not a page has no slot 3 and gets
// an empty string for it, as does any number outside the list.
stringw WebHTMLCodeEditorDialog::slotText(int slot) const
{
    WebDocumentNode* shown = node();
    if (!shown)
        return stringw();
    switch (slot)
    {
    case 0: return shown->getAdditionalHTMLAttributes();
    case 1: return shown->getAdditionalHTMLCodeBefore();
    case 2:
        return isPage() ? static_cast<Diagram*>(shown)->getAdditionalHTMLCodeBeforeHeader()
                        : shown->getAdditionalCSSStyle();
    case 3: return isPage() ? shown->getAdditionalCSSStyle() : stringw();
    default: return stringw();
    }
}

// The counterpart of slotText, and the cases of the two must match: onSlotChosen loads a slot and
// writes it back straight away, so a mismatch would put one text over another just by choosing a
// row.
void WebHTMLCodeEditorDialog::setSlotText(int slot, const stringw& text)
{
    WebDocumentNode* shown = node();
    if (!shown)
        return;
    switch (slot)
    {
    case 0: shown->setAdditionalHTMLAttributes(text); break;
    case 1: shown->setAdditionalHTMLCodeBefore(text); break;
    case 2:
        if (isPage())
            static_cast<Diagram*>(shown)->setAdditionalHTMLCodeBeforeHeader(text);
        else
            shown->setAdditionalCSSStyle(text);
        break;
    case 3:
        if (isPage())
            shown->setAdditionalCSSStyle(text);
        break;
    default: break;
    }
}

void WebHTMLCodeEditorDialog::refreshGeneratedCode()
{
    // A direct call also settles a regeneration that typing has left pending, which would
    // otherwise run a second time for the same code.
    refreshTimer.Stop();
    if (!element)
        return;
    // Frozen until the colours are on as well; otherwise the view could repaint for every coloured
    // span.
    generatedView->Freeze();
    generatedView->ChangeValue(toWx(generatedHtmlOf(*element, externalCss)));
    colourGeneratedCode();
    generatedView->Thaw();
}

// Gives the whole text the base colour, then lays the tag and attribute colours over the spans
// found in it. Whatever the time limit cuts off therefore stays readable in the base colour.
void WebHTMLCodeEditorDialog::colourGeneratedCode()
{
    const wxString text = generatedView->GetValue();
    const long length = static_cast<long>(text.length());
    if (!colouring)
    {
        generatedView->SetStyle(0, length, wxTextAttr(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)));
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    generatedView->SetStyle(0, length, wxTextAttr(baseColour));
    const std::wstring_view characters(text.wc_str(), text.length());
    const auto deadline = start + colouringLimit;
    // The deadline is a point in time shared by the search and the painting: when findSpans takes
    // 400 ms, 600 ms are left for this loop.
    for (const htmlcolouring::SSpan& span : htmlcolouring::findSpans(characters, deadline))
    {
        // Giving the spans their colours is the slow part on a long page.
        if (std::chrono::steady_clock::now() > deadline)
            break;
        generatedView->SetStyle(static_cast<long>(span.begin), static_cast<long>(span.end),
                                wxTextAttr(span.role == htmlcolouring::ERole::Tag ? tagColour : attributeColour));
    }
    // Measures the whole run, search included. A run of 300 ms still gets all its colours, being
    // under the 1000 ms limit, but switches colouring off, so the next refresh shows the text in
    // the plain window colour.
    if (std::chrono::steady_clock::now() - start > colouringDisableLimit)
        colouring = false;
}

// Writes to the slot selected now, so the field must already hold that slot's text when this is
// called.
void WebHTMLCodeEditorDialog::writeEditedSlot()
{
    // The editor keeps the quotes as typed; the page gets plain ones, which
    // HTML and CSS understand.
    stringw text = fromWx(codeEditor->GetValue());
    kem::core::replaceTypographicQuotes(text);
    setSlotText(selectedSlot(), text);
}

void WebHTMLCodeEditorDialog::onCodeChanged(wxCommandEvent&)
{
    if (!element)
        return;
    writeEditedSlot();
    // Starting a running timer again begins its wait anew. Keystrokes at 0, 150 and 300 ms lead to
    // one regeneration, at about 500 ms.
    refreshTimer.StartOnce(refreshDelayMs);
}

void WebHTMLCodeEditorDialog::onRefreshTimer(wxTimerEvent&)
{
    refreshGeneratedCode();
}

// The slot being left needs no saving here, because onCodeChanged has written each edit to the
// element as it was made.
void WebHTMLCodeEditorDialog::onSlotChosen(wxCommandEvent&)
{
    if (!element)
    {
        codeEditor->Clear();
        return;
    }
    // ChangeValue sends no text event, so loading a slot does not pass through onCodeChanged. The
    // explicit write after it is what gives the element plain quotes for this slot too.
    codeEditor->ChangeValue(toWx(slotText(selectedSlot())));
    writeEditedSlot();
    refreshGeneratedCode();
}

void WebHTMLCodeEditorDialog::onExternCss(wxCommandEvent&)
{
    if (!element)
        return;
    // Affects the generated view alone; the site's own setting, read when the dialog opened, is
    // not written.
    externalCss = externCssBox->GetValue();
    refreshGeneratedCode();
}

// The menu is built anew for each click because its entries depend on the moment: the id entry is
// left out for a page, Copy without a selection.
void WebHTMLCodeEditorDialog::onMore(wxCommandEvent&)
{
    wxMenu menu;
    if (!isPage())
        menu.Append(ChangeIdId, toWx(kem::texts::sChangeElementId) + "...");
    long from = 0;
    long to = 0;
    codeEditor->GetSelection(&from, &to);
    if (from != to)
        menu.Append(CopyId, withoutShortcut(kem::texts::sMenuEditCopy));
    menu.Append(PasteId, withoutShortcut(kem::texts::sMenuEditPaste));
    // PopupMenu returns once the menu has closed, so the menu can live on the stack. The chosen
    // entry reaches its handler through the ids bound in the constructor.
    PopupMenu(&menu);
}

void WebHTMLCodeEditorDialog::onChangeId(wxCommandEvent&)
{
    WebDocumentNode* shown = node();
    if (!shown || isPage())
        return;
    // The question starts with the overriding id if there is one, otherwise with the id the
    // element has without it.
    const stringw current = shown->getOverriddenHTMLId().empty() ? shown->getHTMLId() : shown->getOverriddenHTMLId();
    UserInputDialog question(UserInputDialog::Standard, this, toWx(kem::texts::sChangeElementId), wxString(),
                             toWx(current));
    if (question.ShowModal() != dialogid::ok)
        return;
    stringw id = fromWx(question.Value1);
    id.trim(u" \t\r\n");
    // An empty answer passes and clears the override, after which getHTMLId is proposed again.
    // Blanks alone count as empty, since the trim comes first.
    if (!id.empty() && !WebDocumentNode::isValidHTMLIdText(id))
    {
        CustomButtonMsgBoxDialog box(this, kem::texts::sInvalidId, kem::texts::sAppTitleShort,
                                     CustomButtonMsgBoxDialog::ButtonOk, nullptr, nullptr);
        box.ShowModal();
        return;
    }
    shown->setOverriddenHTMLId(id);
    refreshGeneratedCode();
}

void WebHTMLCodeEditorDialog::onCopy(wxCommandEvent&)
{
    codeEditor->Copy();
}

void WebHTMLCodeEditorDialog::onPaste(wxCommandEvent&)
{
    codeEditor->Paste();
}

// The element already holds everything typed, so no text is written here; only the state after is
// serialized and recorded together with stateBefore.
void WebHTMLCodeEditorDialog::onOk(wxCommandEvent& event)
{
    if (WebDocumentNode* shown = node())
    {
        UndoManager* undo = UndoManager::get(true);
        UndoManager::ScopedUndoStep step(undo);
        auto after = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        shown->serializeAttributes(after.get(), nullptr);
        undo->addAttributeChange(UndoManager::EUK_ATTRIBUTES, shown, stateBefore.get(), after.get());
    }
    event.Skip();
}

// Puts back all the texts, not just the selected slot's, since several slots may have been edited
// in turn. This also takes back a changed id and quotes that were made plain merely by showing a
// slot.
void WebHTMLCodeEditorDialog::onCancel(wxCommandEvent& event)
{
    if (WebDocumentNode* shown = node())
    {
        shown->setAdditionalHTMLAttributes(saved.attributes);
        shown->setAdditionalHTMLCodeBefore(saved.codeBefore);
        shown->setOverriddenHTMLId(saved.id);
        if (isPage())
        {
            static_cast<Diagram*>(shown)->setAdditionalHTMLCodeBeforeHeader(saved.third);
            shown->setAdditionalCSSStyle(saved.css);
        }
        else
            shown->setAdditionalCSSStyle(saved.third);
    }
    event.Skip();
}
