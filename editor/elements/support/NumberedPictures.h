#pragma once

#include "core/attributes/IAttributes.h"
#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"
#include "render/WebImage.h"

#include <functional>
#include <initializer_list>
#include <string>

struct SAttributeOptions;

// key followed by n: "ImageFile3".
std::string numberedKey(const char* key, kem::s32 n);

// Reads a list stored as key1, key2, ... (the drop-down list's items, the
// logins): row is called, in order, with each number whose key is present
// and that key's index in the set, and answers whether the row produced an
// entry. A gap of up to ten missing numbers is stepped over (a row deleted
// in the property window leaves one); the list ends at the first missing
// number more than ten past the last row that counts. However large the
// numbers, the rows read are bounded by the keys in the set.
void readNumberedRows(kem::io::IAttributes& in, const char* key,
                      const std::function<bool(kem::s32 number, kem::s32 at)>& row);

// A picture key found by readNumberedPictures.
struct SNumberedPicture
{
    kem::s32 number = 0;
    // The loaded picture's own file name, or the path as stored.
    kem::core::stringw fileName;
    // Not counted (a holder grabs it); null when the file did not load.
    kem::render::WebImage* image = nullptr;
};

// The pictures of a list stored as "ImageFile1", "ImageFile2", ...: each
// present, non-empty one is fetched from the application renderer (which may
// offer to reduce a very large one when the options allow it) and handed to
// found, in order. Gaps are allowed; the list ends after ten numbers in a row
// without a picture.
void readNumberedPictures(kem::io::IAttributes& in, const SAttributeOptions* options,
                          const std::function<void(const SNumberedPicture&)>& found);

// A text kept beside each numbered picture, as "ImageText3" beside
// "ImageFile3": its key, the picture's member that holds it, and whether it
// is written (a text the element does not show now is not; a stored one is
// read all the same).
template <typename Picture>
struct SNumberedText
{
    const char* key;
    kem::core::stringw Picture::*text;
    bool written = true;
};

// Writes pictures as "ImageFile1", "ImageFile2", ..., each followed by its
// written texts, and one number more with empty values: the property
// window's place for a new picture.
template <typename Picture>
void writeNumberedPictures(kem::io::IAttributes& out, const kem::core::array<Picture>& pictures,
                           std::initializer_list<SNumberedText<Picture>> texts)
{
    const kem::s32 count = static_cast<kem::s32>(pictures.size());
    for (kem::s32 n = 1; n <= count + 1; ++n)
    {
        const Picture* picture = n <= count ? &pictures[static_cast<kem::u32>(n - 1)] : nullptr;
        out.addStringW(numberedKey("ImageFile", n).c_str(), picture ? picture->fileName.c_str() : u"");
        for (const SNumberedText<Picture>& text : texts)
            if (text.written)
                out.addStringW(numberedKey(text.key, n).c_str(), picture ? (picture->*text.text).c_str() : u"");
    }
}

// Hands every picture of the list to the project writer (a WebSerializer),
// to be embedded in the file.
template <typename Picture, typename Serializer>
void addEmbeddedPictures(Serializer& serializer, kem::core::array<Picture>& pictures)
{
    for (Picture& picture : pictures)
        serializer.addEmbeddedImage(picture.image.get());
}

// Appends to pictures each picture readNumberedPictures finds, with the
// texts stored beside it.
template <typename Picture>
void readNumberedPictures(kem::io::IAttributes& in, const SAttributeOptions* options,
                          kem::core::array<Picture>& pictures, std::initializer_list<SNumberedText<Picture>> texts)
{
    readNumberedPictures(in, options,
                         [&in, &pictures, texts](const SNumberedPicture& found)
                         {
                             Picture picture;
                             picture.fileName = found.fileName;
                             picture.image = kem::RefPtr<kem::render::WebImage>::share(found.image);
                             for (const SNumberedText<Picture>& text : texts)
                             {
                                 const kem::s32 at = in.findAttribute(numberedKey(text.key, found.number).c_str());
                                 if (at >= 0)
                                     picture.*text.text = in.getStringW(at);
                             }
                             pictures.push_back(picture);
                         });
}
