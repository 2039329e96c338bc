/*
 * Sets up the check box by handing "checkbox" and two numbers to the toggle field base, and clones
 * it.
 */
#include "elements/forms/WebDocumentNodeCheckBox.h"

#include "elements/support/ElementCopy.h"

WebDocumentNodeCheckBox::WebDocumentNodeCheckBox(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo, "checkbox", 1, 2)
{
    giveDefaultName(TypeCode);
}

WebHierarchicalElement* WebDocumentNodeCheckBox::clone()
{
    return cloneElement(*this);
}
