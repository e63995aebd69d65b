// Where the screens' portrait column stands for windows of every shape: in
// portrait it fills the width above the banner, in landscape a screen's
// column stands at the left edge clear of the pit in the middle while the
// main screen's spans the window at a readable scale, and a window's column
// stays in the middle.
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
        // Larger than a fit to the height, with room for the tallest card.
        EXPECT_GT(window.scale, fit);
        EXPECT_FLOAT_EQ(window.scale, size.y / P::LandscapeWindowHeight);
        EXPECT_LE(window.width, size.x);
        EXPECT_FLOAT_EQ(window.left + window.width * 0.5f, size.x * 0.5f) << "a window stays in the middle";
    }
}

TEST(PortraitColumnTest, InLandscapeTheMainScreenSpansTheWindowLargerThanAFitToTheHeight) {
    // Canvas sizes of 16:9, 4:3 and 21:9 windows.
    for (const glm::vec2 size : {glm::vec2{1440, 810}, glm::vec2{1247, 935}, glm::vec2{1650, 707}}) {
        const P::Placement side = P::Place(size, true, true);
        const float fit = size.y / P::Height;
        EXPECT_FLOAT_EQ(side.left, 0.0f);
        EXPECT_FLOAT_EQ(side.bottom, 0.0f) << "the banner goes to a corner";
        EXPECT_FLOAT_EQ(side.width, size.x) << "the edge buttons reach the window's edges";
        EXPECT_FLOAT_EQ(side.height, size.y);
        EXPECT_GT(side.scale, fit) << "larger than a portrait column fitted to the height";
        EXPECT_GE(side.width / side.scale, P::Width) << "the layout's width fits in it";
        // The smallest caption, 28 units, at least 14 pixels tall in a
        // window 720 pixels high (the canvas spans the window's height).
        EXPECT_GE(28.0f * side.scale * 720.0f / size.y, 14.0f);

        const P::Placement window = P::Place(size, false);
        // Larger than a fit to the height, with room for the tallest card.
        EXPECT_GT(window.scale, fit);
        EXPECT_FLOAT_EQ(window.scale, size.y / P::LandscapeWindowHeight);
        EXPECT_LE(window.width, size.x);
        EXPECT_FLOAT_EQ(window.left + window.width * 0.5f, size.x * 0.5f) << "a window stays in the middle";
    }
}

}  // namespace
}  // namespace stratum
