#include "elements/gallery/WebDocumentNodeImageGallery.h"

#include "core/text/kemCssText.h"
#include "core/text/kemHtmlText.h"
#include "core/text/kemJavaScriptText.h"
#include "core/text/kemUtf.h"
#include "elements/gallery/ScriptedContainerHtml.h"
#include "model/output/WebSitePublisher.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

#include <string>
#include <vector>

using kem::f32;
using kem::s32;
using kem::core::dimension2di;
using kem::core::stringc;
using kem::core::stringw;
using kem::render::WebImage;
using kem::render::WebRenderer;

namespace
{
constexpr const char* ContainerClass = "galleryimgcontainer";
// Thumbnails are made for a gallery as wide as a large screen.
constexpr f32 ThumbnailScreenWidth = 1920.0f;

// A text placed between single quotes in the script of a javascript: URL:
// escaped for the string, then '%' kept from the URL's percent-decoding,
// which runs before the script does.
stringw scriptUrlString(const stringw& text)
{
    stringw escaped = kem::core::escapeJavaScriptString(text);
    escaped.replaceAll(u"%", u"%25");
    return escaped;
}

// 100 / columns, cut (not rounded) to two decimals: n containers never
// take more than the whole width, so a row holds all n.
std::string containerWidthPercent(s32 columns)
{
    const s32 hundredths = 10000 / columns;
    std::string text = std::to_string(hundredths / 100);
    const s32 fraction = hundredths % 100;
    if (fraction != 0)
    {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}
} // namespace

stringw WebDocumentNodeImageGallery::thumbnailKey(const SGalleryImage& image, const dimension2di& size) const
{
    static const char16_t* const aspectSuffixes[] = {u"", u"_a1_1", u"_a3_2", u"_a4_3", u"_a16_9"};
    // The fields are separated so that no file name and size run into
    // another's ("a1" + "20x30" and "a12" + "0x30").
    stringw key(u"gal_");
    key.append(image.fileName);
    key.append(u"|");
    key.appendNumber(size.Width);
    key.append(u"x");
    key.appendNumber(size.Height);
    if (Thumbnail >= ETA_ORIGINAL && Thumbnail <= ETA_16_9)
        key.append(aspectSuffixes[Thumbnail]);
    else
    {
        key.append(u"_asp");
        key.appendNumber(Thumbnail);
    }
    return key;
}

stringw WebDocumentNodeImageGallery::publishThumbnail(const SGalleryImage& image, WebSitePublisher* publisher)
{
    WebRenderer* renderer = publisher->getRenderer();
    WebImage* picture = image.image.get();
    if (!picture || !renderer || publisher->isNoFileOutput() || ColumnCount < 1)
        return stringw();
    const s32 w = picture->getWidth();
    const s32 h = picture->getHeight();
    if (w <= 0 || h <= 0)
        return stringw();
    const f32 target = ThumbnailScreenWidth / static_cast<f32>(ColumnCount);
    dimension2di size;
    if (Thumbnail == ETA_ORIGINAL)
    {
        size.Width = static_cast<s32>(target);
        size.Height = static_cast<s32>(static_cast<f32>(h) / static_cast<f32>(w) * static_cast<f32>(size.Width));
        if (w < size.Width || h < size.Height)
            size = {w, h};
    }
    else
        size = computeThumbnailSize(w, h, static_cast<s32>(target));
    if (size.Width <= 0 || size.Height <= 0)
        return stringw();

    const stringw key = thumbnailKey(image, size);
    stringw path;
    if (!publisher->findGeneratedImage(key, path))
    {
        const bool readForThumbnail = picture->isWaitingToBeRead();
        auto thumbnail =
            kem::RefPtr<WebImage>::adopt(renderer->createImage(stringw(), size.Width, size.Height, false, true));
        if (!thumbnail)
            return stringw();
        thumbnail->beginPixelWrite();
        if (Thumbnail == ETA_ORIGINAL)
            thumbnail->blitScaled(0, 0, size.Width, size.Height, picture, nullptr);
        else
        {
            // Cover the thumbnail, centred: the picture is cut, never bent.
            const f32 scale = std::max(static_cast<f32>(size.Width) / static_cast<f32>(w),
                                       static_cast<f32>(size.Height) / static_cast<f32>(h));
            const s32 sw = std::max(size.Width, static_cast<s32>(static_cast<f32>(w) * scale + 0.5f));
            const s32 sh = std::max(size.Height, static_cast<s32>(static_cast<f32>(h) * scale + 0.5f));
            thumbnail->blitScaled((size.Width - sw) / 2, (size.Height - sh) / 2, sw, sh, picture, nullptr);
        }
        thumbnail->endPixelWrite();
        // A photograph read for its thumbnail alone is let go again: a
        // gallery of a hundred would otherwise hold them all at once.
        if (readForThumbnail)
            picture->forgetPixelsReadFromFile();
        path = publisher->publishGeneratedImage(thumbnail.get(), key, u"jpg");
    }
    return path.empty() ? path : getPageLinkTarget(path, publisher);
}

std::vector<s32> WebDocumentNodeImageGallery::laidOutRowHeights() const
{
    std::vector<s32> heights;
    for (const SGalleryImage& image : Images)
    {
        const auto row = static_cast<size_t>(image.row);
        if (row >= heights.size())
            heights.resize(row + 1, 0);
        heights[row] = std::max(heights[row], image.cellRect.getHeight() + image.captionHeight + 2 * Padding);
    }
    return heights;
}

stringw WebDocumentNodeImageGallery::buildImageLink(const SGalleryImage& image, const stringw& path, stringw& target)
{
    target = stringw();
    const stringw w(image.naturalWidth);
    const stringw h(image.naturalHeight);
    switch (OpenMode)
    {
    case EOM_NEW_WINDOW:
        target = u"_blank";
        return path;
    case EOM_POPUP_WINDOW:
        return u"javascript:qfd_gallery.openpopup('" + scriptUrlString(path) + u"'," + w + u"," + h + u");";
    case EOM_REPLACE_IMAGE:
    {
        WebHierarchicalElement* root = getRoot();
        WebHierarchicalElement* replaced = root ? root->findById(ImageToReplace, true) : nullptr;
        if (!replaced || replaced->getType() != ElementType::Image)
            return stringw();
        return u"javascript:qfd_gallery.replaceimg('" + scriptUrlString(path) + u"', '" +
               scriptUrlString(replaced->getHTMLId()) + u"', " + w + u", " + h + u");";
    }
    case EOM_LAYER:
        return u"javascript:qfd_gallery.openlayer('" + scriptUrlString(path) + u"'," + w + u"," + h + u"," +
               (NavigationButtons ? u"true" : u"false") + u", '" + scriptUrlString(getHTMLId()) + u"');";
    default:
        return stringw();
    }
}

stringw WebDocumentNodeImageGallery::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    const bool indenting = beginScriptedContainer(*this, *publisher, u"qfd_gallery.js", false);
    const std::vector<s32> rowHeights = laidOutRowHeights();
    s32 k = 1;
    for (SGalleryImage& image : Images)
    {
        const stringw thumbnail = publishThumbnail(image, publisher);
        const stringw published = publisher->publishImage(image.image.get());
        const stringw path = published.empty() ? published : getPageLinkTarget(published, publisher);
        // A picture no thumbnail could be made of shows itself; one whose
        // file is not there leaves its cell without a picture. An empty
        // source is invalid, and browsers load the page again for it.
        const stringw& source = thumbnail.empty() ? path : thumbnail;
        const bool linked = OpenMode != EOM_NONE && !path.empty();
        publisher->write("<div class=\"");
        publisher->write(ContainerClass);
        publisher->write("\"");
        // Pictures of their own proportions differ in height: each keeps the
        // place the canvas gives it in its row's band, and the row its
        // height, whatever the captions under the others.
        if (Thumbnail == ETA_ORIGINAL)
        {
            const std::string rowHeight =
                " style=\"min-height:" + std::to_string(rowHeights[static_cast<size_t>(image.row)]) + "px\"";
            publisher->write(rowHeight.c_str());
        }
        publisher->write(" >");
        if (linked)
        {
            stringw target;
            const stringw href = buildImageLink(image, path, target);
            publisher->write("<a href=\"");
            publisher->write(kem::core::escapeHtmlAttribute(href), false);
            publisher->write("\"");
            if (!target.empty())
            {
                publisher->write(" target=\"");
                publisher->write(target, false);
                publisher->write("\"");
            }
            publisher->write(">");
        }
        if (!source.empty())
            writeThumbnailTag(image, source, k, publisher);
        if (linked)
            publisher->write("</a>");
        // A caption is the user's text, not markup.
        if (ShowText)
            publisher->write(kem::core::escapeHtml(image.text), false);
        publisher->write("</div>");
        ++k;
    }
    endScriptedContainer(*this, file, *publisher, indenting);
    return stringw();
}

void WebDocumentNodeImageGallery::writeThumbnailTag(const SGalleryImage& image, const stringw& source, s32 k,
                                                    WebSitePublisher* publisher)
{
    publisher->write("<img src=\"");
    publisher->write(kem::core::escapeHtmlAttribute(source), false);
    publisher->write("\"");
    // Without a text of its own the thumbnail is marked as having none:
    // an img without alt is invalid, and readers would spell out its file.
    publisher->write(" alt=\"");
    if (AlternateText)
        publisher->write(kem::core::escapeHtmlAttribute(image.altText), false);
    publisher->write("\"");
    // The size the canvas shows it at, in whole pixels: a height the
    // browser worked out from the width would be a fraction of a pixel
    // off, row after row.
    std::string rest = "\" width=\"" + std::to_string(image.thumbnailWidth) + "\" height=\"" +
                       std::to_string(image.thumbnailHeight) + "\"";
    if (const s32 below = image.imageRect.y1 - image.cellRect.y1; Thumbnail == ETA_ORIGINAL && below > 0)
        rest += " style=\"margin-top:" + std::to_string(below) + "px\"";
    rest += " /> ";
    publisher->write(" id=\"");
    publisher->write(getHTMLId(), false);
    publisher->write("_img");
    publisher->write(stringc(k).c_str());
    publisher->write(rest.c_str());
}

void WebDocumentNodeImageGallery::writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return;
    const char* lead = publisher->usesExternalCss() ? "" : "\t\t";
    const stringc id = kem::core::wideToUtf8(getHTMLId());
    const s32 columns = std::max(1, ColumnCount);

    stringc container(lead);
    container += "#";
    container += id;
    container += " div.";
    container += ContainerClass;
    // The rows' tops line up with the canvas's, captions of any height
    // below.
    container += " { box-sizing: border-box; vertical-align: top; display: inline-block; width: ";
    container += containerWidthPercent(columns).c_str();
    container += "%; height: auto; padding: ";
    container += stringc(Padding);
    // A picture of its own proportions may take the whole width of its cell
    // (as the canvas lays it out): the sides stay unpadded.
    container += Thumbnail == ETA_ORIGINAL ? "px 0px; " : "px; ";
    publisher->write(container);
    if (ShowText)
        publisher->write(CaptionStyle.toCss(false, true, true), false);
    publisher->write(" } \n");

    stringc picture(lead);
    picture += "#";
    picture += id;
    picture += " div.";
    picture += ContainerClass;
    // A block, its border inside it: the thumbnail sits where the canvas
    // draws it, with no gap for a text line's descent below it. Its height
    // is its height attribute's, the border included (a height the browser
    // derives from the attributes' proportions would leave the border out).
    // Of a set aspect it takes the container's inner width; of the picture's
    // own proportions it keeps its width attribute unless the cell is
    // narrower, centred in the cell. A width the page changes cuts the
    // picture, never bends it.
    picture += Thumbnail == ETA_ORIGINAL ? " img {  display: block; box-sizing: border-box; max-width: 100%; margin: "
                                           "0 auto; object-fit: cover; "
                                         : " img {  display: block; box-sizing: border-box; width: 100%; object-fit: "
                                           "cover; ";
    picture += writeCSSBackground(publisher, true);
    picture += cssBorderRadius();
    picture += " } \n";
    publisher->write(picture);

    if (UseHoverStyles)
    {
        stringc hover;
        if (BorderMode == EBRD_NONE)
        {
            hover += lead;
            hover += "#";
            hover += id;
            hover += " img{  border: ";
            hover += stringc(BorderWidth);
            hover += "px solid transparent; } \n";
        }
        hover += lead;
        hover += "#";
        hover += id;
        hover += " img:hover{ border: ";
        hover += stringc(BorderWidth);
        hover += BorderMode == EBRD_DOTTED ? "px dotted " : BorderMode == EBRD_DASHED ? "px dashed " : "px solid ";
        hover += kem::core::colorToCSSString(HoverBorderColor, true, true);
        hover += " !important; } \n";
        publisher->write(hover);
    }
    writeChildrenCSS(file, publisher);
}
