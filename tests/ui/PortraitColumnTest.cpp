// Where the screens' portrait column stands for windows of every shape: in
// portrait it fills the width above the banner, in landscape a screen's
// column stands at the left edge clear of the pit in the middle, and a
// window's column stays in the middle.
#include "ui/PortraitColumn.h"

#include <gtest/gtest.h>

namespace stratum {
namespace {

using P = PortraitColumn;

TEST(PortraitColumnTest, PortraitFillsTheWidthAndEndsAboveTheBanner) {
    for (const glm::vec2 size : {glm::vec2{1080, 1920}, glm::vec2{1080, 2340}}) {
        const P::Placement p = P::Place(size, true);
        EXPECT_FLOAT_EQ(p.scale, 1.0f);
        EXPECT_FLOAT_EQ(p.left, 0.0f);
        EXPECT_FLOAT_EQ(p.bottom, P::BannerSize.y) << "the banner lies under the bottom buttons";
        EXPECT_FLOAT_EQ(p.height, size.y - P::BannerSize.y);
    }
}

TEST(PortraitColumnTest, InLandscapeAScreenStandsAtTheSideClearOfThePit) {
    // Canvas sizes of 16:9, 4:3 and 21:9 windows.
    for (const glm::vec2 size : {glm::vec2{1440, 810}, glm::vec2{1247, 935}, glm::vec2{1650, 707}}) {
        const P::Placement side = P::Place(size, true);
        const float fit = size.y / P::Height;
        EXPECT_FLOAT_EQ(side.left, 0.0f);
        EXPECT_LE(side.scale, fit) << "never larger than the height allows";
        EXPECT_GE(side.scale, fit * P::MinSideScale);
        const float pitLeft = size.x * 0.5f - P::PitHalfWidth * size.y;
        if (side.scale > fit * P::MinSideScale) {
            EXPECT_LE(side.width, pitLeft + 0.01f) << size.x;
        }
        // The banner at the bottom centre stays clear of a side column.
        if (side.width < (size.x - P::BannerSize.x) * 0.5f) {
            EXPECT_FLOAT_EQ(side.bottom, 0.0f);
        }
        EXPECT_FLOAT_EQ(side.height, size.y - side.bottom);

        const P::Placement window = P::Place(size, false);
        EXPECT_FLOAT_EQ(window.scale, fit);
        EXPECT_FLOAT_EQ(window.left + window.width * 0.5f, size.x * 0.5f) << "a window stays in the middle";
    }
}

}  // namespace
}  // namespace stratum
