#include "core/platform/kemSystemErrorText.h"

#include "core/text/kemUtf.h"

#include <cstring>

namespace kem::platform
{
core::stringw systemErrorText(int error)
{
    char buffer[256] = {};
    // The GNU form: the text may be a static one rather than the buffer.
    const char* text = ::strerror_r(error, buffer, sizeof(buffer));
    if (!text || !*text)
    {
        core::stringw number(u"error ");
        number.appendNumber(error);
        return number;
    }
    return core::utf8ToWide(core::stringc(text));
}
} // namespace kem::platform
