// The simulator's player: turns of one touch, two buying strategies.
#include "run/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/BigMath.h"
#include "economy/BonusesManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/UpgradeManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "level/LevelGenerator.h"
#include "run/GameState.h"
#include "run/HeadlessPlatform.h"
#include "run/TouchPoints.h"
#include "screens/BackKey.h"
#include "ui/UIManager.h"

namespace stratum {
namespace {

// Where each track's button is, and whether it is on the upgrade screen.
struct TrackButton {
    std::string_view track;  // GameState's name
    std::string_view path;
    bool inWindow;
};
constexpr std::array<TrackButton, 6> kButtons{{
    {"profit", "MainScreen/buttonProfit", false},
    {"speed", "MainScreen/buttonSpeed", false},
    {"workers", "MainScreen/buttonWorker", false},
    {"damage", "UpgradeWindow/buttonDamage", true},
    {"stamina", "UpgradeWindow/buttonStamina", true},
    {"criticalChance", "UpgradeWindow/buttonCriticalChance", true},
}};
constexpr std::string_view kWake = "MainScreen/buttonWake";
constexpr std::string_view kOpenWindow = "MainScreen/buttonUpgradeWindow";
constexpr std::string_view kCloseWindow = "UpgradeWindow/buttonBack";
constexpr std::string_view kNextLevel = "CompleteLevelScreen/buttonNextLevel";
constexpr std::string_view kAdClose = "AdPanel/fullScreen/column/close";

const TrackButton* ButtonOf(std::string_view track) {
    for (const TrackButton& b : kButtons)
        if (b.track == track) return &b;
    return nullptr;
}

// Income now and after one more level of `track`, as a ratio: what a player
// works out from the upgrade texts. Income per digger is profit x critical
// share / (seconds per swing x swings per block); stamina only spares the
// walks, so it counts for a third.
double Gain(std::string_view track, const LevelGenerator& generator) {
    const LevelData* level = generator.CurrentLevel();
    if (!level || level->layers.empty()) return 1.0;
    const int row = generator.GetLastLevel();
    const int index = std::max(generator.GetIndexLayerForPositionY(row), 0);
    const LayerView& layer = level->layers[static_cast<size_t>(index)];
    const double health = 0.5 * (layer.minHealthBlock + std::max(layer.maxHealthBlock - 1, layer.minHealthBlock));
    const double bonus = BonusesManager::HasInstance() ? BonusesManager::Instance().bonusDamage.Value() : 1.0;

    const auto swings = [&](int damageLevel, int critLevel) {
        const double damage = std::max(1.0, std::floor(bonus * (4.0 * damageLevel + 2.0)));
        const double p = std::min(critLevel, 100) / 100.0;
        return p + (1.0 - p) * std::ceil(health / damage);
    };
    const int profit = UpgradeManager::CurrentProfitLevel();
    const int speed = UpgradeManager::CurrentSpeedLevel();
    const int damage = UpgradeManager::CurrentDamageLevel();
    const int stamina = UpgradeManager::CurrentStaminaLevel();
    const int crit = UpgradeManager::CurrentCriticalChanceLevel();
    const int workers = UpgradeManager::CountWorkers();
    const auto speedAt = [](int l) { return std::max(1.0 - 0.023 * std::min(l, UpgradeManager::MaxSpeedLevel), 0.01); };

    if (track == "profit") return (0.1 * (profit + 1) + 1.0) / (0.1 * profit + 1.0);
    if (track == "speed") return speedAt(speed) / speedAt(speed + 1);
    if (track == "workers") return workers == 0 ? 1e9 : static_cast<double>(workers + 1) / workers;
    if (track == "damage") return swings(damage, crit) / swings(damage + 1, crit);
    if (track == "criticalChance") return swings(damage, crit) / swings(damage, crit + 1);
    if (track == "stamina") return 1.0 + (2.0 / (2.0 * stamina + 35.0)) / 3.0;
    return 1.0;
}

}  // namespace

std::string_view Bot::Name(Strategy strategy) {
    switch (strategy) {
        case Strategy::Patient: return "patient";
        case Strategy::Rewards: return "rewards";
        case Strategy::Greedy: break;
    }
    return "greedy";
}

std::optional<Bot::Strategy> Bot::Parse(std::string_view name) {
    if (name == "greedy") return Strategy::Greedy;
    if (name == "patient") return Strategy::Patient;
    if (name == "rewards") return Strategy::Rewards;
    return std::nullopt;
}

void Bot::BeforeFrame(engine::World& world) {
    const double now = world.clock().RealTime();
    if (now < nextTurn_) return;
    nextTurn_ = now + TurnSeconds;
    TakeTurn(world);
}

engine::GameObject* Bot::Widget(engine::World& world, std::string_view path) const {
    const uint64_t epoch = engine::LayoutEpoch::Current();
    const uint64_t structure = engine::LayoutEpoch::Structure();
    const auto known = found_.find(path);
    if (known != found_.end() && known->second.world == &world) {
        const Found& held = known->second;
        if (held.hit ? held.epoch == epoch && held.object : held.structure == structure)
            return held.object.Get();
    }
    engine::GameObject* object = TouchPoints::Find(world, path);
    found_.insert_or_assign(path, Found{object, &world, epoch, structure, object != nullptr});
    return object;
}

bool Bot::Ready(engine::World& world, std::string_view path) const {
    const engine::GameObject* object = Widget(world, path);
    const auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    return button && object->ActiveInHierarchy() && button->IsInteractable();
}

void Bot::Find(engine::World& world) {
    if (!generator_) generator_ = world.FindObjectOfType<LevelGenerator>();
    if (!money_)
        if (const auto* currencies = world.FindObjectOfType<Korvel::Currency::CurrencyManager>())
            money_ = currencies->money.Get();
}

void Bot::TakeTurn(engine::World& world) {
    Find(world);
    ++stats_.turns;
    const bool rewards = strategy_ == Strategy::Rewards;
    if (rewards) {
        rewards_.Follow();
        stats_.rewards = rewards_.stats();
    }

    // An ad on screen (the one after a level-up window, say) covers all.
    if (Ready(world, kAdClose)) {
        if (rewards) {
            const RewardTaker::Touch touch = rewards_.OnAd(world);
            if (touch.key && Click(world, *touch.key)) {
                rewards_.Touched(world);
                ++stats_.windowClicks;
            }
            if (touch.key || touch.wait) return;
        }
        if (Click(world, kAdClose)) ++stats_.windowClicks;
        return;
    }
    const bool greedy = strategy_ != Strategy::Patient;
    // The money sinks' window: buy while money is idle, else close it below.
    if (engine::GameObject* row = longGame_.InWindow(world, greedy)) {
        if (Click(world, *row)) ++(longGame_.Collecting() ? stats_.windowClicks : stats_.sinkPurchases);
        return;
    }
    // A window is up (the level-up reward, say): take what its close button gives.
    if (Korvel::UI::UIManager::HasInstance()) {
        const Korvel::UI::UIManager& ui = Korvel::UI::UIManager::Instance();
        if (!ui.Windows().empty()) {
            engine::GameObject* top = ui.Windows().back().obj.Get();
            if (rewards && top) {
                const RewardTaker::Touch touch = rewards_.InWindow(world, *top);
                if (touch.key && Click(world, *touch.key)) {
                    rewards_.Touched(world);
                    ++stats_.windowClicks;
                    return;
                }
                if (touch.wait) return;
            }
            engine::Button* close = top ? BackKey::FindButton(*top, BackKey::CloseButtonName) : nullptr;
            if (close && close->IsInteractable() && Click(world, close->gameObject())) ++stats_.windowClicks;
            return;
        }
    }
    LevelGenerator* generator = generator_.Get();
    if (generator && generator->CurrentLevel() && generator->CountSpawnedBlocks() == 0) {
        // The level-complete screen: on by its button, once it takes touches.
        if (Ready(world, kNextLevel) && Click(world, kNextLevel)) ++stats_.nextLevels;
        return;
    }
    if (Ready(world, kWake) && Click(world, kWake)) {
        ++stats_.wakes;
        return;
    }

    const bool windowOpen = Ready(world, kCloseWindow);
    // A falling gift comes before purchases: it falls by.
    if (rewards && !windowOpen)
        if (engine::GameObject* gift = rewards_.FallingGift(world); gift && Click(world, *gift)) {
            rewards_.Touched(world);
            return;
        }
    const std::string_view wanted = Choose(world);
    if (!wanted.empty() && Buy(world, wanted, windowOpen)) return;
    // Nothing to buy in the window: back to the main screen and its pit.
    if (windowOpen) {
        if (Click(world, kCloseWindow)) ++stats_.windowClicks;
        return;
    }
    // The other rewards once nothing is to be bought.
    if (rewards)
        if (engine::GameObject* key = rewards_.OnMainScreen(world); key && Click(world, *key)) {
            rewards_.Touched(world);
            return;
        }
    if (engine::GameObject* open = longGame_.OnMainScreen(world, greedy)) {
        if (Click(world, *open)) ++stats_.windowClicks;
        return;
    }

    const double now = world.clock().RealTime();
    if (now - burstStart_ >= BurstSeconds + RestSeconds) burstStart_ = now;
    if (now - burstStart_ < BurstSeconds) {
        if (const auto spot = TouchPoints::FreeSpot(world)) {
            platform_.QueueTap(*spot);
            ++stats_.taps;
        }
    }
}

bool Bot::Click(engine::World& world, std::string_view path) {
    engine::GameObject* widget = Widget(world, path);
    return widget && Click(world, *widget);
}

bool Bot::Click(engine::World& world, engine::GameObject& widget) {
    const TouchPoints::Result touch = TouchPoints::Widget(world, widget);
    if (!touch.pixel) return false;
    platform_.QueueTap(*touch.pixel);
    return true;
}

std::string_view Bot::Choose(engine::World& world) const {
    const Korvel::Currency::Currency* money = money_.Get();
    const LevelGenerator* generator = generator_.Get();
    if (!money || !generator) return {};

    // Only tracks a player can reach: a button on the main screen, or one on
    // the upgrade screen when the main screen has the button that opens it.
    const bool windowReachable = Widget(world, kOpenWindow) || Widget(world, kCloseWindow);
    std::string_view best;
    double bestScore = -1.0;
    Number bestCost;  // the patient player's wanted track
    double lowest = std::numeric_limits<double>::infinity();
    // What the patient player buys while it saves: the cheapest track that
    // costs it next to nothing, however little it gives.
    std::string_view small;
    double smallest = BigMath::ToDouble(money->CurrentValue()) / LongGamePlayer::IdleFactor;
    for (const GameState::Track& track : GameState::Upgrades(generator->CurrentLevel())) {
        const TrackButton* button = ButtonOf(track.name);
        if (!button || (button->inWindow && !windowReachable)) continue;
        if (track.atCap || track.price.mainPart < 0.0f) continue;
        if (strategy_ != Strategy::Patient) {
            // Ties go to the earlier track.
            if (track.PriceValue() < lowest && money->Check(track.price)) {
                lowest = track.PriceValue();
                best = button->track;
            }
        } else {
            if (track.PriceValue() <= smallest) {
                smallest = track.PriceValue();
                small = button->track;
            }
            const double score =
                (Gain(track.name, *generator) - 1.0) / std::max(track.PriceValue(), 1.0);
            if (score > bestScore) {
                bestScore = score;
                best = button->track;
                bestCost = track.price;
            }
        }
    }
    // The patient player waits until it can pay for the one it wants.
    if (strategy_ == Strategy::Patient && !best.empty() && !money->Check(bestCost)) return small;
    return best;
}

bool Bot::Buy(engine::World& world, std::string_view track, bool windowOpen) {
    const TrackButton* button = ButtonOf(track);
    if (!button) return false;
    if (button->inWindow && !windowOpen) {
        if (!Ready(world, kOpenWindow) || !Click(world, kOpenWindow)) return false;
        ++stats_.windowClicks;
        return true;
    }
    if (!button->inWindow && windowOpen) {
        if (!Click(world, kCloseWindow)) return false;
        ++stats_.windowClicks;
        return true;
    }
    if (!Ready(world, button->path) || !Click(world, button->path)) return false;
    ++stats_.purchases;
    return true;
}

}  // namespace stratum
