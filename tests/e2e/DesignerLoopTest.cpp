// The designer's loop through the real executable: `--level` starts drive and
// sim on the level named, with its caps, on a scratch data folder that is
// gone after the run; an unknown name is a usage error listing the levels.
// `--watch` rebuilds the level from changed data, and reports refused data
// while the old data plays on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "DriveProcess.h"
#include "E2eSupport.h"

namespace stratum::e2e {
namespace {

using nlohmann::json;

// Plays a designer's edits against the real executable and checks what it reports over JSON, on
// its command line and in its log. The drive tests start a child, ask for its state and compare
// that with the level files read here; the sim tests run one command and read its output or
// report. The watch test edits a private copy of the assets and steps the game after each edit, so
// its steps depend on one another. Parsing here does not throw: a missing or broken level file
// yields a value that is not an object.
json LevelFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(Assets()) / "levels" / (name + ".json"));
    return json::parse(in, nullptr, false);
}

// Folders the executable made in `dir` for a try of a level.
int ScratchFolders(const std::filesystem::path& dir) {
    // Looks at the direct entries of the folder only; the iterator throws if the folder does not
    // exist, so callers create it first.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("stratum-level-")) ++count;
    return count;
}

TEST(DesignerLoopTest, DriveStartsOnTheNamedLevelWithItsCapsOnAScratchFolder) {
    ScratchDir dir("drive-level");
    const std::filesystem::path tmp = dir.Path() / "tmp";
    std::filesystem::create_directories(tmp);
    // The child inherits it: its scratch folder is made where the test can look.
    ::setenv("TMPDIR", tmp.c_str(), 1);
    // The constructor forks at once and the child copies the environment then, so TMPDIR needs to
    // be set across this line only; clearing it afterwards keeps it from children started later.
    DriveProcess drive(dir, {"--level", "Tundra", "--seed", "1"});
    ::unsetenv("TMPDIR");
    ASSERT_TRUE(drive.Started());
    const json state = drive.Ask(json{{"op", "state"}})["state"];
    EXPECT_EQ(state["level"].value("name", ""), "Tundra");
    // The fallback -9 matches neither a real index nor the -1 of the endless level, so a missing
    // field fails.
    EXPECT_EQ(state["level"].value("index", -9), 2);
    const json tundra = LevelFile("Tundra");
    ASSERT_TRUE(tundra.is_object());
    // The two fallbacks differ, 0 against -1, so a cap missing on both sides cannot pass as equal.
    EXPECT_EQ(state["upgrades"]["workers"].value("cap", 0), tundra.value("maxCountWorkers", -1));
    EXPECT_EQ(state["upgrades"]["profit"].value("cap", 0), tundra.value("maxProfitLevel", -1));
    EXPECT_NE(tundra.value("maxCountWorkers", -1), LevelFile("Meadow").value("maxCountWorkers", -1))
        << "the caps must tell Tundra from the first level";
    // Counted while the child still runs; without this the count of 0 at the end would also pass
    // if no folder had ever been made.
    EXPECT_EQ(ScratchFolders(tmp), 1);
    EXPECT_EQ(drive.Ask(json{{"op", "quit"}}).value("ok", false), true);
    // The reply to quit comes before the process ends, so the folder may be counted again only
    // after this wait.
    EXPECT_EQ(drive.Wait(), 0);
    EXPECT_EQ(ScratchFolders(tmp), 0) << "the scratch data folder outlived the run";
}

TEST(DesignerLoopTest, DriveStartsOnTheEndlessLevel) {
    ScratchDir dir("drive-level-endless");
    DriveProcess drive(dir, {"--level", "TheDeep", "--ephemeral"});
    ASSERT_TRUE(drive.Started());
    const json level = drive.Ask(json{{"op", "state"}})["state"]["level"];
    EXPECT_EQ(level.value("name", ""), "TheDeep");
    // The endless level reports index -1 and counts its strata from 1; the fallback 0 fails both
    // checks.
    EXPECT_EQ(level.value("index", 0), -1);
    EXPECT_EQ(level.value("stratum", 0), 1);
}

TEST(DesignerLoopTest, SimReportsTheNamedLevel) {
    ScratchDir dir("sim-level");
    const std::string report = (dir.Path() / "report.json").string();
    const RunResult run = RunCommand(Executable() + " sim --assets " + Assets() +
                                     " --level Volcano --seconds 2 --report " + report);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The padding after the label is part of the text searched for, so a change to the column
    // width of the summary fails here.
    EXPECT_NE(run.output.find("level now:                Volcano"), std::string::npos) << run.output;
    std::ifstream in(report);
    const json parsed = json::parse(in, nullptr, false);
    ASSERT_TRUE(parsed.is_object());
    // Stops the test before the index below, which must not be used on an empty array.
    ASSERT_FALSE(parsed["levels"].empty());
    EXPECT_EQ(parsed["levels"][0].value("name", ""), "Volcano");
}

TEST(DesignerLoopTest, AnUnknownLevelIsAUsageErrorNamingTheLevels) {
    for (const char* mode : {"sim", "drive"}) {
        // With stdin at /dev/null, a drive that wrongly accepted the level would meet the end of
        // its input instead of waiting for requests.
        const RunResult run =
            RunCommand(Executable() + " " + mode + " --assets " + Assets() + " --level Atlantis </dev/null");
        EXPECT_EQ(run.exitCode, 2) << mode << ": " << run.output;
        // The first entry carries its quotes, so the message has to repeat the refused name as
        // typed; the others include the endless level.
        for (const char* name : {"\"Atlantis\"", "Meadow", "CrystalCaves", "TheDeep"})
            EXPECT_NE(run.output.find(name), std::string::npos) << mode << " should name " << name << ": " << run.output;
    }
}

// Reads the level, lets the callback change it and writes it back. The inner scope closes the
// reader before the same file is truncated for writing.
void EditLevel(const std::filesystem::path& file, const std::function<void(json&)>& edit) {
    json level;
    {
        std::ifstream in(file);
        level = json::parse(in, nullptr, false);
    }
    // A failure here leaves only this helper, before the edit and the write; the calling test
    // carries on with the file unchanged.
    ASSERT_TRUE(level.is_object()) << file;
    edit(level);
    // The temporary stream is closed at the end of this statement, so the whole file is written
    // before the caller steps the game.
    std::ofstream(file) << level.dump(2) << "\n";
}

json Step(DriveProcess& drive, double seconds) {
    return drive.Ask(json{{"op", "step"}, {"seconds", seconds}});
}

TEST(DesignerLoopTest, WatchRebuildsTheLevelFromChangedDataAndReportsRefusedData) {
    ScratchDir dir("drive-watch");
    const std::filesystem::path assets = dir.Path() / "assets";
    // The test rewrites Meadow.json, so it works on a copy and passes that folder to the child in
    // place of the shipped one.
    std::filesystem::copy(Assets(), assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path meadow = assets / "levels" / "Meadow.json";
    DriveProcess drive(dir, {"--watch", "--ephemeral", "--seed", "2"}, assets.string());
    ASSERT_TRUE(drive.Started());
    ASSERT_EQ(Step(drive, 1.5).value("ok", false), true);
    json state = drive.Ask(json{{"op", "state"}})["state"];
    ASSERT_EQ(state["level"].value("name", ""), "Meadow");
    // The step above ran with the data unchanged, so watching alone must not cause a rebuild.
    EXPECT_EQ(state["watch"]["reloads"], 0);
    // If the level already had this colour, finding it after the edit would prove nothing.
    EXPECT_NE(state["level"]["sideColors"][0], "#123456");

    EditLevel(meadow, [](json& level) { level["layers"][0]["sideColor"] = "#123456"; });
    Step(drive, 1.5);
    state = drive.Ask(json{{"op", "state"}})["state"];
    EXPECT_EQ(state["watch"]["reloads"], 1);
    EXPECT_EQ(state["level"]["sideColors"][0], "#123456") << state["level"].dump();
    EXPECT_TRUE(state["watch"]["problems"].empty());

    // A height of 0 in the second layer is still valid JSON, so the refusal comes from checking
    // the value and not from parsing.
    EditLevel(meadow, [](json& level) { level["layers"][1]["height"] = 0; });
    Step(drive, 1.5);
    state = drive.Ask(json{{"op", "state"}})["state"];
    // Only rebuilds that happened are counted: over this test the number goes 0, 1, 1, 2.
    EXPECT_EQ(state["watch"]["reloads"], 1) << "refused data must not rebuild the level";
    const json problems = state["watch"]["problems"];
    ASSERT_EQ(problems.size(), 1u) << problems.dump();
    const std::string message = problems[0].get<std::string>();
    EXPECT_NE(message.find("Meadow.json"), std::string::npos) << message;
    // The message has to give the place within the file as well as the file name, with layers
    // counted from 0.
    EXPECT_NE(message.find("layers[1].height"), std::string::npos) << message;
    EXPECT_EQ(state["level"]["sideColors"][0], "#123456") << "the old data plays on";
    const json panel = drive.Ask(json{{"op", "list"}, {"path", "UI/DataWatch"}});
    // The fallback is an empty array, so a reply without children stops the test here, before the
    // first child is read.
    ASSERT_FALSE(panel.value("children", json::array()).empty()) << panel.dump();
    EXPECT_EQ(panel["children"][0].value("name", ""), "panel");
    EXPECT_EQ(panel["children"][0].value("shown", false), true) << "the panel must be on screen";

    // Play goes on: a worker digs; a mended file loads again, the dug blocks kept.
    const int before = state["level"].value("blocksLeft", 0);
    ASSERT_EQ(drive.Ask(json{{"op", "click"}, {"path", "UI/Screens/MainScreen/buttonWorker"}}).value("ok", false),
              true);
    Step(drive, 20.0);
    const int dug = drive.Ask(json{{"op", "state"}})["state"]["level"].value("blocksLeft", 0);
    EXPECT_LT(dug, before);
    EditLevel(meadow, [](json& level) { level["layers"][1]["height"] = 3; });
    Step(drive, 1.5);
    state = drive.Ask(json{{"op", "state"}})["state"];
    EXPECT_EQ(state["watch"]["reloads"], 2);
    EXPECT_TRUE(state["watch"]["problems"].empty());
    // At most, not equal: the worker keeps digging during the step after the edit, so the count
    // may have fallen further.
    EXPECT_LE(state["level"].value("blocksLeft", 0), dug) << "the rebuild brought dug blocks back";
    EXPECT_EQ(drive.Ask(json{{"op", "quit"}}).value("ok", false), true);

    // DriveProcess sends the child's stderr to this file in the test's own scratch folder.
    std::ifstream log(dir.Path() / "drive-stderr.log");
    const std::string logText((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(logText.find("layers[1].height"), std::string::npos) << "the log names the refusal";
}

}  // namespace
}  // namespace stratum::e2e
