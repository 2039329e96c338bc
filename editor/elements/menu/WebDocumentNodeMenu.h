#pragma once

#include "core/kemGeometry.h"
#include "model/element/SBoxShadow.h"
#include "model/element/WebDocumentNode.h"
#include "render/TextStyle.h"

class WebDocumentNodeMenuEntry;

// A horizontal navigation bar ("menu"). Its entry children are the top-level
// entries, left to right; each may hold sub-entries that the site shows in
// a drop-down pane. The editor lays the bar and the panes out itself, draws
// an open pane while an entry of it is selected, and offers "Edit text here"
// rows where a click adds an entry. The site gets the bar as static HTML and
// the panes through calls of the runtime script "qfd_menu.js".
class WebDocumentNodeMenu : public ElementClass<WebDocumentNodeMenu, WebDocumentNode, ElementType::Menu>
{
public:
    enum EAlignment : kem::s32
    {
        EMA_LEFT = 0,
        EMA_CENTER = 1,
        EMA_RIGHT = 2,
    };
    enum EOpenMode : kem::s32
    {
        EOM_HOVER = 0,
        EOM_CLICK = 1,
    };

    // Size 360 x 38, a light vertical gradient and a grey 1-pixel border.
    WebDocumentNodeMenu(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentNodeMenu() override;

    // The bar, its entries and the runtime script's calls.
    kem::core::stringw writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // The pane, entry and hover rules, then the children's.
    void writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;
    // Read and write orders differ (see the file); "UseCSSShadow" is read
    // only.
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    // The base layout, then the entries in the bar, their panes, the add
    // area and the alignment.
    void layout(kem::render::WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent) override;
    // Nothing: layout places and lays out the entries itself, once.
    void layoutChildren(kem::render::WebRenderer* renderer, SLayoutOptions& options) override;
    // Bar in layer 0; open pane and its add row in layer 1.
    void draw(kem::render::WebRenderer* renderer, SDrawOptions& options) override;
    // A click into a shown add area adds an entry (one undo step); a click in
    // the open pane is taken whether or not it added one.
    bool beginTextEditingAt(kem::s32 x, kem::s32 y) override;
    // Also the open pane.
    bool hitTest(kem::s32 x, kem::s32 y, kem::s32 tolerance) const override;
    kem::s32 getDrawLayer() const override;

    // The entry the last accepted click added, while it is still in this
    // menu; null otherwise. Not counted.
    WebDocumentNodeMenuEntry* getNewlyAddedEntry() const;
    // A new entry reading "Edit text here", appended under parentEntry (or
    // the bar when null), recorded by undo. Not counted.
    WebDocumentNodeMenuEntry* createEntry(WebDocumentNodeMenuEntry* parentEntry, const kem::render::TextStyle& style,
                                          UndoManager* undo);
    // Sum of the layout widths of the top-level entries not for the mobile
    // menu.
    kem::s32 getEntriesWidth() const;
    // The first text style of the first top-level entry not for the mobile
    // menu; the default style without one.
    kem::render::TextStyle getFirstEntryTextStyle() const;

    kem::s32 getPadding() const { return Padding; }
    kem::s32 getMinEntryWidth() const { return MinEntryWidth; }
    kem::s32 getSubMenuSpacing() const { return SubMenuSpacing; }
    kem::s32 getMenuAlignment() const { return MenuAlignment; }
    kem::s32 getOpenMode() const { return OpenMode; }
    kem::u32 getPaneBackgroundColor() const { return PaneBackgroundColor; }
    kem::u32 getPaneBorderColor() const { return PaneBorderColor; }
    bool getRoundEdgesAlsoForPanes() const { return RoundEdgesAlsoForPanes; }
    const SBoxShadow& getSubMenuShadow() const { return SubMenuShadow; }
    const kem::core::recti& getAddArea() const { return AddArea; }
    const kem::core::position2di& getAddTextPoint() const { return AddTextPoint; }
    const kem::core::recti& getOpenPaneArea() const { return OpenPaneArea; }
    bool isPlaceholderShown() const { return PlaceholderShown; }

    void setPadding(kem::s32 padding) { Padding = padding; }
    void setMinEntryWidth(kem::s32 width) { MinEntryWidth = width; }
    void setSubMenuSpacing(kem::s32 spacing) { SubMenuSpacing = spacing; }
    void setMenuAlignment(kem::s32 alignment) { MenuAlignment = alignment; }
    void setOpenMode(kem::s32 mode) { OpenMode = mode; }
    void setPaneColors(kem::u32 background, kem::u32 border)
    {
        PaneBackgroundColor = background;
        PaneBorderColor = border;
    }
    void setAnimations(bool on, bool fade, bool moveHeight)
    {
        MenuAnimations = on;
        FadeMenu = fade;
        MoveHeight = moveHeight;
    }

    // Each channel first x f + second x (1 - f), truncated; f clamped to 0..1.
    static kem::u32 blendColors(kem::u32 first, kem::u32 second, kem::f32 f);

private:
    // Moves every top-level entry, its pane and what lies below it by dx.
    void shiftEntries(kem::s32 dx);
    // The item list of one entry's sub-entries for the runtime script.
    void writeSubMenuItems(WebDocumentNodeMenuEntry& entry, WebSitePublisher* publisher, kem::s32 depth);
    void writeSubMenuItem(kem::s32 index, WebDocumentNodeMenuEntry& entry, WebSitePublisher* publisher,
                          kem::s32 depth);
    // Whether link points at the page the menu is written on.
    bool linksToOwnPage(WebHierarchicalElement* link, WebSitePublisher* publisher) const;

    kem::s32 Padding = 10;
    kem::s32 MinEntryWidth = 0;
    kem::s32 SubMenuSpacing = 3;
    kem::s32 MenuAlignment = EMA_LEFT;
    kem::u32 PaneBackgroundColor = 0xffe6e6e6;
    kem::u32 PaneBorderColor = 0xffe6e6e6;
    bool RoundEdgesAlsoForPanes = true;
    kem::s32 OpenMode = EOM_HOVER;
    bool UseHoverStyles = true;
    kem::u32 HoverBackgroundColor = 0xff282828;
    kem::u32 HoverTextColor = 0xffffffff;
    kem::u32 HoverPaneBackgroundColor = 0xff323232;
    kem::u32 HoverPaneTextColor = 0xffffffff;
    SBoxShadow SubMenuShadow{true, 0xc8080808, 2, 2, 6, 0};
    bool MenuAnimations = false;
    bool FadeMenu = true;
    bool MoveHeight = false;

    // Computed by layout and drawing.
    kem::core::recti AddArea;
    kem::core::position2di AddTextPoint;
    bool PlaceholderShown = false;
    kem::core::recti OpenPaneArea;
    // Checked against the children before use.
    WebDocumentNodeMenuEntry* NewlyAddedEntry = nullptr;
};
