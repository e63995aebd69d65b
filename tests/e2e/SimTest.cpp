// `stratum sim` end to end: the bot plays, and a seeded run repeats exactly.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "E2eSupport.h"

namespace stratum::e2e {
namespace {

using nlohmann::json;

// One finished run: the process result and the JSON report it wrote, kept together so the test can
// compare the two.
struct SimRun {
    RunResult run;
    json report;
};

// Runs the simulator to its end, then reads its report back. The tag names the report file, so two
// runs sharing a directory need different tags or the second would reuse the first one's file.
SimRun Sim(const ScratchDir& dir, const std::string& tag, const std::string& options) {
    const std::string reportFile = (dir.Path() / (tag + ".json")).string();
    SimRun sim;
    sim.run =
        RunCommand(Executable() + " sim --assets " + Assets() + " --report " + reportFile + " " + options);
    std::ifstream in(reportFile);
    // With exceptions off, a missing or malformed report becomes a discarded value instead of
    // throwing; the caller must check is_object() before indexing it.
    sim.report = json::parse(in, nullptr, false);
    return sim;
}

// The printed report without the one line that may differ between runs.
std::string WithoutWallTime(const std::string& text) {
    std::istringstream in(text);
    std::string kept, line;
    while (std::getline(in, line))
        if (line.rfind("wall time:", 0) != 0) kept += line + "\n";
    return kept;
}

TEST(SimTest, BotPlaysAndASeededRunRepeats) {
    ScratchDir dir("sim");
    const std::string options = "--seconds 150 --bot --seed 11";
    SimRun first = Sim(dir, "first", options);
    SimRun second = Sim(dir, "second", options);
    ASSERT_EQ(first.run.exitCode, 0) << first.run.output;
    ASSERT_EQ(second.run.exitCode, 0) << second.run.output;
    ASSERT_TRUE(first.report.is_object()) << first.run.output;
    ASSERT_TRUE(second.report.is_object());

    // The bot bought the free worker at once, then an upgrade, and the
    // diggers dug.
    const json& report = first.report;
    EXPECT_GE(report["gameSeconds"].get<double>(), 150.0);
    EXPECT_GT(report["frames"].get<long>(), 0);
    EXPECT_LT(report["firstWorkerAt"].get<double>(), 1.0) << first.run.output;
    EXPECT_LT(report["firstUpgradeAt"].get<double>(), 60.0) << first.run.output;
    EXPECT_GT(report["blocksDestroyed"].get<long>(), 10);
    EXPECT_GT(report["botStats"]["taps"].get<long>(), 0);
    EXPECT_EQ(report["state"]["level"]["name"], "Meadow");
    EXPECT_GE(report["botStats"]["purchases"].get<long>(), 2);
    // The printed report says what the JSON says.
    EXPECT_NE(first.run.output.find("blocks destroyed:"), std::string::npos);
    EXPECT_NE(first.run.output.find(std::to_string(report["blocksDestroyed"].get<long>())),
              std::string::npos);
    // Sums the found parts over the categories, since the printed line gives one total: lists of 2
    // and 1 parts would be looked up as "3/24 parts (".
    size_t found = 0;
    for (const json& category : report["state"]["treasures"]["categories"]) found += category["found"].size();
    EXPECT_NE(first.run.output.find(std::to_string(found) + "/24 parts ("),
              std::string::npos)
        << first.run.output;

    // Pointers, because a braced list of the runs themselves would hold copies and the erasures
    // would be lost. Both fields depend on real time, so they must go before the reports are
    // compared whole.
    for (SimRun* sim : {&first, &second}) {
        sim->report.erase("wallSeconds");
        sim->report.erase("gameSecondsPerWallSecond");
    }
    EXPECT_EQ(first.report, second.report);
    EXPECT_EQ(WithoutWallTime(first.run.output), WithoutWallTime(second.run.output));
}

}  // namespace
}  // namespace stratum::e2e
