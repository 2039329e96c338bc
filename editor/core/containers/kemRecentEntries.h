#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace kem::core
{
// The last few entries asked for, the latest first: a cache for values that
// callers ask for in turns of a handful (a page's text style and its links'),
// where a search of a few entries costs less than a hash of the key.
template <typename Entry, std::size_t Capacity> class RecentEntries
{
public:
    // The first entry match accepts, moved to the front; null for none.
    template <typename Match> Entry* find(Match&& match)
    {
        for (std::size_t i = 0; i < Entries.size(); ++i)
            if (match(Entries[i]))
            {
                const auto at = Entries.begin() + static_cast<std::ptrdiff_t>(i);
                std::rotate(Entries.begin(), at, at + 1);
                return &Entries.front();
            }
        return nullptr;
    }
    // Puts entry in front, letting the oldest go when all places are taken.
    Entry& add(Entry entry)
    {
        if (Entries.size() == Capacity)
            Entries.pop_back();
        Entries.insert(Entries.begin(), std::move(entry));
        return Entries.front();
    }
    void clear() { Entries.clear(); }

private:
    std::vector<Entry> Entries;
};
} // namespace kem::core
