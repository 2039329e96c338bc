#pragma once

#include "core/IReferenceCounted.h"
#include "model/element/SBoxShadow.h"
#include "ui/properties/IPropertyWindowChangeReceiver.h"

#include <wx/window.h>

class PropertyWindow;
class WebBoxShadowDeserializer;
class WebDocumentNode;
class WebHierarchicalElement;

// The floating box-shadow pane: a property window over the pane's shadow
// record; every edit is applied to the selected page elements at once, one
// undo step per edit.
class BoxShadowDialog : public wxWindow, public IPropertyWindowChangeReceiver
{
public:
    explicit BoxShadowDialog(wxWindow* parent);
    ~BoxShadowDialog() override;

    // Loads the element's shadow (that of its owner, see boxShadowOwnerOf);
    // shows nothing for null or an element without a box shadow. False when
    // the element has no owner (the pane is then left as it was).
    bool syncFromSelection(WebHierarchicalElement* element);
    // The record into every selected element's owner, in one undo step.
    void applyToSelection();

    const SBoxShadow& getShadow() const { return shadow; }
    void setShadow(const SBoxShadow& value) { shadow = value; }
    PropertyWindow* getPropertyWindow() const { return properties; }
    void onPropertyChanged(PropertyWindow*) override {}

private:
    PropertyWindow* properties = nullptr;
    kem::RefPtr<WebBoxShadowDeserializer> adapter;
    SBoxShadow shadow;
};

// What carries the box shadow of a selected element: a table for its cell,
// a menu for its entry, else the element itself; null for null.
WebDocumentNode* boxShadowOwnerOf(WebHierarchicalElement* element);
