// A player for the simulator. It plays only through what is on screen: every
// action is a touch at a widget's place (the same hit-testing as the driver's
// clicks and a player's finger), at most one touch per turn of 0.2 real
// seconds, so it never taps faster than 5 times a second. It reads what a
// player reads (balances, prices, levels, caps, which buttons are shown).
//
// Each turn, in this order: the close button of an ad on screen; the close
// button of an open window (taking what the level-up window gives); the
// level-complete screen's next-level button; the wake button; the purchase
// its strategy wants (going to the upgrade screen for the tracks sold there
// and back after); else a tap on the play area while a tapping burst lasts
// (5 s of taps, then 5 s of rest).
//
// Strategies: Greedy buys the cheapest track it can afford; Patient saves
// for the track with the best gain in income per unit of price and buys
// nothing else meanwhile but a track that costs under a twentieth of its
// money (LongGamePlayer::IdleFactor), as a player spends pocket change.
// Neither watches an ad for a reward or spends crystals. Rewards buys as
// Greedy and also takes every free reward (RewardTaker): it watches a
// rewarded ad to its end instead of closing it, takes a window's ad key
// instead of its close button, catches a falling gift before it buys and
// reaches for the other rewards when it has nothing to buy.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "run/LongGamePlayer.h"
#include "run/RewardTaker.h"

namespace engine {
class World;
}

namespace Korvel::Currency {
class Currency;
}

namespace stratum {

class HeadlessPlatform;
class LevelGenerator;

class Bot {
public:
    enum class Strategy { Greedy, Patient, Rewards };

    // Real seconds between two turns: one touch at most per turn.
    static constexpr double TurnSeconds = 0.2;
    // Real seconds of a tapping burst and of the rest after it.
    static constexpr double BurstSeconds = 5.0;
    static constexpr double RestSeconds = 5.0;

    struct Stats {
        long turns = 0;
        long taps = 0;
        long wakes = 0;
        long purchases = 0;  // purchase clicks on tracks the bot could afford
        long nextLevels = 0;
        long windowClicks = 0;  // to the upgrade screen and back, closing windows and ads
        long sinkPurchases = 0;  // clicks on a money sink the bot could afford
        RewardTaker::Stats rewards;  // all zero but for the rewards strategy
    };

    // The bot queues its touches into `platform`, which must be the one the
    // World's frames are run with and must outlive the bot.
    explicit Bot(HeadlessPlatform& platform, Strategy strategy = Strategy::Greedy)
        : platform_(platform), strategy_(strategy) {}

    // Before each frame: takes a turn when one is due and queues its touch
    // for that frame.
    void BeforeFrame(engine::World& world);

    const Stats& stats() const { return stats_; }
    Strategy strategy() const { return strategy_; }

    static std::string_view Name(Strategy strategy);
    static std::optional<Strategy> Parse(std::string_view name);

private:
    void TakeTurn(engine::World& world);
    // Queues a touch on the widget at `path` (or the one at hand); false when a touch there would
    // not reach it (hidden, covered, absent).
    bool Click(engine::World& world, std::string_view path);
    bool Click(engine::World& world, engine::GameObject& widget);
    // The track the strategy wants now, by its GameState name; empty for none.
    std::string_view Choose(engine::World& world) const;
    // `windowOpen`: the upgrade screen is up (its back button takes touches).
    bool Buy(engine::World& world, std::string_view track, bool windowOpen);
    void Find(engine::World& world);
    // The object at `path` (TouchPoints::Find), remembered: every path the
    // bot asks for is a UI element, and none can appear at a path, or leave
    // it, without a rectangle being added, removed or given a new parent, or
    // a scene becoming findable, which advance LayoutEpoch::Structure (a
    // destroyed one also empties its Ref). A miss holds until then; a look-up
    // that finds nothing walks the whole scene. A hit is checked again
    // (cheaply) whenever the layout moves.
    engine::GameObject* Widget(engine::World& world, std::string_view path) const;
    // The button at `path`, when it is shown and takes input.
    bool Ready(engine::World& world, std::string_view path) const;

    HeadlessPlatform& platform_;
    Strategy strategy_;
    engine::Ref<LevelGenerator> generator_;
    engine::Ref<Korvel::Currency::Currency> money_;
    Stats stats_;
    LongGamePlayer longGame_;
    RewardTaker rewards_;
    double nextTurn_ = 0.0;    // real seconds of the World's clock
    double burstStart_ = 0.0;  // real seconds
    // What each path (one of the bot's own constants) found, and the epochs then.
    struct Found {
        engine::Ref<engine::GameObject> object;
        const engine::World* world = nullptr;
        uint64_t epoch = 0;      // LayoutEpoch::Current
        uint64_t structure = 0;  // LayoutEpoch::Structure
        bool hit = false;  // an object was found (its Ref may have emptied since)
    };
    mutable std::unordered_map<std::string_view, Found> found_;
};

}  // namespace stratum
