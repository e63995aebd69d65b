// The ad mediation service client, a stand-in for the outside SDK:
// initialisation with an SDK key, interstitial and rewarded ads that load
// with a configurable fill rate, latency and error code, and a banner. Time
// passes through Tick (real seconds); every notification is delivered on the
// caller's thread, inside Tick or inside the call that caused it. An ad on
// screen waits for the player: Finish (watched to the end and closed), Close
// (closed; before the end of a rewarded ad it forfeits the reward), or
// FailDisplay. The shell owns it; it outlives every World.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Color.h"

namespace stratum {

class AdNetwork {
public:
    struct Options {
        double fillRate = 1.0;           // chance that a load fills, 0..1
        double loadSeconds = 0.5;        // real seconds a load takes
        int loadErrorCode = 204;         // the code of a load that does not fill
        double initSeconds = 0.1;        // real seconds the initialisation takes
        double adSeconds = 5.0;          // length of a full-screen ad, real seconds
        double bannerRetrySeconds = 10;  // a banner that failed to load tries again
        bool rewardAfterHide = false;    // some networks report the reward after the hide
        uint64_t seed = 1;               // fill draws repeat with the seed
    };
    enum class AdKind { Interstitial, Rewarded };
    enum class BannerPosition { BottomCenter, TopCenter };
    struct Showing {
        AdKind kind = AdKind::Interstitial;
        std::string adUnitId;
        double elapsedSeconds = 0;
        double lengthSeconds = 0;
        bool Finished() const { return elapsedSeconds >= lengthSeconds; }
    };

    // Display failures of the client's own.
    static constexpr int NotReadyCode = -24;
    static constexpr int AlreadyShowingCode = -23;
    static constexpr int InvalidAdUnitCode = -5603;

    // 86 letters, digits and underscores.
    static bool IsValidSdkKey(std::string_view key);
    // 16 hexadecimal digits.
    static bool IsValidAdUnitId(std::string_view id);

    AdNetwork() = default;
    explicit AdNetwork(const Options& options);
    void Configure(const Options& options);
    const Options& options() const { return options_; }

    // Initialisation: fires OnSdkInitialized once, initSeconds after
    // InitializeSdk, when the key is valid; an invalid key is logged and the
    // SDK never initialises.
    engine::Event<> OnSdkInitialized;
    void SetSdkKey(std::string key);
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }

    engine::Event<const std::string&> OnInterstitialLoaded;
    engine::Event<const std::string&, int> OnInterstitialLoadFailed;
    engine::Event<const std::string&, int> OnInterstitialDisplayFailed;
    engine::Event<const std::string&> OnInterstitialHidden;
    void LoadInterstitial(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId);

    engine::Event<const std::string&> OnRewardedLoaded;
    engine::Event<const std::string&, int> OnRewardedLoadFailed;
    engine::Event<const std::string&, int> OnRewardedDisplayFailed;
    engine::Event<const std::string&> OnRewardedDisplayed;
    engine::Event<const std::string&> OnRewardedClicked;
    engine::Event<const std::string&> OnRewardedHidden;
    engine::Event<const std::string&> OnRewardedReceivedReward;
    void LoadRewarded(const std::string& adUnitId);
    bool IsRewardedReady(const std::string& adUnitId) const;
    void ShowRewarded(const std::string& adUnitId);

    // The banner loads once created and refreshes after a failed load.
    engine::Event<const std::string&> OnBannerLoaded;
    engine::Event<const std::string&, int> OnBannerLoadFailed;
    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    // Created, loaded and asked to show: on screen.
    bool BannerVisible() const;
    bool BannerLoaded() const { return banner_ && banner_->loaded; }
    BannerPosition BannerPlacement() const { return banner_ ? banner_->position : BannerPosition::BottomCenter; }
    engine::Color BannerBackground() const { return banner_ ? banner_->background : engine::Color{}; }

    // Real seconds pass: loads complete, the ad on screen runs on.
    void Tick(double realSeconds);

    // The full-screen ad on screen, if any.
    const std::optional<Showing>& Current() const { return showing_; }
    // The player watched to the end and closed it: a rewarded ad pays.
    // False when no ad is on screen.
    bool Finish();
    // The player closed it: a rewarded ad pays only once its time is over.
    bool Close();
    bool Click();
    bool FailDisplay(int code);

private:
    enum class LoadKind { Interstitial, Rewarded, Banner };
    struct PendingLoad {
        LoadKind kind;
        std::string adUnitId;
        double remaining;
    };
    struct Banner {
        std::string adUnitId;
        BannerPosition position = BannerPosition::BottomCenter;
        engine::Color background{};
        bool loaded = false;
        bool shown = false;
    };

    void QueueLoad(LoadKind kind, const std::string& adUnitId, double seconds);
    bool Loading(LoadKind kind, const std::string& adUnitId) const;
    void CompleteLoad(const PendingLoad& load);
    void EndShowing(bool rewarded);

    Options options_;
    std::mt19937_64 random_{options_.seed};
    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    double initRemaining_ = 0;
    std::vector<PendingLoad> pending_;
    std::set<std::string> interstitialReady_;
    std::set<std::string> rewardedReady_;
    std::optional<Banner> banner_;
    std::optional<Showing> showing_;
};

}  // namespace stratum
