// The real executable's answers to --version and to a usage error.
#include <gtest/gtest.h>

#include <regex>

#include "E2eSupport.h"

namespace stratum::e2e {
namespace {

// Runs the executable through the shell, once per mode prefix and once with an option that sim
// refuses, and compares exit code and text.
TEST(CommandLineTest, VersionAndUsageErrorsFromTheExecutable) {
    for (const char* mode : {"", "sim ", "drive ", "validate ", "outbox ", "sounds ", "icon "}) {
        const RunResult version = RunCommand(Executable() + " " + mode + "--version");
        EXPECT_EQ(version.exitCode, 0) << mode;
        // The pattern must cover the whole output, stderr included, so one stray log line fails
        // the check.
        EXPECT_TRUE(std::regex_match(version.output, std::regex(R"(stratum 0\.1 \([0-9a-f]+(-dirty)?\)\n)")))
            << mode << version.output;
    }
    const RunResult refused = RunCommand(Executable() + " sim --size 5x5 --screenshot x.png");
    EXPECT_EQ(refused.exitCode, 2) << refused.output;
    EXPECT_EQ(refused.output,
              "stratum sim: --size does not apply to stratum sim; it is an option of stratum (the window), stratum "
              "drive, stratum icon (see stratum sim --help)\n");
}

}  // namespace
}  // namespace stratum::e2e
