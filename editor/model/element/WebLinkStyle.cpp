/*
 * Keeps a colour and an underline flag for each link state, and converts them to and from
 * attributes and into CSS rules. Loading and saving walk the states by the same index and prefix
 * table, so both use the same keys. The CSS writer follows a separate table, because there the
 * order decides which rule wins.
 */
#include "model/element/WebLinkStyle.h"

#include "core/attributes/IAttributes.h"
#include "core/text/kemCssText.h"
#include "model/output/SiteTextOutput.h"
#include "model/output/WebSitePublisher.h"

#include <charconv>
#include <string>

using kem::s32;
using kem::u32;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
// Attribute prefix of each state, in the order the attributes are written.
constexpr const char* statePrefixes[WebLinkStyle::ES_COUNT] = {"", "Hover", "Active", "Visited"};

// Ties a state to its CSS pseudo-class, which lets the rules be written in an order other than
// that of EState.
struct SRule
{
    WebLinkStyle::EState state;
    // Null for the plain rule.
    const char* pseudoClass;
};

// Hover comes last so that it wins over active while both apply.
constexpr SRule cssRules[] = {
    {WebLinkStyle::ES_NORMAL, nullptr},
    {WebLinkStyle::ES_VISITED, "visited"},
    {WebLinkStyle::ES_ACTIVE, "active"},
    {WebLinkStyle::ES_HOVER, "hover"},
};
} // namespace

WebLinkStyle::WebLinkStyle(WebHierarchicalElement* parent, UndoManager* undo) : ElementClass(parent, undo) {}

WebLinkStyle::~WebLinkStyle() = default;

const stringw& WebLinkStyle::getName() const
{
    return Name;
}

void WebLinkStyle::setName(const stringw& name)
{
    Name = name;
}

void WebLinkStyle::serializeStateAttributes(const char* prefix, u32 color, s32 flags, kem::io::IAttributes* attributes,
                                            const SAttributeOptions*)
{
    if (!attributes || !prefix)
        return;
    // The prefix "Hover" gives the keys "HoverColor" and "HoverUnderline"; reading builds them the
    // same way.
    const std::string key(prefix);
    attributes->addColor((key + "Color").c_str(), color);
    attributes->addBool((key + "Underline").c_str(), (flags & UnderlineFlag) != 0);
}

void WebLinkStyle::deserializeStateAttributes(const char* prefix, u32& color, s32& flags,
                                              kem::io::IAttributes* attributes, const SAttributeOptions*)
{
    // Leaving here keeps the caller's colour and flags; past this point both are overwritten.
    if (!attributes || !prefix)
        return;
    const std::string key(prefix);
    color = attributes->getColor((key + "Color").c_str());
    flags = attributes->getBool((key + "Underline").c_str()) ? UnderlineFlag : 0;
}

void WebLinkStyle::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("Name", Name.c_str());
    for (s32 state = 0; state < ES_COUNT; ++state)
        serializeStateAttributes(statePrefixes[state], States[state].color, States[state].flags, attributes, options);
    WebHierarchicalElement::serializeAttributes(attributes, options);
}

void WebLinkStyle::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    Name = attributes->getStringW("Name");
    for (s32 state = 0; state < ES_COUNT; ++state)
        deserializeStateAttributes(statePrefixes[state], States[state].color, States[state].flags, attributes, options);
    WebHierarchicalElement::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebLinkStyle::clone()
{
    auto* copy = new WebLinkStyle();
    copyAttributesTo(copy);
    return copy;
}

stringc WebLinkStyle::getCssClassName() const
{
    // The Id's bits as unsigned hexadecimal, as "%x" gives them.
    char digits[16];
    // to_chars writes no terminator, so the length is taken from the returned pointer. 32 bits
    // need at most 8 hexadecimal digits, so the buffer cannot run short. The cast makes a negative
    // Id well defined: -1 gives "ffffffff".
    const auto result = std::to_chars(digits, digits + sizeof(digits), static_cast<u32>(Id), 16);
    stringc name("qfd");
    name.append(digits, static_cast<u32>(result.ptr - digits));
    return name;
}

void WebLinkStyle::writeCssRules(WebSitePublisher* publisher) const
{
    if (!publisher)
        return;
    SiteTextOutput& out = publisher->text();
    const stringc className = getCssClassName();
    // The pseudo-class rules have equal specificity, so the later one wins: a visited link still
    // shows its active colour while pressed.
    for (const SRule& rule : cssRules)
    {
        const SState& state = States[rule.state];
        out.write("\t\ta.");
        out.write(className);
        if (rule.pseudoClass)
        {
            out.write(":");
            out.write(rule.pseudoClass);
        }
        out.write("{ color:");
        out.write(kem::core::colorToCSSString(state.color, true, false));
        // The "none" is written out because browsers underline links by default.
        out.write((state.flags & UnderlineFlag) ? "; text-decoration: underline" : "; text-decoration: none");
        out.write("} \n");
    }
}
