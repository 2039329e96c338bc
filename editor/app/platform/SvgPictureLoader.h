#pragma once

#include <thread>

namespace kem::app
{
// The toolkit's theme draws some of its marks (the explorers' expand
// buttons among them) from SVG pictures, which the picture library reads
// through a loader of its own that it loads when first asked: some
// milliseconds, on the way to the main window's first picture. A thread
// loads it meanwhile; the joined thread is given back (empty when no thread
// could be started).
std::jthread loadSvgPictureLoaderMeanwhile();
} // namespace kem::app
