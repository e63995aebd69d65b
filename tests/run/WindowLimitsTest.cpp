// Which window sizes the game opens: upright from 540 x 960, wide from
// 1280 x 720, each side of the line by one pixel.
#include "run/WindowLimits.h"

#include <gtest/gtest.h>

namespace stratum {
namespace {

TEST(WindowLimitsTest, UprightFrom540x960AndWideFrom1280x720) {
    const struct {
        int width, height;
        bool allowed;
    } cases[] = {
        {540, 960, true},   {539, 960, false},  {540, 959, false},  {960, 960, true},   {600, 2000, true},
        {1280, 720, true},  {1279, 720, false}, {1280, 719, false}, {961, 960, false},  {2560, 1440, true},
        {360, 640, false},  {1600, 500, false}, {0, 0, false},      {-540, -960, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowLimits::Allowed(c.width, c.height), c.allowed) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace stratum
