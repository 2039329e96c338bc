/*
 * Lays out, draws and edits a horizontal menu bar whose children are entries, each of which can
 * have a pane of rows below it. layout() places the entries in a row and works out where the "add"
 * placeholder goes. draw() opens the pane that belongs to the current selection and records the
 * result in OpenPaneArea, PlaceholderShown and the entries' open flags. hitTest(), getDrawLayer()
 * and beginTextEditingAt() rely on that record, so they answer for the last drawn state. Entries
 * for the mobile menu are measured too, but kept out of the visible row.
 */
#include "elements/menu/WebDocumentNodeMenu.h"

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "model/element/ChoiceLabelLists.h"
#include "model/element/ElementAttributes.h"
#include "model/element/SDrawOptions.h"
#include "model/element/SLayoutOptions.h"
#include "model/page/Diagram.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "render/WebRenderer.h"

#include <algorithm>

using kem::s32;
using kem::u32;
using kem::core::recti;
using kem::core::stringw;
using kem::io::IAttributes;
using kem::render::TextStyle;
using kem::render::WebRenderer;

namespace
{
using elementattributes::readBool;
using elementattributes::readChoice;
using elementattributes::readColor;
using elementattributes::readInt;
using elementattributes::SPass;
using elementattributes::writeChoice;

// The text of a placeholder row, and the width an add area leaves for it.
constexpr s32 addAreaTextWidth = 200;
// An entry without text still gets a text area this wide.
constexpr s32 emptyEntryWidth = 10;
constexpr SBoxShadow defaultSubMenuShadow{true, 0xc8080808, 2, 2, 6, 0};

WebDocumentNodeMenuEntry* asEntry(WebHierarchicalElement* element)
{
    return WebDocumentNodeMenuEntry::asEntry(element);
}

// Rectangles with swapped corners count as empty as well, since their width or height is negative.
bool isEmpty(const recti& rect)
{
    return rect.getWidth() <= 0 || rect.getHeight() <= 0;
}

// Shared by the placeholders and by new entries, which is why draw() hides the bar's placeholder
// while an entry being edited still reads this text.
stringw addText()
{
    return stringw(kem::texts::sWebInitialTextAreaContent);
}

// The shadow numbers travel as colour-typed values holding the number's 32
// bits, as the element's own box shadow's do.
u32 shadowNumber(s32 value)
{
    // A negative number keeps its bit pattern: -2 becomes 0xfffffffe.
    return static_cast<u32>(value);
}

// Only the lowest byte is used. A stored 0xfffffffe gives -2 when read as signed, but 254 when
// zeroExtended, so offsets and spread range from -128 to 127 and blur from 0 to 255. Without the
// key, value stays as it was.
void readShadowNumber(IAttributes& in, const char* key, s32& value, bool zeroExtended)
{
    if (const s32 at = in.findAttribute(key); at >= 0)
    {
        const u32 stored = in.getColor(at);
        value = zeroExtended ? static_cast<s32>(static_cast<kem::u8>(stored))
                             : static_cast<s32>(static_cast<kem::s8>(static_cast<kem::u8>(stored)));
    }
}
} // namespace

WebDocumentNodeMenu::WebDocumentNodeMenu(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    Size = kem::core::dimension2di(360, 38);
    BackgroundMode = EBM_GRADIENT;
    GradientBegin = 0xffffffff;
    BackgroundColor = 0xffe5e5e5;
    GradientDirection = 0;
    BorderMode = EBRD_SOLID;
    BorderWidth = 1;
    BorderColor = 0xffa0a0a0;
}

WebDocumentNodeMenu::~WebDocumentNodeMenu() = default;

// --- attributes ---

void WebDocumentNodeMenu::serializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    IAttributes& out = *attributes;
    const SPass pass(options);
    const bool advanced = options && options->has(SAttributeOptions::EAOF_ADVANCED_SETTINGS);
    // An advanced-settings pass that is not for a file deals with OpenMode alone.
    // deserializeAttributes() has the same early return, and the two must stay matched.
    if (advanced && !pass.file)
    {
        out.addEnum("OpenMode", OpenMode, getMenuOpenModeChoices());
        return;
    }
    // Plain snapshots (undo, clone) carry it as the file does, or an undo
    // or a copy would lose it.
    if (!pass.grid)
        out.addInt("OpenMode", OpenMode);
    out.addInt("Padding", Padding);
    out.addInt("MinEntryWidth", MinEntryWidth);
    out.addInt("SubMenuSpacing", SubMenuSpacing);
    writeChoice(out, pass, "MenuAlignment", MenuAlignment, getBackgroundHAlignmentChoices());
    out.addColor("PaneBackgroundColor", PaneBackgroundColor);
    out.addColor("PaneBorderColor", PaneBorderColor);
    // The grid offers this switch only while the corners are not angular. When reading, a missing
    // key is forced to false only in a file pass, so this gap in the grid does not trigger that.
    if (!pass.grid || Corners != EC_ANGULAR)
        out.addBool("RoundEdgesAlsoForPanes", RoundEdgesAlsoForPanes);
    if (!pass.grid)
    {
        out.addBool("SubMenuBoxShadowEnabled", SubMenuShadow.enabled);
        out.addColor("SubMenuBoxShadowColor", SubMenuShadow.color);
        out.addColor("SubMenuBoxShadowOffsetX", shadowNumber(SubMenuShadow.offsetX));
        out.addColor("SubMenuBoxShadowOffsetY", shadowNumber(SubMenuShadow.offsetY));
        out.addColor("SubMenuBoxShadowBlurRadius", shadowNumber(SubMenuShadow.blur));
        out.addColor("SubMenuBoxShadowSpreadRadius", shadowNumber(SubMenuShadow.spread));
    }
    WebDocumentNode::serializeAttributes(attributes, options);
    out.addBool("UseHoverStyles", UseHoverStyles);
    // The two bar hover colours are written only while the switch is on; the pane hover colours
    // below do not depend on it.
    if (UseHoverStyles)
    {
        out.addColor("HoverBackgroundColor", HoverBackgroundColor);
        out.addColor("HoverTextColor", HoverTextColor);
    }
    out.addColor("HoverPaneBackgroundColor", HoverPaneBackgroundColor);
    out.addColor("HoverPaneTextColor", HoverPaneTextColor);
    out.addBool("MenuAnimations", MenuAnimations);
    if (MenuAnimations)
    {
        out.addBool("FadeMenu", FadeMenu);
        out.addBool("MoveHeight", MoveHeight);
    }
    // An empty entry for the property grid only; deserializeAttributes() does not read it.
    if (pass.grid)
        out.addStringW("AdvancedSettings", u"");
}

void WebDocumentNodeMenu::deserializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    IAttributes& in = *attributes;
    const SPass pass(options);
    const bool advanced = options && options->has(SAttributeOptions::EAOF_ADVANCED_SETTINGS);
    if (advanced && !pass.file)
    {
        readChoice(in, pass, "OpenMode", OpenMode, getMenuOpenModeChoices());
        return;
    }
    readChoice(in, pass, "OpenMode", OpenMode, getMenuOpenModeChoices());
    readInt(in, "Padding", Padding);
    readInt(in, "MinEntryWidth", MinEntryWidth);
    readInt(in, "SubMenuSpacing", SubMenuSpacing);
    readChoice(in, pass, "MenuAlignment", MenuAlignment, getBackgroundHAlignmentChoices());
    // Keeps the value to the three alignments the menu knows: layout() treats whatever is neither
    // left nor centre as right.
    MenuAlignment = std::clamp(MenuAlignment, static_cast<s32>(EMA_LEFT), static_cast<s32>(EMA_RIGHT));
    readColor(in, "PaneBackgroundColor", PaneBackgroundColor);
    readColor(in, "PaneBorderColor", PaneBorderColor);
    // Files of older versions had only this switch: their panes took the
    // shadow every menu had then.
    if (in.existsAttribute("UseCSSShadow"))
        SubMenuShadow = defaultSubMenuShadow;
    // Read after the old switch, so that explicit shadow keys win over the default shadow when
    // both are present.
    if (const s32 at = in.indexOf("SubMenuBoxShadowEnabled"); at >= 0)
    {
        SubMenuShadow.enabled = in.getBool(at);
        readColor(in, "SubMenuBoxShadowColor", SubMenuShadow.color);
        readShadowNumber(in, "SubMenuBoxShadowOffsetX", SubMenuShadow.offsetX, false);
        readShadowNumber(in, "SubMenuBoxShadowOffsetY", SubMenuShadow.offsetY, false);
        readShadowNumber(in, "SubMenuBoxShadowBlurRadius", SubMenuShadow.blur, true);
        readShadowNumber(in, "SubMenuBoxShadowSpreadRadius", SubMenuShadow.spread, false);
    }
    readBool(in, "UseHoverStyles", UseHoverStyles);
    // A file from before panes could be rounded has angular ones.
    if (pass.file && !in.existsAttribute("RoundEdgesAlsoForPanes"))
        RoundEdgesAlsoForPanes = false;
    else
        readBool(in, "RoundEdgesAlsoForPanes", RoundEdgesAlsoForPanes);
    readColor(in, "HoverBackgroundColor", HoverBackgroundColor);
    readColor(in, "HoverTextColor", HoverTextColor);
    readColor(in, "HoverPaneBackgroundColor", HoverPaneBackgroundColor);
    readColor(in, "HoverPaneTextColor", HoverPaneTextColor);
    WebDocumentNode::deserializeAttributes(attributes, options);
    // The two detail switches are read only along with the main key, since they are written only
    // while MenuAnimations is on.
    if (const s32 at = in.indexOf("MenuAnimations"); at >= 0)
    {
        MenuAnimations = in.getBool(at);
        readBool(in, "FadeMenu", FadeMenu);
        readBool(in, "MoveHeight", MoveHeight);
    }
}

WebHierarchicalElement* WebDocumentNodeMenu::clone()
{
    auto* copy = new WebDocumentNodeMenu(nullptr, nullptr);
    // Settings reach the copy through its attributes, so a new field has to be both written and
    // read above or copies will lack it.
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

// --- entries ---

WebDocumentNodeMenuEntry* WebDocumentNodeMenu::getNewlyAddedEntry() const
{
    // Only addresses are compared, so a stale pointer is never followed. The search covers the
    // bar's entries and the rows one level below, the two places where beginTextEditingAt()
    // creates entries.
    if (!NewlyAddedEntry)
        return nullptr;
    // A plain pointer: an undo may have taken the entry away since.
    for (WebHierarchicalElement* child : getChildren())
    {
        if (child == NewlyAddedEntry)
            return NewlyAddedEntry;
        for (WebHierarchicalElement* grandChild : child->getChildren())
            if (grandChild == NewlyAddedEntry)
                return NewlyAddedEntry;
    }
    return nullptr;
}

// Without a parentEntry the new entry goes into the bar itself. The undo manager is passed to the
// constructor and not to insertText(), so the starting text is not recorded separately. drop()
// gives up the creator's reference: the caller gets a plain pointer to an entry that its parent
// keeps alive.
WebDocumentNodeMenuEntry* WebDocumentNodeMenu::createEntry(WebDocumentNodeMenuEntry* parentEntry,
                                                           const TextStyle& style, UndoManager* undo)
{
    WebHierarchicalElement* parent = parentEntry ? static_cast<WebHierarchicalElement*>(parentEntry) : this;
    auto* entry = new WebDocumentNodeMenuEntry(parent, undo);
    entry->setDefaultTextStyle(style);
    entry->insertText(addText(), 0, nullptr);
    entry->drop();
    return entry;
}

// Adds up layout sizes, so the result is only meaningful after layout() has run.
s32 WebDocumentNodeMenu::getEntriesWidth() const
{
    s32 width = 0;
    for (WebHierarchicalElement* child : getChildren())
        if (const auto* entry = asEntry(child); entry && !entry->isForMobileMenu())
            width += entry->getLayoutSize().Width;
    return width;
}

// Gives the placeholder the look of the row it would extend; a bar without such entries yields a
// default style.
TextStyle WebDocumentNodeMenu::getFirstEntryTextStyle() const
{
    TextStyle style;
    for (WebHierarchicalElement* child : getChildren())
        if (const auto* entry = asEntry(child); entry && !entry->isForMobileMenu())
        {
            entry->getFirstTextStyle(style);
            break;
        }
    return style;
}

// f is the weight of first, and alpha is mixed like the other channels. Fractions are cut off:
// 0xffffffff and 0xff000000 at 0.5 give 127 for each colour channel, so 0xff7f7f7f.
u32 WebDocumentNodeMenu::blendColors(u32 first, u32 second, kem::f32 f)
{
    f = std::clamp(f, 0.0f, 1.0f);
    u32 result = 0;
    for (s32 shift = 0; shift < 32; shift += 8)
    {
        const auto a = static_cast<kem::f32>((first >> shift) & 0xff);
        const auto b = static_cast<kem::f32>((second >> shift) & 0xff);
        result |= (static_cast<u32>(a * f + b * (1.0f - f)) & 0xff) << shift;
    }
    return result;
}

// --- layout ---

void WebDocumentNodeMenu::shiftEntries(s32 dx)
{
    for (WebHierarchicalElement* child : getChildren())
        if (WebDocumentNodeMenuEntry* entry = asEntry(child))
            entry->shiftBy(dx, false);
}

// Left empty because layout() places and lays out the entries itself.
void WebDocumentNodeMenu::layoutChildren(WebRenderer* /*renderer*/, SLayoutOptions& /*options*/) {}

// Works in a fixed order: the base settles the bar's rectangle, the entries are set in a row from
// the left, the row is moved for its alignment, and last the panes are pulled back inside the
// target's right edge. Each step uses positions left by the one before.
void WebDocumentNodeMenu::layout(WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent)
{
    WebDocumentNode::layout(renderer, options, parent);
    // The final pass changes no rectangle: the entries stay where the pass
    // before put them.
    if (!renderer || options.finalPass)
        return;
    const recti bar = getLayoutRect();
    const recti inner = getInnerRect();
    const s32 p = Padding;
    // Two running offsets, so that mobile entries take up no room in the normal row.
    s32 normalOffset = 0;
    s32 mobileOffset = 0;
    for (WebHierarchicalElement* child : getChildren())
    {
        WebDocumentNodeMenuEntry* entry = asEntry(child);
        if (!entry)
            continue;
        TextStyle style;
        entry->getFirstTextStyle(style);
        s32 w = 0;
        s32 h = 0;
        entry->measureCached(renderer, entry->getText(), style, 0, w, h);
        if (w == 0)
            w = emptyEntryWidth;
        if (w < MinEntryWidth)
            w = MinEntryWidth;
        s32& offset = entry->isForMobileMenu() ? mobileOffset : normalOffset;
        // Where the site puts the entry: in the holder inside the bar's
        // border, as high as the whole bar (the holder clips what reaches
        // past the border); its pane opens below that.
        const s32 x1 = inner.x1 + offset + p;
        // Entries touch each other: with Padding 10, inner.x1 1 and two texts 50 wide, the first
        // runs from 11 to 81, the offset becomes 70, and the second starts at 81.
        const s32 x2 = x1 + 2 * p + w;
        const s32 y1 = inner.y1;
        const s32 y2 = y1 + bar.getHeight();
        entry->setLayoutPos(kem::core::position2di(x1, y1));
        entry->setLayoutSize(kem::core::dimension2di(x2 - x1, y2 - y1));
        entry->setSiteTextBox(0, bar.getHeight());
        entry->layout(renderer, options, this);
        offset += 2 * p + w;
        entry->layoutSubMenuPane(renderer, options, *this);
        // Hides an entry only when it starts at or beyond the bar's right edge; one that is merely
        // cut off stays visible. Other alignments are left out because their row has not been
        // moved yet.
        const bool overflows = MenuAlignment == EMA_LEFT && x2 > bar.x2 && x1 >= bar.x2;
        entry->setVisible(!entry->isForMobileMenu() && !overflows);
    }

    s32 tw = 0;
    s32 th = 0;
    renderer->getTextSize(addText(), getFirstEntryTextStyle(), tw, th);
    // Starts one padding after the row's end, where the text of a next entry would begin. The
    // width is fixed and does not depend on the measured text, unlike the right-aligned case
    // below.
    AddArea.x1 = inner.x1 + normalOffset + 2 * p;
    AddArea.x2 = AddArea.x1 + 2 * p + addAreaTextWidth;
    AddArea.y1 = bar.y1 + 2;
    AddArea.y2 = bar.y2 - 2;
    AddTextPoint = kem::core::position2di(AddArea.x1, AddArea.y1 + (AddArea.getHeight() - th) / 2);

    // Panes are painted in layer 1, so the page has to know that this layer is in use.
    if (auto* page = static_cast<Diagram*>(getPage(false)))
        page->registerDrawLayer(1);

    // With inner from 1 to 359, Padding 10 and a row 140 wide, right alignment shifts by 359 - 140
    // - 11 = 208, so the row covers 219 to 359. Centring shifts by 1 + 179 - 70 - 11 = 99, so it
    // covers 110 to 250.
    if (MenuAlignment != EMA_LEFT)
    {
        // Where the site's alignment wrapper puts the row: its left edge at
        // the bar's inside less the row's width, or at half the inside less
        // half the row's width (as its rule writes it), the browser drawing a
        // half pixel as a whole one.
        s32 shift = inner.x2 - normalOffset - (inner.x1 + p);
        if (MenuAlignment == EMA_CENTER)
            shift = inner.x1 + (inner.getWidth() + 1) / 2 - normalOffset / 2 - (inner.x1 + p);
        shiftEntries(shift);
        if (MenuAlignment == EMA_CENTER)
        {
            AddArea.x1 += shift;
            AddArea.x2 += shift;
            AddTextPoint.X += shift;
        }
        else
        {
            // A right-aligned row leaves no room after it, so the add area goes to its left and is
            // only as wide as its text. It ends three paddings before the first entry.
            AddArea.x1 = inner.x1 + shift - 2 * p - tw;
            AddArea.x2 = AddArea.x1 + tw;
            AddTextPoint.X = AddArea.x1;
        }
    }

    s32 targetWidth = 0;
    s32 targetHeight = 0;
    renderer->getTargetSize(targetWidth, targetHeight);
    // Runs after the alignment shift, which can push a pane over the edge. A pane ending at 1030
    // on a target 1000 wide is moved by -30.
    if (targetWidth > 0)
        for (WebHierarchicalElement* child : getChildren())
            if (WebDocumentNodeMenuEntry* entry = asEntry(child); entry && entry->getPaneRect().x2 > targetWidth)
                entry->shiftBy(targetWidth - entry->getPaneRect().x2, true);
}

// --- drawing ---

s32 WebDocumentNodeMenu::getDrawLayer() const
{
    // Raised while the placeholder or a pane was showing at the last draw, so the menu then counts
    // as belonging to the upper layer.
    return PlaceholderShown || !isEmpty(OpenPaneArea) ? 1 : 0;
}

// Runs once per layer: the bar's background and placeholder belong to layer 0, the open pane to
// layer 1. The selection decides what is open, and the state for later clicks is renewed in either
// layer.
void WebDocumentNodeMenu::draw(WebRenderer* renderer, SDrawOptions& options)
{
    if (!renderer || !isVisible())
        return;
    // Layer 1 skips this test because an open pane reaches below the bar and may be in view when
    // the bar is not.
    if (options.layer != 1 && !renderer->isRectVisible(getLayoutRect()))
        return;
    if (options.layer == 0)
        drawBackgroundAndBorder(renderer);

    WebHierarchicalElement* selected = renderer->getSelectedElement();
    WebHierarchicalElement* edited = renderer->getEditedElement();
    // Cleared on each pass, so a pane stops taking clicks once the selection has moved elsewhere.
    OpenPaneArea = recti();
    WebDocumentNodeMenuEntry* selectedEntry = nullptr;
    WebDocumentNodeMenuEntry* paneOwner = nullptr;
    for (WebHierarchicalElement* child : getChildren())
    {
        WebDocumentNodeMenuEntry* entry = asEntry(child);
        if (!entry || entry->isForMobileMenu() || !selected)
            continue;
        // A pane opens for its entry or for a selected row inside it. At most one of the two
        // pointers gets set, as a selected bar entry has the menu as its parent, not another
        // entry.
        if (entry == selected)
            selectedEntry = entry;
        else if (selected->getParent() == entry)
            paneOwner = entry;
    }

    const bool roundPanes = RoundEdgesAlsoForPanes && Corners != EC_ANGULAR;
    bool editedStillReadsAddText = false;
    for (WebHierarchicalElement* child : getChildren())
    {
        WebDocumentNodeMenuEntry* entry = asEntry(child);
        if (!entry || entry->isForMobileMenu())
            continue;
        if (entry == selectedEntry || entry == paneOwner)
        {
            const recti& pane = entry->getPaneRect();
            if (options.layer == 1 && !isEmpty(pane))
            {
                // The shadow is drawn first so that the pane covers its inner part.
                if (SubMenuShadow.enabled)
                    drawBoxShadow(SubMenuShadow, renderer, &pane, false);
                if (roundPanes)
                {
                    kem::core::array<kem::core::position2df> outline;
                    buildRoundedOutline(pane, outline, nullptr, false, 0);
                    renderer->drawPolygon(outline, true, PaneBackgroundColor, 1, PaneBorderColor, false, false, 0.0f,
                                          0.0f, nullptr, false);
                }
                else
                    renderer->fillRect(pane, PaneBackgroundColor, 1, PaneBorderColor, false, false);
            }
            // Set outside the layer test, so the area and the open flag also hold after a layer 0
            // pass.
            OpenPaneArea = pane;
            entry->setPaneOpen(true);
            const recti& add = entry->getPaneAddArea();
            if (options.layer == 1 && !isEmpty(add))
            {
                TextStyle style = entry->getRowTextStyle();
                style.color = blendColors(PaneBackgroundColor, style.color, 0.5f);
                renderer->drawText(add.x1, add.y1 + SubMenuSpacing, style, addText());
            }
        }
        else
            entry->setPaneOpen(false);
        if (entry == edited && entry->readsInitialText())
            editedStillReadsAddText = true;
    }

    // A selected pane row does not bring up the bar's placeholder. The flag also decides whether a
    // click in AddArea may create an entry.
    PlaceholderShown = selected == this || selectedEntry;
    if (PlaceholderShown && options.layer == 0 && !editedStillReadsAddText)
    {
        TextStyle style = getFirstEntryTextStyle();
        style.color = blendColors(BackgroundColor, style.color, 0.5f);
        // The add area can reach past the bar, so its text is cut off at the bar's edge.
        renderer->setClipRect(getLayoutRect());
        renderer->drawText(AddTextPoint.X, AddTextPoint.Y, style, addText());
        renderer->resetClip();
    }
    // Comes last, so that entries and rows lie over the backgrounds and see the open flags set
    // above.
    drawChildren(renderer, options);
}

// --- editing ---

bool WebDocumentNodeMenu::hitTest(s32 x, s32 y, s32 tolerance) const
{
    // The open pane lies outside the bar's own rectangle, so the base test alone would miss clicks
    // on it.
    if (!isEmpty(OpenPaneArea) && OpenPaneArea.isPointInside(kem::core::position2di(x, y)))
        return true;
    return WebDocumentNode::hitTest(x, y, tolerance);
}

// Returns true when the menu takes the click, which does not always mean an entry was made:
// getNewlyAddedEntry() tells, and it is reset first so that an earlier entry is not reported
// again.
bool WebDocumentNodeMenu::beginTextEditingAt(s32 x, s32 y)
{
    NewlyAddedEntry = nullptr;
    const kem::core::position2di point(x, y);
    if (PlaceholderShown && AddArea.isPointInside(point))
    {
        UndoManager* undo = UndoManager::get(true);
        // Groups whatever the creation records into one undo step.
        UndoManager::ScopedUndoStep step(undo);
        NewlyAddedEntry = createEntry(nullptr, getFirstEntryTextStyle(), undo);
        return true;
    }
    if (isEmpty(OpenPaneArea) || !OpenPaneArea.isPointInside(point))
        return false;
    for (WebHierarchicalElement* child : getChildren())
    {
        WebDocumentNodeMenuEntry* entry = asEntry(child);
        if (!entry || !entry->isPaneOpen() || isEmpty(entry->getPaneAddArea()) ||
            !entry->getPaneAddArea().isPointInside(point))
            continue;
        UndoManager* undo = UndoManager::get(true);
        UndoManager::ScopedUndoStep step(undo);
        // The row style makes the new row match the others in this pane.
        NewlyAddedEntry = createEntry(entry, entry->getRowTextStyle(), undo);
        break;
    }
    // A click elsewhere in the open pane is still taken, with nothing added.
    return true;
}
