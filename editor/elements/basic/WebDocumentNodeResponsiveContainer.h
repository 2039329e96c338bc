#pragma once

#include "model/richtext/WebDocumentTextNode.h"

// The layout box of responsive pages: a rich text element in the text flow,
// a percentage of its parent wide, as high as its content but at least its
// minimum height, holding the elements dropped into it. "rlct" and "rlcl"
// build the plain box, "fspg" and "fspt" a visible one; all answer "rlct".
class WebDocumentNodeResponsiveContainer
    : public ElementClass<WebDocumentNodeResponsiveContainer, WebDocumentTextNode, ElementType::ResponsiveContainer>
{
public:
    WebDocumentNodeResponsiveContainer(WebHierarchicalElement* parent, UndoManager* undo, ElementTypeCode code);
    ~WebDocumentNodeResponsiveContainer() override;

    // The text element's keys and "MinHeight".
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // The same keys; the height becomes automatic again.
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // The plain box with this one's attributes: a boxed look travels with them.
    WebHierarchicalElement* clone() override;
    // The editor's resizing: the width (a whole percent of the parent's inner
    // width while the width is in percent) and the dragged height as the
    // minimum height, in one undo step; the height stays automatic.
    void setSize(kem::s32 width, kem::s32 height, UndoManager* undo) override;
    bool supportsFillPositionTypes() const override;
    bool isHeightAuto(kem::render::WebRenderer* context) const override;
    bool supportsMinHeight() const override;
    kem::s32 editorHelperOutlineMask() const override;
    // 50 wide, the minimum height high.
    kem::core::dimension2di getDefaultSize() const override;
    // The placeholder text, centred, while the plain box holds nothing.
    void drawOverBackground(kem::render::WebRenderer* renderer) override;

    // What an empty plain box shows on the canvas.
    static const char16_t* getEmptyPlaceholderText();
};
