// The upgrade tracks as the purchase rules see them: a track stops one below
// its cap, the workers at it, and nothing can be bought without a level.
#include "run/GameState.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "level/LevelData.h"

namespace stratum {
namespace {

TEST(GameStateTest, TracksReachTheirCapsAsThePurchaseRuleDoes) {
    engine::World world;
    LevelData level;
    level.maxProfitLevel = 1;   // level 0 is already the last
    level.maxSpeedLevel = 2;    // one purchase left
    level.maxCountWorkers = 1;  // the first worker still to buy
    level.maxDamageLevel = 0;
    level.maxStaminaLevel = 5;
    level.maxCriticalChanceLevel = 1;
    const std::vector<GameState::Track> tracks = GameState::Upgrades(&level);
    ASSERT_EQ(tracks.size(), 6u);
    struct Expected {
        std::string_view name;
        int cap;
        bool atCap;
    };
    const Expected expected[] = {{"profit", 1, true}, {"speed", 2, false},   {"workers", 1, false},
                                 {"damage", 0, true}, {"stamina", 5, false}, {"criticalChance", 1, true}};
    for (size_t i = 0; i < tracks.size(); ++i) {
        EXPECT_EQ(tracks[i].name, expected[i].name);
        EXPECT_EQ(tracks[i].level, 0) << tracks[i].name;
        EXPECT_EQ(tracks[i].cap, expected[i].cap) << tracks[i].name;
        EXPECT_EQ(tracks[i].atCap, expected[i].atCap) << tracks[i].name;
    }
    for (const GameState::Track& track : GameState::Upgrades(static_cast<const LevelData*>(nullptr)))
        EXPECT_TRUE(track.atCap) << track.name << ": no level, no purchase";
}

}  // namespace
}  // namespace stratum
