#include "app/platform/FontConfigurationLoader.h"

#include "core/platform/kemThreadStart.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace kem::app
{
std::jthread loadFontConfigurationMeanwhile()
{
    try
    {
        // The font library keeps one configuration for the process, set
        // once: a reader that comes while this one is under way reads its
        // own and keeps whichever was set first. A configuration that cannot
        // be read is reported from here by the library, which keeps its own
        // fallback in its place.
        return platform::startThread<std::jthread>([] { FcInit(); });
    }
    catch (const std::system_error&)
    {
        // No thread to spare: the configuration is read when first needed.
        return {};
    }
}
} // namespace kem::app
