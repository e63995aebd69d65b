/*
 * Turns the World's current state into queued touches, at most one turn per TurnSeconds. A turn
 * refreshes the cached references, may tap the play area, then walks a priority list in which the
 * first case that applies usually ends the turn. Ready and Click both look widgets up by path on
 * each use, so screens may come and go between turns. Nothing here changes the game directly: the
 * results of a touch are seen by a later turn.
 */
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
#include "screens/BackKey.h"
#include "ui/UIManager.h"

namespace stratum {
namespace {

// Every upgrade track and the button that buys it: the main screen's three,
// and the upgrade screen's, reached through the main screen's upgrades button.
struct Purchase {
    // Compared with GameState::Track::name, so the spelling must match exactly.
    std::string_view track;
    std::string_view button;
    // Compared with the screen now showing to decide between buying and moving to the other
    // screen.
    bool onUpgradeScreen;
};
// The order here does not settle ties; the order of GameState::Upgrades does.
constexpr std::array<Purchase, 6> kPurchases{{{"profit", "MainScreen/buttonProfit", false},
                                              {"speed", "MainScreen/buttonSpeed", false},
                                              {"workers", "MainScreen/buttonWorker", false},
                                              {"damage", "UpgradeWindow/buttonDamage", true},
                                              {"stamina", "UpgradeWindow/buttonStamina", true},
                                              {"criticalChance", "UpgradeWindow/buttonCriticalChance", true}}};
constexpr std::string_view kWakeButton = "MainScreen/buttonWake";
constexpr std::string_view kNextLevelButton = "CompleteLevelScreen/buttonNextLevel";
constexpr std::string_view kUpgradesButton = "MainScreen/buttonUpgradeWindow";
constexpr std::string_view kUpgradesBack = "UpgradeWindow/buttonBack";
constexpr std::string_view kAdClose = "AdPanel/fullScreen/close";

// The button at `path`, when it is shown and takes input.
bool Ready(engine::World& world, std::string_view path) {
    // A missing object, one without a Button, a hidden one and a disabled one all count as not
    // ready.
    const engine::GameObject* object = TouchPoints::Find(world, path);
    const auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    return button && object->ActiveInHierarchy() && button->IsInteractable();
}

}  // namespace

void Bot::BeforeFrame(engine::World& world) {
    const double now = world.clock().RealTime();
    // nextTurn_ starts at 0, so the first frame already takes a turn.
    if (now < nextTurn_) return;
    // Counted from now, not from the due time: a turn due at 1.0 but taken at 1.3 puts the next at
    // 1.8, so a slow frame is never followed by a burst of turns.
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
    // Turns 2, 4, 6 and so on; this tap is queued ahead of any widget click of the same turn.
    if (stats_.turns % 2 == 0) {
        if (const auto spot = TouchPoints::FreeSpot(world)) {
            platform_.QueueTap(*spot);
            ++stats_.taps;
        }
    }

    // An ad on screen (the one after a level-up window, say) covers all.
    if (Ready(world, kAdClose)) {
        // The turn ends even if the click fails, since widgets under the ad are out of reach.
        Click(world, kAdClose);
        return;
    }
    // A window is up (the level-up reward, say): take what its close button gives.
    if (Korvel::UI::UIManager::HasInstance()) {
        const Korvel::UI::UIManager& ui = Korvel::UI::UIManager::Instance();
        if (!ui.Windows().empty()) {
            // The last window in the list is taken as the top one; its object may be gone already,
            // hence the null check.
            engine::GameObject* top = ui.Windows().back().obj.Get();
            engine::Button* close = top ? BackKey::FindButton(*top, BackKey::CloseButtonName) : nullptr;
            if (close && close->IsInteractable()) Click(world, close->gameObject().Path());
            // Also reached when no close button is usable yet; the next turn tries again.
            return;
        }
    }

    LevelGenerator* generator = generator_.Get();
    // A count of zero means dug out only once a level is set, so CurrentLevel is checked first.
    if (generator && generator->CurrentLevel() && generator->CountSpawnedBlocks() == 0) {
        // The level-complete screen: on by its button, once it takes touches.
        if (Ready(world, kNextLevelButton) && Click(world, kNextLevelButton)) ++stats_.nextLevels;
        return;
    }
    if (const engine::GameObject* wake = wake_.Get(); wake && wake->ActiveInHierarchy()) {
        // If the touch would not reach the button, the turn falls through to buying.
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
    // Starts at the maximum so that the first affordable track wins. With 25 in hand and costs 30,
    // 20, 20, the 30 fails the money check, the first 20 is taken and the second is skipped by the
    // >= test.
    int32_t lowest = std::numeric_limits<int32_t>::max();
    for (const GameState::Track& track : GameState::Upgrades(generator->CurrentLevel())) {
        if (track.atCap || track.cost < 0 || track.cost >= lowest || !money->Check(track.cost)) continue;
        // A track without a row in kPurchases leaves lowest alone, so it cannot shut out a dearer
        // one that can be bought.
        for (const Purchase& purchase : kPurchases)
            if (purchase.track == track.name) {
                cheapest = &purchase;
                lowest = track.cost;
            }
    }
    // The upgrade screen's own back button tells whether that screen is up.
    const bool onUpgradeScreen = Ready(world, kUpgradesBack);
    if (!cheapest || cheapest->onUpgradeScreen != onUpgradeScreen) {
        // To the screen that sells it, or back when nothing there is due.
        if (onUpgradeScreen) {
            Click(world, kUpgradesBack);
        } else if (cheapest && Ready(world, kUpgradesButton)) {
            Click(world, kUpgradesButton);
        }
        // Moving between screens uses up the turn and is not counted as a purchase; the buying
        // click comes on a later turn.
        return false;
    }
    return Ready(world, cheapest->button) && Click(world, cheapest->button);
}

}  // namespace stratum
