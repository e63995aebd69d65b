/*
 * Plays an ad service from timers and random draws. Load calls put entries in pending_, Tick
 * counts them down, and CompleteLoad draws whether each fills, marks the filled unit ready and
 * fires the event. A show call takes the unit out of its ready set and puts the ad in showing_,
 * the one slot both full-screen kinds share, until Finish, Close or FailDisplay empties it.
 * InitializeSdk and enough ticks must come first, because load and banner creation calls made
 * earlier are dropped without an event. State is changed before the matching event fires, so
 * handlers may call back in.
 */
#include "clients/AdNetwork.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace stratum {
namespace {

constexpr std::string_view kTag = "adnetwork";

}  // namespace

bool AdNetwork::IsValidSdkKey(std::string_view key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
           });
}

bool AdNetwork::IsValidAdUnitId(std::string_view id) {
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

AdNetwork::AdNetwork(const Options& options) : options_(options), random_(options.seed) {}

void AdNetwork::Configure(const Options& options) {
    // Compared before options_ is overwritten. With the same seed the generator runs on, so
    // changing the fill rate midway does not replay earlier draws.
    const bool reseed = options.seed != options_.seed;
    options_ = options;
    if (reseed) random_.seed(options.seed);
}

void AdNetwork::SetSdkKey(std::string key) {
    sdkKey_ = std::move(key);
}

void AdNetwork::InitializeSdk() {
    if (initializing_) return;
    if (initialized_) {
        // Asked again (a new scene's provider): it hears the answer too.
        initializing_ = true;
        // Zero makes the next Tick, even one of zero seconds, fire OnSdkInitialized again.
        // initialized_ stays true meanwhile, so loads are still accepted.
        initRemaining_ = 0.0;
        return;
    }
    if (!IsValidSdkKey(sdkKey_)) {
        // The key is not logged: it is a credential.
        engine::Log::Error(kTag, "the SDK key is not 86 letters, digits or underscores ({} characters given); "
                                 "ads stay off", sdkKey_.size());
        return;
    }
    initializing_ = true;
    initRemaining_ = options_.initSeconds;
}

void AdNetwork::QueueLoad(LoadKind kind, const std::string& adUnitId, double seconds) {
    // A repeated request joins the one under way: it keeps the first one's remaining time, and one
    // event answers both.
    if (Loading(kind, adUnitId)) return;
    pending_.push_back({kind, adUnitId, seconds});
}

bool AdNetwork::Loading(LoadKind kind, const std::string& adUnitId) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const PendingLoad& p) { return p.kind == kind && p.adUnitId == adUnitId; });
}

void AdNetwork::LoadInterstitial(const std::string& adUnitId) {
    // An ad that is already ready gets no second OnInterstitialLoaded; callers check
    // IsInterstitialReady instead of waiting for the event.
    if (!initialized_ || interstitialReady_.contains(adUnitId)) return;
    QueueLoad(LoadKind::Interstitial, adUnitId, options_.loadSeconds);
}

bool AdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    return interstitialReady_.contains(adUnitId);
}

void AdNetwork::ShowInterstitial(const std::string& adUnitId) {
    if (showing_) {
        OnInterstitialDisplayFailed.Invoke(adUnitId, AlreadyShowingCode);
        return;
    }
    // erase returns how many ids it removed, so 0 means nothing was loaded. Success uses the ad
    // up: the unit must load again before its next show, even if FailDisplay ends this one.
    if (!interstitialReady_.erase(adUnitId)) {
        OnInterstitialDisplayFailed.Invoke(adUnitId, NotReadyCode);
        return;
    }
    // The length is copied here, so a later Configure does not change the ad on screen.
    showing_ = Showing{AdKind::Interstitial, adUnitId, 0.0, options_.adSeconds};
}

void AdNetwork::LoadRewarded(const std::string& adUnitId) {
    if (!initialized_ || rewardedReady_.contains(adUnitId)) return;
    QueueLoad(LoadKind::Rewarded, adUnitId, options_.loadSeconds);
}

bool AdNetwork::IsRewardedReady(const std::string& adUnitId) const {
    return rewardedReady_.contains(adUnitId);
}

void AdNetwork::ShowRewarded(const std::string& adUnitId) {
    if (showing_) {
        OnRewardedDisplayFailed.Invoke(adUnitId, AlreadyShowingCode);
        return;
    }
    if (!rewardedReady_.erase(adUnitId)) {
        OnRewardedDisplayFailed.Invoke(adUnitId, NotReadyCode);
        return;
    }
    showing_ = Showing{AdKind::Rewarded, adUnitId, 0.0, options_.adSeconds};
    // Fired with showing_ already set: a handler finds the ad in Current(), and another show call
    // from it gets AlreadyShowingCode.
    OnRewardedDisplayed.Invoke(adUnitId);
}

void AdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    if (!initialized_) return;
    // Replaces an earlier banner whole, so the background returns to its default and ShowBanner
    // has to be called again.
    banner_ = Banner{adUnitId, position, {}, false, false};
    // Drops the old banner's load or retry. Without this, creating the same unit again would find
    // that entry in Loading and inherit its remaining time.
    std::erase_if(pending_, [](const PendingLoad& p) { return p.kind == LoadKind::Banner; });
    QueueLoad(LoadKind::Banner, adUnitId, options_.loadSeconds);
}

void AdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) {
    if (banner_ && banner_->adUnitId == adUnitId) banner_->background = color;
}

void AdNetwork::ShowBanner(const std::string& adUnitId) {
    // May come before the load completes; the wish is kept, and BannerVisible turns true once
    // loaded does too.
    if (banner_ && banner_->adUnitId == adUnitId) banner_->shown = true;
}

void AdNetwork::HideBanner(const std::string& adUnitId) {
    if (banner_ && banner_->adUnitId == adUnitId) banner_->shown = false;
}

bool AdNetwork::BannerVisible() const {
    return banner_ && banner_->loaded && banner_->shown;
}

void AdNetwork::CompleteLoad(const PendingLoad& load) {
    const bool validId = IsValidAdUnitId(load.adUnitId);
    // An invalid id short-circuits and takes no draw, so it does not shift the seeded sequence.
    // The draw lies in [0, 1): a rate of 1 fills every valid load, 0 fills none, and at 0.25 a
    // draw of 0.2 fills while 0.3 does not.
    const bool filled = validId && std::uniform_real_distribution<double>(0.0, 1.0)(random_) < options_.fillRate;
    const int code = validId ? options_.loadErrorCode : InvalidAdUnitCode;
    switch (load.kind) {
        case LoadKind::Interstitial:
            if (filled) {
                interstitialReady_.insert(load.adUnitId);
                OnInterstitialLoaded.Invoke(load.adUnitId);
            } else {
                OnInterstitialLoadFailed.Invoke(load.adUnitId, code);
            }
            break;
        case LoadKind::Rewarded:
            if (filled) {
                rewardedReady_.insert(load.adUnitId);
                OnRewardedLoaded.Invoke(load.adUnitId);
            } else {
                OnRewardedLoadFailed.Invoke(load.adUnitId, code);
            }
            break;
        case LoadKind::Banner:
            // A handler may have replaced the banner after this load was taken from the queue; its
            // result then belongs to nobody.
            if (!banner_ || banner_->adUnitId != load.adUnitId) break;
            banner_->loaded = filled;
            if (filled) {
                OnBannerLoaded.Invoke(load.adUnitId);
            } else {
                OnBannerLoadFailed.Invoke(load.adUnitId, code);
                // The retry ends in this same case, so a banner that keeps failing asks again
                // every bannerRetrySeconds until it fills or is replaced.
                QueueLoad(LoadKind::Banner, load.adUnitId, options_.bannerRetrySeconds);
            }
            break;
    }
}

void AdNetwork::Tick(double realSeconds) {
    if (initializing_) {
        initRemaining_ -= realSeconds;
        if (initRemaining_ <= 0) {
            initializing_ = false;
            // Set before the event so that a handler can load at once. Such a load is in pending_
            // by the time the loop below runs, so this tick's seconds already count towards it.
            initialized_ = true;
            OnSdkInitialized.Invoke();
        }
    }
    if (showing_) showing_->elapsedSeconds += realSeconds;
    // Handlers may queue new loads: complete the due ones from a copy, and
    // leave what they queue for the next tick.
    std::vector<PendingLoad> due;
    for (PendingLoad& load : pending_) {
        // A load of 0.5 s under ticks of 0.2 s goes to 0.3, 0.1 and -0.1, and completes on the
        // third.
        load.remaining -= realSeconds;
        if (load.remaining <= 0) due.push_back(load);
    }
    // Must precede the CompleteLoad calls: a due entry still listed would make QueueLoad reject
    // the banner retry, or a handler's reload of the same unit, as a duplicate.
    std::erase_if(pending_, [](const PendingLoad& p) { return p.remaining <= 0; });
    for (const PendingLoad& load : due) CompleteLoad(load);
}

void AdNetwork::EndShowing(bool rewarded) {
    // Needs an ad in showing_, which both callers check. The copy keeps the unit id alive after
    // the reset, and the slot is free before the events, so a handler can show the next ad.
    const Showing ended = *showing_;
    showing_.reset();
    if (ended.kind == AdKind::Interstitial) {
        OnInterstitialHidden.Invoke(ended.adUnitId);
        return;
    }
    if (!rewarded) {
        OnRewardedHidden.Invoke(ended.adUnitId);
    } else if (options_.rewardAfterHide) {
        OnRewardedHidden.Invoke(ended.adUnitId);
        OnRewardedReceivedReward.Invoke(ended.adUnitId);
    } else {
        OnRewardedReceivedReward.Invoke(ended.adUnitId);
        OnRewardedHidden.Invoke(ended.adUnitId);
    }
}

bool AdNetwork::Finish() {
    if (!showing_) return false;
    EndShowing(true);
    return true;
}

bool AdNetwork::Close() {
    if (!showing_) return false;
    // Finished is read while the ad is still in the slot. Closing a 5 s rewarded ad at 4.9 s
    // forfeits the reward, at 5.0 s it pays.
    EndShowing(showing_->Finished());
    return true;
}

bool AdNetwork::Click() {
    if (!showing_) return false;
    // A click on an interstitial also returns true but fires no event.
    if (showing_->kind == AdKind::Rewarded) OnRewardedClicked.Invoke(showing_->adUnitId);
    return true;
}

bool AdNetwork::FailDisplay(int code) {
    if (!showing_) return false;
    const Showing failed = *showing_;
    // Ends the ad with the failure event alone: neither the hidden nor the reward event follows.
    showing_.reset();
    if (failed.kind == AdKind::Interstitial) OnInterstitialDisplayFailed.Invoke(failed.adUnitId, code);
    else OnRewardedDisplayFailed.Invoke(failed.adUnitId, code);
    return true;
}

}  // namespace stratum
