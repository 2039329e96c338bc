/*
 * Supplies the shared steps by which form controls are stored, published and drawn. A kind
 * publishes itself by calling the helpers in tag order: the user's code, the start of the control,
 * the style, then the tag end, which adds the id and the user's attributes before closing. In
 * drawing, control runs the other way: draw paints the box and calls back into the kind's
 * drawContent, which can use the clipped text and native-control helpers.
 */
#include "elements/forms/WebDocumentNodeWebFormElement.h"

#include "core/attributes/IAttributes.h"
#include "elements/support/ElementMarkup.h"
#include "elements/support/OwnLayerDrawing.h"
#include "model/element/ElementAttributes.h"
#include "model/output/WebSitePublisher.h"
#include "model/tree/ElementFactory.h"
#include "render/TextStyle.h"
#include "render/WebRenderer.h"

using kem::s32;
using kem::core::recti;
using kem::core::stringw;

void WebDocumentNodeWebFormElement::giveDefaultName(ElementTypeCode ownCode)
{
    // Every kind answers "wbfe": a name any field holds is taken.
    makeUniqueName(this, ElementType::WebFormElement, getElementTypeDisplayName(ownCode), u"", true, false);
}

// attributes must not be null here: the toggle field, for one, tests it before calling.
void WebDocumentNodeWebFormElement::serializeNameAndBase(kem::io::IAttributes* attributes,
                                                         const SAttributeOptions* options)
{
    attributes->addStringW("Name", Name.c_str());
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeWebFormElement::deserializeNameAndBase(kem::io::IAttributes* attributes,
                                                           const SAttributeOptions* options)
{
    elementattributes::readText(*attributes, "Name", Name);
    WebDocumentNode::deserializeAttributes(attributes, options);
}

void WebDocumentNodeWebFormElement::writeBefore(WebSitePublisher& publisher)
{
    elementmarkup::writeCodeBefore(*this, publisher);
}

void WebDocumentNodeWebFormElement::writeStyle(WebSitePublisher& publisher, bool background, bool omitBackgroundNone,
                                               const kem::render::TextStyle* font, const char* own)
{
    using Background = elementmarkup::BoxStyle::Background;
    // Matters only with background set: without it Background::None is passed whatever
    // omitBackgroundNone says.
    const Background written = omitBackgroundNone ? Background::WrittenUnlessNone : Background::Written;
    elementmarkup::writeBoxStyle(*this, publisher,
                                 {.background = background ? written : Background::None, .font = font, .own = own});
}

// closing ends the tag, so attributes of the kind's own have to be written before this call.
void WebDocumentNodeWebFormElement::writeTagEnd(WebSitePublisher& publisher, const char* closing)
{
    elementmarkup::writeIdAndAttributes(*this, publisher);
    publisher.write(closing);
}

void WebDocumentNodeWebFormElement::writeControlStart(WebSitePublisher& publisher, const char* opener,
                                                      std::initializer_list<SControlAttribute> attributes, bool enabled)
{
    publisher.write(opener);
    // The leading space lets opener end without one. Each later piece ends in a space instead, so
    // a caller can go on with further attributes directly, as the toggle field does with its
    // checked attribute.
    publisher.write(" name=\"");
    writeAttributeText(publisher, Name);
    publisher.write("\" ");
    for (const SControlAttribute& attribute : attributes)
    {
        publisher.write(attribute.name);
        publisher.write("=\"");
        writeAttributeText(publisher, attribute.value);
        publisher.write("\" ");
    }
    if (!enabled)
        publisher.write("disabled=\"disabled\" ");
}

void WebDocumentNodeWebFormElement::writeAttributeText(WebSitePublisher& publisher, const stringw& text)
{
    elementmarkup::writeAttributeText(publisher, text);
}

void WebDocumentNodeWebFormElement::draw(kem::render::WebRenderer* renderer, SDrawOptions& options)
{
    drawInOwnLayer(*this, renderer, options,
                   [this](kem::render::WebRenderer& target, const recti& rect)
                   {
                       // The box goes first, so that the kind's content lies on top of the
                       // background.
                       drawBackgroundAndBorder(&target);
                       drawContent(target, rect);
                   });
}

void WebDocumentNodeWebFormElement::drawLineOfText(kem::render::WebRenderer& renderer, const recti& rect, s32 x,
                                                   const kem::render::TextStyle& style, const stringw& text)
{
    if (text.empty())
        return;
    s32 width = 0;
    s32 height = 0;
    renderer.getTextSize(text, style, width, height);
    renderer.setClipRect(rect);
    // Half the spare height goes above the text: a rect from y 10 to 40 and a text 12 high give 10
    // + (30 - 12) / 2 = 19. A taller text gets a negative offset and is cut by the clip at top and
    // bottom.
    renderer.drawText(x, rect.y1 + (rect.getHeight() - height) / 2, style, text);
    renderer.resetClip();
}

void WebDocumentNodeWebFormElement::drawNativeControlIn(kem::render::WebRenderer& renderer, const recti& rect,
                                                        const recti& area, s32 kind)
{
    renderer.setClipRect(rect);
    renderer.drawNativeControl(area, kind);
    // Without this the field's clip would also cut what is drawn next.
    renderer.resetClip();
}
