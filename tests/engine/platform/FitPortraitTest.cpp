// The default window: the largest portrait window of the game's proportions
// that fits the display with a margin, never above the reference size.
#include <gtest/gtest.h>

#include "engine/platform/SdlPlatform.h"

namespace engine {
namespace {

TEST(FitPortraitTest, TheDefaultWindowFitsTheDisplayInPortrait) {
    struct Case {
        int displayW, displayH, w, h;
    };
    const Case cases[] = {
        {1920, 1080, 546, 972},    // a landscape monitor: 90% of its height
        {1280, 1920, 972, 1728},   // a portrait one
        {3840, 2160, 1080, 1920},  // room to spare: the reference size
        {400, 1000, 360, 640},     // narrow: the width decides
        {200, 200, 180, 320},      // tiny: a usable minimum
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        SdlPlatform::FitPortrait(c.displayW, c.displayH, w, h);
        EXPECT_EQ(w, c.w) << c.displayW << "x" << c.displayH;
        EXPECT_EQ(h, c.h) << c.displayW << "x" << c.displayH;
    }
}

}  // namespace
}  // namespace engine
