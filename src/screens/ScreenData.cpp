/*
 * Reads the main screen's offer values and the screen manager's timings from the "screens"
 * section, holds each number to a range, and copies the result into the two components. Load and
 * Parse differ only in where the text comes from; both pass a document to Read, which returns
 * either complete data or the document's errors. The Apply functions copy without checking, so the
 * ranges in Read are the one guard on values from the file.
 */
#include "screens/ScreenData.h"

#include "engine/data/DataDocument.h"
#include "engine/data/DataNode.h"
#include "screens/MainScreen.h"
#include "ui/UIManager.h"

namespace stratum {
namespace {

using engine::DataNode;
using engine::FloatRange;
using engine::IntRange;

// One day, 86400 seconds: the upper limit for the bonus lengths and for the wait between gifts.
constexpr int kMaxSeconds = 24 * 3600;
// A fade or a notification longer than this holds the whole UI still.
constexpr double kMaxAnimation = 5.0;
constexpr double kMaxNotification = 60.0;

// Reads straight through without stopping at a bad field. Problems gather in the document, so one
// run can report several of them.
engine::DataResult<ScreenData> Read(const engine::DataDocument& document) {
    ScreenData data;
    const DataNode root = document.Root();
    root.ExpectObject();
    const DataNode section = root.Field("screens");
    section.ExpectObject({"mainScreen", "screenManager"});

    const DataNode main = section.Field("mainScreen");
    main.ExpectObject({"profitMultiplierValue", "secondsBonusProfit", "damageBonusValue", "secondsDamageBonus",
                       "speedBonusValue", "secondsSpeedBonus", "secondsGiftDelay", "timeShowingBonus",
                       "timeSwitchBonus"});
    // A multiplier of 0 stops all profit, all damage or the whole game while it runs.
    const FloatRange multiplier = FloatRange::Between(0.01, 100.0);
    // Starts at 1, so neither a bonus nor the gift's wait can have a length of zero.
    const IntRange seconds = IntRange::Between(1, kMaxSeconds);
    data.profitMultiplierValue = main.GetFloat("profitMultiplierValue", multiplier);
    data.secondsBonusProfit = main.GetInt("secondsBonusProfit", seconds);
    data.damageBonusValue = main.GetFloat("damageBonusValue", multiplier);
    data.secondsDamageBonus = main.GetInt("secondsDamageBonus", seconds);
    data.speedBonusValue = main.GetFloat("speedBonusValue", multiplier);
    data.secondsSpeedBonus = main.GetInt("secondsSpeedBonus", seconds);
    data.secondsGiftDelay = main.GetInt("secondsGiftDelay", seconds);
    data.timeShowingBonus = main.GetFloat("timeShowingBonus", FloatRange::Between(0.05, 3600.0));
    // The rotation's pause must be above 0: a rotation of no length would
    // repeat without end within one frame.
    data.timeSwitchBonus = main.GetFloat("timeSwitchBonus", FloatRange::Between(0.05, 3600.0));

    const DataNode manager = section.Field("screenManager");
    manager.ExpectObject({"timeNotification", "timeAnimationScreen", "timeAnimationWindow",
                          "timeAnimationNotification", "windowPressDelay"});
    data.timeNotification = manager.GetFloat("timeNotification", FloatRange::Between(0.1, kMaxNotification));
    // Above 0: a fade's progress grows by frame time / duration.
    const FloatRange fade = FloatRange::Between(0.01, kMaxAnimation);
    // One range serves all three fades. At 0.2 seconds, a frame of 0.02 adds 0.1 to the progress,
    // so the fade takes ten frames.
    data.timeAnimationScreen = manager.GetFloat("timeAnimationScreen", fade);
    data.timeAnimationWindow = manager.GetFloat("timeAnimationWindow", fade);
    data.timeAnimationNotification = manager.GetFloat("timeAnimationNotification", fade);
    // Longer than a few seconds and a window would look frozen.
    data.windowPressDelay = manager.GetFloat("windowPressDelay", FloatRange::Between(0.0, 3.0));
    // The only check of the outcome, and it must stay after the last read: a field read below it
    // could fail unnoticed. Partly filled data is dropped here.
    if (document.Failed()) return document.Errors();
    return data;
}

}  // namespace

// Does not look at the document first; a file that could not be loaded has to show through Failed
// in Read.
engine::DataResult<ScreenData> ScreenData::Load(const std::filesystem::path& gameFile) {
    return Read(engine::DataDocument::Load(gameFile));
}

engine::DataResult<ScreenData> ScreenData::Parse(std::string_view text, const std::string& fileName) {
    return Read(engine::DataDocument::Parse(text, fileName));
}

// Plain copies, to be made before the screen starts up. A new field needs a line here as well as
// in Read, or the screen keeps its own default.
void ScreenData::Apply(MainScreen& screen) const {
    screen.profitMultiplierValue = profitMultiplierValue;
    screen.secondsBonusProfit = secondsBonusProfit;
    screen.damageBonusValue = damageBonusValue;
    screen.secondsDamageBonus = secondsDamageBonus;
    screen.speedBonusValue = speedBonusValue;
    screen.secondsSpeedBonus = secondsSpeedBonus;
    screen.secondsGiftDelay = secondsGiftDelay;
    screen.timeShowingBonus = timeShowingBonus;
    screen.timeSwitchBonus = timeSwitchBonus;
}

void ScreenData::Apply(Korvel::UI::UIManager& manager) const {
    manager.timeNotification = timeNotification;
    manager.timeAnimationScreen = timeAnimationScreen;
    manager.timeAnimationWindow = timeAnimationWindow;
    manager.timeAnimationNotification = timeAnimationNotification;
    manager.windowPressDelay = windowPressDelay;
}

}  // namespace stratum
