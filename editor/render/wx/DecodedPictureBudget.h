#pragma once

#include "core/kemTypes.h"

#include <mutex>
#include <vector>

namespace kem::render
{
class WebImageWxWidgets;

// The memory the pixels of pictures read from their files may take at once,
// shared by every such picture of the process: a project of a few huge
// pictures must not take more than its pages can show. A picture asks for
// its share before it decodes; the budget makes room by letting go of the
// pixels of the pictures used longest ago (they are read again when next
// drawn) and refuses a picture that alone passes the limit.
class DecodedPictureBudget
{
public:
    // One gigabyte: a screenful of large photographs fits many times over.
    static constexpr s64 DefaultLimitBytes = s64(1) << 30;

    static DecodedPictureBudget& shared();

    // A decoded picture keeps its pixels twice: the toolkit's image and the
    // display bitmap made from it, four bytes per pixel each.
    static s64 costOf(s64 width, s64 height) { return width * height * 8; }

    // Counts `cost` bytes for `picture`, after letting go of the pixels of
    // the pictures used longest ago as far as needed; false (nothing let go,
    // nothing counted) when the cost alone passes the limit.
    bool reserve(WebImageWxWidgets* picture, s64 cost);
    // The picture's pixels are gone or no longer its file's: nothing counted.
    void release(WebImageWxWidgets* picture);
    // A stamp that orders uses: pictures keep the one of their last use.
    u64 nextUse() { return ++useCounter; }

    s64 getLimit() const;
    // Only for tests, which try the budget with small pictures.
    void setLimit(s64 bytes);
    s64 getUsedBytes() const;
    // The most ever counted at once since the last resetPeak.
    s64 getPeakBytes() const;
    void resetPeak();

private:
    struct SEntry
    {
        WebImageWxWidgets* picture = nullptr;
        s64 cost = 0;
    };

    // The entry of the picture used longest ago other than `except`; null
    // when there is none.
    WebImageWxWidgets* takeLeastRecentlyUsed(const WebImageWxWidgets* except);

    mutable std::mutex guard;
    std::vector<SEntry> entries;
    u64 useCounter = 0;
    s64 limit = DefaultLimitBytes;
    s64 used = 0;
    s64 peak = 0;
};
} // namespace kem::render
