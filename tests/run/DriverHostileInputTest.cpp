// The driver against input a hostile or careless caller sends: every line is
// answered, no frame runs for a refused one, and the game goes on. Ends with
// a fuzz run over random and mutated lines (STRATUM_FUZZ_CASES sets how many).
#include "run/Driver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/ShellFixture.h"
#include "clients/SqliteOutbox.h"
#include "run/OutboxPrinter.h"
#include "shell/ServiceClients.h"
#include "engine/app/StopSignals.h"
#include "engine/scene/World.h"
#include "support/ScratchDir.h"

namespace stratum {
namespace {

using nlohmann::json;

// Appends every opener before the first closer, so Nested(2, "[", "]") gives "[[]]". An empty
// `close` leaves the text unclosed, and depth 0 gives an empty string. With {"a": as the opener
// the innermost level has no value, so that text is malformed as well as deep.
std::string Nested(int depth, const std::string& open, const std::string& close) {
    std::string text;
    text.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()));
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// Runs `driver` on a pipe fed `input` in pieces of `piece` bytes (a
// caller's writes arrive in any sizes) and returns its reply lines.
std::vector<json> RunOverPipe(Driver& driver, const std::string& input, std::size_t piece) {
    int fds[2];
    // An empty result fails the callers' size check, since each of them sends at least one line.
    if (::pipe(fds) != 0) return {};
    // A pipe holds a bounded amount, so writing a large input from the thread that also reads it
    // would block for good. The writer closes its own end when done, and also after a failed
    // write. That close is what lets Run see the end of the input.
    std::thread writer([&input, piece, fd = fds[1]] {
        for (std::size_t at = 0; at < input.size();) {
            // write may take fewer bytes than offered, so `at` moves by what was really written.
            // The min keeps the last piece inside the input.
            const ssize_t n = ::write(fd, input.data() + at, std::min(piece, input.size() - at));
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        ::close(fd);
    });
    std::ostringstream out;
    driver.Run(fds[0], out);
    // Joined before the read end is closed, as a write to a pipe without a reader raises SIGPIPE.
    // The join also ends the thread's use of `input`, which it holds by reference.
    writer.join();
    ::close(fds[0]);
    std::vector<json> replies;
    std::istringstream lines(out.str());
    // With exceptions off, a reply that is not JSON becomes a discarded value and still counts as
    // a line, so the number of replies stays true.
    for (std::string line; std::getline(lines, line);) replies.push_back(json::parse(line, nullptr, false));
    return replies;
}

// Compared word for word with the driver's error. The number is written out here, not built from
// Driver::MaxLineBytes, so a change of the limit has to be repeated in this text.
const std::string kLineTooLong = "a request line holds at most 1048576 bytes";

// A state request whose id pads the line to `bytes` bytes.
std::string StateLine(std::size_t bytes, const std::string& tag) {
    const std::string head = R"({"op":"state","tag":")" + tag + R"(","id":")";
    const std::string tail = "\"}";
    // With a one-character tag the head is 30 bytes and the tail 2, so StateLine(40, "0") gets 8
    // padding bytes. The comparison comes first because the sizes are unsigned: asking for fewer
    // than 32 bytes would wrap round to a huge count. Such a request yields the unpadded line,
    // longer than asked.
    return head + std::string(bytes > head.size() + tail.size() ? bytes - head.size() - tail.size() : 0, 'y') + tail;
}

class DriverHostileInputTest : public ::testing::Test {
protected:
    DriverHostileInputTest() : assets(test::LoadAssets(test::ShippedAssets())) {
        DriverOptions options;
        options.ephemeral = true;
        options.seed = 7;
        driver = std::make_unique<Driver>(assets, options);
    }

    long Frames() { return driver->world().clock().FrameCount(); }

    // Declared before the driver, so it is built first and destroyed last.
    GameAssets assets;
    std::unique_ptr<Driver> driver;
};

TEST_F(DriverHostileInputTest, RefusedLinesAreAnsweredAndRunNoFrame) {
    // 1e400 is past the largest double, about 1.8e308. A billion frames of 0.00001 s make 10000 s,
    // less than the 86401 s refused further down, and 1e19 frames of 1e-20 s make just 0.1 s, so a
    // bound on the seconds alone would not do. 18446744073709551616 is one above the largest
    // unsigned 64-bit integer, and -9223372036854775809 one below the smallest signed one. The
    // last line is one byte over the line limit.
    const std::vector<std::string> lines{
        R"({"op":"step","seconds":1e400})",
        R"({"op":"step","seconds":-1e400})",
        R"({"op":"step","seconds":1e400,)",  // malformed after the overflow
        R"([1e999 "x")",
        "{\"op\":\"state\",\"id\":" + Nested(5000, "[", "]") + "}",
        "{\"op\":\"state\",\"id\":" + Nested(100000, "[", "]") + "}",
        "{\"op\":\"state\",\"id\":" + Nested(100000, "{\"a\":", "}") + "}",
        Nested(100000, "[", ""),  // never closed
        R"({"op":"step","frames":1000000000,"dt":0.00001})",
        R"({"op":"step","frames":1e19,"dt":1e-20})",
        R"({"op":"step","frames":10000000000000000000,"dt":1e-20})",
        R"({"op":"step","frames":1,"dt":0})",
        R"({"op":"step","seconds":86401})",
        R"({"op":"tap","x":1e300,"y":5})",
        R"({"op":"tap","x":-1,"y":5})",
        R"({"op":"tap","x":5})",
        R"({"op":"drag","dx":1e300})",
        R"({"op":"state","id":18446744073709551616})",
        R"({"op":"state","id":-9223372036854775809})",
        R"({"op":"step","frames":123456789012345678901234567890})",
        R"({"op":"click","path":["MainScreen"]})",
        R"({"op":"key","key":7})",
        std::string(Driver::MaxLineBytes + 1, ' '),
    };
    for (const std::string& line : lines) {
        const json reply = driver->Handle(line);
        // Keeps lines of a megabyte out of the failure messages.
        const std::string shown = line.substr(0, 80);
        // The fallback is the value that fails, so a reply without "ok" does not pass for a
        // refusal. The checks for success fall back to false for the same reason.
        EXPECT_EQ(reply.value("ok", true), false) << shown << " -> " << reply.dump().substr(0, 200);
        EXPECT_FALSE(reply.value("error", std::string()).empty()) << shown;
        EXPECT_FALSE(reply.contains("id") && reply["id"].is_array()) << "a refused deep id is not echoed";
        // The same driver takes all the lines, so the count must still be 0 after each, whatever
        // was refused before it.
        EXPECT_EQ(Frames(), 0) << shown;
    }
    EXPECT_EQ(driver->Handle(R"({"op":"step","frames":2})").value("ok", false), true);
    // Exactly 2: none of the refused steps was kept and run later.
    EXPECT_EQ(Frames(), 2);
}

TEST_F(DriverHostileInputTest, IdsComeBackExactly) {
    // The first two are the ends of the 64-bit integer ranges. A double has 53 bits of precision
    // and would change the last digits of the first.
    const char* ids[] = {"18446744073709551615", "-9223372036854775808", "0", "1.5", "\"x\"", "[[1],{\"a\":null}]"};
    for (const char* id : ids) {
        // The id is spliced in as raw text, so the driver's parser meets the digits as they stand
        // here.
        const json reply = driver->Handle(std::string(R"({"op":"prefs","id":)") + id + "}");
        EXPECT_EQ(reply.value("ok", false), true) << id;
        EXPECT_EQ(reply["id"].dump(), json::parse(id).dump()) << id;
    }
    // The loop compares with the library's own reading of the id, so a digit lost in parsing would
    // be lost on both sides. This check compares with the literal digits.
    const json max = driver->Handle(R"({"op":"prefs","id":18446744073709551615})");
    EXPECT_EQ(max["id"].dump(), "18446744073709551615");
}

TEST_F(DriverHostileInputTest, BoundedStepsStillRunTheirWholeLength) {
    const json reply = driver->Handle(R"({"op":"step","frames":600,"dt":0.001})");
    ASSERT_EQ(reply.value("ok", false), true) << reply.dump();
    // 600 frames of 0.001 s are 0.6 s of play. The reply must report all 600, not a count cut down
    // to some cap.
    EXPECT_EQ(reply["frames"], 600);
    const json tap = driver->Handle(R"({"op":"tap","x":540,"y":1000})");
    ASSERT_EQ(tap.value("ok", false), true) << tap.dump();
    EXPECT_EQ(tap["x"], 540.0);
}

TEST_F(DriverHostileInputTest, AStopSignalEndsALongStepAndQuits) {
    // The handler has to be in place before the raise, since the default action of SIGTERM ends
    // the process and the test run with it.
    engine::StopSignals::Install();
    std::raise(SIGTERM);
    ASSERT_TRUE(engine::StopSignals::Raised());
    const json reply = driver->Handle(R"({"op":"step","seconds":3600})");
    // An hour at the default sixtieth of a second would be 216000 frames. The fallback of 1000000
    // makes a reply without a frame count fail.
    EXPECT_LT(reply.value("frames", 1000000L), 2L) << "the step stops at the signal";
    std::istringstream in(R"({"op":"state"})" "\n");
    std::ostringstream out;
    // The signal is still marked as raised when Run starts, and Run must return 0 with the session
    // finished.
    EXPECT_EQ(driver->Run(in, out), 0);
    EXPECT_TRUE(driver->Finished()) << "the game quit, which saves";
    // The flag belongs to the process, not to this driver. Left up, it would cut short the steps
    // of later tests in the same process.
    engine::StopSignals::Clear();
}

// Each line gets exactly one reply, however long: an over-long one is
// refused once with the limit and the rest of it is dropped, so the caller
// stays in step.
TEST(DriverLineLimitTest, EveryLineGetsOneReplyWhateverItsLength) {
    const GameAssets assets = test::LoadAssets(test::ShippedAssets());
    const std::size_t limit = Driver::MaxLineBytes;
    struct Case {
        const char* what;
        std::vector<std::size_t> lengths;  // 0: the short marker line
        bool lastHasNewline;
    };
    const Case cases[] = {
        {"2 MiB, then a marker", {2 * limit, 0}, true},
        {"exactly the limit is a request", {limit, 0}, true},
        {"one byte over", {limit + 1, 0}, true},
        {"several, of every size", {0, limit + limit / 2, 0, 3 * limit, 9 * limit, 0, limit - 1}, true},
        {"over-long at the end of the input, no newline", {0, 3 * limit}, false},
    };
    for (const Case& c : cases) {
        // Both sizes are below the limit, so a line of full length spans several writes. 1000003
        // is odd, so its pieces do not line up with the power-of-two lengths.
        for (const std::size_t piece : {std::size_t{4096}, std::size_t{1000003}}) {
            SCOPED_TRACE(std::string(c.what) + ", written " + std::to_string(piece) + " bytes at a time");
            std::string input;
            for (std::size_t i = 0; i < c.lengths.size(); ++i) {
                input += c.lengths[i] ? StateLine(c.lengths[i], std::to_string(i))
                                      : R"({"op":"state","id":"MARK)" + std::to_string(i) + "\"}";
                // Without the last newline the final line is ended by the end of the input alone,
                // and it must still get its reply.
                if (i + 1 < c.lengths.size() || c.lastHasNewline) input += '\n';
            }
            DriverOptions options;
            options.ephemeral = true;
            Driver driver(assets, options);
            const std::vector<json> replies = RunOverPipe(driver, input, piece);
            // Stops here on a mismatch, because the loop below uses one index for both lists.
            ASSERT_EQ(replies.size(), c.lengths.size());
            for (std::size_t i = 0; i < replies.size(); ++i) {
                const json& reply = replies[i];
                if (c.lengths[i] > limit) {
                    EXPECT_EQ(reply.value("ok", true), false) << i;
                    EXPECT_EQ(reply.value("error", ""), kLineTooLong) << i;
                } else {
                    EXPECT_EQ(reply.value("ok", false), true) << i << ": " << reply.dump().substr(0, 200);
                    if (c.lengths[i] == 0) {
                        // The marker carries its position, so a lost or doubled reply earlier in
                        // the stream shows up as a wrong id.
                        EXPECT_EQ(reply.value("id", ""), "MARK" + std::to_string(i));
                    }
                }
            }
        }
    }
}

// Streams of random lines around the limit, written in random pieces: one
// reply per line, in order (STRATUM_FUZZ_CASES sets how many streams run, a
// tenth of the number given).
TEST(DriverLineLimitTest, FuzzedStreamsGetOneReplyPerLine) {
    const char* env = std::getenv("STRATUM_FUZZ_CASES");
    // A tenth, but at least one: 400 gives 40 streams, and 5 or text that is no number gives 1.
    // The loop below caps it, so 5000 gives 200, not 500.
    const long streams = env ? std::max(1L, std::atol(env) / 10) : 3;
    const char* seedEnv = std::getenv("STRATUM_FUZZ_SEED");
    // Fixed unless set, so a failure repeats. The failure messages print the seed.
    const unsigned seed = seedEnv ? static_cast<unsigned>(std::atol(seedEnv)) : 20261223u;
    std::mt19937 random(seed);
    const GameAssets assets = test::LoadAssets(test::ShippedAssets());
    const std::size_t limit = Driver::MaxLineBytes;
    for (long s = 0; s < std::min(streams, 200L); ++s) {
        std::vector<std::size_t> lengths;
        std::string input;
        const int lines = 2 + static_cast<int>(random() % 8);
        for (int i = 0; i < lines; ++i) {
            // A third of the lines fall from 64 bytes below the limit to 63 above it. A quarter of
            // the rest run from the limit to just under four times it, and the others are 40 to
            // 239 bytes, which is always enough for StateLine to hit the length exactly.
            const std::size_t length = random() % 3 == 0 ? limit - 64 + random() % 128
                                       : random() % 4 == 0 ? limit + random() % (3 * limit)
                                                           : 40 + random() % 200;
            lengths.push_back(length);
            input += StateLine(length, std::to_string(i));
            // The carriage return is not added to the recorded length, so a line of exactly
            // `limit` bytes followed by one must still be accepted.
            if (random() % 5 == 0) input += '\r';
            if (i + 1 < lines || random() % 2) input += '\n';
        }
        DriverOptions options;
        options.ephemeral = true;
        Driver driver(assets, options);
        const std::vector<json> replies = RunOverPipe(driver, input, 1 + random() % (2 * limit));
        ASSERT_EQ(replies.size(), lengths.size()) << "stream " << s << " (seed " << seed << ")";
        for (std::size_t i = 0; i < replies.size(); ++i)
            EXPECT_EQ(replies[i].value("ok", true), lengths[i] <= limit)
                << "stream " << s << " line " << i << " of " << lengths[i] << " bytes";
    }
}

TEST(DriverStoredJsonTest, StoredEventsNestedTooDeepOrOutOfRangeAreReadAsText) {
    const testing::ScratchDir scratch("stored-json");
    const std::filesystem::path& folder = scratch.Path();
    const GameAssets assets = test::LoadAssets(test::ShippedAssets());
    {
        // The driver and the outbox live in this block only, so both are gone before OutboxPrinter
        // opens the same folder below.
        DriverOptions options;
        options.dataDir = folder;
        Driver driver(assets, options);
        // Rows as a damaged or hand-edited outbox could hold them.
        const auto outbox = SqliteOutbox::OpenFile((folder / ServiceClients::OutboxFileName).string());
        ASSERT_TRUE(outbox->Append("2027-01-01T00:00:00.000Z", "deep", Nested(100000, "[", "]")));
        // This row is well formed by JSON's grammar, but its number does not fit a double, so it
        // fails for another reason than the deep one.
        ASSERT_TRUE(outbox->Append("2027-01-01T00:00:00.000Z", "huge", R"([{"name":"n","value":1e400}])"));
        const json reply = driver.Handle(R"({"op":"events"})");
        ASSERT_EQ(reply.value("ok", false), true) << reply.dump().substr(0, 200);
        int seen = 0;
        for (const json& event : reply["events"])
            if (event["name"] == "deep" || event["name"] == "huge") {
                ++seen;
                // The driver keeps the event and gives it an empty list of parameters. Counting
                // both rows shows that neither was dropped.
                EXPECT_EQ(event["parameters"], json::array());
            }
        EXPECT_EQ(seen, 2);
    }
    std::ostringstream out, err;
    EXPECT_EQ(OutboxPrinter::Print(folder, out, err), 0) << err.str();
    // The quote before the brackets is the point: the printer hands on the stored text as a JSON
    // string, where the driver's reply has an empty list.
    EXPECT_NE(out.str().find("\"name\":\"deep\",\"parameters\":\"[[[["), std::string::npos)
        << "printed as its text";
}

// Lines the fuzz run starts from: every op, with typical fields.
const std::vector<std::string> kSeeds{
    R"({"op":"step","seconds":0.1})",
    R"({"op":"step","frames":3,"dt":0.02})",
    R"({"op":"tap"})",
    R"({"op":"tap","x":540,"y":900,"id":1})",
    R"({"op":"click","path":"UI/Screens/MainScreen/buttonWorker"})",
    R"({"op":"drag","dx":0,"dy":120})",
    R"({"op":"key","key":"P"})",
    R"({"op":"pause"})",
    R"({"op":"resume"})",
    R"({"op":"state","id":"s"})",
    R"({"op":"prefs"})",
    R"({"op":"sounds"})",
    R"({"op":"events"})",
    R"({"op":"list","path":"UI/Screens/MainScreen"})",
    R"({"op":"ads","fill":0.5})",
};

// A mix of numbers out of range, words JSON does not know such as NaN, a lone surrogate, bytes
// that are not UTF-8, and loose brackets and punctuation that break the structure.
const std::vector<std::string> kFragments{
    "1e400", "-1e400", "1e19", "18446744073709551616", "NaN", "Infinity", "null", "true", "[]", "{}",
    "\"\\u0000\"", "\"\\ud800\"", "\xff\xfe", "-0", "0.0000001", "99999999", "[[[[[[[[", "]]]]", "\"op\"", ",", ":",
};

// One random change: a byte flipped, a span cut or doubled, a fragment put
// in, or a number replaced.
std::string Mutate(std::string line, std::mt19937& random) {
    // Gives 0 to n - 1. n must be at least 1, since n - 1 would wrap for 0; that is why an empty
    // line, which the cut below can leave behind, is replaced first.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    if (line.empty()) line = "{}";
    switch (pick(6)) {
        case 0: line[pick(line.size())] = static_cast<char>(pick(256)); break;
        case 1: {
            const std::size_t at = pick(line.size());
            // Cuts at least one byte and never past the end: with 10 bytes and `at` 7, 1 to 3
            // bytes go.
            line.erase(at, pick(line.size() - at) + 1);
            break;
        }
        case 2: {
            const std::size_t at = pick(line.size());
            line.insert(at, line.substr(at, pick(line.size() - at) + 1));
            break;
        }
        case 3: line.insert(pick(line.size() + 1), kFragments[pick(kFragments.size())]); break;
        case 4: {
            const std::size_t at = line.find_first_of("0123456789");
            // Replaces only the first digit, so "frames":3 can become "frames":1e19, while 0.1 can
            // become the malformed 1e400.1. A line without digits stays as it is.
            if (at != std::string::npos) line.replace(at, 1, kFragments[pick(kFragments.size())]);
            break;
        }
        default: line = "{\"op\":\"state\",\"id\":" + Nested(static_cast<int>(pick(200)), "[", "]") + "}"; break;
    }
    return line;
}

// Steps and drags long enough to slow the run down are left out; their
// bounds have their own test above.
bool Quick(const std::string& line) {
    const json request = json::parse(line, nullptr, false);
    // Malformed lines and values that are not objects go through, as they are refused without
    // running a frame.
    if (!request.is_object()) return true;
    auto number = [&](const char* name) {
        const auto it = request.find(name);
        return it != request.end() && it->is_number() ? it->get<double>() : 0.0;
    };
    // A missing field or one that is not a number counts as 0. The two bounds agree at the default
    // frame: 2 s at a sixtieth each are 120 frames.
    return number("seconds") <= 2.0 && number("frames") <= 120.0;
}

TEST_F(DriverHostileInputTest, FuzzedLinesAreAlwaysAnswered) {
    const char* env = std::getenv("STRATUM_FUZZ_CASES");
    const long cases = env ? std::atol(env) : 400;
    const char* seedEnv = std::getenv("STRATUM_FUZZ_SEED");
    const unsigned seed = seedEnv ? static_cast<unsigned>(std::atol(seedEnv)) : 20261223u;
    std::mt19937 random(seed);
    for (long i = 0; i < cases; ++i) {
        std::string line = kSeeds[random() % kSeeds.size()];
        // None to three changes, so about a quarter of the seed lines arrive intact and really
        // move the game on between the broken ones.
        const int mutations = static_cast<int>(random() % 4);
        for (int m = 0; m < mutations; ++m) line = Mutate(std::move(line), random);
        if (random() % 16 == 0) {
            line.clear();
            for (int b = static_cast<int>(random() % 64); b > 0; --b) line += static_cast<char>(random() % 256);
        }
        // Skipped only after its random numbers are drawn, so a given seed always yields the same
        // lines.
        if (!Quick(line)) continue;
        const json reply = driver->Handle(line);
        ASSERT_TRUE(reply.is_object() && reply.contains("ok")) << "case " << i << " (seed " << seed << "): " << line;
        // A reply may carry bytes from the line that are not UTF-8, on which a strict dump throws.
        // The replacing handler leaves only other failures to be caught.
        ASSERT_NO_THROW((void)reply.dump(-1, ' ', false, json::error_handler_t::replace)) << line;
        if (driver->Finished()) break;
    }
    // Whatever came before, the game still plays.
    driver->Handle(R"({"op":"resume"})");
    // The resume just sent undoes a pause from the fuzzed lines, under which this step would be
    // refused.
    EXPECT_EQ(driver->Handle(R"({"op":"step","frames":1})").value("ok", false), true);
}

}  // namespace
}  // namespace stratum
