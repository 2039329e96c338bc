#pragma once

#include <clocale>
#include <cstring>
#include <string>

// Switches the whole process to a locale (LC_ALL) for one scope and puts back
// the one before, even when a check fails half-way. Number texts must never
// follow the locale; the tests that show it run under a decimal comma.
class ScopedLocale
{
public:
    static constexpr const char* decimalComma = "de_DE.UTF-8";

    explicit ScopedLocale(const char* name)
        : Previous(std::setlocale(LC_ALL, nullptr)), Active(std::setlocale(LC_ALL, name) != nullptr)
    {
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, Previous.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // False when the locale is not installed (scripts/install-deps generates
    // de_DE.UTF-8); the process locale is then unchanged.
    bool isActive() const { return Active; }
    bool hasDecimalComma() const { return Active && std::strcmp(std::localeconv()->decimal_point, ",") == 0; }

private:
    std::string Previous;
    bool Active;
};
