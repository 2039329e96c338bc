/*
 * Keeps a list of pictures and shows them as a grid of captioned thumbnails. Layout works out each
 * picture's size, row, rectangles and wrapped caption and stores them in the picture's own record;
 * drawing only reads them, so layout has to run first. Reading attributes replaces the whole list
 * of pictures, and some keys decide how later ones are read, so their order matters. Scaled copies
 * of large or cropped pictures live in the renderer's cache, not in the gallery.
 */
#include "elements/gallery/WebDocumentNodeImageGallery.h"

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "elements/basic/WebDocumentImageNode.h"
#include "elements/gallery/GalleryCaptionFontAccess.h"
#include "elements/gallery/PlaceholderTexts.h"
#include "elements/support/NumberedPictures.h"
#include "elements/support/OwnLayerDrawing.h"
#include "elements/support/ScaledPictureCopy.h"
#include "model/element/ChoiceLabelLists.h"
#include "model/element/ElementAttributes.h"
#include "model/element/SDrawOptions.h"
#include "model/element/SLayoutOptions.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "model/page/IWebPage.h"
#include "model/projectfile/WebSerializer.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <string>

using kem::f32;
using kem::f64;
using kem::s32;
using kem::core::dimension2di;
using kem::core::recti;
using kem::core::stringw;
using kem::render::TextStyle;
using kem::render::WebImage;
using kem::render::WebRenderer;
namespace attr = elementattributes;

namespace
{
// Takes the style by value, so the caller's own keeps its alignment.
TextStyle centred(TextStyle style)
{
    style.setAlignment(TextStyle::AlignCenter);
    return style;
}
} // namespace

WebDocumentNodeImageGallery::WebDocumentNodeImageGallery(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo), CaptionFontAccess(std::make_unique<GalleryCaptionFontAccess>(*this))
{
    // The height of -1 leaves the height open: layout fills it in from the rows of pictures.
    Size = {340, -1};
    BackgroundMode = EBM_NONE;
    BackgroundColor = 0xffd1d1d1;
    BorderMode = EBRD_NONE;
    BorderColor = 0xffa0a0a0;
    BorderWidth = 1;
    CaptionStyle = centred(TextStyle());
    EffectiveCaptionStyle = CaptionStyle;
}

WebDocumentNodeImageGallery::~WebDocumentNodeImageGallery()
{
    clearImages();
}

void WebDocumentNodeImageGallery::clearImages()
{
    Images.clear();
}

WebTextAttributesChangeAccess* WebDocumentNodeImageGallery::getTextAttributesChangeAccess()
{
    return CaptionFontAccess.get();
}

void WebDocumentNodeImageGallery::computeFlowChildrenBounds()
{
    // The bounds have no width, only the height of the content, so they are right only once layout
    // has worked out ContentHeight.
    FlowChildrenBounds = recti(LayoutPos.X, LayoutPos.Y, LayoutPos.X, LayoutPos.Y + ContentHeight);
}

// --- attributes ---

void WebDocumentNodeImageGallery::serializeAttributes(kem::io::IAttributes* attributes,
                                                      const SAttributeOptions* options)
{
    if (!attributes)
        return;
    const attr::SPass pass(options);
    kem::io::IAttributes& out = *attributes;
    out.addInt("Padding", Padding);
    out.addInt("ColumnCount", ColumnCount);
    attr::writeChoice(out, pass, "Thumbnail", Thumbnail, getAspectRatioChoices());
    writeNumberedPictures(
        out, Images,
        {{"ImageText", &SGalleryImage::text, ShowText}, {"ImageAltText", &SGalleryImage::altText, AlternateText}});
    attr::writeChoice(out, pass, "OpenMode", OpenMode, getImageOpenModeChoices());
    // The mode's own setting is written only in that mode. Reading by label likewise ignores it in
    // any other.
    if (OpenMode == EOM_REPLACE_IMAGE)
        writeImageToReplace(out, pass.labels);
    out.addBool("ShowText", ShowText);
    // A gallery stored with captions off carries no caption font; reading it then leaves
    // CaptionStyle as it was.
    if (ShowText && pass.file)
        CaptionStyle.serializeAttributes(stringw(), attributes, options ? options->flags : 0);
    out.addBool("AlternateText", AlternateText);
    if (OpenMode == EOM_LAYER)
        out.addBool("NavigationButtons", NavigationButtons);
    out.addBool("UseHoverStyles", UseHoverStyles);
    if (UseHoverStyles)
        out.addColor("HoverBorderColor", HoverBorderColor);
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeImageGallery::deserializeAttributes(kem::io::IAttributes* attributes,
                                                        const SAttributeOptions* options)
{
    if (!attributes)
        return;
    const attr::SPass pass(options);
    kem::io::IAttributes& in = *attributes;
    attr::readInt(in, "Padding", Padding);
    // Keeps the count usable as a divisor in layout: 0 becomes 1 and 250 becomes 100. Without the
    // key the present count stays.
    if (in.existsAttribute("ColumnCount"))
        ColumnCount = std::clamp(in.getInt("ColumnCount"), 1, 100);

    // The pictures held so far go first, so the list does not mix old entries with those read now.
    clearImages();
    readNumberedPictures(in, options, Images,
                         {{"ImageText", &SGalleryImage::text}, {"ImageAltText", &SGalleryImage::altText}});

    // Read even when absent: a project file without the key means 0.
    if (pass.labels)
        attr::readChoice(in, pass, "OpenMode", OpenMode, getImageOpenModeChoices());
    else
        OpenMode = in.getInt("OpenMode");
    // OpenMode must have been read by now: with labels, this call looks at the new mode and does
    // nothing unless it is EOM_REPLACE_IMAGE.
    readImageToReplace(in, pass.labels);
    attr::readBool(in, "ShowText", ShowText);
    // Tests the ShowText just read, not the one from before the call.
    if (ShowText && pass.file)
    {
        CaptionStyle.deserializeAttributes(stringw(), attributes);
        // The stored style may bring another alignment, but captions are laid out and drawn
        // centred.
        CaptionStyle.setAlignment(TextStyle::AlignCenter);
    }
    attr::readBool(in, "AlternateText", AlternateText);
    attr::readBool(in, "NavigationButtons", NavigationButtons);
    if (pass.labels)
        attr::readChoice(in, pass, "Thumbnail", Thumbnail, getAspectRatioChoices());
    else
        Thumbnail = in.getInt("Thumbnail");
    attr::readBool(in, "UseHoverStyles", UseHoverStyles);
    attr::readColor(in, "HoverBorderColor", HoverBorderColor);
    WebDocumentNode::deserializeAttributes(attributes, options);
    // Undoes any height the base has just read: a gallery's height comes from its content.
    Size.Height = -1;
}

// The page's image elements, in page order, with the labels the property
// window offers them by.
struct WebDocumentNodeImageGallery::SImageChoices
{
    kem::core::array<WebHierarchicalElement*> elements;
    kem::core::array<stringw> labels;
    // Points into the strings of labels and ends with a null pointer. It holds good only while
    // labels stays alive and unchanged.
    kem::core::array<const char16_t*> literals;
};

void WebDocumentNodeImageGallery::collectImageChoices(SImageChoices& choices)
{
    WebElementList images;
    // Without a page the lists stay empty and literals holds just its closing null.
    if (IWebPage* page = findWebPage())
        page->getPageElement()->collectAllOfType(ElementType::Image, images, false);
    for (WebHierarchicalElement* element : images)
    {
        choices.elements.push_back(element);
        // The cast relies on the collection above having asked for image elements only.
        choices.labels.push_back(static_cast<WebDocumentImageNode*>(element)->getChoiceLabel());
    }
    // A loop of its own, because adding to labels can move the strings and leave earlier pointers
    // dangling.
    for (const stringw& label : choices.labels)
        choices.literals.push_back(label.c_str());
    // The enum calls get the bare pointer without a count, so the null marks the end.
    choices.literals.push_back(nullptr);
}

void WebDocumentNodeImageGallery::writeImageToReplace(kem::io::IAttributes& out, bool labels)
{
    // The file form is the bare id, with no look at the page's images.
    if (!labels)
    {
        out.addInt("ImageToReplace", ImageToReplace);
        return;
    }
    SImageChoices choices;
    collectImageChoices(choices);
    // Stays empty when no image on the page has the stored id.
    stringw current;
    for (kem::u32 i = 0; i < choices.elements.size(); ++i)
        if (choices.elements[i]->getId() == ImageToReplace)
            current = choices.labels[i];
    out.addEnum("ImageToReplace", current.c_str(), choices.literals.const_pointer());
}

void WebDocumentNodeImageGallery::readImageToReplace(kem::io::IAttributes& in, bool labels)
{
    const s32 at = in.indexOf("ImageToReplace");
    // A missing key keeps the present choice.
    if (at < 0)
        return;
    // The number is taken as it stands, even if the page has no image with that id.
    if (!labels)
    {
        ImageToReplace = in.getInt(at);
        return;
    }
    if (OpenMode != EOM_REPLACE_IMAGE)
        return;
    SImageChoices choices;
    collectImageChoices(choices);
    const s32 value = in.getEnumIndex("ImageToReplace", choices.literals.const_pointer());
    if (value == -1)
        return;
    for (kem::u32 i = 0; i < choices.elements.size(); ++i)
    {
        // A label's index names its element; an Id from elsewhere names it too.
        const s32 id = choices.elements[i]->getId();
        // With images of ids 40, 41 and 42, a value of 2 picks the third and stores 42, and a
        // value of 41 picks the second by its id. From 100 on, a value is compared with ids only.
        // The first match in page order ends the search.
        if (id == value || (value < 100 && static_cast<s32>(i) == value))
        {
            ImageToReplace = id;
            return;
        }
    }
}

WebHierarchicalElement* WebDocumentNodeImageGallery::clone()
{
    // The copy starts without parent or undo manager, and nothing here keeps hold of it: it is the
    // caller's.
    auto* copy = new WebDocumentNodeImageGallery();
    copyAttributesTo(copy);
    return copy;
}

void WebDocumentNodeImageGallery::collectEmbeddedFiles(WebSerializer& serializer, s32 optionFlags)
{
    addEmbeddedPictures(serializer, Images);
    WebDocumentNode::collectEmbeddedFiles(serializer, optionFlags);
}

// --- layout ---

dimension2di WebDocumentNodeImageGallery::computeThumbnailSize(s32 w, s32 h, s32 c) const
{
    if (Thumbnail == ETA_ORIGINAL)
    {
        // Only shrinks: 800 x 600 with c = 200 gives a scale of 0.25 and 200 x 150, while a
        // picture 120 wide keeps its size. One that did not load comes in as 0 x 0 and stays so.
        if (c < w && c > 0 && w > 0 && h > 0)
        {
            const f32 scale = static_cast<f32>(c) / static_cast<f32>(w);
            return {static_cast<s32>(static_cast<f32>(w) * scale), static_cast<s32>(static_cast<f32>(h) * scale)};
        }
        return {w, h};
    }
    f32 ratio = 1.0f;
    switch (Thumbnail)
    {
    case ETA_3_2:
        ratio = 1.5f;
        break;
    case ETA_4_3:
        ratio = 1.3333334f;
        break;
    case ETA_16_9:
        ratio = 1.7777778f;
        break;
    // Any value without a case above gives a square.
    default:
        break;
    }
    // With c = 150 and 3:2 this gives 150 x 100. The picture's own size plays no part, so a
    // picture that did not load takes up the same room.
    return {c, static_cast<s32>(static_cast<f32>(c) / ratio)};
}

void WebDocumentNodeImageGallery::resetLayout()
{
    // Layout only ever raises ContentHeight, so without this a gallery that lost a row would keep
    // its old height.
    ContentHeight = 0;
    WebDocumentNode::resetLayout();
}

void WebDocumentNodeImageGallery::layout(WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent)
{
    // The base goes first: the position and width it sets are what the grid is built on.
    WebDocumentNode::layout(renderer, options, parent);
    // Guards the divisions by ColumnCount below.
    if (ColumnCount < 1)
        return;
    // Cut to whole pixels: 340 over 3 columns gives 113.
    const s32 cellWidth = static_cast<s32>(static_cast<f32>(LayoutSize.Width) / static_cast<f32>(ColumnCount));
    // A thumbnail of a set aspect fills its cell inside the padding; one of
    // the picture's own proportions may take the whole cell, and is never
    // made larger than the picture. The published page's containers leave
    // the sides of such a cell unpadded for it, so the captions there wrap
    // at the whole cell too.
    const s32 targetWidth = std::max(0, Thumbnail == ETA_ORIGINAL ? cellWidth : cellWidth - 2 * Padding);

    // Made anew from CaptionStyle in each layout, so a breakpoint's font size never gets into the
    // style that is saved.
    EffectiveCaptionStyle = centred(CaptionStyle);
    if (!options.ignoreBreakpoints && renderer)
        if (const auto* breakPoints = static_cast<const WebBreakPointDataContainer*>(getBreakPointData()))
        {
            s32 viewWidth = 0;
            s32 viewHeight = 0;
            renderer->getTargetSize(viewWidth, viewHeight);
            // An answer of -1 means there is no size to apply, and the caption keeps its own.
            if (const s32 size = breakPoints->getFontSizeFor(viewWidth); size != -1)
                EffectiveCaptionStyle.size = size;
        }

    const s32 count = static_cast<s32>(Images.size());
    for (s32 i = 0; i < count; ++i)
    {
        SGalleryImage& image = Images[static_cast<kem::u32>(i)];
        image.naturalWidth = image.image ? image.image->getWidth() : 0;
        image.naturalHeight = image.image ? image.image->getHeight() : 0;
        const dimension2di thumbnail = computeThumbnailSize(image.naturalWidth, image.naturalHeight, targetWidth);
        image.thumbnailWidth = thumbnail.Width;
        image.thumbnailHeight = thumbnail.Height;
        image.row = i / ColumnCount;
        image.captionHeight = 0;
        // Lines of an earlier layout would otherwise still be drawn for a picture whose text is
        // now empty.
        image.captionLines.clear();
        if (ShowText && !image.text.empty() && renderer)
        {
            renderer->wrapText(image.text, EffectiveCaptionStyle, targetWidth, true, image.captionLines);
            // Line positions count from the top of the caption, so the bottom of the last line is
            // the whole height: y 32 and height 16 give 48.
            if (!image.captionLines.empty())
                image.captionHeight = image.captionLines.getLast().y + image.captionLines.getLast().height;
        }
    }

    const s32 left = LayoutPos.X;
    const s32 top = LayoutPos.Y;
    // The page gives each container this share of the width, cut to
    // hundredths of a percent.
    const f64 containerWidth = static_cast<f64>(LayoutSize.Width) * (10000 / ColumnCount) / 10000.0;
    s32 rowTop = top + Padding;
    for (s32 rowStart = 0; rowStart < count; rowStart += ColumnCount)
    {
        const s32 rowEnd = std::min(count, rowStart + ColumnCount);
        // The tallest thumbnail and the tallest caption of the row. They need a pass of their own,
        // as no picture can be placed before both are known.
        s32 band = 0;
        s32 captions = 0;
        for (s32 i = rowStart; i < rowEnd; ++i)
        {
            band = std::max(band, Images[static_cast<kem::u32>(i)].thumbnailHeight);
            captions = std::max(captions, Images[static_cast<kem::u32>(i)].captionHeight);
        }
        for (s32 i = rowStart; i < rowEnd; ++i)
        {
            SGalleryImage& image = Images[static_cast<kem::u32>(i)];
            // Where the page's container lies: whole cells put side by side
            // would fall behind it by a fraction of a pixel per column.
            const f64 containerLeft = (i - rowStart) * containerWidth;
            // Three columns in a width of 340 have containers of 340 * 3333 / 10000 = 113.322. The
            // third starts at 226.644, rounded to 227, where whole cells would put it at 226.
            const s32 cellLeft = left + static_cast<s32>(containerLeft + 0.5);
            image.cellRect = recti(cellLeft, rowTop, cellLeft + cellWidth, rowTop + band);
            // Centres the thumbnail in the unrounded container and rounds once at the end, so that
            // rounding errors do not add up.
            const s32 x = left + static_cast<s32>(containerLeft + (containerWidth - image.thumbnailWidth) / 2.0 + 0.5);
            // Thumbnails lower than the row's tallest are centred against it: 60 in a band of 100
            // starts 20 down.
            const s32 y = rowTop + (band - image.thumbnailHeight) / 2;
            image.imageRect = recti(x, y, x + image.thumbnailWidth, y + image.thumbnailHeight);
            // The container's padding below the row belongs to the gallery
            // too: the published page's last row ends there.
            ContentHeight = std::max(ContentHeight, image.cellRect.y2 - top + captions + Padding);
        }
        // Steps over the padding below this row and that above the next. With Padding 10, a band
        // of 100 and captions of 20, a first row at 10 is followed by one at 150.
        rowTop += band + captions + 2 * Padding;
    }
    // The published gallery's height follows its content: the canvas shows
    // that height, not the default size an empty flow would give.
    computeFlowChildrenBounds();
    // An automatic height becomes exactly the content's, while a set height is only raised when
    // too small. With no content height the size from the base stands.
    if (ContentHeight > 0 && (LayoutSize.Height < ContentHeight || isHeightAuto(nullptr)))
        setLayoutSize({LayoutSize.Width, ContentHeight});
}

// --- drawing ---

WebImage* WebDocumentNodeImageGallery::pictureForRect(WebRenderer& renderer, WebImage* picture, s32 w, s32 h) const
{
    const bool cover = Thumbnail != ETA_ORIGINAL;
    // The product is taken in 64 bits so that large sides cannot overflow it. The limit is 262144
    // pixels: 600 x 400 is used directly, 800 x 600 gets a scaled copy.
    const bool big = kem::s64(picture->getWidth()) * picture->getHeight() > 512 * 512;
    if (!cover && !big)
        return picture;
    // A cover copy is cut, a plain one stretched: their names differ, as one
    // picture may be shown both ways at one size.
    const stringw name = scaledCopyName(cover ? u"#cover_" : u"#scaled_", w, h, *picture);
    // Makes repeated drawing cheap: a picture is scaled once for each size and way of showing it,
    // as long as the cache keeps the copy.
    if (WebImage* cached = renderer.getImage(name, false))
        return cached;
    auto copy = kem::RefPtr<WebImage>::adopt(renderer.createImage(name, w, h));
    // Without a copy the original is used, and the caller's scaled drawing then fits it to the
    // rectangle, stretched if need be.
    if (!copy)
        return picture;
    // Drawing shows the pixels written only once the write is closed.
    copy->beginPixelWrite();
    if (cover)
    {
        const f32 pw = static_cast<f32>(picture->getWidth());
        const f32 ph = static_cast<f32>(picture->getHeight());
        f32 scale = static_cast<f32>(w) / pw;
        // The larger scale wins, so that no gap is left. 800 x 600 into 150 x 150 starts at
        // 0.1875, only 112.5 high, so 0.25 is taken: 200 x 150, placed at x = -25, which cuts 25
        // off either side.
        if (ph * scale < static_cast<f32>(h))
            scale = static_cast<f32>(h) / ph;
        const s32 sw = std::max(1, static_cast<s32>(pw * scale));
        const s32 sh = std::max(1, static_cast<s32>(ph * scale));
        copy->blitScaled((w - sw) / 2, (h - sh) / 2, sw, sh, picture, nullptr);
    }
    else
        copy->blitScaled(0, 0, w, h, picture, nullptr);
    copy->endPixelWrite();
    // The renderer's cache holds the copy from here on.
    return copy.get();
}

void WebDocumentNodeImageGallery::draw(WebRenderer* renderer, SDrawOptions& options)
{
    drawInOwnLayer(*this, renderer, options,
                   [this, renderer](WebRenderer&, const recti& bounds)
                   {
                       bool anyPicture = false;
                       for (SGalleryImage& image : Images)
                       {
                           // Set again for each picture, because the end of the loop body drops
                           // the clip.
                           renderer->setClipRect(bounds);
                           const s32 corners = Corners;
                           // Background and shadow frame the thumbnail in the published page
                           // too, square there as here.
                           Corners = EC_ANGULAR;
                           drawBoxShadowIfEnabled(renderer, &image.imageRect, false);
                           drawBackground(renderer, &image.imageRect, false);
                           // The user's corners must be back before the picture is drawn, as the
                           // test below reads them. Leaving the loop between the two assignments
                           // would change the element's setting for good.
                           Corners = corners;
                           const s32 w = image.imageRect.getWidth();
                           const s32 h = image.imageRect.getHeight();
                           // Without a usable picture the cell still gets its background, caption
                           // and border. The size test also keeps copies of zero size from being
                           // made.
                           if (image.image && w > 0 && h > 0)
                           {
                               anyPicture = true;
                               WebImage* picture = pictureForRect(*renderer, image.image.get(), w, h);
                               if (Corners != EC_ANGULAR)
                               {
                                   kem::core::array<kem::core::position2df> outline;
                                   buildRoundedOutline(image.imageRect, outline, nullptr, false, 0);
                                   renderer->setClipPolygon(outline);
                                   renderer->drawImageScaled(image.imageRect, picture);
                                   // The rounded outline must not clip the caption, which lies
                                   // below the picture, so the plain bounds take its place again.
                                   renderer->resetClip();
                                   renderer->setClipRect(bounds);
                               }
                               else
                                   renderer->drawImageScaled(image.imageRect, picture);
                           }
                           // Centred in the cell, as the page centres it in the container: on
                           // the thumbnail, unless a small picture leaves the cell wider.
                           if (ShowText)
                               for (const kem::render::SWrappedTextLine& line : image.captionLines)
                                   renderer->drawText(image.cellRect.x1 +
                                                          (image.cellRect.getWidth() - line.shownWidth) / 2,
                                                      image.imageRect.y2 + line.y, EffectiveCaptionStyle, line.text);
                           // Drawn after the picture, so that the picture does not cover it.
                           drawBorder(renderer, &image.imageRect);
                           renderer->resetClip();
                       }
                       // Shown for an empty list and also when none of the listed files loaded.
                       if (!anyPicture)
                           drawEmptyHint(*renderer);
                   });
}

void WebDocumentNodeImageGallery::drawEmptyHint(WebRenderer& renderer)
{
    drawPlaceholderTexts(renderer, getLayoutRect(), stringw(kem::texts::sToolNameImageGallery),
                         stringw(kem::texts::sToolNameImageGalleryHelpText), true);
}
