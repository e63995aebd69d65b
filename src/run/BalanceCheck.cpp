// The pacing goals checked against one seeded bot run.
#include "run/BalanceCheck.h"

#include <fmt/format.h>

#include "level/LevelDataLoader.h"
#include "run/Simulator.h"

namespace stratum {

// Plays one bot run and turns each missed goal into a warning; an empty result means all were met.
// With no levels it returns before the run, since front() below needs at least one.
std::vector<engine::DataError> BalanceCheck::Run(const GameAssets& assets) {
    std::vector<engine::DataError> warnings;
    if (assets.levels.levels.empty()) return warnings;
    SimOptions options;
    options.seconds = Span;
    // A fixed seed, so a change in the warnings points to the data and not to other random draws.
    options.seed = 1;
    options.bot = true;
    const SimReport report = Simulator::Run(assets, options);

    // All warnings are filed under the first level's data file, the worker and upgrade ones too.
    const std::string& first = assets.levels.levels.front().name;
    const std::string file = LevelDataLoader::LevelFilePath(assets.folder, first).generic_string();
    const auto warn = [&](std::string rule) { warnings.push_back(engine::DataError{file, "balance", std::move(rule)}); };
    // An empty time means it never happened during the run. Reaching the goal exactly passes: a
    // worker at 10.0 s is fine, one at 10.1 s warns.
    const auto late = [&](const std::optional<double>& at, double goal, const char* what) {
        if (!at)
            warn(fmt::format("the bot bought no {} in {:.0f} game seconds; the goal is within {:.0f} s", what, Span, goal));
        else if (*at > goal)
            warn(fmt::format("the bot bought its first {} at {:.1f} s; the goal is within {:.0f} s", what, *at, goal));
    };
    late(report.firstWorkerAt, FirstWorkerGoal, "worker");
    late(report.firstUpgradeAt, FirstUpgradeGoal, "upgrade");
    const SimReport::Level* level = nullptr;
    for (const SimReport::Level& played : report.levels)
        if (played.index == 0) level = &played;
    if (!level || !level->completedAt) {
        warn(fmt::format("level 1 is not done after {:.0f} game seconds of bot play; the goal is {:.0f} to {:.0f} s",
                         Span, FirstLevelShortest, FirstLevelLongest));
    } else {
        // Counted from the level's own start. As the run lasts 960 s, a level that took 930 s
        // still gets its real time reported here and not the "not done" warning.
        const double took = *level->completedAt - level->startedAt;
        if (took < FirstLevelShortest || took > FirstLevelLongest)
            warn(fmt::format("level 1 took {:.0f} game seconds of bot play; the goal is {:.0f} to {:.0f} s", took,
                             FirstLevelShortest, FirstLevelLongest));
    }
    return warnings;
}

}  // namespace stratum
