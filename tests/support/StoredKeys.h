// The names players' progress is stored under (before the project prefix),
// spelt out once. Tests write and read saved keys through this table, never
// through the game's own constants: a misspelt constant then fails a test
// instead of quietly moving every player's save to a new key.
#pragma once

#include <string_view>

namespace stratum::testing::StoredKey {

inline constexpr std::string_view IndexCurrentLevel = "indexCurrentLevel";
inline constexpr std::string_view IndexLastStoryLevel = "indexLastStoryLevel";
// The endless round being played, from 1.
inline constexpr std::string_view Stratum = "Stratum";

inline constexpr std::string_view CurrentProfitLevel = "CurrentProfitLevel";
inline constexpr std::string_view CurrentSpeedLevel = "CurrentSpeedLevel";
inline constexpr std::string_view CountWorkers = "CountWorkers";
inline constexpr std::string_view CurrentDamageLevel = "CurrentDamageLevel";
inline constexpr std::string_view CurrentStaminaLevel = "CurrentStaminaLevel";
inline constexpr std::string_view CurrentCriticalChanceLevel = "CurrentCriticalChanceLevel";

inline constexpr std::string_view MoneyMainPart = "MoneyMainPart";
inline constexpr std::string_view MoneyPowerPart = "MoneyPowerPart";
inline constexpr std::string_view CrystalMainPart = "CrystalMainPart";
inline constexpr std::string_view CrystalPowerPart = "CrystalPowerPart";

inline constexpr std::string_view CurrentExpirience = "CurrentExpirience";
inline constexpr std::string_view ExpirienceLevel = "ExpirienceLevel";
// The experience level whose level-up reward is still owed; absent when none is.
inline constexpr std::string_view ExpirienceUnpaidLevel = "ExpirienceUnpaidLevel";

inline constexpr std::string_view BonusProfitMultiplier = "BonusProfitMultiplier";
inline constexpr std::string_view BonusSpeed = "BonusSpeed";
inline constexpr std::string_view BonusDamage = "BonusDamage";
inline constexpr std::string_view BonusClock = "BonusClock";
inline constexpr std::string_view BonusLightning = "BonusLightning";

// The wall clock (UTC seconds since the epoch, as decimal text) at the last
// pause, quit or payout: where the time away is counted from.
inline constexpr std::string_view AwayWallClock = "AwayWallClock";

// The fresh starts taken: the lasting profit multiplier (float, 1 when
// absent), how many, and the money earned in the run since the last one.
inline constexpr std::string_view FreshStartMultiplier = "FreshStartMultiplier";
inline constexpr std::string_view FreshStartPoints = "FreshStartPoints";
inline constexpr std::string_view FreshStartCount = "FreshStartCount";
inline constexpr std::string_view RunEarnedMainPart = "RunEarnedMainPart";
inline constexpr std::string_view RunEarnedPowerPart = "RunEarnedPowerPart";

// The money sinks: recent purchases of each offer (floats, falling back in
// play time) and the money earned per real second they are priced on.
inline constexpr std::string_view SinkBombsCount = "SinkBombsCount";
inline constexpr std::string_view SinkStormCount = "SinkStormCount";
inline constexpr std::string_view SinkSpeedCount = "SinkSpeedCount";
inline constexpr std::string_view SinkDamageCount = "SinkDamageCount";
inline constexpr std::string_view SinkIncomeMainPart = "SinkIncomeMainPart";
inline constexpr std::string_view SinkIncomePowerPart = "SinkIncomePowerPart";

inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view Music = "Music";
// 1: sound and music go on while the window is hidden; 0 or absent: they pause.
inline constexpr std::string_view SoundWhileHidden = "SoundWhileHidden";
inline constexpr std::string_view Shadow = "Shadow";  // 1 on, 0 off; absent is on
// Floats 0..1, absent is 1: the volume heard while the switch is on.
inline constexpr std::string_view SoundVolume = "SoundVolume";
inline constexpr std::string_view MusicVolume = "MusicVolume";
// Percent: 100, 125 or 150; absent (or anything else) is 100.
inline constexpr std::string_view TextSize = "TextSize";
// 1: no shake, coasting or rotating offers; absent is off.
inline constexpr std::string_view ReducedMotion = "ReducedMotion";

// Real seconds played, toward the first interstitial.
inline constexpr std::string_view PlaySeconds = "PlaySeconds";

// What the level being played has come to, for its complete card.
inline constexpr std::string_view LevelSeconds = "LevelSeconds";
inline constexpr std::string_view LevelBlocks = "LevelBlocks";
inline constexpr std::string_view LevelEarnedMainPart = "LevelEarnedMainPart";
inline constexpr std::string_view LevelEarnedPowerPart = "LevelEarnedPowerPart";
inline constexpr std::string_view LevelDone = "LevelDone";

}  // namespace stratum::testing::StoredKey
