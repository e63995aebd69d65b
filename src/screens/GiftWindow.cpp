/*
 * Works out the gift's amount from the current income, both on showing the window and on paying,
 * and closes the window after the payment.
 */
#include "screens/GiftWindow.h"

#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/UpgradeManager.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"

namespace stratum {

Number GiftWindow::RewardAmount() const {
    return defaultReward + UpgradeManager::GetProfitForSec(secondsReward);
}

void GiftWindow::GetReward() {
    // Without a money currency nothing is paid, but the window still closes.
    if (Korvel::Currency::Currency* money = Korvel::Currency::CurrencyManager::Money())
        money->AddWithoutAnimation(RewardAmount());
    Korvel::UI::UIManager::HideWindow(gameObject());
}

void GiftWindow::OnEnable() {
    if (engine::Text* view = moneyView.Get()) view->text = RewardAmount().ToString();
}

}  // namespace stratum
