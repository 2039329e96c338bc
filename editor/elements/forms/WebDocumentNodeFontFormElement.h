#pragma once

#include "elements/forms/WebDocumentNodeWebFormElement.h"
#include "model/richtext/WebTextAttributesChangeAccessSimpleFontImpl.h"
#include "render/TextStyle.h"

// A form field that shows its text in one font (button, drop-down list, date
// input, text input): the font record, its keys, and the access through
// which the text toolbar changes it. White-box kinds set their box in their
// own constructor.
class WebDocumentNodeFontFormElement : public WebDocumentNodeWebFormElement
{
public:
    explicit WebDocumentNodeFontFormElement(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);

    // The embedded access; lives as long as the field.
    WebTextAttributesChangeAccess* getTextAttributesChangeAccess() override { return &FontAccess; }
    const kem::render::TextStyle& getFont() const { return Font; }

protected:
    // The white box of text fields: white background, 1 px grey solid border.
    void useWhiteBox();
    // The font's keys (not in the property window's pass, whose font the
    // text toolbar edits).
    void serializeFont(kem::io::IAttributes& out, const SAttributeOptions* options) const;
    // Outside the property window's pass: the older "Font" text when present
    // (CSS-like or a description), else the font's keys; then, in every
    // pass, "FontColor".
    void deserializeFont(kem::io::IAttributes& in, const SAttributeOptions* options);

    kem::render::TextStyle Font;

private:
    class Access final : public WebTextAttributesChangeAccessSimpleFontImpl
    {
    public:
        explicit Access(WebDocumentNodeFontFormElement& owner) : Owner(owner) {}
        kem::render::TextStyle& getTextStyle() override { return Owner.Font; }
        WebHierarchicalElement* getOwnerElement() override { return &Owner; }

    private:
        WebDocumentNodeFontFormElement& Owner;
    };
    Access FontAccess{*this};
};
