/*
 * Stores, publishes and draws a form's push button. The attribute methods move its label, type,
 * font and hover colours between the members and an attribute list, with SPass telling which kind
 * of list is being filled. Publishing has two halves: writeHTML emits the input tag with its
 * style, and writeCSS adds the mouse-over rules, which find the element by its HTML id.
 * BackgroundMode and BorderMode decide which hover colours are saved as well as which are
 * published, so a new mode needs a look at both serializeAttributes and hoverBackgroundCss.
 */
#include "elements/forms/WebDocumentNodeButton.h"

#include "elements/support/ElementCopy.h"

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "core/text/kemCssText.h"
#include "elements/support/OwnLayerDrawing.h"
#include "model/element/AdditionalCss.h"
#include "model/element/ElementAttributes.h"
#include "model/output/WebSitePublisher.h"
#include "render/WebRenderer.h"

using kem::s32;
using kem::u32;
using kem::core::recti;
using kem::core::stringc;
using kem::core::stringw;
using namespace elementattributes;

namespace
{
// The null at the end stops the loop in isButtonType. The property grid is offered this same list,
// so a type added here is both offered and accepted.
const char16_t* const buttonTypes[] = {u"button", u"submit", u"reset", nullptr};

bool isButtonType(const stringw& type)
{
    for (s32 i = 0; buttonTypes[i]; ++i)
        if (type == buttonTypes[i])
            return true;
    return false;
}

// Replaces the top byte of the colour and keeps the other three: 0xffa9a9bc with alpha 0x80 gives
// 0x80a9a9bc.
u32 withAlpha(u32 color, kem::u8 alpha)
{
    return (color & 0x00ffffffu) | (static_cast<u32>(alpha) << 24);
}

// In a page's own style element the hover rule must beat the declarations
// of the button's style attribute, which any rule loses to unless it is
// important: every declaration of css gets " !important".
stringc important(const stringc& css)
{
    stringc out;
    for (u32 i = 0; i < css.size(); ++i)
    {
        // The mark goes in before the semicolon, so a declaration must end in one to get it:
        // "color:red; " becomes "color:red !important; ".
        if (css[i] == ';')
            out.append(" !important");
        out.append(css[i]);
    }
    return out;
}
} // namespace

WebDocumentNodeButton::WebDocumentNodeButton(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo), Label(kem::texts::sWebInitialButtonContent)
{
    Size = {100, 30};
    giveDefaultName(TypeCode);
}

void WebDocumentNodeButton::setLabel(const char16_t* label)
{
    if (label)
        Label = label;
}

// --- attributes ---

void WebDocumentNodeButton::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    kem::io::IAttributes& out = *attributes;
    const SPass pass(options);
    out.addStringW("Label", Label.c_str());
    // The property grid gets a list to choose from, the other passes the bare text.
    // deserializeAttributes reads both with getStringW.
    if (pass.grid)
        out.addEnum("ButtonType", ButtonType.c_str(), buttonTypes);
    else
        out.addStringW("ButtonType", ButtonType.c_str());
    out.addStringW("Tooltip", Tooltip.c_str());
    out.addBool("Enabled", Enabled);
    serializeFont(out, options);
    serializeNameAndBase(attributes, options);
    out.addBool("UseHoverStyles", UseHoverStyles);
    // With hover styles off no colour is written, so the hover colours do not survive a save in
    // that state.
    if (!UseHoverStyles)
        return;
    if (BackgroundMode == EBM_COLOR || BackgroundMode == EBM_STYLED_BUTTON)
        out.addColor("HoverFillColor", HoverFillColor);
    else if (BackgroundMode == EBM_GRADIENT)
    {
        // The end colour of a gradient is kept in HoverFillColor, the member that also serves as
        // the plain fill.
        out.addColor("HoverGradientBegin", HoverGradientBegin);
        out.addColor("HoverGradientEnd", HoverFillColor);
    }
    if (BorderMode != EBRD_NONE)
        out.addColor("HoverBorderColor", HoverBorderColor);
    out.addColor("HoverTextColor", HoverTextColor);
}

void WebDocumentNodeButton::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    kem::io::IAttributes& in = *attributes;
    readText(in, "Label", Label);
    // Only the three types a browser knows: anything else would publish a
    // text field or worse.
    if (const s32 at = in.indexOf("ButtonType"); at >= 0)
        if (const stringw type = in.getStringW(at); isButtonType(type))
            ButtonType = type;
    readText(in, "Tooltip", Tooltip);
    readBool(in, "Enabled", Enabled);
    deserializeFont(in, options);
    deserializeNameAndBase(attributes, options);
    readBool(in, "UseHoverStyles", UseHoverStyles);
    readColor(in, "HoverFillColor", HoverFillColor);
    readColor(in, "HoverGradientBegin", HoverGradientBegin);
    // Fills the same member as "HoverFillColor" above and so wins when a list holds both;
    // serializeAttributes writes at most one of them.
    readColor(in, "HoverGradientEnd", HoverFillColor);
    readColor(in, "HoverBorderColor", HoverBorderColor);
    readColor(in, "HoverTextColor", HoverTextColor);
}

WebHierarchicalElement* WebDocumentNodeButton::clone()
{
    return cloneElement(*this);
}

// --- HTML and CSS ---

stringw WebDocumentNodeButton::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    WebSitePublisher& out = *publisher;
    writeBefore(out);
    writeControlStart(out, "<input", {{"type", ButtonType}, {"value", Label}, {"title", Tooltip}}, Enabled);
    writeStyle(out, true, true, &Font);
    writeTagEnd(out, " >\n");
    // An input element can have no content, so the children follow the tag instead of lying inside
    // it.
    writeChildrenHTML(file, publisher);
    return stringw();
}

// Empty for the other background modes; the hover rule then holds the border colour at most.
stringc WebDocumentNodeButton::hoverBackgroundCss() const
{
    switch (BackgroundMode)
    {
    case EBM_COLOR:
        // The hover colour's own alpha is dropped for the element's, so the button stays as
        // translucent under the mouse as it is without it.
        return stringc("background-color:") +
               kem::core::colorToCSSString(withAlpha(HoverFillColor, getAlpha()), true, true) + "; ";
    case EBM_GRADIENT:
        return cssLinearGradient(HoverFillColor, HoverGradientBegin, Transparency, false);
    case EBM_STYLED_BUTTON:
        return cssStyledButtonBackground(HoverFillColor, false);
    default:
        return stringc();
    }
}

void WebDocumentNodeButton::writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return;
    if (UseHoverStyles)
    {
        WebSitePublisher& out = *publisher;
        const bool external = out.usesExternalCss();
        const char* lead = external ? "" : "\t\t";
        const stringw id = getHTMLId();

        out.write(lead);
        out.write("#");
        out.write(id, false);
        out.write(" { ");
        out.write(writeCSSBoxStyle(publisher, false));
        out.write(" }\n");

        stringc hover = hoverBackgroundCss();
        if (BorderMode != EBRD_NONE)
            hover += stringc("border-color:") + kem::core::colorToCSSString(HoverBorderColor, true, false) + "; ";
        out.write(lead);
        out.write("#");
        out.write(id, false);
        out.write(":hover { ");
        // Only the copy in the page has to win against a style attribute, so an external style
        // sheet gets the declarations unmarked.
        out.write(external ? hover : important(hover));
        out.write(" }\n");

        // The text colour has a rule of its own, written whatever the background and border modes
        // are. This text does not pass through important(), so the mark is added by hand, ahead of
        // the semicolon.
        out.write(lead);
        out.write("#");
        out.write(id, false);
        out.write(":hover { color:");
        out.write(kem::core::colorToCSSString(HoverTextColor, true, false));
        if (!external)
            out.write(" !important");
        out.write("; }\n");
    }
    // Outside the hover test, because the children may have rules of their own even when this
    // button has none.
    writeChildrenCSS(file, publisher);
}

// --- drawing ---

void WebDocumentNodeButton::drawContent(kem::render::WebRenderer& renderer, const recti& rect)
{
    if (BackgroundMode == EBM_NONE)
        drawNativeControlIn(renderer, rect, rect, 0);
    // Keeps a label longer than the button from being drawn outside it; the clip must be reset
    // before other elements are drawn.
    renderer.setClipRect(rect);
    drawCentredLabel(renderer, rect, Font, Label);
    renderer.resetClip();
}
