/*
 * Publishes a jump target for links as a div holding an empty link element, and draws a small
 * picture in its place in the editor. The name given by the constructor, setName or the "Name" key
 * is stored as it is; writeHTML turns it into a valid id through namedAnchorId, so that the id
 * matches the one links use. The stored name and the published id can therefore differ.
 */
#include "elements/forms/WebDocumentNodeNamedAnchor.h"

#include "elements/support/ElementCopy.h"

#include "core/attributes/IAttributes.h"
#include "elements/support/ElementMarkup.h"
#include "elements/support/OwnLayerDrawing.h"
#include "model/element/ElementAttributes.h"
#include "model/element/NamedAnchorId.h"
#include "model/output/WebSitePublisher.h"
#include "model/tree/ElementFactory.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

using kem::s32;
using kem::core::recti;
using kem::core::stringw;

namespace
{
// The index under which draw asks the renderer for its built-in picture.
constexpr s32 anchorPicture = 2;
} // namespace

WebDocumentNodeNamedAnchor::WebDocumentNodeNamedAnchor(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    Size = {20, 20};
    makeUniqueName(this, TypeCode, getElementTypeDisplayName(TypeCode), u"", true, false);
}

void WebDocumentNodeNamedAnchor::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("Name", Name.c_str());
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeNamedAnchor::deserializeAttributes(kem::io::IAttributes* attributes,
                                                       const SAttributeOptions* options)
{
    if (!attributes)
        return;
    elementattributes::readText(*attributes, "Name", Name);
    WebDocumentNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeNamedAnchor::clone()
{
    return cloneElement(*this);
}

stringw WebDocumentNodeNamedAnchor::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    WebSitePublisher& out = *publisher;
    elementmarkup::writeCodeBefore(*this, out);
    out.write("<div");
    // The style is asked for without size and background: the published anchor marks a position
    // and has nothing to show.
    elementmarkup::writeBoxStyle(*this, out, {.size = false, .background = elementmarkup::BoxStyle::Background::None});
    elementmarkup::writeIdAndAttributes(*this, out);
    // The name as the anchor's id (the name attribute of a link is no
    // longer valid HTML), made valid and unique on the page as links to it
    // make it; without a name links go to the div.
    const stringw id = namedAnchorId(*this);
    // An empty id attribute is not valid HTML, so the link element is then written without one.
    if (id.empty())
        out.write("><a></a></div>\n");
    else
    {
        out.write("><a id=\"");
        elementmarkup::writeAttributeText(out, id);
        out.write("\"></a></div>\n");
    }
    // The div is already closed here, so the children come after it and not inside it.
    writeChildrenHTML(file, publisher);
    return stringw();
}

void WebDocumentNodeNamedAnchor::draw(kem::render::WebRenderer* renderer, SDrawOptions& options)
{
    drawInOwnLayer(*this, renderer, options,
                   [this](kem::render::WebRenderer& target, const recti& rect)
                   {
                       drawBackgroundAndBorder(&target);
                       // Half the difference of the sizes centres the picture: 16 pixels in a box
                       // of 20 start 2 pixels in. A picture larger than the box gets a negative
                       // offset and stays centred, reaching over the edges.
                       if (kem::render::WebImage* picture = target.getBuiltInImage(anchorPicture))
                           target.drawImage(rect.x1 + (rect.getWidth() - picture->getWidth()) / 2,
                                            rect.y1 + (rect.getHeight() - picture->getHeight()) / 2, picture);
                       else
                           // Without the picture the place still shows.
                           target.drawRectOutline(rect, 0xff808080, 1, true, false);
                   });
}
