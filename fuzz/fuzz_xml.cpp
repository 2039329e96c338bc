#include "core/text/IKemXMLReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

using namespace kem;

// Reads every node of arbitrary bytes and touches everything a caller can ask
// about it, so any answer pointing outside its string shows up.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<io::IKemXMLReader> reader(io::createXMLReaderFromMemory(data, size));
    std::size_t sink = 0;
    while (reader->read())
    {
        sink += static_cast<std::size_t>(reader->getNodeType());
        sink += std::strlen(reader->getNodeName()) + std::strlen(reader->getNodeData());
        sink += reader->isEmptyElement() ? 1 : 0;
        const s32 count = reader->getAttributeCount();
        for (s32 i = -1; i <= count; ++i)
        {
            const char* name = reader->getAttributeName(i);
            const char* value = reader->getAttributeValue(i);
            if ((name == nullptr) != (i < 0 || i >= count) || (value == nullptr) != (name == nullptr))
                __builtin_trap();
            if (!name)
                continue;
            sink += std::strlen(name) + std::strlen(value);
            sink += std::strlen(reader->getAttributeValue(name)) + std::strlen(reader->getAttributeValueSafe(name));
            // By name answers the first attribute of that name.
            if (reader->getAttributeValue(name) == value &&
                reader->getAttributeValueAsInt(i) != reader->getAttributeValueAsInt(name))
                __builtin_trap();
            sink +=
                static_cast<std::size_t>(reader->getAttributeValueAsFloat(i) != reader->getAttributeValueAsFloat(name));
        }
        sink += std::strlen(reader->getAttributeValueSafe("name"));
    }
    if (reader->read())
        __builtin_trap();
    sink += static_cast<std::size_t>(reader->getSourceFormat());
    // Stored and read as volatile, so the reads above are not optimised away.
    volatile std::size_t keep = sink;
    (void)keep;
    return 0;
}
