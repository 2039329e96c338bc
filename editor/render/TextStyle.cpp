/*
 * Carries a text style to and from attributes, and to CSS, and also reads two older text forms of
 * it. Attributes are read through a per-thread set of ready-made keys but written under names
 * built on the spot, so both sides must spell the names alike. The older forms are cut into fields
 * by small helpers, and their numbers are narrowed to ASCII before parsing. Family names are
 * stripped of unsuitable characters only when CSS is made from them, so the stored list stays as
 * it was given.
 */
#include "render/TextStyle.h"

#include "core/attributes/IAttributes.h"
#include "core/PixelRounding.h"
#include "core/text/kemCssText.h"
#include "core/text/kemParseFloat.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace kem::render
{
using kem::core::stringc;
using kem::core::stringw;

namespace
{
// Used by toCss when the family list is empty or nothing is left of it after stripping; it is
// never stored in the style.
const char16_t* const DefaultFamilyCss = u"Arial, Helvetica, sans-serif";

// The attribute names of a style.
enum EKey
{
    // The order must match keyNames: one value indexes the name, the prefixed text and the
    // finished key.
    EK_FONT_NAME,
    EK_FONT_FLAGS,
    EK_FONT_BOLD,
    EK_FONT_ITALIC,
    EK_FONT_UNDERLINE,
    EK_FONT_SIZE,
    EK_FONT_COLOR,
    EK_LINE_HEIGHT,
    EK_SHADOW_DATA,
    EK_SHADOW_COLOR,
    EK_COUNT
};
constexpr const char16_t* keyNames[EK_COUNT] = {u"FontName",      u"FontFlags",  u"FontBold",  u"FontItalic",
                                                u"FontUnderline", u"FontSize",   u"FontColor", u"LineHeight",
                                                u"ShadowData",    u"ShadowColor"};

// The style's keys under one prefix, measured and hashed once: a project
// being loaded reads them for every run of text, all under one prefix.
struct SStyleKeys
{
    stringw prefix;
    // The prefixed names the keys point into; never moved once made.
    std::array<stringc, EK_COUNT> names;
    // Filled in EKey order, which of() relies on; empty until the thread's first request.
    std::vector<kem::io::AttributeKey> keys;

    const kem::io::AttributeKey& of(EKey key) const { return keys[key]; }
};

// The reference leads to a single record per thread, which the next call with a different prefix
// refills. Finish with it before asking for another prefix.
const SStyleKeys& styleKeysFor(const stringw& prefix)
{
    thread_local SStyleKeys made;
    // A fresh record has an empty prefix, so comparing prefixes alone would take it for finished
    // when the empty prefix is asked for.
    if (!made.keys.empty() && made.prefix == prefix)
        return made;
    made.prefix = prefix;
    // The old keys must go before the loop replaces the names they point into.
    made.keys.clear();
    for (u32 key = 0; key < EK_COUNT; ++key)
    {
        made.names[key] = makePrefixedAttributeName(prefix, keyNames[key]);
        made.keys.push_back(kem::io::AttributeKey::of(made.names[key].c_str()));
    }
    return made;
}

// Characters that could end a font-family value early, close the style
// block or the HTML style attribute.
bool isUnsafeInFamily(char16_t c)
{
    return c == u'"' || c == u';' || c == u'<' || c == u'>' || c == u'{' || c == u'}';
}

// With alsoQuotesAndEscapes the single quote and backslash go too, for callers that add quotes of
// their own; without it, quotes already in the list survive.
stringw withoutUnsafeFamilyChars(const stringw& text, bool alsoQuotesAndEscapes)
{
    stringw result;
    for (u32 i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        if (isUnsafeInFamily(c) || (alsoQuotesAndEscapes && (c == u'\'' || c == u'\\')))
            continue;
        result.append(c);
    }
    return result;
}

// Non-ASCII units become '?' so that narrowing never turns a letter into a
// digit by its low byte.
stringc narrowAscii(const stringw& text)
{
    // For example U+0131 has the low byte 0x31, which plain narrowing would read as the digit 1.
    stringc result;
    for (u32 i = 0; i < text.size(); ++i)
        result.append(text[i] < 0x80 ? static_cast<char>(text[i]) : '?');
    return result;
}

// The fraction is cut off, not rounded: "12.7" gives 12. The value starts at 0 in case the parser
// stores nothing.
s32 readDecimal(const stringw& text)
{
    const stringc narrow = narrowAscii(text);
    f32 value = 0;
    kem::core::parseFloat(narrow.c_str(), value);
    return kem::core::truncateToInt(value);
}

// The text after key up to the next ';' (or the end); false when key is absent.
bool findCssValue(const stringw& text, const char* key, stringw& value)
{
    // The first occurrence counts. In "font-size:12pt; color:255;" the key "font-size:" is found
    // at 0 and is 10 units long, the next ';' is at 14, and the value is "12pt".
    const s32 at = text.find(key);
    if (at < 0)
        return false;
    u32 keyLength = 0;
    while (key[keyLength])
        ++keyLength;
    const s32 start = at + static_cast<s32>(keyLength);
    s32 end = text.findNext(u';', static_cast<u32>(start));
    if (end < 0)
        end = static_cast<s32>(text.size());
    value = text.subString(start, end - start);
    return true;
}

void appendNarrow(stringw& target, const stringc& text)
{
    target.append(stringw(text));
}

// Clears the bit as well as setting it, so a field that reads "off" overrides what the flags held
// before.
void setFlag(s32& flags, s32 flag, bool on)
{
    if (on)
        flags |= flag;
    else
        flags &= ~flag;
}
} // namespace

void TextStyle::setAlignment(s32 alignmentFlag)
{
    // For example flags 0x41 (Italic, AlignLeft) with AlignRight become 0x81: the old alignment
    // goes, Italic stays. Bits of the argument outside the mask are ignored.
    flags = (flags & ~AlignmentMask) | (alignmentFlag & AlignmentMask);
}

void TextStyle::serializeAttributes(const stringw& prefix, kem::io::IAttributes* out, s32 optionFlags) const
{
    if (!out)
        return;
    auto key = [&prefix](const char16_t* name) { return makePrefixedAttributeName(prefix, name); };
    out->addStringW(key(u"FontName").c_str(), fontFamily.c_str());
    // The property-window form leaves out FontFlags, which makes deserializeAttributes fall back
    // to the three separate booleans. Line height and shadow are not written either, so reading
    // this form keeps those fields.
    if (optionFlags & PropertyGridOption)
    {
        out->addBool(key(u"FontBold").c_str(), (flags & Bold) != 0);
        out->addBool(key(u"FontItalic").c_str(), (flags & Italic) != 0);
        out->addBool(key(u"FontUnderline").c_str(), (flags & Underline) != 0);
        out->addInt(key(u"FontSize").c_str(), size);
        out->addColor(key(u"FontColor").c_str(), color);
        return;
    }
    out->addInt(key(u"FontFlags").c_str(), flags);
    out->addInt(key(u"FontSize").c_str(), size);
    out->addColor(key(u"FontColor").c_str(), color);
    out->addFloat(key(u"LineHeight").c_str(), lineHeight);
    out->addInt(key(u"ShadowData").c_str(), shadowData);
    out->addColor(key(u"ShadowColor").c_str(), shadowColor);
}

void TextStyle::deserializeAttributes(const stringw& prefix, const kem::io::IAttributes* in)
{
    if (!in)
        return;
    const SStyleKeys& keys = styleKeysFor(prefix);
    if (const s32 at = in->indexOf(keys.of(EK_FONT_NAME)); at >= 0)
        fontFamily = in->getStringW(at);

    // A file holds the flags whole; the property window holds the three it
    // shows one by one, which count only without them.
    if (const s32 at = in->indexOf(keys.of(EK_FONT_FLAGS)); at >= 0)
    {
        flags = in->getInt(at);
    }
    else
    {
        // Starting from 0 means an absent boolean counts as off, and that alignment, line-through
        // and blink bits do not outlive this form.
        flags = 0;
        struct SFlagKey
        {
            EKey key;
            s32 flag;
        };
        static const SFlagKey flagKeys[] = {
            {EK_FONT_BOLD, Bold}, {EK_FONT_ITALIC, Italic}, {EK_FONT_UNDERLINE, Underline}};
        for (const SFlagKey& flagKey : flagKeys)
            if (const s32 at = in->indexOf(keys.of(flagKey.key)); at >= 0)
                setFlag(flags, flagKey.flag, in->getBool(at));
    }

    if (const s32 at = in->indexOf(keys.of(EK_FONT_SIZE)); at >= 0)
        size = in->getInt(at);
    if (const s32 at = in->indexOf(keys.of(EK_FONT_COLOR)); at >= 0)
        color = in->getColor(at);
    if (const s32 at = in->indexOf(keys.of(EK_LINE_HEIGHT)); at >= 0)
        lineHeight = in->getFloat(at);
    if (const s32 at = in->indexOf(keys.of(EK_SHADOW_DATA)); at >= 0)
        shadowData = in->getInt(at);
    if (const s32 at = in->indexOf(keys.of(EK_SHADOW_COLOR)); at >= 0)
        shadowColor = in->getColor(at);
}

stringw TextStyle::toCss(bool withLineHeight, bool withTextAlign, bool fontListAsCss, bool withColor) const
{
    stringw family;
    // Either way the family can come out empty, even from a list that was not, when it held only
    // blanks and stripped characters; the default then takes its place below.
    if (!fontFamily.empty())
        family = fontListAsCss ? cssFontFamilyList(fontFamily) : withoutUnsafeFamilyChars(fontFamily, false).trim();

    // Room for every declaration at once: the string grows exactly, and a
    // published page asks for this text for each of its runs. The room left
    // over is given back at the end, as engine strings keep none.
    stringw css;
    css.reallocate(256 + family.size());
    css += u"font-size:";
    css += stringw(size);
    css += u"pt; ";
    css += u"font-family:";
    css += family.empty() ? stringw(DefaultFamilyCss) : family;
    css += u"; ";

    if (withColor)
    {
        css += u"color:";
        appendNarrow(css, kem::core::colorToCSSString(color, true, false));
        css += u"; ";
    }

    if (withTextAlign)
    {
        css += u"text-align:";
        // The first matching bit wins if several are set; AlignLeft and no alignment bit at all
        // both end in left.
        if (flags & AlignRight)
            css += u"right; ";
        else if (flags & AlignCenter)
            css += u"center; ";
        else if (flags & Justify)
            css += u"justify; ";
        else
            css += u"left; ";
    }
    if (flags & Italic)
        css += u"font-style:italic; ";
    if (flags & Bold)
        css += u"font-weight:bold; ";
    // One declaration at most, because a later text-decoration would replace an earlier one in
    // CSS: underline wins over line-through, and line-through over blink.
    if (flags & Underline)
        css += u"text-decoration:underline; ";
    else if (flags & LineThrough)
        css += u"text-decoration:line-through; ";
    else if (flags & Blink)
        css += u"text-decoration:blink; ";

    // A factor within a millionth of 1 counts as normal and is left out, as are infinities and
    // NaN, which CSS could not read as a number.
    if (withLineHeight && std::isfinite(lineHeight) && std::fabs(lineHeight - 1.0f) > 0.000001f)
    {
        css += u"line-height: ";
        appendNarrow(css, kem::core::floatToTrimmedText(lineHeight));
        css += u"; ";
    }

    if (shadowData & 0xff)
    {
        // The casts to s8 restore the sign: shadowData 0x03FE0201 is enabled (byte 0 is 1) and
        // gives offsets 2px and -2px with blur 3px.
        const s32 offsetX = static_cast<s8>((shadowData >> 8) & 0xff);
        const s32 offsetY = static_cast<s8>((shadowData >> 16) & 0xff);
        const s32 blur = static_cast<s8>((shadowData >> 24) & 0xff);
        css += u"text-shadow: ";
        css += stringw(offsetX);
        css += u"px ";
        css += stringw(offsetY);
        css += u"px ";
        css += stringw(blur);
        css += u"px ";
        appendNarrow(css, kem::core::colorToCSSString(shadowColor, true, true));
        css += u"; ";
    }
    css.reallocate(css.size() + 1);
    return css;
}

void TextStyle::fromCss(const stringw& text)
{
    // Line height and shadow are not part of this text and keep their values. The colour falls
    // back to opaque white here, not to the black a new style has.
    size = 12;
    flags = 0;
    fontFamily = stringw();
    color = 0xffffffff;

    stringw value;
    if (findCssValue(text, "font-size:", value))
    {
        // A missing number, zero or a negative size gives 12 points.
        size = readDecimal(value);
        if (size < 1)
            size = 12;
    }
    if (findCssValue(text, "font-family:", value))
        fontFamily = value;
    // An f32 holds whole numbers up to 2^24 exactly, so a 24-bit colour survives readDecimal:
    // 16711680 becomes 0xffff0000. The alpha byte is always forced to 255.
    if (findCssValue(text, "color:", value))
        color = static_cast<u32>(readDecimal(value)) | 0xff000000u;

    // These match only the exact spelling, with no blank after the colon and with the closing ';'.
    if (text.find("font-style:italic;") >= 0)
        flags |= Italic;
    if (text.find("font-weight:bold;") >= 0)
        flags |= Bold;
    if (text.find("text-decoration:underline;") >= 0)
        flags |= Underline;
}

bool TextStyle::fromDescription(const stringw& text)
{
    if (text.empty() || text.findFirst(u';') < 0)
        return false;

    // Each call takes the field at pos up to its ';' (or, when last, to the
    // end); false when a needed ';' is missing.
    u32 pos = 0;
    auto nextField = [&text, &pos](stringw& field, bool last)
    {
        // "12;x;Arial;Italic;Bold;Underlined" yields its six fields in turn, pos moving just past
        // each ';'. The last field may end at the end of the text and may be empty.
        const s32 separator = text.findNext(u';', pos);
        if (separator < 0 && !last)
            return false;
        const u32 end = separator < 0 ? text.size() : static_cast<u32>(separator);
        field = text.subString(static_cast<s32>(pos), static_cast<s32>(end - pos));
        field.trim();
        pos = end + 1;
        return true;
    };

    stringw field;
    if (!nextField(field, false))
        return false;
    size = readDecimal(field);
    if (!nextField(field, false))
        return false;
    // This overwrites the second field, which is read only to step over it.
    if (!nextField(field, false))
        return false;
    fontFamily = field;
    if (!nextField(field, false))
        return false;
    // Any other word clears the bit, and bits other than these three keep their values.
    setFlag(flags, Italic, field == u"Italic");
    if (!nextField(field, false))
        return false;
    setFlag(flags, Bold, field == u"Bold");
    nextField(field, true);
    setFlag(flags, Underline, field == u"Underlined");
    return true;
}

bool TextStyle::operator==(const TextStyle& other) const
{
    return fontFamily == other.fontFamily && flags == other.flags && size == other.size &&
           lineHeight == other.lineHeight && color == other.color && shadowColor == other.shadowColor &&
           shadowData == other.shadowData;
}

stringw cssFontFamilyList(const stringw& familyList)
{
    stringw result;
    u32 start = 0;
    const u32 length = familyList.size();
    // The bound includes length so that the empty piece after a final comma is visited and
    // skipped; start then passes length and the loop ends.
    while (start <= length)
    {
        s32 comma = familyList.findNext(u',', start);
        const u32 end = comma < 0 ? length : static_cast<u32>(comma);
        // Quotes around a name are removed here and put back below only where a blank needs them:
        // "Times New Roman,,serif" becomes 'Times New Roman', serif.
        stringw piece = withoutUnsafeFamilyChars(
            familyList.subString(static_cast<s32>(start), static_cast<s32>(end - start)), true);
        // Trimmed after stripping, since removing quotes can bare blanks that stood inside them.
        piece.trim();
        if (!piece.empty())
        {
            if (!result.empty())
                result += u", ";
            if (piece.findFirst(u' ') >= 0)
            {
                result += u'\'';
                result += piece;
                result += u'\'';
            }
            else
                result += piece;
        }
        start = end + 1;
    }
    return result;
}

stringw getFirstFontFamily(const stringw& familyList)
{
    // A list that begins with a comma gives an empty name.
    const s32 comma = familyList.findFirst(u',');
    if (comma < 0)
        return familyList;
    return familyList.subString(0, comma);
}

stringc makePrefixedAttributeName(const stringw& prefix, const char16_t* name)
{
    // Made in one piece: elements read their styles by these keys, many per
    // element of a project being loaded. Each unit keeps its low byte, as
    // the narrow string's conversion does.
    u32 prefixLength = 0;
    // The prefix counts only up to its first zero unit, so the key never holds a zero in its
    // middle.
    while (prefixLength < prefix.size() && prefix[prefixLength])
        ++prefixLength;
    u32 nameLength = 0;
    if (name)
        while (name[nameLength])
            ++nameLength;
    // The lengths are counted first because the string is made at its final size; the two loops
    // then fill exactly that many units.
    return stringc::filledBy(prefixLength + nameLength,
                             [&](char* units)
                             {
                                 for (u32 i = 0; i < prefixLength; ++i)
                                     units[i] = static_cast<char>(prefix[i] & 0xFF);
                                 for (u32 i = 0; i < nameLength; ++i)
                                     units[prefixLength + i] = static_cast<char>(name[i] & 0xFF);
                             });
}
} // namespace kem::render
