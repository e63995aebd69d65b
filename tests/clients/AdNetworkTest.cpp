// The ad network stand-in: initialisation by key, loads with fill rate,
// latency and error code, the player's answers to the ad on screen, and the
// banner's refresh after a failed load.
#include "clients/AdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stratum {
namespace {

// 86 characters, the length the key test below finds accepted; a malformed key would make Start
// fail.
const std::string kKey(86, 'K');
const std::string kUnit = "0123456789abcdef";

class AdNetworkTest : public ::testing::Test {
protected:
    // Brings the network up, then subscribes, so the log holds nothing from the initialisation. An
    // ASSERT here leaves only this helper, not the calling test.
    void Start(AdNetwork::Options options) {
        network.Configure(options);
        network.SetSdkKey(kKey);
        network.InitializeSdk();
        network.Tick(options.initSeconds);
        ASSERT_TRUE(network.IsInitialized());
        // Each handler keeps its own copy of the text, since `what` is gone by the time an event
        // fires. The ad unit passed to it is not logged.
        auto note = [this](std::string what) { return [this, what](const std::string&) { log.push_back(what); }; };
        auto noteCode = [this](std::string what) {
            return [this, what](const std::string&, int code) { log.push_back(what + " " + std::to_string(code)); };
        };
        network.OnRewardedLoaded.Subscribe(note("loaded"));
        network.OnRewardedLoadFailed.Subscribe(noteCode("load failed"));
        network.OnRewardedDisplayFailed.Subscribe(noteCode("display failed"));
        network.OnRewardedDisplayed.Subscribe(note("displayed"));
        network.OnRewardedHidden.Subscribe(note("hidden"));
        network.OnRewardedReceivedReward.Subscribe(note("reward"));
        network.OnBannerLoaded.Subscribe(note("banner loaded"));
        network.OnBannerLoadFailed.Subscribe(noteCode("banner failed"));
    }

    AdNetwork network;
    std::vector<std::string> log;
};

TEST(AdNetworkKeyTest, OnlyAWellFormedKeyInitialises) {
    struct Case {
        std::string key;
        bool initialises;
    };
    // Length alone is not enough: the third key also has 86 characters but ends in a hyphen and is
    // refused, while underscores and digits pass.
    const Case cases[] = {{std::string(86, 'a'), true},
                          {std::string(85, 'a'), false},
                          {std::string(85, 'a') + "-", false},
                          {"", false},
                          {std::string(43, '_') + std::string(43, '9'), true}};
    for (const Case& c : cases) {
        AdNetwork network;
        int initialised = 0;
        network.OnSdkInitialized.Subscribe([&] { ++initialised; });
        network.SetSdkKey(c.key);
        network.InitializeSdk();
        network.InitializeSdk();  // while initialising: one answer
        network.Tick(10.0);
        EXPECT_EQ(initialised, c.initialises ? 1 : 0) << c.key.size();
        EXPECT_EQ(network.IsInitialized(), c.initialises);
        // Asked again once up (a later scene's provider): it answers again.
        network.InitializeSdk();
        // A tick of zero seconds is enough for the repeated answer, with no second wait for the
        // initialisation time. A refused key still gets none.
        network.Tick(0.0);
        EXPECT_EQ(initialised, c.initialises ? 2 : 0) << c.key.size();
    }
}

TEST_F(AdNetworkTest, LoadsTakeTheirTimeAndFailWithTheConfiguredCodeWithoutFill) {
    AdNetwork::Options options;
    options.loadSeconds = 1.0;
    options.fillRate = 0.0;
    options.loadErrorCode = 3;
    Start(options);
    network.LoadRewarded(kUnit);
    // Two halves add up to exactly 1.0, so the load is seen pending just before its time and
    // finished right on it.
    network.Tick(0.5);
    EXPECT_TRUE(log.empty()) << "still loading";
    network.Tick(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"load failed 3"}));
    EXPECT_FALSE(network.IsRewardedReady(kUnit));

    options.fillRate = 1.0;
    // New options apply to a running network, from the loads started after this. The malformed
    // unit still fails despite the full fill rate, and with its own code rather than the
    // configured 3.
    network.Configure(options);
    network.LoadRewarded("not-an-ad-unit");
    network.LoadRewarded(kUnit);
    network.Tick(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"load failed 3", std::string("load failed ") +
                                                                  std::to_string(AdNetwork::InvalidAdUnitCode),
                                             "loaded"}));
    EXPECT_TRUE(network.IsRewardedReady(kUnit));
}

TEST_F(AdNetworkTest, ThePlayersAnswerDecidesTheReward) {
    struct Case {
        const char* name;
        double watched;  // real seconds before the answer
        bool (AdNetwork::*answer)();
        bool rewardAfterHide;
        std::vector<std::string> after;
    };
    // Finish earns the reward even after 1 of 5 seconds. Close earns it only once the ad has run
    // its length: 4.9 is too early, exactly 5.0 counts. `rewardAfterHide` swaps the order of the
    // two events.
    const Case cases[] = {
        {"finished", 1.0, &AdNetwork::Finish, false, {"reward", "hidden"}},
        {"closed early", 4.9, &AdNetwork::Close, false, {"hidden"}},
        {"closed after the end", 5.0, &AdNetwork::Close, false, {"reward", "hidden"}},
        {"late reward", 5.0, &AdNetwork::Finish, true, {"hidden", "reward"}},
    };
    for (const Case& c : cases) {
        log.clear();
        AdNetwork::Options options;
        options.loadSeconds = 0.0;
        options.adSeconds = 5.0;
        options.rewardAfterHide = c.rewardAfterHide;
        // A fresh network drops the handlers of the previous round; Start subscribes again, and
        // otherwise each event would be logged twice.
        network = AdNetwork();
        Start(options);
        network.LoadRewarded(kUnit);
        network.Tick(0.0);
        network.ShowRewarded(kUnit);
        ASSERT_TRUE(network.Current().has_value()) << c.name;
        EXPECT_EQ(network.Current()->kind, AdNetwork::AdKind::Rewarded);
        network.Tick(c.watched);
        // Removes "loaded" and "displayed", leaving only what the answer itself causes.
        log.clear();
        EXPECT_TRUE((network.*c.answer)()) << c.name;
        EXPECT_EQ(log, c.after) << c.name;
        EXPECT_FALSE(network.Current().has_value());
        EXPECT_FALSE(network.Finish()) << "nothing left to answer";
    }
}

TEST_F(AdNetworkTest, ShowingWithoutALoadedAdFailsToDisplay) {
    AdNetwork::Options options;
    Start(options);
    network.ShowRewarded(kUnit);
    // The refusal arrives within ShowRewarded itself; no Tick is needed.
    EXPECT_EQ(log, (std::vector<std::string>{"display failed " + std::to_string(AdNetwork::NotReadyCode)}));
    EXPECT_FALSE(network.Current().has_value());
}

TEST_F(AdNetworkTest, AFailedBannerTriesAgainAndShowsOnceLoaded) {
    AdNetwork::Options options;
    options.loadSeconds = 0.5;
    options.fillRate = 0.0;
    options.bannerRetrySeconds = 10.0;
    Start(options);
    network.CreateBanner(kUnit, AdNetwork::BannerPosition::BottomCenter);
    // Asked for before the banner has loaded: the wish is remembered, and the later successful
    // load shows it without another ShowBanner. CreateBanner alone started the load.
    network.ShowBanner(kUnit);
    network.Tick(0.5);
    // This test sets no error code, so 204 is the default one.
    EXPECT_EQ(log, (std::vector<std::string>{"banner failed 204"}));
    EXPECT_FALSE(network.BannerVisible());
    options.fillRate = 1.0;
    network.Configure(options);
    network.Tick(9.9);
    EXPECT_FALSE(network.BannerVisible());
    // The failure came at 0.5 s and the good load is reported at 0.5 + 9.9 + 0.1 = 10.5 s. The
    // retry time is counted from the failure, and the 0.5 s of loading does not come on top of it.
    network.Tick(0.1);
    EXPECT_EQ(log.back(), "banner loaded");
    EXPECT_TRUE(network.BannerVisible());
    network.HideBanner(kUnit);
    EXPECT_FALSE(network.BannerVisible());
}

}  // namespace
}  // namespace stratum
