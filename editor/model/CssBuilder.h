#pragma once

#include "core/kemString.h"
#include "core/kemTypes.h"

#include <charconv>
#include <string>

// Narrow CSS text assembled piece by piece, numbers in plain decimal: the
// declarations the page-element writers produce in their fixed order.
class CssBuilder
{
public:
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
        kem::core::stringc text;
        text.append(Text.c_str(), static_cast<kem::u32>(Text.size()));
        return text;
    }

private:
    std::string Text;
};
