// Reading and checking the economy's designer data.
#include "economy/EconomyData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/data/DataDocument.h"
#include "engine/data/DataNode.h"
#include "level/LevelDataLoader.h"

namespace stratum {

namespace {

using engine::DataDocument;
using engine::DataError;
using engine::DataNode;
using engine::DataResult;
using engine::FloatRange;
using engine::IntRange;

// Turns the "economy" section of a data document into an EconomyData and refuses it when a
// reachable upgrade price would not fit in 32 bits. Load and Parse differ only in where the text
// comes from: both run the Read functions, which leave their errors in the document, then ask
// whether the document failed, and only then compare the costs with the level caps. Validate loads
// the levels first, since the caps come from them, and keeps only the error. Warnings stands
// apart: none of these calls it, so its findings never reject the data.
constexpr std::string_view kSection = "economy";
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Raw keeps the two parts exactly as written. Negative parts are refused by the ranges.
Number ReadAmount(const DataNode& node) {
    node.ExpectObject({"mainPart", "powerPart"});
    return Number::Raw(node.GetFloat("mainPart", FloatRange::AtLeast(0.0)),
                       node.GetInt("powerPart", IntRange::AtLeast(0)));
}

CurrencyAnimationData ReadAnimation(const DataNode& node) {
    CurrencyAnimationData data;
    node.ExpectObject({"countSpawnedIcons", "circleRadius", "finishScale", "timeBetweenSpawn", "spawnTime",
                       "flyTime", "deviationTime"});
    // Each fallback is the member's own initial value, so the defaults are kept in one place,
    // CurrencyAnimationData.
    data.countSpawnedIcons =
        node.GetIntOr("countSpawnedIcons", data.countSpawnedIcons, IntRange::Between(0, 100));
    data.circleRadius = node.GetFloatOr("circleRadius", data.circleRadius, FloatRange::AtLeast(0.0));
    data.finishScale = node.GetFloatOr("finishScale", data.finishScale, FloatRange::Above(0.0));
    data.timeBetweenSpawn =
        node.GetFloatOr("timeBetweenSpawn", data.timeBetweenSpawn, FloatRange::AtLeast(0.0));
    data.spawnTime = node.GetFloatOr("spawnTime", data.spawnTime, FloatRange::AtLeast(0.0));
    data.flyTime = node.GetFloatOr("flyTime", data.flyTime, FloatRange::AtLeast(0.0));
    data.deviationTime = node.GetFloatOr("deviationTime", data.deviationTime, FloatRange::AtLeast(0.0));
    // Skipped once the node has failed, when the three values may not be the ones in the file.
    // With spawnTime 0.5 and flyTime 0.3, a deviation of 0.4 fails because a flight could be drawn
    // as 0.3 - 0.4 = -0.1; a deviation of exactly 0.3 passes.
    if (!node.Failed() && data.deviationTime > std::min(data.spawnTime, data.flyTime)) {
        // A drawn duration would come out negative.
        node.Field("deviationTime").Fail("must be at most spawnTime and flyTime");
    }
    return data;
}

CurrencyData ReadCurrency(const DataNode& node) {
    CurrencyData data;
    node.ExpectObject({"startValue", "animation"});
    data.startValue = ReadAmount(node.Field("startValue"));
    // Without an "animation" entry the struct's defaults stay in force.
    if (node.Has("animation")) data.animation = ReadAnimation(node.Field("animation"));
    return data;
}

CoefficientGroup ReadGroup(const DataNode& node) {
    CoefficientGroup group;
    node.ExpectObject({"profit", "speed", "digger", "damage", "stamina", "criticalChance"});
    // Only the lower bound is set here. How large a coefficient may be depends on the levels its
    // group prices, which CheckLevel works out.
    const IntRange range = IntRange::AtLeast(0);
    group.profit = node.GetInt("profit", range);
    group.speed = node.GetInt("speed", range);
    group.digger = node.GetInt("digger", range);
    group.damage = node.GetInt("damage", range);
    group.stamina = node.GetInt("stamina", range);
    group.criticalChance = node.GetInt("criticalChance", range);
    return group;
}

EconomyData ReadEconomy(const DataNode& root) {
    EconomyData data;
    root.ExpectObject();
    const DataNode section = root.Field(kSection);
    section.ExpectObject({"money", "crystal", "coefficients", "priceStepPastGroups"});
    data.money = ReadCurrency(section.Field("money"));
    data.crystal = ReadCurrency(section.Field("crystal"));
    // The position in the array decides which levels a group prices, so reordering entries changes
    // prices.
    for (const DataNode& group : section.GetArray("coefficients", 1))
        data.coefficients.push_back(ReadGroup(group));
    // Below 1 a deeper level would cost less than the one before.
    data.priceStepPastGroups =
        section.GetFloatOr("priceStepPastGroups", data.priceStepPastGroups, FloatRange::Between(1.0, 1000.0));
    return data;
}

// Pairs a coefficient with the level cap that limits it, through member pointers, so one loop can
// serve all tracks. countsWorkers selects the worker rules for the highest value, the
// missing-group test and the cost base.
struct TrackCap {
    std::string_view name;
    int CoefficientGroup::*coefficient;
    int LevelData::*cap;
    bool countsWorkers;
};

// A new track needs a row here as well as its field and its read in ReadGroup; without the row,
// neither the cost check nor the warnings would see it. The names also appear in error paths, so
// they must match the data keys.
constexpr TrackCap kTracks[] = {
    {"profit", &CoefficientGroup::profit, &LevelData::maxProfitLevel, false},
    {"speed", &CoefficientGroup::speed, &LevelData::maxSpeedLevel, false},
    {"digger", &CoefficientGroup::digger, &LevelData::maxCountWorkers, true},
    {"damage", &CoefficientGroup::damage, &LevelData::maxDamageLevel, false},
    {"stamina", &CoefficientGroup::stamina, &LevelData::maxStaminaLevel, false},
    {"criticalChance", &CoefficientGroup::criticalChance, &LevelData::maxCriticalChanceLevel, false},
};

// Returns the first problem found, in the order of kTracks. The coefficients must not be empty, or
// the clamped index below would be -1; CheckCosts makes sure of that.
std::optional<DataError> CheckLevel(const std::vector<CoefficientGroup>& coefficients, const LevelData& level,
                                    const std::string& fileName) {
    const auto groupCount = static_cast<std::int64_t>(coefficients.size());
    for (const TrackCap& track : kTracks) {
        const std::int64_t cap = level.*track.cap;
        // Level tracks stand at 0 .. cap - 1 (the top one is still priced for
        // display); the worker count reaches the cap itself.
        const std::int64_t top = track.countsWorkers ? cap : cap - 1;
        // With 3 groups, a cap of 30 gives top 29 and group 2, which exists; a cap of 31 gives top
        // 30 and group 3, which does not. A cap of 0 gives top -1, which passes here and skips the
        // loop. Worker counts are exempt because they fall back to the last group.
        if (!track.countsWorkers && top / 10 >= groupCount) {
            return DataError{fileName, fmt::format("{}.coefficients", kSection),
                             fmt::format("has {} groups, but the {} cap {} of level \"{}\" reaches level {}, "
                                         "which group {} prices",
                                         groupCount, track.name, cap, level.name, top, top / 10)};
        }
        // Every value is tried, not just the top one, because a later group may be cheaper:
        // coefficients 1000 then 1 price level 9 at 1000000 but level 10 at 1331.
        for (std::int64_t n = 0; n <= top; ++n) {
            // The clamp matters only for workers: with 2 groups, count 35 gives 35 / 10 = 3 and
            // uses group 1.
            const std::int64_t index = std::min(n / 10, groupCount - 1);
            // Level 0 therefore costs the coefficient itself, while worker count 0 costs nothing.
            const std::int64_t base = track.countsWorkers ? n : n + 1;
            // The cast comes before the product so that it is computed in 64 bits. At level 19 the
            // base is 20: a coefficient of 268435 gives 2147480000 and fits, 268436 gives
            // 2147488000 and is refused.
            const std::int64_t cost =
                static_cast<std::int64_t>(coefficients[static_cast<size_t>(index)].*track.coefficient) *
                base * base * base;
            if (cost > kIntMax) {
                return DataError{
                    fileName, fmt::format("{}.coefficients[{}].{}", kSection, index, track.name),
                    fmt::format(
                        "prices {} {} {} at {}, past the 32-bit limit {} (the cap of level \"{}\" lets a "
                        "player reach it); the cost would wrap and the upgrade could not be bought",
                        track.name, track.countsWorkers ? "worker count" : "level", n, cost, kIntMax,
                        level.name)};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// Stops at the first error, taking the listed levels in order and the endless level last, so
// correcting one error may reveal another.
std::optional<DataError> EconomyData::CheckCosts(const std::vector<CoefficientGroup>& coefficients,
                                                 const LevelSet& levels, const std::string& fileName) {
    if (coefficients.empty()) {
        return DataError{fileName, fmt::format("{}.coefficients", kSection), "must hold at least 1 group"};
    }
    for (const LevelData& level : levels.levels)
        if (auto error = CheckLevel(coefficients, level, fileName)) return error;
    return CheckLevel(coefficients, levels.endlessLevel, fileName);
}

std::vector<DataError> EconomyData::Warnings(const std::vector<CoefficientGroup>& coefficients,
                                            const std::string& fileName) {
    std::vector<DataError> warnings;
    // Compares direct neighbours only, and equal values raise nothing: 5, 3, 4 warns about the 3
    // but not the 4. Starting at 1 leaves an empty or single-group list without warnings.
    for (size_t i = 1; i < coefficients.size(); ++i)
        for (const TrackCap& track : kTracks) {
            const int before = coefficients[i - 1].*track.coefficient;
            const int now = coefficients[i].*track.coefficient;
            if (now < before)
                warnings.push_back(DataError{
                    fileName, fmt::format("{}.coefficients[{}].{}", kSection, i, track.name),
                    fmt::format("is {}, cheaper than {} in the group before: prices usually grow from one group "
                                "to the next",
                                now, before)});
        }
    return warnings;
}

DataResult<EconomyData> EconomyData::Load(const std::filesystem::path& gameFile, const LevelSet& levels) {
    const DataDocument document = DataDocument::Load(gameFile);
    EconomyData data = ReadEconomy(document.Root());
    // Must come before CheckCosts: after a failed read the groups may be incomplete, and a cost
    // error based on them would mislead.
    if (document.Failed()) return document.Errors();
    if (auto error = CheckCosts(data.coefficients, levels, document.FileName())) return *error;
    return data;
}

DataResult<EconomyData> EconomyData::Parse(std::string_view text, const std::string& fileName,
                                           const LevelSet& levels) {
    const DataDocument document = DataDocument::Parse(text, fileName);
    EconomyData data = ReadEconomy(document.Root());
    if (document.Failed()) return document.Errors();
    if (auto error = CheckCosts(data.coefficients, levels, document.FileName())) return *error;
    return data;
}

std::optional<DataError> EconomyData::Validate(const std::filesystem::path& assetsDir) {
    const DataResult<LevelSet> levels = LevelDataLoader::LoadLevelSet(assetsDir);
    if (!levels) return levels.Error();
    const DataResult<EconomyData> economy = Load(LevelDataLoader::GameFilePath(assetsDir), levels.Value());
    if (!economy) return economy.Error();
    return std::nullopt;
}

}  // namespace stratum
