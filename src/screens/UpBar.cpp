#include "screens/UpBar.h"

#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace stratum {
namespace {

using Korvel::Currency::Currency;
using Korvel::Currency::CurrencyManager;
using Korvel::UI::UIManager;
using EnTypeShow = UIManager::ElementState::EnTypeShow;

void Follow(Currency* currency, const engine::Ref<engine::Text>& view) {
    if (!currency) return;
    currency->OnChanging().Subscribe([view](const Number& value) {
        if (engine::Text* text = view.Get()) text->text = value.ToString();
    });
    if (engine::Text* text = view.Get()) text->text = currency->CurrentValue().ToString();
}

}  // namespace

void UpBar::Start() {
    Follow(CurrencyManager::Money(), moneyView);
    Follow(CurrencyManager::Crystal(), crystalView);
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
        const std::optional<UIManager::ElementState>& state =
            ui.GetCountWindowInStack() > 0 ? ui.Windows().back().viewMoney : ui.ViewMoneyLastScreen();
        ChangeScreen(state ? &*state : nullptr);
    }
}

void UpBar::ButtonShop() {
    engine::GameObject* shop = shopScreen.Get();
    if (!shop) return;
    UIManager::ShowWindow(*shop, UIManager::ElementState().SetShow(EnTypeShow::CUSTOM));
}

void UpBar::ChangeScreen(const UIManager::ElementState* state) {
    switch (UIManager::ElementState::ShowOf(state)) {
        case EnTypeShow::SHOW:
            for (const auto& shop : buttonsShop)
                if (engine::Button* button = shop.Get()) {
                    button->gameObject().SetActive(true);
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
