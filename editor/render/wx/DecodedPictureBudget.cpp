/*
 * Keeps a list of pictures with the bytes each one counts, and evicts by last use when a new cost
 * does not fit. Each pass of a reservation either records the cost or takes one entry off the list
 * and has that picture drop its pixels. The mutex guards the list and the totals, and the used
 * total stays the sum of the listed costs.
 */
#include "render/wx/DecodedPictureBudget.h"

#include "render/wx/WebImageWxWidgets.h"

#include <algorithm>

namespace kem::render
{
DecodedPictureBudget& DecodedPictureBudget::shared()
{
    static DecodedPictureBudget budget;
    return budget;
}

bool DecodedPictureBudget::reserve(WebImageWxWidgets* picture, s64 cost)
{
    if (!picture || cost < 0)
        return false;
    // An earlier count goes first, so a picture has at most one entry; it stays dropped even when
    // the new cost is refused.
    release(picture);
    {
        const std::lock_guard lock(guard);
        if (cost > limit)
            return false;
    }
    // With limit 100, used 90 and cost 30, evicting entries of 10 and 50 leaves 30, and 60 then
    // fits.
    for (;;)
    {
        WebImageWxWidgets* oldest = nullptr;
        {
            const std::lock_guard lock(guard);
            if (used + cost <= limit)
            {
                entries.push_back(SEntry{picture, cost});
                used += cost;
                peak = std::max(peak, used);
                return true;
            }
            oldest = takeLeastRecentlyUsed(picture);
        }
        if (!oldest)
            return false;
        // Outside the lock: letting go calls release, which takes it.
        oldest->forgetPixelsReadFromFile();
    }
}

WebImageWxWidgets* DecodedPictureBudget::takeLeastRecentlyUsed(const WebImageWxWidgets* except)
{
    auto oldest = entries.end();
    for (auto entry = entries.begin(); entry != entries.end(); ++entry)
        if (entry->picture != except &&
            (oldest == entries.end() || entry->picture->getLastUse() < oldest->picture->getLastUse()))
            oldest = entry;
    if (oldest == entries.end())
        return nullptr;
    WebImageWxWidgets* picture = oldest->picture;
    // Subtracted here, so the release that follows finds no entry and subtracts nothing twice.
    used -= oldest->cost;
    entries.erase(oldest);
    return picture;
}

void DecodedPictureBudget::release(WebImageWxWidgets* picture)
{
    const std::lock_guard lock(guard);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [picture](const SEntry& entry) { return entry.picture == picture; });
    if (found == entries.end())
        return;
    used -= found->cost;
    entries.erase(found);
}

s64 DecodedPictureBudget::getLimit() const
{
    const std::lock_guard lock(guard);
    return limit;
}

void DecodedPictureBudget::setLimit(s64 bytes)
{
    const std::lock_guard lock(guard);
    // Evicts nothing by itself; a later reserve makes the room.
    limit = bytes;
}

s64 DecodedPictureBudget::getUsedBytes() const
{
    const std::lock_guard lock(guard);
    return used;
}

s64 DecodedPictureBudget::getPeakBytes() const
{
    const std::lock_guard lock(guard);
    return peak;
}

void DecodedPictureBudget::resetPeak()
{
    const std::lock_guard lock(guard);
    peak = used;
}
} // namespace kem::render
