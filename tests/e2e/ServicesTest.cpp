// The services end to end: a run that crashes leaves a report that the next
// start sends into the outbox, and `stratum outbox` prints what was sent.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DriveProcess.h"
#include "E2eSupport.h"

namespace stratum::e2e {
namespace {

using nlohmann::json;

std::vector<json> Outbox(const ScratchDir& dir) {
    const RunResult run = RunCommand(Executable() + " outbox --data-dir " + dir.Path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<json> lines;
    std::istringstream in(run.output);
    std::string line;
    while (std::getline(in, line)) {
        json parsed = json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << line;
        lines.push_back(std::move(parsed));
    }
    return lines;
}

std::vector<json> Named(const std::vector<json>& lines, const std::string& name) {
    std::vector<json> found;
    for (const json& line : lines)
        if (line.value("name", "") == name) found.push_back(line);
    return found;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ServicesEndToEnd, ACrashedRunLeavesAReportThatTheNextStartSendsOnce) {
    ScratchDir dir("crash");
    {
        DriveProcess drive(dir, {"--data-dir", dir.Path().string()});
        ASSERT_TRUE(drive.Started());
        ASSERT_EQ(drive.AskLine(R"({"op":"step","seconds":1})").value("ok", false), true);
        ::kill(drive.Pid(), SIGSEGV);
        ASSERT_EQ(drive.Wait(), -1) << "ended by the signal, not by an exit";
    }
    const std::filesystem::path report = dir.Path() / "crash-report.txt";
    ASSERT_TRUE(std::filesystem::exists(report));
    const std::string text = ReadAll(report);
    EXPECT_NE(text.find("signal: 11 SIGSEGV"), std::string::npos) << text;
    EXPECT_NE(text.find("build: Stratum"), std::string::npos) << text;
    EXPECT_TRUE(Named(Outbox(dir), "CrashReport").empty()) << "not sent until the next start";

    for (int run = 0; run < 2; ++run) {
        std::filesystem::remove(dir.Path() / "drive-stderr.log");
        DriveProcess drive(dir, {"--data-dir", dir.Path().string()});
        ASSERT_TRUE(drive.Started());
        ASSERT_EQ(drive.AskLine(R"({"op":"quit"})").value("ok", false), true);
        ASSERT_EQ(drive.Wait(), 0);
        const std::string log = ReadAll(dir.Path() / "drive-stderr.log");
        const bool mentions = log.find("the previous run ended by signal 11 SIGSEGV") != std::string::npos;
        EXPECT_EQ(mentions, run == 0) << "logged on the first start after the crash only:\n" << log;
    }
    EXPECT_FALSE(std::filesystem::exists(report));
    const std::vector<json> reports = Named(Outbox(dir), "CrashReport");
    ASSERT_EQ(reports.size(), 1u);
    const json& parameters = reports[0]["parameters"];
    ASSERT_TRUE(parameters.is_array());
    EXPECT_EQ(parameters[0], json({{"name", "signal"}, {"value", "11 SIGSEGV"}}));
    EXPECT_FALSE(parameters[3]["value"].get<std::string>().empty()) << "a backtrace";
}

TEST(ServicesEndToEnd, TheOutboxOfAnEmptyDirectoryIsEmptyAndNothingIsCreated) {
    ScratchDir dir("outbox-empty");
    EXPECT_TRUE(Outbox(dir).empty());
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "outbox.db"));
}

}  // namespace
}  // namespace stratum::e2e
