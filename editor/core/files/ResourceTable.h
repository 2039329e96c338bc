#pragma once

#include "core/kemTypes.h"

#include <string_view>

// Files compiled into the program (cmake/QuillfoldResources.cmake) and looked
// up by name. The tables are generated data and live as long as the program.
namespace kem::core
{
struct SResourceEntry
{
    // Path below the resource folder, '/' separators ("scripts/qfd_menu.js").
    const char* name;
    // The file's bytes, followed by one zero byte that size does not count.
    const unsigned char* data;
    const unsigned int* size;
};

struct SResourceTable
{
    // Sorted by name, byte by byte; null when count is 0.
    const SResourceEntry* entries;
    u32 count;
};

// The bytes of one resource. data is null when there is no such resource;
// an empty file has data (pointing at a zero byte) and size 0.
struct SResource
{
    const unsigned char* data = nullptr;
    u32 size = 0;

    explicit operator bool() const { return data != nullptr; }
    std::string_view text() const { return data ? std::string_view(reinterpret_cast<const char*>(data), size) : ""; }
};

// The resource of exactly this name (case-sensitive, no folder search).
SResource findResource(const SResourceTable& table, std::string_view name);

// The program's own resources: the files under resources/.
SResource findProgramResource(std::string_view name);
} // namespace kem::core

// Defined by the generated resource library of the program.
const kem::core::SResourceTable& quillfoldResources();
