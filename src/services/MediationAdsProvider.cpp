/*
 * Connects the ad network's notifications to the AdsManager facade. Start subscribes to the SDK's
 * ready notification and starts the SDK; that notification runs InitAds, which registers this
 * provider and sets up the three ad kinds. From then on, handlers reload ads as they fail or
 * close, while Update's ticks drive the network. The handlers capture this object directly, so
 * OnDestroy has to remove them.
 */
#include "services/MediationAdsProvider.h"

#include "clients/AdNetwork.h"
#include "engine/log/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/World.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "services/AdsManager.h"

namespace stratum {
namespace {

constexpr std::string_view kTag = "ads";

engine::Ref<MediationAdsProvider> instance;
const bool resetSubscribed = (engine::World::OnReset().Subscribe([] { instance.Reset(); }), true);

// Both parameters are taken by value, so the coroutine keeps its own copy of the call while it
// waits.
engine::Routine CallAfter(float gameSeconds, std::function<void()> call) {
    co_await engine::Wait(gameSeconds);
    call();
}

}  // namespace

MediationAdsProvider* MediationAdsProvider::Instance() {
    return instance.Get();
}

template <typename... Args>
void MediationAdsProvider::Say(fmt::format_string<Args...> format, Args&&... args) {
    // useLogging is copied from AdsManager in InitAds, so nothing is printed before then unless it
    // was set by hand.
    if (useLogging) engine::Log::Info(kTag, format, std::forward<Args>(args)...);
}

// Subscribes to a network notification for as long as this object lives.
template <typename Event, typename Handler>
void MediationAdsProvider::Listen(Event& event, Handler handler) {
    const engine::EventToken token = event.Subscribe(std::move(handler));
    // Each entry pairs an event with its token and refers to the event by reference, so the
    // network must still exist when OnDestroy runs these.
    unsubscribe_.push_back([&event, token] { event.Unsubscribe(token); });
}

void MediationAdsProvider::Awake() {
    instance = this;
}

void MediationAdsProvider::Start() {
    if (!network) {
        engine::Log::Warning(kTag, "no ad network client: ads stay off");
        return;
    }
    // Subscribed before InitializeSdk, so a notification raised during that call is not missed.
    Listen(network->OnSdkInitialized, [this] { InitAds(); });
    network->SetSdkKey(SdkKey);
    network->InitializeSdk();
}

void MediationAdsProvider::Update() {
    // Unscaled time keeps ads moving while game time is slowed or stopped.
    if (network) network->Tick(engine::Time::unscaledDeltaTime());
}

void MediationAdsProvider::OnDestroy() {
    for (auto& stop : unsubscribe_) stop();
    unsubscribe_.clear();
}

// Adds a fresh set of subscriptions on each call, so it is meant to run once per object.
// useLogging is read first because the steps after it already log; without an AdsManager logging
// is off.
void MediationAdsProvider::InitAds() {
    AdsManager* manager = AdsManager::Instance();
    useLogging = manager && manager->useLogging;
    AdsManager::InitAds(*this);
    Say("Ad mediation SDK initialized");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
}

void MediationAdsProvider::InitializeInterstitialAds() {
    // The id must be in place before the load at the end of this method. Without an AdsManager the
    // field keeps the value it had.
    if (AdsManager* manager = AdsManager::Instance()) InterstitialAdUnitId = manager->interstitialID;
    Listen(network->OnInterstitialLoaded, [this](const std::string&) { Say("Interstitial loaded"); });
    Listen(network->OnInterstitialLoadFailed, [this](const std::string&, int code) {
        Say("Interstitial failed to load with error code: {}", code);
        // Only a failed load waits before the next try; a failed display or a closed ad loads the
        // next one at once.
        LoadAfterDelay(&MediationAdsProvider::LoadInterstitial);
    });
    Listen(network->OnInterstitialDisplayFailed, [this](const std::string&, int code) {
        Say("Interstitial failed to display with error code: {}", code);
        LoadInterstitial();
    });
    Listen(network->OnInterstitialHidden, [this](const std::string&) {
        Say("Interstitial dismissed");
        LoadInterstitial();
    });
    // Comes after the subscriptions, so the result of this first load reaches them.
    LoadInterstitial();
}

// Follows the same order as the interstitial: id, subscriptions, first load. It also settles the
// reward callback that ShowRewarded stored.
void MediationAdsProvider::InitializeRewardedAds() {
    if (AdsManager* manager = AdsManager::Instance()) RewardedAdUnitId = manager->rewardedID;
    Listen(network->OnRewardedLoaded, [this](const std::string&) { Say("Rewarded ad loaded"); });
    Listen(network->OnRewardedLoadFailed, [this](const std::string&, int code) {
        Say("Rewarded ad failed to load with error code: {}", code);
        LoadAfterDelay(&MediationAdsProvider::LoadRewardedAd);
    });
    Listen(network->OnRewardedDisplayFailed, [this](const std::string&, int code) {
        Say("Rewarded ad failed to display with error code: {}", code);
        LoadRewardedAd();
    });
    Listen(network->OnRewardedDisplayed, [this](const std::string&) { Say("Rewarded ad displayed"); });
    Listen(network->OnRewardedClicked, [this](const std::string&) { Say("Rewarded ad clicked"); });
    Listen(network->OnRewardedHidden, [this](const std::string&) {
        Say("Rewarded ad dismissed");
        LoadRewardedAd();
        currentRewardCallback = nullptr;
        RewardedAdCompleteEvent();
    });
    Listen(network->OnRewardedReceivedReward, [this](const std::string&) {
        Say("Rewarded ad received reward");
        // Taken out first: the reward may ask for the next ad.
        std::function<void()> reward = std::move(currentRewardCallback);
        // A moved-from std::function has no guaranteed state, so it is emptied explicitly. This
        // happens before the reward runs, so a callback stored by the reward itself is kept.
        currentRewardCallback = nullptr;
        if (reward) reward();
        RewardedAdCompleteEvent();
    });
    LoadRewardedAd();
}

// Makes no load call of its own: the banner is created once, then shown on a load notification and
// hidden on a failure.
void MediationAdsProvider::InitializeBannerAds() {
    if (AdsManager* manager = AdsManager::Instance()) BannerAdUnitId = manager->bannerID;
    network->CreateBanner(BannerAdUnitId, AdNetwork::BannerPosition::BottomCenter);
    network->SetBannerBackgroundColor(BannerAdUnitId, {0, 0, 0, 0});
    Listen(network->OnBannerLoaded, [this](const std::string& adUnitId) {
        Say("Banner ad loaded! {}", adUnitId);
        ShowBanner();
    });
    Listen(network->OnBannerLoadFailed, [this](const std::string& adUnitId, int code) {
        Say("Banner ad failed to load! {}|{}", adUnitId, code);
        HideBanner();
    });
}

void MediationAdsProvider::LoadInterstitial() {
    network->LoadInterstitial(InterstitialAdUnitId);
}

void MediationAdsProvider::LoadRewardedAd() {
    network->LoadRewarded(RewardedAdUnitId);
}

// Takes the load method as a pointer so that both ad kinds share one delay. A load failing at game
// second 10 is tried again at 13; if that fails too, its handler comes back here, with no limit on
// tries.
void MediationAdsProvider::LoadAfterDelay(void (MediationAdsProvider::*load)()) {
    StartRoutine(CallAfter(ReloadDelay, [this, load] { (this->*load)(); }));
}

void MediationAdsProvider::ShowBanner() {
    // The flag turns repeated calls into no-ops, so a banner that loads again while showing is not
    // shown twice.
    if (!network || isBannerShowing) return;
    network->ShowBanner(BannerAdUnitId);
    isBannerShowing = true;
}

void MediationAdsProvider::HideBanner() {
    if (!network || !isBannerShowing) return;
    network->HideBanner(BannerAdUnitId);
    isBannerShowing = false;
}

// Calls the network directly and flips the flag itself, keeping it in step with ShowBanner and
// HideBanner.
void MediationAdsProvider::ToggleBannerVisibility() {
    if (!network) return;
    if (isBannerShowing) network->HideBanner(BannerAdUnitId);
    else network->ShowBanner(BannerAdUnitId);
    isBannerShowing = !isBannerShowing;
}

void MediationAdsProvider::ShowInterstitial() {
    if (network && network->IsInterstitialReady(InterstitialAdUnitId)) network->ShowInterstitial(InterstitialAdUnitId);
}

void MediationAdsProvider::ShowRewarded(std::function<void()> rewardCallback) {
    // Returns before the callback is stored, so a refused request leaves an earlier pending
    // callback untouched.
    if (!network || !network->IsRewardedReady(RewardedAdUnitId)) return;
    // Stored before the ad is shown, so it is in place for any notification that follows.
    currentRewardCallback = std::move(rewardCallback);
    network->ShowRewarded(RewardedAdUnitId);
}

bool MediationAdsProvider::IsRewardedAvailable() {
    return network && network->IsRewardedReady(RewardedAdUnitId);
}

}  // namespace stratum
