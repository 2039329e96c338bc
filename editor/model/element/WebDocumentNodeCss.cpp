#include "model/element/WebDocumentNode.h"

#include "core/text/kemCssText.h"
#include "core/text/kemHtmlText.h"
#include "core/text/kemUtf.h"
#include "model/element/AdditionalCss.h"
#include "model/element/CssBuilder.h"
#include "model/output/WebSitePublisher.h"
#include "model/page/IWebPage.h"
#include "model/tree/ElementFactory.h"
#include "render/WebImage.h"

#include <algorithm>
#include <string>

using kem::f32;
using kem::s32;
using kem::u32;
using kem::core::dimension2di;
using kem::core::position2di;
using kem::core::recti;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
bool isHtmlIdUnit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

// An id from a file ends up in attributes, selectors and script names: only
// these characters are trusted there.
bool isSafeHtmlId(const stringw& id)
{
    if (id.empty())
        return false;
    for (u32 i = 0; i < id.size(); ++i)
        if (!isHtmlIdUnit(id[i]))
            return false;
    return true;
}

// A share of the parent's inner width (height) as a CSS length, for a box
// placed from a reference rectangle `before` pixels outside the inner one and
// `across` pixels wider (higher): the plain percentage when they are the
// same, else worked out from the reference box the browser resolves it
// against.
void writePercentOfInner(CssBuilder& css, s32 percent, s32 before, s32 across)
{
    if (before == 0 && across == 0)
    {
        css << percent << "%";
        return;
    }
    css << "calc(";
    if (before != 0)
        css << before << "px + ";
    css << "(100% - " << across << "px) * " << percent << " / 100)";
}

// A length of pixels or a share of the parent's inner size, as above.
void writeLength(CssBuilder& css, s32 value, bool inPercent, s32 across)
{
    if (inPercent)
        writePercentOfInner(css, value, 0, across);
    else
        css << value << "px";
}

// How far a box may reach inside its parent before the layout cuts it: the
// rest of the parent's inner size from where the box starts (`offset` of
// `percent`), or all of it for a centred box (no offset).
struct SRoom
{
    bool cut = false;
    bool centred = false;
    s32 offset = 0;
    bool percent = false;

    void write(CssBuilder& css) const
    {
        if (centred)
        {
            css << "100%";
            return;
        }
        css << "calc(100% - " << offset << (percent ? "%" : "px") << ")";
    }
};

stringc hexColor(u32 color)
{
    return kem::core::colorToCSSString(color, true, false);
}

u32 withAlpha(u32 color, s32 alpha)
{
    return (color & 0x00ffffff) | (static_cast<u32>(alpha) << 24);
}

const char* borderStyle(s32 mode)
{
    if (mode == WebDocumentNode::EBRD_DOTTED)
        return "dotted ";
    if (mode == WebDocumentNode::EBRD_DASHED)
        return "dashed ";
    return "solid ";
}

// UTF-8 of the user's CSS, made safe for the inside of a style="..."
// attribute: what would end the attribute or start markup becomes a
// character reference, which the browser decodes before it reads the CSS.
stringc cssForStyleAttribute(const stringw& css)
{
    return kem::core::wideToUtf8(kem::core::escapeHtmlAttribute(css));
}

// A URL inside url('...'): quoted, with the characters that could end the
// quotes, the declaration or the surrounding attribute percent-encoded.
stringc quotedCssUrl(const stringw& url)
{
    static const char digits[] = "0123456789ABCDEF";
    const stringc utf8 = kem::core::wideToUtf8(url);
    stringc quoted("'");
    for (u32 i = 0; i < utf8.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == '\'' || c == '"' || c == '\\' || c == '<' || c == '>' || c == '(' || c == ')' || c == 0x7f)
        {
            quoted.append('%');
            quoted.append(digits[c >> 4]);
            quoted.append(digits[c & 0xf]);
        }
        else
            quoted.append(static_cast<char>(c));
    }
    quoted.append('\'');
    return quoted;
}
} // namespace

stringc additionalCssText(const stringw& css, const WebSitePublisher* publisher)
{
    if (publisher && publisher->usesExternalCss())
        return kem::core::wideToUtf8(css);
    // Character references mean nothing in a style element; a CSS escape
    // keeps the character wherever CSS allows it.
    if (publisher && publisher->isInRawTextElement())
        return kem::core::wideToUtf8(kem::core::withLessThanWrittenAs(css, u"\\3C "));
    return cssForStyleAttribute(css);
}

stringw WebDocumentNode::getHTMLId() const
{
    if (isSafeHtmlId(OverriddenHTMLId))
        return OverriddenHTMLId;
    const char16_t* word = getElementTypeIdPrefix(getType());
    if (!*word)
        word = u"qfd";
    static const char16_t digits[] = u"0123456789abcdef";
    char16_t hex[8];
    u32 n = 0;
    u32 value = static_cast<u32>(Id);
    do
    {
        hex[n++] = digits[value & 0xf];
        value >>= 4;
    } while (value != 0);
    // Made in one piece: a page asks for the id of each of its elements.
    const u32 wordLength = static_cast<u32>(std::char_traits<char16_t>::length(word));
    return stringw::filledBy(wordLength + 1 + n,
                             [&](char16_t* units)
                             {
                                 std::copy(word, word + wordLength, units);
                                 units[wordLength] = u'_';
                                 for (u32 i = 0; i < n; ++i)
                                     units[wordLength + 1 + i] = hex[n - 1 - i];
                             });
}

stringw WebDocumentNode::getJavaScriptVariableName() const
{
    // An id the user gave may hold a '-', which would turn the declaration
    // into a subtraction.
    stringw name = stringw(u"js_") + getHTMLId();
    for (u32 i = 0; i < name.size(); ++i)
    {
        const char16_t c = name[i];
        const bool word =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
        if (!word)
            name[i] = u'_';
    }
    return name;
}

bool WebDocumentNode::isValidHTMLIdText(const stringw& text)
{
    if (text.empty())
        return false;
    for (u32 i = 0; i < text.size(); ++i)
        if (text[i] == u' ' || text[i] == u'"' || text[i] == u'<' || text[i] == u'>')
            return false;
    return true;
}

stringw WebDocumentNode::getPageLinkTarget(const stringw& sitePath, WebSitePublisher* publisher)
{
    IWebPage* page = findWebPage();
    if (page && publisher)
        page = page->resolveForPublisher(*publisher);
    stringw target = page ? page->getRelativePathToRoot() : stringw();
    target.append(sitePath);
    return target;
}

stringc WebDocumentNode::writeCSSBoxStyle(WebSitePublisher* publisher, bool omitBackgroundNone)
{
    stringc css = writeCSSPositionAndSize(false);
    css.append(writeCSSBackground(publisher, omitBackgroundNone));
    css.append(additionalCssText(AdditionalCSSStyle, publisher));
    return css;
}

stringc WebDocumentNode::writeCSSPositionAndSize(bool noSize)
{
    // Enough for the usual box: position, offsets and size.
    CssBuilder css(128);
    if (clipsOverflow())
        css << "overflow:hidden; ";
    if (BorderMode != EBRD_NONE && boxSizingMode() == 1)
        css << "box-sizing: border-box; ";
    if (isInTextFlow())
    {
        static const char* const alignments[] = {"vertical-align: top; ", "vertical-align: bottom; ",
                                                 "vertical-align: middle; "};
        if (VerticalAlignment >= 0 && VerticalAlignment <= 2)
            css << alignments[VerticalAlignment];
    }
    css << cssBorderRadius();
    if (PositionType == EPT_IN_TEXT_FLOW)
    {
        css << "position:relative; ";
        css << (isOfType(ElementType::Table) ? "display: inline-table; " : "display: inline-block; ");
        if (Float == 1)
            css << "float:left; ";
        else if (Float == 2)
            css << "float:right; ";
    }
    else
        css << "position:absolute; ";

    // Offsets are measured from the parent's inner edge: a browser places an
    // absolute box from its container's padding box, inside the border, and
    // the layout puts children there too. A page's children are the body's,
    // which the browser places against the window whatever the body's
    // padding and border: they are measured from the page's own corner, and
    // what the layout takes from the page's inner rectangle (centring,
    // percentages) keeps clear of its insets.
    s32 px = 0;
    s32 py = 0;
    s32 pw = 640;
    s32 ph = 480;
    // From the reference rectangle to the parent's inner one: left, top,
    // right, bottom.
    s32 insets[4] = {0, 0, 0, 0};
    if (WebHierarchicalElement* parent = getParent(); parent && parent->isOfType(ElementType::DocumentNode))
    {
        const auto* node = static_cast<const WebDocumentNode*>(parent);
        const recti inner = node->getInnerRect();
        const recti reference = node->isOfType(ElementType::Page) ? node->getLayoutRect() : inner;
        px = reference.x1;
        py = reference.y1;
        pw = reference.getWidth();
        ph = reference.getHeight();
        insets[0] = inner.x1 - reference.x1;
        insets[1] = inner.y1 - reference.y1;
        insets[2] = reference.x2 - inner.x2;
        insets[3] = reference.y2 - inner.y2;
    }
    const s32 acrossInsets = insets[0] + insets[2];
    const s32 downInsets = insets[1] + insets[3];
    const s32 x = LayoutPos.X;
    const s32 y = LayoutPos.Y;
    const s32 w = LayoutSize.Width;
    const s32 h = LayoutSize.Height;

    // The layout cuts a box that reaches beyond the inner edge of a parent
    // of its own size (not a page, whose children may stick out): the page
    // must cut it there too, however wide the parent is in the browser. A
    // box that reaches the edge now is cut there, as a narrower parent
    // would cut it on the canvas; so is every box in a parent that is as
    // wide (high) as the window makes it.
    const WebDocumentNode* sizedParent = nullptr;
    if (WebHierarchicalElement* parent = getParent();
        parent && parent->isOfType(ElementType::DocumentNode) && !parent->isOfType(ElementType::Page))
        sizedParent = static_cast<const WebDocumentNode*>(parent);
    const bool parentFollowsAcross = sizedParent && sizedParent->extentFollowsView(true);
    const bool parentFollowsDown = sizedParent && sizedParent->extentFollowsView(false);
    // Where the user put the box, before the parent's edge stopped it: the
    // page is laid out for publishing in one view, which need not be the
    // window's, and the browser stops the box where the window puts the
    // edge.
    const recti own = UnclippedLayoutRect;
    const s32 ownLeft = own.x1 - px;
    const s32 ownTop = own.y1 - py;
    const auto offset = [&css](s32 pixels, bool stopped)
    {
        if (stopped)
            css << "min(" << pixels << "px, 100%)";
        else
            css << pixels << "px";
    };
    const auto left =
        [&css, this, &insets, acrossInsets, &offset, ownLeft, stopped = own.x1 != x || parentFollowsAcross]
    {
        css << "left:";
        if (PositionXIsInPercent)
            writePercentOfInner(css, Position.X, insets[0], acrossInsets);
        else
            offset(ownLeft, stopped);
        css << "; ";
    };
    const auto top = [&css, this, &insets, downInsets, &offset, ownTop, stopped = own.y1 != y || parentFollowsDown]
    {
        css << "top:";
        if (PositionYIsInPercent)
            writePercentOfInner(css, Position.Y, insets[1], downInsets);
        else
            offset(ownTop, stopped);
        css << "; ";
    };
    SRoom across;
    SRoom down;
    if (sizedParent)
    {
        across.cut = !sizedParent->isWidthAuto(nullptr) && (own.x2 >= px + pw || parentFollowsAcross);
        down.cut = !sizedParent->isHeightAuto(nullptr) && (own.y2 >= py + ph || parentFollowsDown);
    }
    const auto roomFrom = [](SRoom& room, bool inPercent, s32 percent, s32 pixels)
    {
        room.percent = inPercent;
        room.offset = inPercent ? percent : pixels;
    };

    bool sized = true;
    switch (PositionType)
    {
    case EPT_FREE:
        left();
        top();
        roomFrom(across, PositionXIsInPercent, Position.X, ownLeft);
        roomFrom(down, PositionYIsInPercent, Position.Y, ownTop);
        break;
    case EPT_CENTER_HORIZONTALLY:
        // The layout places this kind at Position y in pixels whatever its
        // percent flag says, so the page must too.
        css << "top:" << y - py << "px; ";
        css << "left:" << insets[0] << "px; right:" << insets[2] << "px; margin-left:auto; margin-right:auto; ";
        across.centred = true;
        roomFrom(down, false, 0, y - py);
        break;
    case EPT_CENTER_VERTICALLY:
        css << "left:" << x - px << "px; ";
        css << "top:" << insets[1] << "px; bottom:" << insets[3] << "px; margin-top:auto; margin-bottom:auto; ";
        roomFrom(across, false, 0, x - px);
        down.centred = true;
        break;
    case EPT_CENTER:
        css << "top:" << insets[1] << "px; bottom:" << insets[3] << "px; left:" << insets[0]
            << "px; right:" << insets[2]
            << "px; margin-left:auto; margin-right:auto; margin-top:auto; margin-bottom:auto; ";
        across.centred = true;
        down.centred = true;
        break;
    case EPT_FILL:
        css << "left:" << x - px << "px; top:" << y - py << "px; right:" << px + pw - w - x
            << "px; bottom:" << py + ph - h - y << "px; ";
        sized = false;
        break;
    case EPT_FILL_LEFT:
        css << "width:" << w << "px; left:" << x - px << "px; top:" << y - py << "px; bottom:" << py + ph - h - y
            << "px; ";
        sized = false;
        break;
    case EPT_FILL_RIGHT:
        css << "width:" << w << "px; right:" << px + pw - x - w << "px; top:" << y - py
            << "px; bottom:" << py + ph - h - y << "px; ";
        sized = false;
        break;
    case EPT_FILL_TOP:
        css << "height:" << h << "px; left:" << x - px << "px; top:" << y - py << "px; right:" << px + pw - w - x
            << "px; ";
        sized = false;
        break;
    case EPT_FILL_BOTTOM:
        css << "height:" << h << "px; bottom:" << py + ph - y - h << "px; left:" << x - px
            << "px; right:" << px + pw - w - x << "px; ";
        sized = false;
        break;
    case EPT_IN_TEXT_FLOW:
        if (std::any_of(std::begin(Margin), std::end(Margin), [](s32 m) { return m != 0; }))
            css << "margin:" << cssFourValues(Margin);
        across.cut = false;
        down.cut = false;
        break;
    default:
        sized = false;
        break;
    }

    if (sized && !noSize)
    {
        const auto length = [&css](const char* name, s32 value, bool inPercent, s32 acrossParent)
        {
            css << name;
            writeLength(css, value, inPercent, acrossParent);
            css << "; ";
        };
        // An automatic dimension that nothing in the flow gives a size took
        // the default size on the canvas; a browser would give the empty
        // box none.
        if (!isWidthAuto(nullptr))
            length("width:", Size.Width, SizeAbsoluteXIsInPercent, acrossInsets);
        else if (hasDefaultWidth())
            length("width:", getDefaultSize().Width, false, 0);
        if (f32 ratio = 0; getFixedAspectRatio(ratio))
        {
            // The height follows the width as on the canvas. A padding's
            // percentage is of the parent's width, not the box's own: for a
            // width in pixels the height is worked out here, for a share of
            // the parent's width it is that share times the ratio.
            if (isWidthAuto(nullptr))
                css << "height:0; padding-top:" << static_cast<s32>(ratio * 100.0f) << "%; ";
            else if (s32 height = 0; heightFollowingWidth(height))
                css << "height:" << height << "px; ";
            else
            {
                css << "height:0; padding-top:calc(";
                writeLength(css, Size.Width, true, acrossInsets);
                css << " * " << static_cast<s32>(ratio * 10000.0f + 0.5f) << " / 10000); ";
            }
        }
        else if (s32 across = 0, down = 0; naturalRatio(across, down))
        {
            // The height follows the width by the picture's own ratio, as on
            // the canvas, in whatever width the browser gives the box.
            css << "height:auto; aspect-ratio:" << across << " / " << down << "; ";
        }
        else if (!isHeightAuto(nullptr))
            length("height:", Size.Height, SizeAbsoluteYIsInPercent, downInsets);
        else if (hasDefaultHeight())
            length("height:", getDefaultSize().Height, false, 0);
        if (const s32 minHeight = getMinHeight(nullptr); minHeight > 0)
            css << "min-height:" << minHeight << "px; ";
        if (MinWidth != 0)
            length("min-width:", MinWidth, MinWidthIsInPercent, acrossInsets);
        if (across.cut)
        {
            css << "max-width:";
            if (MaxWidth != 0)
            {
                css << "min(";
                writeLength(css, MaxWidth, MaxWidthIsInPercent, acrossInsets);
                css << ", ";
                across.write(css);
                css << ")";
            }
            else
                across.write(css);
            css << "; ";
        }
        else if (MaxWidth != 0)
            length("max-width:", MaxWidth, MaxWidthIsInPercent, acrossInsets);
        if (down.cut)
        {
            css << "max-height:";
            down.write(css);
            css << "; ";
        }
    }
    return css.str();
}

bool WebDocumentNode::extentFollowsView(bool across) const
{
    if (isOfType(ElementType::Page))
        return true;
    const WebHierarchicalElement* parent = getParent();
    if (!parent || !parent->isOfType(ElementType::DocumentNode))
        return true;
    const auto* parentNode = static_cast<const WebDocumentNode*>(parent);
    const bool stretched =
        PositionType == EPT_FILL || (across ? PositionType == EPT_FILL_TOP || PositionType == EPT_FILL_BOTTOM
                                            : PositionType == EPT_FILL_LEFT || PositionType == EPT_FILL_RIGHT);
    const bool inPercent = across ? SizeAbsoluteXIsInPercent || (MinWidth != 0 && MinWidthIsInPercent) ||
                                        (MaxWidth != 0 && MaxWidthIsInPercent)
                                  : SizeAbsoluteYIsInPercent;
    const bool ownExtent = (across ? Size.Width : Size.Height) != -1 && !inPercent && !stretched;
    // An extent of its own changes only where a parent that changes cuts
    // it: a page and the text flow never do.
    if (ownExtent && (parentNode->isOfType(ElementType::Page) || PositionType == EPT_IN_TEXT_FLOW))
        return false;
    return parentNode->extentFollowsView(across);
}

stringc WebDocumentNode::cssFourValues(const s32 (&values)[4])
{
    CssBuilder css;
    if (values[0] == values[1] && values[1] == values[2] && values[2] == values[3])
    {
        if (values[0] == 0)
            css << "0; ";
        else
            css << values[0] << "px; ";
        return css.str();
    }
    s32 ordered[4];
    toCssSideOrder(values, ordered);
    css << ordered[0] << "px " << ordered[1] << "px " << ordered[2] << "px " << ordered[3] << "px;";
    return css.str();
}

stringc WebDocumentNode::cssBorderRadius() const
{
    s32 radii[4];
    getCornerRadiiClockwise(radii);
    CssBuilder css;
    if (radii[0] == radii[1] && radii[1] == radii[2] && radii[2] == radii[3])
    {
        if (radii[0] != 0)
            css << "border-radius: " << radii[0] << "px; ";
        return css.str();
    }
    css << "border-radius: " << radii[0] << "px " << radii[1] << "px " << radii[2] << "px " << radii[3] << "px; ";
    return css.str();
}

stringc WebDocumentNode::writeCSSBackground(WebSitePublisher* publisher, bool omitBackgroundNone)
{
    if (!supportsBackground())
        return stringc();
    CssBuilder css;
    const bool isPage = isOfType(ElementType::Page);
    switch (BackgroundMode)
    {
    case EBM_NONE:
        if (!omitBackgroundNone)
            css << "background:none; ";
        break;
    case EBM_COLOR:
        css << "background-color:" << kem::core::colorToCSSString(withAlpha(BackgroundColor, getAlpha()), true, true)
            << "; ";
        break;
    case EBM_IMAGE:
    {
        static const char* const vertical[] = {"top ", "center ", "bottom "};
        static const char* const horizontal[] = {"left", "center", "right"};
        static const char* const repeats[] = {"repeat", "repeat-x", "repeat-y", "no-repeat"};
        css << "background-color:" << hexColor(BackgroundColor) << "; ";
        if (CachedBackgroundImage && publisher)
            css << "background-image: url("
                << quotedCssUrl(getPageLinkTarget(publisher->publishImage(CachedBackgroundImage), publisher)) << "); ";
        if (BackgroundVAlignment >= 0 && BackgroundVAlignment <= 2 && BackgroundHAlignment >= 0 &&
            BackgroundHAlignment <= 2)
            css << "background-position:" << vertical[BackgroundVAlignment] << horizontal[BackgroundHAlignment] << "; ";
        if (BackgroundRepeat == EBR_COVER)
            css << "background-size:cover; ";
        else if (BackgroundRepeat >= 0 && BackgroundRepeat <= 3)
            css << "background-repeat:" << repeats[BackgroundRepeat] << "; ";
        break;
    }
    case EBM_GRADIENT:
        css << cssLinearGradient(BackgroundColor, GradientBegin, Transparency, isPage);
        break;
    case EBM_STYLED_BUTTON:
        css << cssStyledButtonBackground(BackgroundColor, isPage);
        break;
    default:
        break;
    }
    css << writeCSSBorder(false) << writeCSSBoxShadow();
    return css.str();
}

stringc WebDocumentNode::cssLinearGradient(u32 endColor, u32 beginColor, s32 transparency, bool noRepeat) const
{
    const f32 alphaValue = (1.0f - static_cast<f32>(transparency) / 100.0f) * 255.0f;
    const s32 alpha = std::clamp(static_cast<s32>(alphaValue), 0, 255);
    CssBuilder css;
    css << "background-color:" << hexColor(endColor) << "; background: linear-gradient("
        << (GradientDirection == 1 ? "to right, " : "to bottom, ")
        << kem::core::colorToCSSString(withAlpha(beginColor, alpha), true, true) << ", "
        << kem::core::colorToCSSString(withAlpha(endColor, alpha), true, true) << "); ";
    if (noRepeat)
        css << "background-repeat: no-repeat; ";
    return css.str();
}

stringc WebDocumentNode::cssStyledButtonBackground(u32 color, bool noRepeat) const
{
    u32 shades[3];
    getStyledButtonShades(color, shades);
    CssBuilder css;
    css << "background-color:" << hexColor(color) << "; background: linear-gradient(to bottom," << hexColor(color)
        << ", " << hexColor(shades[0]) << " 50%, " << hexColor(shades[1]) << " 50%, " << hexColor(shades[2]) << "); ";
    if (noRepeat)
        css << "background-repeat: no-repeat; ";
    return css.str();
}

stringc WebDocumentNode::writeCSSBorder(bool withRadius)
{
    CssBuilder css;
    if (BorderMode == EBRD_NONE)
    {
        if (needsExplicitBorderNone())
            css << "border: none; ";
        return css.str();
    }
    if (BorderMode == EBRD_PER_SIDE)
    {
        const struct
        {
            ESide side;
            const char* name;
        } sides[] = {{ES_TOP, "top"}, {ES_LEFT, "left"}, {ES_RIGHT, "right"}, {ES_BOTTOM, "bottom"}};
        for (const auto& entry : sides)
        {
            const SSideBorder& side = SideBorders[entry.side];
            css << "border-" << entry.name << ": ";
            if (side.mode == EBRD_NONE)
                css << "none; ";
            else
                css << side.width << "px " << borderStyle(side.mode) << hexColor(side.color) << "; ";
        }
    }
    else if (BorderMode >= EBRD_SOLID && BorderMode <= EBRD_DASHED)
        css << "border: " << BorderWidth << "px " << borderStyle(BorderMode) << hexColor(BorderColor) << "; ";
    else
        return css.str();
    if (withRadius)
        css << cssBorderRadius();
    return css.str();
}

stringc WebDocumentNode::writeCSSBoxShadow()
{
    if (!canHaveBoxShadow() || !BoxShadow.enabled)
        return stringc();
    return BoxShadow.toCss();
}
