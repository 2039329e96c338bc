#pragma once

#include "core/IReferenceCounted.h"
#include "core/text/kemString.h"
#include "elements/support/ScaledPictureCopy.h"
#include "model/element/WebDocumentNode.h"

// The image element ("imge"; the factory also builds it for "rimf" and
// "rimg"): one picture file on a page, drawn stretched into the element's
// box and published as one img tag (inside the element's hyperlink, when it
// has one), with an optional brightness change under the mouse. Everything
// else (position, size, box style, the user's HTML and CSS) is the base's.
//
// The picture is fetched from the application renderer by ImageName when the
// name changes; without a renderer, or when the file does not load, the name
// is kept and the element shows "Image not found" and publishes an empty src.
class WebDocumentImageNode : public ElementClass<WebDocumentImageNode, WebDocumentNode, ElementType::Image>
{
public:
    explicit WebDocumentImageNode(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebDocumentImageNode() override;

    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // The hover rule, when UseHoverStyles is set; then the children's CSS.
    void writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // "ImageName", "AlternateText", "Tooltip", the base's keys, then
    // "UseHoverStyles" and (only when it is set) "HoverBrightness"; the same
    // in every pass.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // The attributes only: the copy fetches its picture by name.
    WebHierarchicalElement* clone() override;
    void collectEmbeddedFiles(WebSerializer& serializer, kem::s32 optionFlags) override;
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;
    // The fill position types would stretch the picture over the parent.
    bool supportsFillPositionTypes() const override { return false; }
    bool isImageElement() const override { return true; }
    // The held picture's pixel size; false without one.
    bool getNaturalSize(kem::f32& width, kem::f32& height) const override;

    // Not counted; null when no picture is held.
    kem::render::WebImage* getImage() const { return Image.get(); }
    const kem::core::stringw& getImageName() const { return ImageName; }
    // Holds image (null drops the held one); a picture takes its file name
    // into ImageName.
    void setImage(kem::render::WebImage* image);
    // The user chose another file: one attribute-snapshot undo record.
    void setImageNameWithUndo(const kem::core::stringw& name, UndoManager* undo);
    // "dog.png (120x80)": the file name without folders and the layout size.
    kem::core::stringw getChoiceLabel() const;

    const kem::core::stringw& getAlternateText() const { return AlternateText; }
    const kem::core::stringw& getTooltip() const { return Tooltip; }
    bool usesHoverStyles() const { return UseHoverStyles; }
    kem::s32 getHoverBrightness() const { return HoverBrightness; }

private:
    // Stores name and fetches its picture, when name is new.
    void changeImageName(const kem::core::stringw& name);
    void drawNotFound(kem::render::WebRenderer& renderer, const kem::core::recti& rect);

    kem::core::stringw ImageName;
    kem::core::stringw AlternateText;
    kem::core::stringw Tooltip;
    bool UseHoverStyles = false;
    // Percent, 0..100.
    kem::s32 HoverBrightness = 80;
    kem::RefPtr<kem::render::WebImage> Image;
    ScaledPictureCopy ScaledCopy;
};
