// `stratum sim`: plays the game headless for a span of game time, as fast as
// the machine allows, in frames of 1/60 s, and reports what happened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "shell/GameAssets.h"

namespace stratum {

struct SimOptions {
    double seconds = 60.0;  // game seconds
    std::optional<uint64_t> seed;
    std::filesystem::path dataDir;  // empty: memory only
    std::filesystem::path reportFile;
};

struct SimReport {
    long frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    size_t savedKeys = 0;

    nlohmann::json ToJson() const;
    // The printed report; wall time is the only line that differs between
    // two runs with the same seed.
    std::string ToText() const;
};

class Simulator {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;

    static SimReport Run(const GameAssets& assets, const SimOptions& options);
};

}  // namespace stratum
