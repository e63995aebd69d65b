// A child process that crashes on purpose leaves a report; the next start
// logs it once, moves it into the outbox and removes the file.
#include "clients/CrashReportClient.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "clients/AnalyticsClient.h"
#include "clients/SqliteOutbox.h"
#include "engine/log/Log.h"
#include "support/ScratchDir.h"

namespace stratum {
namespace {

// The seconds the report's clock reads: std::time may run on the coarse
// clock, a tick behind it at a second's turn.
long long RealtimeSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec);
}

class CrashReportClientTest : public ::testing::Test {
protected:
    void SetUp() override { report = dir / CrashReportClient::ReportFileName; }

    // Forks a child that installs the handlers and dies of `signal`; returns
    // the signal that ended it (0 when it did not die of one).
    int CrashChild(int signal) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (!CrashReportClient::Install(report, "Stratum test-build")) ::_exit(3);
            ::raise(signal);
            ::_exit(4);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

    testing::ScratchDir scratch{"crash"};
    const std::filesystem::path& dir = scratch.Path();
    std::filesystem::path report;
};

TEST_F(CrashReportClientTest, EachFatalSignalWritesAReportAndStillEndsTheProcess) {
    struct Case {
        int signal;
        const char* name;
    };
    const Case cases[] = {{SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"}, {SIGBUS, "SIGBUS"}, {SIGSEGV, "SIGSEGV"}};
    const long long before = RealtimeSeconds();
    for (const Case& c : cases) {
        std::filesystem::remove(report);
        ASSERT_EQ(CrashChild(c.signal), c.signal) << c.name << ": the crash still ends the child";
        const auto reports = CrashReportClient::ReadReports(report);
        ASSERT_EQ(reports.size(), 1u) << c.name;
        EXPECT_EQ(reports[0].signal, std::to_string(c.signal) + " " + c.name);
        EXPECT_EQ(reports[0].build, "Stratum test-build");
        const long long when = std::stoll(reports[0].time);
        EXPECT_GE(when, before);
        EXPECT_LE(when, RealtimeSeconds());
        EXPECT_FALSE(reports[0].backtrace.empty()) << c.name;
    }
}

TEST_F(CrashReportClientTest, TheNextStartLogsEachReportOnceAndMovesItIntoTheOutbox) {
    ASSERT_EQ(CrashChild(SIGABRT), SIGABRT);
    ASSERT_EQ(CrashChild(SIGFPE), SIGFPE);  // a second crash before any start: both kept
    ASSERT_EQ(CrashReportClient::ReadReports(report).size(), 2u);

    std::vector<std::string> warnings;
    engine::Log::SetCapture([&](engine::LogLevel level, std::string_view tag, std::string_view message) {
        if (level >= engine::LogLevel::Warning && tag == "crash") warnings.emplace_back(message);
    });
    auto outbox = SqliteOutbox::OpenMemory();
    AnalyticsClient analytics(*outbox);
    EXPECT_EQ(CrashReportClient::DeliverPending(report, analytics), 2);
    EXPECT_EQ(CrashReportClient::DeliverPending(report, analytics), 0) << "sent once";
    engine::Log::SetCapture({});

    EXPECT_FALSE(std::filesystem::exists(report));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("6 SIGABRT"), std::string::npos) << warnings[0];
    const auto rows = outbox->ReadAfter(0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, CrashReportClient::ReportEvent);
    const auto parameters = nlohmann::json::parse(rows[1].parameters);
    ASSERT_EQ(parameters.size(), 4u);
    EXPECT_EQ(parameters[0]["name"], "signal");
    EXPECT_EQ(parameters[0]["value"], "8 SIGFPE");
    EXPECT_EQ(parameters[2]["value"], "Stratum test-build");
    EXPECT_EQ(parameters[3]["name"], "backtrace");
}

TEST_F(CrashReportClientTest, AReportTheOutboxCannotTakeStaysForTheNextStart) {
    ASSERT_EQ(CrashChild(SIGABRT), SIGABRT);
    auto broken = SqliteOutbox::OpenFile((dir / "no" / "such" / "outbox.db").string());
    AnalyticsClient analytics(*broken);
    engine::Log::SetConsole(false);
    EXPECT_EQ(CrashReportClient::DeliverPending(report, analytics), 0);
    engine::Log::SetConsole(true);
    EXPECT_TRUE(std::filesystem::exists(report)) << "not lost";
}

}  // namespace
}  // namespace stratum
