// What the next level of each upgrade gives, as the upgrade keys show it
// under their titles ("+10 % profit", "1.00 s → 0.98 s"): the upgrade
// formulas at the current level and the next, nothing of its own.
#pragma once

#include <string>

namespace stratum {

class UpgradeGain {
public:
    static std::string Profit(int level);
    // The time of one swing, in game seconds.
    static std::string Speed(int level);
    static std::string Workers(int count);
    static std::string Damage(int level);
    static std::string Stamina(int level);
    static std::string CriticalChance(int level);
};

}  // namespace stratum
