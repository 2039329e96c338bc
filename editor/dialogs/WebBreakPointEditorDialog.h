#pragma once

#include "core/IReferenceCounted.h"
#include "core/text/kemString.h"
#include "ui/properties/IPropertyWindowChangeReceiver.h"

#include <wx/dialog.h>

#include <memory>
#include <optional>

class PropertyWindow;
class WebBreakPoint;
class WebBreakPointDataContainer;
class WebHierarchicalElement;
class wxButton;
class wxComboBox;
class wxMenu;

// The responsive breakpoints of one page element: screen widths below which
// the element takes other values. Everything is edited on a private copy;
// OK puts it on the element, and on the other selected elements, in one undo
// step; Cancel leaves them as they were.
class WebBreakPointEditorDialog : public wxDialog, public IPropertyWindowChangeReceiver
{
public:
    // element may be null: then nothing can be edited and OK changes nothing.
    WebBreakPointEditorDialog(wxWindow* parent, const char16_t* caption, WebHierarchicalElement* element);
    ~WebBreakPointEditorDialog() override;

    void onPropertyChanged(PropertyWindow*) override {}

    // Whether an override of kind is offered for element: a position only
    // for a freely placed element, a size not for a responsive container,
    // a minimum height only where the element has one, a font size only
    // where it reaches text.
    static bool isOverrideOffered(int kind, const WebHierarchicalElement* element);

    wxComboBox* getBreakPointChoice() const { return breakPointChoice; }
    PropertyWindow* getPropertyWindow() const { return propertyWindow; }
    WebBreakPointDataContainer* getWorkingCopy() const { return workingCopy.get(); }
    // Builds the menu "Add..." shows: the kinds the selected breakpoint
    // has not got yet, in menu order, those that do not apply to the element
    // disabled. Null (no menu) when it has them all or
    // nothing is selected. Owned by the dialog.
    wxMenu* buildOverrideMenu();

    enum
    {
        BreakPointChoiceId = 6001,
        AddId = 6002,
        DeleteId = 6003,
        EditId = 6004,
        AddOverrideId = 6005,
        DeleteOverrideId = 6006,
    };
    // The override menu's entries: this plus the kind.
    static constexpr int FirstOverrideMenuId = 6007;

private:
    WebBreakPoint* selectedBreakPoint() const;
    void fillBreakPointList();
    void updateControls();
    void selectBreakPoint(const WebBreakPoint* breakPoint);
    // The width typed into the input dialog, clamped; nothing after Cancel.
    std::optional<int> askWidth(const char16_t* title, const wxString& shown);

    void onOk(wxCommandEvent& event);
    void onBreakPointSelected(wxCommandEvent& event);
    void onAddBreakPoint(wxCommandEvent& event);
    void onDeleteBreakPoint(wxCommandEvent& event);
    void onEditBreakPoint(wxCommandEvent& event);
    void onShowOverrideMenu(wxCommandEvent& event);
    void onDeleteOverride(wxCommandEvent& event);
    void onAddOverride(wxCommandEvent& event);

    wxComboBox* breakPointChoice = nullptr;
    kem::RefPtr<WebHierarchicalElement> element;
    kem::RefPtr<WebBreakPointDataContainer> workingCopy;
    wxButton* addButton = nullptr;
    wxButton* deleteButton = nullptr;
    wxButton* editButton = nullptr;
    wxButton* addOverrideButton = nullptr;
    wxButton* deleteOverrideButton = nullptr;
    std::unique_ptr<wxMenu> overrideMenu;
    PropertyWindow* propertyWindow = nullptr;
};
