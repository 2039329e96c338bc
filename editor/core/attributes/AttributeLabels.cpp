#include "core/attributes/AttributeLabels.h"

#include <algorithm>
#include <map>
#include <string>

namespace kem::texts
{
namespace
{
// Attribute names are ASCII; signed bytes only decide where a stray byte
// above 127 sorts: before every ASCII character.
struct SignedByteLess
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
        if (mismatch.first == a.end() || mismatch.second == b.end())
            return a.size() < b.size();
        return static_cast<signed char>(*mismatch.first) < static_cast<signed char>(*mismatch.second);
    }
};

// Filled before any window exists and read-only afterwards, so the label
// buffers handed out never move.
std::map<std::string, std::u16string, SignedByteLess>& attributeLabelMap()
{
    static std::map<std::string, std::u16string, SignedByteLess> labels;
    return labels;
}
} // namespace

const char16_t* translatePropertyLabel(const char* attributeName)
{
    if (!attributeName)
        return nullptr;
    const auto& labels = attributeLabelMap();
    const auto found = labels.find(attributeName);
    return found == labels.end() ? nullptr : found->second.c_str();
}

const char* findAttributeForLabel(const char16_t* label)
{
    if (!label)
        return nullptr;
    const std::u16string_view wanted(label);
    for (const auto& [name, text] : attributeLabelMap())
        if (text == wanted)
            return name.c_str();
    return nullptr;
}

void setPropertyLabel(const char* attributeName, const char16_t* label)
{
    attributeLabelMap().insert_or_assign(attributeName, label);
}

void clearPropertyLabels()
{
    attributeLabelMap().clear();
}
} // namespace kem::texts
