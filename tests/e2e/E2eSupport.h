// Running the real executable from a test: a scratch data directory and a
// command runner that captures what it prints.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/ScratchDir.h"
#include "support/TestAssets.h"

namespace stratum::e2e {

inline std::string Executable() { return STRATUM_EXE; }

inline std::string Assets() { return stratum::testing::ShippedAssetsDir().string(); }

using stratum::testing::ScratchDir;

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs a shell command line; our own arguments only, never outside input.
inline RunResult RunCommand(const std::string& command) {
    RunResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline bool OnPath(const std::string& program) {
    return RunCommand("command -v " + program + " >/dev/null").exitCode == 0;
}

}  // namespace stratum::e2e
