#include "run/LongGamePlayer.h"

#include <limits>

#include "core/BigMath.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/MoneySinks.h"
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

bool Shown(engine::World& world, std::string_view path) {
    const engine::GameObject* object = TouchPoints::Find(world, path);
    const auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    return button && object->ActiveInHierarchy() && button->IsInteractable();
}

engine::GameObject* TopWindow() {
    if (!Korvel::UI::UIManager::HasInstance()) return nullptr;
    const auto& windows = Korvel::UI::UIManager::Instance().Windows();
    return windows.empty() ? nullptr : windows.back().obj.Get();
}

}  // namespace

int LongGamePlayer::Wanted(bool greedy) const {
    const MoneySinks* sinks = sinks_.Get();
    const Korvel::Currency::Currency* money = Korvel::Currency::CurrencyManager::Money();
    if (!sinks || !money) return -1;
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
    const double held = BigMath::ToDouble(money->CurrentValue());
    return held >= (greedy ? 1.0 : IdleFactor) * lowest ? best : -1;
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
    SinksWindow* window = top ? top->GetComponent<SinksWindow>() : nullptr;
    if (!window) return nullptr;
    sinks_ = window->sinks.Get() ? window->sinks.Get() : world.FindObjectOfType<MoneySinks>();
    // In the window even the patient player spends down to what is idle.
    const int wanted = Wanted(greedy);
    if (wanted < 0) return nullptr;
    engine::Button* button = window->rows[static_cast<size_t>(wanted)].button.Get();
    if (!button || !button->IsInteractable()) return nullptr;
    return &button->gameObject();
}

engine::GameObject* LongGamePlayer::OnMainScreen(engine::World& world, bool greedy) {
    if (!Shown(world, kSinksButton)) return nullptr;
    if (!sinks_) sinks_ = world.FindObjectOfType<MoneySinks>();
    if (Wanted(greedy) < 0) return nullptr;
    return TouchPoints::Find(world, kSinksButton);
}

}  // namespace stratum
