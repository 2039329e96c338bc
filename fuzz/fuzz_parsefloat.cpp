// parseFloat on arbitrary text: it reads nothing past the terminator, answers
// a position inside the text, and reads the characters it used the same way
// when they stand alone.
#include "core/text/kemParseFloat.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace kem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Exactly sized, so any read past the terminator is caught.
    std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = 0;
    const char* end = text.get() + std::strlen(text.get());

    f32 value = 1.0f;
    const char* used = core::parseFloat(text.get(), value);
    if (!used || used < text.get() || used > end)
        std::abort();

    const std::size_t usedLength = static_cast<std::size_t>(used - text.get());
    std::unique_ptr<char[]> alone(new char[usedLength + 1]);
    std::memcpy(alone.get(), text.get(), usedLength);
    alone[usedLength] = 0;
    f32 again = 2.0f;
    if (core::parseFloat(alone.get(), again) != alone.get() + usedLength)
        std::abort();
    if (std::memcmp(&value, &again, sizeof(value)) != 0 || std::isnan(value))
        std::abort();
    return 0;
}
