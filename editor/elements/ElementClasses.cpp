/*
 * Makes the concrete page element classes known to the element factory. One function passes the
 * classes as template arguments, in several groups, to registerElementClasses; no element is
 * created here and no state is kept in this code. The headers are included so that the template
 * sees the complete classes rather than bare names.
 */
#include "elements/ElementClasses.h"

#include "elements/WebDocumentFlexibleShapeNode.h"
#include "elements/WebDocumentImageNode.h"
#include "elements/WebDocumentLineNode.h"
#include "elements/WebDocumentMindMapNode.h"
#include "elements/WebDocumentMindMapRoot.h"
#include "elements/WebDocumentMultiPolyNode.h"
#include "elements/WebDocumentNodeFlash.h"
#include "elements/WebDocumentNodeHTML5Audio.h"
#include "elements/WebDocumentNodeHTML5Video.h"
#include "elements/WebDocumentNodeHeading.h"
#include "elements/WebDocumentNodeIFrame.h"
#include "elements/WebDocumentNodeImageGallery.h"
#include "elements/WebDocumentNodeJava.h"
#include "elements/WebDocumentNodeMenu.h"
#include "elements/WebDocumentNodeMenuEntry.h"
#include "elements/WebDocumentNodePDF.h"
#include "elements/WebDocumentNodeQuicktime.h"
#include "elements/WebDocumentNodeResponsiveContainer.h"
#include "elements/WebDocumentNodeSlideShow.h"
#include "elements/WebDocumentNodeTable.h"
#include "elements/WebDocumentNodeTableCell.h"
#include "elements/WebDocumentNodeWebCodeElementHTML.h"
#include "elements/WebDocumentNodeWebCodeElementJavaScript.h"
#include "elements/WebDocumentNodeWebCodeElementPHP.h"
#include "elements/WebDocumentNodeYoutube.h"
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
#include "elements/WebLinePoint.h"
#include "model/tree/ElementFactory.h"

// A class named in none of these lists is not registered by this function, so a new element class
// of this layer needs both its header above and its name in one list. Each class appears once,
// even when it serves several type codes: the heading class receives its code in the constructor
// and covers five levels with it.
void registerPageElementTypes()
{
    // One name per class of this layer, its kind's row being in the model's
    // table.
    registerElementClasses<WebDocumentImageNode, WebDocumentNodeHeading, WebDocumentNodeResponsiveContainer,
                           WebDocumentShapeNode, WebDocumentFlexibleShapeNode>();
    // The split into several calls only groups related classes for the reader; each call registers
    // its own arguments.
    registerElementClasses<WebDocumentNodeImageGallery, WebDocumentNodeSlideShow>();
    registerElementClasses<WebDocumentLineNode, WebLinePoint, WebDocumentMindMapNode, WebDocumentMindMapRoot,
                           WebDocumentMultiPolyNode>();
    // Code and media elements.
    registerElementClasses<WebDocumentNodeWebCodeElementHTML, WebDocumentNodeWebCodeElementJavaScript,
                           WebDocumentNodeWebCodeElementPHP, WebDocumentNodeFlash, WebDocumentNodeJava,
                           WebDocumentNodeQuicktime, WebDocumentNodeHTML5Audio, WebDocumentNodeHTML5Video,
                           WebDocumentNodeIFrame, WebDocumentNodePDF, WebDocumentNodeYoutube>();
    // The cell is an element class in its own right, so naming the table alone would not cover it.
    registerElementClasses<WebDocumentNodeTable, WebDocumentNodeTableCell>();
    // As with the table, the menu and its entry are separate classes and both are named.
    registerElementClasses<WebDocumentNodeMenu, WebDocumentNodeMenuEntry>();
    // These too are ordinary element classes and go through the same template as the groups above.
    registerElementClasses<WebDocumentNodeButton, WebDocumentNodeCheckBox, WebDocumentNodeRadioButton,
                           WebDocumentNodeHiddenFormField, WebDocumentNodeComboBox, WebDocumentNodeDatePicker,
                           WebDocumentNodeTextEdit, WebDocumentNodeForm, WebDocumentNodeNamedAnchor,
                           WebDocumentNodeContentPlaceholder, WebDocumentNodePasswordProtection>();
}
