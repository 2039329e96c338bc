/*
 * Declares the check box as a thin type over the toggle field base, adding just a constructor and
 * clone.
 */
#pragma once

#include "elements/forms/WebDocumentNodeToggleField.h"

// The check box of a form ("ckbx").
class WebDocumentNodeCheckBox
    : public ElementClass<WebDocumentNodeCheckBox, WebDocumentNodeToggleField, ElementType::CheckBox>
{
public:
    explicit WebDocumentNodeCheckBox(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    WebHierarchicalElement* clone() override;
};
