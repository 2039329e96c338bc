#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "elements/gallery/SSlideShowImage.h"
#include "model/element/WebDocumentNode.h"

// The slide show ("slid"): pictures shown one after another in the element's
// rectangle, with a fade, a sliding move or no transition, optionally each
// with a link. The canvas shows the first picture; the published page gets a
// container and a call of the runtime script "qfd_slideshow.js", which
// builds and animates the pictures. Site hyperlinks step a slide show
// through its script variable (getJavaScriptVariableName).
//
// While the aspect ratio is fixed (a new slide show's), the height follows
// the width by FixedWidthBasedAspectRatio; the setting is stored with the
// element.
class WebDocumentNodeSlideShow : public ElementClass<WebDocumentNodeSlideShow, WebDocumentNode, ElementType::SlideShow>
{
public:
    enum EAnimationMode : kem::s32
    {
        EAM_NONE = 0,
        EAM_FADE = 1,
        EAM_MOVE = 2,
    };
    enum EImageAdjusting : kem::s32
    {
        EIA_NO_SCALING = 0,
        EIA_FIT_WIDTH = 1,
        EIA_FIT_HEIGHT = 2,
        EIA_COVER = 3,
    };

    explicit WebDocumentNodeSlideShow(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    // Drops the pictures.
    ~WebDocumentNodeSlideShow() override;

    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    void collectEmbeddedFiles(WebSerializer& serializer, kem::s32 optionFlags) override;
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;
    bool clipsOverflow() const override { return true; }
    kem::core::dimension2di getDefaultSize() const override { return {50, 150}; }
    // The first picture's size, unless the aspect ratio is fixed or there is
    // no first picture.
    bool getNaturalSize(kem::f32& width, kem::f32& height) const override;
    bool getFixedAspectRatio(kem::f32& ratio) const override;
    // A ratio near 0 is ignored; a change is recorded in undo's open step.
    void setAspectRatio(kem::f32 ratio, UndoManager* undo) override;

    void clearImages();
    const kem::core::array<SSlideShowImage>& getImages() const { return Images; }
    kem::s32 getAnimationMode() const { return AnimationMode; }
    kem::s32 getTimeForAnImage() const { return TimeForAnImage; }
    kem::s32 getTimeForFading() const { return TimeForFading; }
    kem::s32 getImageAdjusting() const { return ImageAdjusting; }
    bool hasLinks() const { return WithHyperLinks; }
    bool hasFixedAspectRatio() const { return FixedAspectRatio; }

private:
    void drawEmptyHint(kem::render::WebRenderer& renderer);

    kem::s32 AnimationMode = EAM_FADE;
    kem::s32 TimeForAnImage = 1000;
    kem::s32 TimeForFading = 250;
    kem::s32 ImageAdjusting = EIA_COVER;
    bool WithHyperLinks = false;
    bool FixedAspectRatio = true;
    kem::f32 FixedWidthBasedAspectRatio = 0.3f;
    kem::core::array<SSlideShowImage> Images;
};
