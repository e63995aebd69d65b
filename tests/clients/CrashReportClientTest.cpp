// A child process that crashes on purpose leaves a report; the next start
// logs it once, moves it into the outbox and removes the file.
#include "clients/CrashReportClient.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "clients/AnalyticsClient.h"
#include "clients/SqliteOutbox.h"
#include "engine/log/Log.h"
#include "engine/store/SqliteFaultVfs.h"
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
    const Case cases[] = {{SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"}, {SIGBUS, "SIGBUS"},
                          {SIGSEGV, "SIGSEGV"}, {SIGILL, "SIGILL"},  {SIGTRAP, "SIGTRAP"}};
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
        EXPECT_NE(reports[0].id.find('-'), std::string::npos) << reports[0].id;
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

// The delivery of three reports (two from crashes, one from a build before
// report ids), ended as a kill would end it before each write and sync the
// outbox makes; and the first kill after the removal of the file once more
// with the file put back, as if the process had died just before removing
// it. The next start completes the delivery, and every
// report is in the outbox exactly once.
TEST_F(CrashReportClientTest, AReportIsSentExactlyOnceWhereverItsDeliveryIsCutShort) {
    ASSERT_EQ(CrashChild(SIGSEGV), SIGSEGV);
    ASSERT_EQ(CrashChild(SIGABRT), SIGABRT);
    std::ofstream(report, std::ios::app) << "--- crash report ---\nsignal: 8 SIGFPE\ntime: 1700000000\n"
                                            "build: Stratum old\nbacktrace:\nframe\n";
    const std::string reportText = [&] {
        std::ifstream in(report, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::string outboxPath = (dir / "outbox.db").string();
    engine::Log::SetConsole(false);
    int completedAt = 0, putBack = 0;
    for (int point = 1; completedAt == 0 && point < 400; ++point) {
        for (const bool beforeRemoval : {false, true}) {
            SCOPED_TRACE("killed at change " + std::to_string(point) + (beforeRemoval ? ", file put back" : ""));
            for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(outboxPath + suffix);
            SqliteOutbox::OpenFile(outboxPath)->Append("t", "adsBomb", "[]");
            std::ofstream(report, std::ios::binary | std::ios::trunc) << reportText;
            const pid_t pid = ::fork();
            if (pid == 0) {
                engine::test::SqliteFaultVfs vfs;
                vfs.faults().exitAtChange = point;
                auto outbox = SqliteOutbox::OpenFile(outboxPath);
                AnalyticsClient analytics(*outbox);
                CrashReportClient::DeliverPending(report, analytics);
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            const int code = WEXITSTATUS(status);
            ASSERT_TRUE(code == 0 || code == engine::test::SqliteFaultVfs::ExitCode) << code;
            if (code == 0) completedAt = point;
            // Only the first kill after the removal comes before any change
            // that follows it; there, the file back is the state a kill just
            // before the removal leaves.
            if (code != 0 && beforeRemoval && putBack == 0 && !std::filesystem::exists(report)) {
                std::ofstream(report, std::ios::binary) << reportText;
                ++putBack;
            }

            {  // The next start.
                auto outbox = SqliteOutbox::OpenFile(outboxPath);
                AnalyticsClient analytics(*outbox);
                CrashReportClient::DeliverPending(report, analytics);
            }
            EXPECT_FALSE(std::filesystem::exists(report));
            std::string error;
            auto reader = SqliteOutbox::OpenForReading(outboxPath, error);
            ASSERT_TRUE(reader) << error;
            std::multiset<std::string> signals;
            int others = 0;
            for (const SqliteOutbox::Row& row : reader->ReadAfter(0)) {
                if (row.name == CrashReportClient::ReportEvent)
                    signals.insert(nlohmann::json::parse(row.parameters)[0]["value"].get<std::string>());
                else
                    ++others;
            }
            EXPECT_EQ(signals, (std::multiset<std::string>{"11 SIGSEGV", "6 SIGABRT", "8 SIGFPE"}));
            EXPECT_EQ(others, 1) << "the event before is kept";
        }
    }
    engine::Log::SetConsole(true);
    EXPECT_GT(completedAt, 3) << "the sweep reached the end of the delivery";
    EXPECT_EQ(putBack, 1) << "a kill came between the outbox and the removal";
}

TEST_F(CrashReportClientTest, AHugeReportFileIsReadOnlyUpToItsBound) {
    ASSERT_EQ(CrashChild(SIGSEGV), SIGSEGV);
    // 200 MB, the rest of it a hole of zero bytes with no line break.
    std::filesystem::resize_file(report, 200u << 20);
    auto outbox = SqliteOutbox::OpenMemory();
    AnalyticsClient analytics(*outbox);
    engine::Log::SetConsole(false);
    EXPECT_EQ(CrashReportClient::DeliverPending(report, analytics), 1);
    engine::Log::SetConsole(true);
    const auto rows = outbox->ReadAfter(0);
    ASSERT_EQ(rows.size(), 1u);
    const auto parameters = nlohmann::json::parse(rows[0].parameters);
    EXPECT_LE(parameters[3]["value"].get<std::string>().size(), CrashReportClient::MaxBacktraceBytes);
    EXPECT_FALSE(std::filesystem::exists(report));
}

TEST_F(CrashReportClientTest, AReportCutShortBeforeItsSignalSendsNothing) {
    for (const char* text : {"--- crash report ---\n", "--- crash report ---\nid: 17", ""}) {
        SCOPED_TRACE(text);
        std::ofstream(report, std::ios::binary | std::ios::trunc) << text;
        auto outbox = SqliteOutbox::OpenMemory();
        AnalyticsClient analytics(*outbox);
        engine::Log::SetConsole(false);
        EXPECT_EQ(CrashReportClient::DeliverPending(report, analytics), 0);
        engine::Log::SetConsole(true);
        EXPECT_TRUE(outbox->ReadAfter(0).empty());
        EXPECT_FALSE(std::filesystem::exists(report)) << "nothing left to send";
    }
}

}  // namespace
}  // namespace stratum
