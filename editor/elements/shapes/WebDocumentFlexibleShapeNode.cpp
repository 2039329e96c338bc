/*
 * Implements a text node drawn as a coloured, bordered shape that can change its look under the
 * mouse pointer. The constructor sets the look a new shape starts with, and the attribute methods
 * store and load the hover settings after the base class has handled the rest. writeCSS turns
 * those settings into rules for the normal and the hover state. The background and border modes
 * decide both which hover colours are stored and which are published.
 */
#include "elements/shapes/WebDocumentFlexibleShapeNode.h"

#include "core/text/kemCssText.h"
#include "model/element/ElementAttributes.h"
#include "model/output/WebSitePublisher.h"

using kem::u32;
using kem::core::colorToCSSString;
using kem::core::stringc;
using kem::io::IAttributes;
using namespace elementattributes;

WebDocumentFlexibleShapeNode::WebDocumentFlexibleShapeNode(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    // These assignments run after the base constructor and replace its values. Colours are ARGB,
    // with 0xff in the top byte meaning opaque.
    BackgroundMode = EBM_STYLED_BUTTON;
    BackgroundColor = 0xffa9a9bc;
    GradientBegin = 0xffffffff;
    BorderMode = EBRD_SOLID;
    BorderColor = 0xff595959;
    BorderWidth = 2;
    Corners = EC_ROUND;
    BorderRadius = 9;
    CenterTextVertically = true;
    DefaultTextStyle.color = 0xffffffff;
    AcceptsDraggedLayoutChildren = true;
}

WebDocumentFlexibleShapeNode::~WebDocumentFlexibleShapeNode() = default;

void WebDocumentFlexibleShapeNode::serializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    WebDocumentTextNode::serializeAttributes(attributes, options);
    IAttributes& out = *attributes;
    out.addBool("UseHoverStyles", UseHoverStyles);
    // With hover styles off the colours are not stored at all, just the switch.
    if (!UseHoverStyles)
        return;
    if (BackgroundMode == EBM_COLOR || BackgroundMode == EBM_STYLED_BUTTON)
        out.addColor("HoverFillColor", HoverFillColor);
    if (BackgroundMode == EBM_GRADIENT)
    {
        out.addColor("HoverGradientBegin", HoverGradientBegin);
        // The gradient's end and the plain fill share one field, stored under a name that depends
        // on the mode. At most one of the two names is written, and deserializeAttributes reads
        // both into that field.
        out.addColor("HoverGradientEnd", HoverFillColor);
    }
    if (BorderMode != EBRD_NONE)
        out.addColor("HoverBorderColor", HoverBorderColor);
    out.addColor("HoverTextColor", HoverTextColor);
}

void WebDocumentFlexibleShapeNode::deserializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    WebDocumentTextNode::deserializeAttributes(attributes, options);
    IAttributes& in = *attributes;
    readBool(in, "UseHoverStyles", UseHoverStyles);
    readColor(in, "HoverFillColor", HoverFillColor);
    readColor(in, "HoverGradientBegin", HoverGradientBegin);
    readColor(in, "HoverGradientEnd", HoverFillColor);
    readColor(in, "HoverBorderColor", HoverBorderColor);
    readColor(in, "HoverTextColor", HoverTextColor);
}

WebHierarchicalElement* WebDocumentFlexibleShapeNode::clone()
{
    // The copy starts without a parent or an undo manager.
    auto* copy = new WebDocumentFlexibleShapeNode(nullptr, nullptr);
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

void WebDocumentFlexibleShapeNode::writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (file && publisher && UseHoverStyles)
    {
        const bool external = publisher->usesExternalCss();
        const stringc selector = stringc(external ? "#" : "\t\t#") + stringc(getHTMLId());
        stringc hover;
        if (BackgroundMode == EBM_COLOR)
        {
            // The hover colour takes the shape's current alpha, so the opacity does not jump:
            // 0xffff0000 with an alpha of 128 becomes 0x80ff0000.
            const u32 color = (HoverFillColor & 0x00ffffff) | (u32(getAlpha()) << 24);
            hover += "background-color:" + colorToCSSString(color, true, true) + "; ";
        }
        else if (BackgroundMode == EBM_GRADIENT)
            hover += cssLinearGradient(HoverFillColor, HoverGradientBegin, Transparency, false);
        else if (BackgroundMode == EBM_STYLED_BUTTON)
            hover += cssStyledButtonBackground(HoverFillColor, false);
        if (BorderMode != EBRD_NONE)
            hover += "border-color:" + colorToCSSString(HoverBorderColor, true, false) + "; ";

        // The normal look is written as a rule with the same selector. As a style attribute it
        // would outrank the :hover rule below, which wins here because its pseudo-class makes it
        // more specific.
        publisher->write(selector + " { " + writeCSSBoxStyle(publisher, false) + " }\n");
        publisher->write(selector + ":hover { " + hover + " }\n");
        // The colour is set on the spans, because one inherited from the shape would lose to a
        // colour they set themselves.
        publisher->write(selector + ":hover span { color:" + colorToCSSString(HoverTextColor, true, false) +
                         (external ? ";" : " !important;") + " }\n");
    }
    // The children write their rules whether or not this shape has hover styles.
    writeChildrenCSS(file, publisher);
}
