// Sound and haptics in the real game, by clicks: the music starts with the
// main screen, buttons click, and the settings window's switches reach the
// audio and vibration managers (saved, and with vibration off no request
// reaches the vibrator plug-in); pausing the app cancels a vibration.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DriveProcess.h"
#include "E2eSupport.h"

namespace stratum::e2e {
namespace {

using nlohmann::json;

constexpr const char* Card = "UI/Windows/SettingsWindow/card/";

std::vector<std::string> Keys(const json& sounds) {
    std::vector<std::string> keys;
    for (const json& s : sounds.value("sounds", json::array())) keys.push_back(s.value("key", ""));
    return keys;
}

std::vector<std::string> Calls(const json& events) {
    std::vector<std::string> calls;
    for (const json& v : events.value("vibrations", json::array())) calls.push_back(v.value("method", ""));
    return calls;
}

int Pref(DriveProcess& drive, const std::string& suffix) {
    const json prefs = drive.Ask(json{{"op", "prefs"}}).value("prefs", json::object());
    for (const auto& [key, value] : prefs.items())
        if (key.ends_with(suffix)) return value.value("value", -1);
    return -1;
}

json Click(DriveProcess& drive, const std::string& path) {
    const json reply = drive.Ask(json{{"op", "click"}, {"path", path}});
    EXPECT_EQ(reply.value("interactable", false), true) << path << ": " << reply.dump();
    return reply;
}

TEST(SoundDriveTest, MusicButtonsAndTheSettingsSwitchesReachTheManagers) {
    ScratchDir dir("drive-sound");
    DriveProcess drive(dir, {"--ephemeral"});
    ASSERT_TRUE(drive.Started());
    drive.AskLine(R"({"op":"step","seconds":1})");
    const json first = drive.AskLine(R"({"op":"sounds"})");
    ASSERT_FALSE(first["sounds"].empty());
    EXPECT_EQ(first["sounds"][0]["key"], "music");
    EXPECT_EQ(first["sounds"][0]["loop"], true);
    EXPECT_EQ(first["sounds"][0]["group"], "Music/Master");

    Click(drive, "UI/Screens/MainScreen/buttonSettings");
    drive.AskLine(R"({"op":"step","seconds":1})");
    EXPECT_EQ(Keys(drive.AskLine(R"({"op":"sounds"})")), std::vector<std::string>{"TapButton"});
    drive.AskLine(R"({"op":"events"})");

    Click(drive, std::string(Card) + "buttonSound");
    Click(drive, std::string(Card) + "buttonMusic");
    EXPECT_EQ(Pref(drive, "Sound"), 0);
    EXPECT_EQ(Pref(drive, "Music"), 0);
    // Switched off, vibration reaches nothing, not even the pop that follows the switch.
    Click(drive, std::string(Card) + "buttonVibrate");
    EXPECT_EQ(Pref(drive, "Vibrate"), 0);
    EXPECT_TRUE(Calls(drive.AskLine(R"({"op":"events"})")).empty());
    // Back on: the pop, the plug-in initialised first.
    Click(drive, std::string(Card) + "buttonVibrate");
    EXPECT_EQ(Pref(drive, "Vibrate"), 1);
    const std::vector<std::string> on = Calls(drive.AskLine(R"({"op":"events"})"));
    ASSERT_FALSE(on.empty());
    EXPECT_EQ(on.front(), "Instance");
    EXPECT_EQ(on.back(), "VibrateOneShot");
    // Sound back on; every switch clicked.
    Click(drive, std::string(Card) + "buttonSound");
    EXPECT_EQ(Pref(drive, "Sound"), 1);
    EXPECT_EQ(Keys(drive.AskLine(R"({"op":"sounds"})")), std::vector<std::string>(5, "TapButton"));

    ASSERT_EQ(drive.AskLine(R"({"op":"pause"})").value("paused", false), true);
    EXPECT_EQ(Calls(drive.AskLine(R"({"op":"events"})")), std::vector<std::string>{"CancelVibration"});
}

}  // namespace
}  // namespace stratum::e2e
