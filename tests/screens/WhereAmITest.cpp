// What the main screen says of the pit (its name and the working row counted
// from the top, or the endless level's stratum) and what each upgrade's next level gives,
// from the upgrade formulas.
#include <gtest/gtest.h>

#include <string>

#include "level/LevelData.h"
#include "screens/PitProgress.h"
#include "screens/UpgradeGain.h"
#include "support/LevelBuilder.h"

namespace stratum {
namespace {

TEST(WhereAmITest, ThePitIsNamedWithItsRowOrStratumFromTheTop) {
    const LevelData level = testing::LevelBuilder("CrystalCaves").Pays(10).Layer(4).Layer(5).Layer(3);
    ASSERT_EQ(level.TotalHeight(), 12);
    const struct {
        int stratum;
        int row;
        const char* shown;
    } cases[] = {
        {0, 11, "Crystal Caves \u00b7 row 1 of 12"},
        {0, 5, "Crystal Caves \u00b7 row 7 of 12"},
        {0, 0, "Crystal Caves \u00b7 row 12 of 12"},
        {1, 11, "Crystal Caves \u00b7 stratum 1"},
        {12, 0, "Crystal Caves \u00b7 stratum 12"},
    };
    for (const auto& c : cases) EXPECT_EQ(PitProgress::Describe(level, c.stratum, c.row), c.shown) << c.row;
    EXPECT_EQ(PitProgress::DisplayName("TheDeep"), "The Deep");
    EXPECT_EQ(PitProgress::DisplayName("Meadow"), "Meadow");
}

TEST(WhereAmITest, EachUpgradeSaysWhatItsNextLevelGives) {
    EXPECT_EQ(UpgradeGain::Profit(0), "+10 % profit");
    EXPECT_EQ(UpgradeGain::Profit(9), "+10 % profit");
    EXPECT_EQ(UpgradeGain::Speed(0), "1.00 s \u2192 0.98 s");
    EXPECT_EQ(UpgradeGain::Speed(10), "0.77 s \u2192 0.75 s");
    EXPECT_EQ(UpgradeGain::Workers(3), "3 \u2192 4 diggers");
    EXPECT_EQ(UpgradeGain::Damage(0), "2 \u2192 6 a hit");
    EXPECT_EQ(UpgradeGain::Stamina(2), "39 \u2192 41 blocks");
    EXPECT_EQ(UpgradeGain::CriticalChance(4), "4 % \u2192 5 %");
}

}  // namespace
}  // namespace stratum
