// The run's curve and its pacing figures.
#include "run/PacingLog.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "engine/scene/World.h"
#include "level/LevelGenerator.h"
#include "run/GameState.h"

namespace stratum {
namespace {

using nlohmann::json;

double Value(const Number& n) {
    return static_cast<double>(n.mainPart) * std::pow(10.0, static_cast<double>(n.powerPart));
}

// What FindObjectOfType would give, without its scan of every object each
// frame while the one found last is still there and active.
template <typename T>
T* Held(const engine::World& world, engine::Ref<T>& ref) {
    T* found = ref.Get();
    if (!found || !found->gameObject().ActiveInHierarchy()) {
        found = world.FindObjectOfType<T>();
        ref = found;
    }
    return found;
}

}  // namespace

void PacingLog::LevelStarted(const engine::World& world, const std::string& name, int index) {
    levels_.push_back({name, index, world.clock().RealTime(), std::nullopt});
    event_ = true;
}

void PacingLog::LevelCompleted(const engine::World& world) {
    if (!levels_.empty() && !levels_.back().completedAt) levels_.back().completedAt = world.clock().RealTime();
    event_ = true;
}

void PacingLog::AfterFrame(const engine::World& world) {
    const double now = world.clock().RealTime();
    const auto* currencies = Held(world, currencies_);
    const Korvel::Currency::Currency* money = currencies ? currencies->money.Get() : nullptr;
    const double held = money ? Value(money->CurrentValue()) : 0.0;
    const LevelGenerator* generator = Held(world, generator_);
    const std::vector<GameState::Track> tracks = GameState::Upgrades(generator ? generator->CurrentLevel() : nullptr);

    bool event = event_;
    event_ = false;
    if (!started_) {
        started_ = true;
        lastMoney_ = held;
        lively_ = now;
        for (const GameState::Track& track : tracks) trackLevels_.push_back(track.level);
    }
    if (held > lastMoney_) earned_ += held - lastMoney_;
    lastMoney_ = held;

    for (size_t i = 0; i < tracks.size() && i < trackLevels_.size(); ++i) {
        if (tracks[i].level > trackLevels_[i]) {
            purchases_.push_back({now, std::string(tracks[i].name), tracks[i].level});
            event = true;
        }
        trackLevels_[i] = tracks[i].level;
    }

    double cheapest = std::numeric_limits<double>::infinity();
    for (const GameState::Track& track : tracks)
        if (!track.atCap && !(track.price.mainPart < 0.0f)) cheapest = std::min(cheapest, track.PriceValue());
    const bool affordable = held >= cheapest;

    // A completed level waits for its next-level click: still the story.
    const bool story = !levels_.empty() && levels_.back().index >= 0;
    if (!story || affordable || event) lively_ = now;
    if (now - lively_ > longestQuiet_) {
        longestQuiet_ = now - lively_;
        longestQuietAt_ = lively_;
    }
    const bool rich = story && (std::isinf(cheapest) ? held > 0.0 : held > RichFactor * cheapest);
    if (rich) {
        if (richSince_ < 0.0) richSince_ = now;
        if (now - richSince_ > longestRich_) {
            longestRich_ = now - richSince_;
            longestRichAt_ = richSince_;
        }
    } else {
        richSince_ = -1.0;
    }

    if (now >= nextSample_) {
        nextSample_ = now + SampleSeconds;
        earnedAt_.emplace_back(now, earned_);
        // The earnings of the last IncomeWindow seconds.
        auto from = std::lower_bound(earnedAt_.begin(), earnedAt_.end(), now - IncomeWindow,
                                     [](const std::pair<double, double>& e, double t) { return e.first < t; });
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
    const double firstWorker = [this] {
        for (const Purchase& p : purchases_)
            if (p.track == "workers") return p.t;
        return -1.0;
    }();
    const double firstUpgrade = [this] {
        for (const Purchase& p : purchases_)
            if (p.track != "workers" || p.level > 1) return p.t;
        return -1.0;
    }();
    json bought = json::array();
    for (const Purchase& p : purchases_) bought.push_back({p.t, p.track, p.level});
    // The money curve thinned to one sample a minute, for tables; the plot has every sample.
    json curve = json::array();
    double nextMinute = 0.0;
    for (const Sample& s : samples_) {
        if (s.t < nextMinute) continue;
        nextMinute = s.t + 60.0 - SampleSeconds / 2;
        curve.push_back({s.t, s.money, s.incomePerSecond});
    }
    return {{"clock", "real seconds"},
            {"purchaseLog", std::move(bought)},
            {"curve", std::move(curve)},
            {"levels", std::move(levels)},
            {"purchases", purchases_.size()},
            {"firstWorkerAt", firstWorker >= 0 ? json(firstWorker) : json(nullptr)},
            {"firstUpgradeAt", firstUpgrade >= 0 ? json(firstUpgrade) : json(nullptr)},
            {"longestQuiet", {{"seconds", longestQuiet_}, {"from", longestQuietAt_}}},
            {"longestRich", {{"seconds", longestRich_}, {"from", longestRichAt_}}}};
}

}  // namespace stratum
