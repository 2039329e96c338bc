#pragma once

#include <thread>

namespace kem::app
{
// The first text the program measures waits for the font library to read
// its configuration and the lists of the system's fonts (some
// milliseconds), which the text library then has read on a thread of its
// own while the main thread waits. Started as the application initialises,
// once the toolkit is up, a thread reads them meanwhile; the joined thread
// is given back (empty when no thread could be started).
std::jthread loadFontConfigurationMeanwhile();
} // namespace kem::app
