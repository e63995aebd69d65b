// The real executable under faults from outside: stop signals, data folders
// it cannot use, and being killed at random moments.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "DriveProcess.h"
#include "E2eSupport.h"

namespace stratum::e2e {
namespace {

json AskOk(DriveProcess& drive, const std::string& line) {
    const json reply = drive.AskLine(line);
    EXPECT_EQ(reply.value("ok", false), true) << line << " -> " << reply.dump();
    return reply;
}

// The main screen fades in first; until then a click does not react.
void BuyWorker(DriveProcess& drive) {
    AskOk(drive, R"({"op":"step","seconds":0.5})");
    AskOk(drive, R"({"op":"click","path":"UI/Screens/MainScreen/buttonWorker"})");
}

std::string ReadLog(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int WorkersLevel(DriveProcess& drive) {
    return AskOk(drive, R"({"op":"state"})")["state"]["upgrades"]["workers"]["level"].get<int>();
}

TEST(FaultTest, StopSignalsSaveAndExitZero) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ScratchDir dir("fault-signal");
        const std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string()};
        {
            DriveProcess drive(dir, args);
            ASSERT_TRUE(drive.Started());
            AskOk(drive, R"({"op":"step","frames":15})");  // the main screen fades in
            AskOk(drive, R"({"op":"click","path":"UI/Screens/MainScreen/buttonWorker"})");
            AskOk(drive, R"({"op":"step","frames":3})");
            // The purchase is still inside the write-behind second; only the
            // signal's own save can keep it.
            ::kill(drive.Pid(), signal);
            EXPECT_EQ(drive.Wait(), std::optional<int>(0)) << "signal " << signal;
        }
        DriveProcess again(dir, args);
        ASSERT_TRUE(again.Started());
        EXPECT_EQ(WorkersLevel(again), 1) << "signal " << signal;
    }
}

TEST(FaultTest, AStopSignalEndsALongStep) {
    ScratchDir dir("fault-step");
    DriveProcess drive(dir, {"--data-dir", (dir.Path() / "data").string()});
    ASSERT_TRUE(drive.Started());
    AskOk(drive, R"({"op":"step","frames":15})");  // the main screen fades in
    AskOk(drive, R"({"op":"click","path":"UI/Screens/MainScreen/buttonWorker"})");
    drive.SendLine(R"({"op":"step","seconds":86400})");
    ::usleep(200000);
    ::kill(drive.Pid(), SIGTERM);
    EXPECT_EQ(drive.Wait(), std::optional<int>(0));
}

TEST(FaultTest, TheWindowSavesAndExitsZeroOnAStopSignal) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "no virtual display";
    for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
        ScratchDir dir("fault-window");
        const std::string data = (dir.Path() / "data").string();
        // The signal goes to the game itself, not to xvfb-run. The sanitizer
        // build's leak check is off for the system's GL libraries (as in the
        // window smoke test).
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' sh -c '" +
                                    Executable() + " --assets " + Assets() + " --data-dir " + data +
                                    " --size 540x960 </dev/null & pid=$!; sleep 3; kill -" + std::to_string(signal) +
                                    " $pid; wait $pid; echo exit=$?'";
        const RunResult result = RunCommand(command);
        EXPECT_NE(result.output.find("exit=0"), std::string::npos) << "signal " << signal << "\n" << result.output;
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "settings.db")) << "signal " << signal;
        const std::string log = ReadLog(dir.Path() / "data" / "stratum.log");
        EXPECT_NE(log.find("signal " + std::to_string(signal) + ": saving"), std::string::npos)
            << "signal " << signal << "\n" << log;
    }
}

TEST(FaultTest, SimSavesAndExitsZeroOnASignal) {
    ScratchDir dir("fault-sim");
    const std::string data = (dir.Path() / "data").string();
    const std::string command = Executable() + " sim --seconds 1000000 --bot --assets " + Assets() +
                                " --data-dir " + data + " >/dev/null 2>&1 & pid=$!; sleep 1; kill -TERM $pid; wait $pid";
    const RunResult result = RunCommand(command);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "settings.db"));
}

TEST(FaultTest, ADataFolderThatCannotBeUsedIsOneClearMessage) {
    ScratchDir dir("fault-folder");
    const std::filesystem::path file = dir.Path() / "plain-file";
    std::ofstream(file) << "not a folder";
    struct Case {
        std::string args;
        std::string folder;
        std::string env = "";
    };
    const std::string home = (file / "home").string();
    const Case cases[] = {
        {"drive --data-dir " + file.string(), file.string()},
        {"sim --seconds 1 --data-dir " + file.string(), file.string()},
        {"drive --data-dir " + (file / "below").string(), (file / "below").string()},
        // The window checks its folder before it opens, so no display is needed.
        {"--data-dir " + file.string(), file.string()},
        // A HOME that cannot hold the default folder.
        {"drive", home + "/.local/share/stratum", "env -u XDG_DATA_HOME HOME=" + home + " "},
        {"", home + "/.local/share/stratum", "env -u XDG_DATA_HOME HOME=" + home + " "},
    };
    for (const Case& c : cases) {
        const RunResult result =
            RunCommand(c.env + Executable() + " " + c.args + " --assets " + Assets() + " </dev/null");
        EXPECT_EQ(result.exitCode, 1) << c.args << "\n" << result.output;
        EXPECT_NE(result.output.find("cannot use the data folder " + c.folder), std::string::npos)
            << c.args << "\n" << result.output;
        EXPECT_EQ(result.output.find("terminate"), std::string::npos) << result.output;
    }
}

}  // namespace
}  // namespace stratum::e2e

namespace stratum::e2e {
namespace {

TEST(FaultTest, ASecondGameOnTheSameFolderSaysSoAndLeavesItAlone) {
    ScratchDir dir("fault-lock");
    const std::string data = (dir.Path() / "data").string();
    DriveProcess first(dir, {"--data-dir", data});
    ASSERT_TRUE(first.Started());
    BuyWorker(first);

    const RunResult second = RunCommand(Executable() + " drive --assets " + Assets() + " --data-dir " + data + " </dev/null");
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_NE(second.output.find("another game (process " + std::to_string(first.Pid()) + ")"), std::string::npos)
        << second.output;
    // With --ephemeral it plays, touching nothing.
    const RunResult ephemeral = RunCommand(Executable() + " drive --ephemeral --assets " + Assets() +
                                           " --data-dir " + data + " </dev/null");
    EXPECT_EQ(ephemeral.exitCode, 0) << ephemeral.output;

    EXPECT_EQ(WorkersLevel(first), 1);
    EXPECT_EQ(first.AskLine(R"({"op":"quit"})").value("ok", false), true);
    EXPECT_EQ(first.Wait(), std::optional<int>(0));
    // Once the first has gone, the folder is free.
    const RunResult after =
        RunCommand(Executable() + " drive --assets " + Assets() + " --data-dir " + data + " </dev/null");
    EXPECT_EQ(after.exitCode, 0) << after.output;
}

}  // namespace
}  // namespace stratum::e2e

namespace stratum::e2e {
namespace {

// Money and blocks left at one moment of play.
struct Progress {
    int level = -1;
    int blocksLeft = 0;
    double money = 0.0;
};

std::optional<Progress> ReadProgress(DriveProcess& drive) {
    const json reply = drive.AskLine(R"({"op":"state"})");
    if (reply.value("ok", false) != true || !reply["state"]["level"].is_object()) return std::nullopt;
    const json& state = reply["state"];
    Progress p;
    p.level = state["level"]["index"].get<int>();
    p.blocksLeft = state["level"]["blocksLeft"].get<int>();
    p.money = state["money"]["mainPart"].get<double>() * std::pow(10.0, state["money"]["powerPart"].get<int>());
    EXPECT_TRUE(state["saveProblem"].is_null()) << state["saveProblem"];
    return p;
}

// The game killed at random moments of play, over many restarts on one
// folder. Each start must open the store cleanly, keep all but the last
// seconds of play, and hold money and dug blocks from the same moment: blocks
// that come back after a kill would pay a second time. STRATUM_KILL_CYCLES
// sets how many restarts.
TEST(FaultTest, KilledAtRandomMomentsTheGameNeverGoesBackNorPaysTwice) {
    ScratchDir dir("fault-kills");
    const std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string(), "--seed", "5"};
    const char* env = std::getenv("STRATUM_KILL_CYCLES");
    const int cycles = env ? std::atoi(env) : 12;
    std::mt19937 random(20270101u);

    std::vector<Progress> seen;  // the last run's moments, oldest first
    Progress kept;               // a moment the next start may not fall behind
    for (int cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        DriveProcess drive(dir, args);
        ASSERT_TRUE(drive.Started());
        const std::optional<Progress> start = ReadProgress(drive);
        ASSERT_TRUE(start.has_value());
        EXPECT_TRUE(ReadLog(dir.Path() / "data" / "stratum.log").find("damaged") == std::string::npos);
        if (cycle > 0 && start->level == kept.level) {
            EXPECT_GE(start->money, kept.money) << "progress went back";
            EXPECT_LE(start->blocksLeft, kept.blocksLeft) << "dug blocks came back";
        }
        for (const Progress& s : seen) {
            if (s.level != start->level) continue;
            // Fewer blocks dug, no more money; more dug, no less.
            if (s.blocksLeft > start->blocksLeft) {
                EXPECT_LE(s.money, start->money) << s.blocksLeft;
            } else if (s.blocksLeft < start->blocksLeft) {
                EXPECT_GE(s.money, start->money) << "blocks left " << start->blocksLeft << " with money "
                                                 << start->money << ", yet " << s.blocksLeft << " had only "
                                                 << s.money;
            }
        }
        if (::testing::Test::HasFailure()) return;
        if (cycle == 0) {
            BuyWorker(drive);
            AskOk(drive, R"({"op":"pause"})");  // the purchase is certain; later play rides the write-behind
            AskOk(drive, R"({"op":"resume"})");
        }

        seen = {*start};
        const int chunks = 4 + static_cast<int>(random() % 10);
        for (int c = 0; c < chunks; ++c) {
            AskOk(drive, R"({"op":"step","seconds":1})");
            const std::optional<Progress> now = ReadProgress(drive);
            ASSERT_TRUE(now.has_value());
            seen.push_back(*now);
        }
        // A second of write-behind, and room for the writer thread of a busy
        // machine: the moment five game seconds back must have reached the file.
        kept = seen.size() > 5 ? seen[seen.size() - 6] : seen.front();
        drive.SendLine(R"({"op":"step","seconds":5})");
        ::usleep(static_cast<useconds_t>(random() % 30000));
        ::kill(drive.Pid(), SIGKILL);
        drive.Wait();
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "data"))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace stratum::e2e
