/*
 * Keeps the list of recent paths in order and without repeats, and makes paths fit for menu
 * labels.
 */
#include "app/documents/RecentFileList.h"

void RecentFileList::assign(kem::core::array<kem::core::stringw> loaded)
{
    Entries = std::move(loaded);
    Changed = false;
}

void RecentFileList::add(const kem::core::stringw& path)
{
    Changed = true;
    // Runs backwards, so that erasing an entry does not shift those still to be checked.
    for (kem::u32 i = Entries.size(); i-- > 0;)
        if (Entries[i] == path)
            Entries.erase(i);
    Entries.insert(path, 0);
    // A sixth entry makes this erase(5, 1), dropping the oldest.
    if (Entries.size() > kept)
        Entries.erase(kept, Entries.size() - kept);
}

const kem::core::stringw* RecentFileList::at(int index) const
{
    if (index < 0 || static_cast<kem::u32>(index) >= Entries.size())
        return nullptr;
    // Points into the list itself: use it before the next assign or add.
    return &Entries[static_cast<kem::u32>(index)];
}

kem::core::stringw recentFileMenuLabel(const kem::core::stringw& path)
{
    kem::core::stringw label;
    for (kem::u32 i = 0; i < path.size(); ++i)
    {
        const char16_t unit = path[i];
        if (unit == u'&')
            label.append(u"&&");
        else if (unit == u'\t')
            label.append(u' ');
        else
            label.append(unit);
    }
    return label;
}
