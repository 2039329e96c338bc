#pragma once

#include "elements/media/WebDocumentMediaNode.h"

// A QuickTime movie ("qckt"): the movie file is copied into the site and
// played by the browser's plug-in; the canvas shows the QuickTime
// placeholder picture and, with the controller on, a control bar.
class WebDocumentNodeQuicktime
    : public ElementClass<WebDocumentNodeQuicktime, WebDocumentMediaNode, ElementType::Quicktime>
{
public:
    explicit WebDocumentNodeQuicktime(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebDocumentNodeQuicktime() override;

    // "MovFilename", "Play", "Loop", "Controller", then the base's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;

protected:
    void writeTag(WebSitePublisher& publisher, bool indenting) override;
    void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) override;

private:
    kem::core::stringw MovFilename;
    bool Play = true;
    bool Loop = false;
    bool Controller = true;
};
