// The saved dug state: the keys and line values written, what a reload gives
// back, and saved data that does not fit the level being built.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/SaveManager.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "level/Grid3.h"
#include "level/LevelSaver.h"

namespace stratum {
namespace {

using Korvel::Save::SaveManager;

class LevelSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetCapture([this](engine::LogLevel, std::string_view tag, std::string_view message) {
            if (tag == "level") logged.emplace_back(message);
        });
        saver = &engine::GameObject::Create("LevelSaver").AddComponent<LevelSaver>();
    }
    void TearDown() override { engine::Log::SetCapture({}); }

    // The key as it lands in the store: no SaveManager has started, so no prefix.
    std::optional<int> Stored(const std::string& key) { return world.store().GetInt(key); }

    // Rows given top row last; each string is one row, lines x separated by
    // '|', one digit per z ('1' block, '0' none, '2' a damaged block).
    static Grid3<int> Level(const std::vector<std::string>& rows) {
        const std::string& first = rows.front();
        const int sizeX = static_cast<int>(std::count(first.begin(), first.end(), '|')) + 1;
        const int sizeZ = static_cast<int>(first.find('|') == std::string::npos ? first.size() : first.find('|'));
        Grid3<int> cells(sizeX, static_cast<int>(rows.size()), sizeZ, 0);
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            for (int x = 0; x < sizeX; ++x) {
                for (int z = 0; z < sizeZ; ++z) {
                    const char digit = rows[y][static_cast<size_t>(x * (sizeZ + 1) + z)];
                    cells.Set(x, y, z, digit == '1' ? 3 : digit == '2' ? 2 : 0);
                }
            }
        }
        return cells;
    }

    // What a reload must give: rows below r0 whole, rows r0 and r0 + 1 as
    // the blocks were, rows above dug.
    static Grid3<bool> Expected(const Grid3<int>& cells, int baseRow) {
        Grid3<bool> grid(cells.GetLength(0), cells.GetLength(1), cells.GetLength(2), false);
        for (int x = 0; x < cells.GetLength(0); ++x)
            for (int y = 0; y < cells.GetLength(1); ++y)
                for (int z = 0; z < cells.GetLength(2); ++z)
                    grid.Set(x, y, z, y < baseRow || ((y == baseRow || y == baseRow + 1) && cells.Get(x, y, z) != 0));
        return grid;
    }

    static glm::ivec2 SizeOf(const Grid3<int>& cells) { return {cells.GetLength(0), cells.GetLength(2)}; }

    engine::World world;
    LevelSaver* saver = nullptr;
    std::vector<std::string> logged;
};

TEST_F(LevelSaverTest, KeyFormats) {
    EXPECT_EQ(LevelSaver::LineKey("Mine", 1, 12), "MineRow1Line12");
    EXPECT_EQ(LevelSaver::HeightKey("Mine"), "MineDontDiggingHeight");
}

TEST_F(LevelSaverTest, LinesAreBase2WithTheFirstCellMostSignificant) {
    // Top row L = 2: blocks at z = 0, 3, 4 on line 0 (damaged ones count),
    // only the last cell on line 1. r0 = 1 is whole on line 0, empty on 1.
    const Grid3<int> cells = Level({"11111|11111", "11111|00000", "10021|00001"});
    saver->Save("Mine", cells, 2);
    EXPECT_EQ(Stored("MineDontDiggingHeight"), 1);
    EXPECT_EQ(Stored("MineRow0Line0"), 31);
    EXPECT_EQ(Stored("MineRow0Line1"), 0);
    EXPECT_EQ(Stored("MineRow1Line0"), 19);
    EXPECT_EQ(Stored("MineRow1Line1"), 1);
    EXPECT_EQ(world.store().Count(), 5u);
}

TEST_F(LevelSaverTest, KeysGoThroughTheProjectPrefix) {
    auto& object = engine::GameObject::Create("SaveManager");
    object.SetActive(false);
    object.AddComponent<SaveManager>().nameProject = "P_";
    object.SetActive(true);
    const Grid3<int> cells = Level({"11", "01"});
    saver->Save("Mine", cells, 1);
    EXPECT_EQ(Stored("P_MineDontDiggingHeight"), 0);
    EXPECT_EQ(Stored("P_MineRow1Line0"), 1);
    EXPECT_EQ(saver->Load("Mine", 2, SizeOf(cells)), Expected(cells, 0));
}

TEST_F(LevelSaverTest, ReloadGivesThePicture) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;  // bottom first
        int lastLevel;
        int baseRow;
    };
    const std::vector<Case> cases = {
        {"fresh level: every block back", {"111|111", "111|111", "111|111", "111|111"}, 3, 2},
        {"dug to row 1", {"111|111", "101|111", "010|001", "000|000"}, 2, 1},
        {"no blocks left", {"000|000", "000|000", "000|000"}, 0, 0},
        {"only row 0 left", {"100|001", "000|000", "000|000"}, 0, 0},
        {"a last cell alone", {"001", "001"}, 1, 0},
        {"one row: the second saved row lies above the level", {"101|010"}, 0, 0},
        {"a block being dug above L is not in the picture", {"111|111", "110|111", "000|010"}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Grid3<int> cells = Level(c.rows);
        saver->Save("Mine", cells, c.lastLevel);
        EXPECT_EQ(Stored("MineDontDiggingHeight"), c.baseRow);
        const std::optional<Grid3<bool>> loaded = saver->Load("Mine", cells.GetLength(1), SizeOf(cells));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(*loaded, Expected(cells, c.baseRow));
    }
}

TEST_F(LevelSaverTest, ALoneLastCellIsStoredAsOneAndReadBackPadded) {
    const Grid3<int> cells = Level({"0000001", "0000000"});
    saver->Save("Mine", cells, 0);
    EXPECT_EQ(Stored("MineRow0Line0"), 1);
    const std::optional<Grid3<bool>> loaded = saver->Load("Mine", 2, SizeOf(cells));
    ASSERT_TRUE(loaded);
    for (int z = 0; z < 7; ++z) EXPECT_EQ(loaded->Get(0, 0, z), z == 6) << "z " << z;
}

TEST_F(LevelSaverTest, NoSavedStateGivesNothing) {
    EXPECT_FALSE(saver->Load("Mine", 3, {2, 2}));
    const Grid3<int> cells = Level({"11|11", "11|11"});
    saver->Save("Mine", cells, 1);
    EXPECT_TRUE(saver->Load("Mine", 2, {2, 2}));
    EXPECT_FALSE(saver->Load("Other", 2, {2, 2}));

    saver->Delete("Mine");
    EXPECT_FALSE(saver->Load("Mine", 2, {2, 2}));
    EXPECT_EQ(Stored("MineRow0Line0"), 3);  // line keys stay, unread
}

TEST_F(LevelSaverTest, AMissingLineEndsTheRow) {
    const Grid3<int> cells = Level({"11|11|11", "11|11|11"});
    saver->Save("Mine", cells, 1);
    world.store().DeleteKey("MineRow0Line1");
    const std::optional<Grid3<bool>> loaded = saver->Load("Mine", 2, {3, 2});
    ASSERT_TRUE(loaded);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(loaded->Get(x, 0, 0), x == 0) << "x " << x;  // line 2 is stored but comes after the gap
        EXPECT_TRUE(loaded->Get(x, 1, 1)) << "x " << x;
    }
}

// Saved data from a level of another shape (or a damaged store) must not
// reach outside the grid being built: rows and lines outside are ignored.
TEST_F(LevelSaverTest, SavedDataOutsideTheLevelIsIgnored) {
    struct Case {
        const char* name;
        int baseRow;
        int presentRows;  // rows 0 .. presentRows - 1 whole, the rest dug
    };
    const std::vector<Case> cases = {
        {"base row above the level", 10, 3},
        {"base row at the level's top", 3, 3},
        {"base row is the top row: its second row lies above", 2, 3},
        {"base row below the level", -5, 0},
        {"base row just below the level", -1, 1},
        {"largest base row", INT_MAX, 3},
        {"smallest base row", INT_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.store().SetInt("MineDontDiggingHeight", c.baseRow);
        for (int row = 0; row < 2; ++row) {
            for (int x = 0; x < 4; ++x) world.store().SetInt(LevelSaver::LineKey("Mine", row, x), 0b11);  // 2 wide
        }
        // 3 wide, 3 rows deep; the stored lines are whole rows here.
        const std::optional<Grid3<bool>> loaded = saver->Load("Mine", 3, {3, 2});
        ASSERT_TRUE(loaded);
        ASSERT_EQ(loaded->GetLength(0), 3);
        ASSERT_EQ(loaded->GetLength(1), 3);
        ASSERT_EQ(loaded->GetLength(2), 2);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) EXPECT_EQ(loaded->Get(x, y, 1), y < c.presentRows) << "row " << y;
        }
    }
}

TEST_F(LevelSaverTest, LineValuesNoSaveWritesAreReadAsDug) {
    world.store().SetInt("MineDontDiggingHeight", 0);
    world.store().SetInt("MineRow0Line0", -7);
    world.store().SetInt("MineRow0Line1", INT_MIN);
    world.store().SetInt("MineRow0Line2", 0b101);
    const std::optional<Grid3<bool>> loaded = saver->Load("Mine", 1, {3, 3});
    ASSERT_TRUE(loaded);
    for (int z = 0; z < 3; ++z) {
        EXPECT_FALSE(loaded->Get(0, 0, z));
        EXPECT_FALSE(loaded->Get(1, 0, z));
        EXPECT_EQ(loaded->Get(2, 0, z), z != 1);  // the lines after go on being read
    }
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(LevelSaverTest, ALevelTooWideToStoreKeepsThePreviousPicture) {
    const Grid3<int> narrow = Level({"1111"});
    saver->Save("Mine", narrow, 0);
    const size_t keys = world.store().Count();

    const Grid3<int> wide(1, 2, LevelSaver::MaxLineCells + 1, 3);
    saver->Save("Mine", wide, 1);
    EXPECT_EQ(world.store().Count(), keys);
    EXPECT_EQ(Stored("MineDontDiggingHeight"), 0);
    EXPECT_EQ(Stored("MineRow0Line0"), 15);
    EXPECT_EQ(logged.size(), 1u);

    const Grid3<int> widest(1, 2, LevelSaver::MaxLineCells, 3);
    saver->Save("Mine", widest, 1);
    EXPECT_EQ(Stored("MineRow0Line0"), INT_MAX);
    EXPECT_EQ(saver->Load("Mine", 2, {1, LevelSaver::MaxLineCells}), Expected(widest, 0));
}

}  // namespace
}  // namespace stratum

namespace stratum {
namespace {

// A save skips the lines it wrote last time when they have not changed; the
// store must still end up holding the whole picture after anything that
// removed keys behind the saver's back, and after digs between saves.
TEST_F(LevelSaverTest, EverySaveLeavesTheWholePictureStoredWhateverHappenedToTheKeysBetween) {
    Grid3<int> cells = Level({"111|111", "111|111", "111|111"});
    const auto reloads = [&](int baseRow) {
        const std::optional<Grid3<bool>> loaded = saver->Load("Mine", cells.GetLength(1), SizeOf(cells));
        return loaded && *loaded == Expected(cells, baseRow);
    };
    struct Case {
        const char* between;
        std::function<void()> act;
    };
    const std::vector<Case> cases{
        {"nothing", [] {}},
        {"a dig", [&] { cells.Set(1, 2, 0, 0); }},
        {"the state deleted", [&] { saver->Delete("Mine"); }},
        {"the state deleted and the same dig", [&] {
             saver->Delete("Mine");
             cells.Set(0, 2, 2, 0);
         }},
        {"every key deleted", [&] { world.store().DeleteAll(); }},
        {"a line key deleted with the height", [&] {
             world.store().DeleteKey(LevelSaver::LineKey("Mine", 1, 0));
             world.store().DeleteKey(LevelSaver::HeightKey("Mine"));
         }},
        {"another level saved", [&] { saver->Save("Other", cells, 3); }},
    };
    for (const Case& c : cases) {
        saver->Save("Mine", cells, 3);
        c.act();
        saver->Save("Mine", cells, 3);
        EXPECT_TRUE(reloads(2)) << c.between;
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < 2; ++x)
                EXPECT_TRUE(Stored(LevelSaver::LineKey("Mine", row, x)).has_value()) << c.between;
    }
}

}  // namespace
}  // namespace stratum
