// What the level generator needs of the upgrades: the profit upgrade's factor
// on every destroyed block's pay.
#pragma once

namespace stratum {

class IProfitMultiplierSource {
public:
    virtual ~IProfitMultiplierSource() = default;
    // 1 at profit level 0, growing by 0.1 a level.
    virtual float ProfitMultiplier() const = 0;
};

}  // namespace stratum
