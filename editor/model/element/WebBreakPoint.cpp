/*
 * Holds the overrides of one screen width as value children and passes them between the tree, the
 * property grid and the published CSS. In the grid form the kind names link the two directions:
 * writing names an attribute after a value's kind, and reading turns that name back into a kind
 * before it parses the text. Publishing takes two steps: collectSubSelectors finds which rules are
 * needed, then writeCSSFor fills one rule at a time. Children of other types may sit among the
 * values, so the loops check the type before they cast.
 */
#include "model/element/WebBreakPoint.h"

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "core/text/kemCssText.h"
#include "model/element/WebBreakPointAttributeValue.h"

using kem::s32;
using kem::u32;
using kem::core::stringc;
using kem::core::stringw;

namespace
{

// Null options mean the file form.
bool isPropertyGridForm(const SAttributeOptions* options)
{
    return options && options->has(SAttributeOptions::EAOF_PROPERTY_WINDOW);
}

// The kind whose name the attribute carries, or EBPVK_UNKNOWN ("Unknown" is
// no value the grid offers).
s32 kindFromAttributeName(const char* name)
{
    if (!name)
        return EBPVK_UNKNOWN;
    const stringc text(name);
    // Starts after EBPVK_UNKNOWN and ends at the last kind, so a kind added behind EBPVK_USER_CSS
    // needs this bound moved before the grid can read it.
    for (s32 kind = EBPVK_WIDTH; kind <= EBPVK_USER_CSS; ++kind)
        if (text == breakPointValueKindName(kind))
            return kind;
    return EBPVK_UNKNOWN;
}

// Reads the attribute in the shape serializeAttributes gave it, and so relies on the kind being
// set already. A width of "50%" becomes value 50 with the first flag set; sizes and positions fill
// both values and both flags.
void fillFromGridAttribute(WebBreakPointAttributeValue& value, const kem::io::IAttributes& attributes, s32 index)
{
    s32 first = 0;
    s32 second = 0;
    bool firstPercent = false;
    bool secondPercent = false;
    stringc text;
    switch (value.getKind())
    {
    case EBPVK_VISIBLE:
        value.setBoolValue(attributes.getBool(index));
        return;
    case EBPVK_USER_CSS:
        value.setStringValue(attributes.getStringW(index));
        return;
    case EBPVK_WIDTH:
        text = attributes.getString(index);
        kem::core::parseCssLength(text, first, firstPercent);
        value.setIntValue(first);
        value.setBoolValue(firstPercent);
        return;
    case EBPVK_SIZE:
    case EBPVK_POSITION:
        text = attributes.getString(index);
        kem::core::parseCssLengthPair(text, first, second, firstPercent, secondPercent);
        value.setIntValue(first);
        value.setIntValue2(second);
        value.setBoolValue(firstPercent);
        value.setBoolValue2(secondPercent);
        return;
    case EBPVK_FONT_SIZE:
    case EBPVK_MIN_HEIGHT:
        // Points and pixels only: a percent sign is dropped.
        text = attributes.getString(index);
        kem::core::parseCssLength(text, first, firstPercent);
        value.setIntValue(first);
        return;
    default:
        return;
    }
}
} // namespace

WebBreakPoint::WebBreakPoint(WebHierarchicalElement* parent, UndoManager* undo) : ElementClass(parent, undo) {}

WebBreakPoint::~WebBreakPoint() = default;

void WebBreakPoint::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    if (isPropertyGridForm(options))
    {
        // ScreenWidth is left out of this form, and reading the form leaves it unchanged.
        for (WebHierarchicalElement* child : getChildren())
        {
            if (child->getType() != WebBreakPointAttributeValue::TypeCode)
                continue;
            const auto* value = static_cast<const WebBreakPointAttributeValue*>(child);
            const char* name = breakPointValueKindName(value->getKind());
            if (value->getKind() == EBPVK_VISIBLE)
                attributes->addBool(name, value->getBoolValue());
            else
                attributes->addStringW(name, value->getValueText().c_str());
        }
    }
    else
        attributes->addInt("ScreenWidth", ScreenWidth);
    WebHierarchicalElement::serializeAttributes(attributes, options);
}

void WebBreakPoint::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    if (isPropertyGridForm(options))
    {
        // Must come before the loop, which adds its new values to this same child list.
        removeAllChildren();
        const s32 count = static_cast<s32>(attributes->getAttributeCount());
        for (s32 i = 0; i < count; ++i)
        {
            // Attributes are taken by index, so the name and the value read further down belong to
            // the same entry.
            const s32 kind = kindFromAttributeName(attributes->getAttributeName(i));
            if (kind == EBPVK_UNKNOWN)
                continue;
            auto* value = new WebBreakPointAttributeValue(this, nullptr);
            // The kind goes first because fillFromGridAttribute chooses how to parse by it.
            value->setKind(kind);
            fillFromGridAttribute(*value, *attributes, i);
            value->drop(); // this breakpoint holds it now
        }
    }
    else if (attributes->existsAttribute("ScreenWidth"))
        ScreenWidth = attributes->getInt("ScreenWidth");
    WebHierarchicalElement::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebBreakPoint::clone()
{
    // Nothing else here sets a field of the copy, so a field added to the class reaches it only
    // through the two copy calls. The copy is returned without a drop(), which leaves its first
    // reference to the caller.
    auto* copy = new WebBreakPoint();
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

s32 WebBreakPoint::getValueCount() const
{
    return countChildrenOfTypeExact(WebBreakPointAttributeValue::TypeCode);
}

WebBreakPointAttributeValue* WebBreakPoint::getValue(s32 n) const
{
    // A negative n would otherwise be counted down further and never meet the 0 test.
    if (n < 0)
        return nullptr;
    for (WebHierarchicalElement* child : getChildren())
        if (child->getType() == WebBreakPointAttributeValue::TypeCode && n-- == 0)
            return static_cast<WebBreakPointAttributeValue*>(child);
    return nullptr;
}

WebBreakPointAttributeValue* WebBreakPoint::findValueByKind(s32 kind) const
{
    for (WebHierarchicalElement* child : getChildren())
    {
        if (child->getType() != WebBreakPointAttributeValue::TypeCode)
            continue;
        auto* value = static_cast<WebBreakPointAttributeValue*>(child);
        if (value->getKind() == kind)
            return value;
    }
    return nullptr;
}

stringw WebBreakPoint::getDisplayLabel() const
{
    stringw label(kem::texts::sBreakPointDisplayTextBegin);
    label.appendNumber(ScreenWidth);
    label += u"px";
    return label;
}

void WebBreakPoint::collectSubSelectors(kem::core::array<stringc>& selectors) const
{
    for (WebHierarchicalElement* child : getChildren())
    {
        if (child->getType() != WebBreakPointAttributeValue::TypeCode)
            continue;
        const auto* value = static_cast<const WebBreakPointAttributeValue*>(child);
        // No rule that would stand empty.
        if (!value->writesCss())
            continue;
        const stringc selector(value->getSubSelector());
        // Width, Font-Size and Visible give two entries, "" and "* span": the third value shares
        // the first one's selector. Entries the caller already had in the array count as well, so
        // several breakpoints can be gathered into one list.
        if (selectors.linear_search(selector) < 0)
            selectors.push_back(selector);
    }
}

void WebBreakPoint::writeCSSFor(kem::io::IWriteFile* file, WebSitePublisher* publisher, const stringc& subSelector)
{
    for (WebHierarchicalElement* child : getChildren())
    {
        if (child->getType() != WebBreakPointAttributeValue::TypeCode)
            continue;
        auto* value = static_cast<WebBreakPointAttributeValue*>(child);
        // Compares the text, not the pointer. Values that write no CSS need no test here, as
        // writeCSS makes the same writesCss check itself. Only declarations are written; the
        // selector and braces around them are left to the caller.
        if (subSelector == value->getSubSelector())
            value->writeCSS(file, publisher);
    }
}
