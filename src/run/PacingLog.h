// What a run felt like to the player, frame by frame: money and income over
// real time, each purchase and each level end, and the figures the pacing
// goals are judged by. All times are real seconds since the run began (the
// player's clock; tapping runs the game clock a little faster).
//
// Judged over the whole run, and again over the story levels alone:
// - the longest quiet stretch: nothing the player could afford and no event
//   (a level starting or ending, a purchase, a treasure found);
// - the longest rich stretch: money above RichFactor times the price of the
//   cheapest open purchase (a track not at its cap, or a money sink once the
//   endless level is reached), or any money at all when nothing is open.
#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "run/GameState.h"

namespace engine {
class World;
}

namespace Korvel::Currency {
class CurrencyManager;
}

namespace stratum {

class FreshStart;
class LevelGenerator;
class MoneySinks;

class PacingLog {
public:
    static constexpr double RichFactor = 100.0;
    // Real seconds between two samples of the curve.
    static constexpr double SampleSeconds = 1.0;
    // Real seconds the income per second is averaged over.
    static constexpr double IncomeWindow = 30.0;

    struct Sample {
        double t = 0.0;
        double money = 0.0;
        double incomePerSecond = 0.0;
    };
    struct Purchase {
        double t = 0.0;
        std::string track;
        int level = 0;  // the track's level (or worker count) after it
    };
    struct LevelSpan {
        std::string name;
        int index = 0;  // story index, -1 for the endless level
        double startedAt = 0.0;
        std::optional<double> completedAt;
    };

    // A money sink was bought for `price` (its name, as MoneySinks names it).
    void SinkBought(const engine::World& world, std::string_view name, double price);
    // A fresh start was taken for `multiplier` (the lasting multiplier after it).
    void FreshStart(const engine::World& world, double multiplier);
    // A level was built (`index` -1: the endless level) or dug out.
    void LevelStarted(const engine::World& world, const std::string& name, int index);
    void LevelCompleted(const engine::World& world);
    // Something else for the player to see: a treasure found, a bonus.
    void Event() { event_ = true; }
    // After each frame.
    void AfterFrame(const engine::World& world);

    const std::vector<Sample>& Samples() const { return samples_; }
    const std::vector<Purchase>& Purchases() const { return purchases_; }
    const std::vector<LevelSpan>& Levels() const { return levels_; }
    double LongestQuiet() const { return longestQuiet_; }
    double LongestQuietAt() const { return longestQuietAt_; }
    double LongestRich() const { return longestRich_; }
    double LongestRichAt() const { return longestRichAt_; }
    // The same over the story levels alone.
    double LongestQuietStory() const { return longestQuietStory_; }
    double LongestRichStory() const { return longestRichStory_; }
    struct FreshStartTaken {
        double t = 0.0;
        double multiplier = 1.0;
    };
    const std::vector<FreshStartTaken>& FreshStarts() const { return freshStarts_; }

    // The figures, the purchase log ([t, track, level]) and the curve
    // ([t, money, income per second], one a minute).
    nlohmann::json ToJson() const;

private:
    engine::Ref<Korvel::Currency::CurrencyManager> currencies_;
    engine::Ref<LevelGenerator> generator_;
    bool started_ = false;
    bool event_ = false;  // since the last frame
    double lastMoney_ = 0.0;
    double earned_ = 0.0;  // all money ever earned, for the income window
    std::vector<std::pair<double, double>> earnedAt_;  // (t, earned) per sample
    double nextSample_ = 0.0;
    std::vector<int> trackLevels_;
    std::vector<Sample> samples_;
    std::vector<Purchase> purchases_;
    std::vector<LevelSpan> levels_;
    double lively_ = 0.0;  // last real second with something to buy or an event
    double richSince_ = -1.0;
    double longestQuiet_ = 0.0, longestQuietAt_ = 0.0;
    double longestRich_ = 0.0, longestRichAt_ = 0.0;
    // The same two figures over the story levels only.
    double livelyStory_ = 0.0, richSinceStory_ = -1.0;
    double longestQuietStory_ = 0.0, longestQuietStoryAt_ = 0.0;
    double longestRichStory_ = 0.0, longestRichStoryAt_ = 0.0;
    double sinkSpent_ = 0.0;
    long sinkPurchases_ = 0;
    std::vector<FreshStartTaken> freshStarts_;
    engine::Ref<MoneySinks> sinks_;
    engine::Ref<stratum::FreshStart> fresh_;

    // GameState::Upgrades and their cheapest open price, asked every frame,
    // worked out again only when what they follow from changes: the level's data, the economy's manager (its
    // price table) and each track's level and cap.
    const std::vector<GameState::Track>& Tracks(const LevelData* level);
    struct TracksFrom {
        const LevelData* level = nullptr;
        const void* manager = nullptr;
        std::array<int, 6> levels{};
        std::array<int, 6> caps{};
        bool operator==(const TracksFrom&) const = default;
    };
    std::optional<TracksFrom> tracksFrom_;
    std::vector<GameState::Track> tracks_;
    // The lowest price of a track not at its cap, of tracks_; infinity for none.
    double cheapestTrack_ = std::numeric_limits<double>::infinity();
};

}  // namespace stratum
