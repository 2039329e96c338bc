#pragma once

#include "elements/media/WebDocumentMediaNode.h"

// A Flash movie ("flas"): the movie file is copied into the site and played
// by the browser's plug-in through an object tag; the canvas shows the
// Flash placeholder picture.
class WebDocumentNodeFlash : public ElementClass<WebDocumentNodeFlash, WebDocumentMediaNode, ElementType::Flash>
{
public:
    explicit WebDocumentNodeFlash(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebDocumentNodeFlash() override;

    // "FlashFilename", "Quality", "AllowScriptAccess", "Play", "Loop",
    // "AllowFullScreen", "WindowMode", "FlashVars", then the base's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // Takes the keys present; a choice outside its list is ignored.
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;

    const kem::core::stringw& getFileName() const { return FlashFilename; }

protected:
    void writeTag(WebSitePublisher& publisher, bool indenting) override;
    void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) override;

private:
    kem::core::stringw FlashFilename;
    kem::core::stringw Quality{u"high"};
    kem::core::stringw AllowScriptAccess{u"sameDomain"};
    bool Play = true;
    bool Loop = false;
    bool AllowFullScreen = false;
    kem::core::stringw WindowMode{u"transparent"};
    kem::core::stringw FlashVars;
};
