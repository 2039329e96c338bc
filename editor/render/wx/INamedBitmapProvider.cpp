/*
 * Holds one process-wide provider pointer, null until set; setting it replaces the previous one
 * without deleting it.
 */
#include "render/wx/INamedBitmapProvider.h"

namespace kem::render
{
namespace
{
INamedBitmapProvider* namedBitmapProvider = nullptr;
} // namespace

void setNamedBitmapProvider(INamedBitmapProvider* provider)
{
    namedBitmapProvider = provider;
}

INamedBitmapProvider* getNamedBitmapProvider()
{
    return namedBitmapProvider;
}
} // namespace kem::render
