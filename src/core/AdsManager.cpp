// The ads entry points: forward to the provider once it is initialised.
#include "core/AdsManager.h"

#include <limits>

#include "core/IAds.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace stratum {
namespace {

// Passes ad requests to one registered provider and spaces out ordinary interstitials by game
// time. InitAds must come first: until then requests do nothing and the availability queries
// return false. The provider, the earliest next interstitial and the interval are shared static
// state, restored when the world resets.
engine::Ref<IAds> provider;
// Game time (the current World's clock, seconds) from which an interstitial
// without instantShow may show again.
double interstitialAllowedFrom = -std::numeric_limits<double>::infinity();

void Reset() {
    provider.Reset();
    interstitialAllowedFrom = -std::numeric_limits<double>::infinity();
    AdsManager::timeBetweenIntBanner = AdsManager::DefaultTimeBetweenIntBanner;
}

// The comma expression subscribes Reset during static initialisation and yields true; the constant
// exists only to run it.
const bool resetSubscribed = (engine::World::OnReset().Subscribe(&Reset), true);

double GameTime() {
    return engine::World::HasCurrent() ? engine::World::Current().clock().GameTime() : 0.0;
}

}  // namespace

float AdsManager::timeBetweenIntBanner = AdsManager::DefaultTimeBetweenIntBanner;

void AdsManager::InitAds(IAds& initialised) {
    provider = &initialised;
}

bool AdsManager::IsInit() {
    return static_cast<bool>(provider);
}

void AdsManager::ShowRewarded(std::function<void()> callback) {
    // With no provider the callback is dropped without being called.
    if (IAds* ads = provider.Get()) ads->ShowRewarded(std::move(callback));
}

void AdsManager::ShowInterstitial(bool instantShow) {
    IAds* ads = provider.Get();
    if (!ads) return;
    const double now = GameTime();
    if (!instantShow && now < interstitialAllowedFrom) return;
    ads->ShowInterstitial();
    // Shown at 100 s with an interval of 30, the next ordinary one is refused before 130 s.
    // Instant shows neither check nor move this limit.
    if (!instantShow) interstitialAllowedFrom = now + timeBetweenIntBanner;
}

bool AdsManager::IsRewardedAvailable() {
    IAds* ads = provider.Get();
    return ads && ads->IsRewardedAvailable();
}

void AdsManager::ShowBanner() {
    if (IAds* ads = provider.Get()) ads->ShowBanner();
}

void AdsManager::HideBanner() {
    if (IAds* ads = provider.Get()) ads->HideBanner();
}

}  // namespace stratum
