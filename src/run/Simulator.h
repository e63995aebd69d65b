// `stratum sim`: plays the game headless for a span of game time, as fast as
// the machine allows, in frames of 1/60 s of real time, optionally with the
// bot at the controls, and reports what happened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run/Bot.h"
#include "shell/GameAssets.h"

namespace stratum {

struct SimOptions {
    double seconds = 60.0;  // game seconds
    std::optional<uint64_t> seed;
    bool bot = false;
    Bot::Strategy strategy = Bot::Strategy::Greedy;
    std::filesystem::path dataDir;  // empty: memory only
    std::filesystem::path plotFile;  // empty: no plot; else an SVG of the run
    // Run what only shows (meshes, camera, poses, scenery, flying icons) as a
    // window would; the report is the same either way.
    bool cosmetics = false;
    // Leave (pause) at game second awayAt for awaySeconds of the wall clock,
    // then come back: the welcome-back path. 0: never away.
    double awaySeconds = 0.0;
    double awayAt = 0.0;
    std::string startLevel;  // a level's name to start on; empty: the first (or the saved one)
};

struct SimReport {
    // One level played, in game seconds since the run began.
    struct Level {
        std::string name;
        int index = 0;  // story index, -1 for the endless level
        double startedAt = 0.0;
        std::optional<double> completedAt;
        int treasures = 0;       // buried in the level
        int treasuresFound = 0;  // found during the run
    };

    SimOptions options;
    long frames = 0;
    double gameSeconds = 0.0;
    double realSeconds = 0.0;
    double wallSeconds = 0.0;
    // Wall seconds of each whole game hour of the loop, start-up left out:
    // where the run's cost grows.
    std::vector<double> wallSecondsByHour;
    // The game clock stood still (time scale 0) and the run gave up.
    bool stalled = false;
    long blocksDestroyed = 0;
    // The deepest stratum of the endless level built during the run (0: none).
    int deepestStratum = 0;
    std::vector<Level> levels;
    // Game seconds of the first worker bought, and of the first paid upgrade
    // of any track, during this run.
    std::optional<double> firstWorkerAt;
    std::optional<double> firstUpgradeAt;
    Bot::Stats bot;
    // The welcome-back offers made and paid during the run (amounts as numbers).
    struct Away {
        long offers = 0;
        double offered = 0.0;
        long collected = 0;
        double paid = 0.0;
    } away;
    // The game as GameState sees it at the end.
    nlohmann::json state;
    // The pacing figures on the player's clock (PacingLog::ToJson).
    nlohmann::json pacing;
    bool plotWritten = false;

    nlohmann::json ToJson() const;
    // The printed report; the wall-time line is the only one that differs
    // between two runs with the same seed and options.
    std::string ToText() const;
};

class Simulator {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;
    // A run whose game clock stands still ends after this many times the
    // span in real seconds.
    static constexpr double StallFactor = 10.0;

    static SimReport Run(const GameAssets& assets, const SimOptions& options);
};

}  // namespace stratum
