#pragma once

#include "model/element/WebDocumentNode.h"

// A place on a page that links can jump to ("nanc"): an empty div holding a
// name anchor on the published page, a small anchor picture in the editor.
// A new anchor is named NamedAnchor with the smallest number no other
// anchor under the same root carries.
class WebDocumentNodeNamedAnchor
    : public ElementClass<WebDocumentNodeNamedAnchor, WebDocumentNode, ElementType::NamedAnchor>
{
public:
    explicit WebDocumentNodeNamedAnchor(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);

    const kem::core::stringw& getName() const override { return Name; }
    // No undo record.
    void setName(const kem::core::stringw& name) override { Name = name; }
    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // "Name", then the base's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;
    bool supportsFillPositionTypes() const override { return false; }
    bool canHaveBoxShadow() const override { return false; }
    bool supportsBackground() const override { return false; }

private:
    kem::core::stringw Name;
};
