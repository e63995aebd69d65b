#include "run/LongGamePlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/BigMath.h"
#include "economy/BonusesManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/FreshStart.h"
#include "economy/MoneySinks.h"
#include "screens/FreshStartWindow.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "run/GameState.h"
#include "run/TouchPoints.h"
#include "screens/SinksWindow.h"
#include "screens/WelcomeBackWindow.h"
#include "ui/UIManager.h"

namespace stratum {
namespace {

constexpr std::string_view kSinksButton = "MainScreen/buttonSinks";
constexpr std::string_view kFreshStartButton = "MainScreen/buttonFreshStart";

// The button's object at `path`, when it is shown and takes input.
engine::GameObject* Shown(engine::World& world, std::string_view path) {
    engine::GameObject* object = TouchPoints::Find(world, path);
    const auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    return button && object->ActiveInHierarchy() && button->IsInteractable() ? object : nullptr;
}

engine::GameObject* TopWindow() {
    if (!Korvel::UI::UIManager::HasInstance()) return nullptr;
    const auto& windows = Korvel::UI::UIManager::Instance().Windows();
    return windows.empty() ? nullptr : windows.back().obj.Get();
}

}  // namespace

int LongGamePlayer::Wanted(bool greedy, double now) const {
    const MoneySinks* sinks = sinks_.Get();
    const Korvel::Currency::Currency* money = Korvel::Currency::CurrencyManager::Money();
    if (!sinks || !money || now - lastSink_ < SinkInterval) return -1;
    int best = -1;
    double lowest = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < MoneySinks::Offers.size(); ++i) {
        const double price = BigMath::ToDouble(sinks->Price(MoneySinks::Offers[i]));
        if (price < lowest) {
            lowest = price;
            best = static_cast<int>(i);
        }
    }
    if (best < 0) return -1;
    // The timed bonuses are kept running, even by the saving player: one
    // about to run out comes first (a purchase extends it), then one not
    // running. So each switches on once, in the first round it is open,
    // and the diggers' pace does not rise and fall with it.
    double factor = greedy ? 1.0 : IdleFactor;
    if (BonusesManager::HasInstance()) {
        const BonusesManager& bonuses = BonusesManager::Instance();
        int chosen = -1;
        for (size_t i = 0; i < MoneySinks::Offers.size(); ++i) {
            const MoneySinks::Offer offer = MoneySinks::Offers[i];
            const Bonus* bonus = offer == MoneySinks::Offer::Speed    ? &bonuses.bonusSpeed
                                 : offer == MoneySinks::Offer::Damage ? &bonuses.bonusDamage
                                                                      : nullptr;
            if (!bonus) continue;
            if (bonus->elements.empty()) {
                if (chosen < 0) chosen = static_cast<int>(i);
            } else if (bonus->elements.front().timer < 2.0 * SinkInterval) {
                chosen = static_cast<int>(i);
                break;
            }
        }
        if (chosen >= 0) {
            best = chosen;
            lowest = BigMath::ToDouble(sinks->Price(MoneySinks::Offers[static_cast<size_t>(chosen)]));
            factor = 1.0;
        }
    }
    const double held = BigMath::ToDouble(money->CurrentValue());
    return held >= factor * lowest ? best : -1;
}

bool LongGamePlayer::WantsFreshStart(engine::World& world, bool greedy) {
    if (!fresh_) fresh_ = world.FindObjectOfType<FreshStart>();
    FreshStart* fresh = fresh_.Get();
    if (!fresh) return false;
    const double now = world.clock().RealTime();
    if (fresh->Count() != freshCount_) {
        // A new run: its clock starts now.
        freshCount_ = fresh->Count();
        runStart_ = now;
        bestRate_ = 0.0;
    }
    if (!fresh->Open()) return false;
    // Followed from the moment it is open, so a best reached while the trade
    // is still below its minimum counts.
    const float offer = fresh->Offer();
    const double rate = static_cast<double>(offer) / std::max(now - runStart_, 1.0);
    bestRate_ = std::max(bestRate_, rate);
    if (!fresh->CanTake()) return false;
    if (greedy) return offer >= GreedyFreshStart;
    return offer >= PatientEnough || (offer >= PatientMinimum && rate < PatientFall * bestRate_);
}

engine::GameObject* LongGamePlayer::InWindow(engine::World& world, bool greedy) {
    engine::GameObject* top = TopWindow();
    collecting_ = false;
    // What the diggers earned while away: collected as it is offered.
    if (WelcomeBackWindow* welcome = top ? top->GetComponent<WelcomeBackWindow>() : nullptr) {
        engine::Button* collect = welcome->buttonCollect.Get();
        collecting_ = true;
        return collect && collect->IsInteractable() ? &collect->gameObject() : nullptr;
    }
    if (FreshStartWindow* trade = top ? top->GetComponent<FreshStartWindow>() : nullptr) {
        engine::Button* button = trade->buttonTrade.Get();
        if (!button || !button->IsInteractable() || !WantsFreshStart(world, greedy)) return nullptr;
        collecting_ = true;
        return &button->gameObject();
    }
    SinksWindow* window = top ? top->GetComponent<SinksWindow>() : nullptr;
    if (!window) return nullptr;
    sinks_ = window->sinks.Get() ? window->sinks.Get() : world.FindObjectOfType<MoneySinks>();
    // In the window even the patient player spends down to what is idle.
    const double now = world.clock().RealTime();
    const int wanted = Wanted(greedy, now);
    if (wanted < 0) return nullptr;
    engine::Button* button = window->rows[static_cast<size_t>(wanted)].button.Get();
    if (!button || !button->IsInteractable()) return nullptr;
    lastSink_ = now;
    return &button->gameObject();
}

engine::GameObject* LongGamePlayer::OnMainScreen(engine::World& world, bool greedy) {
    if (WantsFreshStart(world, greedy))
        if (engine::GameObject* trade = Shown(world, kFreshStartButton)) return trade;
    engine::GameObject* open = Shown(world, kSinksButton);
    if (!open) return nullptr;
    if (!sinks_) sinks_ = world.FindObjectOfType<MoneySinks>();
    return Wanted(greedy, world.clock().RealTime()) < 0 ? nullptr : open;
}

}  // namespace stratum
