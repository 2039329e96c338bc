#include "app/platform/SvgPictureLoader.h"

#include "core/platform/kemThreadStart.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <system_error>

namespace kem::app
{
std::jthread loadSvgPictureLoaderMeanwhile()
{
    try
    {
        // The picture library loads its loaders under a lock of its own, so
        // the main thread may ask for pictures meanwhile. A loader must be
        // closed before it goes; with nothing read it ends in an error,
        // which says nothing here.
        return platform::startThread<std::jthread>(
            []
            {
                if (GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("svg", nullptr))
                {
                    gdk_pixbuf_loader_close(loader, nullptr);
                    g_object_unref(loader);
                }
            });
    }
    catch (const std::system_error&)
    {
        // No thread to spare: the loader is loaded when first needed.
        return {};
    }
}
} // namespace kem::app
