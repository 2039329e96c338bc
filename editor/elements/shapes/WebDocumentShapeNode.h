#pragma once

#include "elements/shapes/ShapePicture.h"
#include "model/richtext/WebDocumentTextNode.h"

// The shape ("shap"): a rich text element on a picture drawn pixel by pixel
// (fill, gradient, picture fill, border, anti-aliased round corners,
// transparency), shown as its background in the editor and as the
// background-image of a div on the published page, with an optional second
// picture under the mouse.
//
// The base's box-style fields of the same meaning hold the shape's values:
// Transparency, BorderColor, BorderWidth, GradientBegin, DarkeningFactor,
// Corners and the radii. The base neither draws nor writes them for a shape
// (supportsBackground is false); the shape's own keys carry them.
class WebDocumentShapeNode : public ElementClass<WebDocumentShapeNode, WebDocumentTextNode, ElementType::Shape>
{
public:
    enum EFillMode : kem::s32
    {
        EFM_INVISIBLE = 0,
        EFM_COLOR = 1,
        EFM_IMAGE = 2,
        EFM_GRADIENT = 3,
    };

    // code: "sha1" ... "sha9" choose preset looks and sizes; any other code
    // the default shape.
    WebDocumentShapeNode(WebHierarchicalElement* parent, UndoManager* undo, ElementTypeCode code);
    ~WebDocumentShapeNode() override;

    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    void writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    void collectEmbeddedFiles(WebSerializer& serializer, kem::s32 optionFlags) override;
    bool supportsFillPositionTypes() const override { return false; }
    bool supportsBackground() const override { return false; }
    // The box shadow, then the cached picture stretched over the layout
    // rectangle.
    void drawBackgroundAndBorder(kem::render::WebRenderer* renderer) override;
    kem::s32 getDefaultAlignment() const override { return 0x100; }
    kem::s32 getVerticalTextPlacement() const override { return 1; }

    // The look drawn with the normal colours, or with the hover colours.
    SShapeLook getLook(bool hover) const;
    // A new picture of the look at the layout size, one reference for the
    // caller; null without the application renderer, for an empty or an
    // over-large layout. With recordSnapshot the look becomes the snapshot
    // the cached picture is compared with.
    kem::render::WebImage* renderPicture(bool hover, bool recordSnapshot);
    bool pictureNeedsUpdate() const;
    // Renders when needed; a failed rendering keeps the old picture.
    void updateCachedPicture();
    // Not counted; null until drawn.
    kem::render::WebImage* getCachedPicture() const { return CachedPicture.get(); }
    // Hover styles are on and the hover look has another fill colour (the
    // colour fill's, a gradient's begin colour) or, with a border of at
    // least a pixel, another border colour.
    bool hasHoverPicture() const;
    // The picture's URL relative to the page, written once per look and size
    // in a run; empty for no picture.
    kem::core::stringw publishPicture(kem::render::WebImage* picture, const SShapeLook& look,
                                      WebSitePublisher* publisher);

    kem::s32 getFillMode() const { return FillMode; }
    void setFillMode(kem::s32 mode) { FillMode = mode; }
    kem::u32 getFillColor() const { return FillColor; }
    void setFillColor(kem::u32 color) { FillColor = color; }
    kem::s32 getBorder() const { return Border; }
    void setBorder(kem::s32 border) { Border = border; }
    kem::s32 getGradientStyle() const { return GradientStyle; }
    void setGradientStyle(kem::s32 style) { GradientStyle = style; }
    void setTransparency(kem::s32 percent) { Transparency = percent; }
    void setDarkeningFactor(kem::s32 percent) { DarkeningFactor = percent; }
    bool getUseHoverStyles() const { return UseHoverStyles; }
    void setUseHoverStyles(bool use) { UseHoverStyles = use; }
    void setHoverColors(kem::u32 fill, kem::u32 gradientBegin, kem::u32 border)
    {
        HoverFillColor = fill;
        HoverGradientBegin = gradientBegin;
        HoverBorderColor = border;
    }
    const kem::core::stringw& getImageName() const { return ImageName; }

private:
    bool publishesFiles(WebSitePublisher* publisher) const;
    // Reads "ImageName": holds the picture the application renderer gives.
    void loadFillPicture(const kem::core::stringw& name, const SAttributeOptions* options);

    kem::s32 FillMode = EFM_GRADIENT;
    kem::u32 FillColor = 0xffbdbdbd;
    kem::s32 Border = 1;
    kem::core::stringw ImageName;
    kem::s32 ImageVAlignment = 0;
    kem::s32 ImageHAlignment = 0;
    kem::s32 ImageRepeat = 0;
    kem::s32 GradientStyle = 0;
    bool UseHoverStyles = false;
    kem::u32 HoverFillColor = 0xffbdbdbd;
    kem::u32 HoverGradientBegin = 0xfff5f5f5;
    kem::u32 HoverBorderColor = 0xffacacac;
    kem::RefPtr<kem::render::WebImage> FillPicture;
    kem::RefPtr<kem::render::WebImage> CachedPicture;
    // The drawn fields of the look the cached picture shows.
    SShapeLook Snapshot;
};
