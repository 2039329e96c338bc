#include "elements/support/NumberedRows.h"

using kem::s32;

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
