// Designer values of the economy: the currencies' start amounts, the flying
// icons' timing and the upgrade cost groups, read from the "economy" section
// of assets/game.json and checked once, against the caps of the shipped
// levels, before any of it is used.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Number.h"
#include "engine/data/DataError.h"
#include "engine/data/DataResult.h"
#include "level/LevelData.h"

namespace stratum {

// Prices the levels 10*i to 10*i + 9 of every upgrade track (i = its index).
struct CoefficientGroup {
    int profit = 0;
    int speed = 0;
    int digger = 0;
    int damage = 0;
    int stamina = 0;
    int criticalChance = 0;
};

// Timing of one currency's flying icons (game seconds, world units).
struct CurrencyAnimationData {
    int countSpawnedIcons = 10;
    float circleRadius = 300.0f;
    float finishScale = 1.2f;
    float timeBetweenSpawn = 0.1f;
    float spawnTime = 0.5f;
    float flyTime = 0.5f;
    float deviationTime = 0.1f;
};

struct CurrencyData {
    Number startValue;  // as the designer entered it, not normalized
    CurrencyAnimationData animation;
};

struct EconomyData {
    CurrencyData money;                               // start 0: the first worker is free
    CurrencyData crystal{Number::Raw(10.0f, 0), {}};  // enough to try one crystal purchase
    std::vector<CoefficientGroup> coefficients;       // group i prices levels 10*i .. 10*i + 9
    // Each ten levels past the last group cost this many times more again.
    float priceStepPastGroups = 6.0f;

    // The "economy" section of a game tuning file; checks the cost groups
    // against every level of `levels` (see CheckCosts).
    static engine::DataResult<EconomyData> Load(const std::filesystem::path& gameFile,
                                                const LevelSet& levels);
    static engine::DataResult<EconomyData> Parse(std::string_view text, const std::string& fileName,
                                                 const LevelSet& levels);
    // assetsDir/game.json's economy section against its level set.
    static std::optional<engine::DataError> Validate(const std::filesystem::path& assetsDir);

    // Every level a track can stand at in any of `levels` needs a group, and
    // no cost a player can reach (levels 0 to cap - 1, worker counts 0 to
    // maxCountWorkers) may pass the 32-bit range, where it would wrap and
    // make the upgrade unbuyable. The error names the group, the track, the
    // level and the level data whose cap reaches it.
    // Legal but probably a slip: a group that prices a track below the
    // group before it (a later level would cost less than an earlier one).
    static std::vector<engine::DataError> Warnings(const std::vector<CoefficientGroup>& coefficients,
                                                   const std::string& fileName);

    static std::optional<engine::DataError> CheckCosts(const std::vector<CoefficientGroup>& coefficients,
                                                       const LevelSet& levels, const std::string& fileName);
};

}  // namespace stratum
