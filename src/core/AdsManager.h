// The ads entry points game logic calls: rewarded, interstitial and banner
// ads. Until the ad provider reports its service initialised, every call does
// nothing: no ad, no callback, false.
#pragma once

#include <functional>

namespace stratum {

class IAds;

class AdsManager {
public:
    AdsManager() = delete;

    // Game seconds between two interstitials requested without instantShow.
    static constexpr float DefaultTimeBetweenIntBanner = 60.0f;
    static float timeBetweenIntBanner;

    // Called by the provider once its service is initialised. Held weakly: a
    // destroyed provider counts as not initialised.
    static void InitAds(IAds& provider);
    static bool IsInit();

    // When initialised and a rewarded ad is loaded, shows it; `callback` runs
    // once, when the player earns the reward. Otherwise (or when the player
    // closes the ad early) it never runs and nothing is shown. A later
    // request replaces a callback that has not run.
    static void ShowRewarded(std::function<void()> callback);
    // When initialised and either `instantShow` or the cooldown is over,
    // shows a loaded interstitial. A call without `instantShow` that gets
    // this far starts the cooldown (timeBetweenIntBanner game seconds),
    // whether or not an ad was loaded; `instantShow` neither needs nor starts
    // it. Game code passes false.
    static void ShowInterstitial(bool instantShow);
    // False before initialisation, else whether a rewarded ad is loaded.
    static bool IsRewardedAvailable();
    static void ShowBanner();
    static void HideBanner();
};

}  // namespace stratum
