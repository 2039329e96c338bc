/*
 * Compares hyperlink records and turns them into HTML attribute text and text styling. After a
 * null check, each public function serializes the record into a fresh attribute set and works on
 * its keys, so a change to the record shows at the next call. A link style is then found by its id
 * from the root, and its own attributes are read the same way. No state is kept between calls.
 */
#include "model/WebTextSpanLinks.h"

#include "core/IAttributes.h"
#include "model/WebHierarchicalElement.h"

#include <charconv>

using kem::s32;
using kem::u32;
using kem::core::stringw;

namespace
{
constexpr s32 linkUrl = 1;
constexpr s32 linkPage = 2;
constexpr s32 linkAction = 3;
constexpr s32 linkFile = 4;

// The options are null on purpose: SPass treats that as an unlabelled pass, so choices written
// through writeChoice arrive as integers that getInt can compare.
kem::RefPtr<kem::io::IAttributes> attributesOf(WebHierarchicalElement& element)
{
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    element.serializeAttributes(attributes.get(), nullptr);
    return attributes;
}

// Goes character by character, so the ampersand of an entity just written is not escaped again,
// while text that was already escaped is escaped twice. Single quotes pass unchanged, so the
// result belongs between double quotes.
void appendAttributeEscaped(stringw& out, const stringw& value)
{
    for (u32 i = 0; i < value.size(); ++i)
    {
        switch (value[i])
        {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        default:
            out += value[i];
        }
    }
}

WebHierarchicalElement* linkStyleOf(WebHierarchicalElement& link, const kem::io::IAttributes& attributes)
{
    const s32 styleId = attributes.getInt("LinkStyleId");
    if (styleId == -1)
        return nullptr;
    WebHierarchicalElement* style = link.getRoot()->findChildById(styleId);
    // The id may be stale or belong to another type of element; both count as no style.
    return style && style->getType() == ElementType::LinkStyle ? style : nullptr;
}
} // namespace

bool hyperlinksEqual(WebHierarchicalElement* a, WebHierarchicalElement* b)
{
    if (!a || !b)
        return !a && !b;
    const auto first = attributesOf(*a);
    const auto second = attributesOf(*b);
    const s32 kind = first->getInt("HyperlinkType");
    if (kind != second->getInt("HyperlinkType") || first->getInt("LinkStyleId") != second->getInt("LinkStyleId"))
        return false;
    const auto same = [&](const char* key) { return first->getStringW(key) == second->getStringW(key); };
    const auto sameInt = [&](const char* key) { return first->getInt(key) == second->getInt(key); };
    switch (kind)
    {
    case linkUrl:
    case linkFile:
        return same("URL") && same("Target");
    case linkPage:
        return sameInt("LinkedPage") && same("Target");
    case linkAction:
        return sameInt("ActionTargetId") && sameInt("ActionType");
    default:
        // A kind outside 1 to 4 equals nothing, not even the same record, so such runs stay
        // separate.
        return false;
    }
}

stringw hyperlinkAttributeText(WebHierarchicalElement* link, WebSitePublisher*)
{
    stringw text(u"href=\"");
    if (!link)
        return text + u"\"";
    const auto attributes = attributesOf(*link);
    if (attributes->getInt("HyperlinkType") == linkUrl)
        appendAttributeEscaped(text, attributes->getStringW("URL"));
    text += u"\"";
    const stringw target = attributes->getStringW("Target");
    if (!target.empty())
    {
        text += u" target=\"";
        appendAttributeEscaped(text, target);
        text += u"\"";
    }
    if (WebHierarchicalElement* style = linkStyleOf(*link, *attributes))
    {
        // The link style's class: "qfd" and its Id in lower-case hex.
        char digits[16];
        // No terminator is written, so the loop below stops at result.ptr. The cast turns a
        // negative id into at most eight digits; id 255 gives the class qfdff.
        const auto result = std::to_chars(digits, digits + sizeof(digits), static_cast<u32>(style->getId()), 16);
        text += u" class=\"qfd";
        for (const char* d = digits; d != result.ptr; ++d)
            text += static_cast<char16_t>(*d);
        text += u"\"";
    }
    return text;
}

// On false, color and flags keep what the caller had in them.
bool linkStyleLook(WebHierarchicalElement* link, u32& color, s32& flags)
{
    if (!link)
        return false;
    const auto attributes = attributesOf(*link);
    WebHierarchicalElement* style = linkStyleOf(*link, *attributes);
    if (!style)
        return false;
    const auto styleAttributes = attributesOf(*style);
    color = styleAttributes->getColor("Color");
    flags = styleAttributes->getBool("Underline") ? 0x4 : 0;
    return true;
}
