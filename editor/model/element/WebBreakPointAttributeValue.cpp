/*
 * Keeps one override as a kind plus two numbers, two flags and a text, and turns it into stored
 * attributes, grid text or CSS. The kind decides which of those fields are read, so the
 * conversions switch on it. Before CSS is written, writesCss tells whether there is anything to
 * write and getSubSelector tells which rule it belongs in. The latter looks up the tree, so a
 * value must hang below its page element for the answer to fit that element.
 */
#include "model/element/WebBreakPointAttributeValue.h"

#include "core/attributes/IAttributes.h"
#include "core/text/kemCssText.h"
#include "core/text/kemHtmlText.h"
#include "model/element/BoxBounds.h"
#include "model/output/WebSitePublisher.h"

using kem::s32;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
// Indexed by BreakPointValueKind, so the order must follow the enum. The names also serve as
// attribute names when a breakpoint is read from the grid, so changing one changes what that
// reading recognises.
constexpr const char* kindNames[] = {"Unknown",  "Width",     "Visible",    "Size",
                                     "Position", "Font-Size", "Min-Height", "User defined CSS"};
constexpr s32 kindNameCount = static_cast<s32>(sizeof(kindNames) / sizeof(kindNames[0]));

// The generated CSS is narrow text; numbers never follow the locale.
stringc number(s32 value)
{
    return stringc(value);
}

stringc lengthText(s32 value, bool percent)
{
    stringc text = number(value);
    text.append(percent ? "%" : "px");
    return text;
}

stringc lengthOrAutoText(s32 value, bool percent)
{
    // The flag does not matter for -1: it gives "auto" with or without percent, while 50 gives
    // "50%" or "50px". Only sizes go through here; for a position -1 is an ordinary offset,
    // "left:-1px".
    return value == -1 ? stringc("auto") : lengthText(value, percent);
}
} // namespace

const char* breakPointValueKindName(s32 kind)
{
    // Checked at both ends because the kind may come straight from a file.
    return kind >= 0 && kind < kindNameCount ? kindNames[kind] : "?";
}

WebBreakPointAttributeValue::WebBreakPointAttributeValue(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
}

WebBreakPointAttributeValue::~WebBreakPointAttributeValue() = default;

void WebBreakPointAttributeValue::serializeAttributes(kem::io::IAttributes* attributes,
                                                      const SAttributeOptions* options)
{
    if (!attributes)
        return;
    // All six fields are written whatever the kind, so those the kind does not use survive saving
    // and loading too.
    attributes->addInt("t", Kind);
    attributes->addInt("i", IntValue);
    attributes->addInt("i2", IntValue2);
    attributes->addBool("b", BoolValue);
    attributes->addBool("b2", BoolValue2);
    attributes->addStringW("s", StringValue.c_str());
    WebHierarchicalElement::serializeAttributes(attributes, options);
}

void WebBreakPointAttributeValue::deserializeAttributes(kem::io::IAttributes* attributes,
                                                        const SAttributeOptions* options)
{
    if (!attributes)
        return;
    // Read before the numbers are clamped, since the kind selects the range. A kind outside the
    // enum is kept as read; it then shows an empty text and writes no CSS.
    Kind = attributes->getInt("t");
    IntValue = attributes->getInt("i");
    IntValue2 = attributes->getInt("i2");
    // A breakpoint's box values stand in for the element's own, with their
    // range.
    if (Kind == EBPVK_SIZE)
    {
        IntValue = boxbounds::clampSize(IntValue);
        IntValue2 = boxbounds::clampSize(IntValue2);
    }
    else if (Kind == EBPVK_WIDTH || Kind == EBPVK_MIN_HEIGHT)
        IntValue = boxbounds::clampSize(IntValue);
    else if (Kind == EBPVK_POSITION)
    {
        IntValue = boxbounds::clampPosition(IntValue);
        IntValue2 = boxbounds::clampPosition(IntValue2);
    }
    BoolValue = attributes->getBool("b");
    BoolValue2 = attributes->getBool("b2");
    StringValue = attributes->getStringW("s");
    WebHierarchicalElement::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebBreakPointAttributeValue::clone()
{
    // As the fields are not set here one by one, a new field must be covered by the attributes or
    // by copyInternalsTo to reach the copy.
    auto* copy = new WebBreakPointAttributeValue();
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

stringw WebBreakPointAttributeValue::getValueText() const
{
    // The counterpart of the grid reading in WebBreakPoint: lengths carry their unit flag into the
    // text so that it can be parsed back. Font size and minimum height pass false because their
    // kinds have no percent form.
    switch (Kind)
    {
    case EBPVK_WIDTH:
        return stringw(kem::core::cssLengthToText(IntValue, BoolValue));
    case EBPVK_VISIBLE:
        return stringw(BoolValue ? u"true" : u"false");
    case EBPVK_SIZE:
    case EBPVK_POSITION:
        return stringw(kem::core::cssLengthPairToText(IntValue, IntValue2, BoolValue, BoolValue2));
    case EBPVK_FONT_SIZE:
    case EBPVK_MIN_HEIGHT:
        return stringw(kem::core::cssLengthToText(IntValue, false));
    case EBPVK_USER_CSS:
        return StringValue;
    default:
        return stringw();
    }
}

bool WebBreakPointAttributeValue::writesCss() const
{
    // The range test relies on EBPVK_WIDTH and EBPVK_USER_CSS being the first and last real kinds.
    if (Kind < EBPVK_WIDTH || Kind > EBPVK_USER_CSS)
        return false;
    if (Kind != EBPVK_USER_CSS)
        return true;
    // A copy is trimmed, so spaces around the example do not make it count as the user's own CSS,
    // and the stored text keeps its spacing.
    stringw css(StringValue);
    css.trim();
    return !css.empty() && css != stringw(userCssExample);
}

bool WebBreakPointAttributeValue::fontSizeReachesTextOf(const WebHierarchicalElement& element)
{
    // Goes with getSubSelector: galleries are matched by their caption container, the others by
    // the spans inside them. An element that accepts a text element as a child counts even while
    // it holds none.
    return element.isOfType(ElementType::TextNode) || element.isOfType(ElementType::ImageGallery) ||
           element.acceptsDraggedChild(ElementType::TextNode);
}

const char* WebBreakPointAttributeValue::getSubSelector() const
{
    if (Kind != EBPVK_FONT_SIZE)
        return "";
    // The gallery's captions sit in its image containers; elsewhere the font
    // size must reach the text spans, which carry their own sizes.
    const WebHierarchicalElement* owner = findAncestorOfType(ElementType::DocumentNode);
    // Without such an ancestor, as for a value not yet placed in a tree, the general selector is
    // used.
    return owner && owner->isOfType(ElementType::ImageGallery) ? "div.galleryimgcontainer" : "* span";
}

void WebBreakPointAttributeValue::writeCSS(kem::io::IWriteFile* /*file*/, WebSitePublisher* publisher)
{
    // The same test collectSubSelectors uses, so a selector gathered there has at least one value
    // that writes something.
    if (!publisher || !writesCss())
        return;
    // Inside the page's style block the rules compete with the elements'
    // inline styles, which only !important overrides.
    const char* separator = publisher->usesExternalCss() ? "; " : " !important; ";
    stringc css;
    switch (Kind)
    {
    case EBPVK_WIDTH:
        css = "width:";
        css += lengthText(IntValue, BoolValue);
        css += separator;
        break;
    case EBPVK_VISIBLE:
        css = "display:";
        // Shown is written out as well instead of being left to the default, so the value can
        // bring back an element that another rule hides.
        css += BoolValue ? "inline-block" : "none";
        css += separator;
        break;
    // Values -1 and 200 without percent give "width:auto; height:200px; " in an external
    // stylesheet; in the style block each of the two carries its own !important.
    case EBPVK_SIZE:
        css = "width:";
        css += lengthOrAutoText(IntValue, BoolValue);
        css += separator;
        css += "height:";
        css += lengthOrAutoText(IntValue2, BoolValue2);
        css += separator;
        break;
    case EBPVK_POSITION:
        css = "left:";
        css += lengthText(IntValue, BoolValue);
        css += separator;
        css += "top:";
        css += lengthText(IntValue2, BoolValue2);
        css += separator;
        break;
    case EBPVK_FONT_SIZE:
        css = "font-size:";
        css += number(IntValue);
        // Points here but pixels for the minimum height, and the percent flag is not looked at for
        // either.
        css += "pt";
        css += separator;
        break;
    case EBPVK_MIN_HEIGHT:
        css = "min-height:";
        css += number(IntValue);
        css += "px";
        css += separator;
        break;
    case EBPVK_USER_CSS:
        // Raw: character references mean nothing inside CSS, so the user's
        // text must arrive as UTF-8 even when the page encodes characters.
        // Its "<" is written as CSS's own escape, as for an element's CSS:
        // inside the page's <style> it could otherwise close the style or
        // open PHP on a .php page.
        publisher->write(kem::core::withLessThanWrittenAs(StringValue, u"\\3C "), true);
        // Leaves before the shared write below: the text has gone out already, with the user's own
        // semicolons and no separator added.
        return;
    default:
        return;
    }
    // One write for the whole value, so both halves of a size or position go out together.
    publisher->write(css);
}
