/*
 * Supplies the common behaviour of page elements: default answers about placement and abilities,
 * setters that can be undone, and the translation of editor gestures into stored values. A drag
 * arrives in pixels, is converted to a percentage of the parent's inner size on axes kept in
 * percent, and then goes either into the element's own fields or into the breakpoint override in
 * effect at the current view width. Setters record their change through recordIntChange or a
 * ScopedAttributeChange, the latter usually after checking that something really changes. A size
 * of -1 stands for an automatic axis, which resizing tries to preserve for elements that have a
 * natural size.
 */
#include "model/element/WebDocumentNode.h"

#include "core/PixelRounding.h"
#include "model/element/WebBreakPointAttributeValue.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "model/page/IWebPage.h"
#include "model/tree/ScopedAttributeChange.h"
#include "model/tree/UndoManager.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <iterator>

using kem::f32;
using kem::s32;
using kem::u32;
using kem::core::dimension2di;
using kem::core::recti;
using kem::core::roundToInt;

namespace
{
// The parent when it is a page element (every class answering "docn" derives
// from WebDocumentNode); null otherwise.
WebDocumentNode* pageElementParent(const WebHierarchicalElement& element)
{
    WebHierarchicalElement* parent = element.getParent();
    return parent && parent->isOfType(ElementType::DocumentNode) ? static_cast<WebDocumentNode*>(parent) : nullptr;
}

// value as a whole percentage of whole, rounded half up; false for whole 0.
bool toPercent(s32 value, s32 whole, s32& percent)
{
    // Guards the division; percent is left untouched in this case.
    if (whole == 0)
        return false;
    // The cast to double has to come before the division, or integer division would drop the
    // fraction. For example, 100 of 800 gives 12.5 and is stored as 13.
    percent = roundToInt(static_cast<double>(value) / whole * 100.0);
    return true;
}

// (x, y), offsets from the parent's inner corner, as stored on axes kept in
// percent of the parent's inner size; false when there is no parent to
// measure against, or it has no extent on such an axis.
bool toStoredPosition(const WebDocumentNode& node, bool xPercent, bool yPercent, s32& x, s32& y)
{
    // Pixel axes need no reference, so an element without a page element as parent can still be
    // positioned in pixels.
    if (!xPercent && !yPercent)
        return true;
    const WebDocumentNode* parent = pageElementParent(node);
    if (!parent)
        return false;
    const dimension2di inner = parent->getInnerSize();
    // Passing x as both input and output works because the input is taken by value. The axes are
    // converted in turn, so x may already be changed when y fails; callers must discard both on
    // false.
    return (!xPercent || toPercent(x, inner.Width, x)) && (!yPercent || toPercent(y, inner.Height, y));
}

// Dragged pixels as stored on a size axis, in percent of the parent's inner
// size where the axis is; false (stored kept) when there is no parent to
// measure against, or it has no extent on that axis.
bool toStoredSize(const WebDocumentNode& node, bool percent, bool horizontal, s32 pixels, s32& stored)
{
    // Pixels are stored as they are and need no parent. On a percent axis, 200 pixels in a parent
    // 800 wide inside become 25.
    if (!percent)
    {
        stored = pixels;
        return true;
    }
    const WebDocumentNode* parent = pageElementParent(node);
    if (!parent)
        return false;
    const dimension2di inner = parent->getInnerSize();
    return toPercent(pixels, horizontal ? inner.Width : inner.Height, stored);
}

void recordIntChange(UndoManager* undo, WebHierarchicalElement* element, s32& field, s32 value)
{
    // Must run before the assignment, since the old value is read from field here. The entry also
    // receives the address of the field, so field has to be a member of the element and not a
    // local copy. Unlike the setters built on ScopedAttributeChange, this one does not skip an
    // unchanged value.
    if (undo)
        undo->addIntChange(UndoManager::EUK_INT, element, field, value, &field);
    field = value;
}

// Colours are recorded as the signed integers of their bits.
void recordColorChange(UndoManager* undo, WebHierarchicalElement* element, u32& field, u32 value)
{
    // Reading an unsigned integer through a pointer to its signed counterpart is allowed by the
    // language, and the bits stay the same: 0xFFFFFFFF is recorded as -1.
    if (undo)
        undo->addIntChange(UndoManager::EUK_INT, element, static_cast<s32>(field), static_cast<s32>(value),
                           reinterpret_cast<s32*>(&field));
    field = value;
}

// The insertion tools that always put their element into the text flow, and
// those that do so on responsive pages.
constexpr ElementTypeCode alwaysInFlowTools[] = {
    ElementType::ResponsiveText,       ElementType::ResponsiveImage,     ElementType::GradientContainer,
    ElementType::TransparentContainer, ElementType::ResponsiveContainer, ElementType::FlexibleShape,
};
// Consulted by shouldInsertInTextFlow only when the page is responsive; on other pages these tools
// place their element outside the flow.
constexpr ElementTypeCode inFlowOnResponsivePagesTools[] = {
    ElementType::Button,      ElementType::CheckBox,   ElementType::ComboBox,
    ElementType::DatePicker,  ElementType::TextEdit,   ElementType::HiddenFormField,
    ElementType::RadioButton, ElementType::Form,       ElementType::ImageGallery,
    ElementType::SlideShow,   ElementType::Menu,       ElementType::Table,
    ElementType::IFrame,      ElementType::PDF,        ElementType::Java,
    ElementType::Flash,       ElementType::Quicktime,  ElementType::Youtube,
    ElementType::HTML5Audio,  ElementType::HTML5Video, ElementType::ContentPlaceholder,
    ElementType::NamedAnchor, ElementType::CodeHTML,   ElementType::CodeJavaScript,
    ElementType::CodePHP,     ElementType::Heading,    ElementType::Heading2,
    ElementType::Heading3,    ElementType::Heading4,   ElementType::Heading5,
};

// The array length is deduced from the argument, so the tables can grow without a separate count.
template <std::size_t N> bool listed(const ElementTypeCode (&codes)[N], ElementTypeCode code)
{
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}
} // namespace

WebDocumentNode::WebDocumentNode(WebHierarchicalElement* parent, UndoManager* undo) : ElementClass(parent, undo) {}

WebDocumentNode::~WebDocumentNode()
{
    // The element holds a reference to the cached image, and it is given back here; the pointer
    // may be null when no image was cached.
    if (CachedBackgroundImage)
        CachedBackgroundImage->drop();
}

// Looks at direct children only and ignores text spans, which hasFlowContent does count.
bool WebDocumentNode::hasChildInTextFlow() const
{
    for (WebHierarchicalElement* child : getChildren())
    {
        if (!child->isOfType(ElementType::DocumentNode))
            continue;
        const auto* node = static_cast<const WebDocumentNode*>(child);
        if (node->isInTextFlow())
            return true;
    }
    return false;
}

bool WebDocumentNode::acceptsDraggedChild(ElementTypeCode) const
{
    return AcceptsDraggedLayoutChildren;
}

// --- visibility and kinds of placement ---

bool WebDocumentNode::isVisible() const
{
    // Two independent flags must both be set. setVisible changes only the first, so an element
    // whose Shown is false stays invisible after setVisible(true).
    return Visible && Shown;
}

void WebDocumentNode::setVisible(bool visible)
{
    Visible = visible;
}

// Works through the whole subtree of page elements but leaves this element's own flag alone. The
// descent stops at children of other types, and nothing is recorded for undo.
void WebDocumentNode::showAllChildren()
{
    for (WebHierarchicalElement* child : getChildren())
        if (child->isOfType(ElementType::DocumentNode))
        {
            auto* node = static_cast<WebDocumentNode*>(child);
            node->setVisible(true);
            node->showAllChildren();
        }
}

bool WebDocumentNode::isLayoutControlledByContainer() const
{
    return false;
}

bool WebDocumentNode::propertiesBelongToContainer() const
{
    // Tied to the layout question by default, so a class that changes only that answer changes
    // this one too.
    return isLayoutControlledByContainer();
}

WebDocumentNode* WebDocumentNode::getLayoutContainer() const
{
    return nullptr;
}

bool WebDocumentNode::canBeMovedFreely() const
{
    return true;
}

bool WebDocumentNode::isInTextFlow() const
{
    return PositionType == EPT_IN_TEXT_FLOW;
}

bool WebDocumentNode::isFillType() const
{
    // Relies on the fill types being numbered without a gap from EPT_FILL to EPT_FILL_BOTTOM; a
    // new position type placed between them would count as fill.
    return PositionType >= EPT_FILL && PositionType <= EPT_FILL_BOTTOM;
}

bool WebDocumentNode::isFloating() const
{
    // A Float value left over from an earlier placement has no effect while the element is outside
    // the text flow.
    return isInTextFlow() && Float != 0;
}

bool WebDocumentNode::isNotInTextFlow() const
{
    return !isInTextFlow();
}

bool WebDocumentNode::supportsFillPositionTypes() const
{
    return true;
}

bool WebDocumentNode::hasUserPositionAndSize() const
{
    return true;
}

bool WebDocumentNode::beginTextEditingAt(s32, s32)
{
    return false;
}

bool WebDocumentNode::endTextEditing()
{
    return false;
}

bool WebDocumentNode::hitTestText(s32, s32)
{
    return false;
}

WebTextAttributesChangeAccess* WebDocumentNode::getTextAttributesChangeAccess()
{
    return nullptr;
}

bool WebDocumentNode::editsTextOnClick() const
{
    return false;
}

bool WebDocumentNode::hitTestTableSeparator(s32, s32, STableSeparatorHit& hit)
{
    // The result is reset even though nothing is hit, so the caller does not go on with data from
    // an earlier test.
    hit = STableSeparatorHit();
    return false;
}

bool WebDocumentNode::dragTableSeparator(s32, s32, s32, UndoManager*)
{
    return false;
}

bool WebDocumentNode::drawsResizeHandles(bool) const
{
    return true;
}

bool WebDocumentNode::isNotLayoutControlledByContainer() const
{
    return !isLayoutControlledByContainer();
}

bool WebDocumentNode::isImageElement() const
{
    return false;
}

bool WebDocumentNode::acceptsSiblingReordering(const WebDocumentNode*) const
{
    return true;
}

bool WebDocumentNode::isReorderingSiblings() const
{
    return false;
}

void WebDocumentNode::reorderSiblingsAt(s32, s32, UndoManager*) {}

void WebDocumentNode::getSiblingInsertPosition(s32, s32, s32&) {}

bool WebDocumentNode::supportsMinHeight() const
{
    return false;
}

s32 WebDocumentNode::getAlignmentWhenAnchoredInText() const
{
    return AlignmentWhenAnchoredInText;
}

s32 WebDocumentNode::getDrawLayer() const
{
    return 0;
}

bool WebDocumentNode::excludedFromPageBounds() const
{
    return false;
}

bool WebDocumentNode::canHaveBoxShadow() const
{
    return true;
}

bool WebDocumentNode::isBoxShadowEnabled() const
{
    return BoxShadow.enabled;
}

void WebDocumentNode::setBoxShadowEnabled(bool enabled, UndoManager* undo)
{
    if (enabled == BoxShadow.enabled)
        return;
    // The change object is created before the field is written and destroyed after it, at the end
    // of the function, so its lifetime encloses the modification. The setters below follow the
    // same pattern: return early when nothing changes, then open the change, then assign.
    ScopedAttributeChange change(*this, undo);
    BoxShadow.enabled = enabled;
}

bool WebDocumentNode::isLayoutRectVisible(kem::render::WebRenderer* renderer) const
{
    // Without a renderer there is nothing to test against, and the element counts as not visible.
    return renderer && renderer->isRectVisible(getLayoutRect());
}

dimension2di WebDocumentNode::getLayoutSpacing() const
{
    return dimension2di(5, 5);
}

s32 WebDocumentNode::editorHelperOutlineMask() const
{
    return 1;
}

bool WebDocumentNode::supportsBackground() const
{
    return true;
}

bool WebDocumentNode::supportsBorder() const
{
    return true;
}

bool WebDocumentNode::supportsPerSideBorder() const
{
    return true;
}

bool WebDocumentNode::clipsOverflow() const
{
    return false;
}

bool WebDocumentNode::needsExplicitBorderNone() const
{
    return false;
}

dimension2di WebDocumentNode::getDefaultSize() const
{
    return dimension2di(50, 50);
}

// True as soon as one direct child is a text span or a page element placed in the flow.
bool WebDocumentNode::hasFlowContent() const
{
    for (WebHierarchicalElement* child : getChildren())
    {
        if (child->isOfType(ElementType::TextSpan))
            return true;
        if (child->isOfType(ElementType::DocumentNode) && static_cast<WebDocumentNode*>(child)->isInTextFlow())
            return true;
    }
    return false;
}

s32 WebDocumentNode::boxSizingMode() const
{
    return 1;
}

bool WebDocumentNode::omitsBoxStyleInTag() const
{
    return false;
}

bool WebDocumentNode::getNaturalSize(f32&, f32&) const
{
    return false;
}

bool WebDocumentNode::getFixedAspectRatio(f32&) const
{
    return false;
}

void WebDocumentNode::setAspectRatio(f32, UndoManager*) {}

bool WebDocumentNode::heightFollowingWidth(s32& height) const
{
    f32 ratio = 0;
    // The ratio can be applied only to a width known in pixels: an automatic width is negative,
    // and a percentage would yield a height in the wrong unit. On false, height keeps the caller's
    // value.
    if (!getFixedAspectRatio(ratio) || Size.Width < 0 || SizeAbsoluteXIsInPercent)
        return false;
    // The ratio is height divided by width, the same way round as setSize passes it. A width of
    // 300 with ratio 0.5 gives 150; fractions are cut off.
    height = static_cast<s32>(static_cast<f32>(Size.Width) * ratio);
    return true;
}

bool WebDocumentNode::naturalRatio(s32& width, s32& height) const
{
    f32 naturalWidth = 0;
    f32 naturalHeight = 0;
    // Applies only with an automatic height and a positive width. The tiny lower limit rejects
    // natural sizes of zero, which would give no usable ratio.
    if (Size.Height != -1 || Size.Width <= 0 || !getNaturalSize(naturalWidth, naturalHeight) ||
        naturalWidth < 0.00001f || naturalHeight < 0.00001f)
        return false;
    // Rounds to whole numbers but never below 1, so that a caller can divide by either result:
    // 640.4 by 0.3 becomes 640 by 1.
    width = std::max(1, static_cast<s32>(naturalWidth + 0.5f));
    height = std::max(1, static_cast<s32>(naturalHeight + 0.5f));
    return true;
}

// --- plain values ---

kem::u8 WebDocumentNode::getAlpha() const
{
    // Transparency is a percentage running opposite to alpha: 0 gives 255, 100 gives 0, and 50
    // gives 127 because 127.5 is cut off.
    const f32 alpha = (1.0f - static_cast<f32>(Transparency) / 100.0f) * 255.0f;
    // Clamped before narrowing to 8 bits. A transparency of 150 yields -127, which would otherwise
    // wrap around to a partly opaque value instead of 0.
    return static_cast<kem::u8>(std::clamp(static_cast<s32>(alpha), 0, 255));
}

recti WebDocumentNode::getLayoutRect() const
{
    return recti(LayoutPos.X, LayoutPos.Y, LayoutPos.X + LayoutSize.Width, LayoutPos.Y + LayoutSize.Height);
}

// --- setters ---

void WebDocumentNode::setBackgroundColor(u32 color, UndoManager* undo)
{
    recordColorChange(undo, this, BackgroundColor, color);
}

void WebDocumentNode::setBackgroundMode(s32 mode, UndoManager* undo)
{
    recordIntChange(undo, this, BackgroundMode, mode);
}

void WebDocumentNode::setBorderColor(u32 color, UndoManager* undo)
{
    recordColorChange(undo, this, BorderColor, color);
}

void WebDocumentNode::setBorderMode(s32 mode, UndoManager* undo)
{
    recordIntChange(undo, this, BorderMode, mode);
}

void WebDocumentNode::setBorderRadius(s32 radius, UndoManager* undo)
{
    recordIntChange(undo, this, BorderRadius, radius);
}

void WebDocumentNode::setBorderWidth(s32 width, UndoManager* undo)
{
    recordIntChange(undo, this, BorderWidth, width);
}

void WebDocumentNode::setCorners(s32 corners, UndoManager* undo)
{
    recordIntChange(undo, this, Corners, corners);
}

void WebDocumentNode::setGradientBegin(u32 color, UndoManager* undo)
{
    recordColorChange(undo, this, GradientBegin, color);
}

void WebDocumentNode::setAlignmentWhenAnchoredInText(s32 alignment, UndoManager* undo)
{
    if (alignment == AlignmentWhenAnchoredInText)
        return;
    ScopedAttributeChange change(*this, undo);
    AlignmentWhenAnchoredInText = alignment;
}

void WebDocumentNode::setFloat(s32 value, UndoManager* undo)
{
    if (value == Float)
        return;
    ScopedAttributeChange change(*this, undo);
    Float = value;
}

void WebDocumentNode::setMargin(const s32 (&margin)[4], UndoManager* undo)
{
    // Compares all four sides, so changing several of them at once makes a single change. The
    // array reference in the signature enforces exactly four entries.
    if (std::equal(std::begin(margin), std::end(margin), std::begin(Margin)))
        return;
    ScopedAttributeChange change(*this, undo);
    std::copy(std::begin(margin), std::end(margin), std::begin(Margin));
}

void WebDocumentNode::setMinWidth(s32 width, UndoManager* undo)
{
    if (width == MinWidth)
        return;
    ScopedAttributeChange change(*this, undo);
    MinWidth = width;
}

void WebDocumentNode::setMaxWidth(s32 width, bool percent)
{
    // Written directly, without an undo entry and without a comparison.
    MaxWidth = width;
    MaxWidthIsInPercent = percent;
}

void WebDocumentNode::setBoxShadow(const SBoxShadow& shadow, UndoManager* undo)
{
    // Out-of-range numbers are clamped: wrapped into 8 bits, a shadow offset
    // of 130 would point the other way.
    const SBoxShadow value = shadow.clamped();
    // Compared after clamping, so an out-of-range request that ends up equal to the current shadow
    // changes nothing.
    if (value == BoxShadow)
        return;
    ScopedAttributeChange change(*this, undo);
    BoxShadow = value;
}

void WebDocumentNode::setPositionType(s32 type, UndoManager* undo)
{
    if (type == PositionType)
        return;
    ScopedAttributeChange change(*this, undo);
    PositionType = type;
}

// Takes the numbers as stored, in pixels, percent or -1 for automatic, without converting them.
// Pixel sizes from a drag have to pass through toStoredSize first.
void WebDocumentNode::setSizeWithUndo(s32 width, s32 height, UndoManager* undo)
{
    if (width == Size.Width && height == Size.Height)
        return;
    ScopedAttributeChange change(*this, undo);
    Size = dimension2di(width, height);
}

// Switches only the unit; the number in Size.Width is not converted. A width of 300 pixels would
// read as 300 percent until the caller stores a fitting number. The same goes for the height in
// setSizeYInPercent.
void WebDocumentNode::setSizeXInPercent(bool percent, UndoManager* undo)
{
    if (percent == SizeAbsoluteXIsInPercent)
        return;
    ScopedAttributeChange change(*this, undo);
    SizeAbsoluteXIsInPercent = percent;
}

void WebDocumentNode::setSizeYInPercent(bool percent, UndoManager* undo)
{
    if (percent == SizeAbsoluteYIsInPercent)
        return;
    ScopedAttributeChange change(*this, undo);
    SizeAbsoluteYIsInPercent = percent;
}

void WebDocumentNode::setPositionAxes(s32 x, s32 y, bool setX, bool setY, UndoManager* undo)
{
    // Both axes are compared whatever the flags say. This fits nudgeShownAt, which passes the
    // current coordinate for an axis it does not move.
    if (x == Position.X && y == Position.Y)
        return;
    ScopedAttributeChange change(*this, undo);
    if (setX)
        Position.X = x;
    if (setY)
        Position.Y = y;
}

void WebDocumentNode::setCornerRadii(s32 topLeft, s32 topRight, s32 bottomLeft, s32 bottomRight)
{
    // Stored row by row, not clockwise: the bottom left radius comes before the bottom right one.
    // getCornerRadiiClockwise swaps these two.
    CornerRadii[0] = topLeft;
    CornerRadii[1] = topRight;
    CornerRadii[2] = bottomLeft;
    CornerRadii[3] = bottomRight;
}

// Percentages are taken of the parent's inner size on both axes, the
// reference the layout (and the browser) measures them against.
void WebDocumentNode::setPosition(s32 x, s32 y, UndoManager* undo)
{
    // x and y are local copies that now hold stored units. If the conversion fails, for instance
    // because the parent has no inner width, the position stays as it was.
    if (toStoredPosition(*this, PositionXIsInPercent, PositionYIsInPercent, x, y))
        setPositionAxes(x, y, true, true, undo);
}

// The layout places a free element by the position override in effect at
// the view width, so a drop there must move that override; the element's
// own position is what wider views show, and stays.
WebBreakPointAttributeValue* WebDocumentNode::positionOverrideAt(s32 viewWidth) const
{
    const auto* breakPoints = static_cast<const WebBreakPointDataContainer*>(getBreakPointData());
    // Null means the element's own position counts: it is not freely placed, has no breakpoint
    // data, or no position value applies at this width.
    return PositionType == EPT_FREE && breakPoints ? breakPoints->findValueFor(viewWidth, EBPVK_POSITION) : nullptr;
}

void WebDocumentNode::setPositionShownAt(s32 viewWidth, s32 x, s32 y, UndoManager* undo)
{
    WebBreakPointAttributeValue* shown = positionOverrideAt(viewWidth);
    if (!shown)
    {
        setPosition(x, y, undo);
        return;
    }
    // The override has its own percent flags, which may differ from those of the element, so the
    // conversion uses the override's. The comparison follows the conversion because a small drag
    // can round to the percentage already stored.
    if (!toStoredPosition(*this, shown->getBoolValue(), shown->getBoolValue2(), x, y) ||
        (x == shown->getIntValue() && y == shown->getIntValue2()))
        return;
    // The change is opened on the override value, not on this element, because the override is the
    // object being modified.
    ScopedAttributeChange change(*shown, undo);
    shown->setIntValue(x);
    shown->setIntValue2(y);
}

// A nudge is one unit of what is stored: a pixel, or a percent on an axis
// kept in percent. Where an override places the element, its units count.
void WebDocumentNode::nudgeShownAt(s32 viewWidth, s32 dx, s32 dy, UndoManager* undo)
{
    WebBreakPointAttributeValue* shown = positionOverrideAt(viewWidth);
    if (!shown)
    {
        // No conversion here: the step is added to the stored number. The flags leave an axis
        // without movement unwritten.
        setPositionAxes(Position.X + dx, Position.Y + dy, dx != 0, dy != 0, undo);
        return;
    }
    if (dx == 0 && dy == 0)
        return;
    ScopedAttributeChange change(*shown, undo);
    // With an override at 25 percent, a step of 1 makes it 26 percent, however many pixels that
    // is.
    shown->setIntValue(shown->getIntValue() + dx);
    shown->setIntValue2(shown->getIntValue2() + dy);
}

// The layout sizes an element by the Width and Size overrides in effect at
// the view width, so a drag there must change those; the element's own size
// is what wider views show, and keeps every axis an override covers. An
// automatic axis of an element with a natural size stays automatic, as with
// the element's own size.
void WebDocumentNode::setSizeShownAt(s32 viewWidth, s32 width, s32 height, UndoManager* undo)
{
    const auto* breakPoints = static_cast<const WebBreakPointDataContainer*>(getBreakPointData());
    WebBreakPointAttributeValue* widthShown = nullptr;
    WebBreakPointAttributeValue* heightShown = nullptr;
    if (breakPoints)
        breakPoints->findSizeValuesFor(viewWidth, widthShown, heightShown);
    // An element that keeps its aspect ratio takes a drag as a new ratio,
    // never as a size.
    f32 ratio = 0;
    // Without a size override, or with a fixed ratio, setSize does all the work, including the
    // ratio and automatic axes.
    if ((!widthShown && !heightShown) || getFixedAspectRatio(ratio))
    {
        setSize(width, height, undo);
        return;
    }
    f32 naturalWidth = 0;
    f32 naturalHeight = 0;
    const bool keepsAuto = getNaturalSize(naturalWidth, naturalHeight);
    const auto storeAxis = [&](bool percent, bool horizontal, s32 pixels, s32& stored)
    {
        // An automatic axis is left at -1. The result of toStoredSize may be ignored because it
        // leaves stored unchanged when it fails, so that axis simply keeps its old number.
        if (!(keepsAuto && stored == -1))
            toStoredSize(*this, percent, horizontal, pixels, stored);
    };

    // Works on a copy in which only axes without an override are replaced. With just a Width value
    // in effect, dragging a pixel-sized element to 400 by 300 puts 400 into the override and 300
    // into the element's own height, while its own width stays.
    dimension2di own = Size;
    if (!widthShown)
        storeAxis(SizeAbsoluteXIsInPercent, true, width, own.Width);
    if (!heightShown)
        storeAxis(SizeAbsoluteYIsInPercent, false, height, own.Height);
    // The numbers are already in stored units, so this must not go through setSize, which would
    // convert them a second time. If no own axis changed, it returns without opening a change.
    setSizeWithUndo(own.Width, own.Height, undo);

    const auto storeShown = [&](WebBreakPointAttributeValue& shown, bool takesWidth, bool takesHeight)
    {
        // Starts from what the override holds, so an axis that is not taken is written back
        // unchanged.
        s32 shownWidth = shown.getIntValue();
        s32 shownHeight = shown.getIntValue2();
        if (takesWidth)
            storeAxis(shown.getBoolValue(), true, width, shownWidth);
        if (takesHeight)
            storeAxis(shown.getBoolValue2(), false, height, shownHeight);
        if (shownWidth == shown.getIntValue() && shownHeight == shown.getIntValue2())
            return;
        ScopedAttributeChange change(shown, undo);
        shown.setIntValue(shownWidth);
        shown.setIntValue2(shownHeight);
    };
    // The same object for both axes means a Size value, which is then written once with both
    // numbers in a single change.
    if (widthShown)
        storeShown(*widthShown, true, widthShown == heightShown);
    // Here a Width value supplies the width and an earlier Size value the height. Only the height
    // of the Size value is changed, since its width is not the one in effect at this view width.
    if (heightShown && heightShown != widthShown)
        storeShown(*heightShown, false, true);
}

void WebDocumentNode::setSize(s32 width, s32 height, UndoManager* undo)
{
    f32 naturalWidth = 0;
    f32 naturalHeight = 0;
    // Automatic axes are handled first, ahead of the fixed ratio, because the general path below
    // would overwrite the -1 with a concrete number.
    if ((Size.Width == -1 || Size.Height == -1) && getNaturalSize(naturalWidth, naturalHeight))
    {
        setSizeKeepingAutoDimension(width, height, naturalWidth, naturalHeight, undo);
        return;
    }
    if (f32 ratio = 0; getFixedAspectRatio(ratio))
    {
        // A drag to 400 by 200 sets the ratio 0.5. Zero or negative extents are ignored, which
        // also avoids dividing by zero.
        if (width > 0 && height > 0)
            setAspectRatio(static_cast<f32>(height) / static_cast<f32>(width), undo);
        return;
    }
    // Both axes must convert before anything is stored. The conversion overwrites only the local
    // parameters, so a failure on the second axis leaves the element untouched.
    if (!toStoredSize(*this, SizeAbsoluteXIsInPercent, true, width, width) ||
        !toStoredSize(*this, SizeAbsoluteYIsInPercent, false, height, height))
        return;
    setSizeWithUndo(width, height, undo);
}

void WebDocumentNode::setSizeKeepingAutoDimension(s32 width, s32 height, f32 naturalWidth, f32 naturalHeight,
                                                  UndoManager* undo)
{
    // Tested first, so when both axes are automatic, the height becomes fixed and the width stays
    // automatic. The dragged width is ignored here.
    if (Size.Width == -1)
    {
        if (!toStoredSize(*this, SizeAbsoluteYIsInPercent, false, height, height))
            return;
        if (height == Size.Height)
            return;
        setSizeWithUndo(-1, height, undo);
        return;
    }
    if (Size.Height != -1)
        return;
    s32 newWidth = 0;
    if (!toStoredSize(*this, SizeAbsoluteXIsInPercent, true, width, newWidth))
        return;
    // The comparison is made in stored units. As the stored height is -1 here, any real dragged
    // height passes, and an unchanged width shows that the horizontal edge was not moved.
    if (newWidth == Size.Width && height != Size.Height && naturalWidth > 0 && naturalHeight > 0)
    {
        // Only the height was dragged: the width follows the picture's ratio.
        const f32 derived = naturalWidth / naturalHeight * static_cast<f32>(height);
        // The derived width is in pixels and needs converting like a dragged one. A natural size
        // of 400 by 200 and a height of 150 give a width of 300.
        if (!toStoredSize(*this, SizeAbsoluteXIsInPercent, true, static_cast<s32>(derived), newWidth))
            return;
    }
    // Also catches a derived width that comes out equal to the present one, so a drag without
    // effect makes no undo entry.
    if (newWidth == Size.Width)
        return;
    setSizeWithUndo(newWidth, -1, undo);
}

// --- tables and helpers ---

void WebDocumentNode::toCssSideOrder(const s32 (&internal)[4], s32 (&css)[4])
{
    // Internal order is left, top, right, bottom; CSS shorthand order is top, right, bottom, left.
    // The values 1, 2, 3, 4 become 2, 3, 4, 1.
    css[0] = internal[1];
    css[1] = internal[2];
    css[2] = internal[3];
    css[3] = internal[0];
}

void WebDocumentNode::fromCssSideOrder(const s32 (&css)[4], s32 (&internal)[4])
{
    // Exact inverse of toCssSideOrder: 2, 3, 4, 1 turns back into 1, 2, 3, 4. The two functions
    // must be changed together.
    internal[0] = css[3];
    internal[1] = css[0];
    internal[2] = css[1];
    internal[3] = css[2];
}

bool WebDocumentNode::shouldInsertInTextFlow(ElementTypeCode toolCode, bool pageIsResponsive)
{
    if (listed(alwaysInFlowTools, toolCode))
        return true;
    return pageIsResponsive && listed(inFlowOnResponsivePagesTools, toolCode);
}

IWebPage* WebDocumentNode::findWebPage()
{
    WebHierarchicalElement* page = getPage(true);
    // Null both when the element is in no page and when the page object does not offer the web
    // page interface.
    return page ? page->asWebPage() : nullptr;
}

const IWebPage* WebDocumentNode::findWebPage() const
{
    // Reuses the other overload; the cast only drops const for the search, and the result is
    // handed back as const.
    return const_cast<WebDocumentNode*>(this)->findWebPage();
}

void WebDocumentNode::getCornerRadiiClockwise(s32 (&radii)[4]) const
{
    if (Corners == EC_ROUND)
    {
        // One common radius serves all four corners; the individual radii are ignored in this
        // mode.
        std::fill(std::begin(radii), std::end(radii), BorderRadius);
        return;
    }
    if (Corners == EC_ROUND_EACH)
    {
        // Stored top left, top right, bottom left, bottom right.
        radii[0] = CornerRadii[0];
        radii[1] = CornerRadii[1];
        // The last two are swapped to go round clockwise from the top left: stored 1, 2, 3, 4 is
        // returned as 1, 2, 4, 3.
        radii[2] = CornerRadii[3];
        radii[3] = CornerRadii[2];
        return;
    }
    std::fill(std::begin(radii), std::end(radii), 0);
}

void WebDocumentNode::getBorderInsets(s32 (&insets)[4]) const
{
    // Starting from zero covers every mode without a border as well as individual sides that have
    // none.
    std::fill(std::begin(insets), std::end(insets), 0);
    // Depends on the uniform border styles being numbered without a gap from EBRD_SOLID to
    // EBRD_DASHED.
    if (BorderMode >= EBRD_SOLID && BorderMode <= EBRD_DASHED)
    {
        std::fill(std::begin(insets), std::end(insets), BorderWidth);
        return;
    }
    if (BorderMode != EBRD_PER_SIDE)
        return;
    // Fixes the output order as left, top, right, bottom, whatever numbers the side constants
    // have, since SideBorders is indexed through this table.
    const ESide sides[4] = {ES_LEFT, ES_TOP, ES_RIGHT, ES_BOTTOM};
    for (s32 i = 0; i < 4; ++i)
        if (SideBorders[sides[i]].mode != EBRD_NONE)
            insets[i] = SideBorders[sides[i]].width;
}
