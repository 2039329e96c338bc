#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <charconv>
#include <cstddef>
#include <string>

// Narrow CSS text assembled piece by piece, numbers in plain decimal: the
// declarations the page-element writers produce in their fixed order.
class CssBuilder
{
public:
    // room: the bytes the caller expects, taken at once instead of growing
    // to them piece by piece.
    explicit CssBuilder(std::size_t room = 0) { Text.reserve(room); }

    CssBuilder& operator<<(const char* text)
    {
        Text += text;
        return *this;
    }
    CssBuilder& operator<<(const kem::core::stringc& text)
    {
        Text.append(text.c_str(), text.size());
        return *this;
    }
    CssBuilder& operator<<(kem::s32 number)
    {
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof(digits), number);
        Text.append(digits, result.ptr);
        return *this;
    }

    bool empty() const { return Text.empty(); }
    kem::core::stringc str() const
    {
        if (Text.empty())
            return kem::core::stringc();
        return kem::core::stringc::filledBy(static_cast<kem::u32>(Text.size()),
                                            [this](char* bytes) { Text.copy(bytes, Text.size()); });
    }

private:
    std::string Text;
};
