// What the level generator needs of the timed bonuses: the profit bonus's
// factor on pay, and whether a clock bonus is running when a level is built.
#pragma once

namespace stratum {

class IBonusesManager {
public:
    virtual ~IBonusesManager() = default;
    // Value of the profit-multiplier bonus (1 while none runs).
    virtual float ProfitBonusValue() const = 0;
    // How many clock (automatic-wake) bonuses are queued or running.
    virtual int ClockBonusCount() const = 0;
};

}  // namespace stratum
