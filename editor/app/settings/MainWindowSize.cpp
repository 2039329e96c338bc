#include "app/settings/MainWindowSize.h"

#include <algorithm>

namespace kem::app
{
namespace
{
struct SWidthStep
{
    int minimumScreenWidth;
    int windowWidth;
};

constexpr SWidthStep widthSteps[] = {{1900, 1600}, {1200, 1100}, {940, 940}, {0, 800}};

int scaled(int pixels, double scale)
{
    return pixels == -1 ? -1 : static_cast<int>(pixels * scale);
}
} // namespace

SWindowSize requestedMainWindowSize(int screenWidth, int screenHeight)
{
    int width = widthSteps[std::size(widthSteps) - 1].windowWidth;
    for (const SWidthStep& step : widthSteps)
    {
        if (screenWidth >= step.minimumScreenWidth)
        {
            width = step.windowWidth;
            break;
        }
    }
    // A screen the toolkit cannot measure (no display yet) has no aspect:
    // the window keeps the smallest step's proportions.
    if (screenWidth <= 0 || screenHeight <= 0)
        return {width, width * 3 / 4};
    // Single precision, the quotient first: the examples the sizes were chosen
    // by come out of exactly this rounding.
    const float aspect = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    const int height = static_cast<int>(static_cast<float>(width) * aspect);
    return {width, std::min(height, screenHeight - 40)};
}

SWindowSize mainWindowSizeOnScreen(SWindowSize requested, double dpiScale, int screenWidth, int screenHeight)
{
    SWindowSize size{scaled(requested.width, dpiScale), scaled(requested.height, dpiScale)};
    size.width = std::min(size.width, screenWidth - 40);
    size.height = std::min(size.height, screenHeight - 80);
    return size;
}
} // namespace kem::app
