#pragma once

#include "model/tree/ElementClass.h"
#include "model/tree/WebHierarchicalElement.h"

// Which box setting a breakpoint value overrides. The names of the kinds
// (breakPointValueKindName) are also the attribute names of the property-grid
// form of a breakpoint.
enum BreakPointValueKind : kem::s32
{
    EBPVK_UNKNOWN = 0,
    // value 1 in pixels, or percent when flag 1 is set
    EBPVK_WIDTH = 1,
    // flag 1: shown (true) or hidden (false)
    EBPVK_VISIBLE = 2,
    // width (value 1) and height (value 2), -1 meaning automatic; flags mark percent
    EBPVK_SIZE = 3,
    // left (value 1) and top (value 2); flags mark percent
    EBPVK_POSITION = 4,
    // value 1 in points
    EBPVK_FONT_SIZE = 5,
    // value 1 in pixels
    EBPVK_MIN_HEIGHT = 6,
    // the text: CSS declarations written as they are
    EBPVK_USER_CSS = 7,
};

// "Unknown", "Width", ... "User defined CSS"; "?" for a kind above 7 (or
// below 0). Static text.
const char* breakPointValueKindName(kem::s32 kind);

// The text a new "User defined CSS" value starts with: it shows the form to
// write in, and is no CSS of the user's, so it is never published.
inline constexpr const char16_t* userCssExample = u"exampleCSS: somevalue;";

// One overridden value of a breakpoint ("brka"), a child of a WebBreakPoint.
// Which fields count depends on the kind. The setters record no undo: the
// breakpoint editor works on copies and replaces the whole container.
class WebBreakPointAttributeValue
    : public ElementClass<WebBreakPointAttributeValue, WebHierarchicalElement, ElementType::BreakPointAttributeValue>
{
public:
    explicit WebBreakPointAttributeValue(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebBreakPointAttributeValue() override;

    // Both forms write "t", "i", "i2", "b", "b2", "s", then the base
    // attributes; missing keys read as 0, false and the empty text.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;

    kem::s32 getKind() const { return Kind; }
    kem::s32 getIntValue() const { return IntValue; }
    kem::s32 getIntValue2() const { return IntValue2; }
    bool getBoolValue() const { return BoolValue; }
    bool getBoolValue2() const { return BoolValue2; }
    const kem::core::stringw& getStringValue() const { return StringValue; }

    void setKind(kem::s32 kind) { Kind = kind; }
    void setIntValue(kem::s32 value) { IntValue = value; }
    void setIntValue2(kem::s32 value) { IntValue2 = value; }
    void setBoolValue(bool value) { BoolValue = value; }
    void setBoolValue2(bool value) { BoolValue2 = value; }
    void setStringValue(const kem::core::stringw& value) { StringValue = value; }

    // The value as the property grid shows it ("50%", "auto, 200", "true",
    // the CSS text); empty for an unknown kind.
    kem::core::stringw getValueText() const;

    // Whether writeCSS writes a declaration: not for an unknown kind, nor for
    // a user CSS text that is empty or still the example.
    bool writesCss() const;

    // Whether a font size override reaches any text of element: its own
    // text, a gallery's captions or the text an element it holds may carry.
    // An image or a form field has no text the rule finds.
    static bool fontSizeReachesTextOf(const WebHierarchicalElement& element);

    // The rule part this value belongs to: "" for the element itself, "* span"
    // for a font size (text inside the element), "div.galleryimgcontainer" for
    // a font size on an image gallery. Narrow, static text.
    const char* getSubSelector() const;

    // Writes the CSS declarations of this value through the publisher, each
    // ending with "; " (external stylesheet) or " !important; " (style block,
    // where the element's own inline rules must not win). Nothing for an
    // unknown kind or a null publisher. The user's CSS text is written as
    // UTF-8 even when the page encodes characters as references: inside a
    // style block references are not decoded.
    void writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;

private:
    kem::s32 Kind = EBPVK_UNKNOWN;
    kem::s32 IntValue = 0;
    kem::s32 IntValue2 = 0;
    bool BoolValue = false;
    bool BoolValue2 = false;
    kem::core::stringw StringValue;
};
