// What a player could read off the game at this moment, as one JSON object:
// currencies, upgrade tracks, the level, the diggers, bonuses, experience,
// the clock. The driver's state reply and the simulator's report both come
// from here, so the two never disagree. Reads only: nothing is created,
// saved or changed.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Number.h"

namespace engine {
class World;
}

namespace stratum {

struct LevelData;

class GameState {
public:
    // One upgrade track as the purchase rules see it now.
    struct Track {
        std::string_view name;  // "profit", "speed", "workers", "damage", "stamina", "criticalChance"
        int level = 0;          // track level from 0; for workers the count bought
        int32_t cost = 0;       // the 32-bit cost of the next level (wraps past the groups)
        Number price;           // what the next level takes, in big numbers
        // The price as a double: the 32-bit cost itself while it is the price
        // (so comparisons within the cost groups stay exact), else the big number's value.
        double PriceValue() const;
        int cap = 0;            // the current level's cap; 0 with no level built
        bool atCap = true;      // a purchase would be refused as not possible
    };

    // The six tracks, in the order above, under the caps of `level` (null:
    // no level built, every purchase refused).
    static std::vector<Track> Upgrades(const LevelData* level);
    // The same under the current level of the World's level generator.
    static std::vector<Track> Upgrades(const engine::World& world);

    static nlohmann::json Snapshot(const engine::World& world);
};

}  // namespace stratum
