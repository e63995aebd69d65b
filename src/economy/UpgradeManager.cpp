// Upgrade tracks: levels, derived values, prices, purchases and the income
// estimate.
#include "economy/UpgradeManager.h"

#include <algorithm>
#include <cmath>

#include "core/AudioManager.h"
#include "core/BigMath.h"
#include "core/SaveManager.h"
#include "core/VibrateManager.h"
#include "economy/CurrencyManager.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace stratum {

namespace {

using Korvel::Audio::AudioManager;
using Korvel::Save::SaveManager;
using Korvel::Vibrate::VibrateManager;

constexpr std::string_view kTag = "upgrades";

// c * n^3 in 32-bit two's complement, wrapping as the prices are defined.
int32_t WrappingCube(int32_t coefficient, int32_t n) {
    // Multiplying as unsigned makes the wrap well defined, where signed overflow would be
    // undefined behaviour. With coefficient 1, n = 1290 gives 2,146,689,000, which still fits; n =
    // 1291 gives 2,151,685,171, which wraps to -2,143,282,125.
    const uint32_t un = static_cast<uint32_t>(n);
    return static_cast<int32_t>(static_cast<uint32_t>(coefficient) * un * un * un);
}

// The group for `index`, the last one past the end; null with no groups.
const CoefficientGroup* Group(int index) {
    const std::vector<CoefficientGroup>& groups = UpgradeManager::Instance().coefficients;
    if (groups.empty()) return nullptr;
    // The clamp must come before the cast: a negative index turned into size_t would be huge and
    // pick the last group instead of the first.
    const size_t i = static_cast<size_t>(std::max(index, 0));
    return &groups[std::min(i, groups.size() - 1)];
}

// The member pointer selects the track's coefficient, so five tracks share this rule. The group
// follows the level owned now, the cube the level being bought: level 9 costs group 0's
// coefficient x 1000, level 10 costs group 1's x 1331. With no groups the price is 0.
int32_t LevelCost(int CoefficientGroup::*coefficient, int level) {
    const CoefficientGroup* group = Group(level / 10);
    return group ? WrappingCube(group->*coefficient, level + 1) : 0;
}

// coefficient x step^(groups past the last) x n^3 in big numbers, for a
// level whose group index `groupIndex` lies past the list.
Number PastGroupsPrice(int CoefficientGroup::*coefficient, int groupIndex, int n) {
    const UpgradeManager& manager = UpgradeManager::Instance();
    const std::vector<CoefficientGroup>& groups = manager.coefficients;
    const int past = groupIndex - static_cast<int>(groups.size()) + 1;
    const double log = std::log10(std::max(static_cast<double>(groups.back().*coefficient), 1.0)) +
                       past * std::log10(static_cast<double>(manager.priceStepPastGroups)) +
                       3.0 * std::log10(static_cast<double>(n));
    return BigMath::FromLog10(log);
}

const LevelData* CurrentLevelData() {
    // An unset source is tested first, because calling an empty std::function throws.
    const UpgradeManager& manager = UpgradeManager::Instance();
    return manager.currentLevel ? manager.currentLevel() : nullptr;
}

void RefuseAsNotPossible() {
    AudioManager::PlayDefault(AudioManager::ACTION_NOT_POSSIBLE);
    VibrateManager::VibratePeek();
    if (engine::Button* button = engine::Button::Clicking()) button->Refuse();
}

}  // namespace

UpgradeManager::ClassState UpgradeManager::state;
// The comma expression drops Subscribe's result and yields true; the variable exists only so that
// its initialiser runs.
const bool UpgradeManager::resetSubscribed =
    (engine::World::OnReset().Subscribe(&UpgradeManager::ResetClassState), true);

// Replacing the whole struct also empties the six callback lists, so subscribers from the old
// World are dropped and those of the next one have to subscribe again.
void UpgradeManager::ResetClassState() {
    state = ClassState{};
}

// A key not saved yet gives level 0. Nothing is announced here; that waits for Start, once the
// levels are loaded.
void UpgradeManager::Awake() {
    state.profitLevel = SaveManager::GetKey(ProfitKey, 0);
    state.speedLevel = SaveManager::GetKey(SpeedKey, 0);
    state.countWorkers = SaveManager::GetKey(WorkersKey, 0);
    state.damageLevel = SaveManager::GetKey(DamageKey, 0);
    state.staminaLevel = SaveManager::GetKey(StaminaKey, 0);
    state.criticalChanceLevel = SaveManager::GetKey(CriticalChanceKey, 0);
}

// Invokes the same callbacks as a purchase, so a listener cannot tell the two apart. One that
// subscribes after this must read the current level through the getters.
void UpgradeManager::Start() {
    state.onChangeProfitLevel.Invoke(state.profitLevel);
    state.onChangeSpeedLevel.Invoke(state.speedLevel);
    state.onChangeDamageLevel.Invoke(state.damageLevel);
    state.onChangeStaminaLevel.Invoke(state.staminaLevel);
    state.onChangeCriticalChanceLevel.Invoke(state.criticalChanceLevel);
}

float UpgradeManager::ProfitMultiplierAt(int level) { return static_cast<float>(level) * 0.1f + 1.0f; }

void UpgradeManager::ResetTracks() {
    state.profitLevel = state.speedLevel = state.damageLevel = state.staminaLevel = state.criticalChanceLevel = 0;
    state.countWorkers = 0;
    for (std::string_view key : {ProfitKey, SpeedKey, WorkersKey, DamageKey, StaminaKey, CriticalChanceKey})
        SaveManager::SetKey(key, 0);
    state.onChangeProfitLevel.Invoke(0);
    state.onChangeSpeedLevel.Invoke(0);
    state.onChangeDamageLevel.Invoke(0);
    state.onChangeStaminaLevel.Invoke(0);
    state.onChangeCriticalChanceLevel.Invoke(0);
}

float UpgradeManager::ProfitMultiplier() { return ProfitMultiplierAt(state.profitLevel) * state.lastingMultiplier; }

float UpgradeManager::SpeedAt(int level) { return static_cast<float>(level) * -0.023f + 1.0f; }

int UpgradeManager::DamageAt(int level) { return 4 * level + 2; }

int UpgradeManager::StaminaAt(int level) { return 2 * level + 35; }

int UpgradeManager::CriticalChanceAt(int level) { return level; }

float UpgradeManager::Speed() {
    // From level 44 the formula gives no positive time (every move instant,
    // or running backwards). The caps stop purchases at MaxSpeedLevel; a
    // stored level beyond it (an old save, edited data) keeps the fastest
    // positive value instead.
    const int level = std::min(state.speedLevel, MaxSpeedLevel);
    return SpeedAt(level);
}

int UpgradeManager::Damage() { return DamageAt(state.damageLevel); }

int UpgradeManager::Stamina() { return StaminaAt(state.staminaLevel); }

int UpgradeManager::CriticalChance() { return CriticalChanceAt(state.criticalChanceLevel); }

int32_t UpgradeManager::ProfitCost() {
    return LevelCost(&CoefficientGroup::profit, state.profitLevel);
}

int32_t UpgradeManager::SpeedCost() {
    return LevelCost(&CoefficientGroup::speed, state.speedLevel);
}

// Cubes the count itself rather than count + 1, so LevelCost does not fit: with 0 workers the
// price is 0, with 1 it is the coefficient, with 2 it is 8 times that.
int32_t UpgradeManager::DiggerCost() {
    const CoefficientGroup* group = Group(state.countWorkers / 10);
    return group ? WrappingCube(group->digger, state.countWorkers) : 0;
}

int32_t UpgradeManager::DamageCost() {
    return LevelCost(&CoefficientGroup::damage, state.damageLevel);
}

int32_t UpgradeManager::StaminaCost() {
    return LevelCost(&CoefficientGroup::stamina, state.staminaLevel);
}

int32_t UpgradeManager::CriticalChanceCost() {
    return LevelCost(&CoefficientGroup::criticalChance, state.criticalChanceLevel);
}

Number UpgradeManager::LevelPrice(int CoefficientGroup::*coefficient, int level) {
    const std::vector<CoefficientGroup>& groups = Instance().coefficients;
    if (groups.empty()) return Number();
    const int group = std::max(level, 0) / 10;
    if (group < static_cast<int>(groups.size())) return Number(LevelCost(coefficient, level));
    return PastGroupsPrice(coefficient, group, level + 1);
}

Number UpgradeManager::WorkerPrice(int count) {
    const std::vector<CoefficientGroup>& groups = Instance().coefficients;
    if (groups.empty()) return Number();
    const int group = std::max(count, 0) / 10;
    if (group < static_cast<int>(groups.size()) || count <= 0) {
        const CoefficientGroup* g = Group(group);
        return Number(WrappingCube(g->digger, count));
    }
    return PastGroupsPrice(&CoefficientGroup::digger, group, count);
}

Number UpgradeManager::ProfitPrice() { return LevelPrice(&CoefficientGroup::profit, state.profitLevel); }
Number UpgradeManager::SpeedPrice() { return LevelPrice(&CoefficientGroup::speed, state.speedLevel); }
Number UpgradeManager::DiggerPrice() { return WorkerPrice(state.countWorkers); }
Number UpgradeManager::DamagePrice() { return LevelPrice(&CoefficientGroup::damage, state.damageLevel); }
Number UpgradeManager::StaminaPrice() { return LevelPrice(&CoefficientGroup::stamina, state.staminaLevel); }
Number UpgradeManager::CriticalChancePrice() {
    return LevelPrice(&CoefficientGroup::criticalChance, state.criticalChanceLevel);
}

namespace {

// One purchase: the cap, then the money, then the level, then the callback.
void Purchase(int& level, engine::Event<int>& callback, int LevelData::*cap, bool countsWorkers,
              Number (*cost)(), std::string_view key) {
    const LevelData* data = CurrentLevelData();
    if (!data) {
        engine::Log::Warning(kTag, "no current level: {} cannot be raised", key);
        RefuseAsNotPossible();
        return;
    }
    if (UpgradeManager::AtCap(level, data->*cap, countsWorkers)) {
        RefuseAsNotPossible();
        return;
    }
    Korvel::Currency::Currency* money = Korvel::Currency::CurrencyManager::Money();
    if (!money) {
        engine::Log::Warning(kTag, "no money currency: {} cannot be paid for", key);
        RefuseAsNotPossible();
        return;
    }
    // A refusal has already given the currency's own feedback.
    if (!money->Take(cost())) return;
    ++level;
    SaveManager::SetKey(key, level);
    callback.Invoke(level);
}

}  // namespace

void UpgradeManager::AddProfitLevel() {
    Purchase(state.profitLevel, state.onChangeProfitLevel, &LevelData::maxProfitLevel, false, &ProfitPrice,
             ProfitKey);
}

void UpgradeManager::AddSpeedLevel() {
    Purchase(state.speedLevel, state.onChangeSpeedLevel, &LevelData::maxSpeedLevel, false, &SpeedPrice,
             SpeedKey);
}

void UpgradeManager::AddDigger() {
    Purchase(state.countWorkers, state.onNewDigger, &LevelData::maxCountWorkers, true, &DiggerPrice,
             WorkersKey);
}

void UpgradeManager::AddDamageLevel() {
    Purchase(state.damageLevel, state.onChangeDamageLevel, &LevelData::maxDamageLevel, false, &DamagePrice,
             DamageKey);
}

void UpgradeManager::AddStaminaLevel() {
    Purchase(state.staminaLevel, state.onChangeStaminaLevel, &LevelData::maxStaminaLevel, false, &StaminaPrice,
             StaminaKey);
}

void UpgradeManager::AddCriticalChanceLevel() {
    Purchase(state.criticalChanceLevel, state.onChangeCriticalChanceLevel, &LevelData::maxCriticalChanceLevel,
             false, &CriticalChancePrice, CriticalChanceKey);
}

// Builds the income of one digger per second step by step, then scales it by the workers and the
// seconds.
Number UpgradeManager::GetProfitForSec(int sec) {
    const LevelData* level = CurrentLevelData();
    if (!level || level->layers.empty()) return Number();
    const LayerView& layer = level->layers[0];

    Number p = layer.profit * ProfitMultiplier();
    // Average health divided by damage in whole numbers, rounding down. Health 10 to 15 averages
    // 12: 6 hits at damage 2, 2 hits at damage 6, and 0 at damage 14, which the next step raises
    // to 1.
    int hits = (layer.minHealthBlock + (layer.maxHealthBlock - layer.minHealthBlock) / 2) / Damage();
    // A block that falls to the first hit still takes one.
    hits = std::max(hits, 1);
    // Speed() is seconds per hit, so this divides the block's profit by the time to break it: at
    // speed 1.0 and 6 hits, a sixth per second. MinSpeed and the minimum of one hit keep the
    // divisor above zero.
    p = p * (1.0f / (Speed() * static_cast<float>(hits)));
    p = p + p * (static_cast<float>(state.criticalChanceLevel) * 0.005f);
    // Applied on top of the critical bonus, so the two multiply: critical level 20 gives x 1.1,
    // stamina level 10 gives x 1.2, together x 1.32.
    p = p + p * (static_cast<float>(state.staminaLevel) * 0.02f);
    return (p * static_cast<float>(state.countWorkers)) * static_cast<float>(sec);
}

}  // namespace stratum
