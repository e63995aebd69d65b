// Earnings while away: the share of the income of the time away, capped,
// offered before it is paid, paid once; the clock set back, forward and by a
// time zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/SaveManager.h"
#include "economy/AwayEarnings.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/UpgradeManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "support/StoredKeys.h"

namespace stratum {
namespace {

using Korvel::Currency::Currency;
using Korvel::Currency::CurrencyManager;
namespace Key = testing::StoredKey;

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 24 * kHour;
// Some UTC second of 2031, past 32-bit seconds.
constexpr int64_t kSavedAt = 1'950'000'000;

// One worker on a layer of 10 a block, two hits a block: 5 a second, so
// every figure below is exact in single precision.
class AwayScene {
public:
    explicit AwayScene(engine::World& world, std::optional<int64_t> saved, AwayData data = {}) : now(kSavedAt) {
        LayerView layer;
        layer.minHealthBlock = 4;
        layer.maxHealthBlock = 4;
        layer.profit = Number::Raw(10.0f, 0);
        level.maxCountWorkers = 5;
        level.layers.push_back(layer);
        world.RegisterScene("Main", [this, data](engine::SceneSteps& steps) {
            steps.Add([this, data] {
                engine::GameObject::Create("SaveManager").AddComponent<Korvel::Save::SaveManager>();
                auto& upgrades = engine::GameObject::Create("Upgrades").AddComponent<UpgradeManager>();
                upgrades.coefficients = {{10, 20, 100, 30, 15, 50}};
                upgrades.currentLevel = [this] { return &level; };
                money = &engine::GameObject::Create("Money").AddComponent<Currency>();
                engine::GameObject::Create("CurrencyManager").AddComponent<CurrencyManager>().money = money;
                away = &engine::GameObject::Create("Away").AddComponent<AwayEarnings>();
                away->data = data;
                away->wallClock = [this] { return now; };
                away->blocksLeft = [this] { return blocksLeft; };
                away->OnOffer.Subscribe([this](Number amount) { offers.push_back(amount); });
            });
        });
        world.store().SetInt(std::string(Key::CountWorkers), 1);
        if (saved) world.store().SetString(std::string(Key::AwayWallClock), std::to_string(*saved));
        world.LoadScene("Main");
    }
    std::optional<int64_t> SavedClock(engine::World& world) const {
        const auto text = world.store().GetString(std::string(Key::AwayWallClock));
        return text ? std::optional<int64_t>(std::stoll(*text)) : std::nullopt;
    }

    LevelData level;
    Currency* money = nullptr;
    AwayEarnings* away = nullptr;
    int64_t now;
    bool blocksLeft = true;
    std::vector<Number> offers;
};

TEST(AwayEarningsTest, TheTimeAwayPaysItsShareOfTheIncomeUpToTheCap) {
    struct Case {
        const char* what;
        int64_t nowFromSaved;
        double paid;  // share 0.25 of 5 a second, cap 4 h, more than 60 s
    };
    const Case cases[] = {
        {"eight hours: exactly the capped share", 8 * kHour, 0.25 * 5 * 4 * kHour},
        {"two hours", 2 * kHour, 0.25 * 5 * 2 * kHour},
        {"a minute is not away", 60, 0.0},
        {"just over a minute", 64, 0.25 * 5 * 64},
        {"the clock set forward a year: the cap", 365 * kDay, 0.25 * 5 * 4 * kHour},
        {"the clock set back a day: nothing", -kDay, 0.0},
        {"the same second", 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World world;
        AwayScene scene(world, kSavedAt);
        scene.now = kSavedAt + c.nowFromSaved;
        world.Step(1.0 / 60.0);
        if (c.paid == 0.0) {
            EXPECT_TRUE(scene.offers.empty());
            EXPECT_FALSE(scene.away->Collect(false));
            EXPECT_EQ(scene.money->CurrentValue(), Number(0));
            continue;
        }
        // The figure shown first, equal to what is paid, to the unit.
        ASSERT_EQ(scene.offers.size(), 1u);
        EXPECT_EQ(scene.offers[0], Number(static_cast<int>(c.paid)));
        EXPECT_EQ(scene.money->CurrentValue(), Number(0)) << "nothing is paid before Collect";
        ASSERT_TRUE(scene.away->Collect(false));
        EXPECT_EQ(scene.money->CurrentValue(), Number(static_cast<int>(c.paid)));
        EXPECT_EQ(scene.money->CurrentValue(),
                  UpgradeManager::GetProfitForSec(static_cast<int>(std::min<int64_t>(c.nowFromSaved, 4 * kHour))) *
                      0.25f);
        // Paid once: the clock went with the money, both written at once.
        EXPECT_FALSE(scene.away->Collect(false));
        EXPECT_EQ(scene.SavedClock(world), scene.now);
        EXPECT_FALSE(world.store().IsDirty());
    }
}

TEST(AwayEarningsTest, TheAdDoublesAndTheOfferIsMadeOnReturnFromTheBackground) {
    engine::World world;
    AwayScene scene(world, std::nullopt);
    world.Step(1.0 / 60.0);
    // A first start has no time away; it starts the clock.
    EXPECT_TRUE(scene.offers.empty());
    EXPECT_EQ(scene.SavedClock(world), kSavedAt);
    world.ApplicationPause(true);
    scene.now += 2 * kHour;
    world.ApplicationPause(false);
    ASSERT_EQ(scene.offers.size(), 1u);
    EXPECT_EQ(scene.offers[0], Number(9000));
    // A second return while the offer waits keeps the figure shown.
    world.ApplicationPause(true);
    scene.now += kHour;
    world.ApplicationPause(false);
    EXPECT_EQ(scene.offers.size(), 1u);
    ASSERT_TRUE(scene.away->Collect(true));
    EXPECT_EQ(scene.money->CurrentValue(), Number(18000));
}

TEST(AwayEarningsTest, AClockSetBackPaysNothingNowAndBreaksNothingLater) {
    engine::World world;
    AwayScene scene(world, kSavedAt);
    scene.now = kSavedAt - kDay;
    world.Step(1.0 / 60.0);
    EXPECT_TRUE(scene.offers.empty());
    // The saved time follows the clock: nothing is owed for the day it went back.
    EXPECT_EQ(scene.SavedClock(world), kSavedAt - kDay);
    world.ApplicationPause(true);
    scene.now += 2 * kHour;  // two real hours later, the clock still a day behind
    world.ApplicationPause(false);
    ASSERT_EQ(scene.offers.size(), 1u);
    EXPECT_EQ(scene.offers[0], Number(9000));
    ASSERT_TRUE(scene.away->Collect(false));
    EXPECT_EQ(scene.money->CurrentValue(), Number(9000));
}

TEST(AwayEarningsTest, ALevelLeftDugOutPaysNothingAndOwesNothingLater) {
    engine::World world;
    AwayScene scene(world, kSavedAt);
    scene.blocksLeft = false;  // the level-complete screen waits for "next"
    scene.now = kSavedAt + 8 * kHour;
    world.Step(1.0 / 60.0);
    EXPECT_TRUE(scene.offers.empty());
    EXPECT_FALSE(scene.away->Collect(false));
    EXPECT_EQ(scene.money->CurrentValue(), Number(0));
    // The eight hours are spent, not kept for the next level.
    EXPECT_EQ(scene.SavedClock(world), scene.now);
    // On to the next level, then two hours away: those two are paid.
    scene.blocksLeft = true;
    world.ApplicationPause(true);
    scene.now += 2 * kHour;
    world.ApplicationPause(false);
    ASSERT_EQ(scene.offers.size(), 1u);
    EXPECT_EQ(scene.offers[0], Number(9000));
}

TEST(AwayEarningsTest, ATimeZoneChangeMovesNoSecond) {
    // The clock is UTC seconds: the zone the device is set to changes nothing.
    const char* before = std::getenv("TZ");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("TZ", "UTC", 1);
    tzset();
    const int64_t utc = AwayEarnings::SystemClock();
    setenv("TZ", "Pacific/Kiritimati", 1);  // UTC+14
    tzset();
    const int64_t far = AwayEarnings::SystemClock();
    if (saved) setenv("TZ", saved->c_str(), 1);
    else unsetenv("TZ");
    tzset();
    EXPECT_LE(far - utc, 1);
    EXPECT_EQ(AwayEarnings::SecondsAway(utc, far), far - utc);
    EXPECT_NEAR(static_cast<double>(utc), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST(AwayEarningsTest, SwitchedOffItOffersNothingAndWritesNothing) {
    engine::World world;
    AwayData off;
    off.enabled = false;
    AwayScene scene(world, kSavedAt, off);
    scene.now = kSavedAt + 8 * kHour;
    world.Step(1.0 / 60.0);
    world.ApplicationPause(true);
    EXPECT_TRUE(scene.offers.empty());
    EXPECT_EQ(scene.SavedClock(world), kSavedAt);
    EXPECT_EQ(AwayEarnings::PayoutFor(8 * kHour, off), Number());
}

TEST(AwayEarningsTest, ADamagedSavedTimePaysNothingAndIsReplaced) {
    engine::World world;
    AwayScene scene(world, std::nullopt);
    world.store().SetString(std::string(Key::AwayWallClock), "12x");
    world.Step(1.0 / 60.0);
    EXPECT_TRUE(scene.offers.empty());
    EXPECT_EQ(scene.SavedClock(world), kSavedAt);
}

}  // namespace
}  // namespace stratum
