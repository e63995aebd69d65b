/*
 * Formats the step from one level to the next by asking UpgradeManager's formulas for both levels
 * on each call, so nothing is cached. Profit prints the difference alone, the others print both
 * values around an arrow, and Workers simply adds one to its count. No cap is consulted: at a
 * track's last level the text still describes a next one, so the caller decides whether to show
 * it.
 */
#include "screens/UpgradeGain.h"

#include <cmath>

#include <fmt/format.h>

#include "economy/UpgradeManager.h"

namespace stratum {

namespace {

constexpr const char* kArrow = "\u2192";

}  // namespace

std::string UpgradeGain::Profit(int level) {
    const float step = UpgradeManager::ProfitMultiplierAt(level + 1) - UpgradeManager::ProfitMultiplierAt(level);
    // Rounded because the cast alone would truncate: 1.3f - 1.2f is slightly under 0.1, which
    // would print 9 instead of 10.
    return fmt::format("+{} % profit", static_cast<int>(std::lround(step * 100.0f)));
}

std::string UpgradeGain::Speed(int level) {
    return fmt::format("{:.2f} s {} {:.2f} s", UpgradeManager::SpeedAt(level), kArrow,
                       UpgradeManager::SpeedAt(level + 1));
}

std::string UpgradeGain::Workers(int count) { return fmt::format("{} {} {} diggers", count, kArrow, count + 1); }

std::string UpgradeGain::Damage(int level) {
    return fmt::format("{} {} {} a hit", UpgradeManager::DamageAt(level), kArrow, UpgradeManager::DamageAt(level + 1));
}

std::string UpgradeGain::Stamina(int level) {
    return fmt::format("{} {} {} blocks", UpgradeManager::StaminaAt(level), kArrow,
                       UpgradeManager::StaminaAt(level + 1));
}

std::string UpgradeGain::CriticalChance(int level) {
    return fmt::format("{} % {} {} %", UpgradeManager::CriticalChanceAt(level), kArrow,
                       UpgradeManager::CriticalChanceAt(level + 1));
}

}  // namespace stratum
