// `stratum drive` end to end: the real executable, spoken to over its stdin
// and stdout, one JSON object per line each way.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "DriveProcess.h"
#include "E2eSupport.h"

namespace stratum::e2e {
namespace {

using nlohmann::json;

// Plays the game through its request lines and judges it by the state it reports: buying, digging,
// tapping, refusing bad requests, and saving on each way out. The save tests share one pattern: a
// first child plays on a data folder and must have ended before a second one opens the same folder
// and is asked what it restored. Requests and replies go in strict turns, so a request left
// without a reply would cost the whole reply timeout. This helper marks the test failed on a
// refused request but does not stop it.
json State(DriveProcess& drive) {
    const json reply = drive.Ask(json{{"op", "state"}});
    EXPECT_EQ(reply.value("ok", false), true) << reply.dump();
    return reply.value("state", json::object());
}

// Money is reported as a decimal number and a power of ten: a mainPart of 2.5 with a powerPart of
// 1 gives 25. The product is a rounded double, which suits comparisons with bounds and with zero;
// exact comparisons use the JSON itself.
double MoneyValue(const json& state) {
    const json& money = state["money"];
    return money["mainPart"].get<double>() * std::pow(10.0, money["powerPart"].get<int>());
}

TEST(DriverTest, FirstWorkerIsFreeAndItsDiggerEarnsMoney) {
    ScratchDir dir("drive-worker");
    DriveProcess drive(dir, {"--ephemeral", "--seed", "3"});
    ASSERT_TRUE(drive.Started());

    const json before = State(drive);
    ASSERT_EQ(before["upgrades"]["workers"]["level"], 0) << before.dump();
    ASSERT_EQ(before["upgrades"]["workers"]["cost"], 0);
    EXPECT_EQ(MoneyValue(before), 0.0);
    const int blocksBefore = before["level"]["blocksLeft"];

    // The main screen fades in first; until then a click does not react.
    ASSERT_EQ(drive.AskLine(R"({"op":"step","seconds":0.5})").value("ok", false), true);
    const json click = drive.AskLine(R"({"op":"click","path":"UI/Screens/MainScreen/buttonWorker"})");
    ASSERT_EQ(click.value("ok", false), true) << click.dump();
    // No step runs between the click and this reading, so the click alone has to complete the
    // purchase.
    const json bought = State(drive);
    EXPECT_EQ(bought["upgrades"]["workers"]["level"], 1);
    EXPECT_EQ(MoneyValue(bought), 0.0) << "the first worker is free";

    const json step = drive.AskLine(R"({"op":"step","seconds":20})");
    ASSERT_EQ(step.value("ok", false), true) << step.dump();
    // Stepped time runs at 60 frames per second: 20 seconds make 1200 frames.
    EXPECT_EQ(step["frames"], 1200);
    const json later = State(drive);
    // One worker means one digger, which is either spawned, sleeping or queued; a sum of 2 would
    // mean it was counted twice.
    EXPECT_EQ(later["diggers"]["spawned"].get<int>() + later["diggers"]["sleeping"].get<int>() +
                  later["diggers"]["queue"].get<int>(),
              1);
    EXPECT_GE(later["diggers"]["spawned"].get<int>(), 1);
    EXPECT_GT(MoneyValue(later), 0.0) << later.dump();
    EXPECT_LT(later["level"]["blocksLeft"].get<int>(), blocksBefore);
    EXPECT_GT(later["experience"]["points"].get<int>(), 0) << "a point per destroyed block";
}

TEST(DriverTest, TapSpeedsTheGameUpForAMoment) {
    ScratchDir dir("drive-tap");
    DriveProcess drive(dir, {"--ephemeral"});
    ASSERT_TRUE(drive.Started());
    EXPECT_FLOAT_EQ(State(drive)["timeScale"].get<float>(), 1.0f);

    const json tap = drive.AskLine(R"({"op":"tap"})");
    ASSERT_EQ(tap.value("ok", false), true) << tap.dump();
    EXPECT_TRUE(tap["hit"].is_null()) << "a tap on the play area hits no widget";
    // No frame has been stepped since the tap, so the tap itself raises the scale.
    EXPECT_GT(State(drive)["timeScale"].get<float>(), 1.0f);

    // The acceleration runs out in real time.
    ASSERT_EQ(drive.AskLine(R"({"op":"step","seconds":1})").value("ok", false), true);
    EXPECT_FLOAT_EQ(State(drive)["timeScale"].get<float>(), 1.0f);
}

TEST(DriverTest, QuitSavesAndARestartRestoresTheGame) {
    ScratchDir dir("drive-restart");
    // Both runs get the same arguments; the shared data folder is what carries the game from one
    // to the other.
    const std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string(), "--seed", "5"};
    // Declared outside the block so that it outlives the first child, which must be gone before
    // the second opens the folder.
    json saved;
    {
        DriveProcess drive(dir, args);
        ASSERT_TRUE(drive.Started());
        // The main screen fades in first; until then a click does not react.
        ASSERT_EQ(drive.AskLine(R"({"op":"step","seconds":0.5})").value("ok", false), true);
        ASSERT_EQ(drive.AskLine(R"({"op":"click","path":"UI/Screens/MainScreen/buttonWorker"})").value("ok", false),
                  true);
        ASSERT_EQ(drive.AskLine(R"({"op":"step","seconds":25})").value("ok", false), true);
        // Checked before the click, so that a shortage of money shows up here and not as a
        // puzzling failure to buy.
        ASSERT_GE(MoneyValue(State(drive)), 10.0) << "enough for the first profit level";
        ASSERT_EQ(drive.AskLine(R"({"op":"click","path":"UI/Screens/MainScreen/buttonProfit"})").value("ok", false),
                  true);
        ASSERT_EQ(drive.AskLine(R"({"op":"step","seconds":5})").value("ok", false), true);
        // Taken after the last step, with only quit to follow, so no later play can make the saved
        // game differ from it.
        saved = State(drive);
        ASSERT_EQ(saved["upgrades"]["profit"]["level"], 1) << saved.dump();
        // Compares the whole reply: an extra field beside ok would fail.
        EXPECT_EQ(drive.AskLine(R"({"op":"quit"})"), json({{"ok", true}}));
        // The process ends after its reply, by itself.
        EXPECT_EQ(drive.Wait(), std::optional<int>(0));
    }
    DriveProcess again(dir, args);
    ASSERT_TRUE(again.Started());
    // Read before any step, since the restored worker would go on digging and earning and the
    // comparisons below are exact.
    const json restored = State(again);
    EXPECT_EQ(restored["money"], saved["money"]);
    EXPECT_EQ(restored["crystal"], saved["crystal"]);
    // Compared as a whole object, so costs and caps have to come back along with the levels.
    EXPECT_EQ(restored["upgrades"], saved["upgrades"]);
    EXPECT_EQ(restored["experience"], saved["experience"]);
    // The dug state: the same level with the same blocks gone.
    EXPECT_EQ(restored["level"], saved["level"]);
    EXPECT_LT(restored["level"]["blocksLeft"].get<int>(), 1196);
}

TEST(DriverTest, BadRequestsAreAnsweredWithAnErrorAndTheGameGoesOn) {
    ScratchDir dir("drive-errors");
    DriveProcess drive(dir, {"--ephemeral"});
    ASSERT_TRUE(drive.Started());
    // The lines go from text that is not an object, through a missing, mistyped or unknown op, to
    // known ops with missing, wrong or out-of-range arguments.
    const std::vector<std::string> bad{
        "this is not json",
        "",
        "[1,2,3]",
        "{\"op\":\"st\xff\xfe\"}",
        R"({"seconds":1})",
        R"({"op":42})",
        R"({"op":"fly"})",
        R"({"op":"click","path":"UI/Screens/MainScreen/noSuchButton"})",
        R"({"op":"click"})",
        R"({"op":"click","path":"UI/Screens/MainScreen/buttonWake"})",  // hidden while nobody sleeps
        R"({"op":"list","path":"Nowhere"})",
        R"({"op":"step","seconds":-1})",
        R"({"op":"step","seconds":"ten"})",
        R"({"op":"step","frames":2.5})",
        R"({"op":"key"})",
    };
    for (const std::string& line : bad) {
        // Even the empty line must be answered: if the game skipped it, this call would wait out
        // the 30 seconds and return null.
        const json reply = drive.AskLine(line);
        ASSERT_TRUE(reply.is_object()) << "no reply to: " << line;
        // The fallback is true here, the reverse of the other checks, so a reply without ok counts
        // as a failure.
        EXPECT_EQ(reply.value("ok", true), false) << line << " -> " << reply.dump();
        EXPECT_FALSE(reply.value("error", std::string()).empty()) << line;
    }
    // Still alive and playing.
    const json step = drive.AskLine(R"({"op":"step","frames":3,"id":"after"})");
    EXPECT_EQ(step.value("ok", false), true) << step.dump();
    // The id sent with a request comes back in its reply, which also shows that the replies have
    // not slipped out of step with the requests.
    EXPECT_EQ(step["id"], "after");
    // The count runs from the start of the game: had the request for 2.5 frames run 2 of them,
    // this would read 5.
    EXPECT_EQ(step["time"]["frames"], 3) << "no bad request ran a frame";
    EXPECT_EQ(drive.AskLine(R"({"op":"quit"})").value("ok", false), true);
    EXPECT_EQ(drive.Wait(), std::optional<int>(0));
}

TEST(DriverTest, EndOfInputSavesAndEnds) {
    ScratchDir dir("drive-eof");
    const std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string()};
    {
        DriveProcess drive(dir, args);
        ASSERT_TRUE(drive.Started());
        // The main screen fades in first; until then a click does not react.
        ASSERT_EQ(drive.AskLine(R"({"op":"step","seconds":0.5})").value("ok", false), true);
        ASSERT_EQ(drive.AskLine(R"({"op":"click","path":"UI/Screens/MainScreen/buttonWorker"})").value("ok", false),
                  true);
        // The child closed its own copy of this pipe end after the fork, so closing ours gives it
        // end of file on stdin.
        drive.CloseInput();
        EXPECT_EQ(drive.Wait(), std::optional<int>(0));
    }
    DriveProcess again(dir, args);
    ASSERT_TRUE(again.Started());
    // No quit was sent, so a level of 1 shows that the end of input alone led to a save.
    EXPECT_EQ(State(again)["upgrades"]["workers"]["level"], 1);
}

TEST(DriverTest, ACallerThatStopsReadingLetsTheGameSaveAndEnd) {
    ScratchDir dir("drive-gone");
    const std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string()};
    {
        DriveProcess drive(dir, args);
        ASSERT_TRUE(drive.Started());
        // The main screen fades in first; until then a click does not react.
        ASSERT_EQ(drive.AskLine(R"({"op":"step","seconds":0.5})").value("ok", false), true);
        ASSERT_EQ(drive.AskLine(R"({"op":"click","path":"UI/Screens/MainScreen/buttonWorker"})").value("ok", false),
                  true);
        // Must come before the request: with the pipe still open, the reply would fit in its
        // buffer and the write would succeed.
        drive.CloseOutput();
        // Sent without asking for the reply, because reading from the closed end would only wait
        // for the timeout.
        drive.SendLine(R"({"op":"state"})");  // its reply has nowhere to go
        // The child starts with the default SIGPIPE action, so the game has to deal with the
        // failed write itself; death by that signal would show here as -1.
        EXPECT_EQ(drive.Wait(), std::optional<int>(0));
    }
    DriveProcess again(dir, args);
    ASSERT_TRUE(again.Started());
    EXPECT_EQ(State(again)["upgrades"]["workers"]["level"], 1);
}

}  // namespace
}  // namespace stratum::e2e
