#pragma once

#include "elements/forms/WebDocumentNodeToggleField.h"

// The radio button of a form ("rbtn"): fields of one Name form a group, of which the browser ticks one.
class WebDocumentNodeRadioButton
    : public ElementClass<WebDocumentNodeRadioButton, WebDocumentNodeToggleField, ElementType::RadioButton>
{
public:
    explicit WebDocumentNodeRadioButton(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    WebHierarchicalElement* clone() override;
};
