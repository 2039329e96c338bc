#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "elements/gallery/SGalleryImage.h"
#include "model/element/WebDocumentNode.h"
#include "render/TextStyle.h"

#include <memory>
#include <vector>

class GalleryCaptionFontAccess;

// The image gallery ("imgg"): a list of pictures shown as a grid of
// thumbnails, each with an optional caption. The canvas lays the thumbnails
// out in ColumnCount columns the way the published page's inline-block
// containers fall; the published page gets one generated JPEG thumbnail per
// picture and a link that opens the full picture in a new window, a popup
// window, in place of an image element of the page, or in a layer above the
// page (the last three through the runtime script "qfd_gallery.js").
//
// Pictures are fetched from the application renderer when the attributes
// are read; a picture that does not load keeps its path, draws nothing and
// publishes no thumbnail. The height always follows the content.
class WebDocumentNodeImageGallery
    : public ElementClass<WebDocumentNodeImageGallery, WebDocumentNode, ElementType::ImageGallery>
{
public:
    enum EThumbnailAspect : kem::s32
    {
        ETA_ORIGINAL = 0,
        ETA_SQUARE = 1,
        ETA_3_2 = 2,
        ETA_4_3 = 3,
        ETA_16_9 = 4,
    };
    enum EOpenMode : kem::s32
    {
        EOM_NEW_WINDOW = 0,
        EOM_POPUP_WINDOW = 1,
        EOM_REPLACE_IMAGE = 2,
        EOM_LAYER = 3,
        EOM_NONE = 4,
    };

    explicit WebDocumentNodeImageGallery(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    // Drops every picture.
    ~WebDocumentNodeImageGallery() override;

    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    void writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    void collectEmbeddedFiles(WebSerializer& serializer, kem::s32 optionFlags) override;
    void layout(kem::render::WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent) override;
    void resetLayout() override;
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;
    // The caption font; it changes only while captions are shown. Not
    // counted; lives as long as the gallery.
    WebTextAttributesChangeAccess* getTextAttributesChangeAccess() override;
    void computeFlowChildrenBounds() override;
    bool clipsOverflow() const override { return true; }
    kem::core::dimension2di getDefaultSize() const override { return {50, 150}; }

    // The thumbnail of a w x h picture for the target width c with the
    // gallery's aspect.
    kem::core::dimension2di computeThumbnailSize(kem::s32 w, kem::s32 h, kem::s32 c) const;
    // The href for a picture published at path (relative to the page); target
    // receives the link's target window ("_blank" or empty). Every text
    // placed in a script call is escaped as a JavaScript string.
    kem::core::stringw buildImageLink(const SGalleryImage& image, const kem::core::stringw& path,
                                      kem::core::stringw& target);
    void clearImages();

    const kem::core::array<SGalleryImage>& getImages() const { return Images; }
    kem::s32 getColumnCount() const { return ColumnCount; }
    kem::s32 getGalleryPadding() const { return Padding; }
    kem::s32 getThumbnailAspect() const { return Thumbnail; }
    kem::s32 getOpenMode() const { return OpenMode; }
    bool showsText() const { return ShowText; }
    kem::render::TextStyle& getCaptionStyle() { return CaptionStyle; }
    kem::s32 getContentHeight() const { return ContentHeight; }

private:
    // The picture's thumbnail for the published page, made once per key in
    // the run; its path relative to the page, empty without one.
    kem::core::stringw publishThumbnail(const SGalleryImage& image, WebSitePublisher* publisher);
    // The img tag of the k-th picture showing source at the size the canvas
    // gives its thumbnail.
    void writeThumbnailTag(const SGalleryImage& image, const kem::core::stringw& source, kem::s32 k,
                           WebSitePublisher* publisher);
    // Each row's height as the last layout made it: its thumbnails' band, its
    // tallest caption and the padding above and below.
    std::vector<kem::s32> laidOutRowHeights() const;
    // "gal_" + file + "_" + width + "x" + height and the aspect's suffix.
    kem::core::stringw thumbnailKey(const SGalleryImage& image, const kem::core::dimension2di& size) const;
    // A cover-scaled copy of the picture for a w x h rectangle from the
    // renderer's cache, or the picture itself.
    kem::render::WebImage* pictureForRect(kem::render::WebRenderer& renderer, kem::render::WebImage* picture,
                                          kem::s32 w, kem::s32 h) const;
    void drawEmptyHint(kem::render::WebRenderer& renderer);
    struct SImageChoices;
    void collectImageChoices(SImageChoices& choices);
    // With labels: the property window's choice among the page's image
    // elements; else the Id.
    void readImageToReplace(kem::io::IAttributes& in, bool labels);
    void writeImageToReplace(kem::io::IAttributes& out, bool labels);

    kem::s32 Padding = 10;
    kem::s32 ColumnCount = 3;
    kem::s32 Thumbnail = ETA_16_9;
    kem::s32 OpenMode = EOM_LAYER;
    kem::s32 ImageToReplace = -1;
    bool ShowText = false;
    bool AlternateText = false;
    bool NavigationButtons = true;
    bool UseHoverStyles = false;
    kem::u32 HoverBorderColor = 0xff646464;
    kem::render::TextStyle CaptionStyle;
    kem::core::array<SGalleryImage> Images;

    // Computed by layout.
    kem::s32 ContentHeight = 0;
    kem::render::TextStyle EffectiveCaptionStyle;
    std::unique_ptr<GalleryCaptionFontAccess> CaptionFontAccess;
};
