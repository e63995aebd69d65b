// A remembered window place is kept only where the window can be seen and
// grabbed on a display that is there now.
#include <gtest/gtest.h>

#include "engine/platform/SdlPlatform.h"

namespace engine {
namespace {

TEST(OnSomeDisplayTest, AWindowMustShowAtLeastAGrabbablePatchOnOneDisplay) {
    const std::vector<ScreenRect> one{{0, 0, 1920, 1080}};
    const std::vector<ScreenRect> two{{0, 0, 1920, 1080}, {1920, -200, 1200, 1920}};
    struct Case {
        ScreenRect window;
        const std::vector<ScreenRect>* displays;
        bool shown;
    };
    const Case cases[] = {
        {{100, 100, 540, 960}, &one, true},
        {{1900, 100, 540, 960}, &one, false},   // 20 px left on the display: not enough to grab
        {{1856, 1016, 540, 960}, &one, true},   // exactly 64 x 64 on it
        {{1857, 1016, 540, 960}, &one, false},
        {{2500, 100, 540, 960}, &one, false},   // the second display has gone
        {{2500, 100, 540, 960}, &two, true},
        {{-600, -1000, 540, 960}, &two, false},
        {{10, 10, 40, 30}, &one, true},         // smaller than the patch: all of it
        {{100, 100, 540, 960}, nullptr, false},
    };
    const std::vector<ScreenRect> none;
    for (const Case& c : cases)
        EXPECT_EQ(SdlPlatform::OnSomeDisplay(c.window, c.displays ? *c.displays : none), c.shown)
            << c.window.x << "," << c.window.y;
}

}  // namespace
}  // namespace engine
