// Helpers for the settings store tests: the shared scratch folder and a log
// capture.
#pragma once

#include "engine/log/Log.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

// Turns log output into data a store test can assert on. LogCapture hooks a callback into the
// process-wide Log on construction, appends one LoggedLine with its own copies of the text per
// message, and on destruction unhooks the callback and turns the console back on.
struct LoggedLine {
    LogLevel level;
    std::string tag;
    std::string message;
};

// Captures the log (and silences stderr) while alive.
class LogCapture {
public:
    LogCapture() {
        Log::SetConsole(false);
        // The callback keeps this, so the object must not move while registered; that is why
        // copying is deleted.
        Log::SetCapture([this](LogLevel level, std::string_view tag, std::string_view message) {
            lines.push_back({level, std::string(tag), std::string(message)});
        });
    }
    ~LogCapture() {
        Log::SetCapture({});
        Log::SetConsole(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(LogLevel level) const {
        int n = 0;
        // The bool adds 0 or 1, and lines under other tags are left out.
        for (const LoggedLine& line : lines) n += line.level == level && line.tag == "store";
        return n;
    }
    std::string Dump() const {
        std::string out;
        for (const LoggedLine& line : lines) out += line.tag + ": " + line.message + "\n";
        return out;
    }

    std::vector<LoggedLine> lines;
};

using ScratchDir = stratum::testing::ScratchDir;

}  // namespace engine::test
