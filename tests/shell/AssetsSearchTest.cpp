// Where the game looks for its designer data when no --assets says.
#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include "shell/GameAssets.h"

namespace stratum {
namespace {

// Pins down where GameAssets looks for designer data and which place it picks. Places builds the
// candidate list from the executable's folder, and FindIn walks such a list for a folder holding a
// game.json file. The second test grows a scratch tree step by step, so its checks depend on the
// order in which the files are created.
TEST(AssetsSearchTest, BesideTheExecutableThenShareThenTheCheckout) {
    const auto places = GameAssets::Places("/opt/game/bin");
    ASSERT_GE(places.size(), 3u);
    EXPECT_EQ(places[0], "/opt/game/bin/assets");
    EXPECT_EQ(places[1], "/opt/game/share/stratum");
    EXPECT_EQ(places[2], STRATUM_SOURCE_ASSETS);
}

TEST(AssetsSearchTest, TheFirstPlaceWithGameJsonWinsAndNoneNamesEveryWayToSayWhere) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders, and the removal below clears what an earlier run may have left.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("stratum-search-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    for (const char* place : {"a", "b", "c"}) std::filesystem::create_directories(dir / place);
    const std::vector<std::filesystem::path> places{dir / "a", dir / "b", dir / "c"};
    std::string problem;
    // All three folders exist but hold no game.json, so an existing folder alone does not count as
    // found.
    EXPECT_FALSE(GameAssets::FindIn(places, problem));
    for (const std::string& needed : {(dir / "a").string(), (dir / "c").string(), std::string("--assets"),
                                      std::string("STRATUM_ASSETS"), std::string("../share/stratum")})
        EXPECT_NE(problem.find(needed), std::string::npos) << needed << " in: " << problem;
    std::ofstream(dir / "c" / "game.json") << "{}";
    EXPECT_EQ(GameAssets::FindIn(places, problem), dir / "c");
    // Written after the one in c, yet b wins: the order of the list decides, not the order of
    // creation.
    std::ofstream(dir / "b" / "game.json") << "{}";
    EXPECT_EQ(GameAssets::FindIn(places, problem), dir / "b");
    // A folder by that name is no designer data.
    std::filesystem::create_directories(dir / "a" / "game.json");
    EXPECT_EQ(GameAssets::FindIn(places, problem), dir / "b");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace stratum
