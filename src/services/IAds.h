// The ad provider the AdsManager facade forwards to: one scene object that
// drives the ad mediation service client.
#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace stratum {

// The provider calls AdsManager::InitAds(*this) once its service is ready;
// until then the facade forwards nothing. Every call arrives on the main
// thread and returns at once.
class IAds : public engine::Component {
public:
    // Fired by the provider after every rewarded completion (the reward,
    // and the hide).
    engine::Event<> OnRewardedAdComplete;
    void RewardedAdCompleteEvent() { OnRewardedAdComplete.Invoke(); }
    bool OnRewardedAdCompleteIsNull() const { return OnRewardedAdComplete.Count() == 0; }

    // Sets up the service (interstitials, rewarded ads, the banner).
    virtual void InitAds() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // Shows a loaded interstitial; none loaded: nothing.
    virtual void ShowInterstitial() = 0;
    // Shows a loaded rewarded ad and runs `rewardCallback` once, on the main
    // thread, when the player earns the reward; none loaded: the callback is
    // dropped.
    virtual void ShowRewarded(std::function<void()> rewardCallback) = 0;
    virtual bool IsRewardedAvailable() = 0;
};

}  // namespace stratum
