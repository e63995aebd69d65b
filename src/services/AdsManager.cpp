/*
 * Keeps all ad state in one static State that the static methods share; the scene component adds
 * settings and the frame, pause and quit hooks. A provider enters through InitAds(), and every
 * request to show an ad first asks Ready() for it. Interstitials then pass two gates, a cooldown
 * in game time and a grace in saved real seconds, both skipped by an instant request. Rewarded ads
 * and banners pass neither gate.
 */
#include "services/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/SaveManager.h"
#include "engine/log/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "services/IAds.h"

namespace stratum {
namespace {

constexpr std::string_view kTag = "ads";

struct State {
    engine::Ref<AdsManager> instance;
    engine::Ref<IAds> provider;
    bool isInit = false;
    bool canShowInterstitial = true;
    // Game time (the current World's clock) at which the cooldown ends.
    double interstitialAvailableAt = std::numeric_limits<double>::infinity();
    engine::Event<> onAdsInit;
    // Real seconds played, read from the store on the first frame.
    double playSeconds = 0.0;
    bool playSecondsRead = false;
};

// Built on first use, so it is ready even for code that runs during static initialisation.
State& S() {
    static State state;
    return state;
}

// Returns everything to its initial value, including the two callbacks that live outside State. A
// field added to State needs a line here, or it would survive a world reset. The saved play time
// is untouched and is read again on next use.
void Reset() {
    State& s = S();
    s.instance.Reset();
    s.provider.Reset();
    s.isInit = false;
    s.canShowInterstitial = true;
    s.interstitialAvailableAt = std::numeric_limits<double>::infinity();
    s.onAdsInit.Clear();
    s.playSeconds = 0.0;
    s.playSecondsRead = false;
    AdsManager::OnRewardedVideoShown = nullptr;
    AdsManager::OnRewardedVideoShown_Lock = nullptr;
}

// The comma expression subscribes once during static initialisation; the bool exists only to give
// that call a place to run.
const bool resetSubscribed = (engine::World::OnReset().Subscribe(&Reset), true);

double GameTime() {
    return engine::World::HasCurrent() ? engine::World::Current().clock().GameTime() : 0.0;
}

bool Logging() {
    AdsManager* manager = S().instance.Get();
    return manager && manager->useLogging;
}

template <typename... Args>
void Say(fmt::format_string<Args...> format, Args&&... args) {
    if (Logging()) engine::Log::Info(kTag, format, std::forward<Args>(args)...);
}

// The provider when ads are up; nullptr before, and once it is gone.
IAds* Ready() {
    State& s = S();
    return s.isInit ? s.provider.Get() : nullptr;
}

// With no scene object the grace is 0, and since play time is never negative, InGrace() is then
// false.
float Grace() {
    const AdsManager* manager = S().instance.Get();
    return manager ? manager->firstInterstitialAfterSeconds : 0.0f;
}

void ReadPlaySeconds() {
    State& s = S();
    if (s.playSecondsRead) return;
    s.playSecondsRead = true;
    // A missing key gives 0, and a negative saved value is raised to 0.
    s.playSeconds = std::max(0.0f, Korvel::Save::SaveManager::GetKey(AdsManager::KeyPlaySeconds, 0.0f));
}

void SavePlaySeconds() {
    const State& s = S();
    // Before the first read playSeconds is just the default 0, and writing it would erase the
    // saved count.
    if (s.playSecondsRead) Korvel::Save::SaveManager::SetKey(AdsManager::KeyPlaySeconds, static_cast<float>(s.playSeconds));
}

bool InGrace() {
    ReadPlaySeconds();
    return S().playSeconds < static_cast<double>(Grace());
}

// A cooldown whose time is over ends even with no scene object to notice.
void EndCooldownIfDue() {
    State& s = S();
    // While no cooldown runs the end time is infinity, which game time never reaches.
    if (!s.canShowInterstitial && GameTime() >= s.interstitialAvailableAt) AdsManager::UpdateInterstitialAvailable();
}

}  // namespace

std::function<void()> AdsManager::OnRewardedVideoShown;
std::function<void()> AdsManager::OnRewardedVideoShown_Lock;

engine::Event<>& AdsManager::OnAdsInitEvent() {
    return S().onAdsInit;
}

AdsManager* AdsManager::Instance() {
    return S().instance.Get();
}

void AdsManager::Awake() {
    if (dntDestroyOnLoad) engine::DontDestroyOnLoad(gameObject());
    // The latest object to awake becomes the instance, and ads count as not initialised until
    // InitAds() is called. It must therefore come after this, or its effect is undone.
    S().instance = this;
    S().isInit = false;
}

void AdsManager::Update() {
    // Comes before the grace check, because once the grace is over the rest of this method is
    // skipped on every frame.
    EndCooldownIfDue();
    if (!InGrace()) return;
    State& s = S();
    const double before = s.playSeconds;
    s.playSeconds += engine::Time::unscaledDeltaTime();
    // Saves on crossing a whole second: 12.98 to 13.02 saves, 12.50 to 12.54 does not. The second
    // test stores the final value when a fractional grace such as 90.5 ends within a second, as
    // later frames no longer get here.
    if (std::floor(s.playSeconds) != std::floor(before) || s.playSeconds >= Grace()) SavePlaySeconds();
}

void AdsManager::OnApplicationPause(bool paused) {
    if (paused) SavePlaySeconds();
}

void AdsManager::OnApplicationQuit() { SavePlaySeconds(); }

double AdsManager::PlaySeconds() {
    ReadPlaySeconds();
    return S().playSeconds;
}

void AdsManager::InitAds(IAds& provider) {
    State& s = S();
    s.provider = &provider;
    // Runs on each rewarded completion. OnRewardedVideoShown is only cleared here, not called:
    // ShowRewarded() has already handed a copy to the provider.
    provider.OnRewardedAdComplete.Subscribe([] {
        if (OnRewardedVideoShown_Lock) OnRewardedVideoShown_Lock();
        OnRewardedVideoShown = nullptr;
    });
    // Set before the event fires, so a subscriber that requests an ad from its handler already
    // finds the provider ready.
    s.isInit = true;
    s.onAdsInit.Invoke();
    Say("AdsManager initialized!");
}

bool AdsManager::IsInit() {
    return Ready() != nullptr;
}

void AdsManager::ShowInterstitial(bool instantShow) {
    IAds* provider = Ready();
    if (!provider) return;
    // A cooldown that ran out since the last Update() is ended first, so it does not block this
    // request.
    EndCooldownIfDue();
    State& s = S();
    if (!s.canShowInterstitial && !instantShow) return;
    // Returns before the cooldown is started, so a request refused by the grace leaves no wait
    // behind.
    if (!instantShow && InGrace()) {
        Say("AdsManager ShowInterstitial: none in the first {} s of play", Grace());
        return;
    }
    Say("AdsManager ShowInterstitial!{}", instantShow ? " Instant!" : "");
    provider->ShowInterstitial();
    if (!instantShow) {
        s.canShowInterstitial = false;
        AdsManager* manager = s.instance.Get();
        // A request at game time 100 with a gap of 60 blocks further ones until 160. The default
        // gap serves when there is no scene object.
        s.interstitialAvailableAt =
            GameTime() + (manager ? manager->timeBetweenIntBanner : DefaultTimeBetweenIntBanner);
    }
}

// Ends the cooldown at once, whatever time is left, when called directly.
void AdsManager::UpdateInterstitialAvailable() {
    State& s = S();
    s.canShowInterstitial = true;
    s.interstitialAvailableAt = std::numeric_limits<double>::infinity();
    Say("AdsManager Can Show Interstitial!");
}

// Answers for the cooldown alone; neither the provider nor the grace is considered.
bool AdsManager::CanShowInterstitial() {
    EndCooldownIfDue();
    return S().canShowInterstitial;
}

void AdsManager::ShowRewarded(std::function<void()> callback) {
    IAds* provider = Ready();
    if (!provider) return;
    Say("AdsManager ShowRewarded!");
    provider->ShowRewarded(std::move(callback));
}

// The callback is copied at this moment, so assigning OnRewardedVideoShown afterwards does not
// affect the request already made.
void AdsManager::ShowRewarded() {
    ShowRewarded(OnRewardedVideoShown);
}

bool AdsManager::IsRewardedAvailable() {
    IAds* provider = Ready();
    if (!provider) return false;
    const bool available = provider->IsRewardedAvailable();
    Say("AdsManager IsRewardedAvailable: {}", available ? "True" : "False");
    return available;
}

void AdsManager::ShowBanner() {
    IAds* provider = Ready();
    if (!provider) return;
    Say("AdsManager ShowBanner!");
    provider->ShowBanner();
}

void AdsManager::HideBanner() {
    IAds* provider = Ready();
    if (!provider) return;
    Say("AdsManager HideBanner!");
    provider->HideBanner();
}

}  // namespace stratum
