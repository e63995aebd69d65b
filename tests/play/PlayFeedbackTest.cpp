// The play area's answers: a ring where a tap lands (under the finger at any
// window size), a burst of chips, dust and a figure there, and the speed mark
// while the speed-up lasts; coins from paid blocks to the money counter, from
// a fixed pool however many blocks fall at once.
#include "play/PlayFeedback.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "economy/TapInput.h"
#include "play/PlayArea.h"
#include "play/TapBurst.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

namespace stratum {
namespace {

using namespace engine::uitest;

class PlayFeedbackTest : public ::testing::Test {
protected:
    PlayFeedbackTest() {
        engine::GameObject& eye = engine::GameObject::Create("Camera");
        eye.transform().SetPosition({0, 0, -10});
        feedback.camera = &eye.AddComponent<engine::Camera>();
        feedback.tapInput = &tap;
        feedback.moneyIcon = &icon;
        world.Step(1.0 / 60.0);
    }

    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) world.Step(1.0 / 60.0);
    }

    // The shown pieces named `name`, with their canvas positions.
    std::vector<glm::vec2> Shown(const char* name) {
        std::vector<glm::vec2> at;
        for (engine::Transform* child : feedback.transform().Children())
            if (child->gameObject().ActiveSelf() && child->gameObject().Name() == name)
                at.push_back(RectOf(child->gameObject()).CanvasRect().Center());
        return at;
    }

    engine::World world;
    engine::GameObject& canvas = MakeCanvas();
    engine::GameObject& icon = MakeRect(canvas, {0.1f, 0.95f}, {90, 90}, {}, "icon");
    TapInput& tap = engine::GameObject::Create("TapInput").AddComponent<TapInput>();
    PlayFeedback& feedback =
        engine::GameObject::Create("PlayFeedback", &canvas.transform()).AddComponent<PlayFeedback>();
};

TEST_F(PlayFeedbackTest, ATapShowsARingWhereItLandsAndTheSpeedMarkWhileFaster) {
    tap.OnPointerDown({});
    feedback.Tap({300, 500});
    world.Step(0.05);
    const std::vector<glm::vec2> rings = Shown("tapRing");
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_TRUE(Near(rings[0], {300, 500}, 0.5f));
    EXPECT_TRUE(feedback.SpeedMarkShown());
    const std::vector<glm::vec2> mark = Shown("speedMark");
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_GT(mark[0].y, 500.0f) << "the mark sits above the finger";

    // A flurry of taps reuses the few rings.
    for (int i = 0; i < 20; ++i) feedback.Tap({100.0f + 40.0f * i, 900});
    world.Step(0.01);
    EXPECT_EQ(feedback.RingsShown(), PlayFeedback::RingCount);

    Run(PlayFeedback::RingTime + tap.maxTimerValue + 0.05);
    EXPECT_EQ(feedback.RingsShown(), 0);
    EXPECT_TRUE(Shown("tapRing").empty());
    EXPECT_FALSE(feedback.SpeedMarkShown());
}

// A finger on the window, routed by the event system to the play area: the
// ring's centre is the finger's pixel in portrait, landscape and at a size
// far from the canvas's own.
TEST_F(PlayFeedbackTest, TheRingIsUnderTheFingerAtEveryWindowSize) {
    PlayArea& area = tap.gameObject().AddComponent<PlayArea>();
    area.tapInput = &tap;
    area.feedback = &feedback;
    engine::EventSystem::SetPlayArea(&area);
    const struct {
        glm::vec2 window, finger;
    } cases[] = {{{540, 960}, {150, 620}}, {{1080, 1920}, {900, 300}}, {{1280, 720}, {1000, 500}},
                 {{360, 640}, {20, 600}}, {{1920, 1080}, {400, 900}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window.x << "x" << c.window.y);
        engine::Canvas::SetScreenSize(c.window);
        Tap(world, c.finger);
        world.Step(0.02);
        const engine::Canvas& root = *canvas.GetComponent<engine::Canvas>();
        bool found = false;
        for (const glm::vec2 ring : Shown("tapRing"))
            found = found || Near(root.CanvasToScreen(ring), c.finger, 1.0f);
        EXPECT_TRUE(found) << "no ring at the finger";
        const std::vector<glm::vec2> mark = Shown("speedMark");
        ASSERT_EQ(mark.size(), 1u);
        const glm::vec2 markPixel = root.CanvasToScreen(mark[0]);
        // Over the finger, or pushed in from the window's edge by at most its half width.
        const float half = 0.5f * RectOf(feedback.transform().Find("speedMark")->gameObject()).SizeDelta().x;
        EXPECT_NEAR(markPixel.x, c.finger.x, half * root.ScaleFactor() + 1.0f);
        EXPECT_LT(markPixel.y, c.finger.y) << "the speed mark sits above the finger";
        Run(PlayFeedback::RingTime + tap.maxTimerValue + 0.05);
    }
}

TEST_F(PlayFeedbackTest, ATapBurstsChipsDustAndAFigureOnlyWhereSomeoneWatches) {
    ASSERT_NE(feedback.Burst(), nullptr);
    feedback.Tap({500, 900});
    world.Step(0.02);
    EXPECT_EQ(feedback.Burst()->ChipsShown(), TapBurst::ChipsPerBurst);
    EXPECT_EQ(feedback.Burst()->DustShown(), TapBurst::DustPerBurst);
    // No level: no pay to show.
    EXPECT_EQ(feedback.Burst()->FiguresShown(), 0);
    // A flurry reuses the pools.
    for (int i = 0; i < 40; ++i) feedback.Tap({100.0f + 20.0f * i, 900});
    world.Step(0.02);
    EXPECT_EQ(feedback.Burst()->ChipsShown(), TapBurst::ChipCount);
    Run(TapBurst::DustTime + 0.1);
    EXPECT_EQ(feedback.Burst()->ChipsShown(), 0);
    EXPECT_EQ(feedback.Burst()->DustShown(), 0);
    const auto piecesOnScreen = [&] {
        int shown = 0;
        for (engine::Transform* piece : feedback.Burst()->transform().Children())
            if (piece->gameObject().ActiveSelf()) ++shown;
        return shown;
    };
    EXPECT_EQ(piecesOnScreen(), 0) << "every piece put away as it ends";
    // Idle frames, then a burst again: it shows and ends as the first did.
    Run(1.0);
    feedback.Tap({500, 900});
    world.Step(0.02);
    EXPECT_EQ(piecesOnScreen(), TapBurst::ChipsPerBurst + TapBurst::DustPerBurst);
    Run(TapBurst::DustTime + 0.1);
    EXPECT_EQ(piecesOnScreen(), 0);

    world.SetPresented(false);
    feedback.Tap({500, 900});
    world.Step(0.02);
    EXPECT_EQ(feedback.Burst()->ChipsShown(), 0) << "headless: nothing to see";
}

TEST_F(PlayFeedbackTest, CoinsFlyFromTheBlockToTheCounterAndItBumps) {
    feedback.CoinFrom({0, 0, 0});
    world.Step(0.01);
    ASSERT_EQ(feedback.CoinsInFlight(), 1);
    // The camera looks at the world's origin: the middle of the screen.
    std::vector<glm::vec2> coins = Shown("flyingCoin");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_TRUE(Near(coins[0], {540, 960}, 5.0f));
    const glm::vec2 counter = RectOf(icon).CanvasRect().Center();
    const float first = glm::distance(coins[0], counter);
    float last = first;
    for (int i = 0; i < 9; ++i) {
        world.Step(PlayFeedback::CoinTime / 10);
        coins = Shown("flyingCoin");
        ASSERT_EQ(coins.size(), 1u);
        const float now = glm::distance(coins[0], counter);
        EXPECT_LT(now, last + 30.0f) << "step " << i;
        last = now;
    }
    EXPECT_LT(last, first * 0.5f);
    Run(PlayFeedback::CoinTime / 5);
    EXPECT_EQ(feedback.CoinsInFlight(), 0);
    EXPECT_GT(icon.transform().LocalScale().x, 1.05f) << "the counter bumps as the coin lands";
    Run(0.5);
    EXPECT_FLOAT_EQ(icon.transform().LocalScale().x, 1.0f);
}

// A reward paid without flying icons rises as "+amount" from its counter; a
// block's pay, which its coins show, does not.
TEST_F(PlayFeedbackTest, ARewardRisesFromItsCounterAndABlocksPayDoesNot) {
    feedback.Added(Number(61700), false);
    world.Step(0.02);
    ASSERT_EQ(feedback.FiguresShown(), 1);
    const std::vector<glm::vec2> at = Shown("rewardFigure");
    ASSERT_EQ(at.size(), 1u);
    const glm::vec2 counter = RectOf(icon).CanvasRect().Center();
    EXPECT_LT(at[0].y, counter.y) << "just under the counter";
    // Its text begins right of the icon, by the icon's foot (the figure's
    // box is left-aligned and wider than any figure).
    const engine::Rect iconRect = RectOf(icon).CanvasRect();
    for (engine::Transform* child : feedback.transform().Children()) {
        if (!child->gameObject().ActiveSelf() || child->gameObject().Name() != "rewardFigure") continue;
        const engine::Rect box = RectOf(child->gameObject()).CanvasRect();
        EXPECT_GE(box.min.x, iconRect.Max().x) << "right of the icon";
        EXPECT_LT(glm::distance(glm::vec2(box.min.x, box.Center().y), glm::vec2(iconRect.Max().x, iconRect.min.y)), 100.0f);
    }
    bool said = false;
    for (engine::Transform* child : feedback.transform().Children())
        if (child->gameObject().ActiveSelf() && child->gameObject().Name() == "rewardFigure")
            said = child->gameObject().GetComponent<engine::Text>()->text == "+61.7K";
    EXPECT_TRUE(said);
    Run(PlayFeedback::FigureTime + 0.05);
    EXPECT_EQ(feedback.FiguresShown(), 0);

    // A paid block: its increase comes first, then the block.
    feedback.Added(Number(20), false);
    feedback.BlockPaid({0, 0, 0});
    world.Step(0.02);
    EXPECT_EQ(feedback.FiguresShown(), 0);
}

// A purchase sends a few coins from the counter to what was bought; the
// counter does not bump for coins leaving it.
TEST_F(PlayFeedbackTest, APurchaseSendsCoinsFromTheCounterToItsButton) {
    const engine::Rect bought{{700, 100}, {300, 200}};
    feedback.Spent(bought, false);
    Run(0.4);
    EXPECT_EQ(feedback.CoinsInFlight(), PlayFeedback::CoinsPerPurchase);
    Run(PlayFeedback::CoinTime);
    EXPECT_EQ(feedback.CoinsInFlight(), 0);
    EXPECT_FLOAT_EQ(icon.transform().LocalScale().x, 1.0f);
    // Each ended at the button.
    feedback.Spent(bought, false);
    Run(PlayFeedback::CoinTime - 0.02);
    const std::vector<glm::vec2> coins = Shown("flyingCoin");
    ASSERT_FALSE(coins.empty());
    const float path = glm::distance(RectOf(icon).CanvasRect().Center(), bought.Center());
    EXPECT_LT(glm::distance(coins.front(), bought.Center()), 0.1f * path) << "the first is all but there";
}

TEST_F(PlayFeedbackTest, HundredsOfBlocksAtOnceCostNoMoreThanTheFullPool) {
    const size_t objects = world.ObjectCount();
    int most = 0;
    for (int frame = 0; frame < 120; ++frame) {
        const int before = feedback.CoinsInFlight();
        for (int i = 0; i < 10; ++i) feedback.CoinFrom({0.1f * static_cast<float>(i), 0, 0});
        world.Step(1.0 / 60.0);
        most = std::max(most, feedback.CoinsInFlight());
        EXPECT_LE(feedback.CoinsInFlight() - before, PlayFeedback::CoinsPerFrame);
        EXPECT_LE(feedback.CoinsWaiting(), PlayFeedback::CoinCount);
    }
    EXPECT_LE(most, PlayFeedback::CoinCount);
    EXPECT_GT(most, PlayFeedback::CoinCount / 2) << "the pool is used";
    EXPECT_EQ(world.ObjectCount(), objects);
}

}  // namespace
}  // namespace stratum
