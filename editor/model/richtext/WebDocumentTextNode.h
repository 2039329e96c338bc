#pragma once

#include "core/containers/kemArray.h"
#include "core/kemGeometry.h"
#include "core/text/kemString.h"
#include "model/element/WebDocumentNode.h"
#include "model/richtext/MeasuredRunText.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "render/TextStyle.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class WebBulletListData;
class WebHyperlinkData;
class WebTextSpan;

// The rich text element ("text"): a page element whose content is a flow of
// runs (WebTextSpan children) and of page elements anchored in that flow
// (children in the text flow, floating ones included), each of which counts
// as one character. The page class and the text-based page elements derive
// from it and adjust it through the virtual operations below.
//
// Character indexes count UTF-16 units of the runs' texts, an anchored
// element one; caret, selection and ranges are such indexes. A line feed ends
// a plain paragraph; U+2029 ends a list item, and after every edit each list
// item (the runs that carry bullet data of one item id) ends with exactly one
// U+2029 in its last run, runs are never empty and no two neighbouring runs
// share style, link and list data.
//
// The work is split over several files by concern: data and attributes
// (WebDocumentTextNode.cpp), content operations (...Content.cpp), layout and
// caret geometry (...Layout.cpp), editing (...Editing.cpp), drawing
// (...Drawing.cpp) and HTML (...Html.cpp).
//
// Layout measures and drawing draws through the renderer, which does nothing
// without a target: run them inside ScopedRenderTarget / ScopedRenderBegin.
// Coordinates taken by the mouse operations are page coordinates. Each
// editing operation (typing, edit keys, replacing the selection, the list
// commands) forms one undo step, opened on the undo manager its caller hands
// it, like every other edit of the model; null records nothing.
class WebDocumentTextNode : public ElementClass<WebDocumentTextNode, WebDocumentNode, ElementType::TextNode>,
                            public WebTextAttributesChangeAccess
{
public:
    // Bullets of unordered list items by level: 1, 2, 3 and deeper.
    static constexpr char16_t LargeBullet = 0x25CF;
    static constexpr char16_t WhiteBullet = 0x25E6;
    static constexpr char16_t SquareBullet = 0x25AA;
    // The face browsers set text in where the page names none (list
    // bullets and the paragraph's own font).
    static constexpr const char16_t* BrowserStandardFamily = u"Times New Roman";

    // One unbreakable piece of laid-out content: a piece of a run's text, or
    // an anchored element. Rebuilt by every layout.
    //
    // Plain data: a layout cuts hundreds of thousands of blocks. What they
    // point at stays alive until the next layout because the element holds
    // it beside them (an edit or an undo may remove a run or an anchored
    // element from the element before the blocks are rebuilt).
    struct SUnbreakableTextBlock
    {
        // The anchored element of an element block.
        WebDocumentNode* element = nullptr;
        // The run of a text block.
        WebTextSpan* span = nullptr;
        // The measurement of the run the block's text is a piece of (null
        // for an element block): units [runOffset, runOffset + unitCount).
        const MeasuredRunText* measured = nullptr;
        // Relative to the element's layout position.
        kem::s32 x = 0;
        kem::s32 y = 0;
        kem::s32 width = 0;
        kem::s32 height = 0;
        kem::s32 startIndex = -1;
        kem::s32 line = 0;
        // How far below y a text block's baseline lies: the text blocks of a
        // line stand on one baseline.
        kem::s32 baseline = 0;
        kem::u32 runOffset = 0;
        kem::u32 unitCount = 0;
        // 0 in the flow, 1 floated left, 2 floated right.
        kem::u8 floatSide = 0;
        bool hasHyperlink = false;
        // The layout wrapped before this block (not a line feed, not a new
        // paragraph or list item).
        bool startsWrappedLine = false;
        // The text ends at a fraction of a pixel beyond x + width: a box
        // as wide as its text reaches one pixel further, or the browser
        // wraps the last word.
        bool endsPastWidth = false;

        // The block's text; empty for an element block.
        std::u16string_view text() const
        {
            return measured ? std::u16string_view(measured->text.c_str() + runOffset, unitCount)
                            : std::u16string_view();
        }
        // Width of each UTF-16 unit of text at fractions of a pixel (0 for
        // the second unit of a pair).
        std::span<const kem::f32> advances() const
        {
            return measured ? std::span<const kem::f32>(measured->advances.const_pointer() + runOffset, unitCount)
                            : std::span<const kem::f32>();
        }
        // How far right of x the block's first units units end, in whole
        // pixels.
        kem::s32 offsetOf(kem::u32 units) const;
        // Where the block's text is drawn from: the top of a line of its font
        // alone on the block's baseline (below y where a face drawing some
        // of the block's characters reaches higher than the font).
        kem::s32 textTop() const { return measured ? y + baseline - measured->reach.above : y; }
        // Characters the block covers: its text's length, 1 for an element.
        kem::s32 length() const { return element ? 1 : static_cast<kem::s32>(unitCount); }
        bool isFloating() const { return floatSide != 0; }
    };
    // A layout writes blocks into memory it has not touched yet: each byte
    // more costs a first publish time.
    static_assert(sizeof(SUnbreakableTextBlock) <= 64);

    // The bullet or number drawn left of the first block of a list item;
    // kept beside the blocks, as only a few of them have one.
    struct SListBullet
    {
        // Index of the block in getBlocks().
        kem::u32 block = 0;
        kem::core::stringw text;
        kem::s32 width = 0;
    };

    // One level of ordered-list numbering during layout.
    struct SIdentationTracking
    {
        kem::s32 itemNumber = 0;
        kem::s32 level = 0;
    };
    // Counts a new list item into the numbering stack: its level's number
    // goes up by one, a deeper level starts at 1, an unordered item sets its
    // level back to 0. The HTML writer counts the same way, so that the
    // numbers a browser shows agree with the editor's.
    static void numberListItem(kem::core::array<SIdentationTracking>& stack, const WebBulletListData& data);

    // Edit key codes of handleEditKey.
    enum EEditKey : kem::s32
    {
        EK_LEFT = 1,
        EK_RIGHT = 2,
        EK_UP = 3,
        EK_DOWN = 4,
        EK_DELETE = 5,
        EK_BACKSPACE = 6,
        EK_ENTER = 7,
        EK_HOME = 8,
        EK_END = 9,
    };

    // Ctrl characters of typeCharacter.
    static constexpr char16_t CtrlSelectAll = 1;
    static constexpr char16_t CtrlBold = 2;
    static constexpr char16_t LineFeed = u'\n';
    static constexpr char16_t ListItemEnd = 0x2029;

    // Size 150 x 40, no runs, caret 0, no selection.
    explicit WebDocumentTextNode(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebDocumentTextNode() override;

    // --- WebHierarchicalElement ---

    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // The page-element keys, "Padding" (top, right, bottom, left) and, where
    // supported, "CenterTextVertically". The text travels in the runs.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // readTextAttribute, the page-element keys, "Padding", "CenterTextVertically".
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // Attributes and internals (caret, selection, default style), no runs.
    WebHierarchicalElement* clone() override;
    // 10 pixels right and down.
    void offsetForPaste() override;
    void copyInternalsTo(WebHierarchicalElement* target) override;
    // Paragraphs by alignment, lists, and every child's HTML.
    void writeChildrenHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;

    // --- WebDocumentNode ---

    // Position and size, line breaking, the children, then an automatic size
    // grows around the text (asking for another pass when it changed).
    void layout(kem::render::WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent) override;
    // Its runs not measured yet, then the children's.
    void measureTextsAhead(kem::render::WebRenderer* renderer, const SLayoutOptions& options) override;
    // The in-flow children and the text with its insets.
    void computeFlowChildrenBounds() override;
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;
    // True where any of its own drawing (getPaintedRect) is, not only its
    // box: a repaint of the lines that overflow the box must draw them.
    bool isLayoutRectVisible(kem::render::WebRenderer* renderer) const override;
    // Less the padding.
    kem::core::dimension2di getInnerSize() const override;
    kem::core::position2di getInnerTopLeft() const override;
    // Mouse press: places the caret and starts a mouse selection.
    bool beginTextEditingAt(kem::s32 x, kem::s32 y) override;
    bool endTextEditing() override;
    // True on the selection (kept for dragging it); else places the caret.
    bool hitTestText(kem::s32 x, kem::s32 y) override;
    WebTextAttributesChangeAccess* getTextAttributesChangeAccess() override;

    // --- WebTextAttributesChangeAccess ---

    void getTextAttributes(kem::render::TextStyle& out) override;
    void changeTextAttributes(UndoManager* undo, bool wholeText, const STextAttributeChange& change) override;

    // --- operations of the text element, in slot order ---
    // The editing ones are complete in this class; the others are the
    // adjustments the derived kinds make.

    // Types ch at the caret (replacing the selection) in one undo step, or
    // with ctrl runs a shortcut (CtrlSelectAll, CtrlBold). Control
    // characters other than tab and line feed are never inserted.
    virtual bool typeCharacter(char16_t ch, bool ctrl, UndoManager* undo);
    // Caret keys and deletion (EEditKey); other codes do nothing. Always true.
    virtual bool handleEditKey(kem::s32 key, bool ctrl, bool shift, UndoManager* undo);
    virtual void endMouseSelection();
    // Double click: selects the word under the point.
    virtual bool selectWordAt(kem::s32 x, kem::s32 y);
    // Mouse drag: moves the selection end; true when it moved.
    virtual bool extendSelectionTo(kem::s32 x, kem::s32 y, bool buttonDown);
    virtual bool isMouseSelecting() const;
    // The caret line in page coordinates, ordered, one pixel wide.
    virtual void getCaretRect(kem::core::recti& out) const;
    virtual kem::s32 getCaretPosition() const;
    // Clamped to 0 .. length.
    virtual void setCaretPosition(kem::s32 position);
    virtual bool hasSelection() const;
    // True: Enter and line feeds break lines (menu entries: false).
    virtual bool allowsLineBreaks() const;
    // True: text wraps at the right edge.
    virtual bool allowsWordWrap() const;
    // The alignment flag new text starts with; 0x40 (left).
    virtual kem::s32 getDefaultAlignment() const;
    // True: alignment changes apply to the text.
    virtual bool supportsTextAlignment() const;
    // False: the text may draw outside the inner rectangle.
    virtual bool clipsTextToInnerRect() const;
    // Where the text is clipped when clipsTextToInnerRect: the inner
    // rectangle.
    virtual kem::core::recti getTextClipRect() const;
    // True: when the text's bounds change in a layout pass, the page needs
    // another pass (its own automatic size, and what it pushes, follow).
    virtual bool boundsChangeNeedsAnotherPass() const;
    // After line breaking, before alignment; nothing here. Not called when
    // the blocks of the last line breaking are kept (keepsLastTextLayout).
    virtual void onTextLaidOut();
    // After background and border, before the text; nothing here.
    virtual void drawOverBackground(kem::render::WebRenderer* renderer);
    // 0 top, 1 middle, 2 bottom: middle when centring is supported and chosen.
    virtual kem::s32 getVerticalTextPlacement() const;
    // The height in which middle and bottom placement move the text down
    // from the top of the inner rectangle: the inner height. One of the
    // inputs of the text's layout: a new answer lays the text out again.
    virtual kem::s32 getTextPlacementHeight() const;
    // How far below the top of the inner rectangle centred text starts,
    // given the inner height and the text's: half the room it leaves,
    // truncated. An answer that depends on more than the element's size
    // and text must clear LaidOutKept when that changes.
    virtual kem::s32 getCentredTextOffset(kem::s32 innerHeight, kem::s32 textHeight) const;
    virtual bool supportsCenterTextVertically() const;
    // The HTML tag of the element: "span" inside a heading, else "div".
    virtual kem::core::stringw getHTMLTagName() const;
    // The font of the paragraph the page writes around the runs: every line
    // of it in the browser holds room for a letter of that font (its strut),
    // so a line of smaller text stands on the baseline that letter puts
    // there. Nothing when the paragraph is written without a font size.
    // Here the browser's own font (the page sets none): its standard face
    // at 16 pixels.
    virtual std::optional<kem::render::TextStyle> getParagraphFont() const;

    // --- text and selection ---

    // All the text; anchored elements contribute nothing.
    kem::core::stringw getText() const;
    // The whole text is still the one a new text or menu entry is made with
    // ("Edit text here").
    bool readsInitialText() const;
    // The characters of [from, to); each anchored element contributes
    // elementChar, or nothing when it is 0.
    kem::core::stringw getTextRange(kem::s32 from, kem::s32 to, char16_t elementChar) const;
    kem::s32 getTextLength() const { return TextLength; }
    // The selection (or the character at the caret) without anchored
    // elements, U+2029 as line feeds.
    kem::core::stringw getSelectedText() const;
    // The ordered selection; without one caret .. caret + 1, or with
    // atEndStepBack and the caret at the end, caret - 2 .. caret + 1.
    void getSelectionRange(kem::s32& start, kem::s32& end, bool atEndStepBack) const;
    void selectAll();
    kem::s32 getSelectionStart() const { return SelectionStart; }
    kem::s32 getSelectionEnd() const { return SelectionEnd; }
    // Both ends; equal ends mean no selection, -1 none at all.
    void setSelection(kem::s32 start, kem::s32 end);
    const kem::render::TextStyle& getDefaultTextStyle() const { return DefaultTextStyle; }
    void setDefaultTextStyle(const kem::render::TextStyle& style) { DefaultTextStyle = style; }
    // The look of the first run (or of the default style without one).
    void getFirstTextStyle(kem::render::TextStyle& out) const;
    // Left, top, right, bottom; one attribute snapshot record when it changes.
    void setPadding(kem::s32 left, kem::s32 top, kem::s32 right, kem::s32 bottom, UndoManager* undo);
    // Left, top, right, bottom.
    const kem::s32* getPadding() const { return Padding; }
    bool hasPadding() const;
    bool getCenterTextVertically() const { return CenterTextVertically; }
    void setCenterTextVertically(bool centre) { CenterTextVertically = centre; }
    kem::s32 getMinimumEmptyWidth() const { return MinimumEmptyWidth; }

    // --- content operations (WebDocumentTextNodeContent.cpp); undo may be null ---

    // Inserts text at index into the run there (or a new run), without the
    // control characters a run does not take (isRunTextCharacter); typing
    // into one run within a second extends the previous undo step. True.
    bool insertText(const kem::core::stringw& text, kem::s32 index, UndoManager* undo);
    bool insertCharacter(char16_t ch, kem::s32 index, UndoManager* undo);
    // Inserts a run or an anchored element at index, splitting the run there.
    bool insertChildAt(WebHierarchicalElement* child, kem::s32 index, UndoManager* undo);
    // The same; answers the characters added.
    kem::s32 insertChildAtWorker(WebHierarchicalElement* child, kem::s32 index, UndoManager* undo);
    // Deletes count characters from index; false when the text ended first.
    bool deleteText(kem::s32 index, kem::s32 count, UndoManager* undo);
    void deleteSelection(UndoManager* undo);
    bool deleteAllText(UndoManager* undo);
    // Removes breakpoint data and children that are not in the text flow.
    void removeNonFlowChildren(UndoManager* undo);
    // The list data at the caret (or the selection start).
    WebBulletListData* getListAtCursor() const;
    // The list data of the run holding index (the last character at the
    // end); offset (may be null) receives index minus the run's start.
    WebBulletListData* getBulletListDataAt(kem::s32 index, bool orSelectionStart, kem::s32* offset) const;
    // Restores the U+2029 rule; then the runs' texts hold it.
    void normalizeParagraphMarks(UndoManager* undo);
    // Merges equal neighbouring runs and drops empty ones.
    void mergeSpans(UndoManager* undo);
    // The paragraph holding index: up to the next line feed (or list item
    // change with sameListOnly); elements count as line feeds with
    // stopAtElements.
    kem::s32 findParagraphStart(kem::s32 index, bool stopAtElements, bool sameListOnly) const;
    kem::s32 findParagraphEnd(kem::s32 index, bool stopAtElements, bool sameListOnly) const;
    // An item id no bullet data of the document carries.
    kem::s32 generateBulletListItemId() const;
    // The "Text" attribute of the property window: only the part that
    // differs from the current text changes (see the file).
    void readTextAttribute(kem::io::IAttributes* attributes, const SAttributeOptions* options);

    // --- editing (WebDocumentTextNodeEditing.cpp) ---

    // Replaces the selection by text (paste of plain text) in one undo step;
    // the caret ends behind what was inserted.
    bool replaceSelection(const kem::core::stringw& text, UndoManager* undo);
    // List command: list on, list off, or the other kind; one undo step.
    void toggleBulletList(bool unordered, UndoManager* undo);
    // List level of the selected runs +1 or -1 (not below 1); one undo step.
    void changeListIndent(bool increase, UndoManager* undo);
    // Hyperlink records ("hype") of the runs; null when none. Not counted.
    WebHyperlinkData* getHyperlinkAtPoint(kem::s32 x, kem::s32 y) const;
    WebHyperlinkData* getHyperlinkAtCursor() const;
    WebHyperlinkData* getHyperlinkAt(kem::s32 index) const;
    // The runs one link covers: link's own run and its neighbours carrying an
    // equal link, in text order (a bold word inside a link splits it into
    // runs of their own). Empty when link is no run's. Not counted.
    std::vector<WebTextSpan*> collectRunsOfLink(const WebHyperlinkData* link) const;
    // Drop feedback at (x, y) for something draggedWidth wide: the caret
    // rectangle in page coordinates; outIndex (-1: above the element) and
    // outColor when given.
    kem::core::recti getDropCaret(kem::s32 x, kem::s32 y, kem::s32 draggedWidth, kem::s32* outIndex,
                                  kem::u32* outColor) const;
    bool hitTestSelection(kem::s32 x, kem::s32 y) const;
    // The character index under a page point; false outside all blocks.
    bool hitTestCharacter(kem::s32 x, kem::s32 y, kem::s32& index) const;
    // Caret rectangle, caret colour, caret line and text length from the blocks.
    void updateCaretRect();
    // The caret at the end of the text (element coordinates); line when given.
    kem::core::recti getEndCaretRect(kem::s32* line) const;
    kem::s32 getCaretLine() const { return CaretLine; }
    kem::u32 getCaretColor() const { return CaretColor; }
    // The caret rectangle in element coordinates, as stored.
    const kem::core::recti& getCaretRectRaw() const { return CaretRect; }
    // The distinct runs and anchored elements that overlap the range
    // getTextAttributes reads, in order.
    void collectSelectedChildren(kem::core::array<WebHierarchicalElement*>& out) const;

    // --- layout (WebDocumentTextNodeLayout.cpp) ---

    // Builds the blocks: line breaking, lists, floats.
    void layoutText(kem::render::WebRenderer* renderer, SLayoutOptions& options);
    // The font size the target's breakpoints give the text, -1 for none.
    kem::s32 fontSizeOverrideFor(kem::render::WebRenderer* renderer, const SLayoutOptions& options) const;
    // The style a run is measured and drawn in: the run's own, or under a
    // font size override a copy of it made in overridden. Copying it for
    // every run of every layout cost an allocation and a free each.
    static const kem::render::TextStyle& runStyle(WebTextSpan& span, kem::s32 fontSizeOverride,
                                                  kem::render::TextStyle& overridden);
    // How far the paragraph font's strut reaches above and below a line's
    // baseline (0 and 0 without one).
    void measureStrut(kem::render::WebRenderer* renderer, kem::s32& above, kem::s32& below);
    // The strut of a list item's lines, in its list's font of that size,
    // kept for strutOf.
    void measureItemStrut(kem::render::WebRenderer* renderer, kem::s32 item, kem::s32 points, kem::s32& above,
                          kem::s32& below);
    // How far the strut of the block's line reaches above and below its
    // baseline: the paragraph font's, in a list item the list's font's.
    void strutOf(const SUnbreakableTextBlock& block, kem::s32& above, kem::s32& below) const;
    // Alignment, justification, vertical placement, element positions.
    void alignLines();
    // The blocks' extent (width, height); with padding the content insets
    // on both sides are added.
    void getTextContentSize(kem::s32 (&out)[2], bool withPadding) const;
    // Blocks and end caret in page coordinates (an empty text keeps room for
    // the caret).
    kem::core::recti getTextBoundingRect() const;
    // All its own drawing may touch, in page coordinates: its box, its text
    // (also where it overflows the box), the caret, and as far as the box's
    // and the text's shadows reach. Its child elements are not included.
    kem::core::recti getPaintedRect() const;
    // What other elements draw from this text beyond its painted rectangle
    // (a drop-down pane its entry opens), in page coordinates: an edit of
    // the text may change those pixels too. Empty (no width) by default.
    virtual kem::core::recti getAreaDrawnFromText() const;
    // How far beyond its box and its blocks the shadows of its box and of its
    // text reach (the caret's two pixels at least).
    kem::s32 getShadowReach() const;
    // Padding plus border (left, top, right, bottom).
    void getContentInsets(kem::s32 (&insets)[4]) const;
    const kem::core::array<SUnbreakableTextBlock>& getBlocks() const { return Blocks; }
    // In the order of their blocks.
    const kem::core::array<SListBullet>& getBullets() const;
    bool hasNoLayoutBlocks() const { return Blocks.empty(); }

    // --- drawing and HTML ---

    void drawTextShadow(const SUnbreakableTextBlock& block, const kem::render::TextStyle& style,
                        kem::render::WebRenderer* renderer);
    void drawWhitespaceMarks(kem::render::WebRenderer* renderer, const SUnbreakableTextBlock& block,
                             const kem::render::TextStyle& style);
    // The inline style of a list tag.
    void writeListCSS(WebSitePublisher* publisher, WebHierarchicalElement* child, WebBulletListData* data);
    // "span" inside a heading, else "div".
    const char* getTagForParagraphs() const;
    // A child page element outside the text flow, placed in the inner
    // rectangle.
    bool holdsPlacedChildren() const;
    // A run's alignment flag, an anchored element's, else 0x40.
    static kem::s32 getAlignmentFlags(WebHierarchicalElement* child);
    // The one alignment flag style flags select: right, then centre, then
    // justify, else left.
    static kem::s32 alignmentOfFlags(kem::s32 flags);

    // Time source of the caret blink (milliseconds); null means the real
    // clock. Lets tests draw the caret deterministically.
    using ClockFunction = kem::u32 (*)();
    static void setClock(ClockFunction clock);
    // The blink restarts: the caret shows for the next 500 ms.
    void restartCaretBlink();

    // Anchored elements count as characters: a page element in the text flow.
    static WebDocumentNode* asFlowElement(WebHierarchicalElement* child);
    static const WebDocumentNode* asFlowElement(const WebHierarchicalElement* child);

protected:
    // One child of the content with its character range.
    struct SContentPiece
    {
        WebHierarchicalElement* child = nullptr;
        WebTextSpan* span = nullptr;
        WebDocumentNode* element = nullptr;
        kem::s32 start = 0;
        kem::s32 length = 0;
    };
    // Runs and anchored elements in order with their ranges.
    void collectContent(kem::core::array<SContentPiece>& out) const;
    // The character count of the children.
    kem::s32 countCharacters() const;
    // The run or element holding index (the last character when index is
    // the length); false when none does.
    bool findContentAt(kem::s32 index, SContentPiece& out) const;
    // A new run with the default style (the default alignment while no run
    // was made yet), inserted at child position (appended for -1).
    WebTextSpan* createSpanAt(kem::s32 childPosition, UndoManager* undo);

    // Editing helpers.
    // Puts the caret on the character under a page point, without selection.
    bool placeCaretAt(kem::s32 x, kem::s32 y);
    // Delete (forward) or Backspace in one undo step: the selection, else the
    // character after or before the caret (a surrogate pair as one); text is
    // the element's text with elements as letters.
    void deleteCharacter(bool forward, const kem::core::stringw& text, UndoManager* undo);
    void extendSelection(kem::s32 oldCaret, kem::s32 newCaret);
    void moveCaretLines(kem::s32 delta);
    bool newListItem(bool shift, UndoManager* undo);
    bool leaveList(UndoManager* undo);
    bool joinListItemForward(UndoManager* undo);
    void toggleBulletListWorker(bool unordered, UndoManager* undo);
    // The run at the caret and its neighbours of the same list item.
    void collectListItemSpans(WebHierarchicalElement* child, kem::core::array<WebHierarchicalElement*>& out) const;
    // The range getTextAttributes reads.
    void getAttributeRange(kem::s32& start, kem::s32& end) const;
    // A run's look as the attribute readers report it: its flags or-ed into
    // out's, every other field copied, the shadow only withShadow.
    static void takeLookOf(kem::render::TextStyle& out, const kem::render::TextStyle& style, bool withShadow);
    void applyChange(kem::s32 start, kem::s32 end, UndoManager* undo, const STextAttributeChange& change);
    // A whole-text change of a text without characters: its look is kept in
    // an empty run (recorded), the default style stays.
    void changeEmptyTextLook(UndoManager* undo, const STextAttributeChange& change);
    kem::u32 now() const;

    // Layout helper: rule N (a new line).
    struct SLineState;
    void newLine(SLineState& state, kem::s32 lineHeight, kem::s32 indent) const;

    // What the last line breaking read besides its runs.
    struct STextLayoutInputs
    {
        kem::s32 insets[4] = {0, 0, 0, 0};
        kem::core::dimension2di layoutSize;
        kem::s32 placementHeight = 0;
        kem::s32 fontSizeOverride = -1;
        kem::s32 verticalPlacement = 0;
        bool lineBreaks = true;
        bool wordWrap = true;
        // How far the paragraph font's strut reaches above and below the
        // baseline of each line outside lists.
        kem::s32 strutAbove = 0;
        kem::s32 strutBelow = 0;

        bool operator==(const STextLayoutInputs&) const = default;
    };
    // A run as the last line breaking read it. Holds the run and the
    // measurement its blocks show, so neither address can name another
    // object while they stand.
    struct SLaidOutRun
    {
        kem::RefPtr<const WebHierarchicalElement> span;
        kem::RefPtr<const MeasuredRunText> measured;
        kem::f32 width = 0.0f;
        kem::s32 height = 0;
        kem::s32 flags = 0;
        kem::f32 lineHeight = 1.0f;
        bool hasHyperlink = false;
    };
    // True when the blocks of the last line breaking are what it would make
    // now: the same inputs, and the same runs, each still measured as then
    // (text, look and renderer) and read with the same style, no list data
    // and no anchored elements (their sizes and positions are not kept).
    bool keepsLastTextLayout(kem::render::WebRenderer* renderer, const STextLayoutInputs& inputs);

    // Left, top, right, bottom.
    kem::s32 Padding[4] = {0, 0, 0, 0};
    bool CenterTextVertically = false;
    kem::core::array<SUnbreakableTextBlock> Blocks;
    // What the last line breaking made besides the blocks, and what it read.
    struct SLaidOutState
    {
        kem::core::array<SListBullet> bullets;
        // What Blocks were made from (drawing takes their font size override
        // from it); kept false when they may not be kept (lists or anchored
        // elements).
        STextLayoutInputs inputs;
        kem::core::array<SLaidOutRun> runs;
        // The anchored elements the blocks show, held as the runs are.
        kem::core::array<kem::RefPtr<WebHierarchicalElement>> elements;
        bool kept = false;
        // The paragraph font's reach as the renderer of that serial measured
        // it: asking the renderer again at each layout costs a font lookup.
        std::optional<kem::render::TextStyle> strutFont;
        kem::u64 strutSerial = 0;
        kem::s32 strutAbove = 0;
        kem::s32 strutBelow = 0;
        // The strut of each list item's lines: its list's font, which the
        // page writes in the list's tag.
        struct SItemStrut
        {
            kem::s32 item = -1;
            kem::s32 points = 0;
            kem::s32 above = 0;
            kem::s32 below = 0;
        };
        kem::core::array<SItemStrut> itemStruts;
    };
    // Made by the first layout: a project opens with thousands of texts that
    // no layout has seen yet, and their memory is most of what opening it
    // costs.
    SLaidOutState& laidOutState();
    // The font size override the blocks were made with; -1 for none.
    kem::s32 laidOutFontSizeOverride() const { return LaidOut ? LaidOut->inputs.fontSizeOverride : -1; }
    // The blocks are laid out anew by the next layout.
    void forgetKeptLayout()
    {
        if (LaidOut)
            LaidOut->kept = false;
    }
    std::unique_ptr<SLaidOutState> LaidOut;
    kem::s32 CaretPosition = 0;
    kem::s32 SelectionStart = -1;
    kem::s32 SelectionEnd = -1;
    kem::u32 CaretBlinkTime = 0;
    kem::core::recti CaretRect;
    kem::u32 CaretColor = 0xff000000;
    kem::s32 TextLength = 0;
    kem::s32 CaretLine = 0;
    kem::s32 MinimumEmptyWidth = 10;
    kem::render::TextStyle DefaultTextStyle;
    bool MouseSelecting = false;
    bool FirstSpanCreated = false;
    // Whether CaretBlinkTime is set (restartCaretBlink ran).
    bool CaretBlinkStarted = false;
};

// Whether element is a layout container: a plain rich text element that
// takes dragged children. Pages, table cells and forms take them too, yet
// are kinds of their own.
bool isLayoutContainer(const WebHierarchicalElement& element);
