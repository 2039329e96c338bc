// The update service's reply comes from the network: its reader must stay
// inside the given bytes, and what it gives must be what the window can
// show, a message without a NUL and without blanks at its ends, never longer
// than the reply.
#include "app/update/UpdateCheckProtocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy lets the sanitizer catch any read past the end.
    const std::vector<char> bytes(data, data + size);
    const std::string_view body(bytes.data(), bytes.size());
    const kem::app::SUpdateReply reply = kem::app::parseUpdateReply(body);
    const kem::core::stringc& message = reply.message;
    const std::size_t length = message.size();
    if ((length > 0 && length >= size) || std::strlen(message.c_str()) != length)
        std::abort();
    if (length > 0 && (isBlank(message[0]) || isBlank(message[static_cast<kem::u32>(length - 1)])))
        std::abort();
    // Without a line feed there is neither a number nor a message.
    if (body.find('\n') == std::string_view::npos && (reply.flags != 0 || length != 0))
        std::abort();
    return 0;
}
