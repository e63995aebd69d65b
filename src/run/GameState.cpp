/*
 * Reads the running world into one JSON object and works out the upgrade tracks that go into it.
 * Snapshot looks up each manager in the world and copies out its figures; a manager that is not
 * there leaves null under its key, so the top-level keys are the same in every snapshot. Upgrades
 * takes levels and prices from UpgradeManager's static calls and only the caps from the current
 * level, which lets it answer even when no level is loaded. The small helpers at the top fix how
 * colours, amounts and bonus queues are written.
 */
#include "run/GameState.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "abilities/LightningManager.h"
#include "core/BigMath.h"
#include "core/SaveManager.h"
#include "diggers/CharacterManager.h"
#include "economy/BonusesManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/ExpirienceManager.h"
#include "economy/UpgradeManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "level/LevelGenerator.h"
#include "shell/DataWatch.h"
#include "treasures/CrushingManager.h"
#include "treasures/TreasureManager.h"
#include "treasures/TreasureView.h"

namespace stratum {
namespace {

using nlohmann::json;

// The layers' wall colours as built, bottom layer first, "#RRGGBB".
json SideColors(const LevelData& level) {
    json colors = json::array();
    for (const LayerView& layer : level.layers) {
        // The clamp comes before the scaling so that a colour outside 0 to 1 still fits two hex
        // digits. Halves round away from zero: 0.5 becomes 127.5, then 128, written as 80.
        const auto channel = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
        colors.push_back(fmt::format("#{:02X}{:02X}{:02X}", channel(layer.sideColor.r), channel(layer.sideColor.g),
                                     channel(layer.sideColor.b)));
    }
    return colors;
}

// Gives both raw parts of the number beside its display text, so a caller can compare amounts
// without parsing that text.
json NumberJson(const Number& n) {
    return {{"mainPart", n.mainPart}, {"powerPart", n.powerPart}, {"text", n.ToString()}};
}

// An absent currency reads as null rather than as an amount nobody holds.
json CurrencyJson(const Korvel::Currency::Currency* currency) {
    return currency ? NumberJson(currency->CurrentValue()) : json(nullptr);
}

// Keeps the elements in their stored order. A bonus with nothing queued gives an empty array, not
// null, which is kept for a missing manager.
json BonusJson(const Bonus& bonus) {
    json queue = json::array();
    for (const BonusElement& element : bonus.elements)
        queue.push_back({{"value", element.value}, {"timer", element.timer}});
    return queue;
}

}  // namespace

// Prefers the integer cost while it still equals the price, and converts the big number only when
// they differ. The cost comes from an int32_t, so a price above 2147483647 can only be read
// through the second branch.
double GameState::Track::PriceValue() const {
    return Number(cost) == price ? static_cast<double>(cost) : BigMath::ToDouble(price);
}

// A missing generator and a generator without a current level both pass null on, and the tracks
// are still returned.
std::vector<GameState::Track> GameState::Upgrades(const engine::World& world) {
    const LevelGenerator* generator = world.FindObjectOfType<LevelGenerator>();
    return Upgrades(generator ? generator->CurrentLevel() : nullptr);
}

std::vector<GameState::Track> GameState::Upgrades(const LevelData* level) {
    // The purchase rule: a track stops one below its cap, the workers at it.
    const auto track = [level](std::string_view name, int value, int32_t cost, int LevelData::*cap,
                               bool countsWorkers) {
        // Without a level the cap stays 0 and atCap stays true, so no track looks open to buying.
        // The price set here from the integer cost is provisional; the loop at the end of the
        // function replaces it.
        Track t{name, value, cost, Number(cost), level ? level->*cap : 0, true};
        if (level) t.atCap = UpgradeManager::AtCap(value, t.cap, countsWorkers);
        return t;
    };
    std::vector<Track> tracks = {track("profit", UpgradeManager::CurrentProfitLevel(), UpgradeManager::ProfitCost(),
                  &LevelData::maxProfitLevel, false),
            track("speed", UpgradeManager::CurrentSpeedLevel(), UpgradeManager::SpeedCost(),
                  &LevelData::maxSpeedLevel, false),
            track("workers", UpgradeManager::CountWorkers(), UpgradeManager::DiggerCost(),
                  &LevelData::maxCountWorkers, true),
            track("damage", UpgradeManager::CurrentDamageLevel(), UpgradeManager::DamageCost(),
                  &LevelData::maxDamageLevel, false),
            track("stamina", UpgradeManager::CurrentStaminaLevel(), UpgradeManager::StaminaCost(),
                  &LevelData::maxStaminaLevel, false),
            track("criticalChance", UpgradeManager::CurrentCriticalChanceLevel(),
                  UpgradeManager::CriticalChanceCost(), &LevelData::maxCriticalChanceLevel, false)};
    // Matched to the tracks by position, so both lists must keep the same order and length. A
    // track inserted in one list alone would shift the prices after it, and a seventh track
    // without a price would index past the end of this array.
    const std::array<Number, 6> prices{UpgradeManager::ProfitPrice(), UpgradeManager::SpeedPrice(),
                                       UpgradeManager::DiggerPrice(), UpgradeManager::DamagePrice(),
                                       UpgradeManager::StaminaPrice(), UpgradeManager::CriticalChancePrice()};
    for (size_t i = 0; i < tracks.size(); ++i) tracks[i].price = prices[i];
    return tracks;
}

json GameState::Snapshot(const engine::World& world) {
    json state;
    const engine::Clock& clock = world.clock();
    state["time"] = {{"game", clock.GameTime()}, {"real", clock.RealTime()}, {"frames", clock.FrameCount()}};
    state["timeScale"] = clock.timeScale;

    const auto* currencies = world.FindObjectOfType<Korvel::Currency::CurrencyManager>();
    state["money"] = CurrencyJson(currencies ? currencies->money.Get() : nullptr);
    state["crystal"] = CurrencyJson(currencies ? currencies->crystal.Get() : nullptr);

    // Keyed by track name. The json type sorts its object keys, so the output order is
    // alphabetical and not the order of the tracks; read entries by name.
    json upgrades = json::object();
    for (const Track& t : Upgrades(world))
        upgrades[std::string(t.name)] = {
            {"level", t.level}, {"cost", t.cost}, {"price", NumberJson(t.price)}, {"cap", t.cap}, {"atCap", t.atCap}};
    state["upgrades"] = std::move(upgrades);

    const LevelGenerator* generator = world.FindObjectOfType<LevelGenerator>();
    const LevelData* level = generator ? generator->CurrentLevel() : nullptr;
    // Null covers a missing generator as well as one with no level yet. The upgrades above are
    // still filled in then, with caps of 0.
    if (level) {
        state["level"] = {
            {"index", LevelGenerator::IndexCurrentLevel()},
            {"lastStoryLevel", Korvel::Save::SaveManager::GetKey(LevelGenerator::KeyIndexLastStoryLevel, 0)},
            {"name", level->name},
            {"totalHeight", generator->TotalHeight()},
            {"blocksLeft", generator->CountSpawnedBlocks()},
            {"lastLevel", generator->GetLastLevel()},
            {"complete", generator->CountSpawnedBlocks() == 0},
            {"stratum", generator->Stratum()},
            {"sideColors", SideColors(*level)}};
    } else {
        state["level"] = nullptr;
    }

    if (const auto* diggers = world.FindObjectOfType<CharacterManager>()) {
        // Counts only the entries that hold a digger, as the list can contain empty ones: five
        // entries with two empty give 3.
        int spawned = 0;
        for (const auto& digger : diggers->spawnedDiggers)
            if (digger) ++spawned;
        state["diggers"] = {{"spawned", spawned},
                            {"sleeping", diggers->CountSleepDiggers()},
                            {"queue", diggers->currentQueue}};
    } else {
        state["diggers"] = nullptr;
    }

    if (const auto* bonuses = world.FindObjectOfType<BonusesManager>()) {
        state["bonuses"] = {{"bonusProfitMultiplier", BonusJson(bonuses->bonusProfitMultiplier)},
                            {"bonusSpeed", BonusJson(bonuses->bonusSpeed)},
                            {"bonusDamage", BonusJson(bonuses->bonusDamage)},
                            {"bonusClock", BonusJson(bonuses->bonusClock)},
                            {"bonusLightning", BonusJson(bonuses->bonusLightning)}};
    } else {
        state["bonuses"] = nullptr;
    }

    if (const auto* expirience = world.FindObjectOfType<ExpirienceManager>())
        state["experience"] = {{"level", expirience->Level()}, {"points", expirience->CurrentExpirience()}};
    else
        state["experience"] = nullptr;

    if (auto* treasures = world.FindObjectOfType<TreasureManager>()) {
        json categories = json::array();
        // Stays -1 when no category's view is active. If several are, the last one wins: views 0
        // and 2 both active give 2.
        int shown = -1;
        for (size_t i = 0; i < treasures->categories.size(); ++i) {
            const Treasure& category = treasures->categories[i];
            const TreasureView* view = category.view.Get();
            // The view reference may be empty, so it is tested before its object is asked. Being
            // active in the hierarchy also requires active parents, so a view under a hidden
            // parent does not count.
            if (view && view->gameObject().ActiveInHierarchy()) shown = static_cast<int>(i);
            categories.push_back({{"found", category.OpenedParts()},
                                  {"parts", category.PartCount()},
                                  {"full", category.IsFull()},
                                  {"incomeTimer", category.Timer()}});
        }
        const engine::Camera* gallery = treasures->galleryCam.Get();
        const auto* crushing = world.FindObjectOfType<CrushingManager>();
        // The gallery's camera and the active view are read separately, so shownCategory can name
        // a category while galleryShown is false. A missing camera reads as not shown and a
        // missing crushing manager as nothing flying.
        state["treasures"] = {{"categories", std::move(categories)},
                              {"galleryShown", gallery && gallery->Enabled()},
                              {"shownCategory", shown},
                              {"flying", crushing ? crushing->Flying() : 0}};
    } else {
        state["treasures"] = nullptr;
    }
    if (const auto* lightning = world.FindObjectOfType<LightningManager>()) {
        // The NoTarget marker is turned into null so that a caller cannot take it for a real cell.
        // This differs from a missing manager: there the whole lightning entry is null, here only
        // its target is.
        const glm::ivec3 target = lightning->TargetCell();
        state["lightning"] = {{"target", target == LightningManager::NoTarget
                                             ? json(nullptr)
                                             : json::array({target.x, target.y, target.z})}};
    } else {
        state["lightning"] = nullptr;
    }
    // Null while progress reaches the disk (or is kept in memory on purpose);
    // else why it does not, as the on-screen notice tells the player.
    const std::optional<std::string> problem = world.store().SaveProblem();
    state["saveProblem"] = problem ? json(*problem) : json(nullptr);
    // With --watch: the refused data's messages (empty while the folder's
    // data plays) and the reloads that rebuilt the level.
    if (const auto* watch = world.FindObjectOfType<DataWatch>())
        state["watch"] = {{"problems", watch->Problems()}, {"reloads", watch->Reloads()}};
    else
        state["watch"] = nullptr;
    return state;
}

}  // namespace stratum
