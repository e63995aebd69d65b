// A simple player for the simulator. Every turn (half a second of real time)
// it closes an ad on screen, else closes an open window by its close button (taking the level-up reward),
// else presses next level on the level-complete screen, else wakes the
// sleepers, else buys the cheapest upgrade of any track it can afford (going
// to the upgrade screen and back for the tracks sold there); every other turn
// it also taps the play area. It touches the game only as a player does,
// through touches at the widgets' places on screen.
#pragma once

#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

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
    // Real seconds between two turns.
    static constexpr double TurnSeconds = 0.5;

    struct Stats {
        long turns = 0;
        long taps = 0;
        long wakes = 0;
        long purchases = 0;  // upgrades bought (or clicked for) that the bot could afford
        long nextLevels = 0;
    };

    // The bot queues its touches into `platform`, which must be the one the
    // World's frames are run with and must outlive the bot.
    explicit Bot(HeadlessPlatform& platform) : platform_(platform) {}

    // Before each frame: takes a turn when one is due and queues its touches
    // for that frame.
    void BeforeFrame(engine::World& world);

    const Stats& stats() const { return stats_; }

private:
    void TakeTurn(engine::World& world);
    // Queues a touch on the widget at `path`; false when a touch there would
    // not reach it.
    bool Click(engine::World& world, std::string_view path);
    bool BuyCheapest(engine::World& world);
    // Looks up what the bot watches once, and again only after it is gone.
    void Find(engine::World& world);

    HeadlessPlatform& platform_;
    engine::Ref<LevelGenerator> generator_;
    engine::Ref<Korvel::Currency::Currency> money_;
    engine::Ref<engine::GameObject> wake_;
    Stats stats_;
    double nextTurn_ = 0.0;  // real seconds of the World's clock
};

}  // namespace stratum
