// The ads facade and the mediation provider over the real ad network
// stand-in, in a small scene stepped frame by frame: initialisation, the
// rewarded callback kept and cleared, completions, reloads, the banner, the
// interstitial cooldown in game time, and the log lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "clients/AdNetwork.h"
#include "core/SaveManager.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/AdsHelper.h"
#include "services/AdsManager.h"
#include "services/IAds.h"
#include "services/MediationAdsProvider.h"
#include "support/StoredKeys.h"

namespace stratum {
namespace {

namespace StoredKey = stratum::testing::StoredKey;

// Plays the static ad calls of a game against a configurable network in a stepped World, and
// judges them by the network's state, the provider's fields and the captured "ads" log lines. Boot
// builds the scene from a set of options and Frames moves time on; the test then acts as the
// viewer through Finish, Close or FailDisplay. Options and component fields have to be in place
// before the first frame, because initialisation reads them then. After an ad ends, one more frame
// is needed before the next one counts as loaded.
const std::string kKey(86, 'k');
constexpr double kFrame = 1.0 / 60.0;

class AdsTest : public ::testing::Test {
protected:
    // Only lines tagged "ads" are kept, copied into strings because the views belong to the
    // logging call. Tests can therefore demand an empty list without noise from other parts.
    void SetUp() override {
        engine::Log::SetCapture([this](engine::LogLevel, std::string_view tag, std::string_view message) {
            if (tag == "ads") lines.emplace_back(message);
        });
    }
    void TearDown() override {
        // The World goes first, while the capture and the network its components use still exist.
        // The capture must then be removed because it holds this fixture, which dies after each
        // test.
        world.reset();
        engine::Log::SetCapture({});
    }

    // The scene's two ad objects over `network`, with its options; ready
    // (initialised, ads loaded) after `Boot` unless told otherwise.
    static AdNetwork::Options Fast() {
        AdNetwork::Options options;
        // With no delay for initialisation or loading, the three frames Boot runs are enough to
        // have both ads ready.
        options.initSeconds = 0.0;
        options.loadSeconds = 0.0;
        return options;
    }
    // With `run` false the scene is built but not stepped, so a test can still subscribe or change
    // fields before initialisation. A second call replaces the World and its components, but the
    // network and the fixture's counters carry over.
    void Boot(AdNetwork::Options options = Fast(), bool run = true) {
        network.Configure(options);
        world.emplace();
        manager = &engine::GameObject::Create("AdsManager").AddComponent<AdsManager>();
        manager->useLogging = true;
        // The ids are given to the manager alone; the provider has to take them over during
        // initialisation.
        manager->interstitialID = "1111111111111111";
        manager->rewardedID = "2222222222222222";
        manager->bannerID = "3333333333333333";
        provider = &engine::GameObject::Create("MediationAdsProvider").AddComponent<MediationAdsProvider>();
        provider->SdkKey = kKey;
        provider->network = &network;
        provider->OnRewardedAdComplete.Subscribe([this] { ++completions; });
        if (run) Frames(3);
    }
    // Long waits pass a larger `dt` to save steps: at 0.25 a minute takes 240 frames instead of
    // 3600.
    void Frames(int count, double dt = kFrame) {
        for (int i = 0; i < count; ++i) world->Step(dt);
    }
    // Matches a whole message exactly, so a changed word or space in a log text fails the test.
    bool Logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    AdNetwork network;  // outlives the World
    std::optional<engine::World> world;
    AdsManager* manager = nullptr;
    MediationAdsProvider* provider = nullptr;
    std::vector<std::string> lines;
    int completions = 0;
};

TEST_F(AdsTest, InitialisationCopiesTheSettingsLoadsBothAdsAndShowsTheBanner) {
    int initialised = 0;
    Boot(Fast(), false);
    // Subscribed before any frame runs, since without delays the event fires within the three
    // frames that follow.
    AdsManager::OnAdsInitEvent().Subscribe([&] { ++initialised; });
    EXPECT_FALSE(AdsManager::IsInit());
    Frames(3);
    ASSERT_TRUE(AdsManager::IsInit());
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(provider->RewardedAdUnitId, "2222222222222222");
    EXPECT_EQ(provider->InterstitialAdUnitId, "1111111111111111");
    EXPECT_EQ(provider->BannerAdUnitId, "3333333333333333");
    EXPECT_TRUE(provider->useLogging);
    EXPECT_TRUE(AdsManager::IsRewardedAvailable());
    EXPECT_TRUE(network.IsInterstitialReady("1111111111111111"));
    EXPECT_TRUE(network.BannerVisible());
    EXPECT_TRUE(provider->isBannerShowing);
    EXPECT_EQ(network.BannerPlacement(), AdNetwork::BannerPosition::BottomCenter);
    EXPECT_EQ(network.BannerBackground().a, 0.0f) << "fully transparent";
    for (const char* line : {"AdsManager initialized!", "Interstitial loaded", "Rewarded ad loaded",
                             "Banner ad loaded! 3333333333333333", "AdsManager IsRewardedAvailable: True"})
        EXPECT_TRUE(Logged(line)) << line;
}

TEST_F(AdsTest, BeforeInitialisationEveryCallIsIgnoredAndALaterAdRunsOnlyItsOwnCallback) {
    AdNetwork::Options options = Fast();
    // After one frame about 59/60 s of initialisation remain, so the calls below fall inside the
    // waiting time.
    options.initSeconds = 1.0;
    Boot(options, false);
    int early = 0, later = 0;
    Frames(1);  // the provider's first frame: initialisation begins
    AdsManager::ShowRewarded([&] { ++early; });
    AdsManager::ShowInterstitial(false);
    AdsManager::ShowBanner();
    EXPECT_FALSE(AdsManager::IsRewardedAvailable());
    // The streamed `lines.front()` is evaluated only when the expectation fails, so it is not
    // reached on an empty list.
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_TRUE(AdsManager::CanShowInterstitial()) << "an ignored call starts no cooldown";

    // 70 frames are about 1.17 s, past the one second set for initialisation.
    Frames(70);
    ASSERT_TRUE(AdsManager::IsInit());
    AdsManager::ShowRewarded([&] { ++later; });
    ASSERT_TRUE(network.Finish());
    // Zero here shows that the early request was dropped and not queued: finishing the later ad
    // would otherwise have run it too.
    EXPECT_EQ(early, 0);
    EXPECT_EQ(later, 1);
}

TEST_F(AdsTest, ARewardedAdPaysOnceAndCompletesTwice) {
    Boot();
    int paid = 0, locks = 0;
    AdsManager::OnRewardedVideoShown_Lock = [&] { ++locks; };
    // Set directly on the facade, as an alternative to passing a callback; ShowRewarded without an
    // argument then uses what is stored.
    AdsManager::OnRewardedVideoShown = [&] { ++paid; };
    AdsManager::ShowRewarded();
    ASSERT_TRUE(network.Current().has_value());
    Frames(1);
    ASSERT_TRUE(network.Finish());
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(completions, 2) << "reward, then hidden";
    // The lock callback survives the first completion and runs at both, whereas the paying one is
    // cleared and so runs once.
    EXPECT_EQ(locks, 2);
    EXPECT_FALSE(AdsManager::OnRewardedVideoShown) << "cleared after the completion";
    EXPECT_FALSE(provider->currentRewardCallback);
    for (const char* line : {"AdsManager ShowRewarded!", "Rewarded ad displayed", "Rewarded ad received reward",
                             "Rewarded ad dismissed"})
        EXPECT_TRUE(Logged(line)) << line;
    Frames(1);
    EXPECT_TRUE(AdsManager::IsRewardedAvailable()) << "the next one loaded after the hide";
}

// Payment needs the reward to arrive while the ad is still open. Each row picks the viewer's
// answer through a member pointer and states how many completions it brings, since a completion
// alone is no proof of payment.
TEST_F(AdsTest, ClosingEarlyOrARewardAfterTheHidePaysNothing) {
    struct Case {
        const char* name;
        bool rewardAfterHide;
        bool (AdNetwork::*answer)();
        int completions;
    };
    // Closing early gives only the hide, so one completion. With the reward after the hide there
    // are two, but the first one comes unpaid and the second finds nothing left to pay.
    const Case cases[] = {{"closed early", false, &AdNetwork::Close, 1},
                          {"reward after the hide", true, &AdNetwork::Finish, 2}};
    for (const Case& c : cases) {
        AdNetwork::Options options = Fast();
        options.rewardAfterHide = c.rewardAfterHide;
        // The counter belongs to the fixture and would otherwise carry the first row's completion
        // into the second row.
        completions = 0;
        Boot(options);
        int paid = 0;
        AdsManager::ShowRewarded([&] { ++paid; });
        ASSERT_TRUE(network.Current().has_value()) << c.name;
        ASSERT_TRUE((network.*c.answer)());
        EXPECT_EQ(paid, 0) << c.name;
        EXPECT_EQ(completions, c.completions) << c.name;
    }
}

TEST_F(AdsTest, AFailedDisplayKeepsTheCallbackUntilTheNextShowReplacesIt) {
    Boot();
    int first = 0, second = 0;
    AdsManager::ShowRewarded([&] { ++first; });
    // A failed display is neither a reward nor a hide, so nothing runs the stored callback or
    // clears it.
    ASSERT_TRUE(network.FailDisplay(-5));
    EXPECT_TRUE(Logged("Rewarded ad failed to display with error code: -5"));
    EXPECT_TRUE(provider->currentRewardCallback) << "kept";
    Frames(1);  // reloaded at once
    // The new callback overwrites the kept one, so finishing this ad pays `second` alone.
    AdsManager::ShowRewarded([&] { ++second; });
    ASSERT_TRUE(network.Finish());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsTest, AFailedLoadIsTriedAgainAfterThreeGameSeconds) {
    AdNetwork::Options options = Fast();
    // With a fill rate of zero every load fails, and with the code set below, which the log lines
    // must repeat.
    options.fillRate = 0.0;
    options.loadErrorCode = 7;
    Boot(options);
    EXPECT_TRUE(Logged("Rewarded ad failed to load with error code: 7"));
    EXPECT_TRUE(Logged("Interstitial failed to load with error code: 7"));
    options.fillRate = 1.0;
    options.loadSeconds = 0.0;
    options.initSeconds = 0.0;
    // Changes only how later loads turn out; the test asks for no load itself, so success has to
    // come from the provider's own retry.
    network.Configure(options);
    world->clock().timeScale = 0.5f;
    // 300 frames are 5 real seconds, so a retry timed in real time would already have succeeded
    // here.
    Frames(60 * 5);  // 2.5 game seconds
    EXPECT_FALSE(AdsManager::IsRewardedAvailable()) << "the delay is game time";
    // 65 frames at half speed add about 0.54 game seconds, which takes the wait just past three.
    Frames(60 * 1 + 5);
    EXPECT_TRUE(AdsManager::IsRewardedAvailable());
    EXPECT_TRUE(network.IsInterstitialReady(provider->InterstitialAdUnitId));
}

TEST_F(AdsTest, AFailedBannerIsHiddenAndShownWhenALaterLoadSucceeds) {
    AdNetwork::Options options = Fast();
    options.fillRate = 0.0;
    options.bannerRetrySeconds = 2.0;
    Boot(options);
    EXPECT_TRUE(Logged("Banner ad failed to load! 3333333333333333|204"));
    EXPECT_FALSE(provider->isBannerShowing);
    EXPECT_FALSE(network.BannerVisible());
    options.fillRate = 1.0;
    options.bannerRetrySeconds = 2.0;
    network.Configure(options);
    // 150 frames are 2.5 s, enough for the two-second banner retry to come round once.
    Frames(150);
    EXPECT_TRUE(provider->isBannerShowing);
    EXPECT_TRUE(network.BannerVisible());

    AdsManager::HideBanner();
    EXPECT_FALSE(network.BannerVisible());
    EXPECT_TRUE(Logged("AdsManager HideBanner!"));
    // Toggling after a hide made through the facade must show the banner again, so both routes
    // have to agree on whether it is showing.
    provider->ToggleBannerVisibility();
    EXPECT_TRUE(network.BannerVisible());
}

TEST_F(AdsTest, TheInterstitialCooldownRunsInGameTimeAndAnInstantShowLeavesIt) {
    Boot();
    manager->timeBetweenIntBanner = 60.0f;
    int shown = 0;
    // Counts an ad only if the request really opened one, then closes it so that the next call
    // starts with nothing on screen.
    const auto showAndClose = [&](bool instant) {
        AdsManager::ShowInterstitial(instant);
        if (network.Current()) {
            ++shown;
            network.Close();
        }
        Frames(1);  // the next one loads
    };
    // Four frames of 0.25 s make one second. The name holds at normal speed only: with a time
    // scale of zero the same frames add no game time.
    const auto advance = [&](double gameSeconds) { Frames(static_cast<int>(gameSeconds * 4), 0.25); };

    showAndClose(false);
    showAndClose(false);
    EXPECT_EQ(shown, 1) << "the second call falls in the cooldown";
    EXPECT_FALSE(AdsManager::CanShowInterstitial());
    advance(30.0);
    showAndClose(true);
    EXPECT_EQ(shown, 2) << "instantShow ignores the cooldown";
    EXPECT_TRUE(Logged("AdsManager ShowInterstitial! Instant!"));
    // 30 and 29 seconds plus a few single frames stay just above 59, short of the 60 set above.
    advance(29.0);
    showAndClose(false);
    EXPECT_EQ(shown, 2) << "59 s in: still cooling down; the instant show did not restart it";
    world->clock().timeScale = 0.0f;
    advance(5.0);
    showAndClose(false);
    EXPECT_EQ(shown, 2) << "the cooldown runs on game time";
    world->clock().timeScale = 1.0f;
    // The last second, together with those single frames, brings game time just over 60; the five
    // paused seconds count for nothing.
    advance(1.0);
    EXPECT_TRUE(Logged("AdsManager Can Show Interstitial!"));
    engine::GameObject::Create("helper").AddComponent<AdsHelper>().ShowInterstitial();
    EXPECT_TRUE(network.Current().has_value()) << "the helper asks, not instant";
    network.Close();
    // A running cooldown proves that the helper made a normal request, as an instant one would
    // have left it alone.
    EXPECT_FALSE(AdsManager::CanShowInterstitial());
}

// A new player's first minutes of real play bring no interstitial and start
// no cooldown; the count is saved, so a restart goes on from it, and it runs
// in real time, whatever the game's speed.
TEST_F(AdsTest, NoInterstitialInANewPlayersFirstMinutesOfPlayCountedAcrossRestarts) {
    Boot();
    manager->firstInterstitialAfterSeconds = 600.0f;
    world->clock().timeScale = 3.0f;
    // At triple speed these 300 real seconds are 900 game seconds, so a count in game time would
    // already be past the 600 second limit.
    Frames(300 * 4, 0.25);  // five minutes
    AdsManager::ShowInterstitial(false);
    EXPECT_FALSE(network.Current().has_value()) << "5 minutes into a first session";
    EXPECT_TRUE(AdsManager::CanShowInterstitial()) << "no cooldown started";
    EXPECT_NEAR(AdsManager::PlaySeconds(), 300.0, 0.5);
    AdsManager::ShowInterstitial(true);
    EXPECT_TRUE(network.Current().has_value()) << "an instant show is not the game's own request";
    network.Close();
    Frames(1);
    manager->OnApplicationQuit();
    // The default of -1 tells a key that was not written from a saved count of zero.
    const float saved = Korvel::Save::SaveManager::GetKey(StoredKey::PlaySeconds, -1.0f);
    EXPECT_NEAR(saved, 300.0f, 0.5f);

    // The next start: a new scene over a store holding what was saved.
    world.reset();
    Boot(Fast(), false);
    // Stored between building the scene and its first frame, so the manager finds the value when
    // it starts.
    Korvel::Save::SaveManager::SetKey(StoredKey::PlaySeconds, saved);
    Frames(3);
    // Set again because Boot made a new manager, which does not have the first one's setting.
    manager->firstInterstitialAfterSeconds = 600.0f;
    EXPECT_NEAR(AdsManager::PlaySeconds(), 300.0, 0.5);
    // 300 saved and 299 new seconds make 599, just under the limit; the two seconds added further
    // down make 601.
    Frames(299 * 4, 0.25);
    AdsManager::ShowInterstitial(false);
    EXPECT_FALSE(network.Current().has_value()) << "9 min 59 s in all";
    Frames(2 * 4, 0.25);
    AdsManager::ShowInterstitial(false);
    EXPECT_TRUE(network.Current().has_value()) << "ten minutes of play are over";
    EXPECT_FALSE(AdsManager::CanShowInterstitial());
    network.Close();
    const float stopped = static_cast<float>(AdsManager::PlaySeconds());
    Frames(60);
    EXPECT_EQ(AdsManager::PlaySeconds(), stopped) << "the count stops once the grace is over";
}

TEST_F(AdsTest, ANonInstantCallStartsTheCooldownEvenWithNoAdLoaded) {
    AdNetwork::Options options = Fast();
    options.fillRate = 0.0;
    Boot(options);
    // The request itself starts the cooldown, whether or not an ad opens.
    AdsManager::ShowInterstitial(false);
    EXPECT_FALSE(network.Current().has_value());
    EXPECT_FALSE(AdsManager::CanShowInterstitial());
}

TEST_F(AdsTest, ADestroyedProviderCountsAsNotInitialised) {
    Boot();
    ASSERT_TRUE(AdsManager::IsInit());
    engine::DestroyImmediate(provider->gameObject());
    EXPECT_FALSE(AdsManager::IsInit());
    EXPECT_FALSE(AdsManager::IsRewardedAvailable());
    int paid = 0;
    AdsManager::ShowRewarded([&] { ++paid; });
    // Ticks the network directly to deliver anything still pending. It outlives the provider, so a
    // subscription left behind would call a destroyed object.
    network.Tick(1.0);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(network.OnRewardedHidden.Count(), 0u) << "the provider left the network's notifications";
}

TEST_F(AdsTest, WithoutLoggingTheFacadeAndProviderSayNothing) {
    Boot(Fast(), false);
    // Boot turned logging on; it is turned off before the first frame because the provider copies
    // the flag during initialisation.
    manager->useLogging = false;
    Frames(3);
    AdsManager::ShowRewarded([] {});
    network.Finish();
    EXPECT_TRUE(lines.empty()) << lines.front();
}

}  // namespace
}  // namespace stratum
