// Reading and checking the progression designer data.
#include "economy/ProgressionData.h"

#include "economy/BonusesManager.h"
#include "economy/ExpirienceManager.h"
#include "economy/TapInput.h"
#include "engine/data/DataDocument.h"
#include "engine/data/DataNode.h"

namespace stratum {
namespace {

using engine::DataNode;
using engine::FloatRange;
using engine::IntRange;

// Checks only that a name is given, not that such a sprite exists. The Failed test keeps a node
// that could not be read as a string from getting a second, misleading error about being empty.
std::string ReadSpriteName(const DataNode& node) {
    std::string name = node.AsString();
    if (!node.Failed() && name.empty()) node.Fail("must name a sprite");
    return name;
}

// Reads on after a bad field, as failures gather in the document and are looked at only at the end
// of Read.
ExpirienceData ReadExpirience(const DataNode& node) {
    ExpirienceData data;
    node.ExpectObject({"expirienceForLevel", "numberExpirienceLevels", "multiplierAds", "multiplierCrystal",
                       "costCrystal", "barDefault", "barMax"});
    data.expirienceForLevel = node.GetInt("expirienceForLevel", IntRange::AtLeast(1));
    // The upper bound is the class's own constant, so the limit is changed there and not here.
    data.numberExpirienceLevels =
        node.GetInt("numberExpirienceLevels", IntRange::Between(1, ProgressionData::MaxExpirienceLevels));
    data.multiplierAds = node.GetFloat("multiplierAds", FloatRange::Above(0.0));
    data.multiplierCrystal = node.GetFloat("multiplierCrystal", FloatRange::Above(0.0));
    // Unlike the multipliers above, 0 is accepted here.
    data.costCrystal = node.GetInt("costCrystal", IntRange::AtLeast(0));
    data.barDefault = ReadSpriteName(node.Field("barDefault"));
    data.barMax = ReadSpriteName(node.Field("barMax"));
    return data;
}

TapData ReadTap(const DataNode& node) {
    TapData data;
    node.ExpectObject({"timeToClick", "maxTimerValue", "accelerateTimeMultiplier"});
    data.timeToClick = node.GetFloat("timeToClick", FloatRange::Above(0.0));
    data.maxTimerValue = node.GetFloat("maxTimerValue", FloatRange::Above(0.0));
    // GameTimeManager uses this as the time scale during a tap. A 0 would look like a pause to it:
    // UpdateTimeScale leaves a scale of 0 alone, so even letting go of the tap would not start
    // time again. Values between 0 and 1 are accepted and slow the game down.
    data.accelerateTimeMultiplier = node.GetFloat("accelerateTimeMultiplier", FloatRange::Above(0.0));
    return data;
}

// Each bonus is an object with the single field "defaultValue", not a bare number, so the key
// leads to a node that is checked in its own right.
float ReadDefaultValue(const DataNode& bonuses, std::string_view key) {
    const DataNode bonus = bonuses.Field(key);
    bonus.ExpectObject({"defaultValue"});
    // A value of 0 would stop all profit, all damage or the whole game.
    return bonus.GetFloat("defaultValue", FloatRange::Above(0.0));
}

// The keys are spelled like the BonusesManager members that Apply fills, so a new bonus needs its
// key in this list, a read below, a BonusDefaults field and a line in Apply.
BonusDefaults ReadBonuses(const DataNode& node) {
    BonusDefaults data;
    node.ExpectObject({"bonusProfitMultiplier", "bonusSpeed", "bonusDamage", "bonusClock", "bonusLightning"});
    data.profitMultiplier = ReadDefaultValue(node, "bonusProfitMultiplier");
    data.speed = ReadDefaultValue(node, "bonusSpeed");
    data.damage = ReadDefaultValue(node, "bonusDamage");
    data.clock = ReadDefaultValue(node, "bonusClock");
    data.lightning = ReadDefaultValue(node, "bonusLightning");
    return data;
}

engine::DataResult<ProgressionData> Read(const engine::DataDocument& document) {
    ProgressionData data;
    const DataNode root = document.Root();
    root.ExpectObject();
    // Taken without asking Has first, unlike the sections of LongGameData: there is no branch here
    // that falls back to defaults.
    const DataNode section = root.Field("progression");
    section.ExpectObject({"expirience", "tap", "bonuses"});
    data.expirience = ReadExpirience(section.Field("expirience"));
    data.tap = ReadTap(section.Field("tap"));
    data.bonuses = ReadBonuses(section.Field("bonuses"));
    // Has to stay after the last read, or failures in later sections would go unnoticed and the
    // data would be returned as good.
    if (document.Failed()) return document.Errors();
    return data;
}

}  // namespace

engine::DataResult<ProgressionData> ProgressionData::Load(const std::filesystem::path& gameFile) {
    return Read(engine::DataDocument::Load(gameFile));
}

engine::DataResult<ProgressionData> ProgressionData::Parse(std::string_view text, const std::string& fileName) {
    return Read(engine::DataDocument::Parse(text, fileName));
}

// Runs the full Load and drops the values, so it applies the same rules as start-up loading. No
// value means the progression section passed; the other sections of game.json are not looked at.
std::optional<engine::DataError> ProgressionData::Validate(const std::filesystem::path& assetsDir) {
    const engine::DataResult<ProgressionData> data = Load(assetsDir / "game.json");
    if (data) return std::nullopt;
    return data.Error();
}

// Copies the designer values only and leaves the player's level and experience alone. The ranges
// were checked in Read, so data filled in by hand gets no check here.
void ProgressionData::Apply(ExpirienceManager& manager) const {
    manager.expirienceForLevel = expirience.expirienceForLevel;
    manager.numberExpirienceLevels = expirience.numberExpirienceLevels;
    manager.multiplierAds = expirience.multiplierAds;
    manager.multiplierCrystal = expirience.multiplierCrystal;
    manager.costCrystal = expirience.costCrystal;
    manager.barDefault = expirience.barDefault;
    manager.barMax = expirience.barMax;
}

void ProgressionData::Apply(TapInput& tapInput) const {
    tapInput.timeToClick = tap.timeToClick;
    tapInput.maxTimerValue = tap.maxTimerValue;
    // GameTimeManager reads this anew in each UpdateTimeScale during a tap, so a later change
    // shows at the next recomputation, not at once.
    tapInput.accelerateTimeMultiplier = tap.accelerateTimeMultiplier;
}

// Sets just the default of each bonus; starting or stopping one is not done here.
void ProgressionData::Apply(BonusesManager& manager) const {
    manager.bonusProfitMultiplier.defaultValue = bonuses.profitMultiplier;
    manager.bonusSpeed.defaultValue = bonuses.speed;
    manager.bonusDamage.defaultValue = bonuses.damage;
    manager.bonusClock.defaultValue = bonuses.clock;
    manager.bonusLightning.defaultValue = bonuses.lightning;
}

}  // namespace stratum
