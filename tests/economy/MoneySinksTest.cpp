// The money sinks: prices that follow the income and grow with each purchase,
// counts that fall back slowly and survive a restart, and what a purchase
// sets off.
#include <gtest/gtest.h>

#include <cmath>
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

namespace stratum {
namespace {

using Korvel::Currency::Currency;
using Korvel::Currency::CurrencyManager;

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
    // One purchase less per reset period, never below none.
    EXPECT_FLOAT_EQ(MoneySinks::FallenBack(3.0f, 150.0, 300.0), 2.5f);
    EXPECT_FLOAT_EQ(MoneySinks::FallenBack(0.2f, 300.0, 300.0), 0.0f);
    EXPECT_FLOAT_EQ(MoneySinks::FallenBack(2.0f, -5.0, 300.0), 2.0f);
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

TEST(MoneySinksTest, APurchaseTakesThePriceSetsTheOfferOffAndRaisesTheNextPrice) {
    engine::World world;
    SinksScene scene(world);
    MoneySinks& sinks = *scene.sinks;
    using Offer = MoneySinks::Offer;
    // 20 s of income: GetProfitForSec(20) at one worker.
    const Number first = sinks.Price(Offer::Bombs);
    EXPECT_EQ(first, UpgradeManager::GetProfitForSec(20));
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
    EXPECT_NEAR(world.store().GetFloat("SinkBombsCount").value_or(-1.0f), 0.5f, 0.01f);
}

}  // namespace
}  // namespace stratum
