/*
 * Gives form elements with text a shared font and a white box look; derived classes call
 * useWhiteBox when constructed and the font methods from their own attribute methods.
 */
#include "elements/forms/WebDocumentNodeFontFormElement.h"

#include "core/attributes/IAttributes.h"
#include "model/element/ElementAttributes.h"

using kem::core::stringw;

WebDocumentNodeFontFormElement::WebDocumentNodeFontFormElement(WebHierarchicalElement* parent, UndoManager* undo)
    : WebDocumentNodeWebFormElement(parent, undo)
{
}

void WebDocumentNodeFontFormElement::useWhiteBox()
{
    BackgroundMode = EBM_COLOR;
    BackgroundColor = 0xffffffff;
    BorderMode = EBRD_SOLID;
    BorderWidth = 1;
    BorderColor = 0xffa0a0a0;
}

void WebDocumentNodeFontFormElement::serializeFont(kem::io::IAttributes& out, const SAttributeOptions* options) const
{
    // The property grid pass gets none of the font's keys from here.
    if (!elementattributes::SPass(options).grid)
        Font.serializeAttributes(stringw(), &out);
}

void WebDocumentNodeFontFormElement::deserializeFont(kem::io::IAttributes& in, const SAttributeOptions* options)
{
    if (!elementattributes::SPass(options).grid)
    {
        if (const kem::s32 at = in.indexOf("Font"); at >= 0)
        {
            const stringw text = in.getStringW(at);
            // CSS is tested first because it may hold semicolons too. "font-family:Arial;" is read
            // as CSS, "Arial;12" as a description, and "Arial" alone leaves the font unchanged.
            if (text.find(u"font-family:") >= 0 || text.find(u"color:") >= 0)
                Font.fromCss(text);
            else if (text.find(u";") >= 0)
                Font.fromDescription(text);
        }
        else
            Font.deserializeAttributes(stringw(), &in);
    }
    // Read last and in every pass, so this colour wins over one set by the font text.
    elementattributes::readColor(in, "FontColor", Font.color);
}
