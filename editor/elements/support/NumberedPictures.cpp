#include "elements/support/NumberedPictures.h"

#include "core/attributes/IAttributes.h"
#include "model/tree/SAttributeOptions.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

using kem::s32;

namespace
{
constexpr s32 MaxMissingNumbers = 10;
} // namespace

std::string numberedKey(const char* key, s32 n)
{
    return key + std::to_string(n);
}

void readNumberedRows(kem::io::IAttributes& in, const char* key, const std::function<bool(s32 number, s32 at)>& row)
{
    // Only a row that produced something moves the end of the gap on; a
    // present row that produced nothing neither ends the reading nor carries
    // it over a longer gap. Present rows are bounded by the set's size.
    s32 last = 0;
    for (s32 n = 1;; ++n)
    {
        const s32 at = in.findAttribute(numberedKey(key, n).c_str());
        if (at < 0)
        {
            if (n - last > MaxMissingNumbers)
                break;
            continue;
        }
        if (row(n, at))
            last = n;
    }
}

void readNumberedPictures(kem::io::IAttributes& in, const SAttributeOptions* options,
                          const std::function<void(const SNumberedPicture&)>& found)
{
    kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer();
    const bool offerReduce = options && options->has(SAttributeOptions::EAOF_OFFER_IMAGE_REDUCTION);
    s32 lastFound = 0;
    for (s32 n = 1; n - lastFound <= MaxMissingNumbers; ++n)
    {
        const s32 at = in.findAttribute(numberedKey("ImageFile", n).c_str());
        if (at < 0)
            continue;
        SNumberedPicture picture;
        picture.number = n;
        picture.fileName = in.getStringW(at);
        if (picture.fileName.empty())
            continue;
        lastFound = n;
        picture.image = renderer ? renderer->getImage(picture.fileName, true, offerReduce) : nullptr;
        if (picture.image)
            picture.fileName = picture.image->fileName;
        found(picture);
    }
}
