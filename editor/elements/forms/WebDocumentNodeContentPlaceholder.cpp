/*
 * Marks the spot in a page template where a page's own content goes, and draws a labelled box
 * there in the editor. When publishing, writeHTML opens the div, lets the page being written put
 * its elements in, then adds its own children and closes the div. A height of -1 means automatic,
 * and from then on setSize treats the height it is given as a minimum height.
 */
#include "elements/forms/WebDocumentNodeContentPlaceholder.h"

#include "elements/support/ElementCopy.h"

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "elements/support/ElementMarkup.h"
#include "elements/support/OwnLayerDrawing.h"
#include "model/element/ElementAttributes.h"
#include "model/output/WebSitePublisher.h"
#include "model/page/Diagram.h"
#include "render/TextStyle.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <cmath>

using kem::s32;
using kem::core::recti;
using kem::core::stringw;

WebDocumentNodeContentPlaceholder::WebDocumentNodeContentPlaceholder(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    // Starts with a fixed height, so resizing goes to the base class until the height is made
    // automatic.
    Size = {400, 300};
    BorderMode = EBRD_SOLID;
    BorderWidth = 1;
    BorderColor = 0xffa0a0a0;
}

bool WebDocumentNodeContentPlaceholder::acceptsDraggedChild(ElementTypeCode) const
{
    return false;
}

void WebDocumentNodeContentPlaceholder::serializeAttributes(kem::io::IAttributes* attributes,
                                                            const SAttributeOptions* options)
{
    if (!attributes)
        return;
    WebDocumentNode::serializeAttributes(attributes, options);
    attributes->addInt("MinHeight", MinHeight);
}

void WebDocumentNodeContentPlaceholder::deserializeAttributes(kem::io::IAttributes* attributes,
                                                              const SAttributeOptions* options)
{
    if (!attributes)
        return;
    WebDocumentNode::deserializeAttributes(attributes, options);
    // A negative height in the list is raised to 0; a missing key leaves the value as it is.
    if (const s32 at = attributes->indexOf("MinHeight"); at >= 0)
        MinHeight = std::max(attributes->getInt(at), 0);
}

WebHierarchicalElement* WebDocumentNodeContentPlaceholder::clone()
{
    return cloneElement(*this);
}

stringw WebDocumentNodeContentPlaceholder::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    WebSitePublisher& out = *publisher;
    elementmarkup::writeCodeBefore(*this, out);
    out.write("<div ");
    elementmarkup::writeBoxStyle(*this, out, {.background = elementmarkup::BoxStyle::Background::WrittenUnlessNone});
    elementmarkup::writeIdAndAttributes(*this, out);
    out.write(" >\n");
    Diagram* templatePage = publisher->getTemplateBeingWritten();
    Diagram* page = publisher->getPageBeingWritten();
    // These tests pick the one placeholder that is filled. One lying on the page itself and not on
    // its template fails the getPage test and so does not write the page's content into itself.
    if (templatePage && page && getPage(false) == templatePage &&
        templatePage->findFirstOfType(ElementType::ContentPlaceholder, false) == this)
        page->writeContentForPlaceholder(this, file, publisher);
    writeChildrenHTML(file, publisher);
    out.write("</div>\n");
    return stringw();
}

void WebDocumentNodeContentPlaceholder::draw(kem::render::WebRenderer* renderer, SDrawOptions& options)
{
    drawInOwnLayer(*this, renderer, options,
                   [this](kem::render::WebRenderer& target, const recti& rect)
                   {
                       drawBackgroundAndBorder(&target);
                       drawCentredLabel(target, rect, kem::render::TextStyle(), kem::texts::sToolContentPlaceholder);
                   });
}

void WebDocumentNodeContentPlaceholder::setSize(s32 width, s32 height, UndoManager* undo)
{
    // Any height but -1 is fixed and left to the base class.
    if (Size.Height != -1)
    {
        WebDocumentNode::setSize(width, height, undo);
        return;
    }
    s32 value = width;
    if (SizeAbsoluteXIsInPercent)
    {
        // The width given is in pixels but is stored as a percentage of the parent's inner width.
        // Without a parent of the right type, or with an inner width of 0, there is nothing to
        // divide by, and the whole resize is dropped, height included.
        WebHierarchicalElement* parent = getParent();
        if (!parent || !parent->isOfType(ElementType::DocumentNode))
            return;
        const s32 innerWidth = static_cast<WebDocumentNode*>(parent)->getInnerSize().Width;
        if (innerWidth == 0)
            return;
        // Adding 0.5 before floor rounds to the nearest percent: 200 in an inner width of 300 is
        // 66.7 and gives 67.
        value =
            static_cast<s32>(std::floor(static_cast<float>(width) / static_cast<float>(innerWidth) * 100.0f + 0.5f));
    }
    // Returning here keeps a resize that changes nothing from leaving an undo record.
    if (value == Size.Width && height == MinHeight)
        return;
    kem::io::IAttributes* before = nullptr;
    // The change must begin before the members are touched and end after the last of them, so that
    // one record covers both width and minimum height.
    beginAttributeChange(before, undo);
    MinHeight = height;
    Size.Width = value;
    Size.Height = -1;
    endAttributeChange(before, undo);
}
