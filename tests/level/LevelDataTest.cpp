// Level files: the shipped levels carry the designer table's values, and a
// level file that breaks one rule is refused with the file, field and rule.
#include "level/LevelData.h"
#include "level/LevelDataLoader.h"
#include "support/ScratchDir.h"
#include "support/TestAssets.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace stratum {
namespace {

using Json = nlohmann::ordered_json;

std::filesystem::path ShippedAssets() { return testing::ShippedAssetsDir(); }

// Brightness of a colour as one number, used to compare layer colours. The weights add up to 1 and
// green counts most; alpha is left out. For the fixture's #5B3D28 this gives about 0.26.
float Luminance(const engine::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Rows, layer count, the top and bottom layers' health ranges (max exclusive)
// and profits, caps and the experience coefficient of each shipped level, as
// tuned with `stratum sim` for the pacing goals: health grows with the damage
// the level's caps allow, and the last story level caps speed at 33, so the
// player who saves for speed does not race through it. The endless level's
// caps start near the levels a first run arrives with, and its soft top
// layer pays for what it opens, so its first round is no longer than its
// second.
struct ShippedLevel {
    const char* name;
    int rows;
    int layerCount;
    // Compared with the last and the first entry of a level's layer list, since layers are stored
    // from the bottom up.
    int topMin, topMax, bottomMin, bottomMax;
    float topProfit, bottomProfit;  // ToFloat of the profit
    // The profit cap also stands for the damage, stamina and critical chance caps, which the test
    // expects to equal it. Speed and workers have caps of their own: CrystalCaves has 50 for the
    // four and 33 for speed.
    int profitCap, speedCap, workersCap;
    int coefficient;
};

// The order matters: rows are matched by index with the story levels in list order, and the
// endless level comes last. Meadow's row reads as 12 rows in 4 layers, block health 2 to 4 at the
// top and 6 to 10 at the bottom, and profit rising from 5 to 20.
const ShippedLevel Shipped[] = {
    {"Meadow", 12, 4, 2, 5, 6, 11, 5.0f, 20.0f, 10, 10, 5, 20},
    {"Canyon", 16, 4, 43, 65, 75, 108, 30.0f, 120.0f, 20, 20, 8, 60},
    {"Tundra", 20, 5, 125, 191, 220, 283, 200.0f, 1000.0f, 30, 30, 10, 200},
    {"Volcano", 24, 5, 390, 561, 650, 846, 1500.0f, 8000.0f, 40, 40, 12, 800},
    {"CrystalCaves", 28, 6, 1690, 2331, 2750, 3601, 10000.0f, 60000.0f, 50, 33, 15, 3000},
    {"TheDeep", 30, 6, 230, 322, 3800, 4831, 10000000.0f, 100000000.0f, 31, 43, 20, 10000},
};

// Loads the real assets once, then checks each level twice over: against its row in Shipped, and
// against rules that hold between its own layers and treasures. A change to a shipped level's
// tuned values therefore needs the same change in the table.
TEST(LevelDataTest, ShippedLevelsMatchTheDesignTable) {
    const engine::DataResult<LevelSet> result = LevelDataLoader::LoadLevelSet(ShippedAssets());
    ASSERT_TRUE(result.Ok()) << result.Error().Message();
    const LevelSet& set = result.Value();
    EXPECT_EQ(set.generator.size, glm::ivec2(10, 10));
    EXPECT_FLOAT_EQ(set.generator.animationTimeDiggingBlock, 0.1f);
    EXPECT_TRUE(set.generator.hideBackSides);
    // Must stop the test on a mismatch: five story levels and the endless one make six, the number
    // of rows in Shipped, and a further level would index past its end.
    ASSERT_EQ(set.levels.size(), 5u);

    // Holds pointers into the loaded set, which stays alive in result and is not changed while
    // they are used.
    std::vector<const LevelData*> all;
    for (const LevelData& level : set.levels) all.push_back(&level);
    all.push_back(&set.endlessLevel);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const LevelData& level = *all[i];
        const ShippedLevel& want = Shipped[i];
        // Puts the level's name into each failure below, which would otherwise show only numbers.
        SCOPED_TRACE(want.name);
        EXPECT_EQ(level.name, want.name);
        EXPECT_EQ(level.TotalHeight(), want.rows);
        // Stops the test on a wrong count, so the first and last layer read next are sure to
        // exist: every row expects at least 4.
        ASSERT_EQ(static_cast<int>(level.layers.size()), want.layerCount);
        const LayerView& top = level.layers.back();
        const LayerView& bottom = level.layers.front();
        EXPECT_EQ(top.minHealthBlock, want.topMin);
        EXPECT_EQ(top.maxHealthBlock, want.topMax);
        EXPECT_EQ(bottom.minHealthBlock, want.bottomMin);
        EXPECT_EQ(bottom.maxHealthBlock, want.bottomMax);
        // Profit is stored as a main part and a power part, so it is compared by its plain value
        // and the table need not know how a level file splits it.
        EXPECT_FLOAT_EQ(top.profit.ToFloat(), want.topProfit);
        EXPECT_FLOAT_EQ(bottom.profit.ToFloat(), want.bottomProfit);
        EXPECT_EQ(level.maxProfitLevel, want.profitCap);
        EXPECT_EQ(level.maxSpeedLevel, want.speedCap);
        EXPECT_EQ(level.maxDamageLevel, want.profitCap);
        EXPECT_EQ(level.maxStaminaLevel, want.profitCap);
        EXPECT_EQ(level.maxCriticalChanceLevel, want.profitCap);
        EXPECT_EQ(level.maxCountWorkers, want.workersCap);
        EXPECT_EQ(level.coefficientExpirienceMoney, want.coefficient);

        // Deeper layers (earlier entries) are harder, richer and darker.
        for (std::size_t l = 0; l + 1 < level.layers.size(); ++l) {
            const LayerView& deeper = level.layers[l];
            const LayerView& above = level.layers[l + 1];
            // Health may stay level from one layer to the next, while profit must rise and
            // brightness must fall strictly. Each layer is compared with its neighbour, which is
            // enough to order the whole stack.
            EXPECT_GE(deeper.minHealthBlock, above.minHealthBlock) << "layer " << l;
            EXPECT_GE(deeper.maxHealthBlock, above.maxHealthBlock) << "layer " << l;
            EXPECT_GT(deeper.profit.ToFloat(), above.profit.ToFloat()) << "layer " << l;
            EXPECT_LT(Luminance(deeper.sideColor), Luminance(above.sideColor)) << "layer " << l;
        }

        // 2-4 treasures, most in the lower half, none close enough to another
        // to share a touching block (a block belongs to one treasure).
        const auto& treasures = level.treasuresParts;
        EXPECT_GE(treasures.size(), 2u);
        EXPECT_LE(treasures.size(), 4u);
        // Heights count from the bottom row, 0, so the lower half is the small y values: in
        // Meadow, with 12 rows, y from 0 to 5.
        const auto lower = std::count_if(treasures.begin(), treasures.end(), [&](const BuriedTreasure& t) {
            return t.position.y < level.TotalHeight() / 2;
        });
        // Asks for a strict majority without dividing. With 4 treasures, 2 in the lower half give
        // 4 > 4 and fail, so 3 are needed.
        EXPECT_GT(2 * lower, static_cast<long>(treasures.size()));
        for (std::size_t a = 0; a < treasures.size(); ++a) {
            // Starting at a + 1 takes each pair once and never compares a treasure with itself.
            for (std::size_t b = a + 1; b < treasures.size(); ++b) {
                const glm::ivec3 d = glm::abs(treasures[a].position - treasures[b].position);
                // The distance is the largest difference along any one axis. At 2 the cell between
                // them would touch both treasures; at 3 there are two cells between, each touching
                // one. Being far apart on a single axis is enough.
                EXPECT_GE(std::max({d.x, d.y, d.z}), 3) << "treasures " << a << " and " << b;
            }
        }
    }
}

// Gathers the category and part pairs of all shipped levels. Both the number of distinct pairs and
// the number of treasures must be 24, that is 4 categories (0 to 3) of 6 parts (0 to 5), the
// ranges the loader accepts.
TEST(LevelDataTest, ShippedTreasuresCoverEveryPartOnce) {
    const engine::DataResult<LevelSet> result = LevelDataLoader::LoadLevelSet(ShippedAssets());
    ASSERT_TRUE(result.Ok()) << result.Error().Message();
    // The set drops repeats while count does not, so the two differ as soon as a pair is buried
    // twice.
    std::set<std::pair<int, int>> parts;
    std::size_t count = 0;
    const auto collect = [&](const LevelData& level) {
        for (const BuriedTreasure& t : level.treasuresParts) {
            parts.insert({t.indexCategory, t.indexPart});
            ++count;
        }
    };
    for (const LevelData& level : result.Value().levels) collect(level);
    // Story levels hold at most 4 each, so the last parts wait in the endless level.
    collect(result.Value().endlessLevel);
    // Distinct pairs alone would miss a part buried twice, and the count alone would miss one part
    // standing in for another.
    EXPECT_EQ(parts.size(), 24u);
    EXPECT_EQ(count, 24u);
}

// A valid level that the tests below load as it is or break in one place. Layers run from the
// bottom up: 4 rows, then 3. Both stair points lie on the x = 0 edge and the walks stay at
// negative x, off the pit. One colour has an alpha and the others do not, and the second collider
// leaves out its center, so both forms are read.
const char* const FixtureText = R"({
  "backgroundColor": "#BFE6F7",
  "upColor": "#7DC24B",
  "layers": [
    {"height": 4, "minHealthBlock": 3, "maxHealthBlock": 5, "profit": {"mainPart": 20, "powerPart": 0}, "sideColor": "#5B3D28"},
    {"height": 3, "minHealthBlock": 1, "maxHealthBlock": 2, "profit": {"mainPart": 150, "powerPart": 1}, "sideColor": "#B0855A80"}
  ],
  "maxProfitLevel": 10, "maxSpeedLevel": 11, "maxCountWorkers": 5,
  "maxDamageLevel": 12, "maxStaminaLevel": 13, "maxCriticalChanceLevel": 14,
  "coefficientExpirienceMoney": 20,
  "environmentPrefab": {
    "spawnPoint": [-2, 1],
    "pathIn": {"intermediatePoints": [[-1, 1]], "stairPoint": [0, 1]},
    "pathOut": {"intermediatePoints": [[-1, 2], [-1, 3]], "stairPoint": [0, 3]},
    "clockPosition": [-1.5, 2.5]
  },
  "treasuresParts": [
    {"position": [1, 2, 1],
     "colliders": [{"shape": "box", "center": [0, 0.1, 0], "halfExtents": [0.55, 0.5, 0.6]},
                   {"shape": "sphere", "radius": 0.3}],
     "indexCategory": 3, "indexPart": 5, "finalDistance": 2.5, "model": "regalia.seal"},
    {"position": [3, 6, 4],
     "colliders": [{"shape": "sphere", "center": [0, 0, 0], "radius": 0.45}],
     "indexCategory": 0, "indexPart": 0, "finalDistance": 1, "model": "amphora.shard1"}
  ]
})";

// The fixture's grid: 4 columns along x, 5 along z; its layers give 7 rows.
const glm::ivec2 FixtureSize{4, 5};

// Gives each test a scratch folder and a way to put a level text into it, because LoadLevel takes
// a path and not the text.
class LevelFileTest : public ::testing::Test {
protected:
    // Writes the text and returns its path. The default name matters: the level takes its name
    // from it, and the broken cases look for it in messages. Writing again under the same name
    // replaces the earlier file.
    std::filesystem::path Write(const std::string& text, const std::string& fileName = "Fixture.json") {
        const std::filesystem::path file = scratch.Path() / fileName;
        // The temporary stream closes with this statement, so the text is on disk before the path
        // is handed to the loader.
        std::ofstream(file) << text;
        return file;
    }

    testing::ScratchDir scratch{"level"};
    // Refers to the path inside scratch and so has to be declared after it.
    const std::filesystem::path& dir = scratch.Path();
};

// Checks values that differ from field to field, such as the caps 10 to 14, so that two fields
// swapped by the reader would show.
TEST_F(LevelFileTest, FixtureLoadsEveryField) {
    const auto result = LevelDataLoader::LoadLevel(Write(FixtureText), FixtureSize);
    ASSERT_TRUE(result.Ok()) << result.Error().Message();
    const LevelData& level = result.Value();
    EXPECT_EQ(level.name, "Fixture");
    // Each pair of hex digits is divided by 255: BF is 191, E6 is 230 and F7 is 247. With no
    // fourth pair, alpha is 1.
    EXPECT_EQ(level.backgroundColor, (engine::Color{191 / 255.0f, 230 / 255.0f, 247 / 255.0f, 1.0f}));
    ASSERT_EQ(level.layers.size(), 2u);
    EXPECT_EQ(level.TotalHeight(), 7);
    EXPECT_EQ(level.layers[0].height, 4);
    EXPECT_EQ(level.layers[0].minHealthBlock, 3);
    EXPECT_EQ(level.layers[0].maxHealthBlock, 5);
    // The two parts of a profit are kept as written: 150 with power 1 is not rescaled.
    EXPECT_EQ(level.layers[1].profit.mainPart, 150.0f);
    EXPECT_EQ(level.layers[1].profit.powerPart, 1);
    // The fourth pair of #B0855A80 is the alpha: hex 80 is 128, so about half.
    EXPECT_FLOAT_EQ(level.layers[1].sideColor.a, 128 / 255.0f);
    EXPECT_EQ(level.maxSpeedLevel, 11);
    EXPECT_EQ(level.maxCriticalChanceLevel, 14);
    const LevelEnvironment& env = level.environmentPrefab;
    EXPECT_EQ(env.spawnPoint, glm::ivec2(-2, 1));
    // Ground points are pairs of x and z, so the y member of these two-part vectors holds z.
    EXPECT_EQ(env.pathIn.intermediatePoints, (std::vector<glm::ivec2>{{-1, 1}}));
    EXPECT_EQ(env.pathIn.stairPoint, glm::ivec2(0, 1));
    EXPECT_EQ(env.pathOut.intermediatePoints, (std::vector<glm::ivec2>{{-1, 2}, {-1, 3}}));
    EXPECT_EQ(env.pathOut.stairPoint, glm::ivec2(0, 3));
    EXPECT_EQ(env.clockPosition, glm::vec2(-1.5f, 2.5f));
    ASSERT_EQ(level.treasuresParts.size(), 2u);
    const BuriedTreasure& seal = level.treasuresParts[0];
    EXPECT_EQ(seal.position, glm::ivec3(1, 2, 1));
    // Turns a cell into the world position of its middle, with the top of the level at height 0
    // and the rows below it negative. For y = 2 of 7 rows that is 2 + 0.5 - 7 = -4.5; x and z just
    // gain a half.
    EXPECT_EQ(seal.WorldCenter(level.TotalHeight()), glm::vec3(1.5f, -4.5f, 1.5f));
    ASSERT_EQ(seal.colliders.size(), 2u);
    EXPECT_EQ(seal.colliders[0].shape, TreasureColliderShape::Box);
    EXPECT_EQ(seal.colliders[0].center, glm::vec3(0.0f, 0.1f, 0.0f));
    EXPECT_EQ(seal.colliders[0].halfExtents, glm::vec3(0.55f, 0.5f, 0.6f));
    EXPECT_EQ(seal.colliders[1].shape, TreasureColliderShape::Sphere);
    // This collider has no center in the file, so it falls back to the treasure's own middle.
    EXPECT_EQ(seal.colliders[1].center, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(seal.colliders[1].radius, 0.3f);
    EXPECT_EQ(seal.indexCategory, 3);
    EXPECT_EQ(seal.indexPart, 5);
    EXPECT_FLOAT_EQ(seal.finalDistance, 2.5f);
    EXPECT_EQ(seal.model, "regalia.seal");
}

TEST_F(LevelFileTest, OptionalFieldsMayBeLeftOut) {
    Json json = Json::parse(FixtureText);
    // With the whole list gone the level simply has no treasures.
    json.erase("treasuresParts");
    // The walk in then goes straight from the spawn point (-2, 1) to the stairs at (0, 1), which
    // stays on the ground until the stairs, so the file is still valid.
    json["environmentPrefab"]["pathIn"].erase("intermediatePoints");
    const auto result = LevelDataLoader::LoadLevel(Write(json.dump()), FixtureSize);
    ASSERT_TRUE(result.Ok()) << result.Error().Message();
    EXPECT_TRUE(result.Value().treasuresParts.empty());
    EXPECT_TRUE(result.Value().environmentPrefab.pathIn.intermediatePoints.empty());
}

// A track stops one level below its cap: the highest caps whose last level
// still changes something are accepted.
TEST_F(LevelFileTest, TheHighestUsefulCapsAreAccepted) {
    // Both values are the exact limits: the broken cases below refuse 45 for speed and 102 for
    // critical chance.
    Json json = Json::parse(FixtureText);
    json["maxSpeedLevel"] = 44;  // up to speed level 43, its last positive time
    json["maxCriticalChanceLevel"] = 101;  // up to 100 percent
    const auto result = LevelDataLoader::LoadLevel(Write(json.dump()), FixtureSize);
    ASSERT_TRUE(result.Ok()) << result.Error().Message();
    EXPECT_EQ(result.Value().maxSpeedLevel, 44);
}

// One way to spoil the fixture and the error it must cause. The mutation works on a parsed copy of
// FixtureText.
struct BrokenCase {
    const char* name;
    std::function<void(Json&)> mutate;
    // Full path of the field to blame, compared exactly, with list indexes from 0.
    const char* field;
    // A part of the rule text is enough, so a row can leave out the rest of a long message.
    const char* rule;
};

TEST_F(LevelFileTest, BrokenCopiesNameFileFieldAndRule) {
    // Makes a mutation that writes one value at a JSON pointer. Pointer and value are captured by
    // copy, because the mutation is stored in the table and called later.
    const auto set = [](const char* pointer, Json value) {
        return [pointer, value](Json& json) { json[Json::json_pointer(pointer)] = value; };
    };
    // Each row depends on the fixture's numbers. A minimum of 6 exceeds the maximum of 5, and the
    // maximum is blamed. A height of 998 plus the other layer's 3 gives 1001 rows, one too many.
    // The ground reaches 6 columns past the 4 by 5 grid, hence x < 10 and z < 11. In the two walk
    // rows each point is legal by itself, as (5, 3) is on the ground and (0, 3) on the edge, so
    // only the check of the way between them can refuse the file.
    const std::vector<BrokenCase> cases = {
        {"height 0", set("/layers/1/height", 0), "layers[1].height", "must be at least 1"},
        {"min above max", set("/layers/0/minHealthBlock", 6), "layers[0].maxHealthBlock",
         "must be at least minHealthBlock (6)"},
        {"negative min", set("/layers/0/minHealthBlock", -1), "layers[0].minHealthBlock", "must be at least 0"},
        {"negative profit", set("/layers/1/profit/mainPart", -0.5), "layers[1].profit.mainPart",
         "must be at least 0"},
        {"negative power", set("/layers/1/profit/powerPart", -1), "layers[1].profit.powerPart",
         "must be at least 0"},
        {"no layers", set("/layers", Json::array()), "layers", "must not be empty"},
        {"too many rows", set("/layers/0/height", 998), "layers", "must add up to at most 1000 rows"},
        {"cap 0", set("/maxCountWorkers", 0), "maxCountWorkers", "must be at least 1"},
        {"negative coefficient", set("/coefficientExpirienceMoney", -1), "coefficientExpirienceMoney",
         "must be at least 0"},
        {"bad colour", set("/layers/1/sideColor", "#12345"), "layers[1].sideColor",
         "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {"colour not a string", set("/upColor", 255), "upColor", "must be a colour"},
        {"path point over the pit", set("/environmentPrefab/pathOut/intermediatePoints/1", Json::array({1, 1})),
         "environmentPrefab.pathOut.intermediatePoints[1]",
         "must lie on the ground around the pit, outside the grid's columns and at most 6 columns from them "
         "(-6 <= x < 10, -6 <= z < 11)"},
        {"path point beyond the ring", set("/environmentPrefab/pathIn/intermediatePoints/0", Json::array({-7, 1})),
         "environmentPrefab.pathIn.intermediatePoints[0]", "must lie on the ground around the pit"},
        {"stair point negative", set("/environmentPrefab/pathOut/stairPoint", Json::array({0, -1})),
         "environmentPrefab.pathOut.stairPoint", "must lie inside the grid's columns"},
        {"stair point inside the pit", set("/environmentPrefab/pathIn/stairPoint", Json::array({1, 1})),
         "environmentPrefab.pathIn.stairPoint", "must be a column on the grid's edge, against the pit wall"},
        {"spawn point in the pit", set("/environmentPrefab/spawnPoint", Json::array({0, 2})),
         "environmentPrefab.spawnPoint", "must lie on the ground around the pit"},
        {"walk across the pit", set("/environmentPrefab/pathOut/intermediatePoints", Json::array({Json::array({5, 3})})),
         "environmentPrefab.pathOut",
         "the walk from the spawn point to the stairs crosses the pit at column (0, 1); it must stay on the ground "
         "around it"},
        {"last step over the pit", set("/environmentPrefab/pathIn/stairPoint", Json::array({0, 3})),
         "environmentPrefab.pathIn", "crosses the pit at column (0, 1)"},
        {"treasure above the level", set("/treasuresParts/0/position", Json::array({1, 7, 1})),
         "treasuresParts[0].position", "must lie inside the level (0 <= x < 4, 0 <= y < 7, 0 <= z < 5)"},
        {"treasure outside the columns", set("/treasuresParts/1/position", Json::array({4, 0, 0})),
         "treasuresParts[1].position", "must lie inside the level"},
        {"two treasures in one cell", set("/treasuresParts/1/position", Json::array({1, 2, 1})),
         "treasuresParts[1].position", "must not be the cell of treasuresParts[0]"},
        {"category out of range", set("/treasuresParts/0/indexCategory", 4), "treasuresParts[0].indexCategory",
         "must be at most 3"},
        {"part out of range", set("/treasuresParts/0/indexPart", 6), "treasuresParts[0].indexPart",
         "must be at most 5"},
        {"final distance 0", set("/treasuresParts/1/finalDistance", 0), "treasuresParts[1].finalDistance",
         "must be greater than 0"},
        {"no colliders", set("/treasuresParts/0/colliders", Json::array()), "treasuresParts[0].colliders",
         "must not be empty"},
        {"unknown shape", set("/treasuresParts/0/colliders/0/shape", "cone"),
         "treasuresParts[0].colliders[0].shape", "must be \"box\" or \"sphere\""},
        {"flat box", set("/treasuresParts/0/colliders/0/halfExtents", Json::array({0.5, 0, 0.5})),
         "treasuresParts[0].colliders[0].halfExtents", "every half-extent must be greater than 0"},
        {"sphere with half-extents",
         set("/treasuresParts/0/colliders/1/halfExtents", Json::array({0.5, 0.5, 0.5})),
         "treasuresParts[0].colliders[1].halfExtents", "belongs to boxes, not spheres"},
        {"sphere radius 0", set("/treasuresParts/0/colliders/1/radius", 0), "treasuresParts[0].colliders[1].radius",
         "must be greater than 0"},
        {"empty model", set("/treasuresParts/0/model", ""), "treasuresParts[0].model", "must not be empty"},
        {"unknown top-level field", set("/maxProfitLevl", 10), "maxProfitLevl", "is not a known field"},
        {"unknown layer field", set("/layers/0/colour", "#000000"), "layers[0].colour", "is not a known field"},
        {"wrong type", set("/layers/0/height", "4"), "layers[0].height", "must be a whole number"},
        {"fraction for an int", set("/maxSpeedLevel", 2.5), "maxSpeedLevel", "must be a whole number"},
        {"speed cap past its last positive time", set("/maxSpeedLevel", 45), "maxSpeedLevel",
         "must be at most 44: a cap of 45 would let speed reach level 44"},
        {"critical cap past every hit", set("/maxCriticalChanceLevel", 102), "maxCriticalChanceLevel",
         "must be at most 101"},
        {"missing field", [](Json& json) { json.erase("upColor"); }, "upColor", "is required"},
        {"missing stair point", [](Json& json) { json["environmentPrefab"]["pathIn"].erase("stairPoint"); },
         "environmentPrefab.pathIn.stairPoint", "is required"},
        {"root not an object", [](Json& json) { json = Json::array({1}); }, "", "must be an object"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new parse for every row keeps the breaks apart, so the error found belongs to this row
        // alone.
        Json json = Json::parse(FixtureText);
        c.mutate(json);
        // Every row writes to the same Fixture.json, replacing the one before, so the file has to
        // be loaded before the next row is written.
        const std::filesystem::path file = Write(json.dump(2));
        const auto result = LevelDataLoader::LoadLevel(file, FixtureSize);
        // Leaves the test at the first row that loads by mistake, since there would be no error to
        // read below.
        ASSERT_FALSE(result.Ok());
        const engine::DataError& error = result.Error();
        EXPECT_EQ(error.file, file.generic_string());
        EXPECT_EQ(error.field, c.field);
        EXPECT_NE(error.rule.find(c.rule), std::string::npos) << error.rule;
        // The joined message is checked as well as its parts, because it is the text a person gets
        // to read.
        const std::string message = error.Message();
        EXPECT_NE(message.find("Fixture.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.field), std::string::npos) << message;
    }
}

// Covers three failures that come before any rule about a level's values: broken syntax, a
// repeated key and a file that is not there.
TEST_F(LevelFileTest, MalformedAndMissingFilesAreErrors) {
    std::string text = FixtureText;
    text.insert(text.find("\"upColor\""), "\"upColor\": ,\n  ");
    const auto malformed = LevelDataLoader::LoadLevel(Write(text), FixtureSize);
    ASSERT_FALSE(malformed.Ok());
    EXPECT_EQ(malformed.Error().field, "");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the rule begins with the text and leaves the parser's further detail open.
    EXPECT_EQ(malformed.Error().rule.rfind("malformed JSON at line 3", 0), 0u) << malformed.Error().rule;

    std::string repeated = FixtureText;
    // A repeated key is still correct JSON syntax, so it needs a check of its own and is reported
    // under the key's name rather than as a malformed file.
    repeated.insert(repeated.find("\"upColor\""), "\"upColor\": \"#000000\",\n  ");
    const auto twice = LevelDataLoader::LoadLevel(Write(repeated), FixtureSize);
    ASSERT_FALSE(twice.Ok());
    EXPECT_EQ(twice.Error().Message(), (dir / "Fixture.json").generic_string() + ": upColor: must not appear twice");

    const auto missing = LevelDataLoader::LoadLevel(dir / "Nowhere.json", FixtureSize);
    ASSERT_FALSE(missing.Ok());
    // No field is involved, so the message has just the file and the rule.
    EXPECT_EQ(missing.Error().Message(), (dir / "Nowhere.json").generic_string() + ": file not found");
}

TEST_F(LevelFileTest, PointsAreCheckedAgainstTheGivenSize) {
    // The same file is valid on a wider grid and refused on a narrower one.
    Json json = Json::parse(FixtureText);
    // This point passes on both grids, since the ground around a depth of 5 reaches up to z = 10.
    // That leaves the stairs as the one point that depends on the size.
    json["environmentPrefab"]["pathOut"]["intermediatePoints"] = Json::array({Json::array({-1, 5})});
    json["environmentPrefab"]["pathOut"]["stairPoint"] = Json::array({0, 5});
    const std::filesystem::path file = Write(json.dump());
    // With 6 columns along z the valid range is 0 to 5, so the stairs at z = 5 are inside and on
    // the edge. With the fixture's 5 the range ends at 4 and the same column is outside.
    EXPECT_TRUE(LevelDataLoader::LoadLevel(file, {4, 6}).Ok());
    const auto narrow = LevelDataLoader::LoadLevel(file, FixtureSize);
    ASSERT_FALSE(narrow.Ok());
    EXPECT_EQ(narrow.Error().field, "environmentPrefab.pathOut.stairPoint");
}

TEST_F(LevelFileTest, ParseLevelNamesTheLevelAfterTheFileStem) {
    // The text is passed in directly and nothing is written to disk; the path only labels it.
    // Folder and extension are dropped for the name, and the hyphen and digit are kept.
    const auto result = LevelDataLoader::ParseLevel(FixtureText, "assets/levels/Deep-2.json", FixtureSize);
    ASSERT_TRUE(result.Ok()) << result.Error().Message();
    EXPECT_EQ(result.Value().name, "Deep-2");
}

}  // namespace
}  // namespace stratum
