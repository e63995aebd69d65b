// Helpers for the settings store tests: a scratch folder and a log capture.
#pragma once

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

// Gives the store tests two scoped helpers whose effects last from construction to destruction.
// One diverts the process-wide log into a list of LoggedLine records, which tests count by level
// or dump as text. The other owns a temporary directory and hands out paths inside it.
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
        // The callback holds this object's address, so the object can't be copied: a copy's
        // destructor would clear the capture while the first one still needed it.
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
        // Adds 1 only when both tests hold. Lines with other tags are left out of the count but
        // still show in Dump.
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

// A fresh folder under the system temp folder, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stratum-store-XXXXXX").string();
        // mkdtemp replaces the six X's in the buffer itself, so the real folder name is known only
        // after this call.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~ScratchDir() {
        // With an error code, remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(std::string_view name) const { return (path_ / name).string(); }
    // Names in the folder starting with `prefix`.
    std::vector<std::string> Matching(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix)) out.push_back(entry.path().string());
        }
        return out;
    }

private:
    std::filesystem::path path_;
};

}  // namespace engine::test
