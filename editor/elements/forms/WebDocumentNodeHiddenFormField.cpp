/*
 * Keeps a value and a name that the browser sends with the form without showing them, and shows
 * the value in a box in the editor. The value is read and written here, while the name, the base's
 * keys and the end of the tag are left to the inherited helpers. Box and colours set in the
 * constructor serve the editor's drawing; writeHTML puts no style into the tag.
 */
#include "elements/forms/WebDocumentNodeHiddenFormField.h"

#include "elements/support/ElementCopy.h"

#include "core/attributes/IAttributes.h"
#include "model/element/ElementAttributes.h"
#include "model/output/WebSitePublisher.h"
#include "render/TextStyle.h"
#include "render/WebRenderer.h"

using kem::core::stringw;

WebDocumentNodeHiddenFormField::WebDocumentNodeHiddenFormField(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    Size = {100, 25};
    // The white box, though the property window offers no background: the
    // editor shows the value in it.
    BackgroundMode = EBM_COLOR;
    BackgroundColor = 0xffffffff;
    BorderMode = EBRD_SOLID;
    BorderWidth = 1;
    BorderColor = 0xffa0a0a0;
    giveDefaultName(TypeCode);
}

void WebDocumentNodeHiddenFormField::serializeAttributes(kem::io::IAttributes* attributes,
                                                         const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("Value", Value.c_str());
    serializeNameAndBase(attributes, options);
}

void WebDocumentNodeHiddenFormField::deserializeAttributes(kem::io::IAttributes* attributes,
                                                           const SAttributeOptions* options)
{
    if (!attributes)
        return;
    elementattributes::readText(*attributes, "Value", Value);
    deserializeNameAndBase(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeHiddenFormField::clone()
{
    return cloneElement(*this);
}

stringw WebDocumentNodeHiddenFormField::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    WebSitePublisher& out = *publisher;
    writeBefore(out);
    // Value and name are free text, so both go through writeAttributeText instead of plain write:
    // a quote in either would otherwise end the attribute early.
    out.write("<input type=\"hidden\" value=\"");
    writeAttributeText(out, Value);
    out.write("\" name=\"");
    writeAttributeText(out, Name);
    out.write("\"");
    writeTagEnd(out, " >\n");
    // An input element has no end tag and can't hold content, so the children follow it as
    // siblings.
    writeChildrenHTML(file, publisher);
    return stringw();
}

void WebDocumentNodeHiddenFormField::drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect)
{
    // The field has no font of its own, so a default text style is used. The text starts one pixel
    // inside the left edge, clear of the border.
    const kem::render::TextStyle plain;
    drawLineOfText(renderer, rect, rect.x1 + 1, plain, Value);
}
