// Where the driver and the bot touch: the middle of a widget a touch there
// reaches, or a free spot of the play area; and that a touch queued on the
// headless platform arrives as a player's would.
#include "run/TouchPoints.h"

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/ui/UiTestSupport.h"
#include "run/HeadlessPlatform.h"

namespace stratum {
namespace {

using namespace engine::uitest;

class TouchPointsTest : public ::testing::Test {
protected:
    engine::World world;
    engine::GameObject& canvas = MakeCanvas();
    int clicks = 0;
    engine::Button& button = MakeButton(canvas, {0.5f, 0.0f}, {200, 100}, clicks, {0, 200});
};

TEST_F(TouchPointsTest, AWidgetIsTouchedInItsMiddleInWindowPixels) {
    const TouchPoints::Result touch = TouchPoints::Widget(world, "Canvas/Button");
    ASSERT_TRUE(touch.pixel) << touch.error;
    // Bottom-anchored 200 up, 100 tall: the middle is 250 up, and window y
    // counts down from the top.
    EXPECT_TRUE(Near(*touch.pixel, {540, 1920 - 250}));
    // A child without a handler of its own is reached through its button.
    MakeImage(button.gameObject(), {0.5f, 0.5f}, {50, 50});
    EXPECT_TRUE(TouchPoints::Widget(world, "Canvas/Button/Image").pixel);
}

TEST_F(TouchPointsTest, AWidgetATouchCannotReachHasNoPointAndSaysWhy) {
    struct Case {
        const char* path;
        const char* error;
    };
    engine::GameObject& hidden = MakeRect(canvas, {0.5f, 0.5f}, {100, 100}, {}, "hidden");
    hidden.AddComponent<engine::Image>();
    hidden.SetActive(false);
    MakeRect(canvas, {0.2f, 0.2f}, {100, 100}, {}, "label");  // no graphic: takes no touches
    engine::GameObject::Create("notUi", &canvas.transform());
    MakeRect(canvas, {0.5f, 0.0f}, {300, 300}, {0, 200}, "cover")
        .AddComponent<engine::Image>();  // over Button
    const Case cases[] = {
        {"Canvas/missing", "no object at \"Canvas/missing\""},
        {"Canvas/hidden", "\"Canvas/hidden\" is not shown"},
        {"Canvas/label", "\"Canvas/label\" takes no touches"},
        {"Canvas/notUi", "\"Canvas/notUi\" is not a UI element"},
        {"Canvas/Button", "\"Canvas/Button\" is covered by \"Canvas/cover\""},
    };
    for (const Case& c : cases) {
        const TouchPoints::Result touch = TouchPoints::Widget(world, c.path);
        EXPECT_FALSE(touch.pixel) << c.path;
        EXPECT_EQ(touch.error, c.error);
    }
}

TEST_F(TouchPointsTest, AFreeSpotIsOneNoWidgetCovers) {
    MakeImage(canvas, {0.5f, 0.5f}, {1080, 400});  // across the middle of the screen
    const std::optional<glm::vec2> spot = TouchPoints::FreeSpot(world);
    ASSERT_TRUE(spot);
    EXPECT_EQ(engine::EventSystem::Raycast(world, *spot), nullptr);

    MakeImage(canvas, {0.5f, 0.5f}, {1080, 1920});
    EXPECT_FALSE(TouchPoints::FreeSpot(world)) << "the whole screen is covered";
}

TEST_F(TouchPointsTest, AQueuedTapArrivesAtTheNextFrameOnly) {
    auto platform = std::make_unique<HeadlessPlatform>();
    HeadlessPlatform& input = *platform;
    engine::Application app(world, std::move(platform));
    input.QueueTap(*TouchPoints::Widget(world, "Canvas/Button").pixel);
    EXPECT_TRUE(input.HasQueued());
    EXPECT_EQ(clicks, 0);
    app.RunFrame(1.0 / 60.0);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(input.HasQueued());
    app.RunFrame(1.0 / 60.0);
    EXPECT_EQ(clicks, 1) << "a frame without a queued touch delivers none";
}

}  // namespace
}  // namespace stratum
