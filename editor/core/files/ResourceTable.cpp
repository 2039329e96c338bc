/*
 * Finds embedded files by binary search over a table sorted by name; findProgramResource applies
 * the search to the program's own table.
 */
#include "core/files/ResourceTable.h"

#include <algorithm>

namespace kem::core
{
SResource findResource(const SResourceTable& table, std::string_view name)
{
    if (!table.entries)
        return {};
    const SResourceEntry* end = table.entries + table.count;
    const SResourceEntry* found = std::lower_bound(table.entries, end, name,
                                                   [](const SResourceEntry& entry, std::string_view key)
                                                   { return std::string_view(entry.name) < key; });
    // The search yields the first name not below the key, which may be a different name.
    if (found == end || std::string_view(found->name) != name)
        return {};
    return {found->data, *found->size};
}

SResource findProgramResource(std::string_view name)
{
    return findResource(quillfoldResources(), name);
}
} // namespace kem::core
