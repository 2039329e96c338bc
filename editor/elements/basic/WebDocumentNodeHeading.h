#pragma once

#include "model/richtext/WebDocumentTextNode.h"

// A rich text element published as an HTML heading, h1 to h5 by its level.
// Every level answers the code "hed1"; the factory's "hed2" ... "hed5" only
// choose the presets (size, font size of new text). A heading whose text has
// one look writes that look on its tag and its text without run tags.
class WebDocumentNodeHeading : public ElementClass<WebDocumentNodeHeading, WebDocumentTextNode, ElementType::Heading>
{
public:
    static constexpr kem::s32 MinLevel = 1;
    static constexpr kem::s32 MaxLevel = 5;

    // code "hed1" ... "hed5" gives the level; any other code level 1. On a
    // responsive page the heading goes into the text flow with the text
    // element's size instead of the level's.
    WebDocumentNodeHeading(WebHierarchicalElement* parent, UndoManager* undo, ElementTypeCode code);
    ~WebDocumentNodeHeading() override;

    // Not with a uniform style: the text then stands directly in the tag.
    bool allowsHTMLIndentation(WebSitePublisher* publisher) override;
    // "Heading" (the level), then the text element's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // The level clamped to 1..5; only the property window's change of level
    // changes the font size of new text. The height becomes automatic.
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    // With a uniform style each run's bare text (with its link), no paragraphs.
    void writeChildrenHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // With a uniform style the text element's box style and that style's CSS.
    kem::core::stringc writeCSSBoxStyle(WebSitePublisher* publisher, bool omitBackgroundNone) override;
    // "h1" ... "h5".
    kem::core::stringw getHTMLTagName() const override;
    // Without a uniform style, the browser's font of the level.
    std::optional<kem::render::TextStyle> getParagraphFont() const override;

    kem::s32 getLevel() const { return Level; }
    // True when every run has one look and one alignment, no list data, and
    // nothing but runs (and the heading's link) is in the text; an empty
    // heading is uniform with the default style. style and alignment, when
    // given, receive the common look.
    bool getUniformTextStyle(kem::render::TextStyle* style, kem::s32* alignment) const;

private:
    kem::s32 Level = MinLevel;
};
