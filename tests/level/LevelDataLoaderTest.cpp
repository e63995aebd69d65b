// The level section of the game file and the assets folder as a whole: the
// story list, the endless level, the grid size, and validation of a copy of
// the shipped assets with one thing broken.
#include "level/LevelDataLoader.h"
#include "support/ScratchDir.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace stratum {
namespace {

using Json = nlohmann::ordered_json;

std::filesystem::path ShippedAssets() { return testing::ShippedAssetsDir(); }

// The grid is 10 columns along x and 12 along z. The shop section holds data of no use to the
// level parser and must not disturb it. The animation time and the back side flag are left out on
// purpose, so that the first parse shows their defaults.
const char* const GameText = R"({
  "shop": {"anything": [1, 2, 3]},
  "level": {
    "size": [10, 12],
    "levels": ["Meadow", "Canyon"],
    "endlessLevel": "TheDeep"
  }
})";

TEST(LevelDataLoaderTest, GeneratorSectionReadsWithDefaultsAndIgnoresOtherSections) {
    const auto result = LevelDataLoader::ParseGeneratorData(GameText, "game.json");
    ASSERT_TRUE(result.Ok()) << result.Error().Message();
    const LevelGeneratorData& data = result.Value();
    EXPECT_EQ(data.size, glm::ivec2(10, 12));
    EXPECT_FLOAT_EQ(data.animationTimeDiggingBlock, 0.1f);
    EXPECT_TRUE(data.hideBackSides);
    EXPECT_EQ(data.levels, (std::vector<std::string>{"Meadow", "Canyon"}));
    EXPECT_EQ(data.endlessLevel, "TheDeep");

    // The second parse sets both optional fields to values other than their defaults, so a parser
    // that ignored them would fail here. The size sits on the accepted limits: 2 is the least for
    // a side and 31 the most for y, and the broken cases below try 1 and 32.
    Json json = Json::parse(GameText);
    json["level"]["animationTimeDiggingBlock"] = 0.25;
    json["level"]["hideBackSides"] = false;
    json["level"]["size"] = Json::array({2, 31});
    const auto set = LevelDataLoader::ParseGeneratorData(json.dump(), "game.json");
    ASSERT_TRUE(set.Ok()) << set.Error().Message();
    EXPECT_FLOAT_EQ(set.Value().animationTimeDiggingBlock, 0.25f);
    EXPECT_FALSE(set.Value().hideBackSides);
    EXPECT_EQ(set.Value().size, glm::ivec2(2, 31));
}

TEST(LevelDataLoaderTest, BrokenGeneratorSectionNamesFieldAndRule) {
    // Builds a mutation that puts a value at a JSON pointer, replacing what is there or adding a
    // missing key, as the "levelz" case needs. Both captures are copies, since the mutation runs
    // long after this call has returned.
    const auto set = [](const char* pointer, Json value) {
        return [pointer, value](Json& json) { json[Json::json_pointer(pointer)] = value; };
    };
    // Each row breaks one thing in GameText. The field must match exactly, while the rule need
    // only be part of the reported text. For a repeated name the later entry is blamed: with
    // Meadow at 0 and 1, the error is at levels[1].
    const struct {
        const char* name;
        std::function<void(Json&)> mutate;
        const char* field;
        const char* rule;
    } cases[] = {
        {"size.y 32", set("/level/size", Json::array({10, 32})), "level.size",
         "size.y must be at most 31 (a saved line holds 31 cells)"},
        {"size.x 1", set("/level/size", Json::array({1, 10})), "level.size", "must be at least 2"},
        {"size.x 65", set("/level/size", Json::array({65, 10})), "level.size", "size.x must be at most 64"},
        {"size not a point", set("/level/size", 10), "level.size", "must be a point [x, z]"},
        {"no story levels", set("/level/levels", Json::array()), "level.levels", "must not be empty"},
        {"a level twice", set("/level/levels/1", "Meadow"), "level.levels[1]", "is already in the story list"},
        {"a path for a name", set("/level/levels/0", "../Meadow"), "level.levels[0]",
         "must be a level name of letters, digits, '_' or '-'"},
        {"a space in a name", set("/level/endlessLevel", "The Deep"), "level.endlessLevel", "must be a level name"},
        {"endless in the story", set("/level/endlessLevel", "Canyon"), "level.endlessLevel",
         "must not also be a story level"},
        {"negative animation time", set("/level/animationTimeDiggingBlock", -0.1), "level.animationTimeDiggingBlock",
         "must be at least 0"},
        {"flag not a bool", set("/level/hideBackSides", "yes"), "level.hideBackSides", "must be true or false"},
        {"unknown field", set("/level/levelz", Json::array()), "level.levelz", "is not a known field"},
        {"no section", [](Json& json) { json.erase("level"); }, "level", "is required"},
        {"no endless level", [](Json& json) { json["level"].erase("endlessLevel"); }, "level.endlessLevel",
         "is required"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed afresh for each row, so one row's damage cannot leak into the next.
        Json json = Json::parse(GameText);
        c.mutate(json);
        const auto result = LevelDataLoader::ParseGeneratorData(json.dump(), "assets/game.json");
        // Ends the whole test rather than one row, because the checks below read an error that
        // exists only when parsing failed.
        ASSERT_FALSE(result.Ok());
        // The parser gets the text itself; the path is a label that must come back unchanged in
        // the error.
        EXPECT_EQ(result.Error().file, "assets/game.json");
        EXPECT_EQ(result.Error().field, c.field);
        EXPECT_NE(result.Error().rule.find(c.rule), std::string::npos) << result.Error().rule;
    }
}

// A copy of the shipped assets folder to break.
class AssetsCopyTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so every test breaks a fresh copy. The recursive
    // option is needed because the level files sit in a subfolder.
    void SetUp() override {
        std::filesystem::copy(ShippedAssets(), assets, std::filesystem::copy_options::recursive);
    }

    // Reads a JSON file, lets the callback change it in memory and writes it back to the same
    // path. A missing or malformed file makes the parse throw, which fails the test.
    void Edit(const std::filesystem::path& file, const std::function<void(Json&)>& edit) {
        Json json;
        {
            std::ifstream in(file);
            json = Json::parse(in);
        }
        edit(json);
        // The temporary stream is closed at the end of this statement, so the loader that runs
        // next sees the complete file.
        std::ofstream(file) << json.dump(2);
    }

    testing::ScratchDir scratch{"assets"};
    // Bound to the path held by scratch, so it must stay declared after it: members are
    // initialised in order of declaration.
    const std::filesystem::path& assets = scratch.Path();
};

// The untouched copy must pass as well as the original; otherwise the other tests could not put
// their errors down to their own edits.
TEST_F(AssetsCopyTest, ShippedAssetsValidate) {
    const auto errors = LevelDataLoader::Validate(ShippedAssets());
    // The message after the check is evaluated only on failure, when the list has a first error to
    // show.
    EXPECT_TRUE(errors.empty()) << errors.front().Message();
    const auto copy = LevelDataLoader::Validate(assets);
    EXPECT_TRUE(copy.empty()) << copy.front().Message();
}

TEST_F(AssetsCopyTest, OneBrokenLevelFailsNamingItsFile) {
    const std::filesystem::path tundra = LevelDataLoader::LevelFilePath(assets, "Tundra");
    Edit(tundra, [](Json& json) { json["layers"][2]["height"] = 0; });
    const auto errors = LevelDataLoader::Validate(assets);
    ASSERT_FALSE(errors.empty());
    const engine::DataError* error = &errors.front();
    // A message is file, field and rule joined by a colon and a space, and the field path counts
    // layers from 0.
    EXPECT_EQ(error->Message(), tundra.generic_string() + ": layers[2].height: must be at least 1");
    // The same problem stops the load: nothing of the set is returned.
    EXPECT_FALSE(LevelDataLoader::LoadLevelSet(assets).Ok());
}

TEST_F(AssetsCopyTest, MissingLevelFileIsTheGameFilesError) {
    // The name is still in the story list, so the entry that refers to the lost file is blamed:
    // Volcano is fourth, hence index 3.
    std::filesystem::remove(LevelDataLoader::LevelFilePath(assets, "Volcano"));
    const auto errors = LevelDataLoader::Validate(assets);
    ASSERT_FALSE(errors.empty());
    const engine::DataError* error = &errors.front();
    EXPECT_EQ(error->file, LevelDataLoader::GameFilePath(assets).generic_string());
    EXPECT_EQ(error->field, "level.levels[3]");
    EXPECT_NE(error->rule.find("Volcano.json does not exist"), std::string::npos) << error->rule;

    // Volcano is still missing from this copy. Cutting the story list down to Meadow removes the
    // reference to it, so the first error left is the endless level's.
    std::filesystem::remove(LevelDataLoader::LevelFilePath(assets, "TheDeep"));
    Edit(LevelDataLoader::GameFilePath(assets),
         [](Json& json) { json["level"]["levels"] = Json::array({"Meadow"}); });
    const auto endlessErrors = LevelDataLoader::Validate(assets);
    ASSERT_FALSE(endlessErrors.empty());
    const engine::DataError* endless = &endlessErrors.front();
    EXPECT_EQ(endless->field, "level.endlessLevel");
}

TEST_F(AssetsCopyTest, LevelsOutsideTheStoryListAreValidatedToo) {
    // No list names this level, so Validate can find it only by looking through the folder. Its
    // empty layer list is enough to break a rule.
    std::ofstream(assets / "levels" / "Draft.json") << R"({"layers": []})";
    const auto errors = LevelDataLoader::Validate(assets);
    ASSERT_FALSE(errors.empty());
    const engine::DataError* error = &errors.front();
    EXPECT_EQ(error->file, (assets / "levels" / "Draft.json").generic_string());
    // Loading the game does not read it.
    EXPECT_TRUE(LevelDataLoader::LoadLevelSet(assets).Ok());
}

TEST_F(AssetsCopyTest, GridSizeFromTheGameFileChecksEveryLevel) {
    // Meadow's way out, the stairs at (0, 8), is outside a grid 5 cells deep along z.
    Edit(LevelDataLoader::GameFilePath(assets), [](Json& json) { json["level"]["size"] = Json::array({10, 5}); });
    // A depth of 5 is itself a legal size, so the game file passes and the error lands in the
    // level file, whose stairs at z = 8 miss the range 0 to 4.
    const auto errors = LevelDataLoader::Validate(assets);
    ASSERT_FALSE(errors.empty());
    const engine::DataError* error = &errors.front();
    EXPECT_EQ(error->file, LevelDataLoader::LevelFilePath(assets, "Meadow").generic_string());
    EXPECT_EQ(error->field, "environmentPrefab.pathOut.stairPoint");
}

TEST(LevelDataLoaderTest, MissingAssetsFolderIsAnError) {
    // A missing folder shows up as a missing game file, and with no field to name the message goes
    // straight from the file to the rule.
    const auto errors = LevelDataLoader::Validate("/nonexistent/stratum/assets");
    ASSERT_FALSE(errors.empty());
    const engine::DataError* error = &errors.front();
    EXPECT_EQ(error->Message(), "/nonexistent/stratum/assets/game.json: file not found");
}

}  // namespace
}  // namespace stratum
