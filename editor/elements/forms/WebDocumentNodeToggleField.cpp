/*
 * Stores, publishes and draws a two-state form control whose kind is fixed at construction by an
 * HTML input type and two native-control kinds. Both attribute passes treat the control's own keys
 * first and then hand on to the form-element base for the name and the rest. One flag, Checked,
 * decides both the checked attribute in the HTML and which native kind the canvas shows.
 */
#include "elements/forms/WebDocumentNodeToggleField.h"

#include "core/attributes/IAttributes.h"
#include "model/element/ElementAttributes.h"
#include "model/output/WebSitePublisher.h"
#include "render/WebRenderer.h"

using kem::s32;
using kem::core::stringw;
using namespace elementattributes;

// Only the pointer inputType is kept, so its text must live as long as the element, as a string
// literal does.
WebDocumentNodeToggleField::WebDocumentNodeToggleField(WebHierarchicalElement* parent, UndoManager* undo,
                                                       const char* inputType, s32 uncheckedKind, s32 checkedKind)
    : WebDocumentNodeWebFormElement(parent, undo), InputType(inputType), UncheckedKind(uncheckedKind),
      CheckedKind(checkedKind)
{
    Size = {20, 20};
}

void WebDocumentNodeToggleField::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("Value", Value.c_str());
    attributes->addStringW("Tooltip", Tooltip.c_str());
    attributes->addBool("Enabled", Enabled);
    attributes->addBool("Checked", Checked);
    serializeNameAndBase(attributes, options);
}

void WebDocumentNodeToggleField::deserializeAttributes(kem::io::IAttributes* attributes,
                                                       const SAttributeOptions* options)
{
    if (!attributes)
        return;
    readText(*attributes, "Value", Value);
    readText(*attributes, "Tooltip", Tooltip);
    readBool(*attributes, "Enabled", Enabled);
    readBool(*attributes, "Checked", Checked);
    deserializeNameAndBase(attributes, options);
}

stringw WebDocumentNodeToggleField::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    WebSitePublisher& out = *publisher;
    writeBefore(out);
    // The attribute list holds references. The temporary made from InputType lives until this call
    // has ended, and the call writes the list at once.
    writeControlStart(out, "<input", {{"type", stringw(InputType)}, {"value", Value}, {"title", Tooltip}}, Enabled);
    if (Checked)
        out.write("checked=\"checked\" ");
    // Browsers give these boxes a margin of their own: without it they stand
    // a few pixels off the place the editor shows.
    writeStyle(out, false, true, nullptr, "margin:0; ");
    // An HTML input cannot hold content, so the tag ends here and the children follow it as
    // siblings.
    writeTagEnd(out, " >\n");
    writeChildrenHTML(file, publisher);
    return stringw();
}

void WebDocumentNodeToggleField::drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect)
{
    if (BackgroundMode == EBM_NONE)
        drawNativeControlIn(renderer, rect, rect, Checked ? CheckedKind : UncheckedKind);
}
