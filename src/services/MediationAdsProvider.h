// The ad provider over the ad mediation service client (AdNetwork): starts
// the service on its first frame, then sets up one interstitial, one
// rewarded ad and the banner, reloads after failures and hides, and keeps
// the reward callback of the rewarded ad on screen until it is paid or the
// ad is hidden. Notifications arrive on the main thread (the network is
// ticked from Update with the real frame time).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "services/IAds.h"

namespace stratum {

class AdNetwork;

class MediationAdsProvider : public IAds {
public:
    // Game seconds before a failed load is tried again.
    static constexpr float ReloadDelay = 3.0f;

    // Configuration: the SDK key (86 letters, digits and underscores).
    std::string SdkKey;
    // Copied from AdsManager at initialisation.
    std::string InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId;
    bool isBannerShowing = false;
    bool useLogging = false;
    // The callback of the rewarded ad being shown; empty when idle.
    std::function<void()> currentRewardCallback;

    // The service client, owned by the shell; must outlive this object.
    AdNetwork* network = nullptr;

    static MediationAdsProvider* Instance();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitAds() override;
    void ShowBanner() override;
    void HideBanner() override;
    void ToggleBannerVisibility();
    void ShowInterstitial() override;
    void ShowRewarded(std::function<void()> rewardCallback) override;
    bool IsRewardedAvailable() override;

private:
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadAfterDelay(void (MediationAdsProvider::*load)());
    template <typename... Args>
    void Say(fmt::format_string<Args...> format, Args&&... args);
    template <typename Event, typename Handler>
    void Listen(Event& event, Handler handler);

    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace stratum
