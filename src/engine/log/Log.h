// The engine's debug log: levelled messages with a subsystem tag, written to
// stderr and (once a data directory is known) to a file there. Tests attach a
// capture to read what was logged.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    // Receives every message at or above the minimum level, after formatting.
    using Capture = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

    static void Write(LogLevel level, std::string_view tag, std::string_view message);

    template <typename... Args>
    static void Debug(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, tag, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Info(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, tag, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, tag, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, tag, fmt::format(f, std::forward<Args>(args)...));
    }

    // Also write to `path` (appending). Returns false when the file cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    static void SetMinimumLevel(LogLevel level);
    // Silences stderr (the file and the capture still receive messages).
    static void SetConsole(bool enabled);
    // One capture at a time; an empty function removes it.
    static void SetCapture(Capture capture);
};

}  // namespace engine
