/*
 * Keeps the settings and pictures of a slide show element, stores and restores them as attributes,
 * and draws its still view on the canvas. deserializeAttributes refills the picture list and
 * brings the times into range; drawing, the natural size and the embedded files then work from
 * that list. Writing and reading use the same attribute names, so a change to a name on one side
 * needs the same change on the other. The ratio and the flag that puts it in force are separate:
 * setAspectRatio changes the ratio and leaves the flag alone.
 */
#include "elements/gallery/WebDocumentNodeSlideShow.h"

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "elements/gallery/PlaceholderTexts.h"
#include "elements/support/NumberedPictures.h"
#include "elements/support/OwnLayerDrawing.h"
#include "model/element/ChoiceLabelLists.h"
#include "model/element/ElementAttributes.h"
#include "model/element/SDrawOptions.h"
#include "model/projectfile/WebSerializer.h"
#include "model/tree/UndoManager.h"
#include "render/TextStyle.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

using kem::f32;
using kem::s32;
using kem::core::recti;
using kem::core::stringw;
using kem::render::TextStyle;
using kem::render::WebImage;
using kem::render::WebRenderer;
namespace attr = elementattributes;

namespace
{
constexpr s32 LongestImageTime = 1000000;
// Applied after the upper limit of half the image time, so this floor wins when the two conflict.
constexpr s32 ShortestFadingTime = 10;
} // namespace

// Sets the inherited look of a new element; the slide show's own settings get their defaults from
// the member initialisers in the class.
WebDocumentNodeSlideShow::WebDocumentNodeSlideShow(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    Size = {340, 230};
    BackgroundMode = EBM_COLOR;
    BackgroundColor = 0xffefefef;
    BorderMode = EBRD_NONE;
    BorderColor = 0xffbebebe;
    BorderWidth = 1;
}

WebDocumentNodeSlideShow::~WebDocumentNodeSlideShow()
{
    clearImages();
}

void WebDocumentNodeSlideShow::clearImages()
{
    Images.clear();
}

// On false, width and height are left untouched. Just entry 0 counts here, while draw searches on
// for the first entry that has a picture.
bool WebDocumentNodeSlideShow::getNaturalSize(f32& width, f32& height) const
{
    if (FixedAspectRatio || Images.empty() || !Images[0].image)
        return false;
    width = static_cast<f32>(Images[0].image->getWidth());
    height = static_cast<f32>(Images[0].image->getHeight());
    return true;
}

bool WebDocumentNodeSlideShow::getFixedAspectRatio(f32& ratio) const
{
    if (!FixedAspectRatio)
        return false;
    ratio = FixedWidthBasedAspectRatio;
    return true;
}

void WebDocumentNodeSlideShow::setAspectRatio(f32 ratio, UndoManager* undo)
{
    // An unchanged ratio returns early as well, so it leaves no entry in the undo step.
    if (std::fabs(ratio) < 1e-6f || ratio == FixedWidthBasedAspectRatio)
        return;
    // Recorded before the assignment below, while the member still holds the old value.
    if (undo)
        undo->addFloatChange(UndoManager::EUK_FLOAT, this, FixedWidthBasedAspectRatio, ratio,
                             &FixedWidthBasedAspectRatio);
    FixedWidthBasedAspectRatio = ratio;
}

// --- attributes ---

void WebDocumentNodeSlideShow::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    const attr::SPass pass(options);
    kem::io::IAttributes& out = *attributes;
    attr::writeChoice(out, pass, "AnimationMode", AnimationMode, getAnimationModeChoices());
    if (AnimationMode != EAM_NONE)
    {
        out.addInt("TimeForAnImage", TimeForAnImage);
        out.addInt("TimeForFading", TimeForFading);
    }
    attr::writeChoice(out, pass, "ImageAdjusting", ImageAdjusting, getImageAdjustingChoices());
    writeNumberedPictures(out, Images, {{"ImageLink", &SSlideShowImage::link, WithHyperLinks}});
    out.addBool("WithHyperLinks", WithHyperLinks);
    // The fixed ratio is no choice of the property window's, but it must
    // survive saving, pasting and undo like the ratio itself.
    if (!pass.grid)
    {
        out.addBool("FixedAspectRatio", FixedAspectRatio);
        out.addFloat("FixedWidthBasedAspectRatio", FixedWidthBasedAspectRatio);
    }
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeSlideShow::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    const attr::SPass pass(options);
    kem::io::IAttributes& in = *attributes;
    attr::readChoice(in, pass, "AnimationMode", AnimationMode, getAnimationModeChoices());
    attr::readInt(in, "TimeForAnImage", TimeForAnImage);
    attr::readInt(in, "TimeForFading", TimeForFading);
    // The image time is settled before the fading time, because the fading limit is derived from
    // it. Zero or a negative time becomes 1000, the same as the default of a new element.
    if (TimeForAnImage < 1)
        TimeForAnImage = 1000;
    TimeForAnImage = std::min(TimeForAnImage, LongestImageTime);
    // A fade may take at most half of the image time: with 1000 for an image, a fade of 800
    // becomes 500.
    if (TimeForFading > TimeForAnImage / 2)
        TimeForFading = static_cast<s32>(static_cast<f32>(TimeForAnImage) * 0.5f);
    // With an image time of 15, the step above cuts a fade of 250 to 7, and this line raises it to
    // 10.
    TimeForFading = std::max(TimeForFading, ShortestFadingTime);
    attr::readChoice(in, pass, "ImageAdjusting", ImageAdjusting, getImageAdjustingChoices());

    // Emptied before reading, so that pictures from the element's earlier state do not stay in the
    // list beside the ones read now.
    clearImages();
    readNumberedPictures(in, options, Images, {{"ImageLink", &SSlideShowImage::link}});

    attr::readBool(in, "WithHyperLinks", WithHyperLinks);
    // There are three cases: a stored value is taken, a project file without one turns the flag
    // off, and any other source without one leaves the flag as it is. The middle case is needed
    // because the member starts as true.
    if (in.existsAttribute("FixedAspectRatio"))
        FixedAspectRatio = in.getBool("FixedAspectRatio");
    else if (pass.file)
        // Projects written before the setting was stored: their ratio was
        // never fixed once they had been read.
        FixedAspectRatio = false;
    if (in.existsAttribute("FixedWidthBasedAspectRatio"))
        FixedWidthBasedAspectRatio = in.getFloat("FixedWidthBasedAspectRatio");
    WebDocumentNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeSlideShow::clone()
{
    // The copy starts without a parent or undo manager, and the caller receives it as a plain
    // pointer from new.
    auto* copy = new WebDocumentNodeSlideShow();
    copyAttributesTo(copy);
    return copy;
}

void WebDocumentNodeSlideShow::collectEmbeddedFiles(WebSerializer& serializer, s32 optionFlags)
{
    addEmbeddedPictures(serializer, Images);
    WebDocumentNode::collectEmbeddedFiles(serializer, optionFlags);
}

// --- drawing ---

void WebDocumentNodeSlideShow::draw(WebRenderer* renderer, SDrawOptions& options)
{
    // The order inside matters: shadow and background come before the clip is set, the picture is
    // drawn within it, and the border follows once the clip is reset, so the content area does not
    // cut it off.
    drawInOwnLayer(
        *this, renderer, options,
        [this, renderer](WebRenderer&, const recti& area)
        {
            drawBoxShadowIfEnabled(renderer, nullptr, false);
            drawBackground(renderer, nullptr, false);
            renderer->setClipRect(area);
            // Entries without a loaded picture are passed over, so a later picture can stand in
            // for a missing first one. The size check further down keeps the divisions by w and h
            // away from zero.
            const auto first =
                std::find_if(Images.begin(), Images.end(), [](const SSlideShowImage& image) { return image.image; });
            if (first == Images.end())
                drawEmptyHint(*renderer);
            else if (WebImage* picture = first->image.get(); picture->getWidth() > 0 && picture->getHeight() > 0)
            {
                const f32 w = static_cast<f32>(picture->getWidth());
                const f32 h = static_cast<f32>(picture->getHeight());
                const s32 areaWidth = area.getWidth();
                const s32 areaHeight = area.getHeight();
                // Starts as the picture's own size at the top left corner of the area.
                // EIA_NO_SCALING and unknown values keep this rectangle.
                recti target(area.x1, area.y1, area.x1 + picture->getWidth(), area.y1 + picture->getHeight());
                switch (ImageAdjusting)
                {
                // A 400 x 200 picture in a 340 x 230 area becomes 340 x 170 here.
                case EIA_FIT_WIDTH:
                    target.x2 = area.x1 + std::max(0, areaWidth);
                    target.y2 = area.y1 + std::max(0, static_cast<s32>(h / w * static_cast<f32>(areaWidth)));
                    break;
                // The same picture becomes 460 x 230 here, and the clip cuts off what passes the
                // right edge.
                case EIA_FIT_HEIGHT:
                    target.x2 = area.x1 + std::max(0, static_cast<s32>(w / h * static_cast<f32>(areaHeight)));
                    target.y2 = area.y1 + std::max(0, areaHeight);
                    break;
                case EIA_COVER:
                {
                    s32 coverWidth = areaWidth;
                    s32 coverHeight = static_cast<s32>(h / w * static_cast<f32>(areaWidth));
                    // Fitting the width is tried first. If that leaves the area short in height,
                    // as 170 does against 230, the height is filled instead and the width grows to
                    // 460. The surplus falls to the right or the bottom, since the target stays
                    // anchored at the top left.
                    if (coverHeight < areaHeight)
                    {
                        coverHeight = areaHeight;
                        coverWidth = static_cast<s32>(w / h * static_cast<f32>(areaHeight));
                    }
                    target.x2 = area.x1 + std::max(0, coverWidth);
                    target.y2 = area.y1 + std::max(0, coverHeight);
                    break;
                }
                default:
                    break;
                }
                // The limits to 0 above turn a negative area size into an empty target, which is
                // skipped here.
                if (target.getWidth() > 0 && target.getHeight() > 0)
                    renderer->drawImageScaled(target, picture);
            }
            renderer->resetClip();
            drawBorder(renderer, nullptr);
        });
}

void WebDocumentNodeSlideShow::drawEmptyHint(WebRenderer& renderer)
{
    drawPlaceholderTexts(renderer, getLayoutRect(), stringw(kem::texts::sToolNameSlideShow),
                         stringw(kem::texts::sToolNameSlideShowHelpText), false);
}
