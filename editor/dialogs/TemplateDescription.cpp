#include "dialogs/TemplateDescription.h"

#include "core/kemUtf.h"

#include <algorithm>
#include <cstdint>
#include <limits>

using kem::s32;

namespace templatelisting
{
namespace
{
constexpr std::string_view priorityKey = "priority:";
constexpr std::string_view labelKey = "displaytext:";

bool isAtoiBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

s32 readLeadingInteger(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isAtoiBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Past the 32-bit range the value only needs to stay beyond it.
    constexpr int64_t beyond = int64_t(std::numeric_limits<s32>::max()) + 2;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(beyond, value * 10 + (text[i] - '0'));
    if (negative)
        value = -value;
    value = std::clamp<int64_t>(value, std::numeric_limits<s32>::min(), std::numeric_limits<s32>::max());
    return static_cast<s32>(value);
}

SDescription parseDescription(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\0'));
    SDescription description;
    if (const size_t at = bytes.find(priorityKey); at != std::string_view::npos)
    {
        description.hasPriority = true;
        description.priority = readLeadingInteger(bytes.substr(at + priorityKey.size()));
    }
    if (const size_t at = bytes.find(labelKey); at != std::string_view::npos)
    {
        const size_t start = at + labelKey.size();
        const size_t end = bytes.find(';', start);
        if (end != std::string_view::npos)
        {
            description.hasLabel = true;
            const std::string_view label = bytes.substr(start, end - start);
            description.label =
                kem::core::utf8ToWide(kem::core::stringc(label.data(), static_cast<kem::u32>(label.size())));
        }
    }
    return description;
}
} // namespace templatelisting
