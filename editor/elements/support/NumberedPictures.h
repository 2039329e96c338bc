#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/kemTypes.h"
#include "core/text/kemString.h"
#include "elements/support/NumberedRows.h"
#include "render/WebImage.h"

#include <functional>
#include <initializer_list>

struct SAttributeOptions;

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
template <typename Picture> struct SNumberedText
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
