// The command line of `stratum`: which run mode it asks for (the window, or
// a subcommand) and that mode's options, checked before anything runs.
// Each mode declares every option it takes in its own function in
// CommandLine.cpp, the shared ones (--assets, --data-dir, --seed, ...)
// included, so each mode's --help lists all it takes and an option given to
// a mode that does not take it is refused. Every usage error is one line
// on `err` naming the mode's --help, and exit code 2.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stratum {

enum class RunMode { Window, Sim, Drive, Validate, Outbox, Sounds, Icon };

struct CommandLine {
    RunMode mode = RunMode::Window;

    // Shared by the modes that declare them.
    std::string assetsFolder;  // empty: searched for (GameAssets::FindFolder)
    std::string dataDir;       // empty: the player's folders (AppFolders)
    std::optional<uint64_t> seed;
    bool ephemeral = false;
    std::string level;  // the window, sim, drive: a level's name to start on
    bool watch = false;  // the window, drive: reload the designer data when it changes

    // sim
    double seconds = 60.0;  // game seconds
    std::string reportFile;
    std::string plotFile;
    double awaySeconds = 0.0;  // wall-clock seconds in the background
    double awayAt = 0.0;       // game second at which they begin
    bool bot = false;  // also set by --strategy
    std::string strategy = "greedy";

    // the window
    std::string screenshot;
    int frames = 120;
    bool framesGiven = false;
    std::vector<std::string> clicks;
    int width = 0, height = 0;  // pixels; 0 x 0 when --size is not given
    std::string loadingScreenshot;
    bool developer = false;
    std::string gl = "desktop";  // or "es": the OpenGL the window asks for

    // validate
    std::string validateFolder;
    bool validateBalance = false;  // --sim: a short bot run warns about the pacing
    // sounds, icon
    std::string outPath;
    // icon
    int iconSize = 256;

    static constexpr int UsageError = 2;
    static constexpr double MaxSimSeconds = 31536000.0;  // a year of game time
    static constexpr int MaxFrames = 1000000;
    static constexpr int MaxWindowSide = 8192;
    static constexpr int MinIconSize = 16, MaxIconSize = 1024;

    // The line asked for; or nothing once the help or the version has been
    // written to `out` (exit code 0) or a usage error to `err` (exit code
    // 2), with `exitCode` set to what the process exits with.
    static std::optional<CommandLine> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                                            int& exitCode);

    // "stratum" for the window, "stratum sim" for a subcommand.
    static std::string CommandName(RunMode mode);
};

}  // namespace stratum
