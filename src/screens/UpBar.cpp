/*
 * Shows money and crystals as rolling numbers and sets the shop buttons to suit the screen or
 * window on top. Follow subscribes to a currency and restarts its Roll on each change; LateUpdate
 * ages the running rolls and redraws them. A roll is at rest once its age reaches RollTime.
 * Separately, the UI manager's money-view broadcasts reach ChangeScreen, which shows, disables or
 * hides the buttons.
 */
#include "screens/UpBar.h"

#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace stratum {
namespace {

using Korvel::Currency::Currency;
using Korvel::Currency::CurrencyManager;
using Korvel::UI::UIManager;
using EnTypeShow = UIManager::ElementState::EnTypeShow;

// Where a roll stands after `t` of its time (0..1): quick at first, settling.
Number Between(const Number& from, const Number& to, float t) {
    const float a = from.ToFloat(), b = to.ToFloat();
    // Beyond single precision a roll could not be shown faithfully: jump.
    if (t >= 1.0f || !std::isfinite(a) || !std::isfinite(b) || b > 1e30f) return to;
    // Cubic ease-out: at half time it gives 1 - 0.125 = 0.875, so a roll from 100 to 200 already
    // shows 187.5.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    return Number(a + (b - a) * eased, 0);
}

void Show(UpBar::Roll& roll) {
    if (engine::Text* text = roll.view.Get())
        text->text = Between(roll.from, roll.to, roll.age / UpBar::RollTime).ToString();
}

}  // namespace

// `roll` must be a member of this bar: the handler keeps a plain pointer to it and relies on the
// check of `self` to know that it still exists.
void UpBar::Follow(Currency* currency, Roll& roll) {
    if (!currency) return;
    const engine::Ref<UpBar> self = this;
    Roll* const target = &roll;
    currency->OnChanging().Subscribe([self, target](const Number& value) {
        UpBar* bar = self.Get();
        if (!bar) return;
        // From what is shown now, so a change during a roll carries on from there.
        target->from = Between(target->from, target->to, target->age / RollTime);
        target->to = value;
        // When the world is not presented the roll starts out finished, and Show writes the new
        // value straight away.
        target->age = bar->gameObject().world().Presented() ? 0.0f : RollTime;
        Show(*target);
    });
    // The first value appears without a roll, as both ends are equal and the age is already full.
    roll.from = roll.to = currency->CurrentValue();
    roll.age = RollTime;
    Show(roll);
}

void UpBar::LateUpdate() {
    // Unscaled time, so the numbers keep rolling while game time is slowed or stopped.
    const float dt = engine::Time::unscaledDeltaTime();
    for (Roll* roll : {&money_, &crystal_}) {
        if (roll->age >= RollTime) continue;
        // Capped at RollTime, so the last step has t = 1 and Between returns the exact target, not
        // a rounded float.
        roll->age = std::min(RollTime, roll->age + dt);
        Show(*roll);
    }
}

void UpBar::Start() {
    // The views must be set before Follow, which writes the first text at once.
    money_.view = moneyView;
    crystal_.view = crystalView;
    Follow(CurrencyManager::Money(), money_);
    Follow(CurrencyManager::Crystal(), crystal_);
    const engine::Ref<UpBar> self = this;
    for (const engine::Ref<engine::Button>& shop : buttonsShop)
        if (engine::Button* button = shop.Get()) button->onClick += [self] {
            if (UpBar* bar = self.Get()) bar->ButtonShop();
        };
    UIManager::OnChangeViewMoney.Subscribe([self](const UIManager::ElementState* state) {
        if (UpBar* bar = self.Get()) bar->ChangeScreen(state);
    });
    // A screen or window shown before this first frame (the level-complete
    // screen on a restart into a dug-out level) broadcast to nobody.
    if (UIManager::HasInstance()) {
        const UIManager& ui = UIManager::Instance();
        // A window on top decides before the screen behind it; with no stored state, null goes on
        // to ChangeScreen.
        const std::optional<UIManager::ElementState>& state =
            ui.GetCountWindowInStack() > 0 ? ui.Windows().back().viewMoney : ui.ViewMoneyLastScreen();
        ChangeScreen(state ? &*state : nullptr);
    }
}

void UpBar::ButtonShop() {
    engine::GameObject* shop = shopScreen.Get();
    if (!shop) return;
    // Asks for the CUSTOM view, in which ChangeScreen keeps the shop buttons visible but not
    // clickable.
    UIManager::ShowWindow(*shop, UIManager::ElementState().SetShow(EnTypeShow::CUSTOM));
}

void UpBar::ChangeScreen(const UIManager::ElementState* state) {
    switch (UIManager::ElementState::ShowOf(state)) {
        case EnTypeShow::SHOW:
            for (const auto& shop : buttonsShop)
                if (engine::Button* button = shop.Get()) {
                    button->gameObject().SetActive(true);
                    // Set again here because an earlier CUSTOM view may have switched it off.
                    button->interactable = true;
                }
            for (const auto& plus : pluses)
                if (engine::GameObject* object = plus.Get()) object->SetActive(true);
            break;
        case EnTypeShow::CUSTOM:
            for (const auto& shop : buttonsShop)
                if (engine::Button* button = shop.Get()) {
                    button->gameObject().SetActive(true);
                    button->interactable = false;
                }
            for (const auto& plus : pluses)
                if (engine::GameObject* object = plus.Get()) object->SetActive(false);
            break;
        case EnTypeShow::HIDE:
            for (const auto& shop : buttonsShop)
                if (engine::Button* button = shop.Get()) button->gameObject().SetActive(false);
            break;
    }
}

}  // namespace stratum
