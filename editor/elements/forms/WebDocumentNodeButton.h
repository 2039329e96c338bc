#pragma once

#include "elements/forms/WebDocumentNodeFontFormElement.h"

// The push button of a form ("butt"): an input of type button, submit or
// reset with its label, drawn as the toolkit's native push button unless
// it has a background of its own; optional colours under the mouse.
class WebDocumentNodeButton
    : public ElementClass<WebDocumentNodeButton, WebDocumentNodeFontFormElement, ElementType::Button>
{
public:
    explicit WebDocumentNodeButton(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);

    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // The hover rules when UseHoverStyles is set; then the children's CSS.
    void writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    // A button with a background of its own has no border but the one it is
    // given, as the editor draws it, not the browser's.
    bool needsExplicitBorderNone() const override { return BackgroundMode != EBM_NONE; }

    const kem::core::stringw& getLabel() const { return Label; }
    // No undo record; null is ignored.
    void setLabel(const char16_t* label);
    const kem::core::stringw& getButtonType() const { return ButtonType; }

private:
    void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) override;
    // The hover background declarations for the button's background mode.
    kem::core::stringc hoverBackgroundCss() const;

    kem::core::stringw Label;
    // "button", "submit" or "reset".
    kem::core::stringw ButtonType{u"submit"};
    kem::core::stringw Tooltip;
    bool Enabled = true;
    bool UseHoverStyles = false;
    kem::u32 HoverFillColor = 0xffa9a9bc;
    kem::u32 HoverGradientBegin = 0xffa9a9aa;
    kem::u32 HoverBorderColor = 0xff000000;
    kem::u32 HoverTextColor = 0xffffffff;
};
