// Game time: the time scale from tap acceleration and the speed bonus,
// pausing and resuming, and the tap timer in real time, in a small world with
// the tap panel, the bonuses manager and the game-time manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/SaveManager.h"
#include "economy/BonusesManager.h"
#include "economy/GameTimeManager.h"
#include "economy/TapInput.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace stratum {
namespace {

using engine::Time;

class GameTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& save = engine::GameObject::Create("SaveManager");
        save.SetActive(false);
        save.AddComponent<Korvel::Save::SaveManager>().nameProject = "Stratum";
        save.SetActive(true);
        tap = &engine::GameObject::Create("TapInput").AddComponent<TapInput>();
        tap->OnStartAcceleration().Subscribe([this] { journal.push_back("start"); });
        tap->OnFinishAcceleration().Subscribe([this] { journal.push_back("finish"); });
        tap->OnTap().Subscribe([this] { journal.push_back("tap"); });
        bonuses = &engine::GameObject::Create("Bonuses").AddComponent<BonusesManager>();
        // Designer references are set before the manager starts up.
        engine::GameObject& host = engine::GameObject::Create("GameTime");
        host.SetActive(false);
        gameTime = &host.AddComponent<GameTimeManager>();
        gameTime->tapInput = tap;
        host.SetActive(true);
        world.Step(0.05);  // first frame
    }
    // Real seconds in frames of 0.05 s.
    void Run(double seconds) {
        for (int frames = static_cast<int>(seconds / 0.05 + 0.5); frames > 0; --frames) world.Step(0.05);
    }

    engine::World world;
    TapInput* tap = nullptr;
    BonusesManager* bonuses = nullptr;
    GameTimeManager* gameTime = nullptr;
    std::vector<std::string> journal;
};

TEST_F(GameTimeTest, TheScaleIsTheAccelerationTimesTheSpeedBonus) {
    struct Case {
        bool tapping;
        bool bonus;
        float scale;
    };
    const Case cases[] = {{false, false, 1.0f}, {true, false, 1.1f}, {false, true, 2.0f}, {true, true, 2.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tapping " << c.tapping << ", bonus " << c.bonus);
        if (c.bonus) bonuses->ButtonAddTimeBonusSpeed(2.0f, 60);
        if (c.tapping) tap->OnPointerDown({});
        gameTime->UpdateTimeScale();
        EXPECT_FLOAT_EQ(gameTime->CurrentTimeScale(), c.scale);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.scale);
        // Let both run out before the next case.
        bonuses->bonusSpeed.TakeTime(1000.0f);
        Run(1.0);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(GameTimeTest, TheScaleFollowsTheSpeedBonusAsItsElementsComeAndGo) {
    bonuses->ButtonAddTimeBonusSpeed(2.0f, 10);
    bonuses->ButtonAddTimeBonusSpeed(3.0f, 10);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
    tap->OnPointerDown({});
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.2f);
    bonuses->bonusSpeed.TakeTime(10.0f);  // the queued x3 comes into force
    EXPECT_FLOAT_EQ(Time::timeScale(), 3.3f);
    bonuses->bonusSpeed.TakeTime(10.0f);  // the bonus ends while tapping
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.1f);
}

TEST_F(GameTimeTest, PausingTwiceKeepsTheScaleOfBeforeTheFirstPause) {
    bonuses->ButtonAddTimeBonusSpeed(2.0f, 60);
    gameTime->PauseGame();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(bonuses->IsTimers());
    gameTime->PauseGame();
    EXPECT_FLOAT_EQ(gameTime->CurrentTimeScale(), 2.0f);

    // The bonus keeps its time while paused.
    const float timeLeft = bonuses->bonusSpeed.elements[0].timer;
    Run(1.0);
    EXPECT_EQ(bonuses->bonusSpeed.elements[0].timer, timeLeft);

    gameTime->ResumeGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
    EXPECT_TRUE(bonuses->IsTimers());
    Run(0.5);
    EXPECT_NEAR(bonuses->bonusSpeed.elements[0].timer, timeLeft - 0.5f, 1e-4f);
}

TEST_F(GameTimeTest, AccelerationEndingWhilePausedIsAppliedOnResume) {
    tap->OnPointerDown({});
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.1f);
    gameTime->PauseGame();
    Run(0.5);  // the tap timer runs in real time, paused or not
    EXPECT_EQ(journal.back(), "finish");
    EXPECT_FLOAT_EQ(gameTime->CurrentTimeScale(), 1.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    gameTime->ResumeGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameTimeTest, ResumingAGameThatIsNotPausedLeavesItsScale) {
    // Nothing has set a scale yet: the wanted one is still 0, and applying
    // it would freeze the game.
    ASSERT_EQ(gameTime->CurrentTimeScale(), 0.0f);
    gameTime->ResumeGame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    bonuses->ButtonAddTimeBonusSpeed(2.0f, 60);
    gameTime->ResumeGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
}

TEST_F(GameTimeTest, TapsFeedTheAccelerationWhichEndsInRealTime) {
    // Taps at 0, 0.1 and 0.15 s: 0.2 s, then 0.1 + 0.2, then 0.25 + 0.2 left.
    tap->OnPointerDown({});
    Run(0.1);
    EXPECT_NEAR(tap->Timer(), 0.1f, 1e-5f);
    tap->OnPointerDown({});
    Run(0.05);
    EXPECT_NEAR(tap->Timer(), 0.25f, 1e-5f);
    tap->OnPointerDown({});
    EXPECT_NEAR(tap->Timer(), 0.45f, 1e-5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "tap", "tap", "tap"}));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.1f);

    // Frames of 0.01 s from 0.15 s on: the acceleration ends in the frame
    // that reaches 0.6 s. The game runs faster meanwhile; the timer does not.
    double now = 0.15;
    while (journal.back() != "finish" && now < 1.0) {
        world.Step(0.01);
        now += 0.01;
    }
    EXPECT_NEAR(now, 0.6, 0.011);
    EXPECT_EQ(tap->Timer(), 0.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameTimeTest, FastTappingIsCappedAtMaxTimerValue) {
    for (int i = 0; i < 10; ++i) tap->OnPointerDown({});
    EXPECT_FLOAT_EQ(tap->Timer(), 0.5f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "tap"), 10);
    Run(0.45);
    EXPECT_EQ(journal.back(), "tap");
    Run(0.05);
    EXPECT_EQ(journal.back(), "finish");
}

TEST_F(GameTimeTest, AManagerWithoutATapPanelStillFollowsTheSpeedBonus) {
    engine::GameObject& host = engine::GameObject::Create("Another");
    host.SetActive(false);
    GameTimeManager& plain = host.AddComponent<GameTimeManager>();
    host.SetActive(true);
    bonuses->ButtonAddTimeBonusSpeed(2.0f, 60);
    EXPECT_FLOAT_EQ(plain.CurrentTimeScale(), 2.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
}

}  // namespace
}  // namespace stratum
