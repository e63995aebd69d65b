// `stratum validate --sim`: plays the first story level briefly with the bot
// (seeded, headless, in memory) and warns where the pacing misses the
// designer's goals: the first worker within 10 game seconds, the first
// upgrade within a minute, level 1 done in 5 to 15 minutes.
#pragma once

#include <vector>

#include "engine/data/DataError.h"
#include "shell/GameAssets.h"

namespace stratum {

class BalanceCheck {
public:
    static constexpr double FirstWorkerGoal = 10.0;       // game seconds
    static constexpr double FirstUpgradeGoal = 60.0;      // game seconds
    static constexpr double FirstLevelShortest = 300.0;   // game seconds
    static constexpr double FirstLevelLongest = 900.0;    // game seconds
    // How long the bot plays: a little past the longest goal.
    static constexpr double Span = FirstLevelLongest + 60.0;

    static std::vector<engine::DataError> Run(const GameAssets& assets);
};

}  // namespace stratum
