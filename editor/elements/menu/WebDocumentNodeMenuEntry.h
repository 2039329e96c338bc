#pragma once

#include "core/kemGeometry.h"
#include "model/richtext/WebDocumentTextNode.h"

class WebDocumentNodeMenu;

// One entry of a navigation menu ("mene"): rich text of one line. A child of
// the menu is a top-level entry of the bar; a child of a top-level entry is a
// sub-entry of its drop-down pane. An entry below a sub-entry loads, saves
// and is published, but the editor neither lays it out nor shows it. The
// menu places every entry (layoutSelf keeps what it set); entries are made
// only by the menu, by loading and by undo.
class WebDocumentNodeMenuEntry
    : public ElementClass<WebDocumentNodeMenuEntry, WebDocumentTextNode, ElementType::MenuEntry>
{
public:
    // Arrow of a sub-entry that holds entries of its own (U+25BA).
    static constexpr char16_t SubMenuArrow = 0x25BA;

    WebDocumentNodeMenuEntry(WebHierarchicalElement* parent, UndoManager* undo);
    // element as an entry; null when it is none (or null).
    static WebDocumentNodeMenuEntry* asEntry(WebHierarchicalElement* element);
    static const WebDocumentNodeMenuEntry* asEntry(const WebHierarchicalElement* element);
    ~WebDocumentNodeMenuEntry() override;

    // A top-level entry: the link, its div at the bar's height and its text
    // centred in it. Sub-entries write nothing here: the menu hands them to
    // the runtime script.
    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // "IsForMobileMenu", then the text element's keys.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    // Each child's own HTML in order, without paragraph elements.
    void writeChildrenHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // The text unless a separator; a separator as a grey line; the arrow of a
    // sub-entry holding entries.
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;
    bool isLayoutControlledByContainer() const override;
    // The nearest menu above.
    WebDocumentNode* getLayoutContainer() const override;
    // 1 for a sub-entry; a top-level entry follows its menu.
    kem::s32 getDrawLayer() const override;
    // A top-level entry lies in its bar; a sub-entry (shown only in an open
    // pane) widens the page.
    bool excludedFromPageBounds() const override;
    // Keeps the position and size the menu set; notes a separator.
    void layoutSelf(kem::render::WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent) override;
    void invalidateChildrenLayout() override;
    // Not the sub-entries: the pane's layout places and lays them out.
    void layoutChildren(kem::render::WebRenderer* renderer, SLayoutOptions& options) override;
    bool allowsLineBreaks() const override;
    // The browser's own font: the entry's runs stand in the menu's markup,
    // which sets none, and each line of it holds that font's strut.
    std::optional<kem::render::TextStyle> getParagraphFont() const override;
    // Centre for a top-level entry, left for a sub-entry.
    kem::s32 getDefaultAlignment() const override;
    kem::s32 getVerticalTextPlacement() const override;
    // A top-level entry's text where the site centres it (setSiteTextBox);
    // the text element's answer otherwise.
    kem::s32 getCentredTextOffset(kem::s32 innerHeight, kem::s32 textHeight) const override;
    // The menu's bar, and the pane the entry opens (top level) or lies in,
    // with the pane's shadow: the entry's text places the bar's add row and
    // sizes the pane, and its first letter gives a new entry's pane the
    // add row.
    kem::core::recti getAreaDrawnFromText() const override;

    // The children's HTML as writeChildrenHTML gives it.
    void writeInnerHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher);

    bool isForMobileMenu() const { return IsForMobileMenu; }
    void setForMobileMenu(bool mobile) { IsForMobileMenu = mobile; }
    // The menu this entry lies in directly (a top-level entry's); null for
    // a sub-entry or a detached entry.
    WebDocumentNodeMenu* getParentMenu() const;
    // The menu above this entry at any depth; null outside one.
    WebDocumentNodeMenu* findMenu() const;
    bool isTopLevel() const { return getParentMenu() != nullptr; }
    // Whether any child is an entry.
    bool holdsEntries() const;
    // The size of text in style as the renderer measures it (the width at
    // the browser's fractions of a pixel, rounded), and in lineHeight when
    // given the height of the line the site makes for it (the text's inline
    // box and the strut of the browser's font); kept from the
    // last call with the same text, style and renderer: a menu's layout
    // measures every entry's text again, and the toolkit's measuring takes
    // most of that time. slot 0: the entry's own text; 1: the add row's.
    void measureCached(kem::render::WebRenderer* renderer, const kem::core::stringw& text,
                       const kem::render::TextStyle& style, kem::s32 slot, kem::s32& width, kem::s32& height,
                       kem::s32* lineHeight = nullptr);
    // The whole text is exactly "-" (as of the last layout).
    bool isSeparator() const { return Separator; }
    // The whole text is still the one the entry was made with ("Edit text
    // here") and, for a top-level entry, every sub-entry's too.
    bool isStillDefaultText() const;
    // The style of an added row: the first text style of the first entry
    // among the siblings (this one included) of the same kind (mobile or
    // not) whose text is not U+2261; the default style when none.
    kem::render::TextStyle getRowTextStyle() const;

    // The box the site centres a top-level entry's text in, from the top of
    // the entry's layout rectangle: the menu sets it before each layout.
    void setSiteTextBox(kem::s32 top, kem::s32 height);

    // --- the pane of a top-level entry (editor only) ---

    // Lays the pane out below the entry's current place, with the menu's
    // padding and sub-menu spacing.
    void layoutSubMenuPane(kem::render::WebRenderer* renderer, SLayoutOptions& options, const WebDocumentNodeMenu& menu);
    const kem::core::recti& getPaneRect() const { return PaneRect; }
    const kem::core::recti& getPaneAddArea() const { return PaneAddArea; }
    bool isPaneOpen() const { return PaneOpen; }
    // Sets the flag and shows or hides every sub-entry.
    void setPaneOpen(bool open);
    // Moves the entry (unless paneOnly), its pane, the pane's add area and
    // every entry below it by dx.
    void shiftBy(kem::s32 dx, bool paneOnly);

private:
    struct SMeasured
    {
        kem::core::stringw text;
        kem::render::TextStyle style;
        kem::u64 serial = 0;
        kem::s32 width = 0;
        kem::s32 height = 0;
        // The text's line, as high as the browser makes it.
        kem::s32 lineHeight = 0;
    };

    bool IsForMobileMenu = false;
    SMeasured Measured[2];
    // A height of 0: none set.
    kem::s32 SiteTextTop = 0;
    kem::s32 SiteTextHeight = 0;
    kem::core::recti PaneRect;
    kem::core::recti PaneAddArea;
    bool PaneOpen = false;
    bool Separator = false;
};
