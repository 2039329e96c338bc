/*
 * Keeps the settings of a Flash movie, moves them to and from named attributes, and writes them
 * into the published page as an object with an embed inside. The fields are the shared state:
 * deserializeAttributes fills them, serializeAttributes stores them under the same keys, and
 * writeTag turns them into tag attributes. The three choice settings are held as text and go
 * through the fixed lists below in both directions. None of these settings changes the canvas,
 * where drawContent draws a fixed placeholder.
 */
#include "elements/media/WebDocumentNodeFlash.h"

#include "core/attributes/IAttributes.h"
#include "elements/media/MediaFrame.h"
#include "model/output/WebSitePublisher.h"

using kem::core::recti;
using kem::core::stringw;

namespace
{
// Each list ends in null because it is passed on without a count; a new choice goes before the
// null. The defaults that the class gives to Quality, AllowScriptAccess and WindowMode must stay
// in their lists.
const char16_t* const qualities[] = {u"best", u"high", u"medium", u"low", nullptr};
const char16_t* const scriptAccesses[] = {u"sameDomain", u"never", u"always", nullptr};
const char16_t* const windowModes[] = {u"transparent", u"window", u"opaque", u"direct", nullptr};
constexpr const char* flashType = "application/x-shockwave-flash";
} // namespace

WebDocumentNodeFlash::WebDocumentNodeFlash(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    Size = {220, 150};
    useGreyBox(true);
}

WebDocumentNodeFlash::~WebDocumentNodeFlash() = default;

void WebDocumentNodeFlash::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("FlashFilename", FlashFilename.c_str());
    attributes->addEnum("Quality", Quality.c_str(), qualities);
    attributes->addEnum("AllowScriptAccess", AllowScriptAccess.c_str(), scriptAccesses);
    attributes->addBool("Play", Play);
    attributes->addBool("Loop", Loop);
    attributes->addBool("AllowFullScreen", AllowFullScreen);
    attributes->addEnum("WindowMode", WindowMode.c_str(), windowModes);
    attributes->addStringW("FlashVars", FlashVars.c_str());
    // The qualified call goes straight to WebDocumentNode; an override added to a class in between
    // would not run from here.
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeFlash::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    readString(*attributes, "FlashFilename", FlashFilename);
    readChoice(*attributes, "Quality", qualities, Quality);
    readChoice(*attributes, "AllowScriptAccess", scriptAccesses, AllowScriptAccess);
    readBool(*attributes, "Play", Play);
    readBool(*attributes, "Loop", Loop);
    readBool(*attributes, "AllowFullScreen", AllowFullScreen);
    readChoice(*attributes, "WindowMode", windowModes, WindowMode);
    readString(*attributes, "FlashVars", FlashVars);
    WebDocumentNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeFlash::clone()
{
    return finishClone(new WebDocumentNodeFlash());
}

// The plug-in's settings go on the embed, which the plug-in reads; the
// object around it carries the box, so that the page stays valid HTML.
void WebDocumentNodeFlash::writeTag(WebSitePublisher& publisher, bool indenting)
{
    if (writePluginDisabledNote(publisher, indenting, "Flash content disabled in preview."))
        return;
    // The link is made once and used twice, for the object and for the embed in it. The opening
    // tag stays unfinished after beginPluginBox, so style, id and user attributes can still be
    // added; the name it returns has to reach writeEndTag.
    const stringw movie = publishedLink(FlashFilename, publisher);
    const char* box = beginPluginBox(publisher, flashType, movie);
    writeStyle(publisher);
    writeId(publisher);
    writeUserAttributes(publisher);
    publisher.write(">\n");
    writeFillingEmbed(publisher, flashType, movie,
                      {{"quality", Quality},
                       {"allowScriptAccess", AllowScriptAccess},
                       {"flashvars", FlashVars},
                       {"play", boolText(Play)},
                       {"loop", boolText(Loop)},
                       {"allowfullscreen", boolText(AllowFullScreen)},
                       {"wmode", WindowMode}});
    writeEndTag(publisher, indenting, box);
}

void WebDocumentNodeFlash::drawContent(kem::render::WebRenderer& renderer, const recti& rect)
{
    mediaframe::drawPlaceholder(renderer, rect, mediaframe::EP_FLASH);
}
