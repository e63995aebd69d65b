/*
 * Plays the whole game without a window, frame by frame, until the asked amount of game time has
 * passed, and reports what happened. Run builds the world and its scene, hooks handlers to the
 * game's events that fill the report and the pacing log, and then loops: the bot acts, a frame
 * runs, the watchers compare the state with what they saw before. The results are gathered before
 * the application quits. ToJson and ToText then present the same report for programs and for
 * readers, and leave out or null what did not occur.
 */
#include "run/Simulator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "clients/CrashReportClient.h"
#include "core/BigMath.h"
#include "economy/AwayEarnings.h"
#include "economy/FreshStart.h"
#include "economy/MoneySinks.h"
#include "economy/UpgradeManager.h"
#include "engine/app/Application.h"
#include "engine/app/StopSignals.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "level/LevelGenerator.h"
#include "treasures/CrushingManager.h"
#include "shell/GameScene.h"
#include "services/AdsManager.h"
#include "shell/ServiceClients.h"
#include "run/GameState.h"
#include "run/HeadlessPlatform.h"
#include "run/PacingLog.h"
#include "run/RunPlot.h"
#include "run/Session.h"

namespace stratum {
namespace {

using nlohmann::json;

// The six tracks as the upgrade manager counts them, in GameState's order.
struct TrackProbe {
    // Both are read through static functions of the upgrade manager, so a probe needs no object.
    // `workers` marks the track whose first rise also counts as the first worker.
    int (*level)();
    int32_t (*cost)();
    bool workers;
};
// PurchaseWatch keeps its levels and prices under the same indexes, so its arrays must be as long
// as this table.
constexpr std::array<TrackProbe, 6> kTracks{
    {{&UpgradeManager::CurrentProfitLevel, &UpgradeManager::ProfitCost, false},
     {&UpgradeManager::CurrentSpeedLevel, &UpgradeManager::SpeedCost, false},
     {&UpgradeManager::CountWorkers, &UpgradeManager::DiggerCost, true},
     {&UpgradeManager::CurrentDamageLevel, &UpgradeManager::DamageCost, false},
     {&UpgradeManager::CurrentStaminaLevel, &UpgradeManager::StaminaCost, false},
     {&UpgradeManager::CurrentCriticalChanceLevel, &UpgradeManager::CriticalChanceCost, false}}};

// Notes the run's first purchases by watching the track levels after each
// frame; levels restored from a save are there before the first frame and
// do not count.
class PurchaseWatch {
public:
    // The levels found at construction are the baseline, so build it after the scene is loaded and
    // before the first frame.
    PurchaseWatch() { Remember(); }

    // Compares each track with the level last remembered and notes only the first rise of the run.
    // The time given is that after the frame, so a purchase is dated at the end of the frame it
    // fell in.
    void AfterFrame(double gameTime, SimReport& report) {
        bool changed = false;
        for (size_t i = 0; i < kTracks.size(); ++i) {
            const int level = kTracks[i].level();
            if (level == levels_[i]) continue;
            changed = true;
            // A fall in level is no purchase, yet it counts as a change: the lower level is
            // remembered, and the next rise is measured from there.
            if (level < levels_[i]) continue;
            if (kTracks[i].workers && !report.firstWorkerAt) report.firstWorkerAt = gameTime;
            // costs_ still holds the price noted before the rise. A level that came at a price of
            // zero is not taken for a bought upgrade.
            if (costs_[i] > 0 && !report.firstUpgradeAt) report.firstUpgradeAt = gameTime;
        }
        // Levels and prices are renewed together after the loop, so the tests above see only the
        // earlier values.
        if (changed) Remember();
    }

private:
    void Remember() {
        for (size_t i = 0; i < kTracks.size(); ++i) {
            levels_[i] = kTracks[i].level();
            costs_[i] = kTracks[i].cost();
        }
    }
    std::array<int, 6> levels_{};
    std::array<int32_t, 6> costs_{};
};

// Returns the position in the story list, or -1 for a name not in it; the report treats -1 as an
// endless level. If two levels share a name, the first is taken.
int StoryIndex(const GameAssets& assets, const std::string& name) {
    const auto& levels = assets.levels.levels;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string Seconds(double s) {
    // 125.5 gives "125.5 s (2:05)": the casts drop the fraction, and the seconds are padded to two
    // digits.
    return fmt::format("{:.1f} s ({}:{:02d})", s, static_cast<long>(s) / 60, static_cast<long>(s) % 60);
}

std::string Optional(const std::optional<double>& s) {
    return s ? Seconds(*s) : std::string("never");
}

json OptionalJson(const std::optional<double>& s) {
    // An unset time becomes null instead of a missing key, so readers of the report find the same
    // keys in each run.
    return s ? json(*s) : json(nullptr);
}

json RewardsJson(const RewardTaker::Stats& r) {
    return {{"adsWatched", r.adsWatched},         {"crystalsEarned", r.crystalsEarned},
            {"crystalsSpent", r.crystalsSpent},   {"giftsCaught", r.giftsCaught},
            {"timeWarpsBought", r.timeWarpsBought}, {"bonusesBought", r.bonusesBought},
            {"shopVisits", r.shopVisits}};
}

// A state field that may be null (its manager absent).
std::string Text(const json& state, const char* key, const char* field = "text") {
    // value() returns a copy; binding it to a const reference keeps it alive to the end of the
    // function. A missing key gives null, which ends up as a dash.
    const json& node = state.value(key, json());
    return node.is_object() && node.contains(field) ? node[field].get<std::string>() : std::string("-");
}

}  // namespace

// Times here are plain numbers in seconds, unlike the worded ones of ToText. An unfinished level
// has null for both its end and its length, so it cannot be mistaken for one finished in no time.
json SimReport::ToJson() const {
    json levelList = json::array();
    for (const Level& level : levels)
        levelList.push_back(
            {{"name", level.name},
             {"index", level.index},
             {"startedAt", level.startedAt},
             {"completedAt", OptionalJson(level.completedAt)},
             {"treasures", level.treasures},
             {"treasuresFound", level.treasuresFound},
             {"seconds", level.completedAt ? json(*level.completedAt - level.startedAt) : json(nullptr)}});
    // The speed is reported as 0 when no wall time was measured, which avoids a division by zero.
    json report{{"secondsAsked", options.seconds},
            {"seed", options.seed ? json(*options.seed) : json(nullptr)},
            {"bot", options.bot},
            {"strategy", Bot::Name(options.strategy)},
            {"frames", frames},
            {"gameSeconds", gameSeconds},
            {"realSeconds", realSeconds},
            {"stalled", stalled},
            {"wallSeconds", wallSeconds},
            {"gameSecondsPerWallSecond", wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0},
            {"wallSecondsByHour", wallSecondsByHour},
            {"blocksDestroyed", blocksDestroyed},
            {"strata", {{"deepest", deepestStratum}}},
            {"away",
             {{"seconds", options.awaySeconds},
              {"at", options.awayAt},
              {"offers", away.offers},
              {"offered", away.offered},
              {"collected", away.collected},
              {"paid", away.paid}}},
            {"levels", std::move(levelList)},
            {"firstWorkerAt", OptionalJson(firstWorkerAt)},
            {"firstUpgradeAt", OptionalJson(firstUpgradeAt)},
            {"botStats",
             {{"turns", bot.turns},
              {"taps", bot.taps},
              {"wakes", bot.wakes},
              {"purchases", bot.purchases},
              {"nextLevels", bot.nextLevels},
              {"windowClicks", bot.windowClicks},
              {"sinkPurchases", bot.sinkPurchases}}},
            {"pacing", pacing},
            {"state", state}};
    // Only the rewards bot takes rewards; the other bots' reports stay as they were.
    if (options.bot && options.strategy == Bot::Strategy::Rewards) report["botStats"]["rewards"] = RewardsJson(bot.rewards);
    return report;
}

// Sections whose data is missing or empty are mostly left out, so the number of lines differs
// between runs and a reader should go by the labels, not by position.
std::string SimReport::ToText() const {
    std::string text;
    // The colon is joined to the label before padding, so the values line up from column 27 on; a
    // longer label pushes its value to the right.
    const auto line = [&text](std::string_view label, const std::string& value) {
        text += fmt::format("{:<26}{}\n", fmt::format("{}:", label), value);
    };
    line("game seconds", fmt::format("{:.1f} of {:g} asked{}", gameSeconds, options.seconds,
                                     stalled ? " (stopped: the game clock stood still)" : ""));
    line("seed", options.seed ? std::to_string(*options.seed) : std::string("default"));
    line("bot", options.bot ? std::string(Bot::Name(options.strategy)) : std::string("off"));
    line("frames simulated", fmt::format("{} ({:.1f} real seconds)", frames, realSeconds));
    line("money", Text(state, "money"));
    line("crystals", Text(state, "crystal"));

    const json& level = state.value("level", json());
    if (level.is_object()) {
        // Indexes count from 0 but are shown from 1: index 2 is printed as level 3. The name is
        // added only if that level was played in this run.
        const int reached = level.value("lastStoryLevel", 0);
        std::string name;
        for (const Level& played : levels)
            if (played.index == reached) name = " " + played.name;
        line("story level reached",
             fmt::format("{}{}{}", reached + 1, name,
                         level.value("index", 0) == -1 ? " (now in the endless level)" : ""));
        line("level now", fmt::format("{} ({} blocks left)", level.value("name", std::string()),
                                      level.value("blocksLeft", 0)));
    }
    // Story levels one by one; endless ones, which repeat, together.
    long endlessDone = 0;
    double endlessSeconds = 0.0;
    std::optional<double> endlessUnfinished;
    int endlessTreasures = 0, endlessFound = 0;
    // Story levels get a line at once, while endless ones are only summed here and printed as a
    // single line after the loop.
    for (const Level& played : levels) {
        if (played.index < 0) {
            endlessTreasures += played.treasures;
            endlessFound += played.treasuresFound;
            if (played.completedAt) {
                ++endlessDone;
                endlessSeconds += *played.completedAt - played.startedAt;
            } else {
                // Holds the time since the last unfinished endless level began, up to the end of
                // the run.
                endlessUnfinished = gameSeconds - played.startedAt;
            }
            continue;
        }
        // Lengths are in game seconds, unlike the story line further down, which uses real ones.
        line(fmt::format("level {} {}", played.index + 1, played.name),
             (played.completedAt ? Seconds(*played.completedAt - played.startedAt)
                                 : fmt::format("unfinished after {}", Seconds(gameSeconds - played.startedAt))) +
                 fmt::format(", treasures found {}/{}", played.treasuresFound, played.treasures));
    }
    if (endlessDone > 0 || endlessUnfinished) {
        std::string value = fmt::format("{} completed", endlessDone);
        // Only completed levels enter the average, and the test keeps it from dividing by zero: 3
        // levels in 90 s give 30.0 s each.
        if (endlessDone > 0)
            value += fmt::format(" ({:.1f} s each on average)", endlessSeconds / endlessDone);
        if (endlessUnfinished) value += fmt::format(", one unfinished after {}", Seconds(*endlessUnfinished));
        value += fmt::format(", treasures found {}/{}", endlessFound, endlessTreasures);
        line("endless levels", value);
    }
    // The gallery as the run leaves it: found parts of every category.
    const json categories = state.contains("treasures") && state["treasures"].is_object()
                                ? state["treasures"].value("categories", json::array())
                                : json::array();
    if (!categories.empty()) {
        int found = 0, parts = 0;
        std::string each;
        for (const json& category : categories) {
            // `found` is a list, so its size is the count, while `parts` is already a number.
            const int got = static_cast<int>(category.value("found", json::array()).size());
            const int of = category.value("parts", 0);
            found += got;
            parts += of;
            each += fmt::format("{}{}/{}", each.empty() ? "" : ", ", got, of);
        }
        line("treasure collection", fmt::format("{}/{} parts ({} by category)", found, parts, each));
    }
    line("blocks destroyed", std::to_string(blocksDestroyed));
    if (deepestStratum > 0) line("strata reached", fmt::format("{} (the deepest built)", deepestStratum));

    std::string upgrades;
    const json tracks = state.value("upgrades", json::object());
    // The names are the keys of the state's upgrades, listed here to fix the printing order; a
    // track the state lacks is skipped.
    for (const char* name : {"profit", "speed", "workers", "damage", "stamina", "criticalChance"})
        if (tracks.contains(name))
            upgrades +=
                fmt::format("{}{} {}", upgrades.empty() ? "" : ", ", name, tracks[name].value("level", 0));
    line("upgrade levels", upgrades);
    line("first worker bought at", Optional(firstWorkerAt));
    line("first upgrade bought at", Optional(firstUpgradeAt));
    if (options.bot)
        line("bot", fmt::format("{} turns, {} taps, {} wakes, {} purchases, {} next levels", bot.turns,
                                bot.taps, bot.wakes, bot.purchases, bot.nextLevels));
    if (options.bot && options.strategy == Bot::Strategy::Rewards) {
        const RewardTaker::Stats& r = bot.rewards;
        line("rewards", fmt::format("{} ads watched, {} crystals earned, {} spent, {} gifts caught, {} time warps, "
                                    "{} shop bonuses, {} shop visits",
                                    r.adsWatched, r.crystalsEarned, r.crystalsSpent, r.giftsCaught, r.timeWarpsBought,
                                    r.bonusesBought, r.shopVisits));
    }
    // Below, keys are read with [] from a const json, which must not be done for a key that is
    // absent. So the pacing log's JSON has to keep the names used here: levels, freshStarts, sinks
    // and the four stretches.
    if (pacing.is_object()) {
        // The player's clock: real seconds, as the pacing goals count them.
        std::string story;
        // Endless levels are dropped by their negative index and unfinished ones by their null
        // length. A level of 90 real seconds is printed as 1.5 min.
        for (const json& level : pacing["levels"])
            if (level["index"].get<int>() >= 0 && level["seconds"].is_number())
                story += fmt::format("{}{} {:.1f} min", story.empty() ? "" : ", ", level["name"].get<std::string>(),
                                     level["seconds"].get<double>() / 60.0);
        line("story levels (real)", story.empty() ? std::string("none completed") : story);
        // Reads one stretch, its length and its start, by key, so the four lines share one format.
        const auto stretch = [&](const char* label, const char* key) {
            const json& s = pacing[key];
            line(label, fmt::format("{:.1f} s (from {:.1f} s)", s["seconds"].get<double>(), s["from"].get<double>()));
        };
        stretch("longest quiet stretch", "longestQuiet");
        stretch("longest rich stretch", "longestRich");
        stretch("  in the story levels", "longestQuietStory");
        stretch("  rich in the story", "longestRichStory");
        for (const json& fresh : pacing["freshStarts"])
            line("fresh start", fmt::format("at {:.1f} min (real), lasting multiplier x{:.2f}",
                                            fresh["t"].get<double>() / 60.0, fresh["multiplier"].get<double>()));
        const json& sinks = pacing["sinks"];
        // The game's letters (N5 is 10^30) and the power of ten, for a reader
        // who does not count the letter groups.
        const double spent = sinks["spent"].get<double>();
        // Printed only if something was bought, so that log10 is not taken of the zero a run
        // without purchases has spent.
        if (sinks["purchases"].get<long>() > 0)
            line("money sinks", fmt::format("{} bought, {} ({:.3g}) spent", sinks["purchases"].get<long>(),
                                            BigMath::FromLog10(std::log10(spent)).ToString(), spent));
    }
    // Raising the sums to at least 1 keeps log10 from meeting zero, as when an offer was made but
    // not collected.
    if (away.offers > 0)
        line("welcome back", fmt::format("{} offered ({}), {} collected ({})", away.offers,
                                         BigMath::FromLog10(std::log10(std::max(away.offered, 1.0))).ToString(),
                                         away.collected,
                                         BigMath::FromLog10(std::log10(std::max(away.paid, 1.0))).ToString()));
    if (!options.plotFile.empty())
        line("plot", plotWritten ? options.plotFile.string() : "could not be written: " + options.plotFile.string());
    // The rate is game time over wall time: 3600 game seconds in 2 s of wall time read as 1800.
    line("wall time", fmt::format("{:.3f} s ({:.0f} game s per wall s)", wallSeconds,
                                  wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0));
    if (!wallSecondsByHour.empty())
        line("wall s by game hour", fmt::format("{:.2f}", fmt::join(wallSecondsByHour, " ")));
    return text;
}

// The order of the setup matters: random seed, ad clients, world, store, crash handlers,
// application, scene, then the event handlers. Each step relies on those before it, and the first
// frame must not run until the watchers hold their baseline.
SimReport Simulator::Run(const GameAssets& assets, const SimOptions& options) {
    SimReport report;
    report.options = options;
    const auto start = std::chrono::steady_clock::now();
    // Seeded before the scene is built, so random draws made while building it, the first level's
    // included, already follow the seed.
    if (options.seed) engine::Random::Seed(*options.seed);

    // The ad network (in memory) only for the bot that watches ads: the
    // other bots' runs stay as they were, with no ad at all. Built before
    // the World, which holds plain pointers to it.
    std::unique_ptr<ServiceClients> clients;
    if (options.bot && options.strategy == Bot::Strategy::Rewards)
        clients = std::make_unique<ServiceClients>(std::nullopt, assets.services);
    engine::World world;
    world.SetPresented(options.cosmetics);
    // Set before the scene is loaded, so that what the scene restores can come from it. With no
    // folder given, this store is not opened at all.
    if (!options.dataDir.empty()) Session::OpenStore(world, options.dataDir);  // the store logs a folder it cannot use
    // A crash leaves its report in the run's folder (the next game start
    // sends it), or on stderr for a run without one.
    const bool crashHandlers = CrashReportClient::Install(
        options.dataDir.empty() ? std::filesystem::path() : options.dataDir / CrashReportClient::ReportFileName,
        ServiceClients::BuildName());
    auto platform = std::make_unique<HeadlessPlatform>();
    // Taken before the pointer is moved into the application. The move changes the owner but not
    // the object's address, so the bot can go on feeding input through it while `app` lives.
    HeadlessPlatform& input = *platform;
    engine::Application app(world, std::move(platform));
    // The scene has to be registered under its name before LoadScene can ask for it. The client
    // pointer is null for runs without the rewards bot.
    GameScene::Register(world, assets, clients.get(), {}, {.startLevel = options.startLevel});
    world.LoadScene(GameScene::Name);
    // An ad every minute or so: the log would drown the report.
    if (clients)
        if (auto* ads = world.FindObjectOfType<AdsManager>()) ads->useLogging = false;

    PacingLog pacing;
    LevelGenerator* generator = world.FindObjectOfType<LevelGenerator>();
    if (generator) {
        // Opens an entry for the level now standing, in both the report and the pacing log. The
        // handlers below always write to the last entry, so one must be added as each level
        // begins.
        const auto begin = [&report, &world, &assets, &pacing, generator] {
            const LevelData* level = generator->CurrentLevel();
            if (!level) return;
            SimReport::Level played{
                level->name, StoryIndex(assets, level->name), world.clock().GameTime(), {}};
            // A level that starts with no blocks would get no block event to finish it, so it is
            // completed at its own start, with a length of zero.
            if (generator->CountSpawnedBlocks() == 0) played.completedAt = played.startedAt;
            played.treasures = static_cast<int>(level->treasuresParts.size());
            report.levels.push_back(played);
            report.deepestStratum = std::max(report.deepestStratum, generator->Stratum());
            pacing.LevelStarted(world, played.name, played.index);
            if (played.completedAt) pacing.LevelCompleted(world);
        };
        // The first level was built with the scene; later ones announce themselves.
        begin();
        generator->OnUpdateLevel.Subscribe(begin);
        generator->OnDeleteBlock.Subscribe([&report, &world, &pacing, generator] {
            ++report.blocksDestroyed;
            // Completion is noted once per level: when no blocks are left, a level exists in the
            // report, and its end is still unset. Further block events then raise only the
            // counter.
            if (generator->CountSpawnedBlocks() == 0 && !report.levels.empty() &&
                !report.levels.back().completedAt) {
                report.levels.back().completedAt = world.clock().GameTime();
                pacing.LevelCompleted(world);
            }
        });
    }

    if (auto* sinks = world.FindObjectOfType<MoneySinks>())
        sinks->OnBought.Subscribe([&world, &pacing](MoneySinks::Offer offer, Number price) {
            pacing.SinkBought(world, MoneySinks::Name(offer), BigMath::ToDouble(price));
        });

    // The wall clock runs with the run's real time, plus the time spent away.
    int64_t awayOffset = 0;
    // The system's clock is read only once, as a starting point; from there on the game's own time
    // moves it.
    const int64_t clockBase = AwayEarnings::SystemClock();
    if (auto* away = world.FindObjectOfType<AwayEarnings>()) {
        // After 600 real seconds of play and 3600 s away it answers clockBase + 4200. Using
        // simulated time keeps the earnings independent of how fast the machine runs the frames.
        away->wallClock = [&world, &awayOffset, clockBase] {
            return clockBase + static_cast<int64_t>(world.clock().RealTime()) + awayOffset;
        };
        // Offers and payments are summed apart, so the report can show an offer that was not
        // collected.
        away->OnOffer.Subscribe([&report](Number amount) {
            ++report.away.offers;
            report.away.offered += BigMath::ToDouble(amount);
        });
        away->OnCollected.Subscribe([&report, &pacing](Number amount) {
            ++report.away.collected;
            report.away.paid += BigMath::ToDouble(amount);
            pacing.Event();
        });
    }
    // Starts as true when no time away is asked for, so the loop never enters the pause. Zero and
    // negative lengths both count as none.
    bool awayTaken = !(options.awaySeconds > 0.0);
    if (auto* fresh = world.FindObjectOfType<FreshStart>())
        fresh->OnTaken.Subscribe([&world, &pacing](float multiplier) { pacing.FreshStart(world, multiplier); });

    if (auto* crushing = world.FindObjectOfType<CrushingManager>())
        crushing->OnFound.Subscribe([&report, &pacing](int, int) {
            // A find is credited to the level begun last.
            if (!report.levels.empty()) ++report.levels.back().treasuresFound;
            pacing.Event();
        });

    // Built even when the bot is off, since its stats are read after the loop; it then gets no
    // turn.
    Bot bot(input, options.strategy);
    // The levels as they stand before the first frame (and its first purchase).
    pacing.AfterFrame(world);
    PurchaseWatch purchases;
    auto hourStart = std::chrono::steady_clock::now();
    double nextHour = 3600.0;
    // Game time advances by the frame time times the time scale; a faster
    // game (tap acceleration, bonuses) covers the span in fewer frames.
    while (world.clock().GameTime() < options.seconds) {
        // With the time scale at zero, frames advance real time but not game time, and the loop's
        // own condition would never end it. The limit on real time, a multiple of the asked span,
        // does.
        if (world.clock().RealTime() >= StallFactor * options.seconds) {
            report.stalled = true;
            break;
        }
        // A stop signal ends the run early; the quit below still saves.
        if (engine::StopSignals::Raised()) break;
        // Happens at most once, at the first frame boundary at or after the chosen time. If that
        // time lies beyond the run's end, the game is never sent away.
        if (!awayTaken && world.clock().GameTime() >= options.awayAt) {
            // To the background and back, as a phone does.
            awayTaken = true;
            world.ApplicationPause(true);
            // Added between pausing and resuming, so the game notes one time as it leaves and
            // finds a later one as it returns. The cast keeps whole seconds only: 90.7 becomes 90.
            awayOffset += static_cast<int64_t>(options.awaySeconds);
            world.ApplicationPause(false);
        }
        // The bot goes first so that its input is there for the frame that follows; the watchers
        // run after the frame and see its effects.
        if (options.bot) bot.BeforeFrame(world);
        app.RunFrame(FrameSeconds);
        ++report.frames;
        purchases.AfterFrame(world.clock().GameTime(), report);
        pacing.AfterFrame(world);
        // Measures how long each full hour of game time took to simulate, to show whether a long
        // run slows down. The last, unfinished hour is not added: 9000 game seconds give two
        // entries.
        if (world.clock().GameTime() >= nextHour) {
            const auto now = std::chrono::steady_clock::now();
            report.wallSecondsByHour.push_back(std::chrono::duration<double>(now - hourStart).count());
            hourStart = now;
            nextHour += 3600.0;
        }
    }
    // Everything is read before Quit, while the world still stands as the last frame left it.
    report.gameSeconds = world.clock().GameTime();
    report.realSeconds = world.clock().RealTime();
    report.bot = bot.stats();
    report.state = GameState::Snapshot(world);
    report.pacing = pacing.ToJson();
    if (!options.plotFile.empty()) {
        const std::string title =
            fmt::format("stratum sim: {} bot, seed {}, {:.0f} min", options.bot ? Bot::Name(options.strategy) : "no",
                        options.seed ? std::to_string(*options.seed) : std::string("default"),
                        world.clock().RealTime() / 60.0);
        // A failed plot does not fail the run; the report only carries the flag, and ToText says
        // that the file could not be written.
        report.plotWritten = RunPlot::Write(pacing, title, options.plotFile);
    }
    app.Quit();
    // Removed only if they were installed, and only after quitting, so a crash during the final
    // save still leaves its report.
    if (crashHandlers) CrashReportClient::Uninstall();
    // Taken last, so it covers building the scene, the plot and the quit as well as the frames;
    // the sum of the hourly figures is therefore smaller.
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

}  // namespace stratum
