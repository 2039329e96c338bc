/*
 * Moves a node's visual settings between its fields and a named attribute list, in both
 * directions. SPass, built from the options, tells a file pass, a property window pass (`grid`)
 * and the rest apart, and decides which keys appear and in what form. Both directions let the base
 * class go first and then take the keys in nearly the same order, because some values decide how
 * later ones are handled: BackgroundMode before BackgroundColor, BorderMode before the border
 * details, PositionType before the text flow alignment. Position and Size share a pair of point
 * helpers, and the background picture goes through one function that keeps its name and its cached
 * image in step.
 */
#include "model/element/WebDocumentNode.h"

#include "core/attributes/IAttributes.h"
#include "core/text/kemCssText.h"
#include "model/element/BoxBounds.h"
#include "model/element/ChoiceLabelLists.h"
#include "model/element/ElementAttributes.h"
#include "model/tree/SAttributeOptions.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

#include <algorithm>

using kem::s32;
using kem::u32;
using kem::core::position2di;
using kem::core::stringc;
using kem::core::stringw;
using kem::io::IAttributes;

namespace
{
using elementattributes::readBool;
using elementattributes::readChoice;
using elementattributes::readColor;
using elementattributes::readInt;
using elementattributes::readText;
using elementattributes::SPass;
using elementattributes::writeChoice;

// The box-shadow numbers travel as colour-typed values holding the number's
// 32 bits; reading clamps them into their 8-bit ranges.
u32 shadowNumber(s32 value)
{
    // A negative number survives as its bit pattern: -3 becomes 0xFFFFFFFD here, and the cast back
    // to s32 in readShadowNumber gives -3 again.
    return static_cast<u32>(value);
}

// Counterpart of shadowNumber. A missing key counts as 0, and the clamp comes after that choice,
// so the result lies within `low` and `high` whether the key was there or not.
s32 readShadowNumber(IAttributes& attributes, kem::io::AttributeKey key, s32 low, s32 high)
{
    const s32 at = attributes.indexOf(key);
    return std::clamp(at >= 0 ? static_cast<s32>(attributes.getColor(at)) : 0, low, high);
}

// Ties one side to its three keys. Writing and reading both walk the same table, so a key changed
// here changes for both at once.
struct SSideKeys
{
    WebDocumentNode::ESide side;
    kem::io::AttributeKey mode;
    kem::io::AttributeKey color;
    kem::io::AttributeKey width;
};

// The order here is the order the keys are written in. SideBorders is indexed by the `side` member
// and not by the row number, so rows need not follow the enum's values.
constexpr SSideKeys sideKeys[] = {
    {WebDocumentNode::ES_TOP, "BorderModeTop", "BorderColorTop", "BorderWidthTop"},
    {WebDocumentNode::ES_LEFT, "BorderModeLeft", "BorderColorLeft", "BorderWidthLeft"},
    {WebDocumentNode::ES_RIGHT, "BorderModeRight", "BorderColorRight", "BorderWidthRight"},
    {WebDocumentNode::ES_BOTTOM, "BorderModeBottom", "BorderColorBottom", "BorderWidthBottom"},
};

// Stored top left, top right, bottom left, bottom right.
constexpr kem::io::AttributeKey cornerKeys[] = {"BorderRadiusTopLeft", "BorderRadiusTopRight", "BorderRadiusBottomLeft",
                                                "BorderRadiusBottomRight"};

// Relies on the line styles being neighbours in the enum, from EBRD_SOLID to EBRD_DASHED. These
// are the modes drawn with the one shared BorderColor and BorderWidth; no border and the per-side
// mode must stay outside the range.
bool isLineBorder(s32 mode)
{
    return mode >= WebDocumentNode::EBRD_SOLID && mode <= WebDocumentNode::EBRD_DASHED;
}
} // namespace

void WebDocumentNode::serializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    // The base class is called before the null check, so it sees a null list too and has to cope
    // with it itself.
    WebHierarchicalElement::serializeAttributes(attributes, options);
    if (!attributes)
        return;
    IAttributes& out = *attributes;
    const SPass mode(options);

    if (supportsBackground())
    {
        writeChoice(out, mode, "BackgroundMode", BackgroundMode, getBackgroundModeChoices());
        // The property window gets the picture rows only while the picture is in use. Other passes
        // write them in every mode, which lets an unused picture survive a save.
        if (!mode.grid || BackgroundMode == EBM_IMAGE)
        {
            out.addStringW("BackgroundImage", BackgroundImage.c_str());
            writeChoice(out, mode, "BackgroundRepeat", BackgroundRepeat, getBackgroundRepeatChoices());
            writeChoice(out, mode, "BackgroundVAlignment", BackgroundVAlignment, getVerticalAlignmentChoices());
            writeChoice(out, mode, "BackgroundHAlignment", BackgroundHAlignment, getBackgroundHAlignmentChoices());
        }
        if (BackgroundMode == EBM_GRADIENT)
        {
            out.addColor("GradientBegin", GradientBegin);
            // The gradient has no end colour of its own: it shares BackgroundColor, so changing
            // one changes the other.
            out.addColor("GradientEnd", BackgroundColor);
            writeChoice(out, mode, "GradientDirection", GradientDirection, getGradientDirectionChoices());
        }
        if (BackgroundMode == EBM_STYLED_BUTTON)
            out.addInt("DarkeningFactor", DarkeningFactor);
        // The gradient mode is left out because GradientEnd already carries this field. Writing
        // both would give the reader two values for BackgroundColor, of which the later would win.
        if (BackgroundMode == EBM_NONE || BackgroundMode == EBM_COLOR || BackgroundMode == EBM_IMAGE ||
            BackgroundMode == EBM_STYLED_BUTTON)
            out.addColor("BackgroundColor", BackgroundColor);
        if ((BackgroundMode == EBM_COLOR || BackgroundMode == EBM_GRADIENT) && !isOfType(ElementType::Page))
            out.addInt("Transparency", Transparency);

        if (supportsBorder())
        {
            // A kind without per-side borders gets the shorter list. deserializeAttributes has to
            // pick its list by the same test, or a label could be looked up in the wrong one.
            writeChoice(out, mode, "BorderMode", BorderMode,
                        supportsPerSideBorder() ? getBorderModeChoices() : getSideBorderModeChoices());
            if (isLineBorder(BorderMode))
            {
                out.addColor("BorderColor", BorderColor);
                out.addInt("BorderWidth", BorderWidth);
            }
            else if (BorderMode == EBRD_PER_SIDE)
                for (const SSideKeys& keys : sideKeys)
                {
                    const SSideBorder& side = SideBorders[keys.side];
                    writeChoice(out, mode, keys.mode.text(), side.mode, getSideBorderModeChoices());
                    // A side without a border writes its mode alone; its colour and width are not
                    // carried.
                    if (side.mode == EBRD_NONE)
                        continue;
                    out.addColor(keys.color.text(), side.color);
                    out.addInt(keys.width.text(), side.width);
                }
        }

        // A kind that writes its own "Corners" first keeps it.
        if (!out.existsAttribute("Corners"))
        {
            writeChoice(out, mode, "Corners", Corners, getCornerChoices());
            if (Corners == EC_ROUND)
                out.addInt("BorderRadius", BorderRadius);
            else if (Corners == EC_ROUND_EACH)
                for (s32 i = 0; i < 4; ++i)
                    out.addInt(cornerKeys[i].text(), CornerRadii[i]);
        }
    }

    if (hasUserPositionAndSize())
    {
        if (mode.labels)
        {
            // The list the property window offers, with the current value's
            // label even when the list does not hold it.
            const char16_t* current =
                PositionType >= 0 && PositionType <= EPT_IN_TEXT_FLOW ? getPositionTypeChoices()[PositionType] : u"";
            // A PositionType outside the known range shows an empty label, since the range test
            // above keeps it from indexing past the list.
            out.addEnum("PositionType", current,
                        supportsFillPositionTypes() ? getPositionTypeChoicesWithoutFlow()
                                                    : getFreeAndCenteredPositionTypeChoices());
        }
        else
            out.addInt("PositionType", PositionType);
        // The property window has no Position row for a box in the text flow, whose place comes
        // from the text: its CSS gets no left or top either.
        if (!(mode.grid && isInTextFlow()))
            serializePointAttribute(attributes, options, "Position", "PositionXIsInPercent", "PositionYIsInPercent",
                                    Position, PositionXIsInPercent, PositionYIsInPercent);
        // The property window shows a height that follows the width as the
        // box has it, not the one last set.
        position2di size(Size.Width, Size.Height);
        // Only the local copy receives the followed height, so showing the box leaves Size.Height
        // as it was set.
        if (mode.grid)
            heightFollowingWidth(size.Y);
        serializePointAttribute(attributes, options, "Size", "SizeAbsoluteXIsInPercent", "SizeAbsoluteYIsInPercent",
                                size, SizeAbsoluteXIsInPercent, SizeAbsoluteYIsInPercent);
    }

    if (isInTextFlow())
    {
        // Project files carry the key so spelt.
        if (mode.file)
            out.addInt("VercialAlignment", VerticalAlignment);
        else
            writeChoice(out, mode, "VerticalAlignment", VerticalAlignment, getTopBottomAlignmentChoices());
    }
    if (mode.file || !mode.grid)
        out.addBool("AcceptsDraggedLayoutChildren", AcceptsDraggedLayoutChildren);
    if (!mode.grid)
    {
        out.addStringW("AdditionalHTMLAttributes", AdditionalHTMLAttributes.c_str());
        out.addStringW("AdditionalHTMLCodeBefore", AdditionalHTMLCodeBefore.c_str());
        out.addStringW("AdditionalCSSStyle", AdditionalCSSStyle.c_str());
        if (!OverriddenHTMLId.empty())
            out.addStringW("OverriddenHTMLId", OverriddenHTMLId.c_str());
    }
    if ((mode.file || !mode.grid) && PositionType == EPT_IN_TEXT_FLOW)
        out.addInt("AlignmentWhenAnchoredInText", AlignmentWhenAnchoredInText);
    // A plain number outside the property window, a label inside it, where the row appears only
    // for a box in the text flow. The reader splits on the same flag.
    if (!mode.grid)
        out.addInt("Float", Float);
    else if (isInTextFlow())
        out.addEnum("Float", Float, getFloatChoices());
    if (!mode.grid || isInTextFlow())
    {
        // The rectangle is only a carrier for four numbers in CSS order: x1 holds the top margin,
        // y1 the right, x2 the bottom and y2 the left. Reading it as left, top, right, bottom
        // would mix up the sides.
        s32 css[4];
        toCssSideOrder(Margin, css);
        out.addRect("Margin", kem::core::recti(css[0], css[1], css[2], css[3]));
    }
    if (!mode.grid && canHaveBoxShadow())
    {
        out.addBool("BoxShadowEnabled", BoxShadow.enabled);
        out.addColor("BoxShadowColor", BoxShadow.color);
        // Offsets and spread may be negative, which is why all the numbers go through shadowNumber
        // before being stored as colours.
        out.addColor("BoxShadowOffsetX", shadowNumber(BoxShadow.offsetX));
        out.addColor("BoxShadowOffsetY", shadowNumber(BoxShadow.offsetY));
        out.addColor("BoxShadowBlurRadius", shadowNumber(BoxShadow.blur));
        out.addColor("BoxShadowSpreadRadius", shadowNumber(BoxShadow.spread));
    }
}

// Reads what serializeAttributes wrote, and also partial lists such as a property window pass,
// where many keys are absent. Lengths are clamped on the way in because later layout sums build on
// them.
void WebDocumentNode::deserializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    WebHierarchicalElement::deserializeAttributes(attributes, options);
    if (!attributes)
        return;
    IAttributes& in = *attributes;
    const SPass mode(options);

    if (supportsBackground())
    {
        // Has to come before BackgroundColor, whose handling below asks which mode is now set.
        readChoice(in, mode, "BackgroundMode", BackgroundMode, getBackgroundModeChoices());
        // Read whenever it was written, whatever the mode, so that switching
        // the mode away and back (or saving in between) keeps the picture.
        if (const s32 at = in.indexOf("BackgroundImage"); at >= 0)
            resolveBackgroundImage(in.getStringW(at), options);
        // In the order they are written: a project being loaded finds each
        // right after the one before.
        readChoice(in, mode, "BackgroundRepeat", BackgroundRepeat, getBackgroundRepeatChoices());
        readChoice(in, mode, "BackgroundVAlignment", BackgroundVAlignment, getVerticalAlignmentChoices());
        readChoice(in, mode, "BackgroundHAlignment", BackgroundHAlignment, getBackgroundHAlignmentChoices());
        readColor(in, "GradientBegin", GradientBegin);
        // Lands in BackgroundColor, as the writer took it from there. A BackgroundColor key in the
        // same list is read later and replaces it.
        readColor(in, "GradientEnd", BackgroundColor);
        readChoice(in, mode, "GradientDirection", GradientDirection, getGradientDirectionChoices());
        elementattributes::readPercent(in, "DarkeningFactor", DarkeningFactor);
        if (const s32 at = in.indexOf("BackgroundColor"); at >= 0)
        {
            const u32 color = in.getColor(at);
            // Choosing a colour in the property window shows it.
            if (color != BackgroundColor && mode.grid && BackgroundMode == EBM_NONE)
                BackgroundMode = EBM_COLOR;
            // Assigned after the test above, which needs the old colour to tell a new choice from
            // a row that was merely passed through.
            BackgroundColor = color;
        }
        elementattributes::readPercent(in, "Transparency", Transparency);
        // Without border support the index is forced to -1, so a BorderMode in the list is ignored
        // together with its details. The same happens when the key is absent: the colours and
        // widths are then not looked at.
        if (const s32 at = supportsBorder() ? in.indexOf("BorderMode") : -1; at >= 0)
        {
            readChoiceAt(in, mode, at, "BorderMode", BorderMode,
                         supportsPerSideBorder() ? getBorderModeChoices() : getSideBorderModeChoices());
            if (BorderMode == EBRD_PER_SIDE)
                for (const SSideKeys& keys : sideKeys)
                {
                    SSideBorder& side = SideBorders[keys.side];
                    readChoice(in, mode, keys.mode, side.mode, getSideBorderModeChoices());
                    readColor(in, keys.color, side.color);
                    readInt(in, keys.width, side.width);
                    // Clamped on every read, even when the key was absent, so a width already held
                    // is brought into range as well.
                    side.width = boxbounds::clampLength(side.width);
                }
            else if (isLineBorder(BorderMode))
            {
                readColor(in, "BorderColor", BorderColor);
                elementattributes::readPercent(in, "BorderWidth", BorderWidth);
            }
        }
    }

    // Stands outside the background block, unlike the writing, so a kind without a background
    // still reads its corners. The value just read then decides whether one radius or four are
    // looked for.
    readChoice(in, mode, "Corners", Corners, getCornerChoices());
    if (Corners == EC_ROUND)
        readInt(in, "BorderRadius", BorderRadius);
    else if (Corners == EC_ROUND_EACH)
        for (s32 i = 0; i < 4; ++i)
            readInt(in, cornerKeys[i], CornerRadii[i]);

    if (hasUserPositionAndSize())
    {
        // A project file without the key means a free position.
        if (mode.file)
        {
            const s32 at = in.indexOf("PositionType");
            PositionType = at >= 0 ? in.getInt(at) : 0;
        }
        else
            readChoice(in, mode, "PositionType", PositionType, getPositionTypeChoices());
        deserializePointAttribute(attributes, options, "Position", "PositionXIsInPercent", "PositionYIsInPercent",
                                  Position, PositionXIsInPercent, PositionYIsInPercent);
        // Works on a copy, because the height in the list may be the followed one and must not
        // reach Size unexamined.
        position2di size(Size.Width, Size.Height);
        // A height the property window showed following the width: one
        // typed over it sets the ratio, as resizing the box does.
        const bool following = mode.grid && heightFollowingWidth(size.Y);
        // Kept to tell a typed height from an untouched one after the row has been parsed.
        const s32 shownHeight = size.Y;
        deserializePointAttribute(attributes, options, "Size", "SizeAbsoluteXIsInPercent", "SizeAbsoluteYIsInPercent",
                                  size, SizeAbsoluteXIsInPercent, SizeAbsoluteYIsInPercent);
        if (following)
        {
            // With a width of 200 and a shown height of 100, typing 150 sets the ratio to 150 /
            // 200 = 0.75. Changing only the width leaves the height equal to the shown one, so the
            // ratio stays. A zero or negative side sets nothing, which also rules out dividing by
            // zero.
            if (size.Y != shownHeight && size.X > 0 && size.Y > 0)
                setAspectRatio(static_cast<kem::f32>(size.Y) / static_cast<kem::f32>(size.X), nullptr);
            // The stored height goes back in, so a height that was only shown is not saved as the
            // user's own.
            size.Y = Size.Height;
        }
        // Whatever the row, the file or the clipboard held: the layout, the
        // drawing and the CSS add to these and must not overflow.
        Position = position2di(boxbounds::clampPosition(Position.X), boxbounds::clampPosition(Position.Y));
        Size = kem::core::dimension2di(boxbounds::clampSize(size.X), boxbounds::clampSize(size.Y));
    }

    // A file pass looks for its own spelling first and falls back to the regular key when that is
    // absent.
    if (const s32 at = mode.file ? in.indexOf("VercialAlignment") : -1; at >= 0)
        VerticalAlignment = in.getInt(at);
    else
        readChoice(in, mode, "VerticalAlignment", VerticalAlignment, getTopBottomAlignmentChoices());

    readBool(in, "AcceptsDraggedLayoutChildren", AcceptsDraggedLayoutChildren);
    readText(in, "AdditionalHTMLAttributes", AdditionalHTMLAttributes);
    readText(in, "AdditionalHTMLCodeBefore", AdditionalHTMLCodeBefore);
    readText(in, "AdditionalCSSStyle", AdditionalCSSStyle);
    readText(in, "OverriddenHTMLId", OverriddenHTMLId);
    // Depends on the PositionType read above, under the same condition as the writing.
    if ((mode.file || !mode.grid) && PositionType == EPT_IN_TEXT_FLOW)
        readInt(in, "AlignmentWhenAnchoredInText", AlignmentWhenAnchoredInText);
    if (mode.grid)
        readChoice(in, mode, "Float", Float, getFloatChoices());
    else
        readInt(in, "Float", Float);
    if (const s32 at = in.indexOf("Margin"); at >= 0)
    {
        const kem::core::recti margin = in.getRect(at);
        // Still in CSS order, top first, until fromCssSideOrder puts the values back in the order
        // Margin is stored in.
        const s32 css[4] = {boxbounds::clampPosition(margin.x1), boxbounds::clampPosition(margin.y1),
                            boxbounds::clampPosition(margin.x2), boxbounds::clampPosition(margin.y2)};
        fromCssSideOrder(css, Margin);
    }
    // This key stands for the whole shadow. Without it, as in a property window pass, the shadow
    // stays untouched; with it, any other missing shadow key resets its value to 0, within its
    // range.
    if (const s32 at = in.indexOf("BoxShadowEnabled"); at >= 0)
    {
        BoxShadow.enabled = in.getBool(at);
        const s32 colorAt = in.indexOf("BoxShadowColor");
        BoxShadow.color = colorAt >= 0 ? in.getColor(colorAt) : 0u;
        BoxShadow.offsetX = readShadowNumber(in, "BoxShadowOffsetX", SBoxShadow::MinOffset, SBoxShadow::MaxOffset);
        BoxShadow.offsetY = readShadowNumber(in, "BoxShadowOffsetY", SBoxShadow::MinOffset, SBoxShadow::MaxOffset);
        // The lower bound is 0 because CSS does not allow a negative blur, while offsets and
        // spread may go below zero.
        BoxShadow.blur = readShadowNumber(in, "BoxShadowBlurRadius", 0, SBoxShadow::MaxBlur);
        BoxShadow.spread = readShadowNumber(in, "BoxShadowSpreadRadius", SBoxShadow::MinOffset, SBoxShadow::MaxOffset);
    }
}

// A file pass stores the point and its two percent flags under three keys. Other passes fold all
// of it into one CSS text under `key`, so that 50 percent across and 20 pixels down fit a single
// row, and the two percent keys go unused.
void WebDocumentNode::serializePointAttribute(IAttributes* attributes, const SAttributeOptions* options,
                                              const char* key, const char* xPercentKey, const char* yPercentKey,
                                              const position2di& value, bool xPercent, bool yPercent)
{
    if (!attributes)
        return;
    if (SPass(options).file)
    {
        attributes->addPosition(key, value);
        attributes->addBool(xPercentKey, xPercent);
        attributes->addBool(yPercentKey, yPercent);
        return;
    }
    attributes->addString(key, kem::core::cssLengthPairToText(value.X, value.Y, xPercent, yPercent).c_str());
}

// Expects the form serializePointAttribute writes for the same kind of pass. In a file each of the
// three keys is optional by itself; in the text form a missing key leaves the value and both flags
// as they were.
void WebDocumentNode::deserializePointAttribute(IAttributes* attributes, const SAttributeOptions* options,
                                                kem::io::AttributeKey key, kem::io::AttributeKey xPercentKey,
                                                kem::io::AttributeKey yPercentKey, position2di& value, bool& xPercent,
                                                bool& yPercent)
{
    if (!attributes)
        return;
    if (SPass(options).file)
    {
        if (const s32 at = attributes->indexOf(key); at >= 0)
            value = attributes->getPosition(at);
        readBool(*attributes, xPercentKey, xPercent);
        readBool(*attributes, yPercentKey, yPercent);
        return;
    }
    const s32 at = attributes->indexOf(key);
    if (at < 0)
        return;
    stringc text = attributes->getString(at);
    kem::core::parseCssLengthPair(text, value.X, value.Y, xPercent, yPercent);
}

// Sets the picture's name and exchanges the cached image to match. An empty name asks for no
// image, so the cached one is released.
void WebDocumentNode::resolveBackgroundImage(const stringw& name, const SAttributeOptions* options)
{
    // An unchanged name ends here, so passing the same attributes through again does not ask the
    // renderer for the picture.
    if (name == BackgroundImage)
        return;
    // The name is kept even when the picture does not load (a missing file,
    // no renderer in a headless run): saving must not drop it.
    BackgroundImage = name;
    kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer();
    const bool offerReduce = options && options->has(SAttributeOptions::EAOF_OFFER_IMAGE_REDUCTION);
    kem::render::WebImage* image = renderer && !name.empty() ? renderer->getImage(name, true, offerReduce) : nullptr;
    // The node holds one reference to its cached image. The new one is grabbed before the old one
    // is dropped, and getting the same image back changes no count.
    if (image != CachedBackgroundImage)
    {
        if (image)
            image->grab();
        if (CachedBackgroundImage)
            CachedBackgroundImage->drop();
        CachedBackgroundImage = image;
    }
    // A loaded image's own file name replaces the requested one, so that is the name saved from
    // then on.
    if (image && !image->fileName.empty())
        BackgroundImage = image->fileName;
}
