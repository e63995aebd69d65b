// The bot's use of what the long game adds: it buys the money sinks when its
// money would otherwise sit idle. It only says what to touch; the bot
// touches it. Greedy spends on the cheapest sink whenever no upgrade is
// affordable; patient only once its money passes IdleFactor times the
// cheapest sink's price (it is saving for an upgrade until then). Both
// collect what the diggers earned while away.
#pragma once

#include <string_view>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class World;
}

namespace stratum {

class MoneySinks;

class LongGamePlayer {
public:
    static constexpr double IdleFactor = 20.0;

    // With the sinks window on top: the row to buy; with the welcome-back
    // window: its Collect key; else null (the bot then closes the window as
    // any other).
    engine::GameObject* InWindow(engine::World& world, bool greedy);
    // Whether what InWindow gave last is a Collect key, not a purchase.
    bool Collecting() const { return collecting_; }
    // With no window up and no upgrade to buy this turn: the button that
    // opens the sinks window when a sink is wanted, else null.
    engine::GameObject* OnMainScreen(engine::World& world, bool greedy);


private:
    // The sink wanted now, by its index in MoneySinks::Offers; -1 for none.
    int Wanted(bool greedy) const;
    engine::Ref<MoneySinks> sinks_;
    bool collecting_ = false;
};

}  // namespace stratum
