/*
 * Tells the element factory which classes this layer provides, so that elements can be built from
 * a type code. The classes are named as template arguments, which is why the header of each one is
 * included here. Nothing is stored in this code; the result of the calls lives in the factory.
 */
#include "elements/support/ElementClasses.h"

#include "elements/shapes/WebDocumentFlexibleShapeNode.h"
#include "elements/basic/WebDocumentImageNode.h"
#include "elements/lines/WebDocumentLineNode.h"
#include "elements/lines/WebDocumentMindMapNode.h"
#include "elements/lines/WebDocumentMindMapRoot.h"
#include "elements/shapes/WebDocumentMultiPolyNode.h"
#include "elements/media/WebDocumentNodeFlash.h"
#include "elements/media/WebDocumentNodeHTML5Audio.h"
#include "elements/media/WebDocumentNodeHTML5Video.h"
#include "elements/basic/WebDocumentNodeHeading.h"
#include "elements/media/WebDocumentNodeIFrame.h"
#include "elements/gallery/WebDocumentNodeImageGallery.h"
#include "elements/media/WebDocumentNodeJava.h"
#include "elements/menu/WebDocumentNodeMenu.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "elements/media/WebDocumentNodePDF.h"
#include "elements/media/WebDocumentNodeQuicktime.h"
#include "elements/basic/WebDocumentNodeResponsiveContainer.h"
#include "elements/gallery/WebDocumentNodeSlideShow.h"
#include "elements/table/WebDocumentNodeTable.h"
#include "elements/table/WebDocumentNodeTableCell.h"
#include "elements/code/WebDocumentNodeWebCodeElementHTML.h"
#include "elements/code/WebDocumentNodeWebCodeElementJavaScript.h"
#include "elements/code/WebDocumentNodeWebCodeElementPHP.h"
#include "elements/media/WebDocumentNodeYoutube.h"
#include "elements/shapes/WebDocumentShapeNode.h"
#include "elements/forms/WebDocumentNodeButton.h"
#include "elements/forms/WebDocumentNodeCheckBox.h"
#include "elements/forms/WebDocumentNodeComboBox.h"
#include "elements/forms/WebDocumentNodeContentPlaceholder.h"
#include "elements/forms/WebDocumentNodeDatePicker.h"
#include "elements/forms/WebDocumentNodeForm.h"
#include "elements/forms/WebDocumentNodeHiddenFormField.h"
#include "elements/forms/WebDocumentNodeNamedAnchor.h"
#include "elements/forms/WebDocumentNodePasswordProtection.h"
#include "elements/forms/WebDocumentNodeRadioButton.h"
#include "elements/forms/WebDocumentNodeTextEdit.h"
#include "elements/lines/WebLinePoint.h"
#include "model/tree/ElementFactory.h"

// A new element class of this layer needs its include above and its name in one of these lists,
// besides the row of its kind in the model's table. The lists do not follow the header folders
// strictly: WebDocumentMultiPolyNode comes from the shapes folder but is registered with the
// lines.
void registerPageElementTypes()
{
    // One name per class of this layer, its kind's row being in the model's
    // table.
    registerElementClasses<WebDocumentImageNode, WebDocumentNodeHeading, WebDocumentNodeResponsiveContainer,
                           WebDocumentShapeNode, WebDocumentFlexibleShapeNode>();
    registerElementClasses<WebDocumentNodeImageGallery, WebDocumentNodeSlideShow>();
    // WebLinePoint is registered in its own right beside WebDocumentLineNode, and the mind map's
    // root beside its node, as each is a separate class for the factory to build.
    registerElementClasses<WebDocumentLineNode, WebLinePoint, WebDocumentMindMapNode, WebDocumentMindMapRoot,
                           WebDocumentMultiPolyNode>();
    // Code and media elements.
    registerElementClasses<WebDocumentNodeWebCodeElementHTML, WebDocumentNodeWebCodeElementJavaScript,
                           WebDocumentNodeWebCodeElementPHP, WebDocumentNodeFlash, WebDocumentNodeJava,
                           WebDocumentNodeQuicktime, WebDocumentNodeHTML5Audio, WebDocumentNodeHTML5Video,
                           WebDocumentNodeIFrame, WebDocumentNodePDF, WebDocumentNodeYoutube>();
    // The table recognises its cells by their element type alone and then casts them statically to
    // WebDocumentNodeTableCell, so the factory has to build exactly this class, or one derived
    // from it, for the cell type.
    registerElementClasses<WebDocumentNodeTable, WebDocumentNodeTableCell>();
    registerElementClasses<WebDocumentNodeMenu, WebDocumentNodeMenuEntry>();
    // Everything from the forms folder goes here, including classes that are not input fields,
    // such as WebDocumentNodeNamedAnchor and WebDocumentNodePasswordProtection.
    registerElementClasses<WebDocumentNodeButton, WebDocumentNodeCheckBox, WebDocumentNodeRadioButton,
                           WebDocumentNodeHiddenFormField, WebDocumentNodeComboBox, WebDocumentNodeDatePicker,
                           WebDocumentNodeTextEdit, WebDocumentNodeForm, WebDocumentNodeNamedAnchor,
                           WebDocumentNodeContentPlaceholder, WebDocumentNodePasswordProtection>();
}
