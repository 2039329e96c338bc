/*
 * Implements a heading of one of several levels on top of the text element, adding the level's
 * tag, starting size and font. Its central question is whether the whole content shares one look,
 * answered by getUniformTextStyle. If so, the style goes onto the heading tag itself and the spans
 * are written in a reduced way; if not, the base class writes them as ordinary text. The font,
 * indentation, box style and child output all ask that same question, so they have to keep
 * agreeing.
 */
#include "elements/basic/WebDocumentNodeHeading.h"

#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "model/output/WebSitePublisher.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebTextSpan.h"
#include "model/tree/SAttributeOptions.h"

#include <algorithm>

using kem::s32;
using kem::core::stringc;
using kem::core::stringw;
using kem::render::TextStyle;

namespace
{
// One level's type code, starting box and starting font size.
struct SHeadingPreset
{
    ElementTypeCode code;
    s32 width;
    s32 height;
    // Points, for newly typed text.
    s32 fontSize;
};

// By level, from 1.
constexpr SHeadingPreset presets[] = {
    {ElementType::Heading, 280, 50, 24},  {ElementType::Heading2, 230, 40, 18}, {ElementType::Heading3, 200, 35, 14},
    {ElementType::Heading4, 100, 30, 12}, {ElementType::Heading5, 90, 25, 10},
};

// A level out of range falls back to the lowest one, so the index stays inside the table; level 3
// reads presets[2]. MaxLevel must not exceed the number of rows.
const SHeadingPreset& presetOf(s32 level)
{
    if (level < WebDocumentNodeHeading::MinLevel || level > WebDocumentNodeHeading::MaxLevel)
        level = WebDocumentNodeHeading::MinLevel;
    return presets[level - 1];
}

// The position in the table gives the level: Heading3 sits at index 2 and yields 3. A code not in
// the table yields MinLevel.
s32 levelOfCode(ElementTypeCode code)
{
    const auto* found = std::find_if(std::begin(presets), std::end(presets),
                                     [code](const SHeadingPreset& preset) { return preset.code == code; });
    return found == std::end(presets) ? WebDocumentNodeHeading::MinLevel
                                      : static_cast<s32>(found - std::begin(presets)) + 1;
}

// An element that is not on a page, such as a fresh clone, counts as not responsive.
bool onResponsivePage(const WebHierarchicalElement& element)
{
    const WebHierarchicalElement* page = element.getPage(false);
    return page && static_cast<const Diagram*>(page)->isResponsive();
}
} // namespace

WebDocumentNodeHeading::WebDocumentNodeHeading(WebHierarchicalElement* parent, UndoManager* undo, ElementTypeCode code)
    : ElementClass(parent, undo), Level(levelOfCode(code))
{
    const SHeadingPreset& preset = presetOf(Level);
    // In the text flow the preset box is not applied. Elsewhere a level 2 heading starts at 230 by
    // 40; its 18 point font applies in both cases.
    if (onResponsivePage(*this))
        PositionType = EPT_IN_TEXT_FLOW;
    else
        Size = kem::core::dimension2di(preset.width, preset.height);
    DefaultTextStyle.size = preset.fontSize;
}

WebDocumentNodeHeading::~WebDocumentNodeHeading() = default;

stringw WebDocumentNodeHeading::getHTMLTagName() const
{
    return stringw(u"h") + stringw(Level);
}

std::optional<TextStyle> WebDocumentNodeHeading::getParagraphFont() const
{
    // A uniform heading has no paragraph: its text is the tag's font.
    if (hasChildInTextFlow() || getUniformTextStyle(nullptr, nullptr))
        return std::nullopt;
    // The browser's own size of the level: 2, 1.5, 1.17, 1 and 0.83 times
    // its 12 points (the page sets the weight back to normal).
    static constexpr s32 points[] = {24, 18, 14, 12, 10};
    // Level 2, for example, gives 12 * 1.5 = 18 points, and level 3 gives 12 * 1.17, rounded to
    // 14.
    TextStyle font;
    font.fontFamily = BrowserStandardFamily;
    font.size = points[std::clamp(Level, MinLevel, MaxLevel) - MinLevel];
    return font;
}

void WebDocumentNodeHeading::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addInt("Heading", Level);
    WebDocumentTextNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeHeading::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    // The new level is kept in a local until the comparison with the old one is done; a value
    // beyond the range becomes the nearest valid level.
    const s32 level = std::clamp(attributes->getInt("Heading"), MinLevel, MaxLevel);
    // Only the user's choice of another level brings its font size; a copy,
    // a file or an undo step keeps the size its text was typed in.
    if (level != Level && options && options->has(SAttributeOptions::EAOF_PROPERTY_WINDOW))
        DefaultTextStyle.size = presetOf(level).fontSize;
    Level = level;
    WebDocumentTextNode::deserializeAttributes(attributes, options);
    // Set after the base has read its attributes, so the height is automatic whatever was stored.
    Size.Height = -1;
}

WebHierarchicalElement* WebDocumentNodeHeading::clone()
{
    // The level given here is only a start; the copied attributes bring the real one.
    auto* copy = new WebDocumentNodeHeading(nullptr, nullptr, ElementType::Heading);
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

// Compares every text span with the first one, in look and alignment. Hyperlink records are
// skipped, while a bullet list or any other child that is not a span makes the answer false. A
// heading without spans is uniform, with a default style and the default alignment. On false
// neither output is written; either pointer may be null.
bool WebDocumentNodeHeading::getUniformTextStyle(TextStyle* style, s32* alignment) const
{
    const WebTextSpan* first = nullptr;
    s32 firstAlignment = getDefaultAlignment();
    for (WebHierarchicalElement* child : getChildren())
    {
        if (child->isOfType(ElementType::Hyperlink))
            continue;
        const WebTextSpan* span = asTextSpan(child);
        if (!span || span->getBulletListData())
            return false;
        const s32 spanAlignment = alignmentOfFlags(span->getOwnTextStyle().flags);
        if (!first)
        {
            first = span;
            firstAlignment = spanAlignment;
        }
        else if (spanAlignment != firstAlignment || !sameLook(span->getOwnTextStyle(), first->getOwnTextStyle()))
            return false;
    }
    if (style)
        *style = first ? first->getOwnTextStyle() : TextStyle();
    if (alignment)
        *alignment = firstAlignment;
    return true;
}

// A uniform heading is never indented, because its text stands directly in the tag and added white
// space would become part of its content.
bool WebDocumentNodeHeading::allowsHTMLIndentation(WebSitePublisher* publisher)
{
    return !getUniformTextStyle(nullptr, nullptr) && WebDocumentTextNode::allowsHTMLIndentation(publisher);
}

// Adds the shared text style to the base's box style when the heading is uniform; otherwise the
// base's result is returned unchanged.
stringc WebDocumentNodeHeading::writeCSSBoxStyle(WebSitePublisher* publisher, bool omitBackgroundNone)
{
    stringc css = WebDocumentTextNode::writeCSSBoxStyle(publisher, omitBackgroundNone);
    TextStyle style;
    s32 alignment = 0;
    if (!getUniformTextStyle(&style, &alignment))
        return css;
    // The alignment is put in separately, since for a heading without spans it comes from the
    // default and not from the style.
    style.setAlignment(alignment);
    // The family is the user's text: UTF-8 like all of it in the page. An
    // ampersand is all toCss leaves that a style attribute would misread.
    const stringc text = kem::core::wideToUtf8(style.toCss(true, true, true));
    // Without a publisher the text is treated as going into an attribute. There a family named
    // "A&B" becomes "A&amp;B", while an external style sheet takes the plain character.
    const bool inAttribute = !publisher || !publisher->usesExternalCss();
    for (kem::u32 i = 0; i < text.size(); ++i)
    {
        if (inAttribute && text[i] == '&')
            css.append("&amp;");
        else
            css.append(text[i]);
    }
    return css;
}

// Mixed content goes to the base class. For uniform content the tag already carries the style from
// writeCSSBoxStyle, so the spans are written directly here.
void WebDocumentNodeHeading::writeChildrenHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!publisher)
        return;
    if (!getUniformTextStyle(nullptr, nullptr))
    {
        WebDocumentTextNode::writeChildrenHTML(file, publisher);
        return;
    }
    for (WebHierarchicalElement* child : getChildren())
    {
        if (WebTextSpan* span = asTextSpan(child))
        {
            // writeSpanHTML needs a string to work with, but its content is dropped here.
            stringw unused;
            span->writeSpanHTML(unused, true, publisher, true);
        }
        // Links and other records write nothing of their own.
        else if (child->isOfType(ElementType::DocumentNode))
            child->writeHTML(file, publisher);
    }
}
