/*
 * Publishes a video as a video element with an optional poster picture, and draws the poster or a
 * placeholder on the canvas. The poster lives in two fields: PosterImage is the name that is saved
 * and compared, Poster the loaded picture that is drawn, measured, embedded and published. Reading
 * attributes loads the picture when the name changes, and setPosterImage swaps it directly. A name
 * may have no loaded picture, so code that needs the picture asks Poster, not the name.
 */
#include "elements/media/WebDocumentNodeHTML5Video.h"

#include "core/attributes/IAttributes.h"
#include "elements/media/MediaFrame.h"
#include "model/output/WebSitePublisher.h"
#include "model/projectfile/WebSerializer.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

using kem::f32;
using kem::s32;
using kem::core::recti;
using kem::core::stringw;
using kem::render::WebImage;
using kem::render::WebRenderer;

WebDocumentNodeHTML5Video::WebDocumentNodeHTML5Video(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    Size = {220, 250};
    useGreyBox(true);
}

WebDocumentNodeHTML5Video::~WebDocumentNodeHTML5Video() = default;

void WebDocumentNodeHTML5Video::setFileName(const stringw& path, UndoManager* undo)
{
    changeFileName(VideoFilename, path, undo);
}

void WebDocumentNodeHTML5Video::setPosterImage(WebImage* picture)
{
    if (picture == Poster.get())
        return;
    // With null only the picture goes: PosterImage keeps its text, which is how a name whose
    // picture did not load survives.
    Poster = kem::RefPtr<WebImage>::share(picture);
    if (picture)
        PosterImage = picture->fileName;
}

bool WebDocumentNodeHTML5Video::getNaturalSize(f32& width, f32& height) const
{
    // Only a loaded picture counts: a poster name without its picture gives the fallback size too.
    // The result is true in both cases, as both values are filled in either way.
    width = Poster ? static_cast<f32>(Poster->getWidth()) : 400.0f;
    height = Poster ? static_cast<f32>(Poster->getHeight()) : 230.0f;
    return true;
}

void WebDocumentNodeHTML5Video::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("VideoFilename", VideoFilename.c_str());
    attributes->addBool("Play", Play);
    attributes->addBool("Loop", Loop);
    attributes->addBool("Controller", Controller);
    attributes->addStringW("PosterImage", PosterImage.c_str());
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeHTML5Video::deserializeAttributes(kem::io::IAttributes* attributes,
                                                      const SAttributeOptions* options)
{
    if (!attributes)
        return;
    readString(*attributes, "VideoFilename", VideoFilename);
    readBool(*attributes, "Play", Play);
    readBool(*attributes, "Loop", Loop);
    readBool(*attributes, "Controller", Controller);
    // Like every key, a missing poster leaves the poster as it is.
    const stringw poster =
        attributes->existsAttribute("PosterImage") ? attributes->getStringW("PosterImage") : PosterImage;
    if (poster != PosterImage)
    {
        PosterImage = poster;
        // Without the application renderer the name waits for a later read.
        if (WebRenderer* renderer = kem::render::getGlobalRenderer())
        {
            // An empty name asks for no picture, so setPosterImage gets null and lets go of the
            // old poster.
            WebImage* picture = poster.empty() ? nullptr : renderer->getImage(poster, true);
            setPosterImage(picture);
            // A loaded picture has just put its own file name into PosterImage. The text that was
            // read goes back, so that saving returns it unchanged and reading the same text again
            // does not load the picture anew.
            PosterImage = poster;
        }
    }
    WebDocumentNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeHTML5Video::clone()
{
    return finishClone(new WebDocumentNodeHTML5Video());
}

void WebDocumentNodeHTML5Video::collectEmbeddedFiles(WebSerializer& serializer, s32 optionFlags)
{
    // Only the poster is added here, not the video file.
    serializer.addEmbeddedImage(Poster.get());
    WebDocumentNode::collectEmbeddedFiles(serializer, optionFlags);
}

void WebDocumentNodeHTML5Video::writeTag(WebSitePublisher& publisher, bool indenting)
{
    const stringw source = publishedLink(VideoFilename, publisher);
    publisher.write("<video ");
    writeStyle(publisher);
    writeId(publisher);
    if (!source.empty())
        writeAttribute(publisher, "src", source);
    writeUserAttributes(publisher);
    if (Controller)
        publisher.write(" controls=\"controls\" ");
    if (Play)
        publisher.write(" autoplay=\"autoplay\" ");
    if (Loop)
        publisher.write(" loop=\"loop\" ");
    // The picture is published before its attribute is written, because the link is built from the
    // name that publishing returns; an empty name leaves the attribute out.
    if (Poster)
    {
        const stringw published = publisher.publishImage(Poster.get());
        if (!published.empty())
            writeAttribute(publisher, "poster", getPageLinkTarget(published, &publisher));
    }
    publisher.write(">\nYour browser does not support the video element.\n");
    writeEndTag(publisher, indenting, "video");
}

void WebDocumentNodeHTML5Video::drawContent(WebRenderer& renderer, const recti& rect)
{
    // A poster in a box without width or height draws no picture: scaling needs a real size, and
    // the placeholder below is kept for elements without a poster.
    if (Poster && rect.getWidth() > 0 && rect.getHeight() > 0)
    {
        WebImage* picture = ScaledPoster.pictureForBox(renderer, Poster.get(), rect.getWidth(), rect.getHeight());
        if (Corners != EC_ANGULAR)
        {
            kem::core::array<kem::core::position2df> outline;
            buildRoundedOutline(rect, outline, nullptr, false, 0);
            // The clip cuts the picture to the rounded outline. It has to be reset right after the
            // drawing, or the control bar would be cut as well.
            renderer.setClipPolygon(outline);
            renderer.drawImageScaled(rect, picture);
            renderer.resetClip();
        }
        else
            renderer.drawImageScaled(rect, picture);
    }
    else if (!Poster)
    {
        const s32 bottom = mediaframe::drawPlaceholder(renderer, rect, mediaframe::EP_VIDEO);
        if (!VideoFilename.empty())
            mediaframe::drawFileNameCaption(renderer, rect, VideoFilename, bottom);
    }
    // Drawn last, so that the bar lies over the poster or the placeholder.
    if (Controller)
        mediaframe::drawControlBar(renderer, rect);
}
