#include "elements/ElementClasses.h"

#include "elements/WebDocumentFlexibleShapeNode.h"
#include "elements/WebDocumentImageNode.h"
#include "elements/WebDocumentNodeHeading.h"
#include "elements/WebDocumentNodeImageGallery.h"
#include "elements/WebDocumentNodeResponsiveContainer.h"
#include "elements/WebDocumentNodeSlideShow.h"
#include "elements/WebDocumentShapeNode.h"
#include "model/tree/ElementFactory.h"

void registerPageElementTypes()
{
    // One name per class of this layer, its kind's row being in the model's
    // table.
    registerElementClasses<WebDocumentImageNode, WebDocumentNodeHeading, WebDocumentNodeResponsiveContainer,
                           WebDocumentShapeNode, WebDocumentFlexibleShapeNode>();
    registerElementClasses<WebDocumentNodeImageGallery, WebDocumentNodeSlideShow>();
}
