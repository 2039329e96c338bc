#include "elements/menu/WebDocumentNodeMenuEntry.h"

#include "core/PixelRounding.h"
#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "elements/menu/WebDocumentNodeMenu.h"
#include "model/element/ElementAttributes.h"
#include "model/element/SDrawOptions.h"
#include "model/element/SLayoutOptions.h"
#include "model/output/WebSitePublisher.h"
#include "model/page/Diagram.h"
#include "model/richtext/InlineBoxReach.h"
#include "model/richtext/WebHyperlinkData.h"
#include "render/TextReach.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <cmath>

using kem::s32;
using kem::core::recti;
using kem::core::stringc;
using kem::core::stringw;
using kem::render::TextStyle;
using kem::render::WebRenderer;

namespace
{
constexpr char16_t RowStyleSkippedText = 0x2261;
// What a pane row measures before any row of it had a height.
constexpr s32 firstRowHeight = 14;
// Room for the arrow of a sub-entry that holds entries.
constexpr s32 arrowRoom = 20;
// The distance a pane keeps from the right end of the page.
constexpr s32 pageEdgeMargin = 20;
// The site's pane has a 1-pixel border around its padding.
constexpr s32 paneBorder = 1;
// The margin the browser gives a separator's line above and below: half an
// em of the page's default 16-pixel font.
constexpr s32 separatorMargin = 8;

bool isSeparatorText(const stringw& text)
{
    return text == stringw(u"-");
}

bool isEntry(const WebHierarchicalElement* element)
{
    return WebDocumentNodeMenuEntry::asEntry(element) != nullptr;
}

// The right end of what the page shows besides the menus' panes: a pane is
// kept inside it, and measuring it with the panes in would let an open pane
// at the right edge push its own limit further out on every layout.
void accumulateBoundsWithoutPanes(const WebHierarchicalElement& element, recti& bounds)
{
    if (element.isOfType(ElementType::DocumentNode) && !element.isOfType(ElementType::Page))
    {
        if (isEntry(&element))
            return;
        const auto& node = static_cast<const WebDocumentNode&>(element);
        if (!node.isVisible() || node.excludedFromPageBounds())
            return;
        bounds.addInternalRect(node.getLayoutRect());
    }
    for (const WebHierarchicalElement* child : element.getChildren())
        accumulateBoundsWithoutPanes(*child, bounds);
}

s32 pageWidthWithoutPanes(const WebHierarchicalElement& entry)
{
    const auto* page = static_cast<const Diagram*>(entry.getPage(false));
    if (!page)
        return 0;
    recti bounds(0, 0, 0, 0);
    if (page->getPageWidth() > 0)
        bounds.addInternalPoint(page->getPageWidth(), 0);
    bounds.addInternalRect(page->getTextBoundingRect());
    accumulateBoundsWithoutPanes(*page, bounds);
    return bounds.getWidth();
}
} // namespace

WebDocumentNodeMenuEntry::WebDocumentNodeMenuEntry(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
}

WebDocumentNodeMenuEntry::~WebDocumentNodeMenuEntry() = default;

WebDocumentNodeMenuEntry* WebDocumentNodeMenuEntry::asEntry(WebHierarchicalElement* element)
{
    return element && element->getType() == ElementType::MenuEntry ? static_cast<WebDocumentNodeMenuEntry*>(element)
                                                                   : nullptr;
}

const WebDocumentNodeMenuEntry* WebDocumentNodeMenuEntry::asEntry(const WebHierarchicalElement* element)
{
    return asEntry(const_cast<WebHierarchicalElement*>(element));
}

void WebDocumentNodeMenuEntry::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addBool("IsForMobileMenu", IsForMobileMenu);
    WebDocumentTextNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeMenuEntry::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    elementattributes::readBool(*attributes, "IsForMobileMenu", IsForMobileMenu);
    WebDocumentTextNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeMenuEntry::clone()
{
    auto* copy = new WebDocumentNodeMenuEntry(nullptr, nullptr);
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

WebDocumentNodeMenu* WebDocumentNodeMenuEntry::getParentMenu() const
{
    WebHierarchicalElement* parent = getParent();
    return parent && parent->getType() == ElementType::Menu ? static_cast<WebDocumentNodeMenu*>(parent) : nullptr;
}

WebDocumentNodeMenu* WebDocumentNodeMenuEntry::findMenu() const
{
    return static_cast<WebDocumentNodeMenu*>(findAncestorOfType(ElementType::Menu));
}

bool WebDocumentNodeMenuEntry::holdsEntries() const
{
    for (const WebHierarchicalElement* child : getChildren())
        if (isEntry(child))
            return true;
    return false;
}

bool WebDocumentNodeMenuEntry::isStillDefaultText() const
{
    if (!readsInitialText())
        return false;
    if (!isTopLevel())
        return true;
    for (WebHierarchicalElement* child : getChildren())
        if (const auto* entry = asEntry(child); entry && !entry->readsInitialText())
            return false;
    return true;
}

TextStyle WebDocumentNodeMenuEntry::getRowTextStyle() const
{
    TextStyle style;
    const WebHierarchicalElement* parent = getParent();
    if (!parent)
    {
        getFirstTextStyle(style);
        return style;
    }
    stringw skipped;
    skipped.append(RowStyleSkippedText);
    for (WebHierarchicalElement* child : parent->getChildren())
    {
        const auto* entry = asEntry(child);
        if (entry && entry->IsForMobileMenu == IsForMobileMenu && entry->getText() != skipped)
        {
            entry->getFirstTextStyle(style);
            return style;
        }
    }
    return style;
}

bool WebDocumentNodeMenuEntry::isLayoutControlledByContainer() const
{
    return findMenu() != nullptr;
}

WebDocumentNode* WebDocumentNodeMenuEntry::getLayoutContainer() const
{
    return findMenu();
}

s32 WebDocumentNodeMenuEntry::getDrawLayer() const
{
    if (!isTopLevel())
        return 1;
    return getParentMenu()->getDrawLayer() == 1 ? 1 : 0;
}

bool WebDocumentNodeMenuEntry::excludedFromPageBounds() const
{
    return isTopLevel();
}

void WebDocumentNodeMenuEntry::layoutSelf(WebRenderer* /*renderer*/, SLayoutOptions& /*options*/,
                                          WebDocumentNode* /*parent*/)
{
    // The menu has set the position and the size; the rectangle the base
    // keeps beside them follows.
    setLayoutPos(LayoutPos);
    setLayoutSize(LayoutSize);
    FreeArea = getLayoutRect();
    Separator = isSeparatorText(getText());
}

void WebDocumentNodeMenuEntry::invalidateChildrenLayout() {}

void WebDocumentNodeMenuEntry::layoutChildren(WebRenderer* /*renderer*/, SLayoutOptions& /*options*/) {}

bool WebDocumentNodeMenuEntry::allowsLineBreaks() const
{
    return false;
}

std::optional<kem::render::TextStyle> WebDocumentNodeMenuEntry::getParagraphFont() const
{
    // The site's bar and pane rows set no font around the runs, anchored
    // elements or not.
    TextStyle font;
    font.fontFamily = BrowserStandardFamily;
    font.size = 12;
    return font;
}

s32 WebDocumentNodeMenuEntry::getDefaultAlignment() const
{
    return isTopLevel() ? 0x100 : 0x40;
}

s32 WebDocumentNodeMenuEntry::getVerticalTextPlacement() const
{
    return 1;
}

s32 WebDocumentNodeMenuEntry::getCentredTextOffset(s32 innerHeight, s32 textHeight) const
{
    if (SiteTextHeight <= 0 || !isTopLevel())
        return WebDocumentTextNode::getCentredTextOffset(innerHeight, textHeight);
    // The site centres a box of the text's height and padding with auto
    // margins and shows the text at that box's top; the browser draws a
    // half pixel of room above as a whole one.
    s32 insets[4];
    getContentInsets(insets);
    const s32 room = SiteTextHeight - (textHeight + insets[1] + insets[3]);
    const auto above = static_cast<s32>(std::floor(static_cast<double>(room) / 2 + 0.5));
    return SiteTextTop + above - insets[1];
}

recti WebDocumentNodeMenuEntry::getAreaDrawnFromText() const
{
    const WebDocumentNodeMenu* menu = findMenu();
    if (!menu)
        return recti();
    recti area = menu->getLayoutRect();
    const WebDocumentNodeMenuEntry* paneOwner = isTopLevel() ? this : asEntry(getParent());
    if (paneOwner && paneOwner->isTopLevel())
        if (const recti& pane = paneOwner->PaneRect; pane.getWidth() > 0 && pane.getHeight() > 0)
        {
            // Without a shadow, still the smoothed pixel of a rounded
            // pane's outline.
            const s32 reach = std::max(1, menu->getSubMenuShadow().reach());
            area.addInternalRect(recti(pane.x1 - reach, pane.y1 - reach, pane.x2 + reach, pane.y2 + reach));
        }
    return area;
}

void WebDocumentNodeMenuEntry::setSiteTextBox(s32 top, s32 height)
{
    if (top == SiteTextTop && height == SiteTextHeight)
        return;
    SiteTextTop = top;
    SiteTextHeight = height;
    // The kept blocks stand where the old box centred them.
    forgetKeptLayout();
}

void WebDocumentNodeMenuEntry::measureCached(WebRenderer* renderer, const stringw& text, const TextStyle& style,
                                             s32 slot, s32& width, s32& height, s32* lineHeight)
{
    SMeasured& kept = Measured[slot];
    const kem::u64 serial = renderer->getMeasuringSerial();
    if (kept.serial != serial || kept.text != text || !(kept.style == style))
    {
        kept.text = text;
        kept.style = style;
        kept.width = kept.height = 0;
        // At the fractions of a pixel the browser places text at, rounded as
        // the runtime script's measuring (offsetWidth) rounds them.
        kem::f32 width = 0;
        kem::core::array<kem::f32> advances;
        kem::render::STextReach reach;
        renderer->measureText(text, style, width, kept.height, advances, &reach);
        kept.width = static_cast<s32>(std::lround(width));
        // The site writes the text as one line of its markup: as high as the
        // text's inline box in its line height and the strut of the
        // browser's font reach around the baseline, as the canvas lays the
        // entry's text out.
        const SInlineBoxReach box = inlineBoxReach(reach, 0, text.size(), style);
        s32 strutAbove = 0;
        s32 strutBelow = 0;
        measureStrut(renderer, strutAbove, strutBelow);
        kept.lineHeight = std::max(box.above, strutAbove) +
                          kem::core::roundToInt(std::max(box.below, static_cast<kem::f32>(strutBelow)));
        // A renderer without a target measures nothing: not an answer to
        // keep.
        kept.serial = kept.height > 0 ? serial : 0;
    }
    width = kept.width;
    height = kept.height;
    if (lineHeight)
        *lineHeight = kept.lineHeight;
}

void WebDocumentNodeMenuEntry::setPaneOpen(bool open)
{
    PaneOpen = open;
    for (WebHierarchicalElement* child : getChildren())
        if (WebDocumentNodeMenuEntry* entry = asEntry(child))
            entry->setVisible(open);
}

void WebDocumentNodeMenuEntry::shiftBy(s32 dx, bool paneOnly)
{
    if (!paneOnly)
        setLayoutPos(kem::core::position2di(LayoutPos.X + dx, LayoutPos.Y));
    PaneRect.x1 += dx;
    PaneRect.x2 += dx;
    PaneAddArea.x1 += dx;
    PaneAddArea.x2 += dx;
    for (WebHierarchicalElement* child : getChildren())
        if (WebDocumentNodeMenuEntry* entry = asEntry(child))
            entry->shiftBy(dx, false);
}

void WebDocumentNodeMenuEntry::layoutSubMenuPane(WebRenderer* renderer, SLayoutOptions& options,
                                                 const WebDocumentNodeMenu& menu)
{
    const s32 padding = menu.getPadding();
    const s32 spacing = menu.getSubMenuSpacing();
    const s32 ex = LayoutPos.X;
    const s32 ey = LayoutPos.Y;
    const s32 eh = LayoutSize.Height;
    PaneRect = recti(ex, ey + eh, ex, ey + eh);
    PaneAddArea = recti();
    kem::core::position2di row(ex + paneBorder + padding, ey + eh + paneBorder + padding);
    const kem::core::position2di firstRow = row;
    const bool addRowOffered = !isStillDefaultText();

    bool anySubEntry = false;
    bool anyHoldsEntries = false;
    s32 lastHeight = firstRowHeight;
    for (WebHierarchicalElement* child : getChildren())
    {
        WebDocumentNodeMenuEntry* entry = asEntry(child);
        if (!entry)
            continue;
        anySubEntry = true;
        s32 w = 0;
        s32 h = 0;
        s32 rowHeight = 0;
        if (isSeparatorText(entry->getText()))
            rowHeight = 2 * (spacing + separatorMargin) + 1;
        else
        {
            // An empty row measures no height here, whatever the renderer
            // answers for the font.
            if (entry->getTextLength() > 0)
            {
                TextStyle style;
                entry->getFirstTextStyle(style);
                s32 line = 0;
                entry->measureCached(renderer, entry->getText(), style, 0, w, h, &line);
                // The site's row is as high as its line, whatever the letters
                // reach: less than the letters at a line height below 1.
                h = line;
            }
            if (h == 0)
                h = lastHeight;
            lastHeight = h;
            rowHeight = h + 2 * spacing;
        }
        entry->setLayoutPos(row);
        entry->setLayoutSize(kem::core::dimension2di(w, rowHeight));
        row.Y += rowHeight;
        PaneRect.addInternalRect(entry->getLayoutRect());
        anyHoldsEntries = anyHoldsEntries || entry->holdsEntries();
        // The editor shows two levels; deeper entries are kept and published
        // but neither shown nor found under the mouse.
        for (WebHierarchicalElement* grandChild : entry->getChildren())
            if (WebDocumentNodeMenuEntry* deeper = asEntry(grandChild))
                deeper->setVisible(false);
    }
    if (anyHoldsEntries)
        PaneRect.x2 += arrowRoom;
    if (addRowOffered)
    {
        s32 tw = 0;
        s32 th = 0;
        measureCached(renderer, stringw(kem::texts::sWebInitialTextAreaContent), getRowTextStyle(), 1, tw, th);
        PaneAddArea.x1 = row.X;
        PaneAddArea.y1 = row.Y;
        PaneAddArea.y2 = PaneAddArea.y1 + th + 2 * spacing;
        PaneAddArea.x2 = PaneAddArea.x1 + std::max(tw, PaneRect.x2 - 2 * padding - PaneRect.x1);
        PaneRect.addInternalRect(PaneAddArea);
    }
    if (!anySubEntry && !addRowOffered)
    {
        PaneRect = recti(firstRow.X, firstRow.Y, firstRow.X, firstRow.Y);
        return;
    }
    PaneRect.x2 += padding + paneBorder;
    PaneRect.y2 += padding + paneBorder;

    if (anySubEntry)
    {
        const s32 width = pageWidthWithoutPanes(*this);
        if (PaneRect.x2 > width - pageEdgeMargin)
        {
            s32 d = PaneRect.x2 - width + pageEdgeMargin;
            if (PaneRect.x1 - d < 0)
                d = PaneRect.x1;
            shiftBy(-d, true);
        }
    }
    SLayoutOptions cleared;
    cleared.finalPass = options.finalPass;
    for (WebHierarchicalElement* child : getChildren())
    {
        WebDocumentNodeMenuEntry* entry = asEntry(child);
        if (!entry)
            continue;
        const s32 width =
            std::max(entry->getLayoutSize().Width, PaneRect.x2 - 2 * (padding + paneBorder) - PaneRect.x1);
        entry->setLayoutSize(kem::core::dimension2di(width, entry->getLayoutSize().Height));
        entry->layout(renderer, cleared, this);
    }
}

// --- drawing ---

void WebDocumentNodeMenuEntry::draw(WebRenderer* renderer, SDrawOptions& options)
{
    if (!renderer)
        return;
    if (!Separator)
        WebDocumentTextNode::draw(renderer, options);
    if (!isVisible() || !options.paintsLayer(getDrawLayer()))
        return;
    const recti rect = getLayoutRect();
    if (!isTopLevel() && holdsEntries())
    {
        TextStyle style;
        getFirstTextStyle(style);
        const s32 size = static_cast<s32>(0.8f * static_cast<kem::f32>(style.size));
        style.size = size;
        style.fontFamily = stringw();
        renderer->drawText(rect.x2 - 15, rect.y1 + static_cast<s32>(0.4f * static_cast<kem::f32>(size)), style,
                           stringw().append(SubMenuArrow));
    }
    // The site's line, in the colour its rule gives it (the pane border's,
    // which the default colours make as light as the pane).
    if (const WebDocumentNodeMenu* menu = findMenu(); Separator && menu)
    {
        const s32 top = rect.y1 + menu->getSubMenuSpacing() + separatorMargin;
        const kem::u32 color = menu->getPaneBorderColor();
        renderer->fillRect(recti(rect.x1, top, rect.x2, top + 1), color, 0, color, false, false);
    }
}

// --- HTML ---

void WebDocumentNodeMenuEntry::writeChildrenHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    // Sub-entries go to the runtime script, not into the entry's text.
    for (WebHierarchicalElement* child : getChildren())
        if (!isEntry(child))
            child->writeHTML(file, publisher);
}

void WebDocumentNodeMenuEntry::writeInnerHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    writeChildrenHTML(file, publisher);
}

stringw WebDocumentNodeMenuEntry::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    WebDocumentNodeMenu* menu = getParentMenu();
    if (!file || !publisher || !menu)
        return stringw();
    const s32 width = LayoutSize.Width;
    const s32 height = menu->getLayoutSize().Height;
    s32 text[2];
    getTextContentSize(text, true);
    // The entries stand in a holder inside the bar's border.
    s32 left = LayoutPos.X - menu->getInnerRect().x1;
    if (menu->getMenuAlignment() != WebDocumentNodeMenu::EMA_LEFT)
        if (const auto* first = asEntry(menu->findChildOfTypeExact(ElementType::MenuEntry)))
            left = LayoutPos.X - first->getLayoutPos().X;

    WebHyperlinkData* link = hyperlinkOf(this);
    const auto* page = static_cast<Diagram*>(getPage(false));
    const Diagram* pageWritten = page ? publisher->resolveTemplatePage(const_cast<Diagram*>(page)) : nullptr;
    const bool toOwnPage =
        link && link->getHyperlinkType() == 2 && pageWritten && link->getLinkedPage() == pageWritten->getId();
    if (link && !toOwnPage)
    {
        publisher->write("<a ");
        publisher->write(link->writeLinkAttributes(publisher), false);
        publisher->write(" style=\"text-decoration:none\">\n");
    }
    else
        publisher->write("<a href=\"javascript:void(0);\">\n");

    publisher->write("\t<div id=\"");
    publisher->write(getHTMLId(), false);
    publisher->write("\" ");
    stringc css("position:absolute; width:");
    css += stringc(width);
    css += "px; height:";
    css += stringc(height);
    css += "px; left:";
    css += stringc(left);
    css += "px; ";
    stringw extraClass = menu->getHTMLId();
    extraClass += u"_mainMenuEntry";
    extraClass += IsForMobileMenu ? u" mobileEntry" : u" normalEntry";
    publisher->writeStyle(css.c_str(), extraClass.c_str());
    publisher->write(">\n");

    stringc inner("position:absolute; top:0px; bottom:0px; left:0px; right:0px; margin-top:auto; "
                  "margin-bottom:auto; margin-left:auto; margin-right:auto; height:");
    inner += stringc(text[1]);
    inner += "px; ";
    publisher->write("\t\t<div");
    publisher->writeStyle(inner.c_str(), nullptr);
    publisher->write(">\n");
    writeChildrenHTML(file, publisher);
    publisher->write("\t\t</div>\n\t</div>\n</a>\n");
    return stringw();
}
