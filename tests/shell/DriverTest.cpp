// The driver's protocol in process: frame arithmetic, pausing, the recorded
// feedback, discovery of widgets and stored keys.
#include "shell/Driver.h"

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "core/AnalyticsEventer.h"
#include "engine/scene/World.h"

namespace stratum {
namespace {

using nlohmann::json;

// Sends JSON requests to an in-process driver and checks its replies, along with the world clock
// and stored keys behind them. The fixture's constructor loads the shipped assets and builds a new
// driver for each test, so frame counts, sounds and purchases don't carry over through it.
// Requests pass through Ask, which requires an "ok" field, or through AskOk, which also requires
// it to be true. Tests that expect a refusal therefore call Ask.
class DriverProtocolTest : public ::testing::Test {
protected:
    DriverProtocolTest() : assets(test::LoadAssets(test::ShippedAssets())) {
        DriverOptions options;
        options.ephemeral = true;
        driver = std::make_unique<Driver>(assets, options);
    }

    // EXPECT is used because gtest's ASSERT macros need a void function; after a failure the test
    // goes on with the reply it got.
    json Ask(const json& request) {
        const json reply = driver->Handle(request.dump());
        EXPECT_TRUE(reply.contains("ok")) << reply.dump();
        return reply;
    }
    json AskOk(const json& request) {
        const json reply = Ask(request);
        EXPECT_EQ(reply.value("ok", false), true) << request.dump() << " -> " << reply.dump();
        return reply;
    }

    // Members are destroyed in reverse order, so this must stay declared above driver.
    GameAssets assets;  // outlives the driver's scene
    std::unique_ptr<Driver> driver;
};

TEST_F(DriverProtocolTest, StepRunsWholeFramesThenTheRestAsOneShorterFrame) {
    struct Case {
        json request;
        long frames;
        double realSeconds;
    };
    // Without "dt" a frame lasts 1/60 s: 0.51 s gives 30 whole frames (0.5 s) and one of 0.01 s,
    // 31 in all.
    const Case cases[] = {
        {{{"op", "step"}, {"seconds", 0.5}}, 30, 0.5},
        {{{"op", "step"}, {"seconds", 0.51}}, 31, 0.51},
        {{{"op", "step"}, {"seconds", 0}}, 0, 0.0},
        {{{"op", "step"}, {"frames", 3}, {"dt", 0.1}}, 3, 0.3},
        {{{"op", "step"}, {"frames", 2}}, 2, 2.0 / 60.0},
    };
    for (const Case& c : cases) {
        // The cases share one driver whose clock keeps running, so only the difference is
        // compared.
        const double before = driver->world().clock().RealTime();
        const json reply = AskOk(c.request);
        EXPECT_EQ(reply["frames"], c.frames) << c.request.dump();
        EXPECT_NEAR(reply["time"]["real"].get<double>() - before, c.realSeconds, 1e-9) << c.request.dump();
    }
}

TEST_F(DriverProtocolTest, APausedGameRunsNoFramesUntilResumed) {
    AskOk({{"op", "pause"}});
    for (const char* op : {"step", "tap", "key"}) {
        // One request serves all three ops, carrying both the seconds and the key.
        const json reply = Ask({{"op", op}, {"seconds", 1}, {"key", "P"}});
        EXPECT_EQ(reply["ok"], false) << op;
    }
    EXPECT_EQ(AskOk({{"op", "state"}})["state"]["time"]["frames"], 0) << "reading goes on while paused";
    AskOk({{"op", "resume"}});
    EXPECT_EQ(AskOk({{"op", "step"}, {"frames", 1}})["time"]["frames"], 1);
}

TEST_F(DriverProtocolTest, RecordsTheSoundsAndEventsTheGameAsksFor) {
    // Nothing to pay the first profit level with: the refusal's sound.
    AskOk({{"op", "click"}, {"path", "MainScreen/buttonProfit"}});
    const json sounds = AskOk({{"op", "sounds"}})["sounds"];
    // Calling back() on an empty array is undefined, so the test must stop here.
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), json({{"key", "NotEnoughMoney"}, {"type", "sound"}, {"loop", false}}));
    EXPECT_TRUE(AskOk({{"op", "sounds"}})["sounds"].empty()) << "each call reports what came since the last";

    Lumra::AnalyticsEventer::AddLog("Probe", {{"where", "driver test"}});
    const json events = AskOk({{"op", "events"}})["events"];
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "Probe");
    EXPECT_EQ(events[0]["parameters"], json::parse(R"([{"name":"where","value":"driver test"}])"));
}

TEST_F(DriverProtocolTest, ListNamesChildrenAndPrefsNameStoredKeys) {
    const json roots = AskOk({{"op", "list"}})["children"];
    bool hasMainScreen = false;
    for (const json& child : roots) hasMainScreen |= child["name"] == "MainScreen";
    EXPECT_TRUE(hasMainScreen) << roots.dump();

    const json children = AskOk({{"op", "list"}, {"path", "MainScreen"}})["children"];
    // A widget that isn't found stays null, and indexing a non-const null json yields null, so the
    // checks below fail instead of crashing.
    json worker, wake;
    for (const json& child : children) {
        if (child["name"] == "buttonWorker") worker = child;
        if (child["name"] == "buttonWake") wake = child;
    }
    EXPECT_EQ(worker["shown"], true);
    EXPECT_EQ(worker["interactable"], true);
    EXPECT_EQ(wake["active"], false) << "nobody sleeps yet";

    AskOk({{"op", "click"}, {"path", "MainScreen/buttonWorker"}});
    const json prefs = AskOk({{"op", "prefs"}})["prefs"];
    const std::string key = assets.save.nameProject + "CountWorkers";
    // Indexing a const json with a missing key is undefined, hence ASSERT before the lookup.
    ASSERT_TRUE(prefs.contains(key)) << prefs.dump();
    EXPECT_EQ(prefs[key], json({{"type", "int"}, {"value", 1}}));
}

TEST_F(DriverProtocolTest, QuitEndsTheSession) {
    EXPECT_FALSE(driver->Finished());
    AskOk({{"op", "quit"}});
    EXPECT_TRUE(driver->Finished());
    // Unlike a pause, quitting refuses even the reading of state.
    EXPECT_EQ(Ask({{"op", "state"}})["ok"], false);
}

}  // namespace
}  // namespace stratum
