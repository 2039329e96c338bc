#pragma once

#include "elements/forms/WebDocumentNodeWebFormElement.h"

// What the check box and the radio button share: a value sent when ticked,
// a tooltip, enabled and checked states (a new one starts checked), an
// input of their HTML type, and the toolkit's native box. No background.
class WebDocumentNodeToggleField : public WebDocumentNodeWebFormElement
{
public:
    // inputType: the HTML input type; uncheckedKind, checkedKind: the
    // renderer's native-control kinds.
    WebDocumentNodeToggleField(WebHierarchicalElement* parent, UndoManager* undo, const char* inputType,
                               kem::s32 uncheckedKind, kem::s32 checkedKind);

    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // "Value", "Tooltip", "Enabled", "Checked", "Name", the base's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    bool supportsBackground() const override { return false; }

    bool isChecked() const { return Checked; }
    const kem::core::stringw& getValue() const { return Value; }

private:
    void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) override;

    const char* InputType;
    kem::s32 UncheckedKind;
    kem::s32 CheckedKind;
    kem::core::stringw Value;
    kem::core::stringw Tooltip;
    bool Enabled = true;
    bool Checked = true;
};
