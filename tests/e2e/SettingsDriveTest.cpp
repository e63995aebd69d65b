// The settings a player expects, by clicks in the real game: the volume
// sliders under the mute switches, the text size, reduced motion and sound
// while hidden are listed by name, applied at once, saved, and in force again
// after a restart.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "DriveProcess.h"
#include "E2eSupport.h"
#include "support/StoredKeys.h"

namespace stratum::e2e {
namespace {

using nlohmann::json;
namespace StoredKey = stratum::testing::StoredKey;

constexpr const char* Card = "UI/Windows/SettingsWindow/card/";

json Settings(DriveProcess& drive) { return drive.Ask(json{{"op", "state"}})["state"]["settings"]; }

// The stored value under `key` (after the project prefix); no other key
// ends the same way.
json Pref(DriveProcess& drive, std::string_view key) {
    const json prefs = drive.Ask(json{{"op", "prefs"}}).value("prefs", json::object());
    for (const auto& [name, value] : prefs.items())
        if (name.ends_with(key)) return value.value("value", json());
    return nullptr;
}

void Click(DriveProcess& drive, const std::string& name) {
    const json reply = drive.Ask(json{{"op", "click"}, {"path", std::string(Card) + name}});
    ASSERT_EQ(reply.value("ok", false), true) << name << ": " << reply.dump();
}

// Which of the three ad offers the main screen shows now.
std::set<std::string> OffersShown(DriveProcess& drive) {
    std::set<std::string> shown;
    const json reply = drive.Ask(json{{"op", "list"}, {"path", "UI/Screens/MainScreen"}});
    for (const json& child : reply.value("children", json::array()))
        for (const char* offer : {"buttonDamageBonus", "buttonSpeedBonus", "buttonClock"})
            if (child.value("name", "") == offer && child.value("shown", false)) shown.insert(offer);
    return shown;
}

TEST(SettingsDriveTest, TheNewSettingsAreListedAppliedAtOnceAndSurviveARestart) {
    ScratchDir dir("drive-settings");
    const std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string(), "--seed", "3"};
    const std::set<std::string> allOffers{"buttonDamageBonus", "buttonSpeedBonus", "buttonClock"};
    json chosen;
    {
        DriveProcess drive(dir, args);
        ASSERT_TRUE(drive.Started());
        drive.AskLine(R"({"op":"step","seconds":1})");
        // A new player: full volume, 100 % text, motion on, sound pauses when hidden.
        const json fresh = Settings(drive);
        EXPECT_EQ(fresh["textScale"], 1.0);
        EXPECT_EQ(fresh["reducedMotion"], false);
        EXPECT_EQ(fresh["soundWhileHidden"], false);
        EXPECT_EQ(fresh["soundGain"], 1.0);
        // The offers rotate: none is up in the first pause.
        EXPECT_TRUE(OffersShown(drive).empty());

        ASSERT_EQ(drive.Ask(json{{"op", "click"}, {"path", "MainScreen/buttonSettings"}}).value("ok", false), true);
        drive.AskLine(R"({"op":"step","seconds":1})");
        std::set<std::string> listed;
        for (const json& c : drive.AskLine(R"({"op":"list"})").value("clickable", json::array()))
            if (c.value("in", "") == "window") listed.insert(c.value("name", ""));
        for (const char* name : {"sliderSoundVolume", "sliderMusicVolume", "buttonTextSize", "toggleReducedMotion",
                                 "toggleSoundWhileHidden", "buttonSound", "buttonMusic"})
            EXPECT_TRUE(listed.count(name)) << name;

        // A click at a slider's centre sets half volume: a quarter of the gain.
        Click(drive, "sliderSoundVolume");
        EXPECT_NEAR(Settings(drive)["soundGain"].get<double>(), 0.25, 1e-3);
        EXPECT_NEAR(Pref(drive, StoredKey::SoundVolume).get<double>(), 0.5, 1e-3);
        // The switch still mutes, at any volume, and gives the volume back.
        Click(drive, "buttonSound");
        EXPECT_EQ(Settings(drive)["soundGain"], 0.0);
        Click(drive, "buttonSound");
        EXPECT_NEAR(Settings(drive)["soundGain"].get<double>(), 0.25, 1e-3);
        // Dragged all the way left: silent music, the switch still on.
        const json drag = drive.Ask(json{{"op", "drag"}, {"path", std::string(Card) + "sliderMusicVolume"}, {"dx", -600}});
        ASSERT_EQ(drag.value("ok", false), true) << drag.dump();
        EXPECT_EQ(Settings(drive)["musicGain"], 0.0);
        EXPECT_EQ(Pref(drive, StoredKey::MusicVolume), 0.0);
        EXPECT_EQ(Pref(drive, StoredKey::Music), 1);

        Click(drive, "buttonTextSize");
        EXPECT_EQ(Settings(drive)["textScale"], 1.25);
        Click(drive, "buttonTextSize");
        EXPECT_EQ(Settings(drive)["textScale"], 1.5);
        EXPECT_EQ(Pref(drive, StoredKey::TextSize), 150);
        Click(drive, "toggleReducedMotion");
        Click(drive, "toggleSoundWhileHidden");
        EXPECT_EQ(Pref(drive, StoredKey::ReducedMotion), 1);
        EXPECT_EQ(Pref(drive, StoredKey::SoundWhileHidden), 1);
        chosen = Settings(drive);
        EXPECT_EQ(chosen["reducedMotion"], true);
        EXPECT_EQ(chosen["soundWhileHidden"], true);
        // At once: the offers stand still, all three, and stay.
        drive.AskLine(R"({"op":"step","seconds":0.1})");
        EXPECT_EQ(OffersShown(drive), allOffers);
        drive.AskLine(R"({"op":"step","seconds":5})");
        EXPECT_EQ(OffersShown(drive), allOffers);
        ASSERT_EQ(drive.AskLine(R"({"op":"quit"})").value("ok", false), true);
        EXPECT_EQ(drive.Wait(), std::optional<int>(0));
    }
    DriveProcess again(dir, args);
    ASSERT_TRUE(again.Started());
    again.AskLine(R"({"op":"step","seconds":1})");
    EXPECT_EQ(Settings(again), chosen);
    EXPECT_EQ(OffersShown(again), allOffers);
}

}  // namespace
}  // namespace stratum::e2e
