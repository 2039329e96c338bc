// Description files come with template projects from anywhere: any bytes
// give a description, a priority read as atoi reads it and a label that is
// exactly the bytes between its key and the next ';'.
#include "dialogs/TemplateDescription.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy lets the sanitizer catch any read past the end.
    const std::vector<char> bytes(data, data + size);
    const std::string_view text(bytes.data(), bytes.size());
    const templatelisting::SDescription description = templatelisting::parseDescription(text);
    const std::string_view searched = text.substr(0, text.find('\0'));
    if (description.hasPriority != (searched.find("priority:") != std::string_view::npos))
        std::abort();
    if (!description.hasPriority && description.priority != templatelisting::defaultPriority)
        std::abort();
    if (description.hasLabel && description.label.size() > searched.size())
        std::abort();
    return 0;
}
