#pragma once

#include "core/text/kemString.h"
#include "model/element/WebDocumentNode.h"

#include <initializer_list>

namespace kem::io
{
class IAttributes;
} // namespace kem::io

namespace kem::render
{
class TextStyle;
} // namespace kem::render

// Base of the page elements that publish as one HTML form control ("wbfe";
// never built by the factory): the control's Name, the pieces every field
// writes around its own markup (the user's HTML before it, its style, its id,
// the user's extra attributes) and the frame of its drawing. A new field is
// named after its kind with the smallest number no field of any kind under
// the same root carries (Button1, CheckBox2).
class WebDocumentNodeWebFormElement
    : public ElementClass<WebDocumentNodeWebFormElement, WebDocumentNode, ElementType::WebFormElement>
{
public:
    using ElementClass::ElementClass;

    const kem::core::stringw& getName() const override { return Name; }
    // No undo record.
    void setName(const kem::core::stringw& name) override { Name = name; }
    bool supportsFillPositionTypes() const override { return false; }
    // The frame every field draws in: only in its own layer, nothing outside
    // the visible area, the base's box, drawContent, then the children.
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;

protected:
    // Names this field of kind `ownCode` with its kind's display name and the
    // smallest free number; the constructors of the kinds call it.
    void giveDefaultName(ElementTypeCode ownCode);
    // The field's own likeness of the browser's control inside rect.
    virtual void drawContent(kem::render::WebRenderer& renderer, const kem::core::recti& rect) = 0;

    // "Name" and then the page-element base's keys.
    void serializeNameAndBase(kem::io::IAttributes* attributes, const SAttributeOptions* options);
    void deserializeNameAndBase(kem::io::IAttributes* attributes, const SAttributeOptions* options);

    // The user's HTML before the control, when there is any.
    void writeBefore(WebSitePublisher& publisher);
    // The style attribute (or rule): position and size; with `background`
    // the box's background, border and shadow (an invisible background as
    // "background:none; " unless omitBackgroundNone); the font when given;
    // the field's own declarations when given; the user's CSS.
    void writeStyle(WebSitePublisher& publisher, bool background, bool omitBackgroundNone,
                    const kem::render::TextStyle* font, const char* own = nullptr);
    // ` id="..."`, the user's extra attributes and closing (the end of the
    // tag).
    void writeTagEnd(WebSitePublisher& publisher, const char* closing);
    // One attribute of a control's start tag: `name="value" `.
    struct SControlAttribute
    {
        const char* name;
        const kem::core::stringw& value;
    };
    // The start of a control's tag: opener (`<select`, `<input type="date"`),
    // ` name="..." ` with the field's Name, the attributes in their order
    // and, when not enabled, `disabled="disabled" `.
    void writeControlStart(WebSitePublisher& publisher, const char* opener,
                           std::initializer_list<SControlAttribute> attributes, bool enabled);
    // User text inside a double-quoted attribute value.
    static void writeAttributeText(WebSitePublisher& publisher, const kem::core::stringw& text);

    // The toolkit's control of that kind over area, clipped to the field's
    // rect: some themes draw a control larger than asked.
    static void drawNativeControlIn(kem::render::WebRenderer& renderer, const kem::core::recti& rect,
                                    const kem::core::recti& area, kem::s32 kind);
    // Text in the field's font, left at x, centred in rect's height, clipped
    // to rect.
    static void drawLineOfText(kem::render::WebRenderer& renderer, const kem::core::recti& rect, kem::s32 x,
                               const kem::render::TextStyle& style, const kem::core::stringw& text);

    kem::core::stringw Name;
};
