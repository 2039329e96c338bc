/*
 * Embeds a YouTube video from whatever address the user typed. The text is stored unchanged in
 * YoutubeVideo, and videoIdOf() works the id out of it afresh each time the element is published
 * or drawn. An empty id is the one sign of an unusable address: writeTag() then leaves out src,
 * and drawContent() adds a caption saying so.
 */
#include "elements/media/WebDocumentNodeYoutube.h"

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "elements/media/MediaFrame.h"
#include "model/output/WebSitePublisher.h"

using kem::s32;
using kem::core::recti;
using kem::core::stringw;

namespace
{
constexpr const char16_t* defaultVideo = u"https://www.youtube.com/watch?v=aqz-KE-bpKQ";
constexpr const char16_t* playerPrefix = u"https://www.youtube.com/embed/";
// Ids of the site are this long; an embed address may carry more after it.
constexpr s32 videoIdLength = 11;

// Only the character set decides here, not the length. Characters such as ":", "/" and "?" fail,
// which is how an address of another form is told from a bare id.
bool isVideoIdText(const stringw& text)
{
    if (text.empty())
        return false;
    for (kem::u32 i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        const bool plain =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        if (!plain)
            return false;
    }
    return true;
}

// The text after key up to the first of the stop characters (or the end);
// false when key is not in text.
bool textAfter(const stringw& text, const char16_t* key, const char16_t* stops, stringw& found)
{
    const s32 at = text.find(key);
    if (at < 0)
        return false;
    const s32 begin = at + static_cast<s32>(stringw(key).size());
    s32 end = begin;
    while (end < static_cast<s32>(text.size()) && stringw(stops).findFirst(text[static_cast<kem::u32>(end)]) < 0)
        ++end;
    found = text.subString(begin, end - begin);
    return true;
}
} // namespace

WebDocumentNodeYoutube::WebDocumentNodeYoutube(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo), YoutubeVideo(defaultVideo)
{
    Size = {512, 320};
    useGreyBox(true);
}

WebDocumentNodeYoutube::~WebDocumentNodeYoutube() = default;

stringw WebDocumentNodeYoutube::videoIdOf(const stringw& address)
{
    stringw text = address;
    text.trim(u" \t\n\r");
    stringw id;
    // The "/embed/" form is cut by length, 7 being the length of that key, so a query after the id
    // is dropped. In the other forms a stop character ends the id. "&v=" catches watch addresses
    // where another key comes first, as in "watch?feature=share&v=aqz-KE-bpKQ".
    if (const s32 embed = text.find(u"/embed/"); embed >= 0)
        id = text.subString(embed + 7, videoIdLength);
    else if (!textAfter(text, u"watch?v=", u"&#", id) && !textAfter(text, u"&v=", u"&#", id) &&
             !textAfter(text, u"youtu.be/", u"?&#/", id))
        id = text;
    return isVideoIdText(id) ? id : stringw();
}

stringw WebDocumentNodeYoutube::playerAddressOf(const stringw& videoId)
{
    return stringw(playerPrefix) + videoId;
}

void WebDocumentNodeYoutube::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("YoutubeVideo", YoutubeVideo.c_str());
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeYoutube::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    readString(*attributes, "YoutubeVideo", YoutubeVideo);
    WebDocumentNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeYoutube::clone()
{
    return finishClone(new WebDocumentNodeYoutube());
}

void WebDocumentNodeYoutube::writeTag(WebSitePublisher& publisher, bool indenting)
{
    publisher.write("<iframe title=\"YouTube video player\" allowfullscreen");
    // The id has passed the character check, so it holds nothing that could end the path or begin
    // a query in the player's address.
    if (const stringw id = videoIdOf(YoutubeVideo); !id.empty())
        writeAttribute(publisher, "src", playerAddressOf(id));
    finishFrameTag(publisher, indenting);
}

void WebDocumentNodeYoutube::drawContent(kem::render::WebRenderer& renderer, const recti& rect)
{
    const s32 bottom = mediaframe::drawPlaceholder(renderer, rect, mediaframe::EP_VIDEO_SITE);
    mediaframe::drawControlBar(renderer, rect);
    if (videoIdOf(YoutubeVideo).empty())
        mediaframe::drawCaption(renderer, rect, kem::texts::sInvalidId, bottom);
}
