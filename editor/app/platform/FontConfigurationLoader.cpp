#include "app/platform/FontConfigurationLoader.h"

#include "core/platform/kemThreadStart.h"

#include <fontconfig/fontconfig.h>

namespace kem::app
{
std::jthread loadFontConfigurationMeanwhile()
{
    // The font library keeps one configuration for the process, set once: a
    // reader that comes while this one is under way reads its own and keeps
    // whichever was set first. A configuration that cannot be read is
    // reported from here by the library, which keeps its own fallback in its
    // place.
    return platform::startThreadIfPossible<std::jthread>([] { FcInit(); });
}
} // namespace kem::app
