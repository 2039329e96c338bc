#include "model/richtext/WebTextSpan.h"

#include "core/attributes/IAttributes.h"
#include "model/element/WebLinkStyle.h"
#include "model/output/WebSitePublisher.h"
#include "model/page/IWebPage.h"
#include "model/richtext/SpacesKeptInBrowser.h"
#include "model/richtext/WebBulletListData.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/tree/ScopedAttributeChange.h"
#include "model/tree/UndoManager.h"
#include "render/WebRenderer.h"

#include <cstdint>
#include <cstring>

using kem::s32;
using kem::u32;
using kem::core::stringw;
using kem::render::TextStyle;

namespace
{
const stringw& stylePrefix()
{
    static const stringw prefix(u"fnt_");
    return prefix;
}

bool startsWithSpace(const stringw& text)
{
    return !text.empty() && text[0] == u' ';
}

bool endsWithSpace(const stringw& text)
{
    return !text.empty() && text.lastChar() == u' ';
}
} // namespace

bool isRunTextCharacter(char16_t ch)
{
    // DEL and the C1 controls are control characters to HTML too.
    // Bitwise, not short-circuit: no branches, so a loop over a text
    // vectorises.
    return ((ch >= 0x20) & ((ch < 0x7F) | (ch > 0x9F))) | (ch == u'\t') | (ch == u'\n');
}

namespace
{
// Whether the four UTF-16 units packed in word (any byte order: only whole
// lanes are compared) are all printable ASCII, ' ' to '~', tested without a
// branch per unit.
bool allPrintableAscii(std::uint64_t word)
{
    constexpr std::uint64_t lanes = 0x0001000100010001u;
    constexpr std::uint64_t highBits = 0x8000800080008000u;
    const std::uint64_t below = (word - 0x20 * lanes) & ~word & highBits;
    const std::uint64_t above = ((word + (0x7FFF - 0x7E) * lanes) | word) & highBits;
    return (below | above) == 0;
}
} // namespace

stringw withoutControlCharacters(stringw text)
{
    const char16_t* units = text.c_str();
    const u32 size = text.size();
    u32 i = 0;
    // Eight units a step first while they are all plain: runs are mostly
    // long plain texts.
    for (; i + 8 <= size; i += 8)
    {
        std::uint64_t words[2];
        std::memcpy(words, units + i, sizeof(words));
        if (!allPrintableAscii(words[0]) || !allPrintableAscii(words[1]))
            break;
    }
    // Nearly every text has none: a project being loaded passes every run
    // through here, so the units are tested four at a time while they are
    // plain ASCII, one by one where they are not, and the text is kept
    // without a copy.
    while (i < size)
    {
        if (i + 4 <= size)
        {
            std::uint64_t word = 0;
            std::memcpy(&word, units + i, sizeof(word));
            if (allPrintableAscii(word))
            {
                i += 4;
                continue;
            }
        }
        if (!isRunTextCharacter(units[i]))
            break;
        ++i;
    }
    if (i == size)
        return text;
    stringw kept = text.subString(0, static_cast<s32>(i));
    for (; i < text.size(); ++i)
        if (isRunTextCharacter(text[i]))
            kept.append(text[i]);
    return kept;
}

bool sameLook(const TextStyle& a, const TextStyle& b)
{
    const kem::f64 lineHeightDifference = static_cast<kem::f64>(a.lineHeight) - static_cast<kem::f64>(b.lineHeight);
    return a.flags == b.flags && a.size == b.size && a.color == b.color && a.fontFamily == b.fontFamily &&
           a.shadowColor == b.shadowColor && a.shadowData == b.shadowData && lineHeightDifference <= 1e-6 &&
           lineHeightDifference >= -1e-6;
}

bool WebTextSpan::SMeasurement::isOf(const stringw& text, const TextStyle& style,
                                     const kem::render::WebRenderer* by) const
{
    return valid && rendererSerial == (by ? by->getMeasuringSerial() : 0) && units->text == text &&
           sameLook(this->style, style);
}

WebTextSpan* asTextSpan(WebHierarchicalElement* child)
{
    return child && child->getType() == ElementType::TextSpan ? static_cast<WebTextSpan*>(child) : nullptr;
}

const WebTextSpan* asTextSpan(const WebHierarchicalElement* child)
{
    return child && child->getType() == ElementType::TextSpan ? static_cast<const WebTextSpan*>(child) : nullptr;
}

WebTextSpan::WebTextSpan(WebHierarchicalElement* parent, UndoManager* undo) : ElementClass(parent, undo) {}

WebTextSpan::~WebTextSpan() = default;

stringw WebTextSpan::writeHTML(kem::io::IWriteFile*, WebSitePublisher* publisher)
{
    stringw out;
    writeSpanHTML(out, true, publisher, false);
    return out;
}

void WebTextSpan::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    Style.serializeAttributes(stylePrefix(), attributes, options ? options->flags : 0);
    attributes->addStringW("text", Text.c_str(), Text.size());
    WebHierarchicalElement::serializeAttributes(attributes, options);
}

void WebTextSpan::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    Style.deserializeAttributes(stylePrefix(), attributes);
    // A file or a clipboard copy may come from a time when control
    // characters could enter a run.
    if (const kem::s32 text = attributes->indexOf("text"); text >= 0)
        Text = withoutControlCharacters(attributes->getStringW(text));
    WebHierarchicalElement::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebTextSpan::clone()
{
    auto* copy = new WebTextSpan();
    copyAttributesTo(copy);
    return copy;
}

bool WebTextSpan::getUsedFontFamily(stringw& family) const
{
    if (Text.empty())
        return false;
    family = Style.fontFamily;
    return true;
}

void WebTextSpan::setText(const stringw& text, UndoManager* undo)
{
    if (undo)
        undo->addStringChange(UndoManager::EUK_STRING, this, Text, text, &Text);
    Text = text;
}

const TextStyle& WebTextSpan::getTextStyle(bool effective)
{
    if (!effective || !hyperlinkOf(this))
        return Style;
    TextStyle& effectiveStyle = shownState().effectiveStyle;
    effectiveStyle = getEffectiveTextStyle();
    return effectiveStyle;
}

TextStyle WebTextSpan::getEffectiveTextStyle() const
{
    TextStyle effective = Style;
    const WebHyperlinkData* link = hyperlinkOf(this);
    if (!link)
        return effective;
    if (const WebLinkStyle* linkStyle = link->getLinkStyle())
    {
        effective.color = linkStyle->getColor(WebLinkStyle::ES_NORMAL);
        effective.flags |= linkStyle->getFlags(WebLinkStyle::ES_NORMAL);
        return effective;
    }
    WebHierarchicalElement* page = getPage(false);
    if (IWebPage* pageInterface = page ? page->asWebPage() : nullptr)
    {
        effective.color = pageInterface->getLinkColor();
        effective.flags |= pageInterface->getLinkTextFlags();
    }
    return effective;
}

WebTextSpan::SShownState& WebTextSpan::shownState()
{
    if (!Shown)
        Shown = std::make_unique<SShownState>();
    return *Shown;
}

WebTextSpan::SMeasurement& WebTextSpan::getMeasurement()
{
    return shownState().measured;
}

void WebTextSpan::setTextStyle(const TextStyle& style, UndoManager* undo)
{
    if (sameLook(style, Style))
        return;
    ScopedAttributeChange change(*this, undo);
    Style = style;
}

WebBulletListData* WebTextSpan::getListData() const
{
    return static_cast<WebBulletListData*>(getBulletListData());
}

s32 WebTextSpan::getListItemId() const
{
    const WebBulletListData* data = getListData();
    return data ? data->getBulletListItemId() : -1;
}

void WebTextSpan::writeSpanHTML(stringw& out, bool write, WebSitePublisher* publisher, bool noTag, SLinkRuns linkRuns)
{
    out = stringw();
    if (!write || !publisher)
        return;

    // A line break written between two runs of one line is a blank in the
    // browser, in the paragraph's font, and the one blank it keeps there
    // unless it follows an ordinary blank ending the first run, which it
    // then collapses into (not a non-breaking one). So runs of one line stand
    // side by side unless the first ends with an ordinary blank: a blank
    // starting the second keeps the second's font.
    WebTextSpan* previous = asTextSpan(getPreviousSibling());
    WebTextSpan* next = asTextSpan(getNextSibling());
    const std::vector<bool> kept = spacesKeptInBrowser(*this);
    const auto blankAtStart = [](const WebTextSpan& run, const std::vector<bool>& runKept, bool oneLine)
    { return startsWithSpace(run.Text) && !(oneLine && runKept.front()); };
    const auto blankAtEnd = [](const WebTextSpan& run, const std::vector<bool>& runKept, bool oneLine)
    { return endsWithSpace(run.Text) && !(oneLine && runKept.back()); };
    // The neighbour's flags, made only where a blank at the joint asks.
    std::vector<bool> neighbourKept;
    const auto keptOf = [this, &kept, &neighbourKept](const WebTextSpan& run) -> const std::vector<bool>&
    {
        if (&run == this)
            return kept;
        neighbourKept = spacesKeptInBrowser(run);
        return neighbourKept;
    };
    const auto touches = [&blankAtStart, &blankAtEnd, &keptOf](WebTextSpan& first, WebTextSpan& second)
    {
        if (first.Text.empty() || second.Text.empty())
            return false;
        // Most runs meet without a blank at the joint: nothing to look at.
        if (!endsWithSpace(first.Text) && !startsWithSpace(second.Text))
            return true;
        const bool oneLine = writtenOnOneLine(&first, &second);
        if (oneLine)
            return !blankAtEnd(first, keptOf(first), true);
        return !blankAtEnd(first, keptOf(first), false) && !blankAtStart(second, keptOf(second), false);
    };
    const bool touchesPrevious = previous && touches(*previous, *this);
    const bool touchesNext = next && touches(*this, *next);
    const bool ownLine = allowsHTMLIndentation(publisher) && !noTag && !touchesPrevious && !touchesNext;
    if (ownLine)
        publisher->indent();

    // A link of several runs (words of it bold, say) is one link in the
    // browser, one stop of the Tab key and one place to hover: its <a>
    // holds the runs' spans, which take their colour from it.
    WebHyperlinkData* link = hyperlinkOf(this);
    const bool sharedLink = link && !(linkRuns.first && linkRuns.last);
    if (sharedLink && linkRuns.first)
    {
        publisher->write("<a ");
        publisher->write(link->writeLinkAttributes(publisher), false);
        publisher->write(">");
    }
    if (!noTag)
    {
        publisher->write("<span");
        const WebHierarchicalElement* parent = getParent();
        publisher->writeTextRunStyle(Style, parent && parent->getType() == ElementType::MenuEntry, sharedLink);
        publisher->write(">");
    }
    if (link && !sharedLink)
    {
        publisher->write("<a ");
        publisher->write(link->writeLinkAttributes(publisher), false);
        publisher->write(">");
    }

    // The author's text is content, never server code: "<?php" typed into a
    // text box stays escaped even on PHP pages (code elements carry code).
    const bool inList = getListData() != nullptr;
    const WebHierarchicalElement* previousSibling = getPreviousSibling();
    if (!inList && Text == u" " && previousSibling && previousSibling->getBulletListData())
        publisher->write("&nbsp;");
    else if (!inList)
    {
        // The pieces of the text between the spaces written as non-breaking
        // ones; nearly every text has none and is written as it is.
        u32 start = 0;
        const auto writePiece = [this, publisher, &start](u32 end)
        { publisher->writeHtmlText(Text.subString(static_cast<s32>(start), static_cast<s32>(end - start))); };
        for (u32 i = 0; i < Text.size(); ++i)
        {
            if (!kept[i])
                continue;
            writePiece(i);
            publisher->write("&nbsp;");
            start = i + 1;
        }
        if (start == 0)
            publisher->writeHtmlText(Text);
        else
            writePiece(Text.size());
    }
    else
    {
        // The same without the list item's end mark.
        stringw piece;
        for (u32 i = 0; i < Text.size(); ++i)
        {
            if (inList && Text[i] == 0x2029)
                continue;
            if (!kept[i])
            {
                piece += Text[i];
                continue;
            }
            publisher->writeHtmlText(piece);
            piece = stringw();
            publisher->write("&nbsp;");
        }
        publisher->writeHtmlText(piece);
    }

    if (link && !sharedLink)
        publisher->write("</a>");
    if (ownLine)
        publisher->unindent(false);
    if (!noTag)
        publisher->write("</span>");
    if (sharedLink && linkRuns.last)
        publisher->write("</a>");
    if (ownLine)
        publisher->write("\n");
}
