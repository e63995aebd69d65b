// The driver's view of the ad network: what is on screen, and the player's
// answer to the ad that is showing ({"op":"ads","action":"reward"},
// "close", "click", {"action":"fail","code":N}), or new fill settings
// ({"action":"configure","fillRate":0.5,...}).
#pragma once

#include <nlohmann/json.hpp>

namespace stratum {

class AdNetwork;

class AdsControl {
public:
    AdsControl() = delete;

    static nlohmann::json Status(const AdNetwork& network);
    // {"ok":true,"ads":status} or {"ok":false,"error":...}.
    static nlohmann::json Handle(AdNetwork& network, const nlohmann::json& request);
};

}  // namespace stratum
