#pragma once

#include "elements/forms/WebDocumentNodeFontFormElement.h"

// The date input of a form ("datp"): an input of type date with an optional
// value and range, each a date written year-month-day (four, two and two
// digits) or empty.
class WebDocumentNodeDatePicker
    : public ElementClass<WebDocumentNodeDatePicker, WebDocumentNodeFontFormElement, ElementType::DatePicker>
{
public:
    explicit WebDocumentNodeDatePicker(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);

    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // "Value", "Min", "Max", "Enabled", the font, "Name", the base's keys.
    // A date read that has not the form of one leaves Value empty and gives
    // Min 1900-01-01 and Max 2090-01-31.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    // Without a border the browser's own border would show.
    bool needsExplicitBorderNone() const override { return true; }

    const kem::core::stringw& getValue() const { return Value; }
    const kem::core::stringw& getMin() const { return Min; }
    const kem::core::stringw& getMax() const { return Max; }

    // Text trimmed of blanks, tabs and line breaks when it then has the form
    // of a date (only the form counts: 2024-02-30 passes); empty text stays
    // empty; anything else gives fallback.
    static kem::core::stringw checkedDate(const kem::core::stringw& text, const char16_t* fallback);

private:
    void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) override;

    kem::core::stringw Value;
    kem::core::stringw Min;
    kem::core::stringw Max;
    bool Enabled = true;
};
