#pragma once

#include "model/tree/ElementClass.h"
#include "model/tree/WebHierarchicalElement.h"

// A named set of link colours ("lsty") that the user defines once per project
// and assigns to hyperlinks. Lives as a direct child of the project root; a
// hyperlink names it by Id and gets its CSS class. Each of the four link
// states (normal, hover, active, visited) has a colour and an underline flag.
class WebLinkStyle : public ElementClass<WebLinkStyle, WebHierarchicalElement, ElementType::LinkStyle>
{
public:
    // The underline bit of the text style flags; the only bit kept.
    static constexpr kem::s32 UnderlineFlag = 0x4;

    enum EState : kem::s32
    {
        ES_NORMAL = 0,
        ES_HOVER = 1,
        ES_ACTIVE = 2,
        ES_VISITED = 3,
        ES_COUNT = 4,
    };

    explicit WebLinkStyle(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebLinkStyle() override;

    const kem::core::stringw& getName() const override;
    void setName(const kem::core::stringw& name) override;

    // "Name", then per state (normal, "Hover", "Active", "Visited") its
    // prefix + "Color" and prefix + "Underline", then the base attributes.
    // Reading tests nothing for presence: a missing colour reads 0, a
    // missing flag not underlined.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // A new style without parent holding this style's attributes (the Id
    // included).
    WebHierarchicalElement* clone() override;

    // One state's colour and underline under prefix + "Color" and prefix +
    // "Underline". Nothing without attributes or prefix.
    static void serializeStateAttributes(const char* prefix, kem::u32 color, kem::s32 flags,
                                         kem::io::IAttributes* attributes, const SAttributeOptions* options);
    static void deserializeStateAttributes(const char* prefix, kem::u32& color, kem::s32& flags,
                                           kem::io::IAttributes* attributes, const SAttributeOptions* options);

    // "qfd" and the Id in lower-case hexadecimal: Id 31 gives "qfd1f".
    kem::core::stringc getCssClassName() const;
    // The four rules a.<class>, a.<class>:visited, :active and :hover (hover
    // last, so it wins over active) through the publisher's text output.
    void writeCssRules(WebSitePublisher* publisher) const;

    kem::u32 getColor(EState state) const { return States[state].color; }
    kem::s32 getFlags(EState state) const { return States[state].flags; }
    bool isUnderlined(EState state) const { return (States[state].flags & UnderlineFlag) != 0; }
    void setColor(EState state, kem::u32 color) { States[state].color = color; }
    // Only the underline bit is kept.
    void setFlags(EState state, kem::s32 flags) { States[state].flags = flags & UnderlineFlag; }

private:
    struct SState
    {
        kem::u32 color;
        kem::s32 flags;
    };

    kem::core::stringw Name;
    // Indexed by EState. The hover colour's alpha is 0; CSS colours are
    // written without alpha, so it shows opaque.
    SState States[ES_COUNT] = {
        {0xffa01fcb, UnderlineFlag},
        {0x00e3b4f3, UnderlineFlag},
        {0xff8018cb, UnderlineFlag},
        {0xff800080, UnderlineFlag},
    };
};
