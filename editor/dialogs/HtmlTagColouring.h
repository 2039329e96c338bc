#pragma once

#include <chrono>
#include <string_view>
#include <vector>

// The simple colouring of generated HTML in the HTML code dialog: tag names
// with their closing bracket, and attribute names; everything else keeps the
// base colour. Positions are character indexes into the scanned text.
namespace htmlcolouring
{
enum class ERole
{
    Tag,
    AttributeName,
};

struct SSpan
{
    std::size_t begin = 0;
    std::size_t end = 0;
    ERole role = ERole::Tag;

    bool operator==(const SSpan&) const = default;
};

// The spans of text in order. Each tag is looked at only up to its own ">",
// so the scan is linear in the text; it stops early once `deadline` has
// passed, leaving the rest in the base colour.
std::vector<SSpan> findSpans(std::wstring_view text, std::chrono::steady_clock::time_point deadline);
} // namespace htmlcolouring
