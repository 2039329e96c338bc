/*
 * Lays out and draws small pages and checks what comes out: the number of passes, the content
 * bounds, the list of draw layers, the painted background and the order in which generated content
 * is refreshed. The box classes in the unnamed namespace serve as page content that counts its
 * layout calls or is treated differently by the bounds. The layout tests build a site with one
 * page, lay it out for publishing and then read the result, because bounds and layers are settled
 * by the layout. The drawing test records the renderer's calls as text and compares that text.
 */
#include "model/page/Diagram.h"

#include "model/PageTestSupport.h"
#include "model/element/SDrawOptions.h"
#include "model/element/SLayoutOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace diagramlayouttest
{
using kem::s32;
using kem::core::recti;
using namespace pagetest;

namespace
{
// A box that counts the passes it is laid out in and can ask for more.
class CountingBox : public ElementClass<CountingBox, WebDocumentNode, ElementType::Image>
{
public:
    using ElementClass::ElementClass;
    // The options are passed by reference, so the request for another pass gets back to whoever
    // runs the passes. It is set after the base class layout, which therefore can't undo it, and
    // it is left out of the final pass, which has no successor.
    void layout(kem::render::WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent) override
    {
        ++Passes;
        if (options.finalPass)
            ++FinalPasses;
        WebDocumentNode::layout(renderer, options, parent);
        if (AsksAgain && !options.finalPass)
            options.anotherPassNeeded = true;
    }
    s32 Passes = 0;
    s32 FinalPasses = 0;
    bool AsksAgain = false;
};

// An element outside the page bounds' rules: a hidden menu entry.
class TestMenuEntry : public ElementClass<TestMenuEntry, WebDocumentNode, ElementType::MenuEntry>
{
public:
    using ElementClass::ElementClass;
};

// It has the same element type as CountingBox, so only the override below can keep it out of the
// bounds.
class ExcludedBox : public ElementClass<ExcludedBox, WebDocumentNode, ElementType::Image>
{
public:
    using ElementClass::ElementClass;
    bool excludedFromPageBounds() const override { return true; }
};

// Writes the four edges, not a position and a size: a box at 700, 500 of 300 by 250 reads "700 500
// 1000 750".
std::string text(const recti& r)
{
    return std::to_string(r.x1) + " " + std::to_string(r.y1) + " " + std::to_string(r.x2) + " " + std::to_string(r.y2);
}
} // namespace

// A page that is never satisfied must still come to an end. With 7 passes of which one is final,
// the box asks in six passes and is then cut off, on a plain page as on a responsive one.
TEST(DiagramLayout, PassCountsFollowTheRepeatRule)
{
    const struct
    {
        const char* name;
        bool responsive;
        bool asksAgain;
        s32 passes;
    } cases[] = {
        {"plain page", false, false, 2},
        {"responsive page", true, false, 3},
        {"plain page, asked every time", false, true, 7},
        {"responsive page, asked every time", true, true, 7},
    };
    for (const auto& c : cases)
    {
        SSite site;
        Diagram* page =
            c.responsive ? site.addPage<WebResponsivePage>(nullptr, u"r.html") : site.addPage(nullptr, u"p.html");
        auto* box = addBox<CountingBox>(page, 10, 10, 20, 20);
        // Must be set before the layout, which reads it in every pass.
        box->AsksAgain = c.asksAgain;
        layOutForPublishing(*page);
        EXPECT_EQ(box->Passes, c.passes) << c.name;
        EXPECT_EQ(box->FinalPasses, 1) << c.name;
    }
}

TEST(DiagramLayout, ContentBoundsCoverWhatIsShown)
{
    struct SCase
    {
        const char* name;
        std::function<void(Diagram&)> build;
        s32 viewWidth;
        s32 viewHeight;
        const char* bounds;
    };
    // The box from 700, 500 ends at 1000, 750 and widens the 800 by 600 view on both axes. The
    // hidden menu entry would reach 1200 to the right, yet the width stays 800 and only its lower
    // edge, 750, counts.
    const SCase cases[] = {
        {"the view", [](Diagram&) {}, 800, 600, "0 0 800 600"},
        {"a box beyond the view", [](Diagram& p) { addBox<TestBox>(&p, 700, 500, 300, 250); }, 800, 600,
         "0 0 1000 750"},
        {"a hidden box", [](Diagram& p) { addBox<TestBox>(&p, 700, 500, 300, 250)->setVisible(false); }, 800, 600,
         "0 0 800 600"},
        {"a box kept out of the bounds", [](Diagram& p) { addBox<ExcludedBox>(&p, 700, 500, 300, 250); }, 800, 600,
         "0 0 800 600"},
        {"a hidden menu entry takes its height only",
         [](Diagram& p) { addBox<TestMenuEntry>(&p, 900, 500, 300, 250)->setVisible(false); }, 800, 600, "0 0 800 750"},
        {"a minimum content size", [](Diagram& p) { p.setPageSize(1200, 900); }, 800, 600, "0 0 1200 900"},
    };
    for (const SCase& c : cases)
    {
        // A new site for each case keeps the boxes of one case out of the bounds of the next.
        SSite site;
        Diagram* page = site.addPage(nullptr, u"p.html");
        c.build(*page);
        layOutForPublishing(*page, c.viewWidth, c.viewHeight);
        EXPECT_EQ(text(page->getContentBounds()), c.bounds) << c.name;
    }
}

// Compares edges with each other instead of with fixed numbers, since the size of the text depends
// on the font.
TEST(DiagramLayout, ContentBoundsHoldThePagesText)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"p.html");
    std::u16string words;
    for (int i = 0; i < 100; ++i)
        words += u"word ";
    page->insertText(kem::core::stringw(words.c_str()), 0, nullptr);
    layOutForPublishing(*page, 200, 100);
    const recti text = page->getTextBoundingRect();
    const recti bounds = page->getContentBounds();
    EXPECT_LE(bounds.x1, text.x1);
    EXPECT_LE(bounds.y1, text.y1);
    EXPECT_GE(bounds.x2, text.x2);
    EXPECT_GE(bounds.y2, text.y2);
    // The text wraps in the narrow view and runs below it.
    EXPECT_GT(bounds.y2, 100) << text.y2;
}

TEST(DiagramLayout, LayoutStartsWithTheSingleDrawLayerAndKeepsRegisteredOnesOnce)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"p.html");
    // Registered before the layout, layer 3 is gone afterwards: the layout starts the list anew
    // with layer 0 alone.
    page->registerDrawLayer(3);
    layOutForPublishing(*page);
    // Asserted, not just expected, because the next line reads the first entry.
    ASSERT_EQ(page->getDrawLayerCount(), 1);
    EXPECT_EQ(page->getDrawLayers()[0], 0);
    page->registerDrawLayer(2);
    page->registerDrawLayer(2);
    // Layer 0 is already in the list and the second 2 is a repeat, so three calls add one entry
    // and the count is 2.
    page->registerDrawLayer(0);
    EXPECT_EQ(page->getDrawLayerCount(), 2);
}

TEST(DiagramLayout, PageClearsWithItsColourAndResponsivePageShowsItsContentOnGrey)
{
    // An opaque page colour is painted by the clear alone; one the clear
    // may not give as it is is filled over it, opaque.
    const struct
    {
        const char* name;
        bool responsive;
        s32 layer;
        kem::u32 colour;
        const char* firstCall;
        bool pageFilled;
    } cases[] = {
        {"plain", false, 0, 0xff102030, "clear ff102030", false},
        {"translucent colour", false, 0, 0x80102030, "clear 80102030", true},
        {"responsive", true, 0, 0xff102030, "clear ff404040", true},
        {"another layer", false, 1, 0xff102030, "", false},
    };
    for (const auto& c : cases)
    {
        SSite site;
        Diagram* page =
            c.responsive ? site.addPage<WebResponsivePage>(nullptr, u"r.html") : site.addPage(nullptr, u"p.html");
        page->setBackgroundColor(c.colour, nullptr);
        kem::test::RecordingRenderer renderer;
        // Declared after the renderer and so destroyed before it, while the renderer it points to
        // still exists. It has to stay alive until the page is drawn.
        auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 400, 300);
        page->relayout(&renderer, true);
        // Drops what the layout recorded, so that the first line of the text is the first call
        // made by draw.
        renderer.clearCalls();
        SDrawOptions options;
        options.layer = c.layer;
        page->draw(&renderer, options);
        const std::string calls = renderer.callsText();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. If there is no line break, find returns npos and the whole text is taken.
        EXPECT_EQ(calls.substr(0, calls.find('\n')).rfind(c.firstCall, 0), 0u) << c.name << ": " << calls;
        if (c.layer != 0)
        {
            EXPECT_EQ(calls.find("clear"), std::string::npos) << c.name;
        }
        char fill[32];
        // The mask removes the alpha byte and the format puts ff in its place: 0x80102030 is
        // looked for as "fill=ff102030".
        std::snprintf(fill, sizeof fill, "fill=ff%06x", c.colour & 0xffffff);
        EXPECT_EQ(calls.find(fill) != std::string::npos, c.pageFilled) << c.name << ": " << calls;
        if (c.responsive)
        {
            EXPECT_NE(calls.find("fillRect 0,0,400,300 fill=ff102030"), std::string::npos) << calls;
        }
    }
}

TEST(DiagramLayout, AutoGeneratedContentIsRefreshedDepthFirstBeforeLayout)
{
    struct SOrder
    {
        std::vector<std::string> visited;
    };
    class Refreshing : public ElementClass<Refreshing, WebDocumentNode, ElementType::Image>
    {
    public:
        Refreshing(WebHierarchicalElement* parent, SOrder& order, std::string name)
            : ElementClass(parent), Order(order), Name(std::move(name))
        {
        }
        bool refreshAutoGeneratedContent() override
        {
            Order.visited.push_back(Name);
            return true;
        }
        // All elements write to the same list, so it shows the order across the whole tree.
        SOrder& Order;
        std::string Name;
    };
    SSite site;
    SOrder order;
    Diagram* page = site.addPage(nullptr, u"p.html");
    auto* first = new Refreshing(page, order, "first");
    (new Refreshing(first, order, "inner"))->drop();
    // The parent holds its own reference, so the one from new is given up here. The pointer stays
    // usable below because the page keeps the element.
    first->drop();
    (new Refreshing(page, order, "second"))->drop();
    page->refreshAutoGeneratedContentRecursive(nullptr);
    EXPECT_EQ(order.visited, (std::vector<std::string>{"first", "inner", "second"}));
    order.visited.clear();
    // Given an element, the refresh covers that element and what is under it, so "second" is not
    // visited; null above covered the whole page.
    page->refreshAutoGeneratedContentRecursive(first);
    EXPECT_EQ(order.visited, (std::vector<std::string>{"first", "inner"}));
}

} // namespace diagramlayouttest
