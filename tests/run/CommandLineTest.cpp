// The command line: what each mode takes, what it refuses, and that every
// refusal is one line with exit code 2.
#include "run/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run/BuildInfo.h"

namespace stratum {
namespace {

// Feeds whole command lines through CommandLine::Parse inside the test process and checks what
// comes back: an optional parsed line, an exit code and the text of two streams. Parse below packs
// these into one Outcome, so a test can judge a refusal, a help text and an accepted line alike.
// The first two tests cover runs that end at once, with an error or an answer; the last two read
// the fields of accepted lines. No state is shared between calls, so the tests and their cases can
// run in any order.
struct Outcome {
    std::optional<CommandLine> line;
    // Starts at a value that is neither 0 nor the usage error's code, so a call that ends the run
    // without setting it fails the checks below.
    int exitCode = -1;
    std::string out, err;
};

// Takes the words by value because it puts the program's own path in front; callers list just what
// a user would type after it.
Outcome Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "/some/where/stratum");
    std::vector<const char*> argv;
    // These pointers lead into the strings of `words`, so they are gathered after the insert,
    // which may move the strings, and `words` must stay unchanged until the parse is over.
    for (const std::string& word : words) argv.push_back(word.c_str());
    Outcome outcome;
    std::ostringstream out, err;
    outcome.line = CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), out, err, outcome.exitCode);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

TEST(CommandLineTest, UsageErrorsAreOneLineNamingTheModesHelpAndExitTwo) {
    struct Case {
        std::vector<std::string> words;
        // A part of the expected message, not the whole: some cases pin the full wording, others
        // just the option at fault.
        std::string says;
    };
    // The sizes sit right at the limits. 1279x720 is one pixel too narrow to pass as wide and, at
    // 720 high, too low to pass as upright; 8193x960 is one pixel over the longest side. 1e400 is
    // beyond what a double can hold, so it is refused as no number.
    const Case cases[] = {
        {{"sim", "--seconds", "-5"}, "stratum sim: --seconds: must be more than 0 and at most 31536000, not -5"},
        {{"sim", "--seconds", "0"}, "more than 0"},
        {{"sim", "--seconds", "1e400"}, "'1e400' is no number"},
        {{"sim", "--seconds"}, "--seconds"},
        {{"sim", "--size", "5x5", "--screenshot", "x.png"}, "--size does not apply to stratum sim"},
        {{"--size", "540x960", "sim"}, "--size does not apply to stratum sim; it is an option of stratum (the window)"},
        {{"sim", "--frames", "3"}, "--frames does not apply to stratum sim"},
        {{"drive", "--bot"}, "--bot does not apply to stratum drive; it is an option of stratum sim"},
        {{"--seed", "3"}, "stratum: --seed does not apply to stratum; it is an option of stratum sim, stratum drive"},
        {{"validate", "--seed", "3"}, "--seed does not apply to stratum validate"},
        {{"--data-dir", "/tmp/x", "validate"}, "--data-dir does not apply to stratum validate"},
        {{"sounds", "--out", "o", "--assets", "a"}, "--assets does not apply to stratum sounds"},
        {{"--size", "5x5"},
         "--size: must be WIDTHxHEIGHT, at least 540x960 upright or 1280x720 wide, so every text stays readable, and at "
         "most 8192 pixels a side, not 5x5"},
        {{"--size", "360x640"}, "not 360x640"},
        {{"--size", "1279x720"}, "not 1279x720"},
        {{"--size", "1280x719"}, "not 1280x719"},
        {{"--size", "8193x960"}, "not 8193x960"},
        {{"--size", "540x960x2"}, "WIDTHxHEIGHT"},
        {{"--frames", "0"}, "--frames: must be at least 1 and at most 1000000"},
        {{"--click", "MainScreen/buttonSettings"}, "--click works only with --screenshot"},
        {{"--loading-screenshot", "l.png"}, "--loading-screenshot works only with --screenshot"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--bogus=3"}, "unknown option --bogus"},
        {{"simm"}, "unexpected argument 'simm' (the subcommands are sim, drive, validate, outbox, sounds, icon)"},
        {{"sim", "drive"}, "unexpected argument 'drive'"},
        {{"sim", "--seed", "x"}, "--seed"},
        {{"sim", "--strategy", "lazy"}, "--strategy"},
        {{"sounds"}, "stratum sounds: --out is required"},
        {{"icon", "--size", "8", "--out", "i.png"}, "stratum icon: --size: must be at least 16 and at most 1024, not 8"},
        {{"icon", "--size", "64x64", "--out", "i.png"}, "--size"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Parse(c.words);
        // Joined again just to name the failing case in the messages.
        std::string words;
        for (const std::string& w : c.words) words += w + " ";
        EXPECT_FALSE(outcome.line) << words;
        EXPECT_EQ(outcome.exitCode, CommandLine::UsageError) << words;
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << words << "\n" << outcome.err;
        // One line, ending with the hint to the mode's help.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << words << "\n" << outcome.err;
        // The text before the first colon names the mode: "stratum sim: --seconds: ..." gives
        // "stratum sim", so the hint must read "(see stratum sim --help)". Were there no colon,
        // the whole text would be taken and the search for the hint would fail.
        const std::string mode = outcome.err.substr(0, outcome.err.find(':'));
        EXPECT_NE(outcome.err.find("(see " + mode + " --help)\n"), std::string::npos) << outcome.err;
        EXPECT_TRUE(outcome.out.empty()) << words;
    }
}

TEST(CommandLineTest, EveryModeTakesVersionAndItsHelpListsEveryOptionItTakes) {
    struct Case {
        std::vector<std::string> mode;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {{}, {"--assets", "--data-dir", "--ephemeral", "--screenshot", "--frames", "--click", "--size",
              "--loading-screenshot", "--developer", "--gl", "--version", "sim", "drive", "validate", "outbox", "sounds",
              "icon"}},
        {{"sim"}, {"--assets", "--data-dir", "--seed", "--seconds", "--report", "--bot", "--strategy", "--plot",
                   "--version"}},
        {{"drive"}, {"--assets", "--data-dir", "--seed", "--ephemeral", "--size", "--version"}},
        {{"validate"}, {"--assets", "folder", "--version"}},
        {{"outbox"}, {"--data-dir", "--version"}},
        {{"sounds"}, {"--out", "--version"}},
        {{"icon"}, {"--size", "--out", "--version"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = c.mode;
        words.push_back("--help");
        const Outcome help = Parse(words);
        // Help and version leave the line empty just as a refusal does; the exit code 0 is what
        // tells them apart.
        EXPECT_FALSE(help.line);
        EXPECT_EQ(help.exitCode, 0);
        for (const std::string& option : c.options)
            EXPECT_NE(help.out.find(option), std::string::npos) << (c.mode.empty() ? "" : c.mode[0]) << " " << option;
        // Replaces the --help at the end, so the mode's words stay in front of it.
        words.back() = "--version";
        const Outcome version = Parse(words);
        EXPECT_FALSE(version.line);
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out, BuildInfo::VersionLine() + "\n");
    }
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test; what follows the bracket is left open.
    EXPECT_EQ(BuildInfo::VersionLine().rfind("stratum 0.1 (", 0), 0u) << BuildInfo::VersionLine();
    // The window's help does not offer what only subcommands take.
    EXPECT_EQ(Parse({"--help"}).out.find("--seed"), std::string::npos);
}

TEST(CommandLineTest, SharedOptionsWorkBeforeOrAfterTheSubcommand) {
    // The second form has --seed before "sim", though the table of errors shows it refused when no
    // subcommand follows. Whether an option applies therefore depends on the whole line, not on
    // the words read so far. The third form joins name and value with "=".
    for (const auto& words : {std::vector<std::string>{"--assets", "A", "--data-dir", "D", "sim", "--seed", "7"},
                              std::vector<std::string>{"--seed", "7", "sim", "--assets", "A", "--data-dir", "D"},
                              std::vector<std::string>{"sim", "--seed=7", "--assets=A", "--data-dir=D"}}) {
        const Outcome outcome = Parse(words);
        // Stops the test here on a refusal, since reading through an empty optional below would be
        // undefined.
        ASSERT_TRUE(outcome.line) << outcome.err;
        EXPECT_EQ(outcome.line->mode, RunMode::Sim);
        EXPECT_EQ(outcome.line->assetsFolder, "A");
        EXPECT_EQ(outcome.line->dataDir, "D");
        // Compared as an optional, so a seed that was never set fails the check instead of being
        // read.
        EXPECT_EQ(outcome.line->seed, std::optional<uint64_t>(7));
    }
}

TEST(CommandLineTest, TheParsedValuesReachTheLine) {
    const Outcome sim = Parse({"sim", "--seconds", "9000", "--strategy", "patient", "--report", "r.json"});
    ASSERT_TRUE(sim.line) << sim.err;
    EXPECT_DOUBLE_EQ(sim.line->seconds, 9000.0);
    EXPECT_TRUE(sim.line->bot);  // implied by --strategy
    EXPECT_EQ(sim.line->strategy, "patient");
    EXPECT_EQ(sim.line->reportFile, "r.json");
    // A seed not given stays empty, which keeps it distinct from a seed of 0.
    EXPECT_FALSE(sim.line->seed);

    // The smallest wide window, accepted exactly at the limit that 1279x720 and 1280x719 miss by
    // one pixel.
    const Outcome window = Parse({"--size", "1280x720", "--frames", "3"});
    ASSERT_TRUE(window.line) << window.err;
    EXPECT_EQ(window.line->mode, RunMode::Window);
    EXPECT_EQ(window.line->width, 1280);
    EXPECT_EQ(window.line->height, 720);
    EXPECT_TRUE(window.line->framesGiven);

    const Outcome plain = Parse({});
    ASSERT_TRUE(plain.line);
    // Zero stands for no size given; it cannot be mistaken for a request, as sizes that small are
    // refused.
    EXPECT_EQ(plain.line->width, 0);
    EXPECT_FALSE(plain.line->framesGiven);
    EXPECT_TRUE(plain.line->assetsFolder.empty());

    // The --screenshot is needed here, because --click without it is a usage error. Repeated
    // clicks add up in the order typed instead of the last one winning.
    const Outcome shot = Parse({"--screenshot", "s.png", "--click", "a", "--click", "b", "--ephemeral"});
    ASSERT_TRUE(shot.line) << shot.err;
    EXPECT_EQ(shot.line->clicks, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(shot.line->ephemeral);

    // The folder is a bare word after the subcommand, whereas a stray word elsewhere, such as
    // "drive" after "sim", is refused.
    const Outcome validate = Parse({"validate", "some/folder"});
    ASSERT_TRUE(validate.line) << validate.err;
    EXPECT_EQ(validate.line->mode, RunMode::Validate);
    EXPECT_EQ(validate.line->validateFolder, "some/folder");
}

}  // namespace
}  // namespace stratum
