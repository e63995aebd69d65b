// Experience: one point per destroyed block, a level every
// expirienceForLevel points up to numberExpirienceLevels, and at each new
// level the level-up window, whose money reward grows with the square of the
// level and can be taken as it is, multiplied for a rewarded ad, or
// multiplied for crystals.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/Number.h"
#include "core/Singleton.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/IExpirienceManager.h"

namespace stratum {

class LevelGenerator;

class ExpirienceManager : public Singleton<ExpirienceManager>, public IExpirienceManager {
public:
    static constexpr std::string_view CurrentExpirienceKey = "CurrentExpirience";
    static constexpr std::string_view LevelKey = "ExpirienceLevel";
    // The level whose reward the level-up window has not paid yet; absent
    // when nothing is owed (and in saves from before it was kept).
    static constexpr std::string_view UnpaidLevelKey = "ExpirienceUnpaidLevel";
    // Points the developer shortcut (the keyboard key P) adds at once.
    static constexpr int DeveloperShortcutPoints = 50;

    // Designer values.
    int expirienceForLevel = 200;      // points per level
    int numberExpirienceLevels = 8;    // the highest level: full bar, "max"
    float multiplierAds = 3.0f;        // reward factor for a rewarded ad
    float multiplierCrystal = 5.0f;    // reward factor for crystals
    int costCrystal = 5;               // crystals the crystal reward costs
    std::string barDefault;            // bar sprite below the highest level
    std::string barMax;                // bar sprite at the highest level
    // The progress bar (a filled image) and the level label ("lvl N" or
    // "max"); either may be absent.
    engine::Ref<engine::Image> expirienceBar;
    engine::Ref<engine::Text> expirienceLevelText;
    // The level-up window; may be absent (no window opens).
    engine::Ref<engine::GameObject> expirienceWindow;

    // The screen manager's window stack, plugged in by the composition root
    // (show a window without a money view; close this window, never another
    // that may lie over it). Either left empty, the window object is
    // activated or deactivated directly.
    std::function<void(engine::GameObject& window)> showWindow;
    std::function<void(engine::GameObject& window)> hideWindow;

    // Points toward the next level. Writing saves it and sets the bar's fill
    // (full from the highest level on).
    int CurrentExpirience() const { return currentExpirience; }
    void SetCurrentExpirience(int value) override;
    // The level, from 0. Writing saves it and sets the label and the bar's
    // sprite; the fill is left as it is. A reward still owed moves with it:
    // the open window pays the level in force.
    int Level() const { return level; }
    void SetLevel(int value) override;
    // Whether the level-up window's reward is owed (opened, not yet paid).
    bool RewardUnpaid() const { return unpaidLevel >= 0; }

    // One point; at a new level the window opens, then the level rises and
    // the points start again from 0, and the reward is recorded as owed, on
    // disk with the raised level before the call returns. From the highest
    // level on the points only grow.
    void AddExpirience();
    // Opens the level-up window (with its sound) unless it is already up.
    void OpenWindow();
    // The base reward of the current level: the level's
    // coefficientExpirienceMoney x (level + 1)^2; 0 with no level built.
    Number GetRewardMoney() const;
    // Pays the base reward x multiplier into money, clears the owed record
    // (both on disk at once) and closes the level-up window.
    void GetReward(float multiplier);
    // The window's close button: the base reward.
    void GetRewardClose();
    // The window's ad button: pays multiplierAds once the ad's reward is
    // earned; otherwise nothing happens and the window stays up.
    void GetRewardAds();
    // The window's crystal button: takes costCrystal crystals and pays
    // multiplierCrystal; refused, the window stays up.
    void GetRewardCrystal();
    // Back to level 0 with no points.
    void Clear();
    // The developer shortcut: DeveloperShortcutPoints points in a row.
    void DeveloperShortcut();

    // Reads the saved points, then the saved level, then the owed reward,
    // before any first frame.
    void Awake() override;
    // Starts counting the level generator's destroyed blocks, and offers
    // again a reward left owed by a game that ended before it was paid.
    void Start() override;
    // The developer shortcut, in the frame the keyboard key P goes down,
    // when developerKeys is set (phones have no such key).
    void Update() override;
    // Set by developer runs (the window with --developer, the driver): the
    // player's game has no shortcut to levels and their rewards.
    bool developerKeys = false;

private:
    // The scene's level generator, or nullptr; never makes one.
    static LevelGenerator* FindLevelGenerator();
    void SetFill(float fill);
    void ShowWindow(engine::GameObject& window);
    void HideWindow();
    // Records the reward of the current level as owed, or clears the record
    // (-1); saves the key.
    void SetUnpaidLevel(int value);
    // Shows the window again for a saved owed reward of the saved level;
    // drops a record that belongs to another level.
    void OfferUnpaidReward();

    int currentExpirience = 0;
    int level = 0;
    int unpaidLevel = -1;  // the level whose reward is owed, or -1
};

}  // namespace stratum
