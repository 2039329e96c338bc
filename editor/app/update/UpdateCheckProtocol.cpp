/*
 * Builds the address of the update request and reads the service's reply; neither direction
 * touches the network here. On the way out, updateCheckUrl checks the service address unit by
 * unit, then appends the version and platform word through the percent-encoder. On the way back,
 * parseUpdateReply splits the body at its first line feed into a number and a message. Nothing
 * throws or reports on bad input: a refused address gives an empty string, and an odd reply gives
 * zero flags or an empty message. No state is kept between calls.
 */
#include "app/update/UpdateCheckProtocol.h"

#include <limits>

namespace kem::app
{
namespace
{
bool startsWithHttps(const core::stringw& address)
{
    constexpr std::u16string_view scheme = u"https://";
    // Without this test a short address would be indexed past its end in the loop.
    if (address.size() < scheme.size())
        return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
    {
        char16_t unit = address[static_cast<u32>(i)];
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
        if (unit != scheme[i])
            return false;
    }
    return true;
}

void appendQueryValue(std::string& url, std::string_view value)
{
    for (const char c : value)
    {
        // Unsigned before the shift below: a negative char would give a negative index into the
        // digit table.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (plain)
        {
            url += c;
            continue;
        }
        // Two hex digits, high half first: a space (0x20) becomes "%20" and '+' (0x2B) becomes
        // "%2B".
        url += '%';
        url += "0123456789ABCDEF"[byte >> 4];
        url += "0123456789ABCDEF"[byte & 0xF];
    }
}

bool isReplyBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// atoi's reading: white space skipped, an optional sign, digits up to the
// first other character. A number beyond the range stops growing.
s32 leadingNumber(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    {
        // Digits are still consumed once the value is past the range, but no longer added. The
        // largest value reached is 2147483647 * 10 + 9, which a long long holds.
        if (value <= std::numeric_limits<s32>::max())
            value = value * 10 + (text[at] - '0');
    }
    if (negative)
        value = -value;
    // Clamped only after the sign is applied, since the negative range reaches one further:
    // "-2147483648" is kept as it is, "2147483648" becomes 2147483647.
    if (value > std::numeric_limits<s32>::max())
        return std::numeric_limits<s32>::max();
    if (value < std::numeric_limits<s32>::min())
        return std::numeric_limits<s32>::min();
    return static_cast<s32>(value);
}
} // namespace

std::string updateCheckUrl(const core::stringw& serviceAddress, const char16_t* version)
{
    if (!startsWithHttps(serviceAddress))
        return {};
    std::string url;
    for (u32 i = 0; i < serviceAddress.size(); ++i)
    {
        // Blanks and control characters are refused too, so the cast below only sees 0x21 to 0x7E.
        const char16_t unit = serviceAddress[i];
        // An address is ASCII; anything else would name another server.
        if (unit <= u' ' || unit >= 0x7F)
            return {};
        url += static_cast<char>(unit);
    }
    std::string value;
    // A null version adds nothing and leaves just the platform word. With version "1.2" the query
    // ends in "1.2linux".
    for (const char16_t* unit = version; unit && *unit; ++unit)
        value += static_cast<char>(*unit & 0xFF);
    value += updateCheckPlatform;
    url += "?version=";
    appendQueryValue(url, value);
    return url;
}

SUpdateReply parseUpdateReply(std::string_view body)
{
    SUpdateReply reply;
    const std::size_t lineFeed = body.find('\n');
    if (lineFeed == std::string_view::npos)
        return reply;
    // For the body "3\nHello\r\n" the flags are 3 and the message is "Hello".
    reply.flags = leadingNumber(body.substr(0, lineFeed));
    std::string_view message = body.substr(lineFeed + 1);
    // The text field ends its text at a zero byte (and complains): the
    // message is what comes before one.
    message = message.substr(0, message.find('\0'));
    // Trimming follows the cut at the zero byte, so blanks standing just before that byte go as
    // well.
    while (!message.empty() && isReplyBlank(message.front()))
        message.remove_prefix(1);
    while (!message.empty() && isReplyBlank(message.back()))
        message.remove_suffix(1);
    reply.message = core::stringc(message.data(), static_cast<u32>(message.size()));
    return reply;
}
} // namespace kem::app
