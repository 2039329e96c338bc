#pragma once

#include "core/text/kemString.h"
#include "model/element/WebDocumentNode.h"

#include <vector>

// What the media elements (plug-in objects, audio and video, inline frames,
// PDF documents, the video-site player) share: the frame of their drawing
// and of their HTML, and the pieces of their tags. Not an element kind of
// its own: each media class answers its own code and the page element's.
//
// Every value taken from the user that a tag carries goes through
// writeAttributeValue; only the user's own HTML (the code before the
// element, the extra attributes) is written as typed.
class WebDocumentMediaNode : public WebDocumentNode
{
public:
    using WebDocumentNode::WebDocumentNode;

    // The code before the element, indentation, the tag (writeTag), the
    // children and a line break.
    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // On its own draw layer: background and border, then drawContent; the
    // children in any case, unless the box is out of view.
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;
    // A media box never stretches over its parent.
    bool supportsFillPositionTypes() const override { return false; }

protected:
    // The element's tag, from "<" to its end tag; indenting: the writer
    // raised the indentation before it and the tag lowers it.
    virtual void writeTag(WebSitePublisher& publisher, bool indenting) = 0;
    // Drawn before the background and border; base: nothing.
    virtual void drawUnderBox(kem::render::WebRenderer& /*renderer*/, const kem::core::recti& /*rect*/) {}
    // What the element shows inside its box on the canvas.
    virtual void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) = 0;

    // The grey box most media elements start in (a 1-pixel grey border,
    // with or without the light grey background).
    void useGreyBox(bool withBackground);
    // With plug-in content turned off for the run: a div in the element's
    // box holding note, instead of the plug-in's tag. Answers whether it
    // wrote it.
    bool writePluginDisabledNote(WebSitePublisher& publisher, bool indenting, const char* note);
    // The box of a plug-in: an object of the type with its data when path
    // is not empty (an object must have data), else a div; answers the tag.
    static const char* beginPluginBox(WebSitePublisher& publisher, const char* type, const kem::core::stringw& path);
    // A setting of the plug-in, an attribute of the embed that it reads.
    struct SEmbedSetting
    {
        const char* name;
        kem::core::stringw value;
    };
    // `<embed>` filling the object it stands in, with its type, the file at
    // path as its src, the file's name as its title and the settings, each
    // on a line of its own; nothing when path is empty (an embed must have a
    // src, and would show nothing without).
    static void writeFillingEmbed(WebSitePublisher& publisher, const char* type, const kem::core::stringw& path,
                                  const std::vector<SEmbedSetting>& settings);
    static const char16_t* boolText(bool value) { return value ? u"true" : u"false"; }
    // The end tag, on the level the element's tag began when indenting.
    static void writeEndTag(WebSitePublisher& publisher, bool indenting, const char* tag);

    // The rest of a frame's tag after its own attributes: the style, the id,
    // the user's attributes and the end tag.
    void finishFrameTag(WebSitePublisher& publisher, bool indenting);
    // field becomes path with one attribute-snapshot undo record; nothing
    // when it is path already.
    void changeFileName(kem::core::stringw& field, const kem::core::stringw& path, UndoManager* undo);

    // A copy made as clone asks: the attributes, then what they do not carry.
    WebHierarchicalElement* finishClone(WebDocumentMediaNode* copy);

    // ` style="..."` (or the rule in the site's CSS): position, size,
    // background and the user's CSS.
    void writeStyle(WebSitePublisher& publisher);
    // ` id="..."`.
    void writeId(WebSitePublisher& publisher);
    // The user's own attributes, as typed.
    void writeUserAttributes(WebSitePublisher& publisher);
    // ` name="value"` with the value escaped for a double-quoted attribute.
    static void writeAttribute(WebSitePublisher& publisher, const char* name, const kem::core::stringw& value);
    // The value alone, escaped for a double-quoted attribute.
    static void writeAttributeValue(WebSitePublisher& publisher, const kem::core::stringw& value);
    // The file registered to be copied into the site, as a path relative to
    // the page; empty for an empty path.
    kem::core::stringw publishedLink(const kem::core::stringw& path, WebSitePublisher& publisher);
    // Reads the string under key when present.
    static void readString(kem::io::IAttributes& attributes, const char* key, kem::core::stringw& value);
    static void readBool(kem::io::IAttributes& attributes, const char* key, bool& value);
    // Reads an enumeration's literal when present and one of literals
    // (null-terminated); anything else leaves value.
    static void readChoice(kem::io::IAttributes& attributes, const char* key, const char16_t* const* literals,
                           kem::core::stringw& value);
};
