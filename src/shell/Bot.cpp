#include "shell/Bot.h"

#include <array>
#include <limits>

#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/UpgradeManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "level/LevelGenerator.h"
#include "shell/GameState.h"
#include "shell/HeadlessPlatform.h"
#include "shell/TouchPoints.h"

namespace stratum {
namespace {

// Every upgrade track and how a player buys it: the main screen's buttons,
// and for the upgrade window's tracks, which have no widget yet, the
// purchase call the window's buttons make.
struct Purchase {
    std::string_view track;
    std::string_view button;  // empty: bought through `buy`
    void (*buy)();
};
constexpr std::array<Purchase, 6> kPurchases{
    {{"profit", "UI/Screens/MainScreen/buttonProfit", nullptr},
     {"speed", "UI/Screens/MainScreen/buttonSpeed", nullptr},
     {"workers", "UI/Screens/MainScreen/buttonWorker", nullptr},
     {"damage", {}, &UpgradeManager::AddDamageLevel},
     {"stamina", {}, &UpgradeManager::AddStaminaLevel},
     {"criticalChance", {}, &UpgradeManager::AddCriticalChanceLevel}}};
constexpr std::string_view kWakeButton = "MainScreen/buttonWake";
constexpr std::string_view kNextLevelButton = "CompleteLevelScreen/buttonNextLevel";

}  // namespace

void Bot::BeforeFrame(engine::World& world) {
    const double now = world.clock().RealTime();
    if (now < nextTurn_) return;
    nextTurn_ = now + TurnSeconds;
    TakeTurn(world);
}

void Bot::Find(engine::World& world) {
    if (!generator_) generator_ = world.FindObjectOfType<LevelGenerator>();
    if (!money_)
        if (const auto* currencies = world.FindObjectOfType<Korvel::Currency::CurrencyManager>())
            money_ = currencies->money.Get();
    if (!wake_) wake_ = TouchPoints::Find(world, kWakeButton);
}

void Bot::TakeTurn(engine::World& world) {
    Find(world);
    ++stats_.turns;
    if (stats_.turns % 2 == 0) {
        if (const auto spot = TouchPoints::FreeSpot(world)) {
            platform_.QueueTap(*spot);
            ++stats_.taps;
        }
    }

    LevelGenerator* generator = generator_.Get();
    if (generator && generator->CurrentLevel() && generator->CountSpawnedBlocks() == 0) {
        // The level-complete screen: on to the next level by its button
        // (once the screen has faded in and takes touches).
        const engine::GameObject* next = TouchPoints::Find(world, kNextLevelButton);
        const auto* button = next ? next->GetComponent<engine::Button>() : nullptr;
        if (button && button->IsInteractable() && Click(world, kNextLevelButton)) ++stats_.nextLevels;
        return;
    }
    if (const engine::GameObject* wake = wake_.Get(); wake && wake->ActiveInHierarchy()) {
        if (Click(world, kWakeButton)) {
            ++stats_.wakes;
            return;
        }
    }
    if (BuyCheapest(world)) ++stats_.purchases;
}

bool Bot::Click(engine::World& world, std::string_view path) {
    const TouchPoints::Result touch = TouchPoints::Widget(world, path);
    if (!touch.pixel) return false;
    platform_.QueueTap(*touch.pixel);
    return true;
}

bool Bot::BuyCheapest(engine::World& world) {
    const Korvel::Currency::Currency* money = money_.Get();
    const LevelGenerator* generator = generator_.Get();
    if (!money || !generator) return false;

    // Ties go to the earlier track.
    const Purchase* cheapest = nullptr;
    int32_t lowest = std::numeric_limits<int32_t>::max();
    for (const GameState::Track& track : GameState::Upgrades(generator->CurrentLevel())) {
        if (track.atCap || track.cost < 0 || track.cost >= lowest || !money->Check(track.cost)) continue;
        for (const Purchase& purchase : kPurchases)
            if (purchase.track == track.name) {
                cheapest = &purchase;
                lowest = track.cost;
            }
    }
    if (!cheapest) return false;
    if (cheapest->buy) {
        cheapest->buy();
        return true;
    }
    return Click(world, cheapest->button);
}

}  // namespace stratum
