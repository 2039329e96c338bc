#include "elements/ElementClasses.h"

#include "elements/WebDocumentFlexibleShapeNode.h"
#include "elements/WebDocumentImageNode.h"
#include "elements/WebDocumentNodeHeading.h"
#include "elements/WebDocumentNodeResponsiveContainer.h"
#include "elements/WebDocumentShapeNode.h"
#include "elements/WebDocumentNodeButton.h"
#include "elements/WebDocumentNodeCheckBox.h"
#include "elements/WebDocumentNodeComboBox.h"
#include "elements/WebDocumentNodeContentPlaceholder.h"
#include "elements/WebDocumentNodeDatePicker.h"
#include "elements/WebDocumentNodeForm.h"
#include "elements/WebDocumentNodeHiddenFormField.h"
#include "elements/WebDocumentNodeNamedAnchor.h"
#include "elements/WebDocumentNodePasswordProtection.h"
#include "elements/WebDocumentNodeRadioButton.h"
#include "elements/WebDocumentNodeTextEdit.h"
#include "model/tree/ElementFactory.h"

void registerPageElementTypes()
{
    // One name per class of this layer, its kind's row being in the model's
    // table.
    registerElementClasses<WebDocumentImageNode, WebDocumentNodeHeading, WebDocumentNodeResponsiveContainer,
                           WebDocumentShapeNode, WebDocumentFlexibleShapeNode>();
    registerElementClasses<WebDocumentNodeButton, WebDocumentNodeCheckBox, WebDocumentNodeRadioButton,
                           WebDocumentNodeHiddenFormField, WebDocumentNodeComboBox, WebDocumentNodeDatePicker,
                           WebDocumentNodeTextEdit, WebDocumentNodeForm, WebDocumentNodeNamedAnchor,
                           WebDocumentNodeContentPlaceholder, WebDocumentNodePasswordProtection>();
}
