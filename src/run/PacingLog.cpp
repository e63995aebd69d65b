// The run's curve and its pacing figures.
#include "run/PacingLog.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/BigMath.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/FreshStart.h"
#include "economy/MoneySinks.h"
#include "economy/UpgradeManager.h"
#include "engine/scene/World.h"
#include "level/LevelData.h"
#include "level/LevelGenerator.h"
#include "run/GameState.h"

namespace stratum {
namespace {

using nlohmann::json;

// 2.5 with power 6 gives 2500000; a power beyond a double's range gives infinity.
double Value(const Number& n) {
    return static_cast<double>(n.mainPart) * std::pow(10.0, static_cast<double>(n.powerPart));
}

// What FindObjectOfType would give, without its scan of every object each
// frame while the one found last is still there and active.
template <typename T>
T* Held(const engine::World& world, engine::Ref<T>& ref) {
    // While nothing is found, the scan repeats on each call and the result is null, so callers
    // test it.
    T* found = ref.Get();
    if (!found || !found->gameObject().ActiveInHierarchy()) {
        found = world.FindObjectOfType<T>();
        ref = found;
    }
    return found;
}

}  // namespace

void PacingLog::LevelStarted(const engine::World& world, const std::string& name, int index) {
    // The end time stays empty until LevelCompleted fills it in on this last entry.
    levels_.push_back({name, index, world.clock().RealTime(), std::nullopt});
    event_ = true;
}

void PacingLog::SinkBought(const engine::World& world, std::string_view name, double price) {
    // The prefix keeps sink names apart from track names in the shared log; a sink has no level,
    // hence 0.
    purchases_.push_back({world.clock().RealTime(), "sink" + std::string(name), 0});
    sinkSpent_ += price;
    ++sinkPurchases_;
    event_ = true;
}

void PacingLog::FreshStart(const engine::World& world, double multiplier) {
    freshStarts_.push_back({world.clock().RealTime(), multiplier});
    // The level logged is the number of trades so far, so the first one is 1.
    purchases_.push_back({world.clock().RealTime(), "freshStart", static_cast<int>(freshStarts_.size())});
    event_ = true;
    // The new run's earnings are counted from 0: on top of the old run's
    // pile, a double would lose them (a 1e20 total has no room for 1e4 a second).
    for (auto& sample : earnedAt_) sample.second -= earned_;
    // Samples and total move down together, so differences across the trade hold: a total of 500
    // with a sample at 480 becomes 0 and -20, still 20 apart.
    earned_ = 0.0;
}

void PacingLog::LevelCompleted(const engine::World& world) {
    // Only the first completion of the latest level sets its time; a repeat leaves it alone but
    // still counts as an event.
    if (!levels_.empty() && !levels_.back().completedAt) levels_.back().completedAt = world.clock().RealTime();
    event_ = true;
}

const std::vector<GameState::Track>& PacingLog::Tracks(const LevelData* level) {
    // Everything the cached tracks depend on goes into this key. A new input to
    // GameState::Upgrades must be added here too, or stale prices would be judged.
    TracksFrom from{level,
                    &UpgradeManager::Instance(),
                    {UpgradeManager::CurrentProfitLevel(), UpgradeManager::CurrentSpeedLevel(),
                     UpgradeManager::CountWorkers(), UpgradeManager::CurrentDamageLevel(),
                     UpgradeManager::CurrentStaminaLevel(), UpgradeManager::CurrentCriticalChanceLevel()},
                    {}};
    if (level)
        from.caps = {level->maxProfitLevel, level->maxSpeedLevel, level->maxCountWorkers,
                     level->maxDamageLevel, level->maxStaminaLevel, level->maxCriticalChanceLevel};
    // The stored key starts empty, so the first call always computes.
    if (from != tracksFrom_) {
        tracks_ = GameState::Upgrades(level);
        tracksFrom_ = from;
        cheapestTrack_ = std::numeric_limits<double>::infinity();
        // Capped tracks and negative prices are left out; if none remains, the cheapest price
        // stays infinite.
        for (const GameState::Track& track : tracks_)
            if (!track.atCap && !(track.price.mainPart < 0.0f))
                cheapestTrack_ = std::min(cheapestTrack_, track.PriceValue());
    }
    return tracks_;
}

void PacingLog::AfterFrame(const engine::World& world) {
    const double now = world.clock().RealTime();
    const auto* currencies = Held(world, currencies_);
    const Korvel::Currency::Currency* money = currencies ? currencies->money.Get() : nullptr;
    const double held = money ? Value(money->CurrentValue()) : 0.0;
    const LevelGenerator* generator = Held(world, generator_);
    // Must run before cheapestTrack_ is read below, since this call is what refreshes it.
    const std::vector<GameState::Track>& tracks = Tracks(generator ? generator->CurrentLevel() : nullptr);

    // Events reported since the last frame are taken once and cleared; track purchases noticed
    // below add to the local copy only.
    bool event = event_;
    event_ = false;
    // The first frame only sets the baseline: money already held is not counted as earned, and
    // levels already bought are not logged as purchases.
    if (!started_) {
        started_ = true;
        lastMoney_ = held;
        lively_ = now;
        livelyStory_ = now;
        for (const GameState::Track& track : tracks) trackLevels_.push_back(track.level);
    }
    // Only a net rise between frames is earned: 100 to 130 adds 30, while 130 to 90 adds nothing.
    if (held > lastMoney_) earned_ += held - lastMoney_;
    lastMoney_ = held;

    // Purchases are found by comparing levels with the last frame. Several levels gained in one
    // frame make one entry with the final level; a drop, as after a reset, just becomes the new
    // baseline.
    for (size_t i = 0; i < tracks.size() && i < trackLevels_.size(); ++i) {
        if (tracks[i].level > trackLevels_[i]) {
            purchases_.push_back({now, std::string(tracks[i].name), tracks[i].level});
            event = true;
        }
        trackLevels_[i] = tracks[i].level;
    }

    const double cheapestTrack = cheapestTrack_;
    // Money against the cheapest open price: reached, rich, and whether
    // any open price is finite (with none, any money counts as rich).
    struct Against {
        bool reached, rich, finite;
    };
    // With an infinite price all three are false for any finite money.
    const Against tracksAlone{held >= cheapestTrack, held > RichFactor * cheapestTrack, std::isfinite(cheapestTrack)};
    Against all = tracksAlone;
    // The sinks are open from the endless level on, and in every level after
    // a fresh start, as their button. Where the tracks already give both
    // answers the sinks cannot change them.
    const stratum::FreshStart* fresh = Held(world, fresh_);
    const bool traded = fresh && fresh->Count() > 0;
    // Tracks that already make the player rich also have a finite price, so skipping the sinks
    // loses nothing in that field either.
    if (!(all.reached && all.rich) && ((generator && generator->Stratum() > 0) || traded))
        if (const MoneySinks* sinks = Held(world, sinks_)) {
            const MoneySinks::Standing standing = sinks->StandingOf(held, RichFactor);
            all = {all.reached || standing.reached, all.rich || standing.rich, all.finite || standing.finite};
        }

    // A completed level waits for its next-level click: still the story.
    const bool story = !levels_.empty() && levels_.back().index >= 0;
    // Updates one set of figures, passed by reference so both judgements share the rules. The
    // start of a stretch is kept with its length: last lively at 100 and now at 130 gives 30
    // seconds from 100.
    const auto judge = [&](bool counts, const Against& against, double& lively, double& longestQuiet,
                           double& quietAt, double& richSince, double& longestRich, double& richAt) {
        // Outside the judged levels the quiet clock keeps restarting, so that time never adds to a
        // stretch.
        if (!counts || against.reached || event) lively = now;
        if (now - lively > longestQuiet) {
            longestQuiet = now - lively;
            quietAt = lively;
        }
        const bool rich = counts && (against.finite ? against.rich : held > 0.0);
        // -1 marks that no rich stretch is running; real time is not negative, so it cannot be
        // mistaken for a start.
        if (!rich) {
            richSince = -1.0;
            return;
        }
        if (richSince < 0.0) richSince = now;
        if (now - richSince > longestRich) {
            longestRich = now - richSince;
            richAt = richSince;
        }
    };
    judge(true, all, lively_, longestQuiet_, longestQuietAt_, richSince_, longestRich_, longestRichAt_);
    // The story alone, as its goals were set: the tracks only.
    judge(story, tracksAlone, livelyStory_, longestQuietStory_, longestQuietStoryAt_, richSinceStory_,
          longestRichStory_, longestRichStoryAt_);

    if (now >= nextSample_) {
        // Counted from now rather than from the missed mark, so a long frame yields one sample,
        // not a burst to catch up.
        nextSample_ = now + SampleSeconds;
        earnedAt_.emplace_back(now, earned_);
        // The earnings of the last IncomeWindow seconds.
        auto from = std::lower_bound(earnedAt_.begin(), earnedAt_.end(), now - IncomeWindow,
                                     [](const std::pair<double, double>& e, double t) { return e.first < t; });
        // The sample just added guarantees that the search finds an entry. Earnings up from 600 to
        // 900 over 30 seconds give 10 a second; a lone sample has no span and gives 0.
        const double span = now - from->first;
        const double income = span > 0.0 ? (earned_ - from->second) / span : 0.0;
        samples_.push_back({now, held, income});
    }
}

json PacingLog::ToJson() const {
    json levels = json::array();
    for (const LevelSpan& level : levels_)
        levels.push_back({{"name", level.name},
                          {"index", level.index},
                          {"startedAt", level.startedAt},
                          {"completedAt", level.completedAt ? json(*level.completedAt) : json(nullptr)},
                          {"seconds", level.completedAt ? json(*level.completedAt - level.startedAt) : json(nullptr)}});
    // Purchases are appended as time passes, so the first match is the earliest; -1 means none and
    // becomes null in the output.
    const double firstWorker = [this] {
        for (const Purchase& p : purchases_)
            if (p.track == "workers") return p.t;
        return -1.0;
    }();
    // Passes over workers logged at level 1; a second worker or any other entry counts.
    const double firstUpgrade = [this] {
        for (const Purchase& p : purchases_)
            if (p.track != "workers" || p.level > 1) return p.t;
        return -1.0;
    }();
    json fresh = json::array();
    for (const FreshStartTaken& f : freshStarts_) fresh.push_back({{"t", f.t}, {"multiplier", f.multiplier}});
    json bought = json::array();
    for (const Purchase& p : purchases_) bought.push_back({p.t, p.track, p.level});
    // The money curve thinned to one sample a minute, for tables; the plot has every sample.
    json curve = json::array();
    double nextMinute = 0.0;
    for (const Sample& s : samples_) {
        if (s.t < nextMinute) continue;
        // Half a sample of slack absorbs uneven frame times: after a sample at 0 the threshold is
        // 59.5, so one at 59.8 is taken instead of waiting for 60.8.
        nextMinute = s.t + 60.0 - SampleSeconds / 2;
        curve.push_back({s.t, s.money, s.incomePerSecond});
    }
    // The purchases count includes sinks and fresh starts, since they share the log with the
    // tracks.
    return {{"clock", "real seconds"},
            {"purchaseLog", std::move(bought)},
            {"curve", std::move(curve)},
            {"levels", std::move(levels)},
            {"purchases", purchases_.size()},
            {"firstWorkerAt", firstWorker >= 0 ? json(firstWorker) : json(nullptr)},
            {"firstUpgradeAt", firstUpgrade >= 0 ? json(firstUpgrade) : json(nullptr)},
            {"longestQuiet", {{"seconds", longestQuiet_}, {"from", longestQuietAt_}}},
            {"longestRich", {{"seconds", longestRich_}, {"from", longestRichAt_}}},
            {"longestQuietStory", {{"seconds", longestQuietStory_}, {"from", longestQuietStoryAt_}}},
            {"longestRichStory", {{"seconds", longestRichStory_}, {"from", longestRichStoryAt_}}},
            {"sinks", {{"purchases", sinkPurchases_}, {"spent", sinkSpent_}}},
            {"freshStarts", std::move(fresh)}};
}

}  // namespace stratum
