#include "elements/ElementClasses.h"

#include "elements/WebDocumentImageNode.h"
#include "model/tree/ElementFactory.h"

void registerPageElementTypes()
{
    // One name per class of this layer, its kind's row being in the model's
    // table, e.g. registerElementClasses<WebDocumentImageNode, WebDocumentNodeHeading>().
    registerElementClasses<WebDocumentImageNode>();
}
