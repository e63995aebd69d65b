// The crash-report service client, a stand-in for the outside SDK. Install
// sets handlers for the fatal signals (SIGSEGV, SIGABRT, SIGFPE, SIGBUS,
// SIGILL, SIGTRAP): a crash appends a short report (an id, the signal, time,
// build, a backtrace) to one file in the data directory, or to stderr for a
// run without one, using only async-signal-safe calls, and then lets the
// signal end the process as it would have. The next start logs each report
// once and moves it into the analytics outbox, exactly once however often
// that start is cut short.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stratum {

class AnalyticsClient;

class CrashReportClient {
public:
    // The event name a delivered report takes in the outbox.
    static constexpr std::string_view ReportEvent = "CrashReport";
    static constexpr std::string_view ReportFileName = "crash-report.txt";

    // The most of the report file read at a start, bytes; the rest is
    // dropped (logged): a crash loop or a stray file must not cost the start.
    static constexpr std::size_t MaxReportFileBytes = 1 << 20;
    // The most of one report's backtrace kept, bytes.
    static constexpr std::size_t MaxBacktraceBytes = 16 * 1024;

    // One report read back from the file.
    struct Report {
        // Unique per report: the handler's "<seconds>.<nanoseconds>-<pid>",
        // or for a report without one, a digest of its text and position.
        std::string id;
        std::string signal;     // "11 SIGSEGV"
        std::string time;       // seconds since the epoch, UTC
        std::string build;
        std::string backtrace;  // one frame a line
    };

    // Installs the handlers, writing to `reportFile` (to stderr when it is
    // empty); replaces an earlier installation. False (and logged) when the
    // handlers cannot be set.
    static bool Install(const std::filesystem::path& reportFile, std::string_view build);
    // Puts back the dispositions found at Install.
    static void Uninstall();

    // The complete reports in the first MaxReportFileBytes of `reportFile`,
    // oldest first; none when it is absent or not a regular file. A report
    // cut short before its signal line is left out.
    static std::vector<Report> ReadReports(const std::filesystem::path& reportFile);
    // Logs each pending report once, sends it into `analytics`' outbox under
    // its id and removes the file. Returns how many were delivered now. A
    // report whose id the outbox already holds (a start cut short between
    // the outbox and the removal) is not sent again. The file goes only once
    // every report is in the outbox, so a failure keeps it for the next
    // start.
    static int DeliverPending(const std::filesystem::path& reportFile, AnalyticsClient& analytics);

    // The service's start (its default app instance); thread-safe.
    static void Initialize();
    static bool IsInitialized();
    static void Shutdown();

    // The report for `signal` as the handler writes it; for tests and for
    // the handler's own formatting check.
    static std::string_view SignalName(int signal);
};

}  // namespace stratum
