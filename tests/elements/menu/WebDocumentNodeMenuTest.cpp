/*
 * Checks how a navigation menu keeps its attributes, is laid out and painted on the editor's
 * canvas, takes new entries with undo, and is written as HTML, CSS and script calls. Most tests
 * build an SMenuSite, add entries, call layOut() and then read rectangles, recorded paint calls or
 * written text. A paint also changes state: painting with an entry selected opens its pane, and
 * later questions about visibility, draw layer or clicks depend on that paint. The expected
 * numbers follow from the recording renderer's fixed text size and the menu's starting values:
 * padding P = 10, a border of 1, a bar 38 high and a row spacing of 3. The last test publishes a
 * small site into a temporary folder instead.
 */
#include "elements/menu/WebDocumentNodeMenu.h"

#include "elements/BrowserProbe.h"
#include "elements/ElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "model/element/SDrawOptions.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/ScopedRenderTarget.h"
#include "support/FileTestSupport.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <string>
#include <string_view>
#include <vector>

namespace webdocumentnodemenutest
{
using kem::s32;
using kem::core::stringw;
using elementtest::SitePage;

namespace
{
// A menu on a page of its own site, with entries made as the editor makes
// them, laid out and drawn by the recording renderer (size 12 text: 8 pixels
// per character, 14 high).
struct SMenuSite : SitePage
{
    // The base class is built before the members, so its page exists when add() makes the menu.
    // Placing the bar at 0,0 lets the tests compare layout rectangles with plain sums: the first
    // entry starts at border 1 + P 10 = 11.
    SMenuSite() : menu(add<WebDocumentNodeMenu>(ElementType::Menu)) { menu.setPosition(0, 0, nullptr); }
    // Runs before the base class tears down the page, so the undo steps are gone while the
    // elements they refer to still exist. It also keeps one test's steps out of the next, as the
    // undo manager is shared.
    ~SMenuSite() { UndoManager::destroyInstance(); }

    // A new entry starts with the text "Edit text here", so that is removed before the wanted text
    // goes in. An entry given u"" is therefore really empty, not one still showing the default.
    // Without a parent the entry stands in the bar, with one it becomes a row of that entry's
    // pane.
    WebDocumentNodeMenuEntry& entry(const char16_t* text, WebDocumentNodeMenuEntry* parent = nullptr)
    {
        WebDocumentNodeMenuEntry* made = menu.createEntry(parent, kem::render::TextStyle(), nullptr);
        made->deleteAllText(nullptr);
        made->insertText(text, 0, nullptr);
        return *made;
    }
    void link(WebDocumentNodeMenuEntry& entry, const char16_t* url, const char16_t* target = u"")
    {
        auto data = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
        data->setHyperlinkType(WebHyperlinkData::EHT_URL);
        data->setURL(url);
        data->setTarget(target);
        entry.setHyperlink(data.get(), nullptr);
    }
    void layOut(s32 viewWidth = 800)
    {
        // The target has to stay alive until relayout() returns, which is why it is held in a
        // named variable: as an unnamed temporary it would end its scope before the text is
        // measured.
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, viewWidth, 600);
        page->relayout(&renderer, true);
    }
    // One paint of the given layer with `selected` selected.
    std::string draw(WebHierarchicalElement* selected, s32 layer, WebHierarchicalElement* edited = nullptr)
    {
        // The selection is handed over with the render target, not set on the elements. The menu
        // finds out during draw() what is selected, so changing the selection in a test means
        // painting again.
        renderer.setTarget(kem::test::RecordingRenderer::fakeContext(), 1.0f, 1.0f, 800, 600, 0, 0, edited, selected,
                           0);
        // Forgets the calls of layout and of earlier paints, so the returned text holds this one
        // layer and a test can also assert that something was not drawn.
        renderer.clearCalls();
        SDrawOptions options;
        options.layer = layer;
        menu.draw(&renderer, options);
        const std::string calls = renderer.callsText();
        renderer.end();
        return calls;
    }

    WebDocumentNodeMenu& menu;
    kem::test::RecordingRenderer renderer;
};

// The names of the keys a pass writes, in order.
std::vector<std::string> keysOf(WebHierarchicalElement& element, const SAttributeOptions* options)
{
    // adopt() takes over the reference that createAttributes() hands out instead of adding another
    // one, so the attributes go away with the RefPtr.
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    element.serializeAttributes(attributes.get(), options);
    std::vector<std::string> keys;
    for (kem::u32 i = 0; i < attributes->getAttributeCount(); ++i)
        keys.push_back(attributes->getAttributeName(static_cast<s32>(i)));
    return keys;
}

bool has(const std::vector<std::string>& keys, const std::string& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The part of text from the first line starting with `from` up to (not
// including) the line starting with `to`.
std::string between(const std::string& text, const std::string& from, const std::string& to)
{
    // Both marks are matched wherever they occur, not just at a line's start, so callers put the
    // leading tabs or line break into the mark. A missing `from` gives an empty string, and a
    // missing `to` gives the rest of the text. The search for `to` starts behind `from`, so the
    // two may share characters.
    const size_t begin = text.find(from);
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find(to, begin + from.size());
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::string html(WebDocumentNodeMenu& menu, bool externalCss = false)
{
    return elementtest::written(menu, externalCss).html;
}

std::string css(WebDocumentNodeMenu& menu, bool externalCss = false)
{
    // Inline rules land in the page's text and external ones in the CSS text. Joining both lets
    // one helper serve either case, and an exact comparison with externalCss set also shows that
    // nothing went into the page.
    MemoryPublisher out(externalCss);
    menu.writeCSS(out.page.get(), out.publisher.get());
    return out.pageText() + out.cssText();
}
} // namespace

// --- attributes ---

TEST(WebDocumentNodeMenuAttributes, FileKeysComeInTheirWriteOrderAroundThePageElementKeys)
{
    SMenuSite site;
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    const std::vector<std::string> keys = keysOf(site.menu, &file);
    const std::vector<std::string> first = {"OpenMode",
                                            "Padding",
                                            "MinEntryWidth",
                                            "SubMenuSpacing",
                                            "MenuAlignment",
                                            "PaneBackgroundColor",
                                            "PaneBorderColor",
                                            "RoundEdgesAlsoForPanes",
                                            "SubMenuBoxShadowEnabled",
                                            "SubMenuBoxShadowColor",
                                            "SubMenuBoxShadowOffsetX",
                                            "SubMenuBoxShadowOffsetY",
                                            "SubMenuBoxShadowBlurRadius",
                                            "SubMenuBoxShadowSpreadRadius"};
    const std::vector<std::string> last = {"UseHoverStyles",           "HoverBackgroundColor", "HoverTextColor",
                                           "HoverPaneBackgroundColor", "HoverPaneTextColor",   "MenuAnimations"};
    // Guards the iterator sums below: with fewer keys than the two lists together, 14 + 6 = 20,
    // they would overlap or step outside the vector. More than 20 are required because the page
    // element's own keys lie in between.
    ASSERT_GT(keys.size(), first.size() + last.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + first.size()), first);
    EXPECT_EQ(std::vector<std::string>(keys.end() - last.size(), keys.end()), last);
    EXPECT_FALSE(has(keys, "UseCSSShadow"));
    EXPECT_FALSE(has(keys, "AdvancedSettings"));
}

// Runs the same menu through the project file, property window and advanced settings passes. The
// window leaves out what has no effect just now, such as rounded panes while the corners are
// angular, while the file keeps that key regardless. UseHoverStyles and MenuAnimations gate keys
// in a similar way: with hover styles off the file drops HoverTextColor but still has
// HoverPaneTextColor.
TEST(WebDocumentNodeMenuAttributes, EachPassWritesItsOwnKeys)
{
    const struct
    {
        const char* name;
        s32 flags;
        s32 corners;
        bool hover;
        bool animations;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {"grid, angular corners", SAttributeOptions::EAOF_PROPERTY_WINDOW, 0, true, false,
         {"Padding", "HoverTextColor", "AdvancedSettings"},
         {"OpenMode", "RoundEdgesAlsoForPanes", "SubMenuBoxShadowEnabled", "FadeMenu"}},
        {"grid, rounded corners", SAttributeOptions::EAOF_PROPERTY_WINDOW, 1, true, true,
         {"RoundEdgesAlsoForPanes", "FadeMenu", "MoveHeight"},
         {"OpenMode", "SubMenuBoxShadowColor"}},
        {"file without hover styles", SAttributeOptions::EAOF_PROJECT_FILE, 0, false, false,
         {"OpenMode", "RoundEdgesAlsoForPanes", "UseHoverStyles", "HoverPaneTextColor"},
         {"HoverBackgroundColor", "HoverTextColor", "FadeMenu", "AdvancedSettings"}},
        {"advanced settings alone", SAttributeOptions::EAOF_ADVANCED_SETTINGS, 0, true, true,
         {"OpenMode"},
         {"Padding", "UseHoverStyles", "MenuAnimations"}},
    };
    for (const auto& c : cases)
    {
        SMenuSite site;
        site.menu.setCorners(c.corners, nullptr);
        site.menu.setAnimations(c.animations, true, false);
        // Switches the hover styles through the attributes themselves: write everything with null
        // options, change the one value, read it all back. The corners and animations set above
        // survive, since they are part of what is written and read.
        auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        site.menu.serializeAttributes(attributes.get(), nullptr);
        attributes->setBool("UseHoverStyles", c.hover);
        site.menu.deserializeAttributes(attributes.get(), nullptr);
        const SAttributeOptions options{c.flags};
        const std::vector<std::string> keys = keysOf(site.menu, &options);
        for (const std::string& key : c.present)
            EXPECT_TRUE(has(keys, key)) << c.name << ": " << key;
        for (const std::string& key : c.absent)
            EXPECT_FALSE(has(keys, key)) << c.name << ": " << key;
        // The lists of absent keys name just a few examples, so for this pass the count is checked
        // as well: OpenMode has to be the single key.
        if (c.flags == SAttributeOptions::EAOF_ADVANCED_SETTINGS)
        {
            EXPECT_EQ(keys.size(), 1u) << c.name;
        }
    }
}

// Reads a set of attributes that holds nothing but UseCSSShadow. The shadow then comes out enabled
// although that key says false, and the panes come out angular, so with the file options missing
// keys are given fixed values instead of leaving the menu as it was.
TEST(WebDocumentNodeMenuAttributes, OlderFilesGetTheShadowOfThenAndAngularPanes)
{
    SMenuSite site;
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    attributes->addBool("UseCSSShadow", false);
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    SBoxShadow none;
    // Turns the shadow off and confirms that the panes are rounded, so that both values have to
    // change in the read below. Without this, a read that did nothing to the shadow could pass
    // unnoticed.
    kem::RefPtr<kem::io::IAttributes> before = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    site.menu.serializeAttributes(before.get(), nullptr);
    before->setBool("SubMenuBoxShadowEnabled", false);
    site.menu.deserializeAttributes(before.get(), nullptr);
    EXPECT_FALSE(site.menu.getSubMenuShadow().enabled);
    EXPECT_TRUE(site.menu.getRoundEdgesAlsoForPanes());

    site.menu.deserializeAttributes(attributes.get(), &file);
    // The colour's first byte is its alpha: 0xc8 = 200, and 200 / 255 = 0.784314 is the opacity
    // that the CSS test further down expects for the same shadow.
    EXPECT_EQ(site.menu.getSubMenuShadow(), (SBoxShadow{true, 0xc8080808, 2, 2, 6, 0}));
    EXPECT_FALSE(site.menu.getRoundEdgesAlsoForPanes()) << "a file without the key has angular panes";
    (void)none;
}

TEST(WebDocumentNodeMenuAttributes, AdvancedSettingsReadOnlyTheOpenModeAndAnimationsGateTheirOptions)
{
    SMenuSite site;
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    site.menu.serializeAttributes(attributes.get(), nullptr);
    attributes->setInt("Padding", 33);
    attributes->setInt("OpenMode", 1);
    const SAttributeOptions advanced{SAttributeOptions::EAOF_ADVANCED_SETTINGS};
    auto shown = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    // Mode 1 is saved in the advanced pass, then the menu is set back to mode 0 with padding 4.
    // After reading, the mode is 1 again and the padding is still 4, so this pass restores the one
    // setting and leaves the rest alone.
    site.menu.setOpenMode(1);
    site.menu.serializeAttributes(shown.get(), &advanced);
    site.menu.setOpenMode(0);
    site.menu.setPadding(4);
    site.menu.deserializeAttributes(shown.get(), &advanced);
    EXPECT_EQ(site.menu.getOpenMode(), 1);
    EXPECT_EQ(site.menu.getPadding(), 4);

    // Without "MenuAnimations" the two options are not read.
    auto fade = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    // FadeMenu and MoveHeight are present but MenuAnimations is not. In the constructor call the
    // options must therefore stay null; the 4 is the padding kept from above, and the final false
    // is open mode 1. Keys missing from this read leave their values as they were, as these two
    // show.
    fade->addBool("FadeMenu", false);
    fade->addBool("MoveHeight", true);
    site.menu.deserializeAttributes(fade.get(), nullptr);
    site.menu.setPosition(0, 0, nullptr);
    const std::string written = html(site.menu);
    EXPECT_NE(written.find(", 4, null, false);"), std::string::npos) << written;
}

// Checks the key's place in the file and then that it survives a round trip: a second menu's
// entry, which starts as a normal one, becomes a mobile entry by reading what the first one wrote.
TEST(WebDocumentNodeMenuAttributes, EntryWritesIsForMobileMenuFirst)
{
    SMenuSite site;
    auto& entry = site.entry(u"Home");
    entry.setForMobileMenu(true);
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    const std::vector<std::string> keys = keysOf(entry, &file);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front(), "IsForMobileMenu");
    SMenuSite other;
    auto& copy = other.entry(u"Home");
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    entry.serializeAttributes(attributes.get(), &file);
    copy.deserializeAttributes(attributes.get(), &file);
    EXPECT_TRUE(copy.isForMobileMenu());
}

// --- layout ---

TEST(WebDocumentNodeMenuLayout, EntriesSitSideBySidePaddingInsideTheBar)
{
    SMenuSite site;
    // Only the empty entry is affected: its 20 + 2P = 40 pixels give 63..103. "Home" is 4 * 8 + 20
    // = 52 wide and "About us" 8 * 8 + 20 = 84, both above the minimum. The add area then starts
    // at 1 + 176 + 2P = 197.
    site.menu.setMinEntryWidth(20);
    auto& home = site.entry(u"Home");
    auto& empty = site.entry(u"");
    auto& wide = site.entry(u"About us");
    site.layOut();
    // P = 10; text widths 32, 0 (-> 10 -> MinEntryWidth 20), 64; from the
    // inside of the 1-pixel border, as high as the bar, as the site has them.
    EXPECT_EQ(home.getLayoutRect(), (kem::core::recti(11, 1, 63, 39)));
    EXPECT_EQ(empty.getLayoutRect(), (kem::core::recti(63, 1, 103, 39)));
    EXPECT_EQ(wide.getLayoutRect(), (kem::core::recti(103, 1, 187, 39)));
    // The add area: 2P after the last entry's offset, 200 + 2P wide.
    EXPECT_EQ(site.menu.getAddArea(), (kem::core::recti(197, 2, 417, 36)));
    EXPECT_EQ(site.menu.getAddTextPoint(), (kem::core::position2di(197, 12)));
    EXPECT_EQ(site.menu.getEntriesWidth(), 52 + 40 + 84);
}

// The bar is deliberately narrower than its 112 pixels of entries, so centring and right alignment
// push the row out to the left and the first entry gets a negative x. The placeholder moves with
// the row: left aligned it starts at 1 + 112 + 20 = 133, centred 17 pixels further left at 116.
TEST(WebDocumentNodeMenuLayout, AlignmentsPlaceTheRowAndItsPlaceholder)
{
    const struct
    {
        s32 alignment;
        s32 firstX1;
        s32 lastX2;
        s32 addX1;
        bool lastVisible;
    } cases[] = {
        // Bar 0..100, inside 1..99; entries 52 + 60 = 112 wide from x = 11.
        {WebDocumentNodeMenu::EMA_LEFT, 11, 123, 133, true},
        // Centred in the bar's inside as the site centres it: from
        // 1 + 98 / 2 - 112 / 2 = -6 (a shift of -17).
        {WebDocumentNodeMenu::EMA_CENTER, -6, 106, 116, true},
        // Ending at the inside's right edge: a shift of 99 - 112 - 11 = -24;
        // the placeholder left of the entries.
        {WebDocumentNodeMenu::EMA_RIGHT, -13, 99, 1 - 24 - 20 - 112, true},
    };
    for (const auto& c : cases)
    {
        SMenuSite site;
        site.menu.setSize(100, 38, nullptr);
        site.menu.setMenuAlignment(c.alignment);
        auto& first = site.entry(u"Home");
        auto& last = site.entry(u"Links");
        site.layOut();
        EXPECT_EQ(first.getLayoutRect().x1, c.firstX1) << c.alignment;
        EXPECT_EQ(last.getLayoutRect().x2, c.lastX2) << c.alignment;
        EXPECT_EQ(site.menu.getAddArea().x1, c.addX1) << c.alignment;
        // Sticking out does not hide an entry. Left aligned, "Links" covers 63..123 in a bar that
        // ends at 100, and it stays visible because it begins inside.
        EXPECT_EQ(last.isVisible(), c.lastVisible) << c.alignment;
    }
}

// The site gives an entry the bar's whole height from the inside of the
// bar's border and centres the text in that, a half pixel of room above
// drawn as a whole one: the canvas draws the text there, and follows the
// bar's border and height as they change.
TEST(WebDocumentNodeMenuLayout, EntryTextLiesWhereTheSiteCentresIt)
{
    const struct
    {
        s32 height;
        s32 border;
        s32 textTop;
    } cases[] = {
        // Text 14 high: 1 + (38 - 14) / 2.
        {38, 1, 13},
        // 1 + 12.5, rounded up.
        {39, 1, 14},
        {38, 3, 15},
        // No border: from the bar's top.
        {38, 0, 12},
    };
    // One menu serves all the cases, so each layout also has to drop the height and border of the
    // case before it. A fresh menu per case would not show that the text follows later changes.
    SMenuSite site;
    auto& entry = site.entry(u"Home");
    for (const auto& c : cases)
    {
        site.menu.setSize(200, c.height, nullptr);
        site.menu.setBorderMode(c.border > 0 ? WebDocumentNode::EBRD_SOLID : WebDocumentNode::EBRD_NONE, nullptr);
        // The case without a border is made by the border mode, while its width stays at least 1.
        // The text top of 12 thus shows that a border that is switched off adds nothing, even with
        // a width set.
        site.menu.setBorderWidth(std::max(c.border, 1), nullptr);
        site.layOut();
        ASSERT_EQ(entry.getBlocks().size(), 1u);
        const WebDocumentTextNode::SUnbreakableTextBlock& block = entry.getBlocks()[0];
        EXPECT_EQ(block.height, 14);
        // A block's y counts from the top of its entry, so the two are added to get the place on
        // the page. With a border of 3 this is 3 + (38 - 14) / 2 = 15.
        EXPECT_EQ(entry.getLayoutRect().y1 + block.y, c.textTop) << c.height << " high, border " << c.border;
    }
}

TEST(WebDocumentNodeMenuLayout, OnlyAnEntryWhollyPastTheRightEdgeIsHiddenAndMobileEntriesNeverShow)
{
    SMenuSite site;
    site.menu.setSize(120, 38, nullptr);
    auto& inside = site.entry(u"Home");    // 11..63
    auto& partly = site.entry(u"Links");   // 63..123: sticks out
    auto& past = site.entry(u"More");      // 123..175: wholly past
    auto& mobile = site.entry(u"\u2261");
    mobile.setForMobileMenu(true);
    site.layOut();
    EXPECT_TRUE(inside.isVisible());
    EXPECT_TRUE(partly.isVisible());
    EXPECT_FALSE(past.isVisible());
    EXPECT_FALSE(mobile.isVisible());
    // Mobile entries count from the bar's start in their own row.
    EXPECT_EQ(mobile.getLayoutRect().x1, 11);
}

// A row is as high as its text plus the spacing above and below: 14 + 6 = 20, or 24 + 6 = 30 at
// font size 20. An empty row has no text to measure and takes the text height of the row before
// it; the first row has none before it and gets 14. The rows' tops are thus 50, 70 and 100.
TEST(WebDocumentNodeMenuLayout, PaneRowsTakeTheirTextsHeightAndAnEmptyOneThePrevious)
{
    SMenuSite site;
    auto& home = site.entry(u"Home");
    auto& empty = site.entry(u"", &home);
    auto& big = site.entry(u"Big", &home);
    STextAttributeChange size;
    size.fontSize = 20;
    size.changeFontSize = true;
    big.changeTextAttributes(nullptr, true, size);
    auto& after = site.entry(u"", &home);
    site.layOut();
    // Rows inside the pane's 1-pixel border and P, below the entry (which
    // ends at the bar's inside top 1 + its height 38): (11 + 1 + P, 39 + 1 +
    // P) = (22, 50); spacing 3 above and below.
    EXPECT_EQ(empty.getLayoutPos(), (kem::core::position2di(22, 50)));
    EXPECT_EQ(empty.getLayoutSize().Height, 14 + 6);
    EXPECT_EQ(big.getLayoutSize().Height, 24 + 6);
    EXPECT_EQ(after.getLayoutSize().Height, 24 + 6);
    EXPECT_EQ(after.getLayoutPos().Y, 50 + 20 + 30);
    const kem::core::recti pane = home.getPaneRect();
    EXPECT_EQ(pane.y1, 39);
    // Add row 14 + 6 high, then P and the border.
    EXPECT_EQ(pane.y2, after.getLayoutRect().y2 + 20 + 10 + 1);
    // Every row as wide as the pane's inside.
    EXPECT_EQ(empty.getLayoutSize().Width, pane.getWidth() - 20 - 2);
}

// Until an entry has a text of its own it cannot be given sub-entries: its add area has no width,
// so there is nothing to click. One insertion in front of the default text is enough to count as
// an own text, but the area appears only with the next layout.
TEST(WebDocumentNodeMenuLayout, AnEntryStillReadingTheAddTextOffersNoAddRow)
{
    SMenuSite site;
    WebDocumentNodeMenuEntry* fresh = site.menu.createEntry(nullptr, kem::render::TextStyle(), nullptr);
    site.layOut();
    EXPECT_TRUE(fresh->isStillDefaultText());
    EXPECT_EQ(fresh->getPaneAddArea().getWidth(), 0);
    fresh->insertText(u"Home ", 0, nullptr);
    site.layOut();
    EXPECT_FALSE(fresh->isStillDefaultText());
    EXPECT_GT(fresh->getPaneAddArea().getWidth(), 0);
}

// The bar fills 300..400 of a 400-pixel page. Opening at its usual place, 311, the pane would be
// 17 * 8 + 2P + 2 = 158 wide and reach 469, so it has to move left. The place must be worked out
// from the page's set size: taken from content that the open pane itself has widened, it would
// shift with each layout.
TEST(WebDocumentNodeMenuLayout, APaneAtThePagesRightEndStaysPutFromOneLayoutToTheNext)
{
    SMenuSite site;
    site.page->setPageSize(400, 300);
    site.menu.setPosition(300, 0, nullptr);
    site.menu.setSize(100, 38, nullptr);
    auto& home = site.entry(u"Home");
    auto& item = site.entry(u"A rather long row", &home);
    site.layOut();
    // The pane opens (its rows widen the page's content) and the page is laid
    // out again, as the canvas does after every paint.
    site.draw(&item, 1);
    site.layOut();
    const kem::core::recti first = home.getPaneRect();
    site.draw(&item, 1);
    site.layOut();
    EXPECT_EQ(home.getPaneRect(), first);
    EXPECT_LE(first.x2, 400 - 20);
    EXPECT_GE(first.x1, 0);
}

// --- drawing ---

TEST(WebDocumentNodeMenuDrawing, SelectedEntryOpensItsPaneAndShowsThePlaceholders)
{
    SMenuSite site;
    auto& home = site.entry(u"Home");
    auto& item = site.entry(u"Item", &home);
    site.layOut();
    EXPECT_EQ(site.menu.getDrawLayer(), 0);

    // Nothing selected: the bar, closed panes, no placeholder.
    std::string layer0 = site.draw(nullptr, 0);
    EXPECT_EQ(layer0.find("Edit text here"), std::string::npos) << layer0;
    EXPECT_FALSE(item.isVisible());

    // The top-level entry selected: the bar's placeholder in layer 0, the
    // pane and its add row in layer 1, in the blended colours.
    layer0 = site.draw(&home, 0);
    EXPECT_NE(layer0.find("drawText 73,12 'Edit text here' size=12 flags=256 color=ff727272"), std::string::npos)
        << layer0;
    EXPECT_EQ(site.menu.getDrawLayer(), 1);
    EXPECT_EQ(home.getDrawLayer(), 1);
    const std::string layer1 = site.draw(&home, 1);
    // The add row's text is the widest: 14 * 8 = 112, plus 2P and two border pixels gives 134, so
    // 11..145. The height is 1 + 10 + 20 + 20 + 10 + 1 = 62, so 39..101. The add row's text starts
    // at 39 + 1 + 10 + 20 + 3 = 73.
    EXPECT_NE(layer1.find("fillRect 11,39,145,101 fill=ffe6e6e6 line=1 ffe6e6e6"), std::string::npos) << layer1;
    EXPECT_NE(layer1.find("drawText 22,73 'Edit text here' size=12 flags=256 color=ff737373"), std::string::npos)
        << layer1;
    EXPECT_TRUE(item.isVisible());
    EXPECT_EQ(site.menu.getOpenPaneArea(), home.getPaneRect());

    // Only a sub-entry selected: the pane, but no placeholder in the bar.
    layer0 = site.draw(&item, 0);
    EXPECT_EQ(layer0.find("Edit text here"), std::string::npos) << layer0;
    // The point lies far below the 38-pixel bar but inside the pane's 11..145 by 39..101. The hit
    // therefore depends on the pane left open by the paint just before.
    EXPECT_TRUE(site.menu.hitTest(100, 90, 0)) << "the open pane belongs to the menu";
}

// A row whose text is "-" becomes a line and its dash is not drawn. A row with entries of its own
// gets an arrow, and that is all the canvas shows of the deeper level; in the published page the
// same level becomes a nested pane.
TEST(WebDocumentNodeMenuDrawing, SeparatorIsALineAndADeeperPaneAnArrow)
{
    SMenuSite site;
    auto& home = site.entry(u"Home");
    auto& separator = site.entry(u"-", &home);
    auto& more = site.entry(u"More", &home);
    auto& deeper = site.entry(u"Deeper", &more);
    site.layOut();
    const std::string drawn = site.draw(&home, 1);
    // The site's line: below the spacing and the line's 8-pixel margin, in
    // the pane border's colour, its row as high as the line and its margins.
    const kem::core::recti row = separator.getLayoutRect();
    EXPECT_EQ(row.getHeight(), 3 + 8 + 1 + 8 + 3);
    const std::string line = "fillRect " + std::to_string(row.x1) + "," + std::to_string(row.y1 + 11) + "," +
                             std::to_string(row.x2) + "," + std::to_string(row.y1 + 12) + " fill=ffe6e6e6";
    EXPECT_NE(drawn.find(line), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("'-'"), std::string::npos) << drawn;
    const kem::core::recti moreRow = more.getLayoutRect();
    // size 12 * 0.8 = 9; at y1 + trunc(0.4 * 9).
    const std::string arrow = "drawText " + std::to_string(moreRow.x2 - 15) + "," + std::to_string(moreRow.y1 + 3) +
                              " '\u25BA' size=9";
    EXPECT_NE(drawn.find(arrow), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("Deeper"), std::string::npos) << "a third level is never shown";
    (void)deeper;
}

// --- adding entries ---

TEST(WebDocumentNodeMenuEditing, AClickOnAPlaceholderAddsAnEntryAsOneUndoStep)
{
    SMenuSite site;
    UndoManager* undo = UndoManager::get(true);
    site.layOut();
    // Only while the placeholder shows.
    const kem::core::recti add = site.menu.getAddArea();
    // The add area has its rectangle since the layout, but nothing was selected in a paint yet, so
    // the placeholder does not show and the click is refused. The next lines paint with the menu
    // selected, and the same point then works.
    EXPECT_FALSE(site.menu.beginTextEditingAt(add.x1 + 1, add.y1 + 1));
    site.draw(&site.menu, 0);
    ASSERT_TRUE(site.menu.beginTextEditingAt(add.x1 + 1, add.y1 + 1));
    WebDocumentNodeMenuEntry* entry = site.menu.getNewlyAddedEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getText(), stringw(u"Edit text here"));
    EXPECT_EQ(site.menu.countChildrenOfTypeExact(ElementType::MenuEntry), 1);

    // Undo must also clear the newly added entry. Otherwise the menu would go on naming an entry
    // that is no longer in its tree.
    undo->undo();
    EXPECT_EQ(site.menu.countChildrenOfTypeExact(ElementType::MenuEntry), 0);
    EXPECT_EQ(site.menu.getNewlyAddedEntry(), nullptr);
    undo->redo();
    EXPECT_EQ(site.menu.countChildrenOfTypeExact(ElementType::MenuEntry), 1);

    // A sub-entry through the open pane's add row, once the entry has a text
    // of its own.
    auto* home = static_cast<WebDocumentNodeMenuEntry*>(site.menu.findChildOfTypeExact(ElementType::MenuEntry));
    home->deleteAllText(nullptr);
    home->insertText(u"Home", 0, nullptr);
    // The order matters: the new text allows an add row, the layout gives it a rectangle, and the
    // paint with this entry selected opens the pane. Left out, any of them would make the click
    // below miss.
    site.layOut();
    site.draw(home, 1);
    const kem::core::recti row = home->getPaneAddArea();
    ASSERT_TRUE(site.menu.beginTextEditingAt(row.x1 + 1, row.y1 + 1));
    EXPECT_EQ(home->countChildrenOfTypeExact(ElementType::MenuEntry), 1);
    EXPECT_EQ(site.menu.getNewlyAddedEntry()->getParent(), home);
    undo->undo();
    EXPECT_EQ(home->countChildrenOfTypeExact(ElementType::MenuEntry), 0);
}

// The editor selects a new entry's "Edit text here" for the user to type
// over: the word typed is one step, apart from the step that added the entry.
TEST(WebDocumentNodeMenuEditing, TypingANewEntrysTextIsOneUndoStep)
{
    SMenuSite site;
    UndoManager* undo = UndoManager::get(true);
    // Keystrokes a moment apart, however slow the machine.
    undo->setClock([]() -> kem::u32 { return 5000; });
    site.layOut();
    site.draw(&site.menu, 0);
    const kem::core::recti add = site.menu.getAddArea();
    ASSERT_TRUE(site.menu.beginTextEditingAt(add.x1 + 1, add.y1 + 1));
    WebDocumentNodeMenuEntry* entry = site.menu.getNewlyAddedEntry();
    ASSERT_NE(entry, nullptr);
    // With everything selected the first letter replaces "Edit text here". That replacement and
    // the other three letters must form a single step, so one undo brings the default text back
    // and a second one removes the entry.
    entry->selectAll();
    for (const char16_t letter : std::u16string_view(u"Home"))
        entry->typeCharacter(letter, false, undo);
    EXPECT_EQ(entry->getText(), stringw(u"Home"));
    EXPECT_EQ(undo->getUndoSteps().size(), 2u) << "adding the entry, then typing its text";

    undo->undo();
    EXPECT_EQ(entry->getText(), stringw(u"Edit text here"));
    undo->redo();
    EXPECT_EQ(entry->getText(), stringw(u"Home"));
    undo->undo();
    undo->undo();
    EXPECT_EQ(site.menu.countChildrenOfTypeExact(ElementType::MenuEntry), 0);
    undo->setClock(nullptr);
}

// --- published HTML, CSS and script calls ---

TEST(WebDocumentNodeMenuHtml, ScriptCallsOfTheMenuAndItsEntries)
{
    SMenuSite site;
    // Fixed ids make the written names predictable. They appear in lower-case hexadecimal: 0x1f
    // gives menu_1f and 0x20 gives menuentry_20.
    site.menu.setId(0x1f);
    auto& home = site.entry(u"Home");
    home.setId(0x20);
    auto& item = site.entry(u"Item", &home);
    site.link(item, u"a.html");
    site.layOut();
    const std::string written = html(site.menu);
    // The constructor call ends with the padding 10, null for no animation options, and true for
    // opening on hover. Each "<" of a row's markup is written as \x3C, which the script reads back
    // as "<" while the HTML parser sees no tag there.
    EXPECT_NE(written.find("\t<script type=\"text/javascript\" src=\"qfd_images/qfd_menu.js\"></script>\n"
                           "\t<script type=\"text/javascript\">\n"
                           "\t\tvar js_menu_1f= new qfd_menu('menu_1f', 'menu_1f', 10, null, true);\n\n"
                           "\t\tjs_menu_1f.createMenuForItem('menuentry_20', [\"\\x3Cspan "),
              std::string::npos)
        << written;
    EXPECT_NE(written.find(">Item\\x3C/span>\", 'a.html', '']);\n\n\t</script>\n"), std::string::npos) << written;
}

// A row is three values in one flat array: markup, address and target. A separator is the bare "-"
// and, like a row without a link, gets the address javascript:void(0); and an empty target. An
// entry without rows still gets its call, with an empty array.
TEST(WebDocumentNodeMenuHtml, RowsOfOnePaneContinueAfterThirtyFiveBlanks)
{
    SMenuSite site;
    auto& home = site.entry(u"Home");
    site.link(site.entry(u"One", &home), u"one.html", u"_blank");
    site.entry(u"-", &home);
    site.entry(u"Two", &home);
    site.entry(u"Empty");
    site.layOut();
    const std::string written = html(site.menu);
    const std::string continuation = ",\n\t\t" + std::string(35, ' ');
    EXPECT_NE(written.find("'one.html', '_blank'" + continuation + "\"-\", 'javascript:void(0);', ''" + continuation +
                           "\"\\x3Cspan"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("', []);"), std::string::npos) << "an entry without rows: " << written;
}

// MenuAnimations decides first: without it both options are ignored and null is written. It is
// also null when animations are on but neither option is chosen. Otherwise the chosen names are
// joined, each followed by a blank, so "fadeMenus " alone keeps its trailing one. The last
// argument is true for open mode 0 and false for mode 1.
TEST(WebDocumentNodeMenuHtml, OptionsOfTheConstructorCall)
{
    const struct
    {
        bool animations, fade, moveHeight;
        s32 openMode;
        const char* call;
    } cases[] = {
        {false, true, true, 0, "10, null, true);"},
        {true, false, false, 0, "10, null, true);"},
        {true, true, false, 1, "10, \"fadeMenus \", false);"},
        {true, true, true, 0, "10, \"fadeMenus moveHeight \", true);"},
        {true, false, true, 1, "10, \"moveHeight \", false);"},
    };
    for (const auto& c : cases)
    {
        SMenuSite site;
        site.menu.setAnimations(c.animations, c.fade, c.moveHeight);
        site.menu.setOpenMode(c.openMode);
        site.layOut();
        const std::string written = html(site.menu);
        EXPECT_NE(written.find(c.call), std::string::npos) << c.call << "\n" << written;
        EXPECT_EQ(written.find("createMenuForItem"), std::string::npos) << "a menu without entries";
    }
}

// The entry's left is 10px although its layout rectangle starts at 11, because the browser counts
// absolute positions from inside the bar's border. The inner div has a fixed height of 14 and
// automatic margins, which centres the text just as the canvas does.
TEST(WebDocumentNodeMenuHtml, EntryDivsCarryTheirGeometryAndKind)
{
    SMenuSite site;
    site.menu.setId(0x1f);
    auto& home = site.entry(u"Home");
    home.setId(0x20);
    auto& mobile = site.entry(u"\u2261");
    mobile.setId(0x21);
    mobile.setForMobileMenu(true);
    site.layOut();
    const std::string written = html(site.menu);
    EXPECT_NE(written.find("<a href=\"javascript:void(0);\">\n\t<div id=\"menuentry_20\"  class=\"menu_1f_mainMenuEntry "
                           "normalEntry\" style=\"position:absolute; width:52px; height:38px; left:10px; \">\n"
                           "\t\t<div style=\"position:absolute; top:0px; bottom:0px; left:0px; right:0px; "
                           "margin-top:auto; margin-bottom:auto; margin-left:auto; margin-right:auto; height:14px; \">"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("class=\"menu_1f_mainMenuEntry mobileEntry\""), std::string::npos) << written;
    EXPECT_NE(written.find("createMenuForItem('menuentry_21', [])"), std::string::npos) << written;
}

// Links both a bar entry and a pane row to the page being written. In each place the address must
// turn into javascript:void(0);, while the entry itself and its markup remain.
TEST(WebDocumentNodeMenuHtml, AnEntryLinkingToItsOwnPageIsNoLinkThere)
{
    SMenuSite site;
    auto& home = site.entry(u"Home");
    auto& item = site.entry(u"Here", &home);
    for (WebDocumentNodeMenuEntry* entry : {&home, &item})
    {
        auto data = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
        data->setHyperlinkType(WebHyperlinkData::EHT_PAGE);
        data->setLinkedPage(site.page->getId());
        entry->setHyperlink(data.get(), nullptr);
    }
    site.layOut();
    const std::string written = html(site.menu);
    EXPECT_NE(written.find(std::string("<a href=\"javascript:void(0);\">\n\t<div id=\"") + kem::core::stringc(home.getHTMLId()).c_str()),
              std::string::npos)
        << written;
    EXPECT_EQ(written.find("text-decoration:none\">"), std::string::npos) << written;
    EXPECT_NE(written.find("\", 'javascript:void(0);', '']"), std::string::npos) << written;
}

TEST(WebDocumentNodeMenuHtml, ADeeperLevelBecomesANestedPane)
{
    SMenuSite site;
    auto& home = site.entry(u"Home");
    auto& more = site.entry(u"More", &home);
    site.link(site.entry(u"Deeper", &more), u"deep.html");
    site.layOut();
    const std::string written = html(site.menu);
    // The arrow's span closes its style with a self-closing mark, which the
    // browser ignores inside a row.
    EXPECT_NE(written.find("\\\"/>&#x25BA;\\x3C/span>\\x3C/div>\", [\"\\x3Cspan"), std::string::npos) << written;
    EXPECT_NE(written.find(">Deeper\\x3C/span>\", 'deep.html', '']"), std::string::npos) << written;
}

// A row's text passes two layers: first HTML, where a quote becomes &quot; and "<" becomes &lt;,
// then the script's string, where a backslash is doubled and a single quote gets one in front. The
// address is put into a script string too, so both parts carry awkward characters in these cases.
TEST(WebDocumentNodeMenuHtml, UserTextCannotLeaveItsStringInTheScript)
{
    const struct
    {
        const char16_t* text;
        const char16_t* url;
        const char* expected;
    } cases[] = {
        {u"say \"hi\"", u"a.html", "say &quot;hi&quot;"},
        {u"back\\slash", u"a\\b.html", "back\\\\slash"},
        {u"end</script><script>alert(1)</script>", u"x</script>.html", "end&lt;/script&gt;"},
        {u"it's", u"it's.html", "it\\'s"},
    };
    for (const auto& c : cases)
    {
        SMenuSite site;
        auto& home = site.entry(u"Home");
        site.link(site.entry(c.text, &home), c.url);
        site.layOut();
        const std::string written = html(site.menu);
        const std::string script = between(written, "\t\tvar ", "\n\t</script>");
        EXPECT_NE(script.find(c.expected), std::string::npos) << script;
        // "</" would end the script element in the middle of a string, whatever the script's own
        // quoting says. The slice stops before the real closing tag, so no "</" may be left in it.
        EXPECT_EQ(script.find("</"), std::string::npos) << script;
        // Every quote inside a literal is escaped: the array holds exactly
        // three literals of each kind.
        size_t quotes = 0;
        for (size_t i = 0; i < script.size(); ++i)
            if ((script[i] == '\'' || script[i] == '"') && (i == 0 || script[i - 1] != '\\'))
                ++quotes;
        // Twelve quotes delimit the strings: the constructor's two names take 2 * 2, the entry's
        // id takes 2, and the one row's three values take 2 * 3. A quote with a backslash in front
        // belongs to a string's content and was not counted.
        EXPECT_EQ(quotes, 2u * 2 + 2 + 2 * 3) << script;
    }
}

TEST(WebDocumentNodeMenuHtml, LineBreaksInARowBecomeBlanks)
{
    SMenuSite site;
    auto& home = site.entry(u"Home");
    site.entry(u"two\nlines", &home);
    site.layOut();
    const std::string script = between(html(site.menu), "createMenuForItem", "\n");
    EXPECT_NE(script.find("two"), std::string::npos) << script;
    // Looks for a backslash followed by an n, that is, an escaped line break inside the script's
    // string. The row must not carry one over from the text.
    EXPECT_EQ(script.find("\\n"), std::string::npos) << script;
}

TEST(WebDocumentNodeMenuCss, RulesOfTheMenuInlineAndExternal)
{
    SMenuSite site;
    site.menu.setId(0x1f);
    site.layOut();
    const std::string rules = "#menu_1f a { text-decoration: none; }\n"
                              "#menu_1f_pane { background-color: #E6E6E6; border: 1px solid #E6E6E6; padding-top: "
                              "10px; padding-bottom: 10px; box-shadow: 2px 2px 6px 0px rgba(8, 8, 8, 0.784314); }\n"
                              "#menu_1f_hr { background-color: #E6E6E6; height: 1px; border: none; }\n"
                              "#menu_1f_entry { padding-left: 10px; padding-right: 10px; padding-top: 3px; "
                              "padding-bottom: 3px; }\n"
                              "#menu_1f_entry:hover { background-color: #323232; color: #FFFFFF !important; }\n"
                              "#menu_1f_entry:hover span { color:#FFFFFF !important; }\n"
                              "\t\t.menu_1f_mainMenuEntry { text-align: center; }\n"
                              "\t\t.menu_1f_mainMenuEntry:hover {\tbackground-color:#282828; }\n"
                              "\t\t.menu_1f_mainMenuEntry:hover span {\tcolor:#FFFFFF !important; }\n"
                              "\t\t#menu_1f .mobileEntry { display: none; } \n"
                              "\t\t#menu_1f .normalEntry { display: block; } \n";
    // Compared as a whole, so the order of the rules and their odd blanks count as well. The
    // paddings come from P = 10 and the spacing of 3, with no entry needed for the rules to be
    // written.
    EXPECT_EQ(css(site.menu, true), rules);
    std::string inlined = css(site.menu, false);
    EXPECT_EQ(inlined.substr(0, 2), "\t\t");
    EXPECT_NE(inlined.find("\n\t\t#menu_1f_entry:hover span"), std::string::npos) << inlined;
}

// The wrapper is as wide as the normal entries together, 60 + 81 = 141, and the mobile entry added
// last does not count. Centring takes half of that in whole pixels, 141 / 2 = 70, and right
// alignment the full 141.
TEST(WebDocumentNodeMenuCss, AlignmentWrapperTakesTheNormalEntriesWidth)
{
    const struct
    {
        s32 alignment;
        const char* rule;
    } cases[] = {
        {WebDocumentNodeMenu::EMA_CENTER, "#menu_1f_menualignmentwrapper{ width:141px; left: calc(50% - 70px);  } \n"},
        {WebDocumentNodeMenu::EMA_RIGHT, "#menu_1f_menualignmentwrapper{ width:141px; left: calc(100% - 141px);  } \n"},
    };
    for (const auto& c : cases)
    {
        SMenuSite site;
        site.menu.setId(0x1f);
        site.menu.setMenuAlignment(c.alignment);
        site.entry(u"Hello"); // 40 + 2P = 60
        auto& big = site.entry(u"W");
        STextAttributeChange size;
        size.fontSize = 87; // one character 61 wide: 81
        size.changeFontSize = true;
        big.changeTextAttributes(nullptr, true, size);
        site.entry(u"\u2261").setForMobileMenu(true);
        site.layOut();
        const std::string rules = css(site.menu, true);
        EXPECT_NE(rules.find(c.rule), std::string::npos) << rules;
        const std::string written = html(site.menu);
        EXPECT_NE(written.find("id=\"menu_1f_menualignmentwrapper\" >"), std::string::npos) << written;
        // Entries are placed inside the wrapper, from its left end.
        EXPECT_NE(written.find("left:0px; "), std::string::npos) << written;
    }
}

// On pages made from a template the menu is written into each page: the
// entry of the page being written is no link there, and a page in a folder
// loads the script from one folder up.
TEST(WebDocumentNodeMenuHtml, OnTemplatePagesTheOwnEntryIsNoLinkAndFoldersReachTheScript)
{
    ASSERT_TRUE(wxtest::ensureGui());
    // The site here is not an SMenuSite with its own renderer, so one is registered globally for
    // the length of the test. The element types must be registered too before
    // createElementByType() can make a menu.
    ScopedRegistration<kem::render::WebRenderer> global(kem::render::globalRendererSlot,
                                                        &elementtest::browserTestRenderer());
    registerModelElementTypes();
    registerPageElementTypes();
    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    auto* pageTemplate = static_cast<Diagram*>(site->addPageTemplate(nullptr));
    auto* index = static_cast<Diagram*>(site->addPage(nullptr, nullptr, false));
    index->setName(u"index.html");
    WebHierarchicalElement* folder = site->addFolder(nullptr, nullptr);
    auto* inner = static_cast<Diagram*>(site->addPage(nullptr, folder, false));
    inner->setName(u"inner.html");
    auto* menu = static_cast<WebDocumentNodeMenu*>(createElementByType(ElementType::Menu, pageTemplate, nullptr));
    // Gives up the reference that came with creation. The template is the menu's parent and holds
    // its own, so the pointer stays usable below.
    menu->drop();
    // Each page is put on the template and gets one entry linking to it. The single menu thus
    // holds both links, and which of them is left out depends on the page being written.
    for (Diagram* page : {index, inner})
    {
        page->setMasterPageId(pageTemplate->getId());
        page->setUseMasterPage(true);
        WebDocumentNodeMenuEntry* entry = menu->createEntry(nullptr, kem::render::TextStyle(), nullptr);
        auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
        link->setHyperlinkType(WebHyperlinkData::EHT_PAGE);
        link->setLinkedPage(page->getId());
        entry->setHyperlink(link.get(), nullptr);
    }

    filetest::TempFolder out;
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(site.get(), out.wide().c_str(), index, false, false, nullptr));
    ASSERT_FALSE(run->publish().empty());
    const std::string indexHtml = filetest::readText(out.path("index.html"));
    // The folder's name as the site writes it.
    std::string folderName;
    // Finds the folder by the page inside it, so the test does not rely on how a new folder is
    // named or how that name is written to disk.
    for (const auto& entry : std::filesystem::directory_iterator(out.path()))
        if (std::filesystem::exists(entry.path() / "inner.html"))
            folderName = entry.path().filename().string();
    ASSERT_FALSE(folderName.empty());
    const std::string innerHtml = filetest::readText(out.path(folderName + "/inner.html"));
    // The match begins at src=", so a path with "../" in front would not pass here. The page in
    // the folder must have exactly that prefix instead, one level up.
    EXPECT_NE(indexHtml.find("src=\"qfd_images/qfd_menu.js\""), std::string::npos) << indexHtml;
    EXPECT_NE(innerHtml.find("src=\"../qfd_images/qfd_menu.js\""), std::string::npos) << innerHtml;
    // Each page links the other entry and not its own.
    EXPECT_NE(indexHtml.find("href=\"" + folderName + "/inner.html\""), std::string::npos) << indexHtml;
    EXPECT_EQ(indexHtml.find("href=\"index.html\""), std::string::npos) << indexHtml;
    EXPECT_NE(innerHtml.find("href=\"../index.html\""), std::string::npos) << innerHtml;
    EXPECT_EQ(innerHtml.find("href=\"inner.html\""), std::string::npos) << innerHtml;
    // Done by hand, because no SMenuSite is here to do it in its destructor.
    UndoManager::destroyInstance();
}

} // namespace webdocumentnodemenutest
