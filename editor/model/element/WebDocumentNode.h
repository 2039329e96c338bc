#pragma once

#include "core/attributes/AttributeKey.h"
#include "core/containers/kemArray.h"
#include "core/kemGeometry.h"
#include "core/text/kemString.h"
#include "model/element/SBoxShadow.h"
#include "model/tree/ElementClass.h"
#include "model/tree/WebHierarchicalElement.h"

namespace kem::render
{
class WebImage;
class WebRenderer;
} // namespace kem::render

class WebBreakPointAttributeValue;
class WebTextAttributesChangeAccess;
struct SDrawOptions;
struct SLayoutOptions;

// Base of every element placed on a page ("docn"): visibility, a position type
// with position and size (pixels or percent of the parent's inner size), a box
// style (background, border with per-side variant, corners, transparency, box
// shadow), placement in running text, width limits, the user's raw HTML and
// CSS, an overriding HTML id, and the layout data that a layout pass computes.
//
// Its work is split by concern over several files: data, setters and
// attributes (WebDocumentNode.cpp, WebDocumentNodeAttributes.cpp), layout
// (WebDocumentNodeLayout.cpp), drawing (WebDocumentNodeDrawing.cpp), outline
// geometry and hit tests (WebDocumentNodeOutline.cpp), HTML and CSS
// (WebDocumentNodeCss.cpp).
//
// Layout and drawing measure and draw through the renderer, which does
// nothing without a target: callers run them inside a ScopedRenderTarget or
// ScopedRenderBegin.
class WebDocumentNode : public ElementClass<WebDocumentNode, WebHierarchicalElement, ElementType::DocumentNode>
{
public:
    enum EPositionType : kem::s32
    {
        EPT_FREE = 0,
        EPT_CENTER_HORIZONTALLY = 1,
        EPT_CENTER_VERTICALLY = 2,
        EPT_CENTER = 3,
        EPT_FILL = 4,
        EPT_FILL_LEFT = 5,
        EPT_FILL_RIGHT = 6,
        EPT_FILL_TOP = 7,
        EPT_FILL_BOTTOM = 8,
        // In the parent's text flow ("Normal").
        EPT_IN_TEXT_FLOW = 9,
    };
    enum EBackgroundMode : kem::s32
    {
        EBM_NONE = 0,
        EBM_COLOR = 1,
        EBM_IMAGE = 2,
        EBM_GRADIENT = 3,
        EBM_STYLED_BUTTON = 4,
    };
    enum EBorderMode : kem::s32
    {
        EBRD_NONE = 0,
        EBRD_SOLID = 1,
        EBRD_DOTTED = 2,
        EBRD_DASHED = 3,
        // Each side has its own mode, colour and width.
        EBRD_PER_SIDE = 4,
    };
    // Index of a side in the per-side border fields.
    enum ESide : kem::s32
    {
        ES_TOP = 0,
        ES_LEFT = 1,
        ES_RIGHT = 2,
        ES_BOTTOM = 3,
    };
    enum ECorners : kem::s32
    {
        EC_ANGULAR = 0,
        EC_ROUND = 1,
        EC_ROUND_EACH = 2,
    };
    enum EBackgroundRepeat : kem::s32
    {
        EBR_BOTH = 0,
        EBR_HORIZONTALLY = 1,
        EBR_VERTICALLY = 2,
        EBR_NONE = 3,
        EBR_COVER = 4,
    };

    // One side of a per-side border.
    struct SSideBorder
    {
        kem::s32 mode = EBRD_NONE;
        kem::u32 color = 0xff404040;
        kem::s32 width = 1;
    };

    explicit WebDocumentNode(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    // Drops the cached background image.
    ~WebDocumentNode() override;

    // --- WebHierarchicalElement ---

    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    bool hasChildInTextFlow() const override;
    // AcceptsDraggedLayoutChildren, whatever the code.
    bool acceptsDraggedChild(ElementTypeCode code) const override;
    // OverriddenHTMLId when it is a valid id ([A-Za-z0-9_-]+); otherwise the
    // type's id word (or "qfd"), "_" and the Id in lower-case hex: a button
    // with Id 4011 is "button_fab".
    kem::core::stringw getHTMLId() const override;

    // --- layout (WebDocumentNodeLayout.cpp) ---

    // Unless finalPass: layoutSelf; then the children (or, when not visible,
    // marks them not shown); then, unless finalPass, relayoutAutoSize.
    virtual void layout(kem::render::WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent);
    // Clears the computed layout of this element and its subtree.
    virtual void resetLayout();
    // Names to the renderer the texts a layout of this subtree will measure,
    // before the layout; nothing else changes. Base: the children's.
    virtual void measureTextsAhead(kem::render::WebRenderer* renderer, const SLayoutOptions& options);
    // Whether a layout with options, about to start, will lay out this
    // element's content.
    bool isVisibleInLayout(const SLayoutOptions& options) const;

    // --- drawing (WebDocumentNodeDrawing.cpp) ---

    // Paints the box when the element's draw layer is the options' layer (or
    // below it with includeLowerLayers), and the children in every case.
    virtual void draw(kem::render::WebRenderer* renderer, SDrawOptions& options);

    // --- visibility and kinds of placement ---

    // Visible and not hidden by a breakpoint or a hidden ancestor.
    virtual bool isVisible() const;
    // No undo.
    virtual void setVisible(bool visible);
    // Makes every page element below visible again.
    virtual void showAllChildren();
    // Menu entries and table cells: their container lays them out and owns
    // their properties.
    virtual bool isLayoutControlledByContainer() const;
    virtual bool propertiesBelongToContainer() const;
    // The menu of a menu entry, the table of a cell; null otherwise.
    virtual WebDocumentNode* getLayoutContainer() const;
    virtual bool canBeMovedFreely() const;
    // The layout size without the border, its top-left corner inside the
    // border, and the rectangle of the two.
    virtual kem::core::dimension2di getInnerSize() const;
    virtual kem::core::position2di getInnerTopLeft() const;
    virtual kem::core::recti getInnerRect() const;
    // Pixel sizes from the editor's resizing; see the file.
    virtual void setSize(kem::s32 width, kem::s32 height, UndoManager* undo);
    virtual void setPositionType(kem::s32 type, UndoManager* undo);
    virtual bool isInTextFlow() const;
    virtual bool isFillType() const;
    virtual bool isFloating() const;
    virtual bool isNotInTextFlow() const;
    virtual bool supportsFillPositionTypes() const;
    // False for pages: they have neither position nor size of their own.
    virtual bool hasUserPositionAndSize() const;

    // --- text and tables (answered by the kinds that have them) ---

    virtual bool beginTextEditingAt(kem::s32 x, kem::s32 y);
    virtual bool endTextEditing();
    virtual bool hitTestText(kem::s32 x, kem::s32 y);
    // Null for kinds without text; not counted.
    virtual WebTextAttributesChangeAccess* getTextAttributesChangeAccess();
    virtual bool editsTextOnClick() const;
    // What a hit test of a table's separators found.
    struct STableSeparatorHit
    {
        // 0 none, 1 a row separator, 2 a column separator.
        kem::s32 kind = 0;
        bool isColumn = false;
        bool isRow = false;
        // Where the pointer may take the separator.
        kem::core::recti dragRange;
        // Handed back to dragTableSeparator.
        kem::s32 separatorId = 0;
    };
    // Whether (x, y) lies on one of a table's separators.
    virtual bool hitTestTableSeparator(kem::s32 x, kem::s32 y, STableSeparatorHit& hit);
    // Moves the separator of that id to (x, y); false when nothing moved.
    virtual bool dragTableSeparator(kem::s32 x, kem::s32 y, kem::s32 separatorId, UndoManager* undo);
    // Whether the editor outlines the selected element; a table cell
    // answers the opposite of multiSelectionEmpty.
    virtual bool drawsResizeHandles(bool multiSelectionEmpty) const;

    // --- outline geometry and hit tests (WebDocumentNodeOutline.cpp) ---

    // Where the segment (x1, y1)-(x2, y2) first meets the outline, seen from
    // (x1, y1), rounded to whole pixels; false when it does not.
    virtual bool intersectOutline(kem::f32 x1, kem::f32 y1, kem::f32 x2, kem::f32 y2, kem::core::position2di& point);
    // The point at that fraction (0..1) of the outline's length.
    virtual kem::core::position2df pointOnOutline(kem::f32 fraction);
    // The fraction of the outline's length at the outline point nearest to
    // (x, y); distance and point receive it when given. 0, outputs untouched,
    // for an outline without length.
    virtual kem::f32 nearestPointOnOutline(kem::f32 x, kem::f32 y, kem::f32* distance, kem::core::position2df* point);
    virtual bool isNotLayoutControlledByContainer() const;
    // Kept for the documented interface, though nothing in the program calls it.
    virtual bool isImageElement() const;
    // The layout rectangle grown by tolerance on every side (right and
    // bottom edges exclusive).
    virtual bool hitTest(kem::s32 x, kem::s32 y, kem::s32 tolerance) const;

    // --- mind-map reordering (answered by mind-map nodes) ---

    // Kept for the documented interface, though nothing in the program calls them.
    virtual bool acceptsSiblingReordering(const WebDocumentNode* sibling) const;
    virtual bool isReorderingSiblings() const;
    virtual void reorderSiblingsAt(kem::s32 x, kem::s32 y, UndoManager* undo);
    virtual void getSiblingInsertPosition(kem::s32 x, kem::s32 y, kem::s32& index);

    // --- sizes with breakpoints (context: the breakpoint context or null) ---

    virtual bool isWidthAuto(kem::render::WebRenderer* context) const;
    virtual bool isHeightAuto(kem::render::WebRenderer* context) const;
    virtual kem::s32 getMinHeight(kem::render::WebRenderer* context) const;
    virtual bool supportsMinHeight() const;
    // 0x40 left, 0x80 right, 0x100 centre (text alignment flags).
    virtual kem::s32 getAlignmentWhenAnchoredInText() const;
    virtual kem::s32 getDrawLayer() const;
    virtual bool excludedFromPageBounds() const;

    // --- box shadow ---

    virtual bool canHaveBoxShadow() const;
    // Both kept for the documented interface, though nothing in the program calls them.
    virtual bool isBoxShadowEnabled() const;
    virtual void setBoxShadowEnabled(bool enabled, UndoManager* undo);

    virtual bool isLayoutRectVisible(kem::render::WebRenderer* renderer) const;
    // The layout rectangle as five points, closed by repeating the first.
    virtual void getOutlinePolygon(kem::core::array<kem::core::position2df>& polygon) const;
    // Copied into the layout spacing at the start of every layout; (5, 5).
    virtual kem::core::dimension2di getLayoutSpacing() const;

    // --- layout parts ---

    virtual void layoutSelf(kem::render::WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent);
    virtual void relayoutAutoSize(kem::render::WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent);
    // Three passes over the child page elements: fill sides, fill parent,
    // the rest.
    virtual void layoutChildren(kem::render::WebRenderer* renderer, SLayoutOptions& options);
    virtual void drawChildren(kem::render::WebRenderer* renderer, SDrawOptions& options);
    virtual void computeFlowChildrenBounds();
    virtual void invalidateChildrenLayout();
    virtual void resetChildrenLayout();
    // Bits of the renderer mode in which the editor's dotted guide outline is
    // drawn; 1.
    virtual kem::s32 editorHelperOutlineMask() const;

    // --- box style support and drawing parts ---

    virtual bool supportsBackground() const;
    virtual bool supportsBorder() const;
    virtual bool supportsPerSideBorder() const;
    virtual bool clipsOverflow() const;
    virtual void drawBackgroundAndBorder(kem::render::WebRenderer* renderer);
    // A null rectangle means the layout rectangle.
    virtual void drawBackground(kem::render::WebRenderer* renderer, const kem::core::recti* rect, bool noClip);
    virtual void drawBorder(kem::render::WebRenderer* renderer, const kem::core::recti* rect);
    virtual void drawBackgroundFill(kem::render::WebRenderer* renderer, bool noClip);

    // --- CSS (WebDocumentNodeCss.cpp); narrow text, UTF-8 where it holds the user's ---

    virtual kem::core::stringc writeCSSBoxStyle(WebSitePublisher* publisher, bool omitBackgroundNone);
    virtual kem::core::stringc writeCSSPositionAndSize(bool noSize);
    virtual kem::core::stringc writeCSSBackground(WebSitePublisher* publisher, bool omitBackgroundNone);
    virtual kem::core::stringc writeCSSBorder(bool withRadius);
    virtual kem::core::stringc writeCSSBoxShadow();
    // "border: none; " for BorderMode 0 when true.
    virtual bool needsExplicitBorderNone() const;

    // Position or Size with their percent flags under three keys: with the
    // file flag a position and two bools, otherwise one "x, y" text.
    virtual void serializePointAttribute(kem::io::IAttributes* attributes, const SAttributeOptions* options,
                                         const char* key, const char* xPercentKey, const char* yPercentKey,
                                         const kem::core::position2di& value, bool xPercent, bool yPercent);
    virtual void deserializePointAttribute(kem::io::IAttributes* attributes, const SAttributeOptions* options,
                                           kem::io::AttributeKey key, kem::io::AttributeKey xPercentKey,
                                           kem::io::AttributeKey yPercentKey, kem::core::position2di& value,
                                           bool& xPercent, bool& yPercent);
    // The size an automatic dimension takes when nothing else gives one.
    virtual kem::core::dimension2di getDefaultSize() const;
    virtual void applyAspectRatio(kem::s32 sizeWidth, kem::s32 sizeHeight, kem::s32 parentWidth, kem::s32 parentHeight);
    // A text span or an in-flow page element among the children.
    virtual bool hasFlowContent() const;
    // 1: Size includes the border (CSS border-box); 0: the border is added.
    virtual kem::s32 boxSizingMode() const;
    virtual bool omitsBoxStyleInTag() const;
    // The picture's own size for kinds that show one.
    virtual bool getNaturalSize(kem::f32& width, kem::f32& height) const;
    // Height / width for kinds with a fixed ratio.
    virtual bool getFixedAspectRatio(kem::f32& ratio) const;
    virtual void setAspectRatio(kem::f32 ratio, UndoManager* undo);
    // The height of a box whose height follows a width in pixels by its
    // fixed ratio, as the canvas lays it out and the page writes it; false
    // for any other box.
    bool heightFollowingWidth(kem::s32& height) const;
    // The picture's own width and height, rounded, when the layout derives
    // an automatic height from a given width by them; false otherwise.
    bool naturalRatio(kem::s32& width, kem::s32& height) const;

    // --- non-virtual ---

    kem::s32 getPositionType() const { return PositionType; }
    kem::s32 getBackgroundMode() const { return BackgroundMode; }
    kem::u32 getBackgroundColor() const { return BackgroundColor; }
    kem::u32 getGradientBegin() const { return GradientBegin; }
    kem::s32 getGradientDirection() const { return GradientDirection; }
    kem::s32 getBorderMode() const { return BorderMode; }
    kem::u32 getBorderColor() const { return BorderColor; }
    kem::s32 getBorderWidth() const { return BorderWidth; }
    const SSideBorder& getSideBorder(ESide side) const { return SideBorders[side]; }
    kem::s32 getCorners() const { return Corners; }
    kem::s32 getBorderRadius() const { return BorderRadius; }
    // Top left, top right, bottom left, bottom right.
    const kem::s32* getCornerRadii() const { return CornerRadii; }
    kem::s32 getTransparency() const { return Transparency; }
    kem::s32 getDarkeningFactor() const { return DarkeningFactor; }
    kem::s32 getFloat() const { return Float; }
    kem::s32 getVerticalAlignment() const { return VerticalAlignment; }
    // Left, top, right, bottom.
    const kem::s32* getMargin() const { return Margin; }
    const kem::core::position2di& getPosition() const { return Position; }
    bool isPositionXInPercent() const { return PositionXIsInPercent; }
    bool isPositionYInPercent() const { return PositionYIsInPercent; }
    const kem::core::dimension2di& getSize() const { return Size; }
    bool isSizeXInPercent() const { return SizeAbsoluteXIsInPercent; }
    bool isSizeYInPercent() const { return SizeAbsoluteYIsInPercent; }
    const SBoxShadow& getBoxShadow() const { return BoxShadow; }
    bool hasAutoSize() const { return Size.Width == -1 && Size.Height == -1; }
    bool getAcceptsDraggedLayoutChildren() const { return AcceptsDraggedLayoutChildren; }
    const kem::core::stringw& getBackgroundImageName() const { return BackgroundImage; }
    // Not counted; null when no picture is loaded.
    kem::render::WebImage* getBackgroundImage() const { return CachedBackgroundImage; }
    const kem::core::stringw& getAdditionalHTMLAttributes() const { return AdditionalHTMLAttributes; }
    const kem::core::stringw& getAdditionalHTMLCodeBefore() const { return AdditionalHTMLCodeBefore; }
    const kem::core::stringw& getAdditionalCSSStyle() const { return AdditionalCSSStyle; }
    const kem::core::stringw& getOverriddenHTMLId() const { return OverriddenHTMLId; }
    // Plain stores, recording nothing: the HTML code dialog writes them as the
    // user types and makes its whole run one undo step.
    void setAdditionalHTMLAttributes(const kem::core::stringw& text) { AdditionalHTMLAttributes = text; }
    void setAdditionalHTMLCodeBefore(const kem::core::stringw& text) { AdditionalHTMLCodeBefore = text; }
    void setAdditionalCSSStyle(const kem::core::stringw& text) { AdditionalCSSStyle = text; }
    void setOverriddenHTMLId(const kem::core::stringw& id) { OverriddenHTMLId = id; }
    // 255 x (1 - Transparency / 100), truncated, 0..255.
    kem::u8 getAlpha() const;
    // Shown on the canvas after the last layout: not hidden by a breakpoint
    // or a hidden ancestor.
    bool isShown() const { return Shown; }

    const kem::core::position2di& getLayoutPos() const { return LayoutPos; }
    const kem::core::dimension2di& getLayoutSize() const { return LayoutSize; }
    kem::core::recti getLayoutRect() const;
    // The rectangle at the element's own position and size, before a parent
    // of fixed size cut it to its inner area; the layout rectangle when
    // nothing was cut. What the user resizes or moves is this one.
    kem::core::recti getUnclippedLayoutRect() const { return UnclippedLayoutRect; }
    // Kinds that place their children themselves decide the whole rectangle.
    void setLayoutPos(const kem::core::position2di& pos)
    {
        LayoutPos = pos;
        UnclippedLayoutRect = getLayoutRect();
    }
    void setLayoutSize(const kem::core::dimension2di& size)
    {
        LayoutSize = size;
        UnclippedLayoutRect = getLayoutRect();
    }
    const kem::core::recti& getFreeArea() const { return FreeArea; }
    const kem::core::recti& getFlowChildrenBounds() const { return FlowChildrenBounds; }

    // Setters with an integer-change undo record.
    void setBackgroundColor(kem::u32 color, UndoManager* undo);
    void setBackgroundMode(kem::s32 mode, UndoManager* undo);
    void setBorderColor(kem::u32 color, UndoManager* undo);
    void setBorderMode(kem::s32 mode, UndoManager* undo);
    void setBorderRadius(kem::s32 radius, UndoManager* undo);
    void setBorderWidth(kem::s32 width, UndoManager* undo);
    void setCorners(kem::s32 corners, UndoManager* undo);
    void setGradientBegin(kem::u32 color, UndoManager* undo);
    // Setters with an attribute-snapshot record, made only when the value changes.
    void setAlignmentWhenAnchoredInText(kem::s32 alignment, UndoManager* undo);
    void setFloat(kem::s32 value, UndoManager* undo);
    // Left, top, right, bottom.
    void setMargin(const kem::s32 (&margin)[4], UndoManager* undo);
    void setMinWidth(kem::s32 width, UndoManager* undo);
    // Clamps the numbers into their 8-bit ranges (never wraps).
    void setBoxShadow(const SBoxShadow& shadow, UndoManager* undo);
    void setSizeWithUndo(kem::s32 width, kem::s32 height, UndoManager* undo);
    void setSizeXInPercent(bool percent, UndoManager* undo);
    // setSizeYInPercent: kept for the documented interface, though nothing in the program calls it.
    void setSizeYInPercent(bool percent, UndoManager* undo);
    void setPositionAxes(kem::s32 x, kem::s32 y, bool setX, bool setY, UndoManager* undo);
    // Pixel offsets from the editor, turned into percent on a percent axis.
    void setPosition(kem::s32 x, kem::s32 y, UndoManager* undo);
    // The Position override of its breakpoints that places the element at
    // viewWidth (a free element only); null when its own position does.
    WebBreakPointAttributeValue* positionOverrideAt(kem::s32 viewWidth) const;
    // As setPosition for an element shown at viewWidth: when a position
    // override of its breakpoints is in effect there (a free element only),
    // the override takes the offsets, in percent on its own percent axes,
    // and the element's own position is left as it was.
    void setPositionShownAt(kem::s32 viewWidth, kem::s32 x, kem::s32 y, UndoManager* undo);
    // The position in effect at viewWidth moved by (dx, dy) of its stored
    // units (pixels, or percent on a percent axis), only on the axes that
    // move: the override's where one places the element, else its own.
    void nudgeShownAt(kem::s32 viewWidth, kem::s32 dx, kem::s32 dy, UndoManager* undo);
    // As setSize for an element shown at viewWidth: the axes that a Width or
    // Size override of its breakpoints sizes there take the dragged size in
    // that override, and the element's own size keeps them.
    void setSizeShownAt(kem::s32 viewWidth, kem::s32 width, kem::s32 height, UndoManager* undo);
    void setSizeKeepingAutoDimension(kem::s32 width, kem::s32 height, kem::f32 naturalWidth, kem::f32 naturalHeight,
                                     UndoManager* undo);
    // Setters without undo.
    void setPositionXInPercent(bool percent) { PositionXIsInPercent = percent; }
    void setPositionYInPercent(bool percent) { PositionYIsInPercent = percent; }
    void setAcceptsDraggedLayoutChildren(bool accepts) { AcceptsDraggedLayoutChildren = accepts; }
    void setCornerRadii(kem::s32 topLeft, kem::s32 topRight, kem::s32 bottomLeft, kem::s32 bottomRight);
    void setMaxWidth(kem::s32 width, bool percent);
    void setMinWidthPercent(bool percent) { MinWidthIsInPercent = percent; }
    void setMinHeight(kem::s32 height) { MinHeight = height; }

    // --- drawing parts, outline and hit testing ---

    void drawBoxShadowIfEnabled(kem::render::WebRenderer* renderer, const kem::core::recti* rect, bool noClip);
    void drawBoxShadow(const SBoxShadow& shadow, kem::render::WebRenderer* renderer, const kem::core::recti* rect,
                       bool noClip);
    // The element's outline: the rectangle with its corners rounded as
    // Corners says (radii grown by `grow`), inset by half the border when
    // `inset` is set, closed by repeating the first point. cornerIndices,
    // when given, receives the two end indices of the top, right, bottom and
    // left edges (eight values).
    void buildRoundedOutline(const kem::core::recti& rect, kem::core::array<kem::core::position2df>& polygon,
                             kem::core::array<kem::s32>* cornerIndices, bool inset, kem::s32 grow) const;
    // The name under which the shadow image of this element's box is cached:
    // everything that shapes the picture is in it.
    kem::core::stringw getBoxShadowImageName(const SBoxShadow& shadow, kem::s32 imageWidth, kem::s32 imageHeight) const;
    // The deepest element under (x, y) that satisfies the conditions,
    // children before their parent, later siblings and higher layers first;
    // never `exclude`. layer -1 searches every draw layer of the page.
    WebDocumentNode* findElementAt(kem::s32 x, kem::s32 y, const WebDocumentNode* exclude,
                                   bool mustAcceptDraggedChildren, bool mustBeVisible,
                                   bool mustNotBeContainerControlled, kem::s32 tolerance, kem::s32 layer);
    // Appends the elements of element's subtree that touch rect (children
    // first); a container-controlled element contributes its container once.
    static void collectElementsInRect(WebDocumentNode* element, const kem::core::recti& rect,
                                      kem::core::array<WebDocumentNode*>& list, const WebDocumentNode* exclude);

    // --- HTML and CSS pieces ---

    // True for a non-empty text without blanks, double quotes, '<' and '>':
    // what the id dialog accepts.
    static bool isValidHTMLIdText(const kem::core::stringw& text);
    // "js_" and the HTML id, every unit a script identifier cannot hold as
    // "_": the script variable that holds the element's runtime object
    // (slide shows, menus).
    kem::core::stringw getJavaScriptVariableName() const;
    // path prefixed by "../" for every folder around the element's page (the
    // page written, when its template is being written).
    kem::core::stringw getPageLinkTarget(const kem::core::stringw& sitePath, WebSitePublisher* publisher);
    kem::core::stringc cssBorderRadius() const;
    // Left, top, right, bottom in; CSS order out.
    static kem::core::stringc cssFourValues(const kem::s32 (&values)[4]);
    kem::core::stringc cssLinearGradient(kem::u32 endColor, kem::u32 beginColor, kem::s32 transparency,
                                         bool noRepeat) const;
    kem::core::stringc cssStyledButtonBackground(kem::u32 color, bool noRepeat) const;

    // Four side values between the internal order (left, top, right,
    // bottom) and the CSS and attribute order (top, right, bottom, left).
    static void toCssSideOrder(const kem::s32 (&internal)[4], kem::s32 (&css)[4]);
    static void fromCssSideOrder(const kem::s32 (&css)[4], kem::s32 (&internal)[4]);
    // Whether an element made with this insertion tool goes into the text
    // flow of its container.
    static bool shouldInsertInTextFlow(ElementTypeCode toolCode, bool pageIsResponsive);

protected:
    // The page's interface for this element (its own, for a page); null
    // outside a page.
    IWebPage* findWebPage();
    const IWebPage* findWebPage() const;
    // The radii (top left, top right, bottom right, bottom left) that Corners
    // selects; 0 for angular corners.
    void getCornerRadiiClockwise(kem::s32 (&radii)[4]) const;
    // The border insets (left, top, right, bottom) the border takes from the
    // layout rectangle.
    void getBorderInsets(kem::s32 (&insets)[4]) const;
    // The attribute the background image is read from was present: loads
    // the picture for name (keeping the name even when it does not load).
    void resolveBackgroundImage(const kem::core::stringw& name, const SAttributeOptions* options);
    // Size with the breakpoint overrides of the view width applied (no
    // override without a context).
    kem::core::dimension2di breakPointSizeOf(kem::render::WebRenderer* context) const;
    // Whether an automatic width (height) takes getDefaultSize because
    // nothing in the flow gives it one; read from the flow bounds the last
    // sizing used, so the writer knows what the layout did.
    bool hasDefaultWidth() const;
    bool hasDefaultHeight() const;
    // The width after MinWidth and MaxWidth (a percent limit of parentWidth).
    kem::s32 limitWidth(kem::s32 width, kem::s32 parentWidth) const;
    // Whether the element's width (across) or height changes with the view
    // the page is shown in: a page's does, and so does a share of it, a
    // stretched or automatic extent, or one that a parent of such an extent
    // may cut.
    bool extentFollowsView(bool across) const;
    // The three shades of the styled-button background of `color`, lighter
    // to darker, from DarkeningFactor.
    void getStyledButtonShades(kem::u32 color, kem::u32 (&shades)[3]) const;

    bool Visible = true;
    bool AcceptsDraggedLayoutChildren = false;
    kem::core::dimension2di Size{20, 20};
    bool SizeAbsoluteXIsInPercent = false;
    bool SizeAbsoluteYIsInPercent = false;
    kem::s32 PositionType = EPT_FREE;
    kem::core::position2di Position;
    bool PositionXIsInPercent = false;
    bool PositionYIsInPercent = false;
    kem::s32 BackgroundMode = EBM_NONE;
    kem::u32 BackgroundColor = 0xffffffff;
    kem::s32 BorderMode = EBRD_NONE;
    kem::u32 BorderColor = 0xff404040;
    kem::s32 BorderWidth = 1;
    kem::s32 Transparency = 0;
    // Top, left, right, bottom (ESide).
    SSideBorder SideBorders[4];
    kem::core::stringw BackgroundImage;
    kem::s32 BackgroundVAlignment = 0;
    kem::s32 BackgroundHAlignment = 0;
    kem::s32 BackgroundRepeat = EBR_COVER;
    kem::u32 GradientBegin = 0xff7f7f7f;
    kem::s32 GradientDirection = 0;
    kem::s32 Corners = EC_ANGULAR;
    kem::s32 BorderRadius = 15;
    // Top left, top right, bottom left, bottom right.
    kem::s32 CornerRadii[4] = {15, 15, 15, 15};
    kem::s32 DarkeningFactor = 100;
    kem::s32 AlignmentWhenAnchoredInText = 0x40;
    kem::s32 Float = 0;
    // Left, top, right, bottom.
    kem::s32 Margin[4] = {0, 0, 0, 0};
    kem::s32 MinWidth = 0;
    bool MinWidthIsInPercent = false;
    kem::s32 MaxWidth = 0;
    bool MaxWidthIsInPercent = false;
    kem::s32 MinHeight = 0;
    kem::s32 VerticalAlignment = 1;
    SBoxShadow BoxShadow;
    kem::core::stringw AdditionalHTMLAttributes;
    kem::core::stringw AdditionalHTMLCodeBefore;
    kem::core::stringw AdditionalCSSStyle;
    kem::core::stringw OverriddenHTMLId;

    // Computed by the layout pass.
    kem::core::dimension2di LayoutSpacing;
    kem::core::dimension2di LayoutSize;
    kem::core::position2di LayoutPos;
    kem::core::recti UnclippedLayoutRect;
    // The part not yet taken by fill-positioned children.
    kem::core::recti FreeArea;
    kem::core::recti FlowChildrenBounds;
    // The parent's free area before this element took its share of it.
    kem::core::recti ParentFreeAreaBefore;
    bool Shown = true;

    // One reference while set.
    kem::render::WebImage* CachedBackgroundImage = nullptr;
};
