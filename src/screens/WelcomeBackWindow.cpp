/*
 * Displays an offered amount and turns each button into a call to AwayEarnings::Collect, with true
 * only from the rewarded ad's callback. The amount is not kept: Show() writes it into the texts,
 * and the payout is entirely Collect()'s matter. The window must be given its figure through
 * Show(), as Start() only connects the buttons.
 */
#include "screens/WelcomeBackWindow.h"

#include <fmt/format.h>

#include "core/AudioManager.h"
#include "economy/AwayEarnings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventer.h"
#include "ui/UIManager.h"

namespace stratum {
AwayEarnings* WelcomeBackWindow::Away() {
    if (!away) away = engine::FindObjectOfType<AwayEarnings>();
    return away.Get();
}

void WelcomeBackWindow::Start() {
    const engine::Ref<WelcomeBackWindow> self = this;
    if (engine::Button* collect = buttonCollect.Get()) collect->onClick += [self] {
        if (self) self->ButtonCollect();
    };
    if (engine::Button* ads = buttonAds.Get()) ads->onClick += [self] {
        if (self) self->ButtonAds();
    };
    // The close key hides the window itself; what was earned is paid all the same.
    if (engine::Button* close = buttonClose.Get()) close->onClick += [self] {
        if (WelcomeBackWindow* window = self.Get())
            if (AwayEarnings* a = window->Away()) a->Collect(false);
    };
}

void WelcomeBackWindow::Show(const Number& amount) {
    if (engine::Text* text = amountView.Get()) text->text = amount.ToString();
    // The doubled figure is for display only: an amount of 40 is shown here as 80, but Collect()
    // receives just a flag.
    if (engine::Text* text = doubledView.Get()) text->text = fmt::format("Watch an ad: {}", (amount * 2.0f).ToString());
    Korvel::UI::UIManager::ShowWindow(gameObject());
}

void WelcomeBackWindow::ButtonCollect() {
    Korvel::Audio::AudioManager::PlayDefault(Korvel::Audio::AudioManager::TAP_BUTTON);
    // The result is ignored, so the window is asked to close whether or not anything was paid.
    if (AwayEarnings* a = Away()) a->Collect(false);
    Korvel::UI::UIManager::HideWindowIfOnTop(gameObject());
}

// Nothing is closed up front: if ads are not ready, or the player leaves the ad early, the
// callback never runs and the window stays open with its other buttons usable.
void WelcomeBackWindow::ButtonAds() {
    // The payout comes after the ad, by which time this window may be gone.
    const engine::Ref<WelcomeBackWindow> self = this;
    AdsManager::ShowRewarded([self] {
        WelcomeBackWindow* window = self.Get();
        if (!window) return;
        AwayEarnings* a = window->Away();
        // The log entry and the closing depend on Collect(true) reporting success, so a refused
        // payout is not counted as a watched offer.
        if (!a || !a->Collect(true)) return;
        Lumra::AnalyticsEventer::AddLog("adsWelcomeBack");
        Korvel::UI::UIManager::HideWindowIfOnTop(window->gameObject());
    });
}

}  // namespace stratum
