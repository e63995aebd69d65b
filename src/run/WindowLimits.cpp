/*
 * Picks the minimum size from a window's shape, checks both dimensions against it, and words the
 * refusal from the same constants.
 */
#include "run/WindowLimits.h"

#include <fmt/format.h>

namespace stratum {

WindowLimits::Size WindowLimits::Minimum(int width, int height) {
    if (width <= height) return {PortraitWidth, PortraitHeight};
    return {LandscapeWidth, LandscapeHeight};
}

bool WindowLimits::Allowed(int width, int height) {
    // One pixel can change the answer: 960x960 counts as portrait and passes, while 961x960 is
    // held to 1280x720 and fails on width.
    const Size minimum = Minimum(width, height);
    return width >= minimum.width && height >= minimum.height;
}

std::string WindowLimits::Rule() {
    return fmt::format("at least {}x{} upright or {}x{} wide, so every text stays readable", PortraitWidth,
                       PortraitHeight, LandscapeWidth, LandscapeHeight);
}

}  // namespace stratum
