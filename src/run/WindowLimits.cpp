#include "run/WindowLimits.h"

#include <fmt/format.h>

namespace stratum {

bool WindowLimits::Allowed(int width, int height) {
    if (width <= height) return width >= PortraitWidth && height >= PortraitHeight;
    return width >= LandscapeWidth && height >= LandscapeHeight;
}

std::string WindowLimits::Rule() {
    return fmt::format("at least {}x{} upright or {}x{} wide, so every text stays readable", PortraitWidth,
                       PortraitHeight, LandscapeWidth, LandscapeHeight);
}

}  // namespace stratum
