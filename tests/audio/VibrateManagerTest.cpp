// Vibration from the switch to the bridge: what reaches the plug-in, in
// which order, with which values; nothing at all while switched off; pause
// and failures; and the desktop bridge's rumble.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/DesktopVibratorBridge.h"
#include "audio/DeviceVibrateManager.h"
#include "audio/VibrationAndroid.h"
#include "audio/VibrationIOS.h"
#include "core/SaveManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

namespace Korvel::Vibrate {
namespace {

// Records each call as text; fails every call while `broken`.
class RecordingBridge : public VibratorBridge {
public:
    // A broken bridge answers nullopt before the line is recorded, so a failed call shows up in a
    // test only by its absence from `calls`.
    std::optional<bool> Call(const BridgeCall& call) override {
        if (broken) return std::nullopt;
        std::string line = call.method;
        if (call.method == "VibrateOneShot")
            line += " " + std::to_string(call.milliseconds) + " " + std::to_string(call.amplitude);
        // Times come before the slash and amplitudes after it, as in "VibratePattern 20 20 20 / 50
        // 50 50 repeat -1". Expected strings in the tests must keep this exact spacing.
        if (call.method == "VibratePattern") {
            for (int64_t ms : call.pattern) line += " " + std::to_string(ms);
            line += " /";
            for (int32_t a : call.amplitudes) line += " " + std::to_string(a);
            line += " repeat " + std::to_string(call.repeat);
        }
        calls.push_back(line);
        // HasVibrator is the one call answered with true. HasAmplitudeControl gets false, so a
        // mix-up of the two answers would be noticed.
        return call.method == "HasVibrator";
    }
    std::vector<std::string> calls;
    bool broken = false;
};

class FakeRumble : public engine::Rumble {
public:
    bool Play(float strength, uint32_t milliseconds) override {
        // Strength is a fraction of 255. Adding 0.5 before the cast rounds to the nearest integer:
        // 75 / 255 comes back as 75 even if the float product lands just below it.
        log.push_back("play " + std::to_string(static_cast<int>(strength * 255.0f + 0.5f)) + " " +
                      std::to_string(milliseconds));
        return true;
    }
    void Stop() override { log.push_back("stop"); }
    // The log is the test's own vector, because the rumble itself is handed over in a unique_ptr.
    // The vector must outlive the last call made on the rumble.
    std::vector<std::string>& log;
    explicit FakeRumble(std::vector<std::string>& l) : log(l) {}
};

using Calls = std::vector<std::string>;
// What the bridge receives ahead of the first request, in this order. Tests compare whole lists,
// so a repeated or missing step fails them.
const Calls kInit{"Instance", "Init", "HasVibrator", "HasAmplitudeControl"};

class VibrateManagerTest : public ::testing::Test {
protected:
    // The stored switch must be written before the scene loads, since the manager takes its state
    // from there. Without an argument the key stays unset, which exercises the default.
    void Load(std::optional<int> stored = std::nullopt) {
        if (stored) world.store().SetInt("TVibrate", *stored);
        VibrationAndroid::SetBridge(bridge);
        world.RegisterScene("Main", [this](engine::SceneSteps& steps) {
            // `manager` is set only when this step runs, so tests may use it after Load and not
            // before.
            steps.Add([this] {
                engine::GameObject::Create("SaveManager").AddComponent<Save::SaveManager>().nameProject = "T";
                manager = &engine::GameObject::Create("VibrateManager").AddComponent<DeviceVibrateManager>();
            });
        });
        world.LoadScene("Main");
        world.Step(1.0 / 60.0);
    }

    engine::World world;
    // Shared, so the test can still read `calls` after handing the bridge to VibrationAndroid.
    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
    // Not owned: the component belongs to its game object, and the pointer dangles once that
    // object is destroyed.
    DeviceVibrateManager* manager = nullptr;
};

TEST_F(VibrateManagerTest, ThePatternsReachThePlugInAfterOneInitialisation) {
    Load();
    EXPECT_TRUE(VibrateManager::IsVibrate()) << "on by default";
    VibrateManager::VibratePop();
    VibrateManager::VibratePeek();
    VibrateManager::VibrateNope();
    Calls expected = kInit;
    expected.insert(expected.end(),
                    {"VibrateOneShot 55 75", "VibrateOneShot 70 140", "VibratePattern 20 20 20 / 50 50 50 repeat -1"});
    EXPECT_EQ(bridge->calls, expected);
    EXPECT_TRUE(VibrationAndroid::HasVibrator());
    EXPECT_FALSE(VibrationAndroid::HasAmplitudeControl());
    EXPECT_FALSE(VibrationIOS::HasVibrator());
}

// The pause matters here: it would normally send CancelVibration, and with the switch off even
// that must not wake the bridge.
TEST_F(VibrateManagerTest, SwitchedOffNothingReachesTheBridgeNotEvenItsInitialisation) {
    Load(0);
    EXPECT_FALSE(VibrateManager::IsVibrate());
    VibrateManager::VibratePop();
    VibrateManager::VibratePeek();
    VibrateManager::VibrateNope();
    world.ApplicationPause(true);
    world.ApplicationPause(false);
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_FALSE(VibrationAndroid::Initialized());
}

// The stored number is compared with 1 rather than tested for non-zero, so 2 and -1 both mean off.
// No Step follows LoadScene: the switch is already settled when loading returns.
TEST(VibrateSwitchTest, OnlyAStoredOneCountsAsOn) {
    for (const auto& [stored, on] : std::map<int, bool>{{1, true}, {0, false}, {2, false}, {-1, false}}) {
        engine::World world;  // each its own game
        world.store().SetInt("TVibrate", stored);
        world.RegisterScene("Main", [](engine::SceneSteps& steps) {
            steps.Add([] {
                engine::GameObject::Create("SaveManager").AddComponent<Save::SaveManager>().nameProject = "T";
                engine::GameObject::Create("VibrateManager").AddComponent<DeviceVibrateManager>();
            });
        });
        world.LoadScene("Main");
        EXPECT_EQ(VibrateManager::IsVibrate(), on) << stored;
    }
}

// Nothing is stored at first, so the first change goes from the default, on, to a stored 0, and
// the second back to 1. The store is read straight after each change, without a Step between.
TEST_F(VibrateManagerTest, ChangeVibrateFlipsTheSwitchAndSavesIt) {
    Load();
    VibrateManager::ChangeVibrate();
    EXPECT_FALSE(VibrateManager::IsVibrate());
    EXPECT_EQ(world.store().GetInt("TVibrate"), 0);
    VibrateManager::VibratePop();  // what the settings window does next: no pop when switched off
    EXPECT_TRUE(bridge->calls.empty());
    VibrateManager::ChangeVibrate();
    EXPECT_EQ(world.store().GetInt("TVibrate"), 1);
    VibrateManager::VibratePop();
    // Only the last call is compared, because this is the first request to get through and the
    // initialisation calls precede it.
    EXPECT_EQ(bridge->calls.back(), "VibrateOneShot 55 75");
}

TEST_F(VibrateManagerTest, PausingCancelsUnlessToldNotTo) {
    Load();
    VibrateManager::VibratePeek();
    world.ApplicationPause(true);
    EXPECT_EQ(bridge->calls.back(), "CancelVibration");
    world.ApplicationPause(false);
    EXPECT_EQ(bridge->calls.back(), "CancelVibration") << "resuming sends nothing";
    manager->SetCancelOnPause(false);
    // With the list emptied, the full comparison below shows both that the pause sent no cancel
    // and that the initialisation did not run again.
    bridge->calls.clear();
    VibrateManager::VibratePeek();
    world.ApplicationPause(true);
    EXPECT_EQ(bridge->calls, Calls{"VibrateOneShot 70 140"});
    world.ApplicationPause(false);
    // Cancelling on destruction does not depend on SetCancelOnPause, which is still false here.
    // `manager` must not be used after this line.
    world.DestroyImmediate(manager->gameObject());
    EXPECT_EQ(bridge->calls.back(), "CancelVibration") << "destroying the manager cancels";
}

TEST_F(VibrateManagerTest, ABridgeThatFailsDropsTheRequestAndInitialisesLater) {
    Load();
    bridge->broken = true;
    // The failure already hits the initialisation, so the bridge stays uninitialised and the next
    // request starts again from "Instance".
    VibrateManager::VibratePop();
    EXPECT_FALSE(VibrationAndroid::Initialized());
    bridge->broken = false;
    VibrateManager::VibratePop();
    Calls expected = kInit;
    expected.push_back("VibrateOneShot 55 75");
    EXPECT_EQ(bridge->calls, expected) << "the failed pop is not sent late";
    EXPECT_TRUE(VibrationAndroid::Initialized());
}

TEST(DesktopVibratorBridgeTest, RecordsEveryCallAndDrivesTheRumble) {
    engine::World world;
    std::vector<std::string> rumble;
    auto bridge = std::make_shared<DesktopVibratorBridge>(std::make_unique<FakeRumble>(rumble));
    VibrationAndroid::SetBridge(bridge);
    VibrationAndroid::Vibrate(55, 75);
    VibrationAndroid::Vibrate({20, 20, 20}, {50, 50, 50}, -1);
    // A pattern becomes one rumble. Without repeat its length is the sum of the times, 20 + 20 +
    // 20 = 60 ms; with repeat 0 it is 65535 ms instead of 100 + 50 = 150. Strength is 50 for the
    // even pattern and 255 for this one.
    VibrationAndroid::Vibrate({100, 50}, {255, 30}, 0);
    VibrationAndroid::Cancel();
    EXPECT_TRUE(VibrationAndroid::HasVibrator());
    EXPECT_EQ(rumble, (std::vector<std::string>{"play 75 55", "play 50 60", "play 255 65535", "stop"}));
    std::vector<std::string> methods;
    // HasVibrator appears once in the list although the test also asked for it above: that query
    // was answered without another call to the bridge. Take also empties the record, as the second
    // Take shows.
    for (const BridgeCall& call : bridge->Take()) methods.push_back(call.method);
    EXPECT_EQ(methods, (std::vector<std::string>{"Instance", "Init", "HasVibrator", "HasAmplitudeControl",
                                                 "VibrateOneShot", "VibratePattern", "VibratePattern",
                                                 "CancelVibration"}));
    EXPECT_TRUE(bridge->Take().empty());
}

TEST(DesktopVibratorBridgeTest, WithoutAControllerItRecordsAndSaysNoVibrator) {
    engine::World world;
    auto bridge = std::make_shared<DesktopVibratorBridge>();
    VibrationAndroid::SetBridge(bridge);
    VibrationAndroid::Vibrate(70, 140);
    EXPECT_FALSE(VibrationAndroid::HasVibrator());
    // Four initialisation calls and the one shot. The lack of a vibrator does not keep the request
    // from being recorded.
    EXPECT_EQ(bridge->Take().size(), 5u);
}

}  // namespace
}  // namespace Korvel::Vibrate
