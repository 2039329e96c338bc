// The canvas's kept pixels: which part is out of date after a resize, a
// scroll and a refresh, and that a scroll moves the pixels along.

#include "support/wx/WxTestGui.h"
#include "ui/canvas/CanvasPixelCache.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <string>

namespace canvaspixelcachetest
{
using kem::core::position2di;

namespace
{
// An empty rectangle reads "none" whatever its position, so a case need not say where an empty
// area lies.
std::string text(const wxRect& r)
{
    if (r.IsEmpty())
        return "none";
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// A cache of 200 x 100 pixels drawn at scroll (0, 300), every row in its
// own colour.
class KeptPixels : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }
    // Returns nothing because ASSERT_EQ needs a void function; a failure there leaves only this
    // helper, and the calling test goes on.
    static void draw(CanvasPixelCache& cache)
    {
        cache.follow(wxSize(200, 100), position2di(0, 300));
        ASSERT_EQ(text(cache.getStaleArea()), "0,0 200x100");
        // The bitmap stays selected into this context until the helper returns, which frees it
        // before a test scrolls or converts it.
        wxMemoryDC dc(cache.getPixels());
        // With a pen, the outline would cover the one-pixel-high rows in the pen's colour.
        dc.SetPen(*wxTRANSPARENT_PEN);
        for (int y = 0; y < 100; ++y)
        {
            dc.SetBrush(wxBrush(rowColour(300 + y)));
            dc.DrawRectangle(0, y, 200, 1);
        }
        cache.markDrawn();
    }
    // Red holds the low byte of the document row and green the rest, so rows 256 apart still
    // differ: row 300 gives (44, 1, 77).
    static wxColour rowColour(int documentY) { return wxColour(documentY % 256, documentY / 256, 77); }
};
} // namespace

TEST_F(KeptPixels, WhatAScrollOrARefreshLeavesOutOfDate)
{
    struct SCase
    {
        const char* name;
        wxSize size;
        position2di scroll;
        const char* refreshed;
        const char* stale;
    };
    // The stale area is one rectangle around all that is out of date. Scrolling down 10 moves
    // refreshed rows 50 to 54 up to 40 to 44 and uncovers 90 to 99, giving 40 to 99; scrolling up
    // 10 moves them to 60 to 64 and uncovers 0 to 9, giving 0 to 64.
    const SCase cases[] = {
        {"nothing changed", {200, 100}, {0, 300}, nullptr, "none"},
        {"a notch down", {200, 100}, {0, 360}, nullptr, "0,40 200x60"},
        {"a notch up", {200, 100}, {0, 240}, nullptr, "0,0 200x60"},
        {"to the right", {200, 100}, {30, 300}, nullptr, "170,0 30x100"},
        {"further than the canvas is high", {200, 100}, {0, 400}, nullptr, "0,0 200x100"},
        {"a new size", {201, 100}, {0, 300}, nullptr, "0,0 201x100"},
        {"a refreshed area, then down", {200, 100}, {0, 310}, "10,50 20x5", "0,40 200x60"},
        {"a refreshed area, then up", {200, 100}, {0, 290}, "10,50 20x5", "0,0 200x65"},
        {"everything refreshed", {200, 100}, {0, 310}, "all", "0,0 200x100"},
    };
    for (const SCase& c : cases)
    {
        CanvasPixelCache cache;
        draw(cache);
        // The refresh comes before the scroll, so its area is in the old view's coordinates and
        // has to move with the pixels.
        if (c.refreshed)
        {
            if (std::string(c.refreshed) == "all")
                cache.invalidate();
            else
            {
                const wxRect area(10, 50, 20, 5);
                cache.invalidate(&area);
            }
        }
        cache.follow(c.size, c.scroll);
        EXPECT_EQ(text(cache.getStaleArea()), c.stale) << c.name;
    }
}

TEST_F(KeptPixels, AScrollMovesThePixelsThatStayInView)
{
    CanvasPixelCache cache;
    draw(cache);
    // Scrolling from 300 to 337 keeps 100 - 37 = 63 rows; the rows below are stale and not
    // checked.
    cache.follow(wxSize(200, 100), position2di(0, 337));
    const wxImage moved = cache.getPixels().ConvertToImage();
    for (int y = 0; y < 63; ++y)
        for (int x : {0, 99, 199})
        {
            const wxColour expected = rowColour(337 + y);
            ASSERT_EQ(wxColour(moved.GetRed(x, y), moved.GetGreen(x, y), moved.GetBlue(x, y)).GetRGB(),
                      expected.GetRGB())
                << x << "," << y;
        }
}

} // namespace canvaspixelcachetest
