// Where the game's files go, from the environment it is started in.
#include "engine/app/AppFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <unistd.h>

namespace engine {
namespace {

using Env = std::map<std::string, std::string>;

// Feeds AppFolders::ForUser from a map instead of the process environment, so a case sees only the
// variables it lists. The result is empty when no folder can be chosen, and problem then carries
// the message for the user.
std::optional<AppFolders> For(const Env& env, const std::filesystem::path& current, std::string& problem) {
    return AppFolders::ForUser(
        [&env](const char* name) -> std::optional<std::string> {
            const auto it = env.find(name);
            // An absent name becomes nullopt while a name set to "" stays an empty string, so the
            // cases can tell unset from empty.
            return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
        },
        current, problem);
}

TEST(AppFoldersTest, TheXdgFoldersElseTheirPlacesUnderHome) {
    struct Case {
        Env env;
        std::string data, state, cache;
    };
    const Case cases[] = {
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/stratum", "/home/p/.local/state/stratum", "/home/p/.cache/stratum"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}, {"XDG_CACHE_HOME", "/c"}},
         "/d/stratum", "/s/stratum", "/c/stratum"},
        // Empty or relative values count as unset, as XDG says.
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", ""}, {"XDG_STATE_HOME", "rel"}, {"XDG_CACHE_HOME", "/c"}},
         "/home/p/.local/share/stratum", "/home/p/.local/state/stratum", "/c/stratum"},
        // Without HOME, what has no folder of its own goes under the data folder.
        {{{"XDG_DATA_HOME", "/d"}}, "/d/stratum", "/d/stratum", "/d/stratum/cache"},
        {{{"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/c"}}, "/d/stratum", "/d/stratum", "/c/stratum"},
    };
    for (const Case& c : cases) {
        std::string problem;
        // The current folder offers no earlier saves here, so each case has to be settled by its
        // variables alone.
        const auto folders = For(c.env, "/nowhere", problem);
        ASSERT_TRUE(folders) << c.data << ": " << problem;
        EXPECT_EQ(folders->data, c.data);
        EXPECT_EQ(folders->state, c.state);
        EXPECT_EQ(folders->cache, c.cache);
        // The log goes with the state folder, not the data folder: the second case expects
        // /s/stratum/stratum.log.
        EXPECT_EQ(folders->LogFile(), std::filesystem::path(c.state) / "stratum.log");
    }
}

TEST(AppFoldersTest, WithoutHomeItAsksForADataDirUnlessAnEarlierBuildSavedInTheCurrentFolder) {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const std::filesystem::path current =
        std::filesystem::temp_directory_path() / ("stratum-folders-" + std::to_string(::getpid()));
    std::filesystem::remove_all(current);
    std::filesystem::create_directories(current);
    // Unset, empty and relative HOME are all unusable and must end in the same request for
    // --data-dir.
    for (const Env& env : {Env{}, Env{{"HOME", ""}}, Env{{"HOME", "relative"}}}) {
        std::string problem;
        EXPECT_FALSE(For(env, current, problem));
        EXPECT_NE(problem.find("--data-dir"), std::string::npos) << problem;
    }
    // An empty folder of that name holds no saves: still no folder.
    std::filesystem::create_directories(current / "stratum-data");
    std::string problem;
    EXPECT_FALSE(For({}, current, problem));
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before For looks at the folder.
    std::ofstream(current / "stratum-data" / "settings.db") << "saved";
    const auto folders = For({}, current, problem);
    ASSERT_TRUE(folders) << problem;
    EXPECT_EQ(folders->data, current / "stratum-data");
    EXPECT_EQ(folders->state, current / "stratum-data");
    EXPECT_EQ(folders->cache, current / "stratum-data" / "cache");
    std::filesystem::remove_all(current);
}

TEST(AppFoldersTest, UnderOneFolderKeepsAllThreeThere) {
    // The given root is used as it stands, with no "stratum" folder appended.
    const AppFolders folders = AppFolders::Under("/x/y");
    EXPECT_EQ(folders.data, "/x/y");
    EXPECT_EQ(folders.LogFile(), "/x/y/stratum.log");
    EXPECT_EQ(folders.cache, "/x/y/cache");
}

}  // namespace
}  // namespace engine
