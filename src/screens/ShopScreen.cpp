/*
 * Sells timed bonuses and money for crystals, and gives a bonus or crystals for an ad. Start ties
 * each button to a purchase by its list index, and OnEnable writes the prices and amounts. A
 * crystal purchase goes in a fixed order: check the index, take the crystals, grant, save, click,
 * log; a failed payment ends it before anything is granted. The ad offers do their granting,
 * saving and logging inside the callback given to the ads manager.
 */
#include "screens/ShopScreen.h"

#include <fmt/format.h>

#include "core/AudioManager.h"
#include "core/SaveManager.h"
#include "economy/BonusesManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/UpgradeManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventer.h"

namespace stratum {
namespace {

using Korvel::Currency::CurrencyManager;

// A float in general form: the shortest text that reads back as the same
// float, with the device's decimal separator.
std::string GeneralForm(float value) {
    // 1.5 becomes "1.5", or "1,5" where the separator is a comma; 2 has no dot and stays "2".
    std::string text = fmt::format("{}", value);
    if (const size_t dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, Number::DecimalSeparator());
    return text;
}

// False when there is no crystal currency or when Take refuses; callers must then grant nothing.
bool TakeCrystals(int cost) {
    Korvel::Currency::Currency* crystal = CurrencyManager::Crystal();
    return crystal && crystal->Take(cost);
}

void Click() {
    Korvel::Audio::AudioManager::PlayDefault(Korvel::Audio::AudioManager::TAP_BUTTON);
}

}  // namespace

// A value of 1.5 for 300 seconds gives "SHOP_1.5time300" on a device that uses a dot.
std::string ShopScreen::SpeedEvent(float value, int seconds) {
    return "SHOP_" + GeneralForm(value) + "time" + std::to_string(seconds);
}

std::string ShopScreen::DamageEvent(float value, int seconds) {
    return "SHOP_" + GeneralForm(value) + "power" + std::to_string(seconds);
}

// A fixed part of 500 and an estimated income of 1200 over secondsWarp pay 1700. OnEnable and
// BuyTimeWarp both come here, so the shown and the paid amount follow one formula, though income
// may have changed in between.
Number ShopScreen::WarpAmount(const ButtonTimeWarp& warp) {
    return warp.defaultValue + UpgradeManager::GetProfitForSec(warp.secondsWarp);
}

// The handlers keep the index, not a reference to the offer, so replacing an offer in its list
// later is harmless to them. Buttons put into the lists after this run get no handler.
void ShopScreen::Start() {
    const engine::Ref<ShopScreen> self = this;
    auto wire = [&self](const engine::Ref<engine::Button>& button, auto action) {
        if (engine::Button* b = button.Get()) b->onClick += [self, action] {
            if (ShopScreen* shop = self.Get()) action(*shop);
        };
    };
    wire(buttonSpeedAds.button, [](ShopScreen& shop) { shop.BuySpeedForAd(); });
    wire(buttonCrystalAds, [](ShopScreen& shop) { shop.BuyCrystalsForAd(); });
    for (size_t i = 0; i < buttonsSpeed.size(); ++i)
        wire(buttonsSpeed[i].button, [i](ShopScreen& shop) { shop.BuySpeed(i); });
    for (size_t i = 0; i < buttonsDamage.size(); ++i)
        wire(buttonsDamage[i].button, [i](ShopScreen& shop) { shop.BuyDamage(i); });
    for (size_t i = 0; i < buttonsTimeWarps.size(); ++i)
        wire(buttonsTimeWarps[i].button, [i](ShopScreen& shop) { shop.BuyTimeWarp(i); });
}

void ShopScreen::OnEnable() {
    for (const ButtonTimeWarp& warp : buttonsTimeWarps) {
        if (engine::Text* view = warp.secondsView.Get()) view->text = WarpAmount(warp).ToString();
        if (engine::Text* view = warp.costView.Get()) view->text = std::to_string(warp.costCrystal);
    }
    for (const auto* list : {&buttonsSpeed, &buttonsDamage})
        for (const ButtonBonus& offer : *list)
            if (engine::Text* view = offer.costView.Get()) view->text = std::to_string(offer.costCrystal);
}

// The callback may run after the shop is gone; it then returns without granting, saving or
// logging.
void ShopScreen::BuySpeedForAd() {
    const engine::Ref<ShopScreen> self = this;
    AdsManager::ShowRewarded([self] {
        ShopScreen* shop = self.Get();
        if (!shop) return;
        if (BonusesManager* bonuses = shop->bonusesManager.Get())
            bonuses->ButtonAddTimeBonusSpeed(shop->buttonSpeedAds.value, shop->buttonSpeedAds.seconds);
        Korvel::Save::SaveManager::SaveNow();
        Lumra::AnalyticsEventer::AddLog("ads_speedSHOP");
    });
}

// Captures nothing of the shop, so the crystals are paid even if the shop no longer exists when
// the callback runs.
void ShopScreen::BuyCrystalsForAd() {
    AdsManager::ShowRewarded([] {
        if (Korvel::Currency::Currency* crystal = CurrencyManager::Crystal())
            crystal->AddWithoutAnimation(Number(CrystalsForAd));
        Korvel::Save::SaveManager::SaveNow();
        Lumra::AnalyticsEventer::AddLog("ads_crystalSHOP");
    });
}

void ShopScreen::BuySpeed(size_t index) {
    if (index >= buttonsSpeed.size()) return;
    // A copy, so payment, grant and log entry all use the same values even if the list changes
    // meanwhile.
    const ButtonBonus offer = buttonsSpeed[index];
    if (!TakeCrystals(offer.costCrystal)) return;
    if (BonusesManager* bonuses = bonusesManager.Get()) bonuses->ButtonAddTimeBonusSpeed(offer.value, offer.seconds);
    // Saved after both payment and grant, so that no save made here falls between the two.
    Korvel::Save::SaveManager::SaveNow();
    Click();
    Lumra::AnalyticsEventer::AddLog(SpeedEvent(offer.value, offer.seconds));
}

void ShopScreen::BuyDamage(size_t index) {
    if (index >= buttonsDamage.size()) return;
    const ButtonBonus offer = buttonsDamage[index];
    if (!TakeCrystals(offer.costCrystal)) return;
    if (BonusesManager* bonuses = bonusesManager.Get()) bonuses->ButtonAddTimeBonusDamage(offer.value, offer.seconds);
    Korvel::Save::SaveManager::SaveNow();
    Click();
    Lumra::AnalyticsEventer::AddLog(DamageEvent(offer.value, offer.seconds));
}

void ShopScreen::BuyTimeWarp(size_t index) {
    if (index >= buttonsTimeWarps.size()) return;
    const ButtonTimeWarp warp = buttonsTimeWarps[index];
    if (!TakeCrystals(warp.costCrystal)) return;
    // The amount is worked out here, at payment, not taken from the text on the button.
    if (Korvel::Currency::Currency* money = CurrencyManager::Money()) money->AddWithoutAnimation(WarpAmount(warp));
    Korvel::Save::SaveManager::SaveNow();
    Click();
    Lumra::AnalyticsEventer::AddLog("SHOP_time" + std::to_string(warp.secondsWarp));
}

}  // namespace stratum
