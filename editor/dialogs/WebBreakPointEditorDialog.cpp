/*
 * Edits an element's breakpoints, screen widths that each hold override values, on a private copy.
 * The constructor clones the element's data or starts an empty container, and the button handlers
 * for breakpoints and overrides change only that copy. List rows double as container indexes, so
 * after a change of order the list is refilled before a row is read; updateControls then brings
 * the buttons and the property window into line with the selection. onOk hands the copy to the
 * element, and filtered copies to the other selected elements, as one undo step.
 */
#include "dialogs/WebBreakPointEditorDialog.h"

#include "core/text/UiTexts.h"
#include "dialogs/BreakPointWidth.h"
#include "dialogs/DialogIds.h"
#include "dialogs/UserInputDialog.h"
#include "model/element/WebBreakPoint.h"
#include "model/element/WebBreakPointAttributeValue.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "model/element/WebDocumentNode.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "model/tree/UndoManager.h"
#include "render/TextStyle.h"
#include "render/wx/WxText.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/properties/PropertyWindow.h"
#include "ui/widgets/DialogLayout.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/sizer.h>

using kem::s32;
using kem::render::toWx;

namespace
{
// The override kinds in the order the menu offers them.
constexpr s32 menuOrder[] = {EBPVK_VISIBLE, EBPVK_WIDTH, EBPVK_SIZE, EBPVK_MIN_HEIGHT,
                             EBPVK_POSITION, EBPVK_FONT_SIZE, EBPVK_USER_CSS};

const char16_t* kindLabel(s32 kind)
{
    using namespace kem::texts;
    switch (kind)
    {
    case EBPVK_VISIBLE: return sBreakPointType_Visible;
    case EBPVK_WIDTH: return sBreakPointType_Width;
    case EBPVK_SIZE: return sBreakPointType_Size;
    case EBPVK_MIN_HEIGHT: return sBreakPointType_MinHeight;
    case EBPVK_POSITION: return sBreakPointType_Position;
    case EBPVK_FONT_SIZE: return sBreakPointType_FontSize;
    case EBPVK_USER_CSS: return sBreakPointType_Custom;
    default: return u"";
    }
}

// A deep copy with Ids of its own, one reference for the caller.
kem::RefPtr<WebBreakPointDataContainer> copyOf(WebBreakPointDataContainer& source)
{
    auto copy = kem::RefPtr<WebBreakPointDataContainer>::adopt(static_cast<WebBreakPointDataContainer*>(source.clone()));
    if (copy)
    {
        source.cloneChildrenInto(copy.get(), nullptr, true);
        copy->assignNewIdsRecursive(true, nullptr);
    }
    return copy;
}

// Takes out of container the values that element is not offered, so that
// applying one element's breakpoints to a selection never gives another
// element a value its own editor would refuse.
void dropValuesNotOffered(WebBreakPointDataContainer& container, const WebHierarchicalElement* element)
{
    for (s32 b = 0; b < container.getBreakPointCount(); ++b)
    {
        WebBreakPoint* breakPoint = container.getBreakPoint(b);
        // Counts down because a removal moves the later values forward: taking out value 1 of
        // three moves value 2 to place 1, which is already done, and leaves value 0 alone. A
        // breakpoint left without values stays.
        for (s32 v = breakPoint->getValueCount() - 1; v >= 0; --v)
            if (WebBreakPointAttributeValue* value = breakPoint->getValue(v);
                !WebBreakPointEditorDialog::isOverrideOffered(value->getKind(), element))
                value->removeFromParent(nullptr);
    }
}

// The width and height an override starts from: the element's own, or what
// its last layout gave where it is automatic.
kem::core::dimension2di seedSize(const WebDocumentNode& node)
{
    // -1 marks an automatic side, and each side is decided alone: a size of -1 by 200 with a
    // layout of 480 by 150 gives 480 by 200.
    kem::core::dimension2di size = node.getSize();
    if (size.Width == -1)
        size.Width = node.getLayoutSize().Width;
    if (size.Height == -1)
        size.Height = node.getLayoutSize().Height;
    return size;
}

// Fills a new override with the element's present state, so that editing starts from there. The
// first integer and flag belong to the width or x, the second to the height or y, and the flag
// tells whether the number is a percentage; for visibility the first flag is the value itself.
void seedValue(WebBreakPointAttributeValue& value, WebDocumentNode& node)
{
    switch (value.getKind())
    {
    case EBPVK_WIDTH:
        value.setIntValue(seedSize(node).Width);
        value.setBoolValue(node.isSizeXInPercent());
        break;
    case EBPVK_VISIBLE: value.setBoolValue(node.isVisible()); break;
    case EBPVK_SIZE:
        value.setIntValue(seedSize(node).Width);
        value.setIntValue2(seedSize(node).Height);
        value.setBoolValue(node.isSizeXInPercent());
        value.setBoolValue2(node.isSizeYInPercent());
        break;
    case EBPVK_POSITION:
        value.setIntValue(node.getPosition().X);
        value.setIntValue2(node.getPosition().Y);
        value.setBoolValue(node.isPositionXInPercent());
        value.setBoolValue2(node.isPositionYInPercent());
        break;
    case EBPVK_FONT_SIZE:
        if (WebTextAttributesChangeAccess* access = node.getTextAttributesChangeAccess())
        {
            kem::render::TextStyle style;
            // Remains the answer if getTextAttributes leaves the size alone; an element without
            // text access starts at 10 instead.
            style.size = 12;
            access->getTextAttributes(style);
            value.setIntValue(style.size);
        }
        else
            value.setIntValue(10);
        break;
    case EBPVK_MIN_HEIGHT: value.setIntValue(node.getMinHeight(nullptr)); break;
    case EBPVK_USER_CSS: value.setStringValue(userCssExample); break;
    default: break;
    }
}
} // namespace

WebBreakPointEditorDialog::WebBreakPointEditorDialog(wxWindow* parent, const char16_t* caption,
                                                     WebHierarchicalElement* edited)
    : wxDialog(parent, wxID_ANY, toWx(caption ? caption : u""), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog"),
      element(kem::RefPtr<WebHierarchicalElement>::share(edited))
{
    using namespace kem::texts;
    // Editing a copy is what lets Cancel leave the element as it was; an element without
    // breakpoint data starts from an empty container.
    auto* existing = element ? static_cast<WebBreakPointDataContainer*>(element->getBreakPointData()) : nullptr;
    workingCopy = existing ? copyOf(*existing)
                           : kem::RefPtr<WebBreakPointDataContainer>::adopt(new WebBreakPointDataContainer());

    breakPointChoice = new wxComboBox(this, BreakPointChoiceId, wxEmptyString, wxDefaultPosition,
                                      wxSize(FromDIP(300), -1), 0, nullptr, wxCB_READONLY, wxDefaultValidator,
                                      "comboBox");
    // As narrow as the theme lets a button be around one character.
    addButton = new wxButton(this, AddId, "+", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator,
                             "button");
    deleteButton = new wxButton(this, DeleteId, "-", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                                wxDefaultValidator, "button");
    editButton = new wxButton(this, EditId, toWx(sEditButtonCaption), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "button");
    propertyWindow = new PropertyWindow(this, 1, FromDIP(wxSize(300, 200)), true, false, true, false);
    propertyWindow->setChangeReceiver(this);
    addOverrideButton = new wxButton(this, AddOverrideId, toWx(sAddButtonCaption), wxDefaultPosition,
                                     wxDefaultSize, 0, wxDefaultValidator, "button");
    deleteOverrideButton = new wxButton(this, DeleteOverrideId, toWx(sDeleteButtonCaption), wxDefaultPosition,
                                        wxDefaultSize, 0, wxDefaultValidator, "button");

    auto* topRow = new wxBoxSizer(wxHORIZONTAL);
    topRow->Add(breakPointChoice, 1, wxEXPAND);
    topRow->Add(addButton, 0, wxLEFT, dialogBorder);
    topRow->Add(deleteButton, 0);
    topRow->Add(editButton, 0);
    auto* overrideButtons = new wxBoxSizer(wxVERTICAL);
    overrideButtons->Add(addOverrideButton, 0);
    overrideButtons->Add(deleteOverrideButton, 0, wxTOP, 5);
    auto* propertyRow = new wxBoxSizer(wxHORIZONTAL);
    propertyRow->Add(propertyWindow, 1, wxEXPAND);
    propertyRow->Add(overrideButtons, 0, wxLEFT, 5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(topRow, 0, wxEXPAND | wxALL, dialogBorder);
    top->Add(propertyRow, 1, wxEXPAND | wxALL, dialogBorder);
    top->AddSpacer(5);
    addSeparatorLine(*this, *top);
    addButtonRow(*top, createButtonRow(*this));
    SetSizerAndFit(top);
    // The fitted size becomes the minimum, so the resizable dialog cannot be made too small for
    // its controls.
    SetMinSize(GetSize());
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);

    Bind(wxEVT_BUTTON, &WebBreakPointEditorDialog::onOk, this, dialogid::ok);
    Bind(wxEVT_COMBOBOX, &WebBreakPointEditorDialog::onBreakPointSelected, this, BreakPointChoiceId);
    Bind(wxEVT_BUTTON, &WebBreakPointEditorDialog::onAddBreakPoint, this, AddId);
    Bind(wxEVT_BUTTON, &WebBreakPointEditorDialog::onDeleteBreakPoint, this, DeleteId);
    Bind(wxEVT_BUTTON, &WebBreakPointEditorDialog::onEditBreakPoint, this, EditId);
    Bind(wxEVT_BUTTON, &WebBreakPointEditorDialog::onShowOverrideMenu, this, AddOverrideId);
    Bind(wxEVT_BUTTON, &WebBreakPointEditorDialog::onDeleteOverride, this, DeleteOverrideId);
    // A menu id is FirstOverrideMenuId plus the kind, so one handler serves the whole range and
    // gets the kind back by subtraction.
    Bind(wxEVT_MENU, &WebBreakPointEditorDialog::onAddOverride, this, FirstOverrideMenuId, FirstOverrideMenuId + 100);
    updateControls();
}

WebBreakPointEditorDialog::~WebBreakPointEditorDialog()
{
    // The property window is a child that the base class destroys after this body, so it must not
    // keep a pointer to a dialog already partly gone.
    propertyWindow->setChangeReceiver(nullptr);
}

// Tells whether a kind of override applies to an element. No element, or one that is not a
// document node, refuses nothing; otherwise a position needs free positioning, for example, and a
// size is refused only for a responsive container. The menu, onAddOverride and
// dropValuesNotOffered share this rule, so a new restriction belongs here.
bool WebBreakPointEditorDialog::isOverrideOffered(int kind, const WebHierarchicalElement* element)
{
    if (!element || !element->isOfType(ElementType::DocumentNode))
        return true;
    const auto* node = static_cast<const WebDocumentNode*>(element);
    switch (kind)
    {
    case EBPVK_SIZE: return !element->isOfType(ElementType::ResponsiveContainer);
    case EBPVK_POSITION: return node->getPositionType() == WebDocumentNode::EPT_FREE;
    case EBPVK_MIN_HEIGHT: return node->supportsMinHeight();
    case EBPVK_FONT_SIZE: return WebBreakPointAttributeValue::fontSizeReachesTextOf(*element);
    default: return true;
    }
}

WebBreakPoint* WebBreakPointEditorDialog::selectedBreakPoint() const
{
    const int row = breakPointChoice->GetSelection();
    // The row is used as the index into workingCopy, which holds only while the list shows the
    // container's present order.
    return row == wxNOT_FOUND ? nullptr : workingCopy->getBreakPoint(row);
}

void WebBreakPointEditorDialog::fillBreakPointList()
{
    // Clear drops the selection, so the row is remembered by number. After row 1 of three is
    // deleted, row 1 shows the former third breakpoint; after row 2 is deleted, that number no
    // longer exists and row 0 is taken.
    const int row = breakPointChoice->GetSelection();
    breakPointChoice->Clear();
    for (s32 i = 0; i < workingCopy->getBreakPointCount(); ++i)
        breakPointChoice->Append(toWx(workingCopy->getBreakPoint(i)->getDisplayLabel()));
    if (row != wxNOT_FOUND && row < static_cast<int>(breakPointChoice->GetCount()))
        breakPointChoice->SetSelection(row);
    else if (breakPointChoice->GetCount() > 0)
        breakPointChoice->SetSelection(0);
}

void WebBreakPointEditorDialog::updateControls()
{
    fillBreakPointList();
    WebBreakPoint* selected = selectedBreakPoint();
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{breakPointChoice, deleteButton, editButton, addOverrideButton})
        control->Enable(selected != nullptr);
    // Nothing to delete in an empty list of overrides.
    deleteOverrideButton->Enable(selected && selected->getValueCount() > 0);
    // Stays enabled without a selection, since adding is the way out of an empty list.
    addButton->Enable();
    // Null when no breakpoint is left, so the window does not go on showing one that was removed.
    propertyWindow->setShownElement(selected);
    propertyWindow->refresh();
    propertyWindow->Enable(selected != nullptr);
}

// Finds the row by object, since sorting may have moved the breakpoint. The list must have been
// refilled before, as SetSelection needs the row to exist; updateControls then refills it once
// more and keeps that row.
void WebBreakPointEditorDialog::selectBreakPoint(const WebBreakPoint* breakPoint)
{
    for (s32 i = 0; i < workingCopy->getBreakPointCount(); ++i)
        if (workingCopy->getBreakPoint(i) == breakPoint)
            breakPointChoice->SetSelection(i);
    updateControls();
}

std::optional<int> WebBreakPointEditorDialog::askWidth(const char16_t* title, const wxString& shown)
{
    UserInputDialog question(UserInputDialog::Standard, this, toWx(title),
                             toWx(kem::texts::sBreakPointDisplayTextBegin), shown);
    // Cancel gives an empty result, which both callers take as no change.
    if (question.ShowModal() != dialogid::ok)
        return std::nullopt;
    return readBreakPointWidth(kem::render::fromWx(question.Value1));
}

void WebBreakPointEditorDialog::onAddBreakPoint(wxCommandEvent&)
{
    const std::optional<int> width = askWidth(kem::texts::sAddButtonCaption, "640");
    if (!width)
        return;
    // The parent passed to the constructor keeps the new breakpoint, so the creator's reference is
    // dropped below; after that the pointer serves only to find the row.
    auto* added = new WebBreakPoint(workingCopy.get(), nullptr);
    added->setScreenWidth(*width);
    added->drop();
    // A new width of 640 beside 480 and 1024 lands at index 1, not at the end, so the list is
    // refilled before the row is chosen.
    workingCopy->sortBreakPointsByScreenWidth();
    fillBreakPointList();
    selectBreakPoint(added);
}

void WebBreakPointEditorDialog::onEditBreakPoint(wxCommandEvent&)
{
    WebBreakPoint* selected = selectedBreakPoint();
    if (!selected)
        return;
    const std::optional<int> width =
        askWidth(kem::texts::sEditButtonCaption, wxString::Format("%d", selected->getScreenWidth()));
    if (!width)
        return;
    // The same object keeps its overrides under the new width; only its place in the order may
    // change.
    selected->setScreenWidth(*width);
    workingCopy->sortBreakPointsByScreenWidth();
    fillBreakPointList();
    selectBreakPoint(selected);
}

void WebBreakPointEditorDialog::onDeleteBreakPoint(wxCommandEvent&)
{
    if (WebBreakPoint* selected = selectedBreakPoint())
    {
        // No undo manager is passed: this touches only the working copy, and onOk records the
        // outcome.
        selected->removeFromParent(nullptr);
        updateControls();
    }
}

void WebBreakPointEditorDialog::onBreakPointSelected(wxCommandEvent&)
{
    updateControls();
}

wxMenu* WebBreakPointEditorDialog::buildOverrideMenu()
{
    // The dialog owns the menu until the next build, so the returned pointer stays valid while the
    // menu is shown.
    overrideMenu.reset();
    WebBreakPoint* selected = selectedBreakPoint();
    if (!selected || !element)
        return nullptr;
    overrideMenu = std::make_unique<wxMenu>();
    // Kinds that do not apply to the element stand disabled. Set here, not
    // by update-UI events, which a popup menu does not reliably get before
    // it shows.
    for (const s32 kind : menuOrder)
        if (!selected->findValueByKind(kind))
            overrideMenu->Append(FirstOverrideMenuId + kind, toWx(kindLabel(kind)), wxString())
                ->Enable(isOverrideOffered(kind, element.get()));
    // Kinds that already have a value are left out; when that is true of the whole menuOrder, null
    // tells onShowOverrideMenu to open nothing.
    if (overrideMenu->GetMenuItemCount() == 0)
        overrideMenu.reset();
    return overrideMenu.get();
}

void WebBreakPointEditorDialog::onShowOverrideMenu(wxCommandEvent&)
{
    if (wxMenu* menu = buildOverrideMenu())
        addOverrideButton->PopupMenu(menu);
}

void WebBreakPointEditorDialog::onAddOverride(wxCommandEvent& event)
{
    WebBreakPoint* selected = selectedBreakPoint();
    if (!selected || !element)
        return;
    const s32 kind = event.GetId() - FirstOverrideMenuId;
    // The bound id range is wider than the kinds, hence the limits. The type test is needed for
    // the cast below, because isOverrideOffered also accepts elements that are not document nodes.
    if (kind >= EBPVK_WIDTH && kind <= EBPVK_USER_CSS && isOverrideOffered(kind, element.get()) &&
        element->isOfType(ElementType::DocumentNode))
    {
        auto* value = new WebBreakPointAttributeValue(selected, nullptr);
        value->setKind(kind);
        seedValue(*value, *static_cast<WebDocumentNode*>(element.get()));
        value->drop();
    }
    updateControls();
}

void WebBreakPointEditorDialog::onDeleteOverride(wxCommandEvent&)
{
    WebBreakPoint* selected = selectedBreakPoint();
    // A row of the property window is taken as the index of a value in the breakpoint; a negative
    // row means that none is selected.
    const int row = propertyWindow->getSelectedRowIndex();
    if (!selected || row < 0)
        return;
    if (WebBreakPointAttributeValue* value = selected->getValue(row))
        value->removeFromParent(nullptr);
    updateControls();
}

void WebBreakPointEditorDialog::onOk(wxCommandEvent& event)
{
    if (element)
    {
        UndoManager* undo = UndoManager::get(true);
        // Covers the edited element and the rest of the selection, so one undo takes everything
        // back.
        UndoManager::ScopedUndoStep step(undo);
        // An empty container is not stored; null is set in its place, here and for the other
        // selected elements.
        const bool none = workingCopy->getBreakPointCount() == 0;
        if (none)
            element->setBreakPointData(nullptr, undo);
        else
        {
            workingCopy->sortBreakPointsByScreenWidth();
            element->setBreakPointData(workingCopy.get(), undo);
            workingCopy->assignNewIdsRecursive(true, nullptr);
        }
        IEditorHost* host = getEditorHost();
        // The selection follows only when the edited element is the host's selected one; otherwise
        // the change stays with that element.
        if (host && host->getSelectedElement() == element.get())
            for (WebHierarchicalElement* other : host->getSelectionList())
            {
                if (!other || other == element.get())
                    continue;
                if (none)
                {
                    other->setBreakPointData(nullptr, undo);
                    continue;
                }
                // Each element gets a container of its own, since the filter below removes values
                // from it; copying from workingCopy lets each start with the full set.
                kem::RefPtr<WebBreakPointDataContainer> copy = copyOf(*workingCopy);
                if (!copy)
                    continue;
                dropValuesNotOffered(*copy, other);
                other->setBreakPointData(copy.get(), undo);
                copy->assignNewIdsRecursive(true, nullptr);
            }
    }
    // Lets the standard OK handling of wxDialog run, which closes the dialog; without it the
    // window would stay open.
    event.Skip();
}
