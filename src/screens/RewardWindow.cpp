/*
 * Pays a window's reward after a rewarded ad or for crystals taken on the spot. Both paths run the
 * subclass's PayReward first and save next, so the save includes the reward, and log the event
 * last.
 */
#include "screens/RewardWindow.h"

#include <string>

#include "core/AudioManager.h"
#include "core/SaveManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "engine/ui/Button.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventer.h"

namespace stratum {

void RewardWindow::Start() {
    const engine::Ref<RewardWindow> self = this;
    if (engine::Button* ads = buttonAds.Get()) ads->onClick += [self] {
        if (self) self->ButtonAds();
    };
    if (engine::Button* crystal = buttonCrystal.Get()) crystal->onClick += [self] {
        if (self) self->ButtonCrystal();
    };
}

void RewardWindow::ButtonAds() {
    // The reward comes after the ad, by which time this window may be gone.
    const engine::Ref<RewardWindow> self = this;
    AdsManager::ShowRewarded([self] {
        RewardWindow* window = self.Get();
        if (!window) return;
        // Copied before PayReward closes the window, because AdEvent returns only a view and the
        // text is needed afterwards.
        const std::string event(window->AdEvent());
        window->PayReward();
        Korvel::Save::SaveManager::SaveNow();
        Lumra::AnalyticsEventer::AddLog(event);
    });
}

void RewardWindow::ButtonCrystal() {
    Korvel::Currency::Currency* crystal = Korvel::Currency::CurrencyManager::Crystal();
    // Take both tests and charges the balance, so a refusal leaves before any reward, save or log.
    if (!crystal || !crystal->Take(costCrystal)) return;
    PayReward();
    Korvel::Save::SaveManager::SaveNow();
    Korvel::Audio::AudioManager::PlayDefault(Korvel::Audio::AudioManager::TAP_BUTTON);
    Lumra::AnalyticsEventer::AddLog(CrystalEvent());
}

}  // namespace stratum
