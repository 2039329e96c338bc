/*
 * Checks the two steps that size the main window against tables of cases. requestedMainWindowSize
 * turns a screen's size into a wished window size, and mainWindowSizeOnScreen scales that wish by
 * the DPI factor and limits it to the screen. The two steps have a parameterised suite each, and a
 * last test feeds the result of the first into the second.
 */
#include "app/settings/MainWindowSize.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kem::app
{
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SWindowSize. A failed comparison then prints "800 x 560" instead of raw bytes.
void PrintTo(const SWindowSize& size, std::ostream* out)
{
    *out << size.width << " x " << size.height;
}
} // namespace kem::app

namespace mainwindowsizetest
{
namespace
{
using kem::app::SWindowSize;

struct SScreenCase
{
    int screenWidth;
    int screenHeight;
    SWindowSize requested;
};

class RequestedMainWindowSize : public ::testing::TestWithParam<SScreenCase>
{
};

TEST_P(RequestedMainWindowSize, FollowsTheScreensWidthStepAndProportions)
{
    const SScreenCase& c = GetParam();
    EXPECT_EQ(kem::app::requestedMainWindowSize(c.screenWidth, c.screenHeight), c.requested);
}

// The height is width * screen height / screen width, rounded down: 1366 x 768 gives 1100 * 768 /
// 1366 = 618. At 800 x 600 the proportional 600 is cut to 600 - 40 = 560.
INSTANTIATE_TEST_SUITE_P(Screens, RequestedMainWindowSize,
                         ::testing::Values(SScreenCase{1920, 1080, {1600, 900}}, SScreenCase{1366, 768, {1100, 618}},
                                           SScreenCase{1024, 768, {940, 705}},
                                           // The screen's height less 40 caps it.
                                           SScreenCase{800, 600, {800, 560}}, SScreenCase{1899, 1000, {1100, 579}},
                                           SScreenCase{939, 700, {800, 596}},
                                           // Portrait: the cap (1880) stays above the proportional height.
                                           SScreenCase{1200, 1920, {1100, 1760}},
                                           // Exactly the step's width takes the larger window.
                                           SScreenCase{1900, 1200, {1600, 1010}}, SScreenCase{1200, 900, {1100, 825}},
                                           SScreenCase{940, 705, {940, 665}},
                                           // A screen not measured: no division by nothing.
                                           SScreenCase{0, 0, {800, 600}}, SScreenCase{-1, -1, {800, 600}}));

struct SOnScreenCase
{
    // A width and height of -1 stand for the toolkit's default size and are passed through
    // unscaled.
    SWindowSize requested;
    double dpiScale;
    int screenWidth;
    int screenHeight;
    SWindowSize onScreen;
};

class MainWindowSizeOnScreen : public ::testing::TestWithParam<SOnScreenCase>
{
};

TEST_P(MainWindowSizeOnScreen, ScalesByDpiAndStaysInsideTheScreen)
{
    const SOnScreenCase& c = GetParam();
    EXPECT_EQ(kem::app::mainWindowSizeOnScreen(c.requested, c.dpiScale, c.screenWidth, c.screenHeight), c.onScreen);
}

// The limits are the screen less 40 and less 80: 2560 x 1440 allows 2520 x 1360, so 1600 x 900
// scaled by 1.5 to 2400 x 1350 still fits.
INSTANTIATE_TEST_SUITE_P(Screens, MainWindowSizeOnScreen,
                         ::testing::Values(
                             // 96 DPI: 40 narrower and 80 lower than the screen at most.
                             SOnScreenCase{{800, 560}, 1.0, 800, 600, {760, 520}},
                             // 144 DPI: scaled, within the limits 2520 x 1360.
                             SOnScreenCase{{1600, 900}, 1.5, 2560, 1440, {2400, 1350}},
                             SOnScreenCase{{1600, 900}, 1.0, 1920, 1080, {1600, 900}},
                             // The toolkit's default stays the default.
                             SOnScreenCase{{-1, -1}, 1.5, 1920, 1080, {-1, -1}}));

// The wish for this screen is 800 x 560, and the limits 760 x 520 then cut both sides.
TEST(MainWindowSizeOnScreenFromTheScreen, An800x600ScreenAt96DpiEndsAt760x520)
{
    const SWindowSize requested = kem::app::requestedMainWindowSize(800, 600);
    EXPECT_EQ(kem::app::mainWindowSizeOnScreen(requested, 1.0, 800, 600), (SWindowSize{760, 520}));
}
} // namespace

} // namespace mainwindowsizetest
