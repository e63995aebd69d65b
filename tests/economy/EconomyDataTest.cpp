// The economy's designer data: the shipped values, the field checks, and the
// check that no reachable upgrade cost wraps past 32 bits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "economy/EconomyData.h"
#include "level/LevelDataLoader.h"
#include "support/LevelBuilder.h"
#include "support/TestAssets.h"

namespace stratum {
namespace {

using testing::LevelBuilder;

std::filesystem::path AssetsFolder() {
    return testing::ShippedAssetsDir();
}

// Both arguments are taken by value and moved into the set, so a test can pass builders' results
// directly. An empty story list is allowed, which leaves the endless level as the only one to
// check.
LevelSet Levels(std::vector<LevelData> story, LevelData endless) {
    LevelSet set;
    set.levels = std::move(story);
    set.endlessLevel = std::move(endless);
    return set;
}

// The second group is six times the first, so a value read from the wrong group shows. Money has
// no animation block and crystal gives only part of one, which lets a test tell defaults from
// parsed values. The bad-field cases search this text literally, so even a change of spacing here
// can stop them from matching.
constexpr const char* kValid = R"({
  "economy": {
    "money": {"startValue": {"mainPart": 0, "powerPart": 0}},
    "crystal": {"startValue": {"mainPart": 10, "powerPart": 0},
                "animation": {"countSpawnedIcons": 6, "finishScale": 1.4, "deviationTime": 0.05}},
    "coefficients": [
      {"profit": 10, "speed": 20, "digger": 100, "damage": 30, "stamina": 15, "criticalChance": 50},
      {"profit": 60, "speed": 120, "digger": 600, "damage": 180, "stamina": 90, "criticalChance": 300}
    ]
  }
})";

TEST(EconomyDataTest, TheShippedDataPassesItsChecksWithTheDesignersStartValues) {
    const std::filesystem::path assets = AssetsFolder();
    EXPECT_EQ(EconomyData::Validate(assets), std::nullopt);
    const auto levels = LevelDataLoader::LoadLevelSet(assets);
    // Loading the economy needs the level set, so a failed level load ends the test before Value()
    // is read.
    ASSERT_TRUE(levels.Ok()) << levels.Error().Message();
    const auto economy = EconomyData::Load(LevelDataLoader::GameFilePath(assets), levels.Value());
    ASSERT_TRUE(economy.Ok()) << economy.Error().Message();
    const EconomyData& data = economy.Value();
    EXPECT_EQ(data.money.startValue.mainPart, 0.0f);
    EXPECT_EQ(data.crystal.startValue.mainPart, 10.0f);
    EXPECT_EQ(data.crystal.startValue.powerPart, 0);
    // Calling front() on an empty vector is undefined, hence the fatal assertion first.
    ASSERT_FALSE(data.coefficients.empty());
    const CoefficientGroup& first = data.coefficients.front();
    EXPECT_EQ(first.profit, 10);
    EXPECT_EQ(first.speed, 20);
    EXPECT_EQ(first.digger, 10);  // tuned with the simulator: level 1 in 5-15 minutes
    EXPECT_EQ(first.damage, 30);
    EXPECT_EQ(first.stamina, 15);
    EXPECT_EQ(first.criticalChance, 50);
}

TEST(EconomyDataTest, ReadsEveryFieldAndKeepsDefaultsForTheAnimationsLeftOut) {
    // A cap of 20 reaches level 19, and 19 / 10 = 1 picks the second group; 19 workers land there
    // too. One more of either would need a third group, which the text lacks.
    const auto parsed =
        EconomyData::Parse(kValid, "game.json",
                           Levels({LevelBuilder("Meadow").Caps(20, 19)}, LevelBuilder("Deep").Caps(20, 19)));
    ASSERT_TRUE(parsed.Ok()) << parsed.Error().Message();
    const EconomyData& data = parsed.Value();
    EXPECT_EQ(data.crystal.startValue.mainPart, 10.0f);
    EXPECT_EQ(data.crystal.animation.countSpawnedIcons, 6);
    EXPECT_EQ(data.crystal.animation.finishScale, 1.4f);
    EXPECT_EQ(data.crystal.animation.deviationTime, 0.05f);
    // The crystal block names three animation fields but not this one, so a partly filled block
    // still gets defaults for the rest.
    EXPECT_EQ(data.crystal.animation.flyTime, 0.5f);
    EXPECT_EQ(data.money.animation.countSpawnedIcons, 10);
    EXPECT_EQ(data.money.animation.timeBetweenSpawn, 0.1f);
    ASSERT_EQ(data.coefficients.size(), 2u);
    EXPECT_EQ(data.coefficients[1].criticalChance, 300);
}

struct BadField {
    const char* name;
    // Text to look for in the valid JSON; its first occurrence is replaced by the next member.
    std::string from;
    std::string to;
    std::string field;
};

TEST(EconomyDataTest, BadFieldsAreRefusedNamingTheField) {
    // Each case makes one edit to the valid text, so the reported field can come only from that
    // edit. The deviation of 0.7 is set against the default flyTime of 0.5, as the text gives
    // none. The last case removes both groups and leaves an empty array.
    const BadField cases[] = {
        {"a misspelt key", R"("coefficients")", R"("coeficients")", "economy.coeficients"},
        {"a missing start value", R"("money": {"startValue": {"mainPart": 0, "powerPart": 0}})",
         R"("money": {})", "economy.money.startValue"},
        {"a negative amount", R"("mainPart": 10,)", R"("mainPart": -1,)",
         "economy.crystal.startValue.mainPart"},
        {"a negative coefficient", R"("stamina": 90)", R"("stamina": -90)",
         "economy.coefficients[1].stamina"},
        {"a deviation longer than the move", R"("deviationTime": 0.05)", R"("deviationTime": 0.7)",
         "economy.crystal.animation.deviationTime"},
        {"no groups",
         R"({"profit": 10, "speed": 20, "digger": 100, "damage": 30, "stamina": 15, "criticalChance": 50},
      {"profit": 60, "speed": 120, "digger": 600, "damage": 180, "stamina": 90, "criticalChance": 300})",
         "", "economy.coefficients"},
    };
    // Caps of 5 stay inside the first group, so the levels themselves give no reason for a
    // refusal.
    const LevelSet levels = Levels({}, LevelBuilder("Deep").Caps(5, 5));
    for (const BadField& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = kValid;
        const size_t at = text.find(c.from);
        // Without a match the text would stay valid, and the case would fail for a misleading
        // reason.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        const auto parsed = EconomyData::Parse(text, "game.json", levels);
        ASSERT_FALSE(parsed.Ok());
        EXPECT_EQ(parsed.Error().file, "game.json");
        EXPECT_EQ(parsed.Error().field, c.field) << parsed.Error().Message();
    }
}

struct CostCheckCase {
    const char* name;
    int cap;
    int workers;
    std::optional<std::string> field;  // nothing: accepted
    // A part of the expected rule text; not looked at when the case is accepted.
    std::string says;
};

TEST(EconomyDataTest, GroupsWhoseReachableCostWouldWrapAreRefusedNamingGroupAndLevel) {
    // Speed in group 1: 2,000,000 * 11^3 passes the limit at level 10 already.
    // Workers in group 2: 3,000,000 * 20^3 passes it at a count of 20.
    std::vector<CoefficientGroup> groups = {
        {10, 20, 100, 30, 15, 50},
        {60, 2'000'000, 600, 180, 90, 300},
        {360, 720, 3'000'000, 1080, 540, 1800},
    };
    // A cap of 11 reaches level 10, where 2,000,000 x 1331 = 2,662,000,000 is above 2,147,483,647.
    // The last case reaches that same level 10 on its way to 30, yet expects the missing group to
    // be reported, so that check has to win over the cost check.
    const CostCheckCase cases[] = {
        {"levels 0 to 9 only", 10, 19, std::nullopt, ""},
        {"level 10 reachable", 11, 19, "economy.coefficients[1].speed", "speed level 10"},
        {"twenty workers reachable", 10, 20, "economy.coefficients[2].digger", "digger worker count 20"},
        {"a level with no group", 31, 5, "economy.coefficients", "reaches level 30, which group 3 prices"},
    };
    for (const CostCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The tested caps are tried once on a story level and once on the endless level, since
        // either can make a cost reachable.
        for (bool inEndless : {false, true}) {
            // Its levels 0 to 9 and 5 workers use only the cheap first group, so an error must
            // name the other level.
            const LevelData safe = LevelBuilder("Meadow").Caps(10, 5);
            const LevelData tested = LevelBuilder("Canyon").Caps(c.cap, c.workers);
            const LevelSet set = inEndless ? Levels({safe}, tested) : Levels({tested, safe}, safe);
            const auto error = EconomyData::CheckCosts(groups, set, "game.json");
            if (!c.field) {
                EXPECT_EQ(error, std::nullopt);
                // An accepted case has no error to dereference below.
                continue;
            }
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->field, *c.field);
            EXPECT_NE(error->rule.find(c.says), std::string::npos) << error->rule;
            EXPECT_NE(error->rule.find("Canyon"), std::string::npos) << error->rule;
        }
    }
}

TEST(EconomyDataTest, TheLimitItselfIsStillACost) {
    // 9942 * 60^3 = 2,147,472,000 fits; 9943 * 60^3 does not.
    std::vector<CoefficientGroup> groups(6, CoefficientGroup{1, 1, 1, 1, 1, 1});
    // A cap of 60 ends at level 59, priced by group 59 / 10 = 5 with the factor 60 cubed =
    // 216,000. The other coefficients are 1, so profit alone decides the result.
    groups[5].profit = 9942;
    EXPECT_EQ(EconomyData::CheckCosts(groups, Levels({}, LevelBuilder("Deep").Caps(60, 5)), "g"),
              std::nullopt);
    // 9943 x 216,000 = 2,147,688,000, just above the largest signed 32-bit value, 2,147,483,647.
    groups[5].profit = 9943;
    const auto error = EconomyData::CheckCosts(groups, Levels({}, LevelBuilder("Deep").Caps(60, 5)), "g");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->field, "economy.coefficients[5].profit");
    EXPECT_NE(error->rule.find("level 59"), std::string::npos) << error->rule;
}

}  // namespace
}  // namespace stratum
