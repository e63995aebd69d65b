// The driver's protocol in process: frame arithmetic, pausing, the recorded
// feedback, discovery of widgets and stored keys.
#include "run/Driver.h"

#include <gtest/gtest.h>

#include "shell/ShellFixture.h"
#include "services/AnalyticsEventer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/HorizontalScroll.h"
#include "ui/UIManager.h"
#include "ui/UtilitCloseWindow.h"

namespace stratum {
namespace {

using nlohmann::json;

class DriverProtocolTest : public ::testing::Test {
protected:
    DriverProtocolTest() : assets(test::LoadAssets(test::ShippedAssets())) {
        DriverOptions options;
        options.ephemeral = true;
        driver = std::make_unique<Driver>(assets, options);
    }

    // Sends the request as text, so each test also passes through the driver's parser. The checks
    // here and in AskOk do not stop the test: gtest's ASSERT macros need a void function, and
    // these return the reply.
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

    GameAssets assets;  // outlives the driver's scene
    std::unique_ptr<Driver> driver;
};

TEST_F(DriverProtocolTest, StepRunsWholeFramesThenTheRestAsOneShorterFrame) {
    struct Case {
        json request;
        long frames;
        double realSeconds;
    };
    // A default frame is a sixtieth of a second. 0.5 s is exactly 30 frames, with no sliver of a
    // 31st from rounding; 0.51 s is 30 frames and one of 0.01 s. Zero seconds is a valid request
    // that runs nothing.
    const Case cases[] = {
        {{{"op", "step"}, {"seconds", 0.5}}, 30, 0.5},
        {{{"op", "step"}, {"seconds", 0.51}}, 31, 0.51},
        {{{"op", "step"}, {"seconds", 0}}, 0, 0.0},
        {{{"op", "step"}, {"frames", 3}, {"dt", 0.1}}, 3, 0.3},
        {{{"op", "step"}, {"frames", 2}}, 2, 2.0 / 60.0},
    };
    for (const Case& c : cases) {
        // All cases share one driver whose clock keeps running, so each is measured from its own
        // start.
        const double before = driver->world().clock().RealTime();
        const json reply = AskOk(c.request);
        EXPECT_EQ(reply["frames"], c.frames) << c.request.dump();
        // The clock adds up many frame times, so a tiny rounding error is allowed.
        EXPECT_NEAR(reply["time"]["real"].get<double>() - before, c.realSeconds, 1e-9) << c.request.dump();
    }
}

TEST_F(DriverProtocolTest, APausedGameRunsNoFramesUntilResumed) {
    AskOk({{"op", "pause"}});
    for (const char* op : {"step", "tap", "key"}) {
        // One request carries the fields for all three operations, so the refusal comes from the
        // pause and not from a missing field.
        const json reply = Ask({{"op", op}, {"seconds", 1}, {"key", "P"}});
        EXPECT_EQ(reply["ok"], false) << op;
    }
    EXPECT_EQ(AskOk({{"op", "state"}})["state"]["time"]["frames"], 0) << "reading goes on while paused";
    AskOk({{"op", "resume"}});
    // The count is 1, so the steps refused during the pause were not saved up and run on resuming.
    EXPECT_EQ(AskOk({{"op", "step"}, {"frames", 1}})["time"]["frames"], 1);
}

TEST_F(DriverProtocolTest, RecordsTheSoundsAndEventsTheGameAsksFor) {
    // Nothing to pay the first profit level with: the refusal's sound.
    AskOk({{"op", "step"}, {"seconds", 0.5}});  // the main screen fades in first
    AskOk({{"op", "click"}, {"path", "UI/Screens/MainScreen/buttonProfit"}});
    const json sounds = AskOk({{"op", "sounds"}})["sounds"];
    ASSERT_FALSE(sounds.empty());
    // The last sound is taken because others may have been recorded before the click.
    const json refusal = sounds.back();
    EXPECT_EQ(refusal["key"], "NotEnoughMoney");
    EXPECT_EQ(refusal["type"], "sound");
    EXPECT_EQ(refusal["loop"], false);
    EXPECT_EQ(refusal["group"], "Sound/Master");
    // Only the type is checked, so the test does not depend on which frame the sound fell in.
    EXPECT_TRUE(refusal["frame"].is_number_unsigned());
    EXPECT_TRUE(AskOk({{"op", "sounds"}})["sounds"].empty()) << "each call reports what came since the last";

    // Logged straight through the game's own service, not by a request, to show that the driver
    // picks up events from there.
    Lumra::AnalyticsEventer::AddLog("Probe", {{"where", "driver test"}});
    const json reply = AskOk({{"op", "events"}});
    // The refusal's haptics reached the vibrator plug-in: a peek, then a nope.
    std::vector<std::string> methods;
    for (const json& call : reply["vibrations"]) methods.push_back(call["method"]);
    // The whole list is compared, so an extra call to the plug-in or another order fails as well.
    EXPECT_EQ(methods, (std::vector<std::string>{"Instance", "Init", "HasVibrator", "HasAmplitudeControl",
                                                 "VibrateOneShot", "VibratePattern"}));
    EXPECT_EQ(reply["vibrations"][4], json({{"method", "VibrateOneShot"}, {"milliseconds", 70}, {"amplitude", 140}}));
    EXPECT_EQ(reply["vibrations"][5]["pattern"], json({20, 20, 20}));
    const json events = reply["events"];
    // Just the probe: neither the step nor the refused click logged an event of its own.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "Probe");
    // Parameters are a list of name and value pairs, not one object keyed by name.
    EXPECT_EQ(events[0]["parameters"], json::parse(R"([{"name":"where","value":"driver test"}])"));
}

TEST_F(DriverProtocolTest, ListNamesChildrenAndPrefsNameStoredKeys) {
    AskOk({{"op", "step"}, {"seconds", 0.5}});  // the main screen fades in first
    const json list = AskOk({{"op", "list"}});
    bool hasUi = false;
    for (const json& child : list["children"]) hasUi |= child["name"] == "UI";
    EXPECT_TRUE(hasUi) << list.dump();

    // A path may start at a screen below the UI's root.
    const json children = AskOk({{"op", "list"}, {"path", "MainScreen"}})["children"];
    // Both stay null if the name is not found. Looking up a field in a null, non-const json value
    // gives null again, so the checks below then fail without throwing.
    json worker, wake;
    for (const json& child : children) {
        if (child["name"] == "buttonWorker") worker = child;
        if (child["name"] == "buttonWake") wake = child;
    }
    EXPECT_EQ(worker["shown"], true);
    EXPECT_EQ(worker["interactable"], true);
    EXPECT_EQ(wake["active"], false) << "nobody sleeps yet";

    AskOk({{"op", "click"}, {"path", "UI/Screens/MainScreen/buttonWorker"}});
    const json prefs = AskOk({{"op", "prefs"}})["prefs"];
    // Stored keys carry the project's name in front, so the key is built from the loaded assets
    // and not written out.
    const std::string key = assets.save.nameProject + "CountWorkers";
    ASSERT_TRUE(prefs.contains(key)) << prefs.dump();
    // The click bought the first worker, and its count is already stored with no step in between.
    // The type is reported beside the value.
    EXPECT_EQ(prefs[key], json({{"type", "int"}, {"value", 1}}));
}

// A window opened and closed by clicks, as a player would: the stack in
// `state`, and clicks that do not react while the window fades or that the
// window's background covers.
TEST_F(DriverProtocolTest, AWindowOpensAndClosesByClicksAndTheStateShowsTheStack) {
    engine::World& world = driver->world();
    // Builds a 300 by 150 button around the centre of `parent`, shifted by `offset`. It goes into
    // the running scene, so requests can reach it by its path.
    auto button = [](const char* name, engine::GameObject& parent, glm::vec2 offset) -> engine::Button& {
        engine::GameObject& o = engine::GameObject::Create(name, &parent.transform());
        o.AddComponent<engine::RectTransform>().Anchor({0.5f, 0.5f}, {300, 150}, offset);
        o.AddComponent<engine::Image>();
        return o.AddComponent<engine::Button>();
    };
    engine::GameObject* screen = world.Find("UI/Screens/MainScreen");
    engine::GameObject* layer = world.Find("UI/Windows");
    ASSERT_TRUE(screen && layer);
    engine::GameObject& window = engine::GameObject::Create("TestWindow", &layer->transform());
    window.AddComponent<engine::RectTransform>().Anchor({0.5f, 0.5f}, {800, 800});
    window.AddComponent<engine::Image>();
    auto& close = window.AddComponent<Korvel::UI::UtilitCloseWindow>();
    // Ties the close button to the window, so that a click on it goes through the game's own
    // closing code.
    close.buttonCloseWindow = &button("buttonClose", window, {0, -250});
    // Hidden at first, so that ShowWindow, called by the open button, is what brings it up.
    window.SetActive(false);
    button("buttonOpen", *screen, {0, 300}).onClick += [&window] { Korvel::UI::UIManager::ShowWindow(window); };

    // Lets the main screen finish fading in, as `interactable` is expected to be true next.
    AskOk({{"op", "step"}, {"seconds", 0.5}});
    json ui = AskOk({{"op", "state"}})["state"]["ui"];
    EXPECT_EQ(ui["screen"], "MainScreen");
    EXPECT_EQ(ui["windows"], json::array());
    EXPECT_EQ(ui["interactable"], true);

    AskOk({{"op", "click"}, {"path", "UI/Screens/MainScreen/buttonOpen"}});
    ui = AskOk({{"op", "state"}})["state"]["ui"];
    // The stack names the window at once, while its fade has only begun.
    EXPECT_EQ(ui["windows"], json::array({"TestWindow"}));
    EXPECT_EQ(ui["interactable"], false) << "the window is fading in";
    const json transparent = Ask({{"op", "click"}, {"path", "UI/Windows/TestWindow/buttonClose"}});
    // No step was sent since the opening click, so the window is still too faint to be hit. After
    // a further 0.1 s it can be seen but does not take clicks yet, which is a different refusal
    // with its own text.
    EXPECT_NE(transparent.value("error", "").find("is transparent"), std::string::npos) << transparent.dump();
    AskOk({{"op", "step"}, {"seconds", 0.1}});
    const json early = Ask({{"op", "click"}, {"path", "UI/Windows/TestWindow/buttonClose"}});
    EXPECT_EQ(early["ok"], false);
    EXPECT_NE(early.value("error", "").find("does not react"), std::string::npos) << early.dump();

    AskOk({{"op", "step"}, {"seconds", 0.5}});
    const json covered = Ask({{"op", "click"}, {"path", "UI/Screens/MainScreen/buttonWorker"}});
    EXPECT_EQ(covered["ok"], false);
    // Only the start of the path is matched, so the test does not fix which object of the window
    // is named as the cover.
    EXPECT_NE(covered.value("error", "").find("covered by \"UI/Windows/"), std::string::npos) << covered.dump();

    AskOk({{"op", "click"}, {"path", "UI/Windows/TestWindow/buttonClose"}});
    // Closing takes the window off the stack right away, but its object stays until the fade is
    // over, hence the step before ActiveSelf is checked.
    EXPECT_EQ(AskOk({{"op", "state"}})["state"]["ui"]["windows"], json::array());
    AskOk({{"op", "step"}, {"seconds", 0.5}});
    EXPECT_FALSE(window.ActiveSelf());
    // The same click that was covered before must now succeed, which AskOk checks.
    AskOk({{"op", "click"}, {"path", "UI/Screens/MainScreen/buttonWorker"}});
}

// The driver's drag reaches a carousel through the event system, as a
// finger's swipe would.
TEST_F(DriverProtocolTest, ADragSwipesACarousel) {
    engine::GameObject* screen = driver->world().Find("UI/Screens/MainScreen");
    ASSERT_TRUE(screen);
    engine::GameObject& panel = engine::GameObject::Create("Carousel", &screen->transform());
    panel.AddComponent<engine::RectTransform>().Anchor({0.5f, 0.5f}, {1000, 400}, {0, 300});
    // Alpha 0 makes the panel invisible, yet the drag must still land on it.
    panel.AddComponent<engine::Image>().color = {1, 1, 1, 0};
    auto& scroll = panel.AddComponent<Korvel::UI::HorizontalScroll>();
    // Four copies of one factory, each of which makes its own item under the parent it is given.
    std::vector<Korvel::UI::HorizontalScroll::Template> items(4, [](engine::Transform& parent) -> engine::GameObject& {
        engine::GameObject& o = engine::GameObject::Create("item", &parent);
        o.AddComponent<engine::RectTransform>().SetSizeDelta({300, 300});
        return o;
    });
    scroll.ShowElements<engine::RectTransform>(items, 0);
    AskOk({{"op", "step"}, {"seconds", 0.5}});
    // A swipe to the left from item 0 brings later items to the centre, so the index must grow.
    AskOk({{"op", "drag"}, {"path", "UI/Screens/MainScreen/Carousel"}, {"dx", -400}});
    // Long enough for the row to stop gliding. The centred item must then lie within half a unit
    // of the slot's position, not between two slots.
    AskOk({{"op", "step"}, {"seconds", 3}});
    EXPECT_GT(scroll.IndexCenterElement(), 0);
    EXPECT_NEAR(scroll.CreatedElements[static_cast<size_t>(scroll.IndexCenterElement())]->transform().LocalPosition().x,
                scroll.offset.x, 0.5f)
        << "the row glides to rest on a slot";
}

TEST_F(DriverProtocolTest, QuitEndsTheSession) {
    EXPECT_FALSE(driver->Finished());
    AskOk({{"op", "quit"}});
    EXPECT_TRUE(driver->Finished());
    // Even `state`, which a paused game still answers, is refused after quitting. The refusal is
    // still a proper reply with "ok" in it, as Ask checks.
    EXPECT_EQ(Ask({{"op", "state"}})["ok"], false);
}

}  // namespace
}  // namespace stratum

namespace stratum {
namespace {

// Keyboard and controller play press the buttons they stand for, only as a
// touch could: not under a window, not while the UI fades.
TEST_F(DriverProtocolTest, KeysAndControllerButtonsPressTheButtonsTheyStandFor) {
    // These two send a new `state` request on each call, so they show the game as it is then, not
    // as it was when the test began.
    const auto screen = [this] { return AskOk({{"op", "state"}})["state"]["ui"]["screen"]; };
    const auto workers = [this] { return AskOk({{"op", "state"}})["state"]["upgrades"]["workers"]["level"].get<int>(); };
    AskOk({{"op", "step"}, {"seconds", 0.5}});
    ASSERT_EQ(screen(), "MainScreen");
    // The first worker is free: 3 buys it as a click on its button does.
    const int before = workers();
    AskOk({{"op", "key"}, {"key", "3"}});
    EXPECT_EQ(workers(), before + 1);
    // A new player's main screen has no upgrade button yet: U does nothing.
    engine::GameObject* upgradeButton = driver->world().Find("UI/Screens/MainScreen/buttonUpgradeWindow");
    ASSERT_NE(upgradeButton, nullptr);
    // Guarded because the button's state comes from the loaded scene. Either way it is active
    // before the loop below, which needs it for the upgrade keys.
    if (!upgradeButton->ActiveSelf()) {
        AskOk({{"op", "key"}, {"key", "U"}});
        AskOk({{"op", "step"}, {"seconds", 0.5}});
        EXPECT_EQ(screen(), "MainScreen");
        upgradeButton->SetActive(true);  // as it is shown once earned
    }
    // Two full round trips: U goes back with Escape, PadStart with PadB. Each ends on the main
    // screen, where the next one has to begin.
    for (const char* upgrades : {"U", "PadStart"}) {
        SCOPED_TRACE(upgrades);
        AskOk({{"op", "key"}, {"key", upgrades}});
        AskOk({{"op", "step"}, {"seconds", 0.5}});
        EXPECT_EQ(screen(), "UpgradeWindow");
        // The main screen's keys do nothing here; the back key returns.
        AskOk({{"op", "key"}, {"key", "W"}});
        // One side is made a std::string so that the characters are compared. Two char pointers
        // would be compared by address.
        AskOk({{"op", "key"}, {"key", upgrades == std::string("U") ? "Escape" : "PadB"}});
        AskOk({{"op", "step"}, {"seconds", 0.5}});
        EXPECT_EQ(screen(), "MainScreen");
    }
    // Mid-fade (the upgrade screen coming in) no key reaches a button.
    AskOk({{"op", "key"}, {"key", "U"}});
    // Sent with no step after the first U, so the upgrade screen is still fading in. If this press
    // got through, the screen after the fade could be another one.
    AskOk({{"op", "key"}, {"key", "U"}});
    AskOk({{"op", "step"}, {"seconds", 0.5}});
    EXPECT_EQ(screen(), "UpgradeWindow");
}

// A landscape screen asked for on the command line: taps are bounded by it,
// the keys lie at its bottom centre and a free tap lands on the pit.
TEST(DriverScreenTest, ALandscapeScreenIsPlayedByClicks) {
    // Uses its own driver and not the fixture's, because the screen's size is set in the options
    // when the driver is made.
    const GameAssets assets = test::LoadAssets(test::ShippedAssets());
    DriverOptions options;
    options.ephemeral = true;
    options.width = 1280;
    options.height = 720;
    Driver driver(assets, options);
    // Unlike AskOk it checks nothing, so each reply that matters is checked where it is used.
    const auto ask = [&driver](const json& request) { return driver.Handle(request.dump()); };
    ask({{"op", "step"}, {"seconds", 0.5}});
    // Only x is outside: 1300 is past the width of 1280, while y is valid. The error still names
    // both ranges.
    const json off = ask({{"op", "tap"}, {"x", 1300}, {"y", 100}});
    EXPECT_EQ(off["ok"], false);
    EXPECT_NE(off.value("error", "").find("0..1280 by 0..720"), std::string::npos) << off.dump();
    const json key = ask({{"op", "click"}, {"path", "MainScreen/buttonWorker"}});
    ASSERT_EQ(key["ok"], true) << key.dump();
    // The middle of the screen is at 640, so the button lies in the right half but well short of
    // the edge. y counts from the top, so more than 500 of 720 is near the bottom.
    EXPECT_GT(key["x"].get<double>(), 640.0);
    EXPECT_LT(key["x"].get<double>(), 1000.0);
    EXPECT_GT(key["y"].get<double>(), 500.0);
    const json tap = ask({{"op", "tap"}});
    ASSERT_EQ(tap["ok"], true) << tap.dump();
    // A tap without coordinates is placed by the driver, and null means that it met no widget
    // there.
    EXPECT_TRUE(tap["hit"].is_null());
}

}  // namespace
}  // namespace stratum
