// The money sinks: prices that follow the income and grow with each purchase,
// counts that fall back slowly and survive a restart, and what a purchase
// sets off.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "core/BigMath.h"
#include "core/SaveManager.h"
#include "economy/BonusesManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/LongGameData.h"
#include "economy/MoneySinks.h"
#include "economy/UpgradeManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "support/StoredKeys.h"

namespace stratum {
namespace {

using Korvel::Currency::Currency;
using Korvel::Currency::CurrencyManager;
namespace Key = testing::StoredKey;

TEST(MoneySinksPriceTest, ThePriceIsTheIncomeTimesTheGrowthToTheRecentPurchases) {
    const Number income = Number::Raw(250.0f, 6);  // 250M
    struct Case {
        float count;
        double factor;
    };
    for (const Case& c : {Case{0.0f, 1.0}, Case{1.0f, 1.5}, Case{2.0f, 2.25}, Case{0.5f, std::sqrt(1.5)},
                          Case{40.0f, std::pow(1.5, 40)}}) {
        const Number price = MoneySinks::PriceFor(income, 1.5f, c.count);
        EXPECT_NEAR(BigMath::ToDouble(price) / (250e6 * c.factor), 1.0, 1e-5) << c.count;
    }
    // Without income (no worker yet) a sink still costs something.
    EXPECT_EQ(MoneySinks::PriceFor(Number(), 1.5f, 0.0f), Number(1));
    // The income average: a steady pay settles on its rate, a lump fades.
    struct Step {
        Number rate, earned;
        double seconds;
        double expected;
    };
    for (const Step& c : {Step{Number(), Number(60), 1.0, 1.0}, Step{Number(100), Number(), 60.0, 100 / std::exp(1.0)},
                          Step{Number(100), Number(100 * 60), 60.0, 100 / std::exp(1.0) + 100},
                          Step{Number::Raw(500.0f, 30), Number(), -1.0, 5e32}}) {
        const double got = BigMath::ToDouble(MoneySinks::Averaged(c.rate, c.earned, c.seconds, 60.0));
        EXPECT_NEAR(got / c.expected, 1.0, 1e-4) << c.seconds;
    }
    // One purchase less per reset period, never below none.
    EXPECT_FLOAT_EQ(MoneySinks::FallenBack(3.0f, 150.0, 300.0), 2.5f);
    EXPECT_FLOAT_EQ(MoneySinks::FallenBack(0.2f, 300.0, 300.0), 0.0f);
    EXPECT_FLOAT_EQ(MoneySinks::FallenBack(2.0f, -5.0, 300.0), 2.0f);
}

// Where money stands, worked out the plain way: every price, then the comparisons.
MoneySinks::Standing PlainStanding(const SinksData& data, const Number& income, const std::array<float, 4>& counts,
                                   double held, double richFactor) {
    const SinkOffer* offers[] = {&data.bombs, &data.storm, &data.speed, &data.damage};
    MoneySinks::Standing standing;
    for (size_t i = 0; i < 4; ++i) {
        const double price = BigMath::ToDouble(
            MoneySinks::PriceFor(income * static_cast<float>(offers[i]->incomeSeconds), data.priceGrowth, counts[i]));
        standing.reached |= held >= price;
        standing.rich |= held > richFactor * price;
        standing.finite |= std::isfinite(price);
    }
    return standing;
}

TEST(MoneySinksPriceTest, TheStandingAgainstThePricesIsThePlainComparison) {
    std::mt19937 random(25);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int decidedNear = 0;
    for (int round = 0; round < 200000; ++round) {
        SinksData data;
        data.priceGrowth = pick(3) == 0 ? 1.5f : static_cast<float>(uniform(1.0, 3.0));
        for (SinkOffer* offer : {&data.bombs, &data.storm, &data.speed, &data.damage})
            offer->incomeSeconds = pick(10) == 0 ? 0 : 1 + pick(120);
        Number income;
        switch (pick(5)) {
            case 0: income = Number(); break;
            case 1: income = Number(static_cast<float>(uniform(0.0, 1000.0)), 0); break;
            case 2: income = Number(static_cast<float>(uniform(100.0, 1000.0)), 290 + pick(20)); break;
            case 3: income = Number(static_cast<float>(uniform(1e-40, 1e-3)), 0); break;
            default: income = Number(static_cast<float>(uniform(100.0, 1000.0)), pick(40)); break;
        }
        std::array<float, 4> counts{};
        for (float& count : counts) count = pick(4) == 0 ? 0.0f : static_cast<float>(uniform(0.0, 25.0));
        // Money at, just around or far from one offer's price or a hundred times it.
        const SinkOffer* offers[] = {&data.bombs, &data.storm, &data.speed, &data.damage};
        const size_t at = static_cast<size_t>(pick(4));
        const double price = BigMath::ToDouble(MoneySinks::PriceFor(
            income * static_cast<float>(offers[at]->incomeSeconds), data.priceGrowth, counts[at]));
        double held = price * (pick(2) == 0 ? 1.0 : 100.0);
        switch (pick(6)) {
            case 0: break;
            case 1: held = std::nextafter(held, pick(2) == 0 ? 0.0 : HUGE_VAL); break;
            case 2: held *= 1.0 + uniform(-1e-5, 1e-5); break;
            case 3: held *= std::pow(10.0, uniform(-3.0, 3.0)); break;
            case 4: held = pick(2) == 0 ? 0.0 : std::pow(10.0, uniform(-5.0, 320.0)); break;
            default: held *= 1.0 + uniform(-1e-2, 1e-2); break;
        }
        const MoneySinks::Standing plain = PlainStanding(data, income, counts, held, 100.0);
        const MoneySinks::Standing quick = MoneySinks::StandingFor(data, income, counts, held, 100.0);
        ASSERT_EQ(quick, plain) << "round " << round << ", held " << held << ", price " << price;
        if (std::abs(held / price - 1.0) < 1e-5) ++decidedNear;
    }
    EXPECT_GT(decidedNear, 10000);  // the cases right at a price were asked
}

TEST(MoneySinksDataTest, TheSectionIsReadAndABadValueNamed) {
    const auto good = LongGameData::Parse(R"({"sinks": {"priceGrowth": 2, "resetSeconds": 60,
        "bombs": {"incomeSeconds": 10, "count": 5}, "storm": {"incomeSeconds": 11, "seconds": 12},
        "speed": {"incomeSeconds": 13, "value": 3, "seconds": 14},
        "damage": {"incomeSeconds": 15, "value": 4, "seconds": 16}}})",
                                          "game.json");
    ASSERT_TRUE(good);
    EXPECT_FLOAT_EQ(good.Value().sinks.priceGrowth, 2.0f);
    EXPECT_EQ(good.Value().sinks.bombs.count, 5);
    EXPECT_EQ(good.Value().sinks.damage.seconds, 16);
    EXPECT_TRUE(LongGameData::Parse("{}", "game.json"));  // the defaults hold without the section
    const auto bad = LongGameData::Parse(R"({"sinks": {"priceGrowth": 0.5, "resetSeconds": 60,
        "bombs": {"incomeSeconds": 10, "count": 5}, "storm": {"incomeSeconds": 11, "seconds": 12},
        "speed": {"incomeSeconds": 13, "value": 3, "seconds": 14},
        "damage": {"incomeSeconds": 15, "value": 4, "seconds": 16}}})",
                                         "game.json");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.Error().field, "sinks.priceGrowth");
}

// Money, upgrades with one worker on a small level, the bonuses and the sinks.
class SinksScene {
public:
    explicit SinksScene(engine::World& world) {
        level.maxCountWorkers = 5;
        LayerView layer;
        layer.minHealthBlock = 4;
        layer.maxHealthBlock = 8;
        layer.profit = Number::Raw(10.0f, 0);
        level.layers.push_back(layer);
        world.RegisterScene("Main", [this](engine::SceneSteps& steps) {
            steps.Add([this] {
                engine::GameObject::Create("SaveManager").AddComponent<Korvel::Save::SaveManager>();
                auto& upgrades = engine::GameObject::Create("Upgrades").AddComponent<UpgradeManager>();
                upgrades.coefficients = {{10, 20, 100, 30, 15, 50}};
                upgrades.currentLevel = [this] { return &level; };
                money = &engine::GameObject::Create("Money").AddComponent<Currency>();
                money->startValue = Number(1'000'000);
                engine::GameObject::Create("CurrencyManager").AddComponent<CurrencyManager>().money = money;
                bonuses = &engine::GameObject::Create("Bonuses").AddComponent<BonusesManager>();
                sinks = &engine::GameObject::Create("Sinks").AddComponent<MoneySinks>();
                sinks->setOffBombs = [this](int count) { bombs += count; };
            });
        });
        world.store().SetInt("CountWorkers", 1);
        world.LoadScene("Main");
        world.Step(1.0 / 60.0);
    }
    LevelData level;
    Currency* money = nullptr;
    BonusesManager* bonuses = nullptr;
    MoneySinks* sinks = nullptr;
    int bombs = 0;
};

// Pays `perSecond` into the money every frame for `seconds` of real time.
void Earn(engine::World& world, Currency& money, int perSecond, int seconds) {
    for (int i = 0; i < 60 * seconds; ++i) {
        money.AddWithoutAnimation(Number(perSecond / 60));
        world.Step(1.0 / 60.0);
    }
}

TEST(MoneySinksTest, PricesFollowTheMoneyEarnedNotTheDiggersEstimate) {
    engine::World world;
    SinksScene scene(world);
    MoneySinks& sinks = *scene.sinks;
    using Offer = MoneySinks::Offer;
    // Nothing earned yet: a sink still costs something.
    EXPECT_EQ(sinks.Price(Offer::Bombs), Number(1));
    // 6,000 a second for ten minutes: the average settles on it, whatever
    // the diggers' estimate says, and spending is not counted as earning.
    Earn(world, *scene.money, 6000, 600);
    scene.money->SetCurrentValue(Number(5));
    world.Step(1.0 / 60.0);
    EXPECT_NEAR(BigMath::ToDouble(sinks.Income()), 6000.0, 6.0);
    EXPECT_NEAR(BigMath::ToDouble(sinks.Price(Offer::Bombs)), 20 * 6000.0, 20 * 6.0);
    EXPECT_NEAR(BigMath::ToDouble(sinks.Price(Offer::Speed)), 45 * 6000.0, 45 * 6.0);
    EXPECT_NE(sinks.Price(Offer::Bombs), UpgradeManager::GetProfitForSec(20));
    // With the pay stopped the price falls back within minutes.
    for (int i = 0; i < 60 * 120; ++i) world.Step(1.0 / 60.0);
    EXPECT_NEAR(BigMath::ToDouble(sinks.Income()), 6000.0 / std::exp(2.0), 6.0);
    // Saved on pause and read back by the next start.
    world.ApplicationPause(true);
    const float main = world.store().GetFloat(Key::SinkIncomeMainPart).value_or(-1.0f);
    const int power = world.store().GetInt(Key::SinkIncomePowerPart).value_or(-1);
    EXPECT_NEAR(main * std::pow(10.0, power), BigMath::ToDouble(sinks.Income()), 1.0);
    // A fresh start measures the new run from nothing.
    sinks.ResetCounts();
    EXPECT_EQ(sinks.Price(Offer::Bombs), Number(1));
    world.Step(1.0 / 60.0);
    EXPECT_EQ(sinks.Income(), Number());
}

TEST(MoneySinksTest, ASavedIncomeIsReadBackAndADamagedOneIgnored) {
    struct Case {
        float main;
        int power;
        double expected;
    };
    for (const Case& c : {Case{250.0f, 3, 250e3}, Case{-5.0f, 2, 0.0}, Case{NAN, 1, 0.0}, Case{300.0f, -4, 0.0}}) {
        engine::World world;
        world.store().SetFloat(Key::SinkIncomeMainPart, c.main);
        world.store().SetInt(Key::SinkIncomePowerPart, c.power);
        SinksScene scene(world);
        EXPECT_NEAR(BigMath::ToDouble(scene.sinks->Income()), c.expected, c.expected * 1e-3 + 1e-9) << c.main;
    }
}

TEST(MoneySinksTest, APurchaseTakesThePriceSetsTheOfferOffAndRaisesTheNextPrice) {
    engine::World world;
    SinksScene scene(world);
    MoneySinks& sinks = *scene.sinks;
    using Offer = MoneySinks::Offer;
    Earn(world, *scene.money, 600, 300);
    // 20 s of what is earned.
    const Number first = sinks.Price(Offer::Bombs);
    EXPECT_EQ(first, sinks.Income() * 20.0f);
    const Number held = scene.money->CurrentValue();
    ASSERT_TRUE(sinks.Buy(Offer::Bombs));
    EXPECT_EQ(scene.money->CurrentValue(), held - first);
    EXPECT_EQ(scene.bombs, 20);
    EXPECT_NEAR(BigMath::ToDouble(sinks.Price(Offer::Bombs)) / BigMath::ToDouble(first), 1.5, 1e-4);
    // The other offers are priced on their own and grant their bonuses.
    EXPECT_EQ(sinks.Count(Offer::Storm), 0.0f);
    ASSERT_TRUE(sinks.Buy(Offer::Storm));
    ASSERT_TRUE(sinks.Buy(Offer::Speed));
    ASSERT_TRUE(sinks.Buy(Offer::Damage));
    EXPECT_EQ(scene.bonuses->bonusLightning.elements.size(), 1u);
    EXPECT_EQ(scene.bonuses->bonusSpeed.Value(), 2.0f);
    EXPECT_EQ(scene.bonuses->bonusDamage.Value(), 2.0f);
    // Too little money: refused, nothing set off, nothing counted.
    scene.money->SetCurrentValue(Number(0));
    EXPECT_FALSE(sinks.Buy(Offer::Bombs));
    EXPECT_EQ(scene.bombs, 20);
    EXPECT_EQ(sinks.Count(Offer::Bombs), 1.0f);
    // The count falls back in real time and is saved.
    for (int i = 0; i < 60 * 150; ++i) world.Step(1.0 / 60.0);
    EXPECT_NEAR(sinks.Count(Offer::Bombs), 0.5f, 0.01f);
    world.ApplicationPause(true);
    EXPECT_NEAR(world.store().GetFloat(Key::SinkBombsCount).value_or(-1.0f), 0.5f, 0.01f);
}

}  // namespace
}  // namespace stratum
