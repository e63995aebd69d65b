// A save written by the build before the long game (no stratum, sinks,
// wall clock or fresh start keys) plays on where it was: the endless level,
// every track, the balances, experience and bonuses as they were, no
// lasting multiplier and no welcome-back offer; and the keys it had keep
// their values and types once the game has run and quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenScene.h"
#include "economy/AwayEarnings.h"
#include "economy/ExpirienceManager.h"
#include "economy/FreshStart.h"
#include "support/StoredKeys.h"

namespace stratum::test {
namespace {

namespace Key = testing::StoredKey;

class OldSaveTest : public ScreenScene {
protected:
    static std::string Prefixed(std::string_view key) { return "Stratum" + std::string(key); }
};

TEST_F(OldSaveTest, ASaveFromBeforeTheLongGameKeepsItsProgress) {
    // Floats as that build wrote them: the two balances and a queued bonus.
    store = [](engine::World& w) {
        w.store().SetFloat(Prefixed(Key::MoneyMainPart), 250.0f);  // 2.5M
        w.store().SetInt(Prefixed(Key::MoneyPowerPart), 4);
        w.store().SetFloat(Prefixed(Key::CrystalMainPart), 42.0f);
        w.store().SetInt(Prefixed(Key::CrystalPowerPart), 0);
        w.store().SetInt(Prefixed(std::string(Key::BonusSpeed) + "NumberBonusElements"), 1);
        w.store().SetFloat(Prefixed(std::string(Key::BonusSpeed) + "0Value"), 2.0f);
        w.store().SetFloat(Prefixed(std::string(Key::BonusSpeed) + "0Timer"), 30.0f);
    };
    const std::vector<std::pair<std::string, int>> saved{
        {std::string(Key::IndexCurrentLevel), -1},       {std::string(Key::IndexLastStoryLevel), 1},
        {std::string(Key::CurrentProfitLevel), 7},       {std::string(Key::CurrentSpeedLevel), 4},
        {std::string(Key::CountWorkers), 3},             {std::string(Key::CurrentDamageLevel), 2},
        {std::string(Key::CurrentStaminaLevel), 1},      {std::string(Key::CurrentCriticalChanceLevel), 6},
        {std::string(Key::ExpirienceLevel), 3},          {std::string(Key::CurrentExpirience), 5},
        {std::string(Key::Sound), 0},
    };
    Boot(saved);

    EXPECT_EQ(generator->CurrentLevel()->name, "Endless");
    EXPECT_EQ(generator->Stratum(), 1) << "the endless level as that build played it";
    EXPECT_EQ(UpgradeManager::CurrentProfitLevel(), 7);
    EXPECT_EQ(UpgradeManager::CurrentSpeedLevel(), 4);
    EXPECT_EQ(UpgradeManager::CountWorkers(), 3);
    EXPECT_EQ(UpgradeManager::CurrentDamageLevel(), 2);
    EXPECT_EQ(UpgradeManager::CurrentStaminaLevel(), 1);
    EXPECT_EQ(UpgradeManager::CurrentCriticalChanceLevel(), 6);
    EXPECT_FLOAT_EQ(UpgradeManager::ProfitMultiplier(), 1.7f) << "no lasting multiplier";
    EXPECT_EQ(crystal->CurrentValue(), Number(42));
    EXPECT_GE(money->CurrentValue(), Number(2'500'000));
    auto* experience = engine::FindObjectOfType<ExpirienceManager>();
    ASSERT_NE(experience, nullptr);
    EXPECT_EQ(experience->Level(), 3);
    EXPECT_EQ(bonuses->bonusSpeed.Value(), 2.0f);
    auto* fresh = engine::FindObjectOfType<FreshStart>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Count(), 0);
    EXPECT_EQ(fresh->Multiplier(), 1.0f);
    // No saved clock: no time away to pay, and no window over the game.
    auto* away = engine::FindObjectOfType<AwayEarnings>();
    ASSERT_NE(away, nullptr);
    EXPECT_FALSE(away->Pending() > Number(0));
    EXPECT_TRUE(manager->Windows().empty());

    // After play and a quit the old keys hold what they held, as the same types.
    world->ApplicationQuit();
    for (const auto& [key, value] : saved) {
        if (key == Key::CurrentExpirience) continue;  // blocks may have been dug meanwhile
        EXPECT_EQ(world->store().GetInt(Prefixed(key)), value) << key;
    }
    EXPECT_TRUE(world->store().GetFloat(Prefixed(Key::MoneyMainPart)).has_value());
    EXPECT_TRUE(world->store().GetInt(Prefixed(Key::MoneyPowerPart)).has_value());
    EXPECT_EQ(world->store().GetFloat(Prefixed(Key::CrystalMainPart)), 42.0f);
}

}  // namespace
}  // namespace stratum::test
