// `stratum validate` on the shipped data and on a broken copy of it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "E2eSupport.h"

namespace stratum::e2e {
namespace {

// Runs the built executable as a child process and judges it by its exit code and the text it
// prints. A test that needs faulty data copies the shipped assets into a scratch folder, changes
// or removes a file there and points the command at the copy, so the shipped files stay as they
// are. Edits work on raw text, not parsed JSON: ReadFile loads a file whole, a pattern is swapped,
// and the file is written back and closed before the command starts. Each pattern must still occur
// in the shipped data, since an edit that changes nothing would prove nothing.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The baseline for the tests below: because the untouched data passes, a failure on an edited copy
// comes from the edit.
TEST(ValidateTest, ShippedDataPasses) {
    const RunResult run = RunCommand(Executable() + " validate " + Assets());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(ValidateTest, BrokenCopyFailsNamingFileFieldAndRule) {
    struct Case {
        const char* file;
        // Matched literally, spaces included, and only at its first occurrence in the file. The
        // formatting of the shipped JSON therefore matters here.
        const char* from;
        const char* to;
        // A piece of the output to look for. Some entries stop before the wording of the rule,
        // such as "game.json: level.size", and then pin only the file and the field.
        const char* expected;
    };
    // One mistake per row, so no message can be owed to another row's edit. The row that swaps one
    // speed offer for three adds two: the offer sits at index 1, so there were at least two, and
    // at least four now break the limit of 3.
    const Case cases[] = {
        {"levels/Canyon.json", "\"height\": 4", "\"height\": 0", "Canyon.json: layers[0].height: must be at least 1"},
        {"game.json", "\"size\": [10, 10]", "\"size\": [10, 32]", "game.json: level.size"},
        {"game.json", "\"isBanSave\": false", "\"isBanSave\": 3", "game.json: save.isBanSave"},
        {"levels/TheDeep.json", "\"maxSpeedLevel\": 43", "\"maxSpeedLevel\": 45",
         "TheDeep.json: maxSpeedLevel: must be at most 44"},
        {"levels/Tundra.json", "\"fossil.tail\"", "\"fossil.skull\"",
         "Tundra.json: treasuresParts[3].model: must be \"fossil.tail\""},
        {"game.json", "\"timeAccumulation\": 180", "\"timeAccumulation\": 0",
         "game.json: treasures.categories[1].timeAccumulation: must be"},
        {"game.json", "\"secondsBonus\": 30", "\"secondsBonus\": 0", "game.json: lightning.secondsBonus: must be"},
        {"game.json", "\"timeSwitchBonus\": 8", "\"timeSwitchBonus\": 0",
         "game.json: screens.mainScreen.timeSwitchBonus: must be"},
        {"game.json", "{\"costCrystal\": 250, \"value\": 3, \"seconds\": 600}",
         "{\"costCrystal\": -1, \"value\": 3, \"seconds\": 600}", "game.json: rewards.shop.speed[1].costCrystal"},
        {"game.json", "{\"costCrystal\": 250, \"value\": 3, \"seconds\": 600}",
         "{\"costCrystal\": 25, \"value\": 3, \"seconds\": 600}, {\"costCrystal\": 1, \"value\": 2, \"seconds\": 1},"
         " {\"costCrystal\": 1, \"value\": 2, \"seconds\": 1}",
         "game.json: rewards.shop.speed: must hold at most 3 offers"},
        {"game.json", "\"secondsWarp\": 600", "\"secondsWarp\": \"4h\"",
         "game.json: rewards.shop.timeWarps[1].secondsWarp"},
        {"game.json", "\"rewardedID\": \"c0edf52f5d470e38\"", "\"rewardedID\": \"c0edf52f\"",
         "game.json: services.ads.rewardedID: must be 16 hexadecimal digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Made anew for each case. The recursive copy below has no overwrite option, so it would
        // throw on files left in place by the case before.
        ScratchDir dir("validate");
        std::filesystem::copy(Assets(), dir.Path() / "assets", std::filesystem::copy_options::recursive);
        const std::filesystem::path target = dir.Path() / "assets" / c.file;
        std::string text = ReadFile(target);
        const size_t at = text.find(c.from);
        // ASSERT leaves the whole test, so the remaining cases do not run. Without it, replace
        // would throw on a position of npos.
        ASSERT_NE(at, std::string::npos) << "the shipped file changed; update this case";
        text.replace(at, std::string(c.from).size(), c.to);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file. A named stream could still hold text in its buffer when the command below
        // reads the file.
        std::ofstream(target) << text;

        const RunResult run = RunCommand(Executable() + " validate " + (dir.Path() / "assets").string());
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
}

// A speed cap of 44 lets the track reach level 43, the last one that is
// faster than the one before.
TEST(ValidateTest, TheDeepestUsefulSpeedCapPasses) {
    ScratchDir dir("validate-cap");
    std::filesystem::copy(Assets(), dir.Path() / "assets", std::filesystem::copy_options::recursive);
    const std::filesystem::path target = dir.Path() / "assets" / "levels" / "TheDeep.json";
    std::string text = ReadFile(target);
    const size_t at = text.find("\"maxSpeedLevel\": 43");
    ASSERT_NE(at, std::string::npos) << "the shipped file changed; update this case";
    // The other side of the limit: 44 must pass here, while the table above has 45 refused with
    // "must be at most 44".
    text.replace(at, std::string("\"maxSpeedLevel\": 43").size(), "\"maxSpeedLevel\": 44");
    std::ofstream(target) << text;
    const RunResult run = RunCommand(Executable() + " validate " + (dir.Path() / "assets").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// A copy of the shipped data with each (file, from, to) replacement made;
// `from` is a regular expression and only its first match is replaced.
struct Edit {
    const char* file;
    // ECMAScript syntax, so brackets meant literally need a backslash, as in the "center" edit
    // below.
    const char* from;
    // A format string, not plain text: $1 stands for what the first group of `from` matched.
    const char* to;
    // When true, every match in the file is replaced instead of just the first.
    bool all = false;
};

// Applies the edits in order and reads the file again for each one, so several edits to one file
// add up. Returns the folder to hand to the command.
std::filesystem::path EditedCopy(const ScratchDir& dir, const std::vector<Edit>& edits) {
    const std::filesystem::path assets = dir.Path() / "assets";
    std::filesystem::copy(Assets(), assets, std::filesystem::copy_options::recursive);
    for (const Edit& e : edits) {
        const std::filesystem::path target = assets / e.file;
        const std::string text = ReadFile(target);
        const std::string edited =
            std::regex_replace(text, std::regex(e.from), e.to,
                               e.all ? std::regex_constants::format_default : std::regex_constants::format_first_only);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // one to return. It also fails when `to` yields the very text that was matched.
        EXPECT_NE(edited, text) << e.file << ": " << e.from << " no longer matches; update this case";
        std::ofstream(target) << edited;
    }
    return assets;
}

// The five errors sit in Canyon, game.json and TheDeep; the fourth file, Meadow, gives only the
// warning. Finding them all shows that validation goes on after the first error, within a file and
// across files.
TEST(ValidateTest, FiveMistakesInFourFilesAreAllListedInOneRun) {
    ScratchDir dir("validate-five");
    const std::filesystem::path assets =
        EditedCopy(dir, {{"levels/Canyon.json", "\"height\": 4", "\"height\": 0"},
                         {"levels/Canyon.json", "\"upColor\": \"#[0-9A-Fa-f]+\"", "\"upColor\": \"sand\""},
                         {"game.json", "\"isBanSave\": false", "\"isBanSave\": 3"},
                         {"levels/TheDeep.json", "\"maxSpeedLevel\": 43", "\"maxSpeedLevel\": 45"},
                         {"game.json", "\"rewardedID\": \"c0edf52f5d470e38\"", "\"rewardedID\": \"c0edf52f\""},
                         // Legal, but probably wrong: listed after the errors.
                         {"levels/Meadow.json", "\"maxDamageLevel\": 10", "\"maxDamageLevel\": 1"}});
    const RunResult run = RunCommand(Executable() + " validate " + assets.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const char* expected[] = {
        "Canyon.json: layers[0].height: must be at least 1",
        "Canyon.json: upColor: must be a colour",
        "game.json: save.isBanSave: must be true or false",
        "TheDeep.json: maxSpeedLevel: must be at most 44",
        "game.json: services.ads.rewardedID: must be 16 hexadecimal digits",
    };
    // The furthest position of any error found. The errors may come in any order among themselves;
    // only the warning has to follow them all.
    size_t lastError = 0;
    for (const char* message : expected) {
        const size_t at = run.output.find(message);
        EXPECT_NE(at, std::string::npos) << message << "\n" << run.output;
        // Without a position there is no line to inspect, and npos would spoil the maximum.
        if (at == std::string::npos) continue;
        // Steps back to the newline before the message to find where its line starts; with no
        // newline, the message is on the first line and that starts at 0. The line must open with
        // the 7 characters of "error: ".
        const size_t line = run.output.rfind('\n', at);
        EXPECT_EQ(run.output.compare(line == std::string::npos ? 0 : line + 1, 7, "error: "), 0) << message;
        lastError = std::max(lastError, at);
    }
    // The totals catch what the list above cannot: a sixth error or a second warning.
    EXPECT_NE(run.output.find("5 error(s), 1 warning(s)"), std::string::npos) << run.output;
    // The warning of a level file that loads comes after every error.
    const size_t warning = run.output.find("warning: ");
    // Must stop here if nothing is found: npos is larger than any position and would pass the
    // order check below.
    ASSERT_NE(warning, std::string::npos) << run.output;
    EXPECT_GT(warning, lastError);
    EXPECT_NE(run.output.find("Meadow.json: maxDamageLevel: is 1", warning), std::string::npos) << run.output;
}

TEST(ValidateTest, LegalButDoubtfulDataIsWarnedAboutAndPasses) {
    ScratchDir dir("validate-warn");
    // The comma after 60 keeps the pattern off longer numbers such as 600. For Volcano, $1 puts
    // back "min" or "max", so both bounds become 0 in every layer and no block is left.
    const std::filesystem::path assets = EditedCopy(
        dir, {{"levels/Meadow.json", "\"maxDamageLevel\": 10", "\"maxDamageLevel\": 1"},
              {"levels/Meadow.json", "\"maxCountWorkers\": 5", "\"maxCountWorkers\": 1"},
              {"game.json", "\"profit\": 60,", "\"profit\": 6,"},
              {"levels/Canyon.json", "\"mainPart\": [0-9.]+", "\"mainPart\": 0", true},
              {"levels/Volcano.json", "\"(min|max)HealthBlock\": [0-9]+", "\"$1HealthBlock\": 0", true},
              {"levels/Tundra.json", "\"center\": \\[0, 0, 0\\]", "\"center\": [0, 90, 0]"}});
    const RunResult run = RunCommand(Executable() + " validate " + assets.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const char* expected[] = {
        "warning: ",
        "Meadow.json: maxDamageLevel: is 1",
        "Meadow.json: maxCountWorkers: is 1",
        "game.json: economy.coefficients[1].profit: is 6, cheaper than 10",
        "Canyon.json: layers: every layer's profit is 0",
        "Volcano.json: layers: no layer holds a block",
        "Tundra.json: treasuresParts[0].colliders: no block touches",
    };
    for (const char* message : expected) EXPECT_NE(run.output.find(message), std::string::npos) << message << "\n" << run.output;
    // Warnings alone must leave the result a pass: exit code 0, no error line, and still "assets
    // OK".
    EXPECT_EQ(run.output.find("error: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("assets OK"), std::string::npos) << run.output;
}

TEST(ValidateTest, WithSimABotRunWarnsWhereThePacingMissesItsGoals) {
    ScratchDir dir("validate-sim");
    // Ten times the rows: level 1 cannot be dug in 15 minutes.
    const std::filesystem::path assets =
        EditedCopy(dir, {{"levels/Meadow.json", "\"height\": 3", "\"height\": 30", true}});
    // The same slow data without --sim: pacing is not reported, so the balance warning below comes
    // from the bot run.
    const RunResult plain = RunCommand(Executable() + " validate " + assets.string());
    EXPECT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(plain.output.find("balance"), std::string::npos) << plain.output;
    const RunResult run = RunCommand(Executable() + " validate --sim " + assets.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("warning: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Meadow.json: balance: level 1 is not done after"), std::string::npos) << run.output;
    // The shipped data meets its goals.
    const RunResult shipped = RunCommand(Executable() + " validate --sim " + Assets());
    EXPECT_EQ(shipped.exitCode, 0) << shipped.output;
    // Searched without the colon, so a summary such as "1 warning(s)" would fail this too.
    EXPECT_EQ(shipped.output.find("warning"), std::string::npos) << shipped.output;
}

TEST(ValidateTest, DesignerDataNestedTooDeepIsOneMessageToValidateAndAtStart) {
    ScratchDir dir("validate-deep");
    std::filesystem::copy(Assets(), dir.Path() / "assets", std::filesystem::copy_options::recursive);
    const std::filesystem::path target = dir.Path() / "assets" / "levels" / "Canyon.json";
    std::string text = ReadFile(target);
    const size_t at = text.find("\"height\": 4");
    ASSERT_NE(at, std::string::npos) << "the shipped file changed; update this case";
    // The brackets balance, 70000 opened and 70000 closed, so the text is still well-formed JSON.
    // What is wrong is the depth, far past the limit of 64, and a number being expected there.
    text.replace(at, std::string("\"height\": 4").size(),
                 "\"height\": " + std::string(70000, '[') + std::string(70000, ']'));
    std::ofstream(target) << text;
    const std::string assets = (dir.Path() / "assets").string();
    // Both ways into the loader must refuse the file alike. The drive command reads from
    // /dev/null, so it cannot sit waiting for input if it does start.
    for (const std::string& command :
         {Executable() + " validate " + assets, Executable() + " --assets " + assets + " drive --ephemeral </dev/null"}) {
        const RunResult run = RunCommand(command);
        EXPECT_EQ(run.exitCode, 1) << command << "\n" << run.output;
        EXPECT_NE(run.output.find("Canyon.json"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("deeper than 64"), std::string::npos) << run.output;
    }
}

TEST(ValidateTest, BrokenDataStopsTheGameWithOneMessage) {
    ScratchDir dir("broken");
    std::filesystem::copy(Assets(), dir.Path() / "assets", std::filesystem::copy_options::recursive);
    // The file is missing rather than malformed, and the rest of the data is intact, so the
    // message has to name Tundra.
    std::filesystem::remove(dir.Path() / "assets" / "levels" / "Tundra.json");
    const RunResult run = RunCommand(Executable() + " --assets " + (dir.Path() / "assets").string() +
                                     " sim --seconds 1");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("cannot start"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Tundra"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace stratum::e2e

namespace stratum::e2e {
namespace {

// Without --assets: $STRATUM_ASSETS, then assets/ beside the executable,
// then ../share/stratum from it, then the checkout.
TEST(ValidateTest, TheExecutableLooksForItsAssetsInOrder) {
    // The places are filled from the last in the search order to the first. Each run thus shows
    // the new place winning over those already there.
    ScratchDir dir("search");
    const std::filesystem::path bin = dir.Path() / "bin", share = dir.Path() / "share" / "stratum";
    std::filesystem::create_directories(bin);
    // Only the parent is created; the copy further down makes share/stratum itself. The first run
    // must not find a folder there.
    std::filesystem::create_directories(share.parent_path());
    std::filesystem::copy_file(Executable(), bin / "stratum");
    // Starting in / keeps the working directory from helping the search, and env -u drops an
    // inherited STRATUM_ASSETS, which would come before every other place.
    const std::string exe = "cd / && env -u STRATUM_ASSETS " + (bin / "stratum").string() + " validate";
    EXPECT_EQ(RunCommand(exe).output, "assets OK: " + Assets() + "\n");  // the checkout
    std::filesystem::copy(Assets(), share, std::filesystem::copy_options::recursive);
    EXPECT_EQ(RunCommand(exe).output, "assets OK: " + share.string() + "\n");
    std::filesystem::copy(Assets(), bin / "assets", std::filesystem::copy_options::recursive);
    EXPECT_EQ(RunCommand(exe).output, "assets OK: " + (bin / "assets").string() + "\n");
    // By now assets/ beside the executable would win over the share folder, so getting the share
    // path back proves that the variable was used.
    EXPECT_EQ(RunCommand("cd / && STRATUM_ASSETS=" + share.string() + " " + (bin / "stratum").string() + " validate")
                  .output,
              "assets OK: " + share.string() + "\n");
}

}  // namespace
}  // namespace stratum::e2e
