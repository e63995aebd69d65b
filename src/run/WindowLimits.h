// The smallest windows the game opens, so every text is at least 14 pixels
// tall: a portrait window (no wider than tall) draws the portrait layout at
// half its reference size or more from 540 x 960; a landscape one lays out
// for landscape, readable from 1280 x 720.
#pragma once

#include <string>

namespace stratum {

class WindowLimits {
public:
    static constexpr int PortraitWidth = 540, PortraitHeight = 960;
    static constexpr int LandscapeWidth = 1280, LandscapeHeight = 720;

    struct Size {
        int width = 0, height = 0;
        bool operator==(const Size&) const = default;
    };

    // The minimum in force for a window of the shape of `width` x `height`
    // pixels: the portrait one up to square, the landscape one past it. A
    // window held at least this large in each direction keeps its shape.
    static Size Minimum(int width, int height);
    // Whether a window of `width` x `height` pixels keeps every text readable.
    static bool Allowed(int width, int height);
    // The rule in words, for a refusal.
    static std::string Rule();
};

}  // namespace stratum
