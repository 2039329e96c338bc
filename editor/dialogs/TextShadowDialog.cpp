/*
 * Holds a text shadow record between the selection and a property window. updateFromElement fills
 * the record from an element's text attributes and shows it through the adapter; an edit comes
 * back through the adapter, which calls setShadow and then applyToSelection.
 */
#include "dialogs/TextShadowDialog.h"

#include "dialogs/ShadowAdapters.h"
#include "model/element/WebDocumentNode.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "render/TextStyle.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/properties/PropertyWindow.h"


TextShadowDialog::TextShadowDialog(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(400, 400), 0, "panel")
{
    adapter = kem::RefPtr<WebShadowTextDeserializer>::adopt(new WebShadowTextDeserializer(this));
    properties = fillShadowPane(*this, *this);
}

TextShadowDialog::~TextShadowDialog()
{
    // The property window is a child that the wxWindow base destroys after this body, and the
    // adapter is reference counted and may outlive the pane, so both must drop their pointers to
    // it here.
    properties->setChangeReceiver(nullptr);
    adapter->forgetPane();
}

bool TextShadowDialog::updateFromElement(WebHierarchicalElement* element)
{
    WebTextAttributesChangeAccess* access =
        element && element->isOfType(ElementType::DocumentNode)
            ? static_cast<WebDocumentNode*>(element)->getTextAttributesChangeAccess()
            : nullptr;
    if (!access)
    {
        // Only the display is emptied; the record keeps its earlier values.
        properties->setShownElement(nullptr);
        properties->refresh();
        return true;
    }
    kem::render::TextStyle style;
    access->getTextAttributes(style);
    shadow = STextShadow::fromStyle(style);
    properties->setShownElement(adapter.get());
    properties->refresh();
    return true;
}

void TextShadowDialog::applyToSelection()
{
    if (IEditorHost* host = getEditorHost())
        host->applyTextShadowToSelection(shadow);
}
