// The progression designer data: the shipped values, the field checks, and
// handing the values to the components.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "economy/BonusesManager.h"
#include "economy/ExpirienceManager.h"
#include "economy/ProgressionData.h"
#include "economy/TapInput.h"
#include "engine/scene/World.h"
#include "support/TestAssets.h"

namespace stratum {
namespace {

// Checks the progression section of the game's JSON along three paths. The shipped file is
// validated and loaded, and its numbers are compared with literals. A complete text is parsed and
// applied to three live components, which must then hold its values. The same text with one piece
// replaced is parsed again, and the error must name the field and the rule. The last two paths
// share kValid, so an edit there has to be matched both in the expected values and in the pieces
// to be replaced.
std::filesystem::path AssetsFolder() { return testing::ShippedAssetsDir(); }

// Every field, each with a value unlike its default.
constexpr const char* kValid = R"({
  "progression": {
    "expirience": {"expirienceForLevel": 150, "numberExpirienceLevels": 6, "multiplierAds": 2.5,
                   "multiplierCrystal": 4, "costCrystal": 7, "barDefault": "bar", "barMax": "barFull"},
    "tap": {"timeToClick": 0.25, "maxTimerValue": 0.75, "accelerateTimeMultiplier": 1.5},
    "bonuses": {"bonusProfitMultiplier": {"defaultValue": 1.1}, "bonusSpeed": {"defaultValue": 1.2},
                "bonusDamage": {"defaultValue": 1.3}, "bonusClock": {"defaultValue": 1.4},
                "bonusLightning": {"defaultValue": 1.5}}
  }
})";

// Changes the first occurrence only. When the piece is not found the expectation fails and the
// text comes back unchanged, so a case that no longer matches kValid is reported here and not just
// as a parse that succeeded. An ASSERT cannot be used, because it needs a function that returns
// void.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(ProgressionDataTest, TheShippedDataHoldsTheDesignersValues) {
    // Validate is given the folder and Load the file in it; nullopt means there is no error to
    // report.
    EXPECT_EQ(ProgressionData::Validate(AssetsFolder()), std::nullopt);
    const auto loaded = ProgressionData::Load(AssetsFolder() / "game.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
    const ProgressionData& data = loaded.Value();
    EXPECT_EQ(data.expirience.expirienceForLevel, 200);
    EXPECT_EQ(data.expirience.numberExpirienceLevels, 8);
    EXPECT_EQ(data.expirience.multiplierAds, 3.0f);
    EXPECT_EQ(data.expirience.multiplierCrystal, 5.0f);
    EXPECT_EQ(data.expirience.costCrystal, 5);
    EXPECT_EQ(data.tap.timeToClick, 0.2f);
    EXPECT_EQ(data.tap.maxTimerValue, 0.5f);
    EXPECT_EQ(data.tap.accelerateTimeMultiplier, 1.1f);
    EXPECT_EQ(data.bonuses.speed, 1.0f);
}

TEST(ProgressionDataTest, EveryValueReachesItsComponent) {
    const auto loaded = ProgressionData::Parse(kValid, "game.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().Message();
    engine::World world;
    ExpirienceManager& expirience = engine::GameObject::Create("E").AddComponent<ExpirienceManager>();
    TapInput& tap = engine::GameObject::Create("T").AddComponent<TapInput>();
    BonusesManager& bonuses = engine::GameObject::Create("B").AddComponent<BonusesManager>();
    // The component's type picks the overload. No frame is stepped afterwards, so the checks below
    // see what Apply wrote itself.
    loaded.Value().Apply(expirience);
    loaded.Value().Apply(tap);
    loaded.Value().Apply(bonuses);
    EXPECT_EQ(expirience.expirienceForLevel, 150);
    EXPECT_EQ(expirience.numberExpirienceLevels, 6);
    EXPECT_EQ(expirience.multiplierAds, 2.5f);
    EXPECT_EQ(expirience.multiplierCrystal, 4.0f);
    EXPECT_EQ(expirience.costCrystal, 7);
    EXPECT_EQ(expirience.barDefault, "bar");
    EXPECT_EQ(expirience.barMax, "barFull");
    EXPECT_EQ(tap.timeToClick, 0.25f);
    EXPECT_EQ(tap.maxTimerValue, 0.75f);
    EXPECT_EQ(tap.accelerateTimeMultiplier, 1.5f);
    // No bonus has been added, so Value() gives the default. The five defaults all differ, from
    // 1.1 to 1.5, so two swapped bonuses would show.
    EXPECT_EQ(bonuses.bonusProfitMultiplier.Value(), 1.1f);
    EXPECT_EQ(bonuses.bonusSpeed.Value(), 1.2f);
    EXPECT_EQ(bonuses.bonusDamage.Value(), 1.3f);
    EXPECT_EQ(bonuses.bonusClock.Value(), 1.4f);
    EXPECT_EQ(bonuses.bonusLightning.Value(), 1.5f);
}

TEST(ProgressionDataTest, ABadFieldIsNamedWithItsRule) {
    struct Case {
        std::string from;
        std::string to;
        // The full dotted path from the root of the JSON, compared exactly.
        std::string field;
        // Only a fragment of the rule's wording, looked for anywhere in the message.
        std::string rule;
    };
    // Each case breaks one thing in an otherwise valid text. The misspelt key is expected under
    // its misspelt name, not as a missing field. The bonusClock case removes the trailing comma
    // too, so the text stays valid JSON and the failure is about the field.
    const Case cases[] = {
        {R"("expirienceForLevel": 150)", R"("expirienceForLevel": 0)", "progression.expirience.expirienceForLevel",
         "at least 1"},
        {R"("numberExpirienceLevels": 6)", R"("numberExpirienceLevels": 5000)",
         "progression.expirience.numberExpirienceLevels", "1000"},
        {R"("multiplierAds": 2.5)", R"("multiplierAds": 0)", "progression.expirience.multiplierAds", "greater"},
        {R"("costCrystal": 7)", R"("costCrystal": -1)", "progression.expirience.costCrystal", "at least 0"},
        {R"("barMax": "barFull")", R"("barMax": "")", "progression.expirience.barMax", "sprite"},
        {R"("timeToClick": 0.25)", R"("timeToClick": -0.2)", "progression.tap.timeToClick", "greater"},
        {R"("accelerateTimeMultiplier": 1.5)", R"("accelerateTimeMulitplier": 1.5)",
         "progression.tap.accelerateTimeMulitplier", "not a known field"},
        {R"("bonusSpeed": {"defaultValue": 1.2})", R"("bonusSpeed": {"defaultValue": 0})",
         "progression.bonuses.bonusSpeed.defaultValue", "greater"},
        {R"("bonusClock": {"defaultValue": 1.4},)", "", "progression.bonuses.bonusClock", "required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // The file name is only a label here, since the text is passed in; the error has to carry
        // it back.
        const auto loaded = ProgressionData::Parse(Replace(kValid, c.from, c.to), "assets/game.json");
        ASSERT_FALSE(loaded.Ok());
        EXPECT_EQ(loaded.Error().file, "assets/game.json");
        EXPECT_EQ(loaded.Error().field, c.field);
        EXPECT_NE(loaded.Error().rule.find(c.rule), std::string::npos) << loaded.Error().rule;
    }
    // With the whole section absent the path is the section's name alone, with no field after it.
    const auto missing = ProgressionData::Parse(R"({"level": {}})", "game.json");
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error().field, "progression");
}

}  // namespace
}  // namespace stratum
