#pragma once

namespace kem::platform
{
// Whether the program is to end (the session ending, its window closing):
// work whose length grows with what a file holds (laying out and drawing a
// page of thousands of elements) asks between elements and stops short, so
// the program ends in moments however large the page. Once set, it stays set.
bool isLongWorkStopRequested() noexcept;
// Safe inside a signal handler.
void requestLongWorkStop() noexcept;
// Only for tests, which end work in the middle and then go on.
void clearLongWorkStop() noexcept;
} // namespace kem::platform
