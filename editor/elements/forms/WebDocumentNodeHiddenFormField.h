#pragma once

#include "elements/forms/WebDocumentNodeWebFormElement.h"

// A value the form sends without showing it ("hffd"): an input of type
// hidden, without style. The editor shows its value in a white box.
class WebDocumentNodeHiddenFormField
    : public ElementClass<WebDocumentNodeHiddenFormField, WebDocumentNodeWebFormElement, ElementType::HiddenFormField>
{
public:
    explicit WebDocumentNodeHiddenFormField(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);

    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // "Value", "Name", the base's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    bool supportsBackground() const override { return false; }

private:
    void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) override;

    kem::core::stringw Value;
};
