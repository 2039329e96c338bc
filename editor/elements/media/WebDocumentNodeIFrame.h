#pragma once

#include "elements/media/WebDocumentMediaNode.h"

// An inline frame ("ifrm") showing a web address in the page. Its name,
// unique among the project's inline frames from construction ("IFrame1",
// "IFrame2", ...), is what links target; the canvas shows only the box.
class WebDocumentNodeIFrame : public ElementClass<WebDocumentNodeIFrame, WebDocumentMediaNode, ElementType::IFrame>
{
public:
    explicit WebDocumentNodeIFrame(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebDocumentNodeIFrame() override;

    // The Name attribute.
    const kem::core::stringw& getName() const override { return Name; }
    void setName(const kem::core::stringw& name) override { Name = name; }
    // "WebURL", "Scrollbars", "Name", then the base's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    // A frame has a border of its own in the browser.
    bool needsExplicitBorderNone() const override { return true; }

    const kem::core::stringw& getWebURL() const { return WebURL; }

protected:
    void writeTag(WebSitePublisher& publisher, bool indenting) override;
    void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) override;

private:
    kem::core::stringw WebURL;
    kem::core::stringw Scrollbars{u"auto"};
    kem::core::stringw Name;
};
