/*
 * A layout box whose height is automatic: Size.Height is held at -1, and the height a user drags
 * is kept in MinHeight instead. The constructor sets the defaults and, for two of the codes, a
 * visible look. setSize turns the editor's width into the stored percentage, and loading puts the
 * automatic height back once the base class has read its keys. The placeholder is painted only for
 * a box with neither look nor children.
 */
#include "elements/basic/WebDocumentNodeResponsiveContainer.h"

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "elements/support/OwnLayerDrawing.h"
#include "model/element/BoxBounds.h"
#include "model/tree/ScopedAttributeChange.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <cmath>

using kem::f32;
using kem::s32;
using kem::u32;
using kem::core::dimension2di;

namespace
{
// The look of the boxed variants; the plain codes have none.
struct SBoxPreset
{
    ElementTypeCode code;
    s32 borderWidth;
    s32 transparency;
};

constexpr SBoxPreset boxPresets[] = {
    {ElementType::GradientContainer, 1, 0},
    {ElementType::TransparentContainer, 2, 80},
};

constexpr s32 defaultMinHeight = 150;
constexpr u32 placeholderColor = 0xff646464;
} // namespace

WebDocumentNodeResponsiveContainer::WebDocumentNodeResponsiveContainer(WebHierarchicalElement* parent,
                                                                       UndoManager* undo, ElementTypeCode code)
    : ElementClass(parent, undo)
{
    PositionType = EPT_IN_TEXT_FLOW;
    // With the percent flag below this means the full width of the parent; -1 stands for the
    // automatic height.
    Size = dimension2di(100, -1);
    SizeAbsoluteXIsInPercent = true;
    MinHeight = defaultMinHeight;
    VerticalAlignment = 0;
    std::fill(std::begin(Padding), std::end(Padding), 10);
    AcceptsDraggedLayoutChildren = true;

    const auto* box = std::find_if(std::begin(boxPresets), std::end(boxPresets),
                                   [code](const SBoxPreset& preset) { return preset.code == code; });
    // A code without a preset leaves here with border and background as the base class set them;
    // the transparent variant goes on with border width 2 and transparency 80.
    if (box == std::end(boxPresets))
        return;
    BorderMode = EBRD_SOLID;
    BorderWidth = box->borderWidth;
    BorderColor = 0xff545454;
    Corners = EC_ROUND;
    BorderRadius = 9;
    BackgroundMode = EBM_GRADIENT;
    GradientDirection = 0;
    GradientBegin = 0xfff5f5f5;
    BackgroundColor = 0xffbdbdbd;
    Transparency = box->transparency;
}

WebDocumentNodeResponsiveContainer::~WebDocumentNodeResponsiveContainer() = default;

void WebDocumentNodeResponsiveContainer::serializeAttributes(kem::io::IAttributes* attributes,
                                                             const SAttributeOptions* options)
{
    if (!attributes)
        return;
    WebDocumentTextNode::serializeAttributes(attributes, options);
    // The height the user dragged is the box's only height: without the key
    // a saved, pasted or undone box would fall back to the default.
    attributes->addInt("MinHeight", MinHeight);
}

void WebDocumentNodeResponsiveContainer::deserializeAttributes(kem::io::IAttributes* attributes,
                                                               const SAttributeOptions* options)
{
    if (!attributes)
        return;
    WebDocumentTextNode::deserializeAttributes(attributes, options);
    if (attributes->existsAttribute("MinHeight"))
        MinHeight = boxbounds::clampLength(attributes->getInt("MinHeight"));
    // Has to follow the base class's reading, which may have brought in a fixed height.
    Size.Height = -1;
}

WebHierarchicalElement* WebDocumentNodeResponsiveContainer::clone()
{
    auto* copy = new WebDocumentNodeResponsiveContainer(nullptr, nullptr, ElementType::ResponsiveContainer);
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

void WebDocumentNodeResponsiveContainer::setSize(s32 width, s32 height, UndoManager* undo)
{
    s32 newWidth = width;
    if (SizeAbsoluteXIsInPercent)
    {
        // Without a parent of known inner width no percentage can be worked out, so the whole call
        // is dropped, the height included.
        WebHierarchicalElement* parent = getParent();
        if (!parent || !parent->isOfType(ElementType::DocumentNode))
            return;
        const s32 parentWidth = static_cast<WebDocumentNode*>(parent)->getInnerSize().Width;
        if (parentWidth == 0)
            return;
        // Rounds to the nearest whole percent: 337 of 1000 gives 33.7, plus 0.5 is 34.2, floored
        // to 34.
        newWidth =
            static_cast<s32>(std::floor(static_cast<f32>(width) / static_cast<f32>(parentWidth) * 100.0f + 0.5f));
    }
    // Compared after rounding: a drag from 500 to 502 in a parent 1000 wide, at the same height,
    // stays 50 percent and leaves no undo step.
    if (newWidth == Size.Width && height == MinHeight)
        return;
    // Opened before the two fields change, while the old values can still be recorded.
    ScopedAttributeChange change(*this, undo);
    MinHeight = height;
    Size = dimension2di(newWidth, -1);
}

bool WebDocumentNodeResponsiveContainer::supportsFillPositionTypes() const
{
    return false;
}

bool WebDocumentNodeResponsiveContainer::isHeightAuto(kem::render::WebRenderer*) const
{
    return true;
}

bool WebDocumentNodeResponsiveContainer::supportsMinHeight() const
{
    return true;
}

s32 WebDocumentNodeResponsiveContainer::editorHelperOutlineMask() const
{
    return 8;
}

dimension2di WebDocumentNodeResponsiveContainer::getDefaultSize() const
{
    return dimension2di(50, MinHeight);
}

const char16_t* WebDocumentNodeResponsiveContainer::getEmptyPlaceholderText()
{
    return kem::texts::sEmptyContainerText;
}

void WebDocumentNodeResponsiveContainer::drawOverBackground(kem::render::WebRenderer* renderer)
{
    // A box with a background or border can be seen without help, and one with children needs no
    // hint.
    if (!renderer || BackgroundMode != EBM_NONE || BorderMode != EBRD_NONE || !getChildren().empty())
        return;
    const kem::core::recti rect = getLayoutRect();
    // Keeps the label from spilling out of a small box; the clip is lifted again below so that it
    // does not affect later drawing.
    renderer->setClipRect(rect);
    kem::render::TextStyle style;
    style.size = 12;
    style.color = placeholderColor;
    drawCentredLabel(*renderer, rect, style, kem::core::stringw(getEmptyPlaceholderText()));
    renderer->resetClip();
}
