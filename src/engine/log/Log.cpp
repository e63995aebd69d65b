/*
 * Sends each message that passes the minimum level to the capture, then stderr, then the log file,
 * as far as each is set. Settings and loggers sit in one state created on first use, and every
 * access to them takes the same mutex. Messages written before OpenFile succeeds do not reach the
 * file.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console = spdlog::stderr_color_mt("stratum-console");
    std::shared_ptr<spdlog::logger> file;
    LogLevel minimum = LogLevel::Info;
    bool consoleEnabled = true;
    Log::Capture capture;
    // Writes may come from a worker thread (the analytics client's
    // completion); recursive so a capture may log in turn.
    std::recursive_mutex mutex;

    // The logger's own level is opened fully, because spdlog starts at info and would drop debug
    // messages; `minimum` alone decides.
    LogState() {
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        console->set_level(spdlog::level::trace);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    LogState& s = State();
    const std::lock_guard lock(s.mutex);
    if (level < s.minimum) return;
    // Runs with the mutex held. If the capture logs, that inner message reaches stderr and the
    // file before the outer one.
    if (s.capture) s.capture(level, tag, message);
    // The message is an argument, not the format string, so braces in it are printed as they are.
    if (s.consoleEnabled) s.console->log(ToSpd(level), "{}: {}", tag, message);
    if (s.file) {
        s.file->log(ToSpd(level), "{}: {}", tag, message);
        // Warnings and errors are written out at once, so they survive if the program dies soon
        // after; lower levels may wait in the buffer.
        if (level >= LogLevel::Warning) s.file->flush();
    }
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::unique_lock lock(s.mutex);
    try {
        // Built directly instead of through spdlog's registry, which refuses a second logger of
        // the same name, so OpenFile can be called again.
        s.file = std::make_shared<spdlog::logger>(
            "stratum-file", std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false));
        s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.file->set_level(spdlog::level::trace);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        // A failed open also drops any file that was open before, so the warning below goes only
        // to the capture and stderr.
        s.file.reset();
        lock.unlock();
        Write(LogLevel::Warning, "log", std::string("cannot open log file ") + path + ": " + e.what());
        return false;
    }
}

void Log::CloseFile() {
    LogState& s = State();
    const std::lock_guard lock(s.mutex);
    if (s.file) s.file->flush();
    s.file.reset();
}

void Log::SetMinimumLevel(LogLevel level) {
    const std::lock_guard lock(State().mutex);
    State().minimum = level;
}
void Log::SetConsole(bool enabled) {
    const std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}
void Log::SetCapture(Capture capture) {
    const std::lock_guard lock(State().mutex);
    State().capture = std::move(capture);
}

}  // namespace engine
