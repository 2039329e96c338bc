#pragma once

#include "elements/forms/WebDocumentNodeFontFormElement.h"

// The text input of a form ("edid"): a single-line input of the kind text,
// password, number, e-mail or date, or a text area. Files may set several
// kinds at once; the HTML and the property window then each apply their own
// order (see kindForHtml, kindForPropertyWindow).
class WebDocumentNodeTextEdit
    : public ElementClass<WebDocumentNodeTextEdit, WebDocumentNodeFontFormElement, ElementType::TextEdit>
{
public:
    // The property window's "Type" choices, in their order.
    enum EKind : kem::s32
    {
        EK_TEXT = 0,
        EK_MULTILINE = 1,
        EK_PASSWORD = 2,
        EK_NUMERIC = 3,
        EK_EMAIL = 4,
        EK_DATE = 5,
    };

    explicit WebDocumentNodeTextEdit(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);

    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // "Value", "Tooltip", "Placeholder"; in the property window "Type", else
    // the five kind flags; "Enabled", "ReadOnly", "Required"; "MaxLength"
    // unless a text area or a number; "MinValue", "MaxValue", "StepValue"
    // for a number; the font; "Name"; the base's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    // Without a border the browser's own border would show.
    bool needsExplicitBorderNone() const override { return true; }

    // No undo record (the login page is built with it).
    void setPasswordField(bool password) { PasswordField = password; }
    bool isPasswordField() const { return PasswordField; }
    bool isMultiLine() const { return MultiLine; }
    const kem::core::stringw& getValue() const { return Value; }

    // The kind the published HTML has: a text area first, then number,
    // password, e-mail, date, text.
    EKind kindForHtml() const;
    // The kind the property window shows: date first, then e-mail, number,
    // text area, password, text.
    EKind kindForPropertyWindow() const;

private:
    void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) override;
    void writeCommonFlags(WebSitePublisher& out);

    kem::core::stringw Value;
    kem::core::stringw Tooltip;
    kem::core::stringw Placeholder;
    bool PasswordField = false;
    bool Enabled = true;
    bool ReadOnly = false;
    bool MultiLine = false;
    bool Numeric = false;
    bool EmailField = false;
    bool DateField = false;
    // 0: no limit; 0 .. 99999999.
    kem::s32 MaxLength = 0;
    // -99999999 .. 99999999.
    kem::s32 MinValue = 0;
    kem::s32 MaxValue = 0;
    kem::core::stringw StepValue{u"1"};
    bool Required = false;
};
