// Which window sizes the game opens: upright from 540 x 960, wide from
// 1280 x 720, each side of the line by one pixel; and a window held at the
// minimum of its shape (the web page's canvas) is readable and keeps that shape.
#include "run/WindowLimits.h"

#include <algorithm>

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

TEST(WindowLimitsTest, AWindowHeldAtTheMinimumOfItsShapeIsAllowedAndKeepsItsShape) {
    using Size = WindowLimits::Size;
    EXPECT_EQ(WindowLimits::Minimum(360, 640), (Size{540, 960}));
    EXPECT_EQ(WindowLimits::Minimum(960, 960), (Size{540, 960}));
    EXPECT_EQ(WindowLimits::Minimum(961, 960), (Size{1280, 720}));
    EXPECT_EQ(WindowLimits::Minimum(640, 360), (Size{1280, 720}));
    for (int width = 1; width <= 2600; width += 13) {
        for (int height = 1; height <= 2600; height += 11) {
            const Size minimum = WindowLimits::Minimum(width, height);
            const Size held{std::max(width, minimum.width), std::max(height, minimum.height)};
            ASSERT_TRUE(WindowLimits::Allowed(held.width, held.height)) << width << "x" << height;
            ASSERT_EQ(held.width > held.height, width > height) << width << "x" << height << " changed its shape";
            // Nothing is held that was allowed already.
            if (WindowLimits::Allowed(width, height)) {
                ASSERT_EQ(held, (Size{width, height})) << width << "x" << height;
            }
        }
    }
}

}  // namespace
}  // namespace stratum
