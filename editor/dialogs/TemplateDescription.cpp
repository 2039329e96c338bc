/*
 * Looks for two optional keys in a template's description bytes, each with its own search, so
 * their order does not matter and either may be missing. A value that is read sets its flag;
 * otherwise the record's default stays.
 */
#include "dialogs/TemplateDescription.h"

#include "core/text/kemParseFloat.h"
#include "core/text/kemUtf.h"

namespace templatelisting
{
namespace
{
constexpr std::string_view priorityKey = "priority:";
constexpr std::string_view labelKey = "displaytext:";
} // namespace

SDescription parseDescription(std::string_view bytes)
{
    // Without a zero byte find gives npos, and substr then takes the whole text.
    bytes = bytes.substr(0, bytes.find('\0'));
    SDescription description;
    if (const size_t at = bytes.find(priorityKey); at != std::string_view::npos)
    {
        description.hasPriority = true;
        description.priority = kem::core::readLeadingInteger(bytes.substr(at + priorityKey.size()));
    }
    if (const size_t at = bytes.find(labelKey); at != std::string_view::npos)
    {
        const size_t start = at + labelKey.size();
        // A label with no ';' after it is dropped and hasLabel stays false, while "displaytext:;"
        // gives an empty label with hasLabel true.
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
