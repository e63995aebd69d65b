// Designer values of the long game, from assets/game.json: the money sinks
// ("sinks"), the earnings while away ("away") and the fresh start
// ("freshStart"). Checked once; an error names the file, the field and the
// rule.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/Number.h"
#include "engine/data/DataResult.h"

namespace stratum {

// One thing money buys besides the upgrades. Its price is `incomeSeconds`
// seconds of the money being earned (as MoneySinks measures it) times the
// sinks' priceGrowth to the number of recent purchases.
struct SinkOffer {
    int incomeSeconds = 30;
    int count = 0;       // bombs only: bombs set off
    float value = 1.0f;  // speed and damage: the bonus's multiplier
    int seconds = 0;     // storm, speed, damage: real seconds of the bonus
};

struct SinksData {
    float priceGrowth = 1.5f;     // per recent purchase of the same offer
    float resetSeconds = 300.0f;  // real seconds of play for the count to fall by one
    SinkOffer bombs{20, 20, 1.0f, 0};
    SinkOffer storm{30, 0, 1.0f, 30};
    SinkOffer speed{45, 0, 2.0f, 60};
    SinkOffer damage{45, 0, 2.0f, 60};
};

// What the diggers earn while the game is away: `share` of the income of
// the time away (GetProfitForSec), counting at most `capHours`, offered
// when the game was away more than `minSeconds` (wall-clock seconds).
struct AwayData {
    bool enabled = true;
    float share = 0.25f;
    float capHours = 4.0f;
    int minSeconds = 60;
};

// The trade of a run for a lasting profit multiplier, offered from the
// endless level on: a run earns (earned / base)^exponent points for the money
// earned in it (none up to base), the lasting multiplier is 1 + pointValue x
// every point earned, and the trade is taken only once it would multiply the
// lasting multiplier by at least `minimumOffer`.
struct FreshStartData {
    Number base = Number::Raw(100.0f, 7);  // 1B
    float exponent = 0.1f;
    float pointValue = 1.0f;
    float minimumOffer = 1.1f;
};

struct LongGameData {
    SinksData sinks;
    AwayData away;
    FreshStartData freshStart;

    static engine::DataResult<LongGameData> Load(const std::filesystem::path& gameFile);
    static engine::DataResult<LongGameData> Parse(std::string_view text, const std::string& fileName);
};

}  // namespace stratum
