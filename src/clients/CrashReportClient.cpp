// The fatal-signal handler writes with open/write/close, clock_gettime and
// backtrace_symbols_fd only, formatting numbers by hand: nothing that
// allocates or takes a lock, since the crash may have happened inside malloc.
#include "clients/CrashReportClient.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <cstdint>
#include <sstream>

#include <fmt/format.h>

#include "clients/AnalyticsClient.h"
#include "clients/SqliteOutbox.h"
#include "engine/log/Log.h"

namespace stratum {
namespace {

constexpr std::string_view kTag = "crash";
constexpr std::array<int, 6> kSignals{SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGTRAP};
// Written by the handler and matched by ReadReports, newline included; changing it makes reports
// already on disk unreadable.
constexpr const char* kHeader = "--- crash report ---\n";

// Filled by Install, read by the handler: fixed buffers, no allocation.
char reportPath[4096];
char buildText[256];
// What each signal did before Install, at the same index as in kSignals, for Uninstall to put
// back.
struct sigaction previous[kSignals.size()];
// True only while all of kSignals are ours; it keeps Uninstall from restoring entries of
// `previous` that were never filled.
bool installed = false;
// Room to run the handler when the crash is a stack overflow.
alignas(16) char alternateStack[64 * 1024];

std::atomic<bool> serviceInitialized{false};

void WriteText(int fd, const char* text) {
    size_t length = 0;
    while (text[length]) ++length;
    while (length > 0) {
        // write may take only part of the text, so the loop goes on from where it stopped. An
        // interrupted call is repeated; another error gives up, as a handler has nobody to tell.
        const ssize_t n = ::write(fd, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

void WriteNumber(int fd, long long value) {
    char digits[24];
    int i = sizeof digits - 1;
    digits[i] = '\0';
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest long long, whose positive value
    // does not fit the signed type.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    // Fills the buffer from the end: -42 stores '2', then '4', then '-'. The body runs once even
    // for 0, which prints as "0".
    do {
        digits[--i] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative) digits[--i] = '-';
    WriteText(fd, digits + i);
}

void OnFatalSignal(int signal) {
    const int savedErrno = errno;
    // Without a data directory the report goes to stderr.
    const bool toFile = reportPath[0] != '\0';
    // Appending keeps earlier reports that are not delivered yet; 0600 lets only the owner read
    // them.
    const int fd = toFile ? ::open(reportPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : STDERR_FILENO;
    if (fd >= 0) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        WriteText(fd, kHeader);
        WriteText(fd, "id: ");
        WriteNumber(fd, static_cast<long long>(now.tv_sec));
        WriteText(fd, ".");
        // Not padded to nine digits: 5 ns gives ".5". The id only has to tell reports apart and is
        // not read back as a number.
        WriteNumber(fd, static_cast<long long>(now.tv_nsec));
        WriteText(fd, "-");
        WriteNumber(fd, static_cast<long long>(::getpid()));
        WriteText(fd, "\nsignal: ");
        WriteNumber(fd, signal);
        WriteText(fd, " ");
        const std::string_view name = CrashReportClient::SignalName(signal);
        // WriteText needs a terminated string, which a string_view does not promise. The zeroed
        // buffer ends the copy, cut at 15 characters.
        char nameText[16] = {};
        for (size_t i = 0; i < name.size() && i + 1 < sizeof nameText; ++i) nameText[i] = name[i];
        WriteText(fd, nameText);
        WriteText(fd, "\ntime: ");
        WriteNumber(fd, static_cast<long long>(now.tv_sec));
        WriteText(fd, "\nbuild: ");
        WriteText(fd, buildText);
        WriteText(fd, "\nbacktrace:\n");
        void* frames[64];
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        // The sync pushes the report to disk before the process ends; stderr is not ours to close.
        if (toFile) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    errno = savedErrno;
    // SA_RESETHAND put the default action back: the signal, blocked while
    // this handler runs, ends the process once it returns.
    ::raise(signal);
}

// FNV-1a: the same text gives the same id in every build.
uint64_t Digest(std::string_view text) {
    uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        // Without the cast a byte above 127 would be negative where char is signed and give
        // another hash there.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string Trim(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

// Also runs inside the signal handler, so it may return only literals and must not allocate.
std::string_view CrashReportClient::SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGABRT: return "SIGABRT";
        case SIGFPE: return "SIGFPE";
        case SIGBUS: return "SIGBUS";
        case SIGILL: return "SIGILL";
        case SIGTRAP: return "SIGTRAP";
        default: return "signal";
    }
}

bool CrashReportClient::Install(const std::filesystem::path& reportFile, std::string_view build) {
    // Without this a second Install would save our own handler in `previous`, and Uninstall would
    // put that back instead of the original one.
    Uninstall();
    // An empty path leaves reportPath empty, which sends the handler to stderr.
    const std::string path = reportFile.empty() ? std::string() : reportFile.string();
    // The terminator needs a byte too, so 4095 characters are the longest path that fits.
    if (path.size() >= sizeof reportPath) {
        engine::Log::Error(kTag, "crash reports off: the report path is too long ({} bytes)", path.size());
        return false;
    }
    std::memcpy(reportPath, path.c_str(), path.size() + 1);
    // A longer build text is cut to 255 bytes, unlike the path, which would name another file if
    // cut.
    const size_t buildLength = std::min(build.size(), sizeof buildText - 1);
    std::memcpy(buildText, build.data(), buildLength);
    buildText[buildLength] = '\0';

    // backtrace loads its unwinder on first use, which allocates: do it now,
    // not inside the handler.
    void* warmUp[4];
    ::backtrace(warmUp, 4);

    // An alternate stack belongs to one thread: this covers the thread that calls Install, not
    // others.
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    if (::sigaltstack(&stack, nullptr) != 0)
        engine::Log::Warning(kTag, "no alternate signal stack: {}; a stack overflow leaves no report",
                             std::strerror(errno));

    struct sigaction action {};
    action.sa_handler = &OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_ONSTACK is what moves the handler to alternateStack. Without SA_RESETHAND the raise at
    // its end would enter the handler again and again.
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        if (::sigaction(kSignals[i], &action, &previous[i]) != 0) {
            engine::Log::Error(kTag, "crash reports off: cannot handle {}: {}", SignalName(kSignals[i]),
                               std::strerror(errno));
            // All or nothing: the signals taken over before the failing one get their old actions
            // back. `installed` is still false from the Uninstall above.
            for (size_t j = 0; j < i; ++j) ::sigaction(kSignals[j], &previous[j], nullptr);
            return false;
        }
    }
    installed = true;
    return true;
}

void CrashReportClient::Uninstall() {
    if (!installed) return;
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &previous[i], nullptr);
    installed = false;
}

std::vector<CrashReportClient::Report> CrashReportClient::ReadReports(const std::filesystem::path& reportFile) {
    std::vector<Report> reports;
    std::error_code error;
    // A pipe would block the start; a folder has nothing to read.
    if (!std::filesystem::is_regular_file(reportFile, error)) return reports;
    const auto size = std::filesystem::file_size(reportFile, error);
    std::ifstream in(reportFile, std::ios::binary);
    if (!in) return reports;
    // With the size unknown the buffer takes the full limit; the resize below cuts it to the bytes
    // really read.
    std::string text(std::min<std::size_t>(error ? MaxReportFileBytes : size, MaxReportFileBytes), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (!error && size > MaxReportFileBytes)
        engine::Log::Warning(kTag, "{} holds {} bytes; only the first {} are read", reportFile.string(), size,
                             MaxReportFileBytes);

    std::istringstream lines(text);
    std::string line;
    // Points into `reports`, whose elements may move when it grows. So finish() clears it before
    // the next report is added, and it is taken anew right after.
    Report* current = nullptr;
    std::string section;  // the current report's text, for an id of its own
    bool inBacktrace = false;
    // Closes the report being read, which is the last in `reports`, so pop_back removes exactly
    // that one. An id made here depends on text and place: two equal reports differ by their
    // number, while reading the same file again gives the same ids, as LogEventOnce needs.
    const auto finish = [&] {
        if (!current) return;
        current->backtrace = Trim(current->backtrace);
        if (current->signal.empty()) {
            engine::Log::Warning(kTag, "an incomplete crash report in {} is left out", reportFile.string());
            reports.pop_back();
        } else if (current->id.empty()) {
            // Reports from before ids: their text and place in the file.
            current->id = fmt::format("{:016x}-{}", Digest(section), reports.size());
        }
        current = nullptr;
    };
    while (std::getline(lines, line)) {
        // getline strips the newline that kHeader holds. The test comes before the backtrace
        // branch, so a header also ends a report that was cut off.
        if (line + "\n" == kHeader) {
            finish();
            reports.emplace_back();
            current = &reports.back();
            section.clear();
            inBacktrace = false;
            continue;
        }
        if (!current) continue;
        // Takes whole lines, so an id made from it does not depend on MaxBacktraceBytes.
        section += line + "\n";
        // Once the backtrace has begun, a line that starts like a field, such as "id: ", stays
        // part of it.
        if (inBacktrace) {
            if (current->backtrace.size() < MaxBacktraceBytes)
                current->backtrace += line.substr(0, MaxBacktraceBytes - current->backtrace.size()) + "\n";
        } else if (line.rfind("id: ", 0) == 0) {
            current->id = line.substr(4);
        } else if (line.rfind("signal: ", 0) == 0) {
            current->signal = line.substr(8);
        } else if (line.rfind("time: ", 0) == 0) {
            current->time = line.substr(6);
        } else if (line.rfind("build: ", 0) == 0) {
            current->build = line.substr(7);
        } else if (line == "backtrace:") {
            inBacktrace = true;
        }
    }
    finish();
    return reports;
}

// The order guards against loss and repeats: store the events, remove the file, then forget the
// keys. If the second of three reports fails, this returns 2 and the file stays; the next run
// finds the first and third AlreadyThere, sends the second and returns 1.
int CrashReportClient::DeliverPending(const std::filesystem::path& reportFile, AnalyticsClient& analytics) {
    std::error_code error;
    if (!std::filesystem::exists(reportFile, error)) return 0;
    if (!std::filesystem::is_regular_file(reportFile, error)) {
        engine::Log::Error(kTag, "{} is not a file; crash reports cannot be written there", reportFile.string());
        return 0;
    }
    const std::vector<Report> reports = ReadReports(reportFile);
    int delivered = 0;
    bool allKept = true;
    for (const Report& report : reports) {
        const SqliteOutbox::Once once =
            analytics.LogEventOnce("crash:" + report.id, ReportEvent,
                                   {{"signal", report.signal},
                                    {"time", report.time},
                                    {"build", report.build},
                                    {"backtrace", report.backtrace}});
        if (once == SqliteOutbox::Once::Failed) {
            allKept = false;
            // The remaining reports are still tried; the file stays for this one.
            continue;
        }
        // Stored by an earlier run that could not finish with the file, so it is neither counted
        // nor logged again.
        if (once == SqliteOutbox::Once::AlreadyThere) continue;
        ++delivered;
        engine::Log::Warning(kTag, "the previous run ended by signal {} at {} (build {}); backtrace:\n{}",
                             report.signal, report.time, report.build, report.backtrace);
    }
    if (!allKept) return delivered;
    std::filesystem::remove(reportFile, error);
    // The file may still be there, so the keys must stay too, or the next run would send its
    // reports twice.
    if (error) {
        engine::Log::Error(kTag, "cannot remove {}: {}", reportFile.string(), error.message());
        return delivered;
    }
    // The ids guarded the file's reports; with the file gone they guard nothing.
    analytics.Outbox().ForgetOnceKeys();
    return delivered;
}

void CrashReportClient::Initialize() {
    // Sets the flag alone. The signal handlers depend on Install and Uninstall, so Shutdown leaves
    // them in place.
    serviceInitialized = true;
}

bool CrashReportClient::IsInitialized() {
    return serviceInitialized;
}

void CrashReportClient::Shutdown() {
    serviceInitialized = false;
}

}  // namespace stratum
