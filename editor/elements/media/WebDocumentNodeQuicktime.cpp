/*
 * Publishes a movie as a plug-in box with an embed tag inside it, and draws a placeholder for it
 * on the canvas. The switches Play, Loop and Controller travel with the file name through the
 * attribute methods and end up as embed parameters in writeTag(). On the canvas only Controller
 * makes a difference.
 */
#include "elements/media/WebDocumentNodeQuicktime.h"

#include "core/attributes/IAttributes.h"
#include "elements/media/MediaFrame.h"
#include "model/output/WebSitePublisher.h"

using kem::core::recti;
using kem::core::stringw;

namespace
{
// Given to both the outer box and the embed inside it, so that the two name the same media type.
constexpr const char* quicktimeType = "video/quicktime";
} // namespace

WebDocumentNodeQuicktime::WebDocumentNodeQuicktime(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    Size = {220, 150};
    useGreyBox(true);
}

WebDocumentNodeQuicktime::~WebDocumentNodeQuicktime() = default;

void WebDocumentNodeQuicktime::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("MovFilename", MovFilename.c_str());
    attributes->addBool("Play", Play);
    attributes->addBool("Loop", Loop);
    attributes->addBool("Controller", Controller);
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeQuicktime::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    readString(*attributes, "MovFilename", MovFilename);
    readBool(*attributes, "Play", Play);
    readBool(*attributes, "Loop", Loop);
    readBool(*attributes, "Controller", Controller);
    WebDocumentNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeQuicktime::clone()
{
    return finishClone(new WebDocumentNodeQuicktime());
}

void WebDocumentNodeQuicktime::writeTag(WebSitePublisher& publisher, bool indenting)
{
    // When the note is written it stands for the whole element: the movie is not linked and no
    // plug-in box is begun.
    if (writePluginDisabledNote(publisher, indenting, "Quicktime content disabled in preview."))
        return;
    const stringw movie = publishedLink(MovFilename, publisher);
    // The value returned goes on to writeEndTag(), which must close the same box. Style, id and
    // user attributes have to be written before the ">" below, which ends the opening tag.
    const char* box = beginPluginBox(publisher, quicktimeType, movie);
    writeStyle(publisher);
    writeId(publisher);
    writeUserAttributes(publisher);
    publisher.write(">\n");
    writeFillingEmbed(publisher, quicktimeType, movie,
                      {{"pluginspage", u"https://support.apple.com/quicktime/download/"},
                       {"autoplay", boolText(Play)},
                       {"loop", boolText(Loop)},
                       {"controller", boolText(Controller)}});
    writeEndTag(publisher, indenting, box);
}

void WebDocumentNodeQuicktime::drawContent(kem::render::WebRenderer& renderer, const recti& rect)
{
    // The control bar comes after the picture so that it lies on top.
    mediaframe::drawPlaceholder(renderer, rect, mediaframe::EP_QUICKTIME);
    if (Controller)
        mediaframe::drawControlBar(renderer, rect);
}
