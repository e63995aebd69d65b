// Designer values of the reward windows and the shop's offers, read from the
// "rewards" section of assets/game.json and checked once. Apply hands them
// to the components before they start up.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Number.h"
#include "engine/data/DataResult.h"

namespace stratum {

class BombsWindow;
class ClockWindow;
class GiftWindow;

struct RewardData {
    struct BonusOffer {
        int costCrystal = 0;
        float value = 2.0f;  // multiplier
        int seconds = 300;   // real seconds
    };
    struct TimeWarpOffer {
        int costCrystal = 0;
        Number defaultValue = Number(100);
        int secondsWarp = 3600;
    };

    // A shop row shows this many tiles; the check refuses a longer list.
    static constexpr size_t MaxOffersInRow = 3;

    int startNumberExplodingBombs = 10;
    int diggerNumberExplodingBombs = 7;
    int secondsClock = 240;
    Number giftDefaultReward = Number(100);
    int giftSecondsReward = 30;

    BonusOffer speedAds;  // the price is not used
    std::vector<BonusOffer> speed;
    std::vector<BonusOffer> damage;
    std::vector<TimeWarpOffer> timeWarps;

    static engine::DataResult<RewardData> Load(const std::filesystem::path& gameFile);
    static engine::DataResult<RewardData> Parse(std::string_view text, const std::string& fileName);

    void Apply(BombsWindow& window) const;
    void Apply(ClockWindow& window) const;
    void Apply(GiftWindow& window) const;
};

}  // namespace stratum
