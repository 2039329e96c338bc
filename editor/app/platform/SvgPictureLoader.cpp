#include "app/platform/SvgPictureLoader.h"

#include "core/platform/kemThreadStart.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace kem::app
{
std::jthread loadSvgPictureLoaderMeanwhile()
{
    // The picture library loads its loaders under a lock of its own, so the
    // main thread may ask for pictures meanwhile. A loader must be closed
    // before it goes; with nothing read it ends in an error, which says
    // nothing here.
    return platform::startThreadIfPossible<std::jthread>(
        []
        {
            if (GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("svg", nullptr))
            {
                gdk_pixbuf_loader_close(loader, nullptr);
                g_object_unref(loader);
            }
        });
}
} // namespace kem::app
