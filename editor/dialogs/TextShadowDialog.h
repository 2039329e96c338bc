#pragma once

#include "core/IReferenceCounted.h"
#include "ui/properties/IPropertyWindowChangeReceiver.h"
#include "ui/view/STextShadow.h"

#include <wx/window.h>

class PropertyWindow;
class WebShadowTextDeserializer;
class WebHierarchicalElement;

// The floating text-shadow pane: a property window over the pane's text
// shadow record; every edit reaches the selection's text at once through
// the current page view.
class TextShadowDialog : public wxWindow, public IPropertyWindowChangeReceiver
{
public:
    explicit TextShadowDialog(wxWindow* parent);
    ~TextShadowDialog() override;

    // Loads the text shadow of the element (of its selected text while it
    // is edited); shows nothing for an element without text attributes.
    bool updateFromElement(WebHierarchicalElement* element);
    // Hands the record to the main window, which has the current page view
    // apply it.
    void applyToSelection();

    const STextShadow& getShadow() const { return shadow; }
    void setShadow(const STextShadow& value) { shadow = value; }
    PropertyWindow* getPropertyWindow() const { return properties; }
    void onPropertyChanged(PropertyWindow*) override {}

private:
    PropertyWindow* properties = nullptr;
    kem::RefPtr<WebShadowTextDeserializer> adapter;
    STextShadow shadow;
};
