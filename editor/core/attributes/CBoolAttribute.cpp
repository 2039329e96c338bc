/*
 * Turns text into the stored boolean.
 */
#include "core/attributes/CBoolAttribute.h"

#include <cstring>

namespace kem::io
{
void CBoolAttribute::setString(const char* text)
{
    // Null stores false; strcmp must not receive it.
    Value = text && std::strcmp(text, "true") == 0;
}
} // namespace kem::io
