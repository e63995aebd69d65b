// Timed bonuses: queueing and its callbacks, the countdown in real time, the
// timer text, and the saved queues across a restart, in a small world with
// the saved keys, the bonuses manager and the game-time manager.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/SaveManager.h"
#include "economy/Bonus.h"
#include "economy/BonusesManager.h"
#include "economy/GameTimeManager.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "support/StoredKeys.h"

namespace stratum {
namespace {

namespace StoredKey = testing::StoredKey;

using Entries = std::vector<std::pair<std::string, engine::SettingsStore::Value>>;

// Counts a bonus's callbacks.
struct BonusJournal {
    // The subscriptions capture this, so a journal must not be copied or moved while its bonus can
    // still fire. It counts from its construction on: a grant made earlier leaves starts at 0.
    explicit BonusJournal(Bonus& bonus) {
        bonus.OnStart().Subscribe([this] { ++starts; });
        bonus.OnFinish().Subscribe([this] { ++finishes; });
        bonus.OnChangeTimer().Subscribe([this](int seconds) { timers.push_back(seconds); });
    }
    int starts = 0;
    int finishes = 0;
    std::vector<int> timers;
};

TEST(BonusTest, EqualGrantsMergeOthersQueueAndOnlyTheFirstIsInForce) {
    engine::World world;
    engine::GameObject& background = engine::GameObject::Create("background");
    background.SetActive(false);
    Bonus bonus;
    bonus.defaultValue = 1.25f;  // not 1, so a hard-coded neutral value shows
    bonus.background = &background;
    BonusJournal journal(bonus);

    bonus.AddTimeBonus(2.0f, 60.0f);
    EXPECT_EQ(journal.starts, 1);
    EXPECT_TRUE(background.ActiveSelf());
    // Grants merge by equal value: 2.0 matches the element in force and adds its time, 60 + 30 =
    // 90 s, while 3.0 matches nothing and becomes a second element.
    bonus.AddTimeBonus(2.0f, 30.0f);
    bonus.AddTimeBonus(3.0f, 30.0f);
    ASSERT_EQ(bonus.elements.size(), 2u);
    EXPECT_EQ(bonus.elements[0].value, 2.0f);
    EXPECT_EQ(bonus.elements[0].timer, 90.0f) << "the second x2 grant extends the first";
    EXPECT_EQ(bonus.elements[1].timer, 30.0f);
    EXPECT_EQ(journal.starts, 1) << "extending or queueing fires nothing";
    EXPECT_EQ(bonus.Value(), 2.0f);

    // 90 - 89.5 leaves 0.5 s, so the first element is still in force. The next step brings it to
    // -0.5, drops it and starts the x3 element with its full 30 s.
    bonus.TakeTime(89.5f);
    EXPECT_EQ(bonus.Value(), 2.0f) << "the queued x3 waits";
    bonus.TakeTime(1.0f);  // overshoots by 0.5 s, which is not carried over
    EXPECT_EQ(journal.starts, 2);
    EXPECT_EQ(bonus.Value(), 3.0f);
    ASSERT_EQ(bonus.elements.size(), 1u);
    EXPECT_EQ(bonus.elements[0].timer, 30.0f);
    EXPECT_TRUE(background.ActiveSelf());

    // Taking exactly what is left ends the bonus, so 0 counts as run out. The finish callback
    // belongs to the emptied queue: the earlier handover from x2 to x3 raised starts, not
    // finishes.
    bonus.TakeTime(30.0f);
    EXPECT_EQ(journal.finishes, 1);
    EXPECT_TRUE(bonus.elements.empty());
    EXPECT_FALSE(background.ActiveSelf());
    EXPECT_EQ(bonus.Value(), 1.25f);
    // The three steps left 0.5, -0.5 and 0 s. Truncation goes toward zero, so the overshoot
    // reports 0 where rounding down would give -1.
    EXPECT_EQ(journal.timers, (std::vector<int>{0, 0, 0})) << "the time left, truncated, after each step";

    bonus.TakeTime(1.0f);
    EXPECT_EQ(journal.timers.size(), 3u) << "an empty bonus does not count down";
    EXPECT_EQ(journal.finishes, 1);
}

TEST(BonusTest, EachStepWritesTheTimerViewAndReportsTheWholeSecondsLeft) {
    engine::World world;
    engine::Text& view = engine::GameObject::Create("timer").AddComponent<engine::Text>();
    Bonus bonus;  // no background: an absent one is allowed
    bonus.timerView = &view;
    BonusJournal journal(bonus);
    // The timer runs 126.2, 125.7, 59.9, 59.6, 58.7. The callback fires on each of these steps,
    // even when the whole second stays the same, which is why 59 is expected twice.
    bonus.AddTimeBonus(1.0f, 126.2f);
    EXPECT_EQ(view.text, "") << "only a countdown step writes it";
    bonus.TakeTime(0.5f);
    EXPECT_EQ(view.text, "2:05");
    bonus.TakeTime(65.8f);
    EXPECT_EQ(view.text, "0:59");
    bonus.TakeTime(0.3f);
    EXPECT_EQ(view.text, "0:59") << "within the same second";
    bonus.TakeTime(0.9f);
    EXPECT_EQ(view.text, "0:58");
    EXPECT_EQ(journal.timers, (std::vector<int>{125, 59, 59, 58}));
}

TEST(BonusTest, TimerText) {
    struct Case {
        float timer;
        const char* text;
    };
    // Seconds are truncated and padded to two digits; minutes are neither padded nor split into
    // hours. So 125.7 gives 125 = 2 * 60 + 5, and 3600 gives 60 minutes.
    const Case cases[] = {
        {125.7f, "2:05"}, {59.9f, "0:59"}, {3600.0f, "60:00"}, {0.5f, "0:00"}, {-0.5f, "0:00"},
        {9.99f, "0:09"},  {10.0f, "0:10"}, {600.0f, "10:00"},  {61.0f, "1:01"},
        // The overshoot of a last step reads as run out, not "0:0-5".
        {-5.0f, "0:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Bonus::TimerText(c.timer), c.text) << c.timer;
}

class BonusesManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Build(); }
    // A test's capture may refer to a vector local to its body. Dropping it here, before the world
    // member is destroyed, keeps a late warning from writing into a vector that is gone.
    void TearDown() override { engine::Log::SetCapture({}); }

    // The saved keys, then the two managers, as the scene builds them.
    void Build(const Entries& saved = {}) {
        // emplace destroys the previous world before making the new one, so pointers into the old
        // world, bonuses and gameTime included, dangle until they are set again below.
        world.emplace();
        for (const auto& [key, value] : saved) world->store().Set(key, value);
        engine::GameObject& save = engine::GameObject::Create("SaveManager");
        // The object stays inactive until nameProject is set, so the save manager is not switched
        // on without its key prefix.
        save.SetActive(false);
        save.AddComponent<Korvel::Save::SaveManager>().nameProject = "Stratum";
        save.SetActive(true);
        bonuses = &engine::GameObject::Create("Bonuses").AddComponent<BonusesManager>();
        gameTime = &engine::GameObject::Create("GameTime").AddComponent<GameTimeManager>();
    }
    // Quits and starts again on what was saved.
    void Restart() {
        // The order matters: quitting writes the queues, the entries are then copied out, and only
        // after that may the world go, since the store lives in it.
        world->ApplicationQuit();
        const Entries saved = world->store().Entries();
        world.reset();
        Build(saved);
    }
    std::optional<float> Stored(const std::string& key) { return world->store().GetFloat("Stratum" + key); }
    std::optional<int> StoredInt(const std::string& key) { return world->store().GetInt("Stratum" + key); }

    std::optional<engine::World> world;
    BonusesManager* bonuses = nullptr;
    GameTimeManager* gameTime = nullptr;
};

TEST_F(BonusesManagerTest, EachGrantQueuesOnItsBonusAndSavesAllFive) {
    struct Case {
        const char* name;
        std::function<void(BonusesManager&)> grant;
        // A pointer to member, because each case builds a new manager and the table cannot hold
        // the address of a bonus that does not exist yet.
        Bonus BonusesManager::*bonus;
        std::string_view key;
        float value;
    };
    const Case cases[] = {
        {"profit", [](BonusesManager& m) { m.ButtonAddTimeBonusProfitMultiplier(3.0f, 300); },
         &BonusesManager::bonusProfitMultiplier, StoredKey::BonusProfitMultiplier, 3.0f},
        {"speed", [](BonusesManager& m) { m.ButtonAddTimeBonusSpeed(2.0f, 300); }, &BonusesManager::bonusSpeed,
         StoredKey::BonusSpeed, 2.0f},
        {"damage", [](BonusesManager& m) { m.ButtonAddTimeBonusDamage(2.5f, 300); }, &BonusesManager::bonusDamage,
         StoredKey::BonusDamage, 2.5f},
        {"clock", [](BonusesManager& m) { m.ButtonAddTimeBonusClock(300); }, &BonusesManager::bonusClock,
         StoredKey::BonusClock, 1.0f},
        {"lightning", [](BonusesManager& m) { m.ButtonAddTimeBonusLightning(300); }, &BonusesManager::bonusLightning,
         StoredKey::BonusLightning, 1.0f},
    };
    const std::string_view allKeys[] = {StoredKey::BonusProfitMultiplier, StoredKey::BonusSpeed,
                                        StoredKey::BonusDamage, StoredKey::BonusClock, StoredKey::BonusLightning};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        c.grant(*bonuses);
        const Bonus& granted = bonuses->*c.bonus;
        ASSERT_EQ(granted.elements.size(), 1u);
        EXPECT_EQ(granted.Value(), c.value);
        // The getter returns an optional, so the expected 0 demands a stored 0; an absent key
        // would fail. One grant therefore has to write the counts of all five bonuses.
        for (const std::string_view key : allKeys)
            EXPECT_EQ(StoredInt(std::string(key) + "NumberBonusElements"), key == c.key ? 1 : 0) << key;
        EXPECT_EQ(Stored(std::string(c.key) + "0Value"), c.value);
        EXPECT_EQ(Stored(std::string(c.key) + "0Timer"), 300.0f);
    }
}

TEST_F(BonusesManagerTest, QueuesAreSavedElementByElementAndRestoredWithTheirTimeLeft) {
    // Adding straight to the bonus writes nothing to the store, unlike the manager's grant
    // methods, so what is restored here comes from the save on quit.
    bonuses->bonusSpeed.AddTimeBonus(2.0f, 42.5f);
    bonuses->bonusSpeed.AddTimeBonus(3.0f, 30.0f);
    bonuses->bonusLightning.AddTimeBonus(1.0f, 7.0f);
    Restart();
    EXPECT_EQ(StoredInt("BonusSpeedNumberBonusElements"), 2);
    EXPECT_EQ(Stored("BonusSpeed0Value"), 2.0f);
    EXPECT_EQ(Stored("BonusSpeed0Timer"), 42.5f);
    EXPECT_EQ(Stored("BonusSpeed1Value"), 3.0f);
    EXPECT_EQ(Stored("BonusSpeed1Timer"), 30.0f);
    EXPECT_EQ(StoredInt("BonusDamageNumberBonusElements"), 0);

    // A subscriber from start-up sees the restored bonus come into force on
    // the first frame, with the time it had at the save.
    std::vector<float> timeAtStart;
    bonuses->bonusSpeed.OnStart().Subscribe([&] { timeAtStart.push_back(bonuses->bonusSpeed.elements[0].timer); });
    world->Step(0.1);
    EXPECT_EQ(timeAtStart, (std::vector<float>{42.5f}));
    ASSERT_EQ(bonuses->bonusSpeed.elements.size(), 2u);
    EXPECT_EQ(bonuses->bonusSpeed.elements[1].timer, 30.0f);
    EXPECT_EQ(bonuses->bonusLightning.elements.size(), 1u);
    EXPECT_TRUE(bonuses->bonusDamage.elements.empty());
    EXPECT_EQ(engine::Time::timeScale(), 2.0f) << "the game-time manager follows the restored speed bonus";
}

TEST_F(BonusesManagerTest, PauseAndQuitSaveResumingDoesNot) {
    bonuses->bonusDamage.AddTimeBonus(2.0f, 50.0f);
    world->ApplicationPause(false);
    EXPECT_FALSE(StoredInt("BonusDamageNumberBonusElements").has_value());
    world->ApplicationPause(true);
    EXPECT_EQ(Stored("BonusDamage0Timer"), 50.0f);
    // Changing the timer by hand tells the two saves apart: 50 comes from the pause, 20 can only
    // come from the quit.
    bonuses->bonusDamage.elements[0].timer = 20.0f;
    world->ApplicationQuit();
    EXPECT_EQ(Stored("BonusDamage0Timer"), 20.0f);
}

TEST_F(BonusesManagerTest, CountdownRunsInRealTimeWhateverTheTimeScale) {
    struct Case {
        const char* name;
        float speed;      // speed bonus in force (1: none)
        double frame;     // real seconds
        float expected;   // seconds counted off the profit bonus
    };
    const Case cases[] = {
        {"no speed-up", 1.0f, 0.1, 0.1f},
        {"speed bonus x2", 2.0f, 0.1, 0.1f},
        // The engine caps the scaled frame at 1/3 s, and dividing out the
        // scale keeps that cap.
        {"stall of 1.5 s at x2", 2.0f, 1.5, 1.0f / 3.0f},
        // No scale set yet: the real frame would count, but a frame over
        // 1 s counts as the scaled frame instead.
        {"stall of 1.5 s before any scale", 1.0f, 1.5, 1.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        world->Step(0.1);  // first frame: nothing saved to restore
        if (c.speed != 1.0f) bonuses->ButtonAddTimeBonusSpeed(c.speed, 100);
        bonuses->ButtonAddTimeBonusProfitMultiplier(3.0f, 100);
        // This step lets the game-time manager apply the speed bonus before the measured frame.
        // The result is a difference, so whatever this step takes off does not matter.
        world->Step(0.1);
        const float before = bonuses->bonusProfitMultiplier.elements[0].timer;
        world->Step(c.frame);
        // Near 100, neighbouring floats are about 7.6e-6 apart, so the timers cannot hold the
        // difference much more finely than the tolerance of 1e-5.
        EXPECT_NEAR(before - bonuses->bonusProfitMultiplier.elements[0].timer, c.expected, 1e-5f);
    }
}

TEST_F(BonusesManagerTest, BeforeAnyScaleIsSetTheRealFrameCounts) {
    world->Step(0.1);
    bonuses->ButtonAddTimeBonusClock(10);
    // A current scale of 0 means none has been set, and 0 cannot be divided out of a scaled frame.
    // The step below therefore takes its full real length: 10 - 0.25 = 9.75.
    ASSERT_EQ(gameTime->CurrentTimeScale(), 0.0f);
    world->Step(0.25);
    EXPECT_FLOAT_EQ(bonuses->bonusClock.elements[0].timer, 9.75f);
}

TEST_F(BonusesManagerTest, WithTimersOffNothingCountsDown) {
    world->Step(0.1);
    bonuses->ButtonAddTimeBonusDamage(2.0f, 10);
    BonusJournal journal(bonuses->bonusDamage);
    bonuses->SetIsTimers(false);
    // These two seconds would otherwise leave 8 s. They are not made up later: with timers on
    // again, a step of 0.5 s gives 9.5, reported as 9.
    for (int i = 0; i < 20; ++i) world->Step(0.1);
    EXPECT_EQ(bonuses->bonusDamage.elements[0].timer, 10.0f);
    EXPECT_TRUE(journal.timers.empty());
    bonuses->SetIsTimers(true);
    world->Step(0.5);
    EXPECT_FLOAT_EQ(bonuses->bonusDamage.elements[0].timer, 9.5f);
    EXPECT_EQ(journal.timers, (std::vector<int>{9}));
}

TEST_F(BonusesManagerTest, ABonusRunsOutInRealTimeAndFinishes) {
    world->Step(0.1);
    engine::Text& view = engine::GameObject::Create("timer").AddComponent<engine::Text>();
    bonuses->bonusSpeed.timerView = &view;
    bonuses->ButtonAddTimeBonusSpeed(2.0f, 1);
    BonusJournal journal(bonuses->bonusSpeed);
    // Nine steps leave about 0.1 s, which the view truncates to 0:00 while the bonus is still in
    // force.
    for (int i = 0; i < 9; ++i) world->Step(0.1);
    EXPECT_EQ(journal.finishes, 0);
    EXPECT_EQ(view.text, "0:00");
    // Slightly more than the 0.1 s left, so rounding over ten float subtractions cannot leave a
    // tiny positive rest and put the finish off by a frame.
    world->Step(0.11);
    EXPECT_EQ(journal.finishes, 1);
    EXPECT_EQ(bonuses->bonusSpeed.Value(), 1.0f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(BonusesManagerTest, ADamagedStoreLosesOnlyTheDamagedElements) {
    std::vector<std::string> warnings;
    engine::Log::SetCapture([&](engine::LogLevel level, std::string_view tag, std::string_view message) {
        if (level == engine::LogLevel::Warning && tag == "bonus") warnings.emplace_back(message);
    });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // SetUp has already built a world with an empty store; this one replaces it. In the speed
    // queue elements 0 and 2 are dropped and element 1 moves to the front, so Value() becomes 2.
    Build({
        {"StratumBonusSpeedNumberBonusElements", 3},
        {"StratumBonusSpeed0Value", nan},  // would poison the time scale
        {"StratumBonusSpeed0Timer", 10.0f},
        {"StratumBonusSpeed1Value", 2.0f},
        {"StratumBonusSpeed1Timer", 20.0f},
        {"StratumBonusSpeed2Value", 3.0f},
        {"StratumBonusSpeed2Timer", nan},  // would never run out
        {"StratumBonusDamageNumberBonusElements", 2000000000},  // far beyond what is stored
        {"StratumBonusDamage0Value", 2.0f},
        {"StratumBonusDamage0Timer", 5.0f},
    });
    world->Step(0.1);
    ASSERT_EQ(bonuses->bonusSpeed.elements.size(), 1u);
    EXPECT_EQ(bonuses->bonusSpeed.Value(), 2.0f);
    ASSERT_EQ(bonuses->bonusDamage.elements.size(), 1u);
    EXPECT_EQ(bonuses->bonusDamage.Value(), 2.0f);
    // One each for the NaN value, the NaN timer and the damage count that exceeds its single
    // stored element. The missing indices do not each add a warning.
    EXPECT_EQ(warnings.size(), 3u);
}

}  // namespace
}  // namespace stratum
