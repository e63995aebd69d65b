// Where the real executable keeps its files: progress in the XDG data
// folder, the log in the state folder, the atlas cache in the cache folder;
// nothing in the current folder when HOME is unset.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "E2eSupport.h"

namespace stratum::e2e {
namespace {

std::string XdgEnv(const ScratchDir& dir) {
    const std::string root = dir.Path().string();
    return "env HOME=" + root + "/home XDG_DATA_HOME=" + root + "/data XDG_STATE_HOME=" + root +
           "/state XDG_CACHE_HOME=" + root + "/cache ";
}

TEST(FoldersTest, ProgressGoesToTheDataFolderAndTheLogToTheStateFolder) {
    ScratchDir dir("folders-xdg");
    const RunResult run = RunCommand("cd " + dir.Path().string() + " && echo '{\"op\":\"quit\"}' | " + XdgEnv(dir) +
                                     Executable() + " drive --assets " + Assets());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "stratum" / "settings.db"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "state" / "stratum" / "stratum.log"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data" / "stratum" / "stratum.log"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "home"));
}

TEST(FoldersTest, WithoutHomeTheGameAsksForADataDirAndWritesNothingHere) {
    ScratchDir dir("folders-nohome");
    const std::string here = "cd " + dir.Path().string() + " && ";
    const std::string noHome = "env -u HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME ";
    for (const std::string& mode : {"drive --assets " + Assets(), std::string("outbox"), "--assets " + Assets()}) {
        const RunResult run = RunCommand(here + noHome + Executable() + " " + mode + " </dev/null");
        EXPECT_EQ(run.exitCode, 1) << mode << "\n" << run.output;
        EXPECT_NE(run.output.find("HOME is not set"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("--data-dir"), std::string::npos) << run.output;
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << mode;
    }
    // Saves an earlier build kept here when HOME was unset are found and played on.
    std::filesystem::create_directories(dir.Path() / "stratum-data");
    const RunResult first = RunCommand("echo '{\"op\":\"quit\"}' | " + Executable() + " drive --assets " + Assets() +
                                       " --data-dir " + (dir.Path() / "stratum-data").string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const RunResult again =
        RunCommand(here + "echo '{\"op\":\"quit\"}' | " + noHome + Executable() + " drive --assets " + Assets());
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("/stratum-data, the log in"), std::string::npos) << again.output;
}

// The window's atlas cache lands in the cache folder; the copy an earlier
// build left in the data folder is removed.
TEST(FoldersTest, TheWindowCachesItsAtlasInTheCacheFolder) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "no virtual display here (install xvfb, or run scripts/setup)";
    ScratchDir dir("folders-cache");
    const std::filesystem::path stale = dir.Path() / "data" / "stratum" / "cache" / "ui-atlas.bin";
    std::filesystem::create_directories(stale.parent_path());
    std::ofstream(stale) << "an earlier build's cache";
    const RunResult run = RunCommand("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "
                                     "'-screen 0 1280x1024x24 -noreset' " + XdgEnv(dir) + Executable() +
                                     " --assets " + Assets() + " --size 540x960 --frames 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "cache" / "stratum" / "ui-atlas.bin"));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "stratum" / "settings.db"));
}

}  // namespace
}  // namespace stratum::e2e
