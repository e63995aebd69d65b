// The ads facade game logic calls: rewarded, interstitial and banner ads.
// One scene object carries the designer settings; the state is class-wide.
// Until the provider reports its service initialised every call does
// nothing: no ad, no callback, false. The interstitial cooldown runs in game
// seconds, so it follows the time scale. A new player's first minutes of play
// (real seconds, counted while the scene runs and saved) bring no
// interstitial at all.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace stratum {

class IAds;

class AdsManager : public engine::Component {
public:
    static constexpr float DefaultTimeBetweenIntBanner = 60.0f;
    // Real seconds played so far, saved once a whole second has passed,
    // until the grace is over.
    static constexpr std::string_view KeyPlaySeconds = "PlaySeconds";

    // Designer settings.
    bool useLogging = false;  // write the facade's log lines
    bool dntDestroyOnLoad = false;
    float timeBetweenIntBanner = DefaultTimeBetweenIntBanner;  // game seconds
    std::string bannerID, interstitialID, rewardedID;           // ad unit ids
    // Real seconds of play before the first interstitial; 0: none.
    float firstInterstitialAfterSeconds = 0.0f;

    // Fired once when ads become ready.
    static engine::Event<>& OnAdsInitEvent();
    // The callback of the argument-less ShowRewarded; cleared after every
    // rewarded completion.
    static std::function<void()> OnRewardedVideoShown;
    // Fired after every rewarded completion.
    static std::function<void()> OnRewardedVideoShown_Lock;

    // The scene object, or nullptr.
    static AdsManager* Instance();

    int ExecutionOrder() const override { return -200; }
    void Awake() override;
    // Ends the interstitial cooldown when its game time is over, and counts
    // the play time toward the first interstitial.
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    // Real seconds played, as counted toward the first interstitial (the
    // count stops once the grace is over).
    static double PlaySeconds();

    // Called by the provider once its service is initialised. Held weakly: a
    // destroyed provider counts as not initialised.
    static void InitAds(IAds& provider);
    static bool IsInit();

    // When initialised and either `instantShow` or the cooldown is over,
    // shows a loaded interstitial. A call without `instantShow` that gets
    // this far starts the cooldown whether or not an ad was shown;
    // `instantShow` neither needs nor starts it. Game code passes false.
    // Within a new player's grace a call without `instantShow` shows
    // nothing and starts no cooldown.
    static void ShowInterstitial(bool instantShow);
    static void UpdateInterstitialAvailable();
    static bool CanShowInterstitial();
    // When initialised and a rewarded ad is loaded, shows it; `callback` runs
    // once, when the player earns the reward. Otherwise (or when the player
    // closes the ad early) it never runs and nothing is shown. A later
    // request replaces a callback that has not run.
    static void ShowRewarded(std::function<void()> callback);
    static void ShowRewarded();
    // False before initialisation, else whether a rewarded ad is loaded.
    static bool IsRewardedAvailable();
    static void ShowBanner();
    static void HideBanner();
};

}  // namespace stratum
