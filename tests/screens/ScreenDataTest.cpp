// The main screen's and the screen manager's designer data: the shipped
// values, the field checks, and handing the values to the components.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/World.h"
#include "level/LevelDataLoader.h"
#include "screens/MainScreen.h"
#include "screens/ScreenData.h"
#include "support/TestAssets.h"
#include "ui/UIManager.h"

namespace stratum {
namespace {

// Every field, each with a value unlike its shipped one.
constexpr const char* kValid = R"({
  "screens": {
    "mainScreen": {"profitMultiplierValue": 4, "secondsBonusProfit": 200, "damageBonusValue": 2.5,
                   "secondsDamageBonus": 90, "speedBonusValue": 1.5, "secondsSpeedBonus": 80,
                   "secondsGiftDelay": 45, "timeShowingBonus": 1.5, "timeSwitchBonus": 3},
    "screenManager": {"timeNotification": 2, "timeAnimationScreen": 0.3, "timeAnimationWindow": 0.25,
                      "timeAnimationNotification": 0.15, "windowPressDelay": 0.45}
  }
})";

// Works on its own copy, so the caller's text stays as it was. Only the first match is changed,
// and an empty `to` cuts it out. When `from` is absent the failure is recorded but the text still
// comes back unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(ScreenDataTest, TheShippedDataHoldsTodaysValues) {
    // Reads the real game file from the shipped assets, so a change to a designer value there has
    // to be matched below.
    const auto loaded = ScreenData::Load(LevelDataLoader::GameFilePath(testing::ShippedAssetsDir()));
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
    const ScreenData& d = loaded.Value();
    EXPECT_EQ(d.profitMultiplierValue, 3.0f);
    EXPECT_EQ(d.secondsBonusProfit, 300);
    EXPECT_EQ(d.damageBonusValue, 2.0f);
    EXPECT_EQ(d.secondsDamageBonus, 120);
    EXPECT_EQ(d.speedBonusValue, 2.0f);
    EXPECT_EQ(d.secondsSpeedBonus, 120);
    EXPECT_EQ(d.secondsGiftDelay, 60);
    // An offer stays 5 s of every 8: long enough to read and press.
    EXPECT_EQ(d.timeShowingBonus, 5.0f);
    EXPECT_EQ(d.timeSwitchBonus, 8.0f);
    EXPECT_EQ(d.timeNotification, 1.0f);
    // Compared exactly, without a tolerance: 0.2 has no exact binary form, so this holds only
    // while the loaded value is rounded to the same float as the literal.
    EXPECT_EQ(d.timeAnimationScreen, 0.2f);
    EXPECT_EQ(d.timeAnimationWindow, 0.2f);
    EXPECT_EQ(d.timeAnimationNotification, 0.2f);
    EXPECT_EQ(d.windowPressDelay, 0.3f);
}

// Parses the sample text rather than the shipped file: as its values all differ from the shipped
// ones, a component still holding a shipped value shows up here.
TEST(ScreenDataTest, EveryValueReachesItsComponent) {
    const auto loaded = ScreenData::Parse(kValid, "game.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
    engine::World world;
    engine::GameObject& host = engine::GameObject::Create("Host");
    // Has to come before the components are added, while nothing on the object has had a chance to
    // start.
    host.SetActive(false);  // no start-up: only the fields are looked at
    auto& main = host.AddComponent<MainScreen>();
    auto& manager = host.AddComponent<Korvel::UI::UIManager>();
    // The overload is picked by the component's type: the `mainScreen` fields go to this one, the
    // five `screenManager` fields to the next.
    loaded.Value().Apply(main);
    loaded.Value().Apply(manager);
    EXPECT_EQ(main.profitMultiplierValue, 4.0f);
    EXPECT_EQ(main.secondsBonusProfit, 200);
    EXPECT_EQ(main.damageBonusValue, 2.5f);
    EXPECT_EQ(main.secondsDamageBonus, 90);
    EXPECT_EQ(main.speedBonusValue, 1.5f);
    EXPECT_EQ(main.secondsSpeedBonus, 80);
    EXPECT_EQ(main.secondsGiftDelay, 45);
    EXPECT_EQ(main.timeShowingBonus, 1.5f);
    EXPECT_EQ(main.timeSwitchBonus, 3.0f);
    EXPECT_EQ(manager.timeNotification, 2.0f);
    EXPECT_EQ(manager.timeAnimationScreen, 0.3f);
    EXPECT_EQ(manager.timeAnimationWindow, 0.25f);
    EXPECT_EQ(manager.timeAnimationNotification, 0.15f);
    EXPECT_EQ(manager.windowPressDelay, 0.45f);
}

// Each case makes one edit to the valid text, so the reported error can come from that edit alone.
TEST(ScreenDataTest, ABadFieldIsNamedWithItsRule) {
    struct Case {
        std::string from;
        std::string to;
        // The full dotted path from the root of the JSON, compared exactly.
        std::string field;
        // A fragment that the reported rule must contain, not its whole wording.
        std::string rule;
    };
    // The misspelt key also leaves `timeNotification` missing, yet the unknown key is the one
    // expected in the error. The removed field takes its comma along, which keeps the JSON well
    // formed. The last two cases step outside both ends of the press delay's range, 0 to 3.
    const Case cases[] = {
        {R"("profitMultiplierValue": 4)", R"("profitMultiplierValue": 0)", "screens.mainScreen.profitMultiplierValue",
         "at least 0.01"},
        {R"("secondsDamageBonus": 90)", R"("secondsDamageBonus": 0)", "screens.mainScreen.secondsDamageBonus",
         "at least 1"},
        {R"("secondsGiftDelay": 45)", R"("secondsGiftDelay": 1.5)", "screens.mainScreen.secondsGiftDelay",
         "whole number"},
        {R"("timeSwitchBonus": 3)", R"("timeSwitchBonus": 0)", "screens.mainScreen.timeSwitchBonus", "at least 0.05"},
        {R"("timeAnimationWindow": 0.25)", R"("timeAnimationWindow": 0)", "screens.screenManager.timeAnimationWindow",
         "at least 0.01"},
        {R"("timeNotification": 2)", R"("timeNotifcation": 2)", "screens.screenManager.timeNotifcation",
         "not a known field"},
        {R"("secondsSpeedBonus": 80,)", "", "screens.mainScreen.secondsSpeedBonus", "required"},
        {R"("windowPressDelay": 0.45)", R"("windowPressDelay": -0.1)", "screens.screenManager.windowPressDelay",
         "at least 0"},
        {R"("windowPressDelay": 0.45)", R"("windowPressDelay": 4)", "screens.screenManager.windowPressDelay",
         "at most 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // The path is only a label for the error, since the text itself is passed in. Had the
        // replacement found nothing, the text would still be valid and the next check would end
        // the test.
        const auto loaded = ScreenData::Parse(Replace(kValid, c.from, c.to), "assets/game.json");
        ASSERT_FALSE(loaded.Ok());
        EXPECT_EQ(loaded.Error().file, "assets/game.json");
        EXPECT_EQ(loaded.Error().field, c.field);
        EXPECT_NE(loaded.Error().rule.find(c.rule), std::string::npos) << loaded.Error().rule;
    }
    // With the whole section absent, the error names the section itself rather than the first
    // field inside it, and the unrelated `level` section is not what gets reported.
    const auto missing = ScreenData::Parse(R"({"level": {}})", "game.json");
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error().field, "screens");
}

}  // namespace
}  // namespace stratum
