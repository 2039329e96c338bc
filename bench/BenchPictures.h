#pragma once

// Pictures as a user's project holds them: PNG files of noise, which does
// not compress, so a side of 548 pixels (RGB) makes a file of about 900 KB.

#include <wx/image.h>

#include <filesystem>
#include <string>

namespace benchpictures
{
constexpr int noiseSide = 548;

// Writes count PNG files into folder (made when missing); path(i) names the
// i-th. False when one could not be written.
template <typename PathOf>
bool writeNoisePictures(const std::string& folder, int count, PathOf path)
{
    std::filesystem::create_directories(folder);
    unsigned noise = 1;
    for (int i = 0; i < count; ++i)
    {
        wxImage picture(noiseSide, noiseSide, false);
        unsigned char* rgb = picture.GetData();
        for (long b = 0; b < 3L * noiseSide * noiseSide; ++b)
        {
            noise = noise * 1664525u + 1013904223u;
            rgb[b] = static_cast<unsigned char>(noise >> 24);
        }
        if (!picture.SaveFile(wxString::FromUTF8(path(i)), wxBITMAP_TYPE_PNG))
            return false;
    }
    return true;
}
} // namespace benchpictures
