#pragma once

#include "elements/media/WebDocumentMediaNode.h"

// A video of the YouTube video site played by the site's own player in an
// inline frame ("yutb"). The user pastes the video's address (a watch
// address, a short link, an embed address) or its bare id; an address from
// which no id of the site's form comes embeds nothing, and the canvas says
// so. Nothing is published for it: the page loads the player over https.
class WebDocumentNodeYoutube : public ElementClass<WebDocumentNodeYoutube, WebDocumentMediaNode, ElementType::Youtube>
{
public:
    explicit WebDocumentNodeYoutube(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebDocumentNodeYoutube() override;

    // "YoutubeVideo", then the base's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    bool needsExplicitBorderNone() const override { return true; }

    const kem::core::stringw& getVideoAddress() const { return YoutubeVideo; }
    // The video id in address: after "/embed/" (11 characters at most),
    // the "v" key of a watch address, the path of a short link, or the
    // whole text; empty when that is not an id of letters, digits, "_" and
    // "-".
    static kem::core::stringw videoIdOf(const kem::core::stringw& address);
    // The player's address for the id.
    static kem::core::stringw playerAddressOf(const kem::core::stringw& videoId);

protected:
    void writeTag(WebSitePublisher& publisher, bool indenting) override;
    void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) override;

private:
    kem::core::stringw YoutubeVideo;
};
