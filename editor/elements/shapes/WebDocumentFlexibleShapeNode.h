#pragma once

#include "model/richtext/WebDocumentTextNode.h"

// The styled button ("fspe"): a rich text element whose whole look is the
// base's CSS box (styled-button background, border, round corners), with an
// optional second look under the mouse written as :hover rules. While the
// hover look is on, the box style moves from the tag into a rule of its own
// so that the :hover rules can override it.
class WebDocumentFlexibleShapeNode
    : public ElementClass<WebDocumentFlexibleShapeNode, WebDocumentTextNode, ElementType::FlexibleShape>
{
public:
    // Every code ("fsp1", "fsp2", "fspe", "fspf") gives the same button.
    WebDocumentFlexibleShapeNode(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentFlexibleShapeNode() override;

    void writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    bool supportsFillPositionTypes() const override { return false; }
    // Image elements only.
    bool acceptsDraggedChild(ElementTypeCode code) const override { return code == ElementType::Image; }
    bool omitsBoxStyleInTag() const override { return UseHoverStyles; }
    kem::s32 getDefaultAlignment() const override { return 0x100; }
    bool supportsCenterTextVertically() const override { return true; }

    bool getUseHoverStyles() const { return UseHoverStyles; }
    void setUseHoverStyles(bool use) { UseHoverStyles = use; }
    void setHoverColors(kem::u32 fill, kem::u32 gradientBegin, kem::u32 border, kem::u32 text)
    {
        HoverFillColor = fill;
        HoverGradientBegin = gradientBegin;
        HoverBorderColor = border;
        HoverTextColor = text;
    }
    void setDarkeningFactor(kem::s32 percent) { DarkeningFactor = percent; }
    void setTransparency(kem::s32 percent) { Transparency = percent; }

private:
    bool UseHoverStyles = false;
    // Also the end colour of the hover gradient.
    kem::u32 HoverFillColor = 0xffa9a9bc;
    kem::u32 HoverGradientBegin = 0xffa9a9aa;
    kem::u32 HoverBorderColor = 0xff000000;
    kem::u32 HoverTextColor = 0xffffffff;
};
