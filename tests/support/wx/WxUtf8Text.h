#pragma once

#include <wx/string.h>

#include <string>

// A toolkit text as UTF-8, the form expectations compare labels and titles in.
inline std::string utf8(const wxString& text)
{
    return text.utf8_string();
}
