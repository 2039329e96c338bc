/*
 * Publishes a sound as an audio element and draws a player's bar for it on the canvas. Loading and
 * saving move the fields through the same four keys, and writeTag reads them to build the tag. The
 * Controls flag steers both sides: it puts the browser's controls in the page, and on the canvas
 * it decides whether the outline and the bar can be drawn at all.
 */
#include "elements/media/WebDocumentNodeHTML5Audio.h"

#include "core/attributes/IAttributes.h"
#include "elements/media/MediaFrame.h"
#include "model/output/WebSitePublisher.h"
#include "render/WebRenderer.h"

using kem::core::recti;
using kem::core::stringw;

WebDocumentNodeHTML5Audio::WebDocumentNodeHTML5Audio(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    // The starting height is that of the control bar, the one thing drawContent draws.
    Size = {220, mediaframe::ControlBarHeight};
}

WebDocumentNodeHTML5Audio::~WebDocumentNodeHTML5Audio() = default;

void WebDocumentNodeHTML5Audio::setFileName(const stringw& path, UndoManager* undo)
{
    // The undo record is a snapshot of the attributes, so undo can bring the old name back only
    // because SoundFileName is among the serialized keys.
    changeFileName(SoundFileName, path, undo);
}

void WebDocumentNodeHTML5Audio::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("SoundFileName", SoundFileName.c_str());
    attributes->addBool("Play", Play);
    attributes->addBool("Loop", Loop);
    attributes->addBool("Controls", Controls);
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeHTML5Audio::deserializeAttributes(kem::io::IAttributes* attributes,
                                                      const SAttributeOptions* options)
{
    if (!attributes)
        return;
    readString(*attributes, "SoundFileName", SoundFileName);
    readBool(*attributes, "Play", Play);
    readBool(*attributes, "Loop", Loop);
    readBool(*attributes, "Controls", Controls);
    WebDocumentNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeHTML5Audio::clone()
{
    return finishClone(new WebDocumentNodeHTML5Audio());
}

void WebDocumentNodeHTML5Audio::writeTag(WebSitePublisher& publisher, bool indenting)
{
    const stringw source = publishedLink(SoundFileName, publisher);
    // The tag stays open until the closing bracket further down, so everything written up to there
    // must be an attribute.
    publisher.write("<audio ");
    writeStyle(publisher);
    writeId(publisher);
    // An empty src is an error in a page: without a file there is none.
    if (!source.empty())
        writeAttribute(publisher, "src", source);
    writeUserAttributes(publisher);
    // These attributes count by being present: controls="false" would still switch the controls
    // on, so a flag that is off writes nothing.
    if (Controls)
        publisher.write(" controls=\"controls\" ");
    if (Play)
        publisher.write(" autoplay=\"autoplay\" ");
    if (Loop)
        publisher.write(" loop=\"loop\" ");
    publisher.write(">\nYour browser does not support the audio element.\n");
    writeEndTag(publisher, indenting, "audio");
}

void WebDocumentNodeHTML5Audio::drawUnderBox(kem::render::WebRenderer& renderer, const recti& rect)
{
    // Without a border of its own the player would be a bar without edges.
    if (Controls && BorderMode == EBRD_NONE)
        renderer.drawRectOutline(rect, 0xff787878, 1, false, false);
}

void WebDocumentNodeHTML5Audio::drawContent(kem::render::WebRenderer& renderer, const recti& rect)
{
    if (Controls)
        mediaframe::drawControlBar(renderer, rect);
}
