// The bot's use of what the long game adds: it buys the money sinks when its
// money would otherwise sit idle. It only says what to touch; the bot
// touches it. Greedy spends on the cheapest sink whenever no upgrade is
// affordable; patient only once its money passes IdleFactor times the
// cheapest sink's price (it is saving for an upgrade until then); both keep
// the speed and damage bonuses running once they are open. Both buy one
// sink at a time, at most one every SinkInterval, as a person spends the
// pile steadily rather than in a burst whenever a price dips. Both
// collect what the diggers earned while away. Greedy trades the run for a
// fresh start as soon as it doubles the profit; patient when what the trade
// gives per hour of the run is past its best (the run is as good as it gets).
#pragma once

#include <string_view>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class World;
}

namespace stratum {

class FreshStart;
class MoneySinks;

class LongGamePlayer {
public:
    static constexpr double IdleFactor = 20.0;
    // Real seconds between two sink purchases at least: a burst of bombs,
    // a storm and both bonuses at once digs one round out in half the time
    // of the next.
    static constexpr double SinkInterval = 60.0;
    // Greedy takes the fresh start as soon as it multiplies profit by this.
    static constexpr float GreedyFreshStart = 2.0f;
    // Patient takes it, once it multiplies profit by at least PatientMinimum,
    // when its gain per hour of the run (what it multiplies profit by over
    // the run's hours) has fallen this far below its best: the run then
    // adds to the offer more slowly than a new run would. At PatientEnough
    // it takes it in any case, should the gain per hour still be rising.
    static constexpr float PatientMinimum = 1.5f;
    static constexpr double PatientFall = 0.97;
    static constexpr float PatientEnough = 20.0f;

    // With the sinks window on top: the row to buy; with the welcome-back
    // window: its Collect key; with the fresh start's: its trade key when
    // the strategy takes it; else null (the bot then closes the window as
    // any other).
    engine::GameObject* InWindow(engine::World& world, bool greedy);
    // Whether what InWindow gave last is a Collect or trade key, not a sink.
    bool Collecting() const { return collecting_; }
    // With no window up and no upgrade to buy this turn: the button that
    // opens the sinks window when a sink is wanted, else null.
    engine::GameObject* OnMainScreen(engine::World& world, bool greedy);


private:
    // The sink wanted at real time `now`, by its index in
    // MoneySinks::Offers; -1 for none.
    int Wanted(bool greedy, double now) const;
    // Whether the strategy takes the fresh start now; follows the run's
    // length (real seconds of the World's clock).
    bool WantsFreshStart(engine::World& world, bool greedy);
    engine::Ref<FreshStart> fresh_;
    int freshCount_ = -1;
    double runStart_ = 0.0;
    double bestRate_ = 0.0;
    engine::Ref<MoneySinks> sinks_;
    // Real time of the last sink handed to the bot; none yet.
    double lastSink_ = -SinkInterval;
    bool collecting_ = false;
};

}  // namespace stratum
