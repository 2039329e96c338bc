/*
 * Stores a piece of the author's code and writes it into the page between a prefix and a suffix
 * that derived kinds can supply. Publishing, cloning and drawing are written once here and reach
 * the kind through virtual calls such as getCodePrefix, makeEmptyCopy and getLabel.
 * CreateDivAroundCode decides whether a div with the id and box style encloses the output, and it
 * is saved together with the code.
 */
#include "elements/code/WebDocumentNodeWebCodeElement.h"

#include "core/attributes/IAttributes.h"
#include "elements/support/ElementMarkup.h"
#include "elements/support/OwnLayerDrawing.h"
#include "model/element/SDrawOptions.h"
#include "model/output/WebSitePublisher.h"
#include "model/tree/UndoManager.h"
#include "render/TextStyle.h"
#include "render/WebRenderer.h"

using kem::core::recti;
using kem::core::stringw;
using kem::render::WebRenderer;

WebDocumentNodeWebCodeElement::WebDocumentNodeWebCodeElement(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    Size = {150, 100};
    BackgroundMode = EBM_COLOR;
    BackgroundColor = 0xffe5e5e5;
    BorderMode = EBRD_SOLID;
    BorderWidth = 1;
    BorderColor = 0xffa0a0a0;
}

WebDocumentNodeWebCodeElement::~WebDocumentNodeWebCodeElement() = default;

void WebDocumentNodeWebCodeElement::setCode(const stringw& code, UndoManager* undo)
{
    if (code == Code)
        return;
    // Recorded while Code still holds the old text; after the assignment old and new would be the
    // same.
    if (undo)
        undo->addStringChange(UndoManager::EUK_STRING, this, Code, code, &Code);
    Code = code;
}

void WebDocumentNodeWebCodeElement::serializeAttributes(kem::io::IAttributes* attributes,
                                                        const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("Code", Code.c_str());
    attributes->addBool("CreateDivAroundCode", CreateDivAroundCode);
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeWebCodeElement::deserializeAttributes(kem::io::IAttributes* attributes,
                                                          const SAttributeOptions* options)
{
    if (!attributes)
        return;
    if (attributes->existsAttribute("Code"))
        Code = attributes->getStringW("Code");
    if (attributes->existsAttribute("CreateDivAroundCode"))
        CreateDivAroundCode = attributes->getBool("CreateDivAroundCode");
    WebDocumentNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeWebCodeElement::clone()
{
    // A virtual call, so that a copied script or PHP element keeps its own kind instead of
    // becoming a plain code element.
    WebDocumentNodeWebCodeElement* copy = makeEmptyCopy();
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

stringw WebDocumentNodeWebCodeElement::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    // Without the div neither the id nor the box style is written.
    if (CreateDivAroundCode)
    {
        publisher->write("<div id=\"");
        publisher->write(getHTMLId(), false);
        publisher->write("\"");
        elementmarkup::writeBoxStyle(*this, *publisher);
        publisher->write(">");
    }
    if (writesPlaceholderInPreview() && publisher->isPreviewMode())
        publisher->write("<!-- PHP code will be inserted here when published as PHP page -->\n");
    else
    {
        // Prefix and suffix are both given the code, because a kind may choose them by what the
        // code already contains.
        publisher->write(getCodePrefix(Code));
        // The author's code is meant to reach the page exactly as typed.
        publisher->write(Code, true);
        publisher->write(getCodeSuffix(Code));
    }
    // Children come after the code but before the closing tag, so they lie inside the div when
    // there is one.
    writeChildrenHTML(file, publisher);
    if (CreateDivAroundCode)
        publisher->write("</div>\n");
    // The markup has already gone out through the publisher, which leaves nothing to return.
    return stringw();
}

void WebDocumentNodeWebCodeElement::draw(WebRenderer* renderer, SDrawOptions& options)
{
    drawInOwnLayer(*this, renderer, options,
                   [this](WebRenderer& target, const recti& rect)
                   {
                       // Draws on the renderer handed in by drawInOwnLayer, not on the one draw
                       // received.
                       drawBackgroundAndBorder(&target);
                       target.setClipRect(rect);
                       kem::render::TextStyle style;
                       style.flags = kem::render::TextStyle::Bold;
                       style.size = 12;
                       style.color = 0xff646464;
                       drawCentredLabel(target, rect, style, stringw(getLabel()));
                       target.resetClip();
                   });
}
