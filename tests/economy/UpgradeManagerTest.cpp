// Upgrade tracks in a small scene with real money: prices, caps, purchases
// with their feedback and saves, the start-up announcements and the income
// estimate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/BigMath.h"
#include "core/Number.h"
#include "core/SaveManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/UpgradeManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "support/LevelBuilder.h"
#include "support/RecordingAudio.h"
#include "support/RecordingVibrator.h"
#include "support/StoredKeys.h"

namespace stratum {
namespace {

namespace StoredKey = testing::StoredKey;

using Korvel::Currency::Currency;
using Korvel::Currency::CurrencyManager;

// Runs the upgrade tracks in a scene with real money. Saved levels go into the store, loading the
// scene makes the manager read them, and one frame lets everything start before a test buys, asks
// a price or reads the income estimate. This journal is shared: the sound and vibration recorders
// and some subscribers append to it, and the scene empties it after its first frame, so a test
// finds only what it set off. The levels and events of UpgradeManager are static, so scenes are
// built one after another and never overlap.
std::vector<std::string> trace;

using Trace = std::vector<std::string>;
using Levels = std::vector<std::pair<std::string_view, int>>;

// The example groups: group 0 as the designer's start, group 1 apart from it.
const std::vector<CoefficientGroup> kGroups = {
    {10, 20, 100, 30, 15, 50},
    {70, 110, 700, 170, 90, 310},
};

// One world per case: the class-wide levels reset when a World goes away.
class UpgradeScene {
public:
    // Stored levels must be in place before the scene loads, because that is when the manager
    // reads them. A test that needs another starting level therefore builds another scene.
    explicit UpgradeScene(const Levels& saved = {}, int moneyHeld = 1'000'000,
                          std::vector<CoefficientGroup> groups = kGroups) {
        // The layer above pays far more, so an estimate read from the wrong layer shows.
        level = testing::LevelBuilder("Upgrades").Caps(12, 4).Pays(10).Layer(1, 4, 8).Pays(999).Layer(1);

        for (const auto& [key, value] : saved) world.store().SetInt(std::string(key), value);
        // The groups are copied into the callbacks, but moneyHeld is captured by reference. It is
        // a constructor parameter, so the scene can only be loaded while this constructor runs.
        world.RegisterScene("Main", [&, groups = std::move(groups)](engine::SceneSteps& steps) {
            steps.Add([&, groups] {
                manager = &engine::GameObject::Create("Upgrades").AddComponent<UpgradeManager>();
                manager->coefficients = groups;
                // Asked anew on each call, so a test can change the level's caps or layers, or
                // take the level away through withLevel, after the scene has started.
                manager->currentLevel = [this] { return withLevel ? &level : nullptr; };
                money = &engine::GameObject::Create("Money").AddComponent<Currency>();
                money->startValue = Number(moneyHeld);
                engine::GameObject::Create("CurrencyManager").AddComponent<CurrencyManager>().money = money;
                engine::GameObject::Create("SaveManager").AddComponent<Korvel::Save::SaveManager>();
                engine::GameObject::Create("Audio").AddComponent<testing::RecordingAudio>().journal = &trace;
                engine::GameObject::Create("Vibrate").AddComponent<testing::RecordingVibrator>().journal =
                    &trace;
            });
        });
        world.LoadScene("Main");
        world.Step(1.0 / 60.0);
        // Drops whatever the first frame recorded; the tests compare the whole journal and would
        // trip over start-up entries.
        trace.clear();
    }

    std::optional<int> Saved(std::string_view key) { return world.store().GetInt(std::string(key)); }
    // Exact for the whole amounts compared here, since a float holds integers up to 16,777,216
    // without rounding.
    float Money() const { return money->CurrentValue().ToFloat(); }

    engine::World world;
    LevelData level;
    bool withLevel = true;
    // Both pointers refer to components of the scene and own nothing; they are set while the
    // constructor loads it.
    UpgradeManager* manager = nullptr;
    Currency* money = nullptr;
};

// What differs between the six tracks, for the tables below.
struct Track {
    const char* name;
    std::string_view key;
    // The accessors are static functions, so plain pointers are enough and no manager has to be
    // passed along.
    int (*level)();
    int32_t (*cost)();
    void (*buy)();
    engine::Event<int>& (*callback)();
    // Which cap of the level limits this track, applied as scene.level.*track.cap.
    int LevelData::*cap;
    // True for the worker count, which may reach its cap; the other tracks stop one below theirs.
    bool countsWorkers;
};

// The order matters. CostCase picks a track by its index, and the start-up test stores 1 plus the
// index as each track's level, so a moved row changes the expected values in both.
const Track kTracks[] = {
    {"profit", StoredKey::CurrentProfitLevel, &UpgradeManager::CurrentProfitLevel, &UpgradeManager::ProfitCost,
     &UpgradeManager::AddProfitLevel, &UpgradeManager::OnChangeProfitLevel, &LevelData::maxProfitLevel,
     false},
    {"speed", StoredKey::CurrentSpeedLevel, &UpgradeManager::CurrentSpeedLevel, &UpgradeManager::SpeedCost,
     &UpgradeManager::AddSpeedLevel, &UpgradeManager::OnChangeSpeedLevel, &LevelData::maxSpeedLevel, false},
    {"workers", StoredKey::CountWorkers, &UpgradeManager::CountWorkers, &UpgradeManager::DiggerCost,
     &UpgradeManager::AddDigger, &UpgradeManager::OnNewDigger, &LevelData::maxCountWorkers, true},
    {"damage", StoredKey::CurrentDamageLevel, &UpgradeManager::CurrentDamageLevel, &UpgradeManager::DamageCost,
     &UpgradeManager::AddDamageLevel, &UpgradeManager::OnChangeDamageLevel, &LevelData::maxDamageLevel,
     false},
    {"stamina", StoredKey::CurrentStaminaLevel, &UpgradeManager::CurrentStaminaLevel,
     &UpgradeManager::StaminaCost, &UpgradeManager::AddStaminaLevel, &UpgradeManager::OnChangeStaminaLevel,
     &LevelData::maxStaminaLevel, false},
    {"critical chance", StoredKey::CurrentCriticalChanceLevel, &UpgradeManager::CurrentCriticalChanceLevel,
     &UpgradeManager::CriticalChanceCost, &UpgradeManager::AddCriticalChanceLevel,
     &UpgradeManager::OnChangeCriticalChanceLevel, &LevelData::maxCriticalChanceLevel, false},
};

struct CostCase {
    int trackIndex;
    int level;
    int32_t cost;
};

TEST(UpgradeCostTest, PricesFollowTheCubeOfTheLevelWithTheGroupOfItsTen) {
    // The group is level / 10 and the cube is that of level + 1. Profit at level 4 costs 10 * 5^3
    // = 1,250, and at level 10 the second group gives 70 * 11^3 = 93,170. Workers use the cube of
    // the count itself, so none cost 0, 9 cost 100 * 729 = 72,900 and 10 cost 700 * 1,000.
    const CostCase cases[] = {
        {0, 0, 10},
        {0, 4, 1'250},
        {0, 9, 10'000},
        {0, 10, 70 * 1'331},
        {1, 9, 20'000},
        {1, 10, 110 * 1'331},
        {3, 9, 30'000},
        {3, 10, 170 * 1'331},
        {4, 9, 15'000},
        {4, 10, 90 * 1'331},
        {5, 9, 50'000},
        {5, 10, 310 * 1'331},
        {2, 0, 0},
        {2, 1, 100},
        {2, 2, 800},
        {2, 3, 2'700},
        {2, 9, 72'900},
        {2, 10, 700'000},
        // Past the last group the worker price keeps using it.
        {2, 25, 700 * 15'625},
    };
    for (const CostCase& c : cases) {
        const Track& track = kTracks[c.trackIndex];
        SCOPED_TRACE(std::string(track.name) + " at " + std::to_string(c.level));
        UpgradeScene scene({{track.key, c.level}});
        EXPECT_EQ(track.level(), c.level);
        EXPECT_EQ(track.cost(), c.cost);
    }
}

TEST(UpgradeCostTest, CostsWrapInThirtyTwoBitsAndAWrappedCostIsRefusedSilently) {
    // 2,000,000 * 11^3 = 2,662,000,000, one past the signed range by 514,516,353.
    std::vector<CoefficientGroup> groups = kGroups;
    // Level 10 is the first that reads group 1, so changing this group alone is enough.
    groups[1].profit = 2'000'000;
    UpgradeScene scene({{StoredKey::CurrentProfitLevel, 10}}, 1'000'000, groups);
    // As a signed value this is 2,662,000,000 - 4,294,967,296 = -1,632,967,296.
    EXPECT_EQ(UpgradeManager::ProfitCost(), static_cast<int32_t>(2'662'000'000u));
    EXPECT_LT(UpgradeManager::ProfitCost(), 0);
    UpgradeManager::AddProfitLevel();
    EXPECT_EQ(UpgradeManager::CurrentProfitLevel(), 10);
    // The empty journal tells this refusal from the other two, at the cap and for lack of money,
    // which both make a sound.
    EXPECT_EQ(trace, Trace{});
    EXPECT_EQ(scene.Money(), 1'000'000.0f);
}

TEST(UpgradePurchaseTest, APurchaseTakesTheCostRaisesAndSavesTheLevelThenCallsBackWithIt) {
    for (const Track& track : kTracks) {
        SCOPED_TRACE(track.name);
        UpgradeScene scene({{track.key, 2}}, 5'000);
        // Read before buying, since the cost rises with the level. At level 2 the dearest track is
        // critical chance at 50 * 27 = 1,350, so 5,000 pays for any of them.
        const int32_t cost = track.cost();
        ASSERT_GT(cost, 0);
        std::vector<int> arguments;
        track.callback().Subscribe([&](int level) {
            // The level is raised and saved before anyone hears of it.
            EXPECT_EQ(track.level(), level);
            EXPECT_EQ(scene.Saved(track.key), level);
            arguments.push_back(level);
        });
        // Writes to the same journal as the sound recorder, so the comparison below also fixes the
        // order: the spending sound first, then a single change of the money.
        scene.money->OnChanging().Subscribe([](Number) { trace.push_back("money changed"); });
        track.buy();
        EXPECT_EQ(track.level(), 3);
        EXPECT_EQ(arguments, std::vector<int>{3});
        EXPECT_EQ(scene.Money(), 5'000.0f - static_cast<float>(cost));
        EXPECT_EQ(trace, (Trace{"sound SpentMoney", "money changed"}));
    }
}

TEST(UpgradePurchaseTest, WithoutEnoughMoneyThePurchaseIsRefusedByTheCurrency) {
    for (const Track& track : kTracks) {
        SCOPED_TRACE(track.name);
        UpgradeScene scene({{track.key, 2}}, 1);
        int calls = 0;
        track.callback().Subscribe([&](int) { ++calls; });
        track.buy();
        EXPECT_EQ(track.level(), 2);
        EXPECT_EQ(calls, 0);
        // The value stored before the scene loaded is still there, so a refused purchase has not
        // saved a raised level.
        EXPECT_EQ(scene.Saved(track.key), 2);
        EXPECT_EQ(trace, (Trace{"sound NotEnoughMoney", "vibrate peek", "vibrate nope"}));
    }
}

TEST(UpgradePurchaseTest, AtTheCapThePurchaseIsRefusedBeforeAnyMoneyIsTaken) {
    for (const Track& track : kTracks) {
        SCOPED_TRACE(track.name);
        // Level tracks stop at cap - 1; the worker count at the cap itself.
        const int top = track.countsWorkers ? 4 : 11;
        {
            // Starting one below the top shows that the last step is still allowed before the next
            // one is refused.
            UpgradeScene scene({{track.key, top - 1}});
            track.buy();
            EXPECT_EQ(track.level(), top);
            trace.clear();
            const float held = scene.Money();
            // The money left would pay for this purchase, so only the cap can refuse it. For
            // critical chance, 1,000,000 - 412,610 leaves 587,390 against a cost of 50's successor
            // 310 * 1,728 = 535,680.
            track.buy();
            EXPECT_EQ(track.level(), top);
            EXPECT_EQ(trace, (Trace{"sound ActionNotPossible", "vibrate peek"}));
            EXPECT_EQ(scene.Money(), held);
            EXPECT_EQ(scene.Saved(track.key), top);
        }
        {
            // The caps are read from the level in force at each purchase.
            UpgradeScene scene({{track.key, top}});
            scene.level.*track.cap += 1;
            track.buy();
            EXPECT_EQ(track.level(), top + 1);
        }
        {
            // No level built: nothing can be raised.
            UpgradeScene scene;
            // Every track is at 0 here, so even the first worker, which costs nothing, is refused.
            scene.withLevel = false;
            track.buy();
            EXPECT_EQ(track.level(), 0);
            EXPECT_EQ(trace, (Trace{"sound ActionNotPossible", "vibrate peek"}));
            EXPECT_EQ(scene.Money(), 1'000'000.0f);
        }
    }
}

TEST(UpgradePurchaseTest, TheFirstWorkerIsFreeEvenWithNoMoney) {
    UpgradeScene scene({}, 0);
    std::vector<int> counts;
    UpgradeManager::OnNewDigger().Subscribe([&](int count) { counts.push_back(count); });
    // The price is 100 * 0^3 = 0, which an empty purse can pay. The second worker below costs 100
    // * 1^3 = 100 and is refused.
    UpgradeManager::AddDigger();
    EXPECT_EQ(UpgradeManager::CountWorkers(), 1);
    EXPECT_EQ(counts, std::vector<int>{1});
    EXPECT_EQ(scene.Saved(StoredKey::CountWorkers), 1);
    // A take of 0: no spending sound, but the money is saved.
    EXPECT_EQ(trace, Trace{});
    EXPECT_TRUE(scene.world.store().HasKey("MoneyMainPart"));
    UpgradeManager::AddDigger();
    EXPECT_EQ(UpgradeManager::CountWorkers(), 1);
    EXPECT_EQ(trace, (Trace{"sound NotEnoughMoney", "vibrate peek", "vibrate nope"}));
}

TEST(UpgradeStartTest, SavedLevelsLoadAtStartUpAndFiveAreAnnouncedOnTheFirstFrame) {
    engine::World world;
    // The stored levels run from 1 to 6 in table order, so a value loaded into the wrong track
    // would show.
    for (const Track& track : kTracks) world.store().SetInt(std::string(track.key), 1 + (&track - kTracks));
    Trace heard;
    world.RegisterScene("Main", [&](engine::SceneSteps& steps) {
        steps.Add([&] {
            engine::GameObject::Create("Upgrades").AddComponent<UpgradeManager>();
            engine::GameObject::Create("SaveManager").AddComponent<Korvel::Save::SaveManager>();
            // Subscribing while the scene is built is early enough: the levels are loaded by then
            // or soon after, but they are announced only on the first frame.
            for (const Track& track : kTracks)
                track.callback().Subscribe([&heard, &track](int level) {
                    heard.push_back(std::string(track.name) + " " + std::to_string(level));
                });
        });
    });
    world.LoadScene("Main");
    EXPECT_EQ(UpgradeManager::CurrentProfitLevel(), 1);
    EXPECT_EQ(UpgradeManager::CountWorkers(), 3);
    EXPECT_EQ(UpgradeManager::CurrentCriticalChanceLevel(), 6);
    EXPECT_EQ(heard, Trace{});
    world.Step(1.0 / 60.0);
    // The worker count was loaded as 3 but is not announced. A listener to OnNewDigger hears of
    // purchases only and has to read the starting count itself.
    EXPECT_EQ(heard, (Trace{"profit 1", "speed 2", "damage 4", "stamina 5", "critical chance 6"}));
}

TEST(UpgradeStartTest, ClassWideStateStartsCleanInEachWorld) {
    {
        UpgradeScene scene({{StoredKey::CurrentProfitLevel, 7}});
        // The subscriber does nothing; it is there so that the count of 0 below proves it was
        // dropped with its world.
        UpgradeManager::OnChangeProfitLevel().Subscribe([](int) {});
        EXPECT_EQ(UpgradeManager::CurrentProfitLevel(), 7);
    }
    engine::World world;
    EXPECT_EQ(UpgradeManager::CurrentProfitLevel(), 0);
    EXPECT_EQ(UpgradeManager::OnChangeProfitLevel().Count(), 0u);
}

struct DerivedCase {
    int level;
    float profitMultiplier;
    // A time, so a smaller value means a faster digger.
    float speed;
    int damage;
    int stamina;
};

TEST(UpgradeValueTest, DerivedValuesFollowTheirLevels) {
    // Each level adds 0.1 to the multiplier, 4 to the damage from 2, and 2 to the stamina from 35.
    // The time loses 0.023 a level: 1 - 43 * 0.023 = 0.011, while level 44 would give -0.012. Only
    // the time stops there. Some expected values are written as float expressions so that they
    // round as the formula does and can be compared exactly.
    const DerivedCase cases[] = {
        {0, 1.0f, 1.0f, 2, 35},
        {5, 1.5f, 0.885f, 22, 45},
        {10, 2.0f, 0.77f, 42, 55},
        // Up to 43 the formula's own value, however small; from 44 it would
        // give no positive time, and a stored level there keeps level 43's.
        {41, 5.1f, 41.0f * -0.023f + 1.0f, 166, 117},
        {42, 42.0f * 0.1f + 1.0f, 42.0f * -0.023f + 1.0f, 170, 119},
        {43, 43.0f * 0.1f + 1.0f, 43.0f * -0.023f + 1.0f, 174, 121},
        {44, 5.4f, 43.0f * -0.023f + 1.0f, 178, 123},
        {59, 6.9f, 43.0f * -0.023f + 1.0f, 238, 153},
    };
    for (const DerivedCase& c : cases) {
        SCOPED_TRACE(c.level);
        UpgradeScene scene({{StoredKey::CurrentProfitLevel, c.level},
                            {StoredKey::CurrentSpeedLevel, c.level},
                            {StoredKey::CurrentDamageLevel, c.level},
                            {StoredKey::CurrentStaminaLevel, c.level},
                            {StoredKey::CurrentCriticalChanceLevel, c.level}});
        EXPECT_EQ(UpgradeManager::ProfitMultiplier(), c.profitMultiplier);
        EXPECT_EQ(UpgradeManager::Speed(), c.speed);
        EXPECT_EQ(UpgradeManager::Damage(), c.damage);
        EXPECT_EQ(UpgradeManager::Stamina(), c.stamina);
        EXPECT_EQ(UpgradeManager::CriticalChance(), c.level);
    }
}

// No purchase may take money and change nothing: each speed level up to the
// track's end makes the diggers faster, and the time stays positive.
TEST(UpgradeValueTest, EverySpeedLevelUpToTheLastIsFasterThanTheOneBefore) {
    float before = 0.0f;
    // The last level is included. MaxSpeedLevel cannot go above 43 without failing here, because
    // level 44 repeats the time of level 43.
    for (int level = 0; level <= UpgradeManager::MaxSpeedLevel; ++level) {
        SCOPED_TRACE(level);
        UpgradeScene scene({{StoredKey::CurrentSpeedLevel, level}});
        const float speed = UpgradeManager::Speed();
        EXPECT_GT(speed, 0.0f);
        if (level > 0) {
            EXPECT_LT(speed, before);
        }
        before = speed;
    }
}

struct ProfitCase {
    const char* name;
    Levels levels;
    float profit;
    int minHealth;
    int maxHealth;
    float mainPart;
    int powerPart;
    float tolerance = 0.0f;  // 0: bit for bit
};

TEST(UpgradeValueTest, ProfitForSecondsEstimatesTheFirstLayersIncome) {
    // In the first case the average block has (4 + 8) / 2 = 6 health, which 2 damage breaks in 3
    // hits of time 1. Sixty seconds break 20 blocks at 10 each, which is 200. One hit per block
    // gives 60 * 10 = 600 in the third case.
    const ProfitCase cases[] = {
        {"all levels 0, one worker", {{StoredKey::CountWorkers, 1}}, 10.0f, 4, 8, 200.00002f, 0},
        {"every track raised",
         {{StoredKey::CurrentProfitLevel, 5},
          {StoredKey::CurrentSpeedLevel, 10},
          {StoredKey::CurrentDamageLevel, 2},
          {StoredKey::CurrentStaminaLevel, 3},
          {StoredKey::CurrentCriticalChanceLevel, 4},
          {StoredKey::CountWorkers, 3}},
         // Step by step in single precision the mantissa is 315.93509, 315.935
         // to three decimals; the first case pins the single-precision steps.
         25.0f,
         20,
         40,
         315.935f,
         1,
         1e-4f},
        // 6 health against 22 damage: one hit, not a division by zero.
        {"a block that falls to one hit",
         {{StoredKey::CurrentDamageLevel, 5}, {StoredKey::CountWorkers, 1}},
         10.0f,
         4,
         8,
         600.0f,
         0},
        {"no workers", {}, 10.0f, 4, 8, 0.0f, 0},
    };
    for (const ProfitCase& c : cases) {
        SCOPED_TRACE(c.name);
        UpgradeScene scene(c.levels);
        // Only the first layer is overwritten. The second keeps its pay of 999, so an estimate
        // that read it would be far off.
        scene.level.layers[0].profit = Number::Raw(c.profit, 0);
        scene.level.layers[0].minHealthBlock = c.minHealth;
        scene.level.layers[0].maxHealthBlock = c.maxHealth;
        const Number earned = UpgradeManager::GetProfitForSec(60);
        if (c.tolerance == 0.0f) {
            EXPECT_EQ(earned.mainPart, c.mainPart);
        } else {
            EXPECT_NEAR(earned.mainPart, c.mainPart, c.tolerance);
        }
        // The value is mainPart times ten to the powerPart: 315.935 with power 1 is about 3,159,
        // shown to the player as 3.2K.
        EXPECT_EQ(earned.powerPart, c.powerPart);
        EXPECT_TRUE(std::isfinite(earned.mainPart));
    }
}

TEST(UpgradeValueTest, TheExamplesReadAsThePlayerSeesThem) {
    {
        UpgradeScene scene({{StoredKey::CountWorkers, 1}});
        EXPECT_EQ(UpgradeManager::GetProfitForSec(60).ToString(), "200");
    }
    UpgradeScene scene({{StoredKey::CurrentProfitLevel, 5},
                        {StoredKey::CurrentSpeedLevel, 10},
                        {StoredKey::CurrentDamageLevel, 2},
                        {StoredKey::CurrentStaminaLevel, 3},
                        {StoredKey::CurrentCriticalChanceLevel, 4},
                        {StoredKey::CountWorkers, 3}});
    scene.level.layers[0] = LayerView{1, 20, 40, Number::Raw(25.0f, 0), {}};
    EXPECT_EQ(UpgradeManager::GetProfitForSec(60).ToString(), "3.2K");
    // Without a level there is no layer to estimate from, and the result is 0.
    scene.withLevel = false;
    EXPECT_EQ(UpgradeManager::GetProfitForSec(60).ToFloat(), 0.0f);
}

}  // namespace
}  // namespace stratum

namespace stratum {
namespace {

// Past the last group a price goes on in big numbers; inside the groups it is
// the 32-bit cost to the unit.
TEST(UpgradePriceTest, InsideTheGroupsThePriceIsTheCostPastThemItGoesOnInBigNumbers) {
    // The price functions are static but work from the coefficients set on the scene's manager, so
    // the scene has to stay alive even though it is hardly mentioned below.
    UpgradeScene scene;
    using M = int CoefficientGroup::*;
    // The worker coefficient is left out because its price takes the cube of the count, not of the
    // level plus one; it is checked at the end.
    const M members[] = {&CoefficientGroup::profit, &CoefficientGroup::speed, &CoefficientGroup::damage,
                         &CoefficientGroup::stamina, &CoefficientGroup::criticalChance};
    for (M member : members) {
        // Levels 0 to 19 are those the two groups cover, ten each.
        for (int level = 0; level < 20; ++level) {
            const int32_t cost = kGroups[static_cast<size_t>(level / 10)].*member * (level + 1) * (level + 1) *
                                 (level + 1);
            const Number price = UpgradeManager::LevelPrice(member, level);
            EXPECT_EQ(price, Number(cost)) << level;
            EXPECT_EQ(price.mainPart, Number(cost).mainPart) << level;
        }
        // The first level past the groups: the last group's coefficient x 6 x 21^3.
        const double last = kGroups[1].*member;
        // For profit this is 70 * 6 * 9,261 = 3,889,620, after 70 * 8,000 = 560,000 at level 19.
        const double first = BigMath::ToDouble(UpgradeManager::LevelPrice(member, 20));
        EXPECT_NEAR(first / (last * 6.0 * 21 * 21 * 21), 1.0, 1e-5);
        // Continuity at the boundary: the step is the groups' step and the cube's, nothing else.
        EXPECT_NEAR(first / (last * 20 * 20 * 20), 6.0 * std::pow(21.0 / 20.0, 3), 1e-4);
        // No wrap and no stall: every price is positive, normal and above the one before.
        Number before = UpgradeManager::LevelPrice(member, 0);
        for (int level = 1; level <= 10'000; ++level) {
            const Number price = UpgradeManager::LevelPrice(member, level);
            // An ASSERT, so a broken formula stops at the first bad level and does not report
            // thousands. Near level 10,000 the cube grows by only about 0.03 percent a level,
            // which the mantissa must still tell apart.
            ASSERT_GT(price, before) << level;
            ASSERT_GT(price.mainPart, 0.0f) << level;
            before = price;
        }
        for (int level : {200, 10'000}) {
            // Each full ten past the last group multiplies by 6 once more, counted by level / 10 -
            // 1. Logarithms are compared because the price at level 10,000 is near 10^791, beyond
            // what a double can hold.
            const double expected = std::log10(last) + (level / 10 - 1) * std::log10(6.0) + 3 * std::log10(level + 1.0);
            EXPECT_NEAR(BigMath::Log10(UpgradeManager::LevelPrice(member, level)), expected, 1e-4) << level;
        }
    }
    EXPECT_EQ(UpgradeManager::WorkerPrice(3), Number(100 * 27));
    // 700 * 6 * 15,625 = 65,625,000. The 32-bit DiggerCost at the same count has no factor of 6
    // and stays at 10,937,500.
    EXPECT_NEAR(BigMath::ToDouble(UpgradeManager::WorkerPrice(25)) / (700.0 * 6 * 25 * 25 * 25), 1.0, 1e-5);
}

TEST(UpgradePriceTest, APurchasePastTheGroupsTakesTheBigPrice) {
    UpgradeScene scene({{StoredKey::CurrentProfitLevel, 55}});
    // The scene's own cap lies far below level 55 and would refuse the purchase before any price
    // was asked.
    scene.level.maxProfitLevel = 70;
    const Number held = Number::Raw(500.0f, 12);
    scene.money->SetCurrentValue(held);
    const Number price = UpgradeManager::ProfitPrice();
    // Makes sure the case is past what the 32-bit cost can express: 70 * 6^4 * 56^3 is about 15.9
    // billion.
    ASSERT_GT(price, Number(std::numeric_limits<int32_t>::max()));
    UpgradeManager::AddProfitLevel();
    EXPECT_EQ(UpgradeManager::CurrentProfitLevel(), 56);
    EXPECT_EQ(scene.money->CurrentValue(), held - price);
    // Too little money for the next one: refused through the currency.
    scene.money->SetCurrentValue(Number(1000));
    UpgradeManager::AddProfitLevel();
    EXPECT_EQ(UpgradeManager::CurrentProfitLevel(), 56);
}

}  // namespace
}  // namespace stratum
