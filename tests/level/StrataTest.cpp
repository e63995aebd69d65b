// The endless level's strata: what each round is made of, and how the level
// generator goes one stratum deeper with each endless round and keeps it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/BigMath.h"
#include "level/LevelDataLoader.h"
#include "level/Strata.h"
#include "LevelWorldFixture.h"
#include "support/StoredKeys.h"

namespace stratum {
namespace {

using testing::LevelWorld;
using testing::LevelBuilder;
namespace StoredKey = testing::StoredKey;
using Korvel::Save::SaveManager;

// Follows strata from the JSON file to the running game. Growth and Endless build a level with
// known steps, and Strata::ForStratum is checked on it directly, as a calculation from the file's
// level and a stratum number. StrataWorld then lets the generator advance, save and restore that
// number through the saved keys, which must be set before the generator starts because its
// start-up builds the level. The last test feeds JSON text to the loader and checks the values
// read and the field named in each error.
StrataData Growth() {
    StrataData strata;
    strata.present = true;
    strata.healthGrowth = 1.5f;
    strata.profitGrowth = 2.0f;
    strata.profitCapStep = 2;
    strata.damageCapStep = 3;
    strata.staminaCapStep = 1;
    strata.criticalChanceCapStep = 20;
    // All the colours differ, within an entry and between the two, so a mixed-up field or a wrong
    // entry shows in the colour checks.
    strata.palette = {{{0.1f, 0.1f, 0.1f, 1}, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}},
                      {{0.3f, 0.3f, 0.3f, 1}, {0.4f, 0.4f, 0.4f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.25f, 0.25f, 0.25f, 1}}};
    return strata;
}

// Three layers from the bottom up, each for a different case: a health range with a large profit,
// equal health bounds, and no blocks at all. Pays applies to the layers added after it, so only
// the deepest one pays 500e3.
LevelData Endless() {
    LevelData level =
        LevelBuilder("Endless").Pays(500e3f).Layer(1, 100, 201).Pays(10.0f).Layer(1, 10, 10).Layer(1, 0, 0);
    level.maxProfitLevel = 60;
    level.maxSpeedLevel = 43;
    level.maxCountWorkers = 20;
    level.maxDamageLevel = 60;
    level.maxStaminaLevel = 60;
    level.maxCriticalChanceLevel = 60;
    level.strata = Growth();
    return level;
}

TEST(StrataTest, StratumOneIsTheFileAndEachDeeperOneGrowsByTheDesignersSteps) {
    const LevelData file = Endless();
    // Stratum numbers below 1 are treated as stratum 1, which has no growth steps.
    for (int s : {-3, 0, 1}) {
        const LevelData same = Strata::ForStratum(file, s);
        EXPECT_EQ(same.layers[0].minHealthBlock, 100);
        EXPECT_TRUE(same.layers[0].profit.Equals(&file.layers[0].profit));
        EXPECT_EQ(same.backgroundColor, file.backgroundColor);
        EXPECT_EQ(same.maxProfitLevel, 60);
    }
    // Stratum s is s - 1 steps below the file, so the numbers here come from two steps.
    const LevelData third = Strata::ForStratum(file, 3);
    EXPECT_EQ(third.name, "Endless");  // the save key stays
    EXPECT_EQ(third.layers[0].minHealthBlock, 225);  // 100 x 1.5^2
    EXPECT_EQ(third.layers[0].maxHealthBlock, 452);  // 201 x 1.5^2, rounded
    // 10 x 2.25 is 22.5, and both bounds must round the same way to 23, or a layer of fixed health
    // would turn into a range.
    EXPECT_EQ(third.layers[1].minHealthBlock, 23);   // equal bounds stay equal
    EXPECT_EQ(third.layers[1].maxHealthBlock, 23);
    EXPECT_EQ(third.layers[2].maxHealthBlock, 0);    // a layer without blocks stays so
    EXPECT_NEAR(BigMath::ToDouble(third.layers[0].profit), 500e3 * 4, 1.0);
    // Caps grow by adding, not multiplying: 60 + 2 x 2 for profit, 60 + 2 x 3 for damage, 60 + 2 x
    // 1 for stamina.
    EXPECT_EQ(third.maxProfitLevel, 64);
    EXPECT_EQ(third.maxDamageLevel, 66);
    EXPECT_EQ(third.maxStaminaLevel, 62);
    // 60 + 2 x 20. A third step would make 120, so the check for stratum 4 expects the cap
    // constant instead.
    EXPECT_EQ(third.maxCriticalChanceLevel, 100);
    EXPECT_EQ(third.maxSpeedLevel, 43);  // speed stays at its last positive level
    EXPECT_EQ(third.maxCountWorkers, 20);
    // Critical chance stops where every hit is critical.
    EXPECT_EQ(Strata::ForStratum(file, 4).maxCriticalChanceLevel, Strata::MaxCriticalChanceCap);
    // Colours: stratum 2 is the palette's first entry, the last goes on; the
    // deepest layer takes the bottom colour.
    const LevelData second = Strata::ForStratum(file, 2);
    EXPECT_EQ(second.backgroundColor, file.strata.palette[0].backgroundColor);
    EXPECT_EQ(second.layers[0].sideColor, file.strata.palette[0].bottomSideColor);
    EXPECT_EQ(second.layers[2].sideColor, file.strata.palette[0].topSideColor);
    // Stratum 3 already uses the second and last entry, and every deeper one stays on it instead
    // of reading past the end.
    EXPECT_EQ(Strata::ForStratum(file, 50).upColor, file.strata.palette[1].upColor);
    // Far down nothing wraps: health holds at its ceiling, profit is a big number.
    const LevelData deep = Strata::ForStratum(file, 10'000);
    // 1.5^9999 is about 10^1760, beyond even a double, so the health has to be limited before it
    // becomes an int.
    EXPECT_EQ(deep.layers[0].minHealthBlock, Strata::MaxHealth);
    EXPECT_GT(deep.layers[0].maxHealthBlock, 0);
    // Compared as logarithms, about 3015.7, because the profit itself does not fit a double.
    EXPECT_NEAR(BigMath::Log10(deep.layers[0].profit), std::log10(500e3) + 9999 * std::log10(2.0), 1e-3);
    // Without strata data every round is the file's.
    LevelData plain = file;
    plain.strata = {};
    EXPECT_EQ(Strata::ForStratum(plain, 7).layers[0].minHealthBlock, 100);
}

class StrataWorld : public LevelWorld {
protected:
    // Without an index the saved key is left alone, so a restart picks up the level that was
    // stored. With one, the key is written before Start, which reads it while building the level.
    LevelGenerator& StartWithEndless(std::optional<int> index = std::nullopt) {
        if (index) SaveManager::SetKey(StoredKey::IndexCurrentLevel, *index);
        return Start({2, 2}, {LevelBuilder("A").Layer(1, 1, 2), LevelBuilder("B").Layer(1, 1, 2)}, Endless());
    }
};

TEST_F(StrataWorld, EachEndlessRoundGoesOneStratumDeeperAndTheStratumIsKept) {
    // Index 1 is B, the last story level, so the next call to NextLevel enters the endless level.
    LevelGenerator& g = StartWithEndless(1);
    EXPECT_EQ(g.Stratum(), 0);  // a story level
    g.NextLevel();
    EXPECT_EQ(g.Stratum(), 1);
    // The fallback of 0 differs from the expected value, so a key that was never written fails
    // here.
    EXPECT_EQ(SaveManager::GetKey(StoredKey::Stratum, 0), 1);
    EXPECT_EQ(g.CurrentLevel()->maxProfitLevel, 60);
    g.NextLevel();
    g.NextLevel();
    EXPECT_EQ(g.Stratum(), 3);
    EXPECT_EQ(SaveManager::GetKey(StoredKey::Stratum, 0), 3);
    EXPECT_EQ(g.CurrentLevel()->maxProfitLevel, 64);
    EXPECT_EQ(g.CurrentLevel()->layers[0].minHealthBlock, 225);
    // Every block of the deeper round has the deeper health.
    const int h = g.MaxHealthCells().Get({0, 0, 0});
    // Health is drawn at random, so only its range can be checked. Cell 0, 0, 0 is in the deepest
    // layer, whose bounds are now 225 and 452, the upper one excluded.
    EXPECT_GE(h, 225);
    EXPECT_LT(h, 452);

    // A restart goes on in the same stratum.
    Boot(world->store().Entries());
    // Boot has destroyed the World that owned g, so only the new generator may be used from here
    // on.
    LevelGenerator& again = StartWithEndless();
    EXPECT_EQ(again.Stratum(), 3);
    // 60 + 2 x 3 again: growth is worked out from the file's level. Applied on top of an already
    // grown one, it would give 72.
    EXPECT_EQ(again.CurrentLevel()->maxDamageLevel, 66);
}

TEST_F(StrataWorld, AnOlderSaveInTheEndlessLevelPlaysStratumOneAsTheFileGivesIt) {
    // Saved by a build without strata: the index, and no stratum key.
    LevelGenerator& g = StartWithEndless(-1);
    // Index -1 is the endless level. With no stored stratum the round still counts as stratum 1,
    // not 0, which is the value for story levels.
    EXPECT_EQ(g.Stratum(), 1);
    EXPECT_EQ(g.CurrentLevel()->layers[0].minHealthBlock, 100);
    EXPECT_EQ(g.CurrentLevel()->backgroundColor, Endless().backgroundColor);
}

TEST(StrataDataTest, TheEndlessLevelsStrataAreReadAndBadValuesNamed) {
    // Left open after a trailing comma, so that parse can append the strata object and the closing
    // brace.
    const std::string head = R"({"backgroundColor": "#000000", "upColor": "#000000",
        "layers": [{"height": 1, "minHealthBlock": 1, "maxHealthBlock": 2,
                    "profit": {"mainPart": 1, "powerPart": 0}, "sideColor": "#000000"}],
        "maxProfitLevel": 1, "maxSpeedLevel": 1, "maxCountWorkers": 1, "maxDamageLevel": 1,
        "maxStaminaLevel": 1, "maxCriticalChanceLevel": 1, "coefficientExpirienceMoney": 0,
        "environmentPrefab": {"spawnPoint": [-1, 0], "pathIn": {"stairPoint": [0, 0]},
                              "pathOut": {"intermediatePoints": [[-1, 1]], "stairPoint": [0, 1]}, "clockPosition": [0, 0]},)";
    const std::string palette = R"("palette": [{"backgroundColor": "#010203", "upColor": "#040506",
        "topSideColor": "#070809", "bottomSideColor": "#0A0B0C"}])";
    const auto parse = [&](const std::string& strata) {
        return LevelDataLoader::ParseLevel(head + R"("strata": )" + strata + "}", "levels/Deep.json", {4, 4});
    };
    const auto good = parse(R"({"healthGrowth": 1.1, "profitGrowth": 1.3,
        "capSteps": {"profit": 2, "damage": 2, "stamina": 1, "criticalChance": 1}, )" + palette + "}");
    ASSERT_TRUE(good) << (good ? std::string() : good.Error().Message());
    EXPECT_TRUE(good.Value().strata.present);
    EXPECT_FLOAT_EQ(good.Value().strata.healthGrowth, 1.1f);
    EXPECT_EQ(good.Value().strata.damageCapStep, 2);
    ASSERT_EQ(good.Value().strata.palette.size(), 1u);

    struct Case {
        std::string strata;
        std::string field;
    };
    // Each entry spoils one thing in an otherwise good object: a growth below 1, a negative step,
    // an empty palette, a misspelt key. The last also lacks capSteps, yet the unknown key is the
    // one reported.
    const Case cases[] = {
        {R"({"healthGrowth": 0.9, "profitGrowth": 1.3, "capSteps": {"profit": 2, "damage": 2, "stamina": 1,
             "criticalChance": 1}, )" + palette + "}", "strata.healthGrowth"},
        {R"({"healthGrowth": 1.1, "profitGrowth": 1.3, "capSteps": {"profit": -1, "damage": 2, "stamina": 1,
             "criticalChance": 1}, )" + palette + "}", "strata.capSteps.profit"},
        {R"({"healthGrowth": 1.1, "profitGrowth": 1.3, "capSteps": {"profit": 1, "damage": 2, "stamina": 1,
             "criticalChance": 1}, "palette": []})", "strata.palette"},
        {R"({"healthGrowth": 1.1, "profitGrowth": 1.3, "capsteps": {}, )" + palette + "}", "strata.capsteps"},
    };
    for (const Case& c : cases) {
        const auto bad = parse(c.strata);
        ASSERT_FALSE(bad) << c.field;
        // The field is the full path from the level's root, which leads a designer to the exact
        // value.
        EXPECT_EQ(bad.Error().field, c.field) << bad.Error().Message();
        EXPECT_EQ(bad.Error().file, "levels/Deep.json");
    }
}

}  // namespace
}  // namespace stratum
