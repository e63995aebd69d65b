// Deeper strata of the endless level.
#include "level/Strata.h"

#include <algorithm>
#include <cmath>

#include "core/BigMath.h"

namespace stratum {
namespace {

engine::Color Blend(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The sum is done in 64 bits so that a large step times a deep stratum does not overflow int
// before the limit applies. Cap 10 with step 5 gives 20 at stratum 3.
int RaisedCap(int cap, int step, int stratum, int most) {
    const long long raised = static_cast<long long>(cap) + static_cast<long long>(step) * (stratum - 1);
    return static_cast<int>(std::min<long long>(raised, most));
}

}  // namespace

int Strata::Health(int health, float growth, int stratum) {
    // Zero stays zero, so a layer without blocks gains none at depth.
    if (health <= 0 || stratum <= 1) return health;
    const double grown = std::round(health * std::pow(static_cast<double>(growth), stratum - 1));
    // Limited while still a double, because converting a value beyond int's range is undefined.
    // Health 10 with growth 1.5 at stratum 3 is 22.5, rounded to 23.
    return static_cast<int>(std::min(grown, static_cast<double>(MaxHealth)));
}

LevelData Strata::ForStratum(const LevelData& level, int stratum) {
    if (stratum <= 1 || !level.strata.present) return level;
    const StrataData& strata = level.strata;
    LevelData deeper = level;
    const size_t count = deeper.layers.size();
    for (size_t i = 0; i < count; ++i) {
        LayerView& layer = deeper.layers[i];
        layer.minHealthBlock = Health(layer.minHealthBlock, strata.healthGrowth, stratum);
        // The exclusive bound stays above the inclusive one, as in the file.
        const bool range = level.layers[i].maxHealthBlock > level.layers[i].minHealthBlock;
        // Growth can bring both bounds together, for instance when both reach MaxHealth; the added
        // 1 then keeps the range from being empty. It reads the lower bound already grown above,
        // so that one must be set first.
        layer.maxHealthBlock = std::max(Health(layer.maxHealthBlock, strata.healthGrowth, stratum),
                                        layer.minHealthBlock + (range ? 1 : 0));
        layer.profit = BigMath::TimesPower(layer.profit, strata.profitGrowth, stratum - 1);
    }
    // Limits of what a purchase can still change; speed and workers stay.
    deeper.maxProfitLevel = RaisedCap(level.maxProfitLevel, strata.profitCapStep, stratum, 1'000'000);
    deeper.maxDamageLevel = RaisedCap(level.maxDamageLevel, strata.damageCapStep, stratum, 1'000'000);
    deeper.maxStaminaLevel = RaisedCap(level.maxStaminaLevel, strata.staminaCapStep, stratum, 1'000'000);
    // Taking the larger of the level's own cap and the limit keeps a file value above the limit
    // from being lowered.
    deeper.maxCriticalChanceLevel =
        RaisedCap(level.maxCriticalChanceLevel, strata.criticalChanceCapStep, stratum,
                  std::max(level.maxCriticalChanceLevel, MaxCriticalChanceCap));
    if (!strata.palette.empty()) {
        // Stratum 2 takes the first palette entry and depths past the end repeat the last: with
        // three entries, strata 4 and 9 both use index 2.
        const StratumColors& colors =
            strata.palette[std::min(static_cast<size_t>(stratum - 2), strata.palette.size() - 1)];
        deeper.backgroundColor = colors.backgroundColor;
        deeper.upColor = colors.upColor;
        // layers[0] is the deepest.
        for (size_t i = 0; i < count; ++i) {
            // A lone layer takes the top colour, which also avoids dividing by zero; three layers
            // get 0, 0.5 and 1.
            const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
            deeper.layers[i].sideColor = Blend(colors.bottomSideColor, colors.topSideColor, t);
        }
    }
    return deeper;
}

}  // namespace stratum
