/*
 * Sets up the shared toggle field as an input of type radio and gives it a default name.
 */
#include "elements/forms/WebDocumentNodeRadioButton.h"

#include "elements/support/ElementCopy.h"

WebDocumentNodeRadioButton::WebDocumentNodeRadioButton(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo, "radio", 4, 5)
{
    giveDefaultName(TypeCode);
}

WebHierarchicalElement* WebDocumentNodeRadioButton::clone()
{
    return cloneElement(*this);
}
