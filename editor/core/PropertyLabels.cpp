/*
 * Keeps the labels in one map from attribute name to text, which setting and clearing change and
 * translating reads.
 */
#include "core/PropertyLabels.h"

#include <map>
#include <string>

namespace kem::texts
{
namespace
{
std::map<std::string, std::u16string, std::less<>>& labels()
{
    static std::map<std::string, std::u16string, std::less<>> map;
    return map;
}
} // namespace

const char16_t* translatePropertyLabel(const char* attributeName)
{
    if (!attributeName)
        return nullptr;
    // The transparent std::less<> lets find compare a string_view directly, so a lookup builds no
    // temporary std::string.
    const auto found = labels().find(std::string_view(attributeName));
    return found == labels().end() ? nullptr : found->second.c_str();
}

void setPropertyLabel(const char* attributeName, const char16_t* label)
{
    if (!attributeName)
        return;
    if (label)
        labels()[attributeName] = label;
    else
        labels().erase(std::string(attributeName));
}

void clearPropertyLabels()
{
    labels().clear();
}
} // namespace kem::texts
