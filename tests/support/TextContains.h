#pragma once

#include <string>

// Whether part stands anywhere in text (a page, a log, a message).
inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
