// The six upgrade tracks (profit, speed, workers, damage, stamina, critical
// chance): their levels, the values the diggers and the level read from
// them, their prices, the purchases, and the income estimate for time skips.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/Number.h"
#include "core/Singleton.h"
#include "economy/EconomyData.h"
#include "engine/core/Event.h"
#include "level/LevelData.h"

namespace stratum {

// Levels, the worker count and the callback lists are class-wide: they exist
// once, whichever manager object is alive, and reset only when a World is
// torn down. The cost groups and the level source belong to the manager
// object, reached through Instance(). Main thread only.
class UpgradeManager : public ProtectedSingleton<UpgradeManager> {
public:
    static constexpr std::string_view ProfitKey = "CurrentProfitLevel";
    static constexpr std::string_view SpeedKey = "CurrentSpeedLevel";
    static constexpr std::string_view WorkersKey = "CountWorkers";
    static constexpr std::string_view DamageKey = "CurrentDamageLevel";
    static constexpr std::string_view StaminaKey = "CurrentStaminaLevel";
    static constexpr std::string_view CriticalChanceKey = "CurrentCriticalChanceLevel";

    // The level whose caps and first layer apply now; null (or unset) when
    // no level is built yet: purchases are then refused as not possible.
    using LevelSource = std::function<const LevelData*()>;

    // Designer: group i prices levels 10*i .. 10*i + 9 of every track.
    std::vector<CoefficientGroup> coefficients;
    // Designer: past the last group, each further ten levels multiply the
    // last group's coefficient by this again.
    float priceStepPastGroups = 6.0f;
    // Wired by the composition root to the level generator's current level.
    LevelSource currentLevel;

    // Reads the six keys before the level is built and the first diggers
    // are spawned from CountWorkers, and after the saved keys' prefix.
    int ExecutionOrder() const override { return -300; }
    void Awake() override;
    // Announces five track levels (not the worker count) to the screens.
    void Start() override;

    // Track levels, from 0.
    static int CurrentProfitLevel() { return state.profitLevel; }
    static int CurrentSpeedLevel() { return state.speedLevel; }
    static int CurrentDamageLevel() { return state.damageLevel; }
    static int CurrentStaminaLevel() { return state.staminaLevel; }
    static int CurrentCriticalChanceLevel() { return state.criticalChanceLevel; }
    // Workers bought, from 0.
    static int CountWorkers() { return state.countWorkers; }

    // With the new level (or worker count), after it is saved.
    static engine::Event<int>& OnChangeProfitLevel() { return state.onChangeProfitLevel; }
    static engine::Event<int>& OnChangeSpeedLevel() { return state.onChangeSpeedLevel; }
    static engine::Event<int>& OnNewDigger() { return state.onNewDigger; }
    static engine::Event<int>& OnChangeDamageLevel() { return state.onChangeDamageLevel; }
    static engine::Event<int>& OnChangeStaminaLevel() { return state.onChangeStaminaLevel; }
    static engine::Event<int>& OnChangeCriticalChanceLevel() { return state.onChangeCriticalChanceLevel; }

    // Derived values, floats in single precision.
    // Multiplies a block's profit: (L * 0.1 + 1) x the lasting multiplier
    // of the fresh starts taken (1 until one is).
    static float ProfitMultiplier();
    static float LastingMultiplier() { return state.lastingMultiplier; }
    // Set by the fresh start from its saved key; not saved here.
    static void SetLastingMultiplier(float multiplier) { state.lastingMultiplier = multiplier; }
    // Every track back to level 0 and no worker, saved, and the five level
    // callbacks run (the workers go with the level, which the caller rebuilds).
    static void ResetTracks();
    // Duration factor of the diggers' actions (smaller is faster): L * -0.023 + 1.
    static float Speed();
    // The last level at which the speed formula still gives a positive time;
    // no level's cap lets a purchase go past it.
    static constexpr int MaxSpeedLevel = 43;
    // Health a hit removes: 4L + 2.
    static int Damage();
    // Blocks a digger digs before it sleeps: 2L + 35.
    static int Stamina();
    // Chance of a critical hit, in percent: L.
    static int CriticalChance();
    // The same at any level (what the next purchase gives).
    static float ProfitMultiplierAt(int level);
    static float SpeedAt(int level);
    static int DamageAt(int level);
    static int StaminaAt(int level);
    static int CriticalChanceAt(int level);

    // Price of the next level: the group's coefficient * (L + 1)^3 in 32-bit
    // arithmetic that wraps; the worker price is coefficient * W^3, so the
    // first worker is free. A level past the last group uses the last group
    // (the designer-data check makes sure shipped caps never get there).
    static int32_t ProfitCost();
    static int32_t SpeedCost();
    static int32_t DiggerCost();
    static int32_t DamageCost();
    static int32_t StaminaCost();
    static int32_t CriticalChanceCost();

    // What a purchase takes, in big numbers: the 32-bit cost above while the
    // level has a group (so the shipped prices stay as they are to the
    // unit); past the last group, the last group's coefficient times
    // priceStepPastGroups for every further ten levels, times (L + 1)^3,
    // which never wraps and keeps growing.
    static Number ProfitPrice();
    static Number SpeedPrice();
    static Number DiggerPrice();
    static Number DamagePrice();
    static Number StaminaPrice();
    static Number CriticalChancePrice();
    // The same for any level of the track whose coefficient is `coefficient`
    // (workers: for the count `level`, priced as W^3).
    static Number LevelPrice(int CoefficientGroup::*coefficient, int level);
    static Number WorkerPrice(int count);

    // One purchase each: refused at the current level's cap ("ActionNotPossible"
    // and VibratePeek), or through the money's own refusal; otherwise the
    // money is taken, the level raised and saved, and the track's callback
    // list runs with the new level.
    static void AddProfitLevel();
    static void AddSpeedLevel();
    static void AddDigger();
    static void AddDamageLevel();
    static void AddStaminaLevel();
    static void AddCriticalChanceLevel();

    // Money the current diggers would earn in `sec` seconds digging the
    // current level's first layer. A first layer whose average block falls
    // to a single hit counts one hit; 0 without a level or a layer.
    static Number GetProfitForSec(int sec);

    // The cap rule of every purchase: a level track with cap m offers the
    // levels 0 to m - 1; the worker track offers counts up to m itself.
    static bool AtCap(int level, int cap, bool countsWorkers) {
        return level >= (countsWorkers ? cap : cap - 1);
    }

private:
    struct ClassState {
        int profitLevel = 0;
        int speedLevel = 0;
        int damageLevel = 0;
        int staminaLevel = 0;
        int criticalChanceLevel = 0;
        int countWorkers = 0;
        float lastingMultiplier = 1.0f;
        engine::Event<int> onChangeProfitLevel;
        engine::Event<int> onChangeSpeedLevel;
        engine::Event<int> onNewDigger;
        engine::Event<int> onChangeDamageLevel;
        engine::Event<int> onChangeStaminaLevel;
        engine::Event<int> onChangeCriticalChanceLevel;
    };

    static ClassState state;
    // Subscribes the reset to World::OnReset at static initialisation.
    static const bool resetSubscribed;
    static void ResetClassState();
};

}  // namespace stratum
