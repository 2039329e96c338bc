/*
 * Holds the look of a shape, reads and writes it as attributes, and paints it through a cached
 * picture. The fields are gathered into an SShapeLook, from which the picture is rendered at the
 * layout size. A snapshot of the drawn fields is kept beside the cached picture, and drawing
 * renders again when the snapshot or the size no longer fits. The normal and hover looks share
 * this path and differ in a few colours. Fill mode, border and corner style decide which other
 * keys are written, so they are read before the values that depend on them.
 */
#include "elements/shapes/WebDocumentShapeNode.h"

#include "model/element/ChoiceLabelLists.h"
#include "model/element/ElementAttributes.h"
#include "model/projectfile/WebSerializer.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

using kem::s32;
using kem::u32;
using kem::core::dimension2di;
using kem::core::stringw;
using kem::io::IAttributes;
using kem::render::WebImage;
using namespace elementattributes;

namespace
{
// Top left, top right, bottom left, bottom right, as the base stores them.
constexpr kem::io::AttributeKey cornerKeys[] = {"BorderRadiusTopLeft", "BorderRadiusTopRight", "BorderRadiusBottomLeft",
                                                "BorderRadiusBottomRight"};
} // namespace

// Sets the values shared by the presets first, then lets the code change some of them. A code
// without its own case, the plain shape included, gets the default look.
WebDocumentShapeNode::WebDocumentShapeNode(WebHierarchicalElement* parent, UndoManager* undo, ElementTypeCode code)
    : ElementClass(parent, undo)
{
    Transparency = 0;
    BorderColor = 0xffacacac;
    BorderWidth = 1;
    GradientBegin = 0xfff5f5f5;
    DarkeningFactor = 100;
    Corners = EC_ROUND;
    // The single radius goes with EC_ROUND and the four separate ones with EC_ROUND_EACH. The
    // default case below lowers just the single one to 10, so the separate radii stay at 15.
    BorderRadius = 15;
    setCornerRadii(15, 15, 15, 15);

    switch (code)
    {
    case ElementType::Shape1:
        Size = dimension2di(160, 160);
        Transparency = 80;
        BorderWidth = 2;
        break;
    case ElementType::Shape3:
        Size = dimension2di(160, 80);
        break;
    case ElementType::Shape4:
        Size = dimension2di(106, 88);
        break;
    case ElementType::Shape5:
    case ElementType::Shape6:
    case ElementType::Shape7:
    case ElementType::Shape8:
    case ElementType::Shape9:
        Size = dimension2di(104, 104);
        break;
    default:
        Size = dimension2di(130, 50);
        BorderWidth = 2;
        FillColor = 0xffc8c8c8;
        // With style 2 no end colour is saved; the darkening factor is saved in its place.
        GradientStyle = 2;
        GradientBegin = 0xffff40f9;
        BorderColor = 0xffc1c1c1;
        BorderRadius = 10;
        DefaultTextStyle.color = 0xffffffff;
        break;
    }
}

WebDocumentShapeNode::~WebDocumentShapeNode() = default;

// --- attributes and copies ---

void WebDocumentShapeNode::serializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    IAttributes& out = *attributes;
    const SPass pass(options);
    writeChoice(out, pass, "FillMode", FillMode, getFillModeChoices());
    // The property grid sees the picture settings just while a picture fill is chosen. Other
    // passes write them in every mode, so the name is stored even when the fill is a plain colour.
    if (!(pass.grid && FillMode != EFM_IMAGE))
    {
        out.addStringW("ImageName", ImageName.c_str());
        writeChoice(out, pass, "ImageRepeat", ImageRepeat, getImageRepeatChoices());
        writeChoice(out, pass, "ImageVAlignment", ImageVAlignment, getImageVAlignmentChoices());
        writeChoice(out, pass, "ImageHAlignment", ImageHAlignment, getImageHAlignmentChoices());
    }
    if (FillMode == EFM_GRADIENT)
    {
        out.addColor("GradientBegin", GradientBegin);
        // FillColor doubles as the gradient's end colour, so it goes out under this key here and
        // under "FillColor" in the other modes.
        if (GradientStyle != 2)
            out.addColor("GradientEnd", FillColor);
        writeChoice(out, pass, "GradientStyle", GradientStyle, getGradientStyleChoices());
        // A key that is already in the list is left as it is, not added a second time.
        if (GradientStyle == 2 && !out.existsAttribute("DarkeningFactor"))
            out.addInt("DarkeningFactor", DarkeningFactor);
    }
    else
        out.addColor("FillColor", FillColor);
    if (!out.existsAttribute("Transparency"))
        out.addInt("Transparency", Transparency);
    writeChoice(out, pass, "Border", Border, getBorderOnOffChoices());
    if (Border != 0)
    {
        out.addColor("BorderColor", BorderColor);
        out.addInt("BorderWidth", BorderWidth);
    }
    writeChoice(out, pass, "Corners", Corners, getCornerChoices());
    // Just the radii in use are written: one for EC_ROUND, four for EC_ROUND_EACH, none for other
    // corner styles.
    if (Corners == EC_ROUND)
        out.addInt("BorderRadius", BorderRadius);
    else if (Corners == EC_ROUND_EACH)
        for (s32 i = 0; i < 4; ++i)
            out.addInt(cornerKeys[i].text(), CornerRadii[i]);
    out.addBool("UseHoverStyles", UseHoverStyles);
    // The hover keys mirror the normal ones: HoverFillColor is written as the fill or as the
    // gradient's end, and a picture fill has neither.
    if (UseHoverStyles && FillMode == EFM_COLOR)
        out.addColor("HoverFillColor", HoverFillColor);
    if (UseHoverStyles && FillMode == EFM_GRADIENT)
    {
        out.addColor("HoverGradientBegin", HoverGradientBegin);
        if (GradientStyle != 2)
            out.addColor("HoverGradientEnd", HoverFillColor);
    }
    if (UseHoverStyles && Border != 0)
        out.addColor("HoverBorderColor", HoverBorderColor);
    // The base comes last, after the shape's own keys are in the list.
    WebDocumentTextNode::serializeAttributes(attributes, options);
}

void WebDocumentShapeNode::deserializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    IAttributes& in = *attributes;
    const SPass pass(options);
    // A project file without the key means the value 0, as for the base's
    // position type.
    const auto readStoredChoice = [&](kem::io::AttributeKey key, s32& value, Labels labels)
    {
        if (pass.file)
            value = in.getInt(key.text());
        else
            readChoice(in, pass, key, value, labels);
    };
    // Read before the fill settings, because the picture and gradient blocks below test the new
    // mode. A project file without this key gives EFM_INVISIBLE, not the constructor's gradient.
    readStoredChoice("FillMode", FillMode, getFillModeChoices());
    // Loads just when the name changes, so applying the same attributes again does not fetch the
    // picture again. In other fill modes a stored name is not read.
    if (FillMode == EFM_IMAGE && in.existsAttribute("ImageName") && in.getStringW("ImageName") != ImageName)
        loadFillPicture(in.getStringW("ImageName"), options);
    readChoice(in, pass, "ImageRepeat", ImageRepeat, getImageRepeatChoices());
    readChoice(in, pass, "ImageVAlignment", ImageVAlignment, getImageVAlignmentChoices());
    readChoice(in, pass, "ImageHAlignment", ImageHAlignment, getImageHAlignmentChoices());
    if (FillMode == EFM_GRADIENT)
    {
        readColor(in, "GradientBegin", GradientBegin);
        readColor(in, "GradientEnd", FillColor);
        readChoice(in, pass, "GradientStyle", GradientStyle, getGradientStyleChoices());
        readPercent(in, "DarkeningFactor", DarkeningFactor);
    }
    // Shares its field with "GradientEnd" and is read later, so it wins if both keys are present.
    // The writer puts out at most one of them.
    readColor(in, "FillColor", FillColor);
    readPercent(in, "Transparency", Transparency);
    readStoredChoice("Border", Border, getBorderOnOffChoices());
    readColor(in, "BorderColor", BorderColor);
    readPercent(in, "BorderWidth", BorderWidth);
    // The new corner style decides whether one radius or four are read next.
    readStoredChoice("Corners", Corners, getCornerChoices());
    if (Corners == EC_ROUND)
        readInt(in, "BorderRadius", BorderRadius);
    else if (Corners == EC_ROUND_EACH)
        for (s32 i = 0; i < 4; ++i)
            readInt(in, cornerKeys[i], CornerRadii[i]);
    readBool(in, "UseHoverStyles", UseHoverStyles);
    readColor(in, "HoverFillColor", HoverFillColor);
    readColor(in, "HoverGradientBegin", HoverGradientBegin);
    // Also lands in HoverFillColor, and here the gradient key is the later one and wins.
    readColor(in, "HoverGradientEnd", HoverFillColor);
    readColor(in, "HoverBorderColor", HoverBorderColor);
    WebDocumentTextNode::deserializeAttributes(attributes, options);
}

// Without an application renderer the name is kept and no picture is fetched, so the name can
// still be saved.
void WebDocumentShapeNode::loadFillPicture(const stringw& name, const SAttributeOptions* options)
{
    ImageName = name;
    kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer();
    if (!renderer)
        return;
    const bool offerReduce = options && options->has(SAttributeOptions::EAOF_OFFER_IMAGE_REDUCTION);
    // The reference from getImage is shared, not taken over. The name then becomes the one the
    // picture carries, which may differ from the name asked for.
    FillPicture = kem::RefPtr<WebImage>::share(renderer->getImage(name, true, offerReduce));
    // A picture that does not load leaves no name: the fill shows its colour.
    ImageName = FillPicture ? FillPicture->fileName : stringw();
}

// Starts from the default preset whatever the original was created as, so its size and look have
// to come through the two copy calls.
WebHierarchicalElement* WebDocumentShapeNode::clone()
{
    auto* copy = new WebDocumentShapeNode(nullptr, nullptr, ElementType::Shape);
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

void WebDocumentShapeNode::collectEmbeddedFiles(WebSerializer& serializer, s32 /*optionFlags*/)
{
    // FillPicture can outlive a change of fill mode, so the mode is tested too: a picture that is
    // no longer the fill is not embedded.
    if (FillMode == EFM_IMAGE && FillPicture)
        serializer.addEmbeddedImage(FillPicture.get());
}

// --- the picture ---

SShapeLook WebDocumentShapeNode::getLook(bool hover) const
{
    // Just the fill, border and gradient begin colours depend on hover; widths, radii and picture
    // settings are the same in both looks.
    SShapeLook look;
    look.fillMode = FillMode;
    // A picture fill keeps its colour under the mouse: no hover fill colour
    // is stored for it.
    look.fillColor = hover && FillMode != EFM_IMAGE ? HoverFillColor : FillColor;
    look.transparency = Transparency;
    look.border = Border;
    look.borderColor = hover ? HoverBorderColor : BorderColor;
    look.borderWidth = BorderWidth;
    look.imageName = ImageName;
    look.imageVAlignment = ImageVAlignment;
    look.imageHAlignment = ImageHAlignment;
    look.imageRepeat = ImageRepeat;
    look.gradientBegin = hover ? HoverGradientBegin : GradientBegin;
    look.gradientStyle = GradientStyle;
    look.darkeningFactor = DarkeningFactor;
    look.corners = Corners;
    look.borderRadius = BorderRadius;
    std::copy(CornerRadii, CornerRadii + 4, look.cornerRadii);
    return look;
}

WebImage* WebDocumentShapeNode::renderPicture(bool hover, bool recordSnapshot)
{
    const SShapeLook look = getLook(hover);
    WebImage* picture = renderShapePicture(kem::render::getGlobalRenderer(), look, getAlpha(), LayoutSize.Width,
                                           LayoutSize.Height, FillPicture.get());
    // Recorded after a successful rendering, so the snapshot does not describe a picture that was
    // not made. Hover renderings for other uses should pass false, or the cached normal picture
    // would be compared with hover colours.
    if (picture && recordSnapshot)
        Snapshot = look.drawnFields();
    return picture;
}

bool WebDocumentShapeNode::pictureNeedsUpdate() const
{
    // The null test comes first because the size tests use the picture. A picture of 130 by 50 is
    // out of date once the layout is 131 wide, even if the look is unchanged.
    return !CachedPicture || CachedPicture->getWidth() != LayoutSize.Width ||
           CachedPicture->getHeight() != LayoutSize.Height || !(Snapshot == getLook(false).drawnFields());
}

void WebDocumentShapeNode::updateCachedPicture()
{
    if (!pictureNeedsUpdate())
        return;
    // renderPicture hands over one reference, which adopt takes without adding another. After a
    // failure the snapshot stays old too, so the next draw tries again.
    if (WebImage* picture = renderPicture(false, true))
        CachedPicture = kem::RefPtr<WebImage>::adopt(picture);
}

bool WebDocumentShapeNode::hasHoverPicture() const
{
    if (!UseHoverStyles)
        return false;
    // Of a gradient only the begin colour counts: an end colour alone makes
    // no hover rule.
    const bool fillDiffers = (FillMode == EFM_COLOR && HoverFillColor != FillColor) ||
                             (FillMode == EFM_GRADIENT && HoverGradientBegin != GradientBegin);
    // A border colour counts just if a border is drawn: with width 0 a different hover colour
    // makes no hover picture. For picture and invisible fills this is the one difference that can.
    const bool borderDiffers = Border == 1 && BorderWidth >= 1 && HoverBorderColor != BorderColor;
    return fillDiffers || borderDiffers;
}

// Brings the picture up to date while painting, so setters need not refresh it.
void WebDocumentShapeNode::drawBackgroundAndBorder(kem::render::WebRenderer* renderer)
{
    if (!renderer || !isLayoutRectVisible(renderer))
        return;
    // The base draws the shadow with the background, which a shape replaces.
    drawBoxShadowIfEnabled(renderer, nullptr, false);
    updateCachedPicture();
    // Without a picture just the shadow is painted. After a failed rendering the old picture is
    // stretched to the new rectangle.
    if (CachedPicture)
        renderer->drawImageScaled(getLayoutRect(), CachedPicture.get());
}
