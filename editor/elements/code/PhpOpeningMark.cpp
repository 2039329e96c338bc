/*
 * Finds PHP's opening and closing marks by scanning the code's characters. Both public functions
 * rely on openingMarkAt: one asks it once, after leading white space, the other at each position
 * it visits outside PHP.
 */
#include "elements/code/PhpOpeningMark.h"

using kem::u32;
using kem::core::stringw;

namespace
{
bool isPhpSpace(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

// The length of the opening mark at `at`, 0 when there is none.
u32 openingMarkAt(const stringw& code, u32 at)
{
    const u32 size = code.size();
    if (at + 2 >= size || code[at] != u'<' || code[at + 1] != u'?')
        return 0;
    if (code[at + 2] == u'=')
        return 3;
    static constexpr char16_t php[] = u"php";
    for (u32 i = 0; i < 3; ++i)
        if (at + 2 + i >= size || stringw::lowerAscii(code[at + 2 + i]) != php[i])
            return 0;
    // White space or the end has to follow, so "<?phpx" is no mark; that white space is not
    // counted in the 5.
    return at + 5 == size || isPhpSpace(code[at + 5]) ? 5 : 0;
}
} // namespace

bool beginsWithPhpOpeningMark(const stringw& code)
{
    u32 at = 0;
    while (at < code.size() && isPhpSpace(code[at]))
        ++at;
    return openingMarkAt(code, at) != 0;
}

bool endsInsidePhp(const stringw& code)
{
    bool inside = false;
    // For "<?= a ?>b<?php c" the flag goes true, false, true, and the result is true.
    for (u32 i = 0; i < code.size(); ++i)
    {
        if (!inside)
        {
            if (const u32 length = openingMarkAt(code, i))
            {
                inside = true;
                i += length - 1;
            }
        }
        else if (code[i] == u'?' && i + 1 < code.size() && code[i + 1] == u'>')
        {
            inside = false;
            ++i;
        }
    }
    return inside;
}
