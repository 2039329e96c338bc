#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"

// The recent project files of the File menu, most recent first, and whether
// the list changed since it was loaded (it is written back only then).
class RecentFileList
{
public:
    // Entries an addition keeps; a list loaded from the settings may hold one
    // more until the first addition.
    static constexpr kem::u32 kept = 5;

    // Takes the list as loaded; it counts as unchanged.
    void assign(kem::core::array<kem::core::stringw> loaded);
    // Puts path in front, taking out every other entry equal to it (the
    // whole text, case-sensitive), and keeps the first five. A path of any
    // length is kept as given.
    void add(const kem::core::stringw& path);

    const kem::core::array<kem::core::stringw>& entries() const { return Entries; }
    kem::u32 size() const { return Entries.size(); }
    // The entry, or null for an index outside the list.
    const kem::core::stringw* at(int index) const;
    bool changed() const { return Changed; }

private:
    kem::core::array<kem::core::stringw> Entries;
    bool Changed = false;
};

// The text of a menu item that shows path as it is: an '&' stands for itself
// (no mnemonic), and a tab, which would start the item's accelerator, shows
// as a blank.
kem::core::stringw recentFileMenuLabel(const kem::core::stringw& path);
