/*
 * Shows the experience manager's current money reward and passes the three buttons on to that
 * manager, which does the paying. Refresh runs on enable and in each LateUpdate, and rewrites the
 * text only when the amount differs from the one last shown.
 */
#include "screens/ExpirienceWindow.h"

#include <string>

#include "economy/ExpirienceManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/LevelGenerator.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEventer.h"

namespace stratum {

// Clearing the flag makes the next successful refresh write the text, even if the reward equals
// the last one shown.
void ExpirienceWindow::OnEnable() {
    hasShown_ = false;
    Refresh();
}

void ExpirienceWindow::LateUpdate() {
    Refresh();
}

void ExpirienceWindow::Refresh() {
    ExpirienceManager* manager = expirienceManager.Get();
    engine::Text* view = rewardView.Get();
    if (!manager || !view) return;
    const Number reward = manager->GetRewardMoney();
    // Formatting only on a change: this runs every frame the window is up.
    if (hasShown_ && reward == shown_) return;
    shown_ = reward;
    hasShown_ = true;
    view->text = reward.ToString();
}

void ExpirienceWindow::Start() {
    // The handlers hold a Ref and test it on each click, so a click after the window is gone does
    // nothing.
    const engine::Ref<ExpirienceWindow> self = this;
    if (engine::Button* ads = buttonGetRewardAds.Get()) ads->onClick += [self] {
        if (ExpirienceManager* manager = self ? self->expirienceManager.Get() : nullptr) manager->GetRewardAds();
    };
    if (engine::Button* crystal = buttonGetRewardCrystal.Get()) crystal->onClick += [self] {
        if (ExpirienceManager* manager = self ? self->expirienceManager.Get() : nullptr) manager->GetRewardCrystal();
    };
    if (engine::Button* close = buttonClose.Get()) close->onClick += [self] {
        if (self) self->Close();
    };
}

void ExpirienceWindow::Close() {
    ExpirienceManager* manager = expirienceManager.Get();
    if (!manager) return;
    // The reward is claimed before the ad is asked for, and the level logged is the one read after
    // both calls.
    manager->GetRewardClose();
    AdsManager::ShowInterstitial(false);
    Lumra::AnalyticsEventer::AddLog("CloseLVLup", {{"X", std::to_string(LevelGenerator::IndexCurrentLevel())},
                                                   {"Y", std::to_string(manager->CurrentExpirience())}});
}

}  // namespace stratum
