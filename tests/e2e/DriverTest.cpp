// `stratum drive` end to end: the real executable, spoken to over its stdin
// and stdout, one JSON object per line each way.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "E2eSupport.h"

namespace stratum::e2e {
namespace {

using nlohmann::json;

// Long enough for a sanitizer build on a busy machine; a hung child fails
// the test after this instead of hanging the run.
constexpr int kReplyTimeoutMs = 30000;

// The driver as a child process, with a pipe each way; its stderr (the log)
// goes to a file so a chatty log can never fill a pipe nobody reads.
class DriveProcess {
public:
    // If a pipe or the fork fails, the members stay such that Started() is false; tests check that
    // before they talk to the child.
    DriveProcess(const ScratchDir& dir, std::vector<std::string> extra) {
        std::signal(SIGPIPE, SIG_IGN);  // a dead child must fail a test, not kill it
        std::vector<std::string> args{Executable(), "drive", "--assets", Assets()};
        args.insert(args.end(), extra.begin(), extra.end());
        // In each pair, index 0 is the end to read from and index 1 the end to write to.
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
        const std::string logPath = (dir.Path() / "drive-stderr.log").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            // An ignored signal stays ignored across exec, so without this the child would inherit
            // the setting made above for the test.
            std::signal(SIGPIPE, SIG_DFL);  // as a shell would start it
            ::dup2(toChild[0], STDIN_FILENO);
            ::dup2(fromChild[1], STDOUT_FILENO);
            // Appending keeps the log of a first run when a test starts a second process in the
            // same directory. If the file cannot be opened, stderr stays that of the test.
            const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (log >= 0) ::dup2(log, STDERR_FILENO);
            ::close(toChild[0]);
            ::close(toChild[1]);
            ::close(fromChild[0]);
            ::close(fromChild[1]);
            // All four original pipe ends are closed by now. Had the child kept toChild[1], its
            // own stdin would never reach end of input, whatever the parent closed.
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            // execv needs the null at the end. It returns only on failure, and then _exit ends the
            // child with 127 without running the test program's exit handlers.
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        // The parent has closed the child's ends, so a read from out_ can report end of file once
        // the child is gone.
        in_ = toChild[1];
        out_ = fromChild[0];
    }
    // Kills a child that Wait() has not seen end, then collects it so that no zombie is left. The
    // kill follows at once, so a test that needs the child to finish by itself must call Wait()
    // first.
    ~DriveProcess() {
        CloseInput();
        if (out_ >= 0) ::close(out_);
        // With exitCode_ set the child has been collected and its pid may belong to another
        // process, so it must not be signalled.
        if (pid_ > 0 && !exitCode_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // Does not show whether the executable could be run: if execv fails, this is still true and
    // the first request goes unanswered.
    bool Started() const { return pid_ > 0 && in_ >= 0 && out_ >= 0; }

    // Adds the newline that ends a request. write may take only part of the text, hence the loop.
    // An error is not reported here; it shows as a missing reply.
    void SendLine(const std::string& line) {
        const std::string text = line + "\n";
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = ::write(in_, text.data() + sent, text.size() - sent);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    // The next reply line, or nullopt on timeout or when the child closed stdout.
    std::optional<std::string> ReadLine() {
        // One deadline for the whole call, so a child that sends bits without ever ending the line
        // cannot stretch the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
        while (true) {
            // The buffer is looked at before the pipe, because one read can bring several lines;
            // what follows the newline stays for the next call.
            if (const size_t nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
            char chunk[65536];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            // 0 means that the child closed its stdout. A last line without a newline is not
            // returned.
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    // Sends a line and parses the reply; a missing or unparsable reply is a
    // null json, which every test's first check on "ok" rejects.
    json AskLine(const std::string& line) {
        // Replies are matched to requests by order alone, so a reply left unread would be taken
        // for the answer to the next request.
        SendLine(line);
        const std::optional<std::string> reply = ReadLine();
        if (!reply) return json();
        // With false as the last argument, parse returns a discarded value for bad text instead of
        // throwing.
        return json::parse(*reply, nullptr, false);
    }
    // dump() without an indent writes everything on one line, as the protocol needs.
    json Ask(const json& request) { return AskLine(request.dump()); }

    // Stops reading the replies, as a caller that goes away does.
    void CloseOutput() {
        // Afterwards ReadLine can only return lines already in the buffer: poll skips a negative
        // descriptor, so a call would otherwise wait out the full timeout.
        if (out_ >= 0) ::close(out_);
        out_ = -1;
    }

    // Gives the child end of input. It may be called twice, as the destructor does after a test's
    // own call, because in_ is set to -1.
    void CloseInput() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }

    // Waits for the child to end; nullopt when it has not within the timeout.
    std::optional<int> Wait() {
        // Asks every 10 ms without blocking. The result is kept, since a child can be collected
        // only once; a second call returns it at once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
        while (!exitCode_ && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // An end by a signal becomes -1, so it cannot pass for a normal exit with 0.
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            ::usleep(10000);
        }
        return exitCode_;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    // Bytes already read from the child but not yet returned as lines.
    std::string buffer_;
    // Set once the child has been collected; the destructor relies on it.
    std::optional<int> exitCode_;
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A reply without a
// state gives an empty object.
json State(DriveProcess& drive) {
    const json reply = drive.Ask(json{{"op", "state"}});
    EXPECT_EQ(reply.value("ok", false), true) << reply.dump();
    return reply.value("state", json::object());
}

// The amount is kept as a number and a power of ten: 1.5 with power 3 is 1500. The state must hold
// all these keys, as reading a missing one from a const json is undefined.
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

    const json click = drive.AskLine(R"({"op":"click","path":"MainScreen/buttonWorker"})");
    ASSERT_EQ(click.value("ok", false), true) << click.dump();
    const json bought = State(drive);
    EXPECT_EQ(bought["upgrades"]["workers"]["level"], 1);
    EXPECT_EQ(MoneyValue(bought), 0.0) << "the first worker is free";

    const json step = drive.AskLine(R"({"op":"step","seconds":20})");
    ASSERT_EQ(step.value("ok", false), true) << step.dump();
    // 20 seconds at 60 frames a second.
    EXPECT_EQ(step["frames"], 1200);
    const json later = State(drive);
    // The one digger bought must be counted in exactly one of the three places. With the next
    // check, that place is spawned.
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
    // Read before any step, while the acceleration is still in effect.
    EXPECT_GT(State(drive)["timeScale"].get<float>(), 1.0f);

    // The acceleration runs out in real time.
    ASSERT_EQ(drive.AskLine(R"({"op":"step","seconds":1})").value("ok", false), true);
    EXPECT_FLOAT_EQ(State(drive)["timeScale"].get<float>(), 1.0f);
}

// Both processes get the same arguments and so the same data directory. The first is in a block of
// its own so that it is gone before the second reads what it left.
TEST(DriverTest, QuitSavesAndARestartRestoresTheGame) {
    ScratchDir dir("drive-restart");
    const std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string(), "--seed", "5"};
    json saved;
    {
        DriveProcess drive(dir, args);
        ASSERT_TRUE(drive.Started());
        ASSERT_EQ(drive.AskLine(R"({"op":"click","path":"MainScreen/buttonWorker"})").value("ok", false),
                  true);
        ASSERT_EQ(drive.AskLine(R"({"op":"step","seconds":25})").value("ok", false), true);
        // Checked before the click on the profit button, so that too little money shows up as such
        // and not as a failed purchase.
        ASSERT_GE(MoneyValue(State(drive)), 10.0) << "enough for the first profit level";
        ASSERT_EQ(drive.AskLine(R"({"op":"click","path":"MainScreen/buttonProfit"})").value("ok", false),
                  true);
        ASSERT_EQ(drive.AskLine(R"({"op":"step","seconds":5})").value("ok", false), true);
        // Nothing is stepped between this state and the quit, so the saved game can be compared
        // with it exactly.
        saved = State(drive);
        ASSERT_EQ(saved["upgrades"]["profit"]["level"], 1) << saved.dump();
        EXPECT_EQ(drive.AskLine(R"({"op":"quit"})"), json({{"ok", true}}));
        // The process ends after its reply, by itself.
        EXPECT_EQ(drive.Wait(), std::optional<int>(0));
    }
    DriveProcess again(dir, args);
    ASSERT_TRUE(again.Started());
    const json restored = State(again);
    EXPECT_EQ(restored["money"], saved["money"]);
    EXPECT_EQ(restored["crystal"], saved["crystal"]);
    EXPECT_EQ(restored["upgrades"], saved["upgrades"]);
    EXPECT_EQ(restored["experience"], saved["experience"]);
    // The dug state: the same level with the same blocks gone.
    EXPECT_EQ(restored["level"], saved["level"]);
    // The comparison above would also hold for a level nobody had dug in, so this asks for missing
    // blocks as well.
    EXPECT_LT(restored["level"]["blocksLeft"].get<int>(), 1196);
}

// Sends unparsable text, wrong types, unknown names and out-of-range values to one process. Each
// must get exactly one reply, the empty line too, or the replies would no longer line up with the
// requests.
TEST(DriverTest, BadRequestsAreAnsweredWithAnErrorAndTheGameGoesOn) {
    ScratchDir dir("drive-errors");
    DriveProcess drive(dir, {"--ephemeral"});
    ASSERT_TRUE(drive.Started());
    const std::vector<std::string> bad{
        "this is not json",
        "",
        "[1,2,3]",
        "{\"op\":\"st\xff\xfe\"}",
        R"({"seconds":1})",
        R"({"op":42})",
        R"({"op":"fly"})",
        R"({"op":"click","path":"MainScreen/noSuchButton"})",
        R"({"op":"click"})",
        R"({"op":"click","path":"MainScreen/buttonWake"})",  // hidden while nobody sleeps
        R"({"op":"list","path":"Nowhere"})",
        R"({"op":"step","seconds":-1})",
        R"({"op":"step","seconds":"ten"})",
        R"({"op":"step","frames":2.5})",
        R"({"op":"key"})",
    };
    for (const std::string& line : bad) {
        const json reply = drive.AskLine(line);
        // Checked first because value() throws on anything but an object.
        ASSERT_TRUE(reply.is_object()) << "no reply to: " << line;
        // The default is true, so a reply without "ok" fails instead of passing for a refusal.
        EXPECT_EQ(reply.value("ok", true), false) << line << " -> " << reply.dump();
        EXPECT_FALSE(reply.value("error", std::string()).empty()) << line;
    }
    // Still alive and playing.
    const json step = drive.AskLine(R"({"op":"step","frames":3,"id":"after"})");
    EXPECT_EQ(step.value("ok", false), true) << step.dump();
    // The id sent with the request must come back in its reply.
    EXPECT_EQ(step["id"], "after");
    EXPECT_EQ(step["time"]["frames"], 3) << "no bad request ran a frame";
    EXPECT_EQ(drive.AskLine(R"({"op":"quit"})").value("ok", false), true);
    EXPECT_EQ(drive.Wait(), std::optional<int>(0));
}

// No quit is sent; closing stdin alone must make the game save and exit with 0.
TEST(DriverTest, EndOfInputSavesAndEnds) {
    ScratchDir dir("drive-eof");
    const std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string()};
    {
        DriveProcess drive(dir, args);
        ASSERT_TRUE(drive.Started());
        ASSERT_EQ(drive.AskLine(R"({"op":"click","path":"MainScreen/buttonWorker"})").value("ok", false),
                  true);
        drive.CloseInput();
        // Waiting inside the block matters: the destructor would otherwise kill the child, perhaps
        // in the middle of saving.
        EXPECT_EQ(drive.Wait(), std::optional<int>(0));
    }
    DriveProcess again(dir, args);
    ASSERT_TRUE(again.Started());
    EXPECT_EQ(State(again)["upgrades"]["workers"]["level"], 1);
}

// Stdin stays open here, so it is the reply that cannot be delivered, not the end of input, that
// must end the game. The child starts with the default SIGPIPE, and a death by that signal would
// show as -1 instead of 0.
TEST(DriverTest, ACallerThatStopsReadingLetsTheGameSaveAndEnd) {
    ScratchDir dir("drive-gone");
    const std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string()};
    {
        DriveProcess drive(dir, args);
        ASSERT_TRUE(drive.Started());
        ASSERT_EQ(drive.AskLine(R"({"op":"click","path":"MainScreen/buttonWorker"})").value("ok", false),
                  true);
        drive.CloseOutput();
        drive.SendLine(R"({"op":"state"})");  // its reply has nowhere to go
        EXPECT_EQ(drive.Wait(), std::optional<int>(0));
    }
    DriveProcess again(dir, args);
    ASSERT_TRUE(again.Started());
    EXPECT_EQ(State(again)["upgrades"]["workers"]["level"], 1);
}

}  // namespace
}  // namespace stratum::e2e
