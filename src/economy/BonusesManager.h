// The five timed bonuses of the game (profit, speed, damage, the clock and
// the lightning): the screens grant them here, they count down in real time
// while the game runs, and they survive a restart with the time they had
// left at the last save.
#pragma once

#include <string_view>

#include "core/Singleton.h"
#include "economy/Bonus.h"
#include "level/IBonusesManager.h"

namespace stratum {

class BonusesManager : public Singleton<BonusesManager>, public IBonusesManager {
public:
    static constexpr std::string_view KeyProfitMultiplier = "BonusProfitMultiplier";
    static constexpr std::string_view KeySpeed = "BonusSpeed";
    static constexpr std::string_view KeyDamage = "BonusDamage";
    static constexpr std::string_view KeyClock = "BonusClock";
    static constexpr std::string_view KeyLightning = "BonusLightning";

    // Multiplies each destroyed block's profit.
    Bonus bonusProfitMultiplier;
    // Multiplies the game's time scale.
    Bonus bonusSpeed;
    // Multiplies the diggers' damage.
    Bonus bonusDamage;
    // Matters by running: sleeping diggers wake by themselves.
    Bonus bonusClock;
    // Matters by running: a tap strikes lightning.
    Bonus bonusLightning;

    // Whether the bonuses count down; off while the game is paused, and the
    // bonuses keep their time left meanwhile.
    bool IsTimers() const { return isTimers; }
    void SetIsTimers(bool on) { isTimers = on; }

    // The grants; each saves all five bonuses at once.
    void ButtonAddTimeBonusProfitMultiplier(float value, int seconds);
    void ButtonAddTimeBonusSpeed(float value, int seconds);
    void ButtonAddTimeBonusDamage(float value, int seconds);
    void ButtonAddTimeBonusClock(int seconds);
    void ButtonAddTimeBonusLightning(int seconds);

    // All five under their keys, in the order profit, speed, damage, clock,
    // lightning.
    void SaveBonuses() const;
    void LoadBonuses();

    // What the level reads: the profit bonus's value, and how many clock
    // grants are queued (a new level shows its clock while any are).
    float ProfitBonusValue() const override { return bonusProfitMultiplier.Value(); }
    int ClockBonusCount() const override { return static_cast<int>(bonusClock.elements.size()); }

    // The real seconds the bonuses count down this frame.
    static float CountdownDelta();

    // On the first frame, after every start-up has subscribed, so the
    // restored bonuses' OnStart reaches them.
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    bool isTimers = true;
};

}  // namespace stratum
