/*
 * Shifts the pixels already drawn when the page scrolls and gathers what must be redrawn in one
 * rectangle. A paint has to call follow first, draw the stale area into the pixels and only then
 * call markDrawn, since follow can replace the bitmap and enlarge that area.
 */
#include "ui/canvas/CanvasPixelCache.h"

#include <wx/dcmemory.h>

#include <cstdlib>
#include <utility>

void CanvasPixelCache::follow(const wxSize& size, const kem::core::position2di& scroll)
{
    // Scrolling down from 100 to 130 gives moved.Y = -30: the pixels go up 30 and the bottom 30
    // rows become stale.
    const kem::core::position2di moved(drawnAt.X - scroll.X, drawnAt.Y - scroll.Y);
    drawnAt = scroll;
    const wxRect all(size);
    if (!pixels.IsOk() || pixels.GetSize() != size)
    {
        pixels = all.IsEmpty() ? wxBitmap() : wxBitmap(size, 24);
        spare = wxBitmap();
        stale = all;
        return;
    }
    if (moved.X == 0 && moved.Y == 0)
        return;
    if (std::abs(moved.X) >= size.x || std::abs(moved.Y) >= size.y || stale.Contains(all))
    {
        stale = all;
        return;
    }
    if (!spare.IsOk() || spare.GetSize() != size)
        spare = wxBitmap(size, 24);
    {
        wxMemoryDC shifted(spare);
        shifted.DrawBitmap(pixels, moved.X, moved.Y);
    }
    std::swap(pixels, spare);
    if (!stale.IsEmpty())
    {
        // Areas not yet redrawn travel with their pixels, or the wrong place would be redrawn.
        stale.Offset(moved.X, moved.Y);
        stale.Intersect(all);
    }
    if (moved.X > 0)
        stale.Union(wxRect(0, 0, moved.X, size.y));
    else if (moved.X < 0)
        stale.Union(wxRect(size.x + moved.X, 0, -moved.X, size.y));
    if (moved.Y > 0)
        stale.Union(wxRect(0, 0, size.x, moved.Y));
    else if (moved.Y < 0)
        stale.Union(wxRect(0, size.y + moved.Y, size.x, -moved.Y));
}

void CanvasPixelCache::invalidate(const wxRect* area)
{
    const wxRect all(pixels.IsOk() ? pixels.GetSize() : wxSize());
    if (!area)
        stale = all;
    else
        stale.Union(wxRect(*area).Intersect(all));
}
