// Warnings about legal level data: what the level generator would make of it.
#include "level/LevelWarnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelGenerator.h"

namespace stratum {
namespace {

// Asks two things of a level: whether a buried treasure touches at least one block, and which
// fields draw a warning. TwoLayers gives a level that draws no warning and Treasure a treasure
// with a single collider, so a test changes a few values and sees what those values alone cause.
// The first layer is the lower one, and topMaxHealth decides whether the upper one can hold
// blocks.
LevelData TwoLayers(int topMaxHealth) {
    LevelData level;
    level.name = "Fixture";
    level.maxProfitLevel = level.maxSpeedLevel = level.maxDamageLevel = 10;
    level.maxStaminaLevel = level.maxCriticalChanceLevel = 10;
    level.maxCountWorkers = 5;
    level.layers = {LayerView{3, 2, 5, Number::Raw(10.0f, 0), {}}, LayerView{3, 0, topMaxHealth, Number::Raw(5.0f, 0), {}}};
    return level;
}

BuriedTreasure Treasure(glm::ivec3 cell, TreasureCollider collider) {
    BuriedTreasure treasure;
    treasure.position = cell;
    treasure.colliders = {collider};
    return treasure;
}

TEST(LevelWarningsTest, ATreasureIsEnclosedWhenSomeCellKeepsABlockThatTouchesIt) {
    const TreasureCollider box{TreasureColliderShape::Box, {}, glm::vec3(0.55f), 0.0f};
    const TreasureCollider sphere{TreasureColliderShape::Sphere, {}, {}, 0.45f};
    // The two layers are 3 + 3 rows high, so a sphere 40 up from its cell is far above the last
    // row.
    const TreasureCollider far{TreasureColliderShape::Sphere, {0.0f, 40.0f, 0.0f}, {}, 0.45f};
    const TreasureCollider tiny{TreasureColliderShape::Sphere, {0.5f, 0.5f, 0.5f}, {}, 0.01f};
    const struct {
        const char* name;
        BuriedTreasure treasure;
        int topMaxHealth;
        bool enclosed;
    } cases[] = {
        {"a box filling its cell has the blocks around it", Treasure({2, 1, 2}, box), 4, true},
        {"a small sphere lies inside its own block", Treasure({2, 1, 2}, sphere), 4, true},
        {"a volume far above the ground touches nothing", Treasure({2, 1, 2}, far), 4, false},
        {"a box in a layer that builds no blocks", Treasure({2, 5, 2}, box), 0, false},
        // Only a corner probe of eight cells hits: each of them keeps its block.
        {"a speck on a lattice point", Treasure({2, 1, 2}, tiny), 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, because the no-block row changes a layer height.
        LevelData level = TwoLayers(c.topMaxHealth);
        // A box one cell from the layer boundary reaches into the lower
        // layer's blocks; keep the no-block case clear of it.
        if (c.topMaxHealth == 0) level.layers[1].height = 5;
        EXPECT_EQ(LevelWarnings::EnclosedByABlock(c.treasure, level, LevelGenerator::ChestProbeRadius), c.enclosed);
    }
}

TEST(LevelWarningsTest, EachDoubtfulChoiceIsNamedByItsField) {
    LevelData level = TwoLayers(4);
    // The untouched fixture must be silent, or the lists and counts below would include warnings
    // the test did not cause.
    EXPECT_TRUE(LevelWarnings::Check(level, "f.json").empty());

    level.maxSpeedLevel = 1;
    level.maxCountWorkers = 1;
    level.treasuresParts.push_back(
        Treasure({1, 1, 1}, TreasureCollider{TreasureColliderShape::Sphere, {0.0f, 40.0f, 0.0f}, {}, 0.3f}));
    std::vector<std::string> fields;
    for (const engine::DataError& w : LevelWarnings::Check(level, "f.json")) fields.push_back(w.field);
    // Whole lists are compared, so the order of the warnings counts and an extra one fails.
    EXPECT_EQ(fields, (std::vector<std::string>{"maxSpeedLevel", "maxCountWorkers", "treasuresParts[0].colliders"}));

    LevelData unpaid = TwoLayers(4);
    // A main part of 0 is no profit whatever the power part says. Both layers are unpaid, yet the
    // level gets one warning, not one per layer.
    for (LayerView& layer : unpaid.layers) layer.profit = Number::Raw(0.0f, 3);
    const auto unpaidWarnings = LevelWarnings::Check(unpaid, "f.json");
    ASSERT_EQ(unpaidWarnings.size(), 1u);
    EXPECT_NE(unpaidWarnings[0].rule.find("profit is 0"), std::string::npos);

    // The upper layer now runs from 0 to 1. The upper bound is not itself drawn, so 0 is the only
    // health left and the layer counts as empty.
    LevelData undiggable = TwoLayers(1);
    undiggable.layers[0].minHealthBlock = 0;
    undiggable.layers[0].maxHealthBlock = 0;
    const auto empty = LevelWarnings::Check(undiggable, "f.json");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_NE(empty[0].rule.find("no layer holds a block"), std::string::npos);
}

}  // namespace
}  // namespace stratum
