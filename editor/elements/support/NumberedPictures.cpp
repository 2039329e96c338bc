/*
 * Turns the numbered rows that readNumberedRows finds under "ImageFile" into loaded pictures and
 * passes them to a callback one by one. The answer given for each row decides how far the reading
 * goes on.
 */
#include "elements/support/NumberedPictures.h"

#include "core/attributes/IAttributes.h"
#include "model/tree/SAttributeOptions.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

using kem::s32;

void readNumberedPictures(kem::io::IAttributes& in, const SAttributeOptions* options,
                          const std::function<void(const SNumberedPicture&)>& found)
{
    kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer();
    const bool offerReduce = options && options->has(SAttributeOptions::EAOF_OFFER_IMAGE_REDUCTION);
    // A picture ends the gap it follows, and the list ends at the first
    // number more than ten past the last picture, present or not.
    s32 lastFound = 0;
    readNumberedRows(in, "ImageFile",
                     [&in, &lastFound, &found, renderer, offerReduce](s32 n, s32 at)
                     {
                         // readNumberedRows tests the gap only at missing numbers, so a present
                         // one is tested here: after picture 3, number 13 is still taken, but 14
                         // is refused because 14 - 3 is 11.
                         if (n - lastFound > MaxMissingNumbers)
                             return false;
                         SNumberedPicture picture;
                         picture.number = n;
                         picture.fileName = in.getStringW(at);
                         if (picture.fileName.empty())
                             return false;
                         // Set before loading, so a picture whose file fails to load still counts
                         // and is reported with a null image.
                         lastFound = n;
                         picture.image = renderer ? renderer->getImage(picture.fileName, true, offerReduce) : nullptr;
                         if (picture.image)
                             picture.fileName = picture.image->fileName;
                         found(picture);
                         return true;
                     });
}
