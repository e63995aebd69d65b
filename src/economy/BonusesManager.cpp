// Grants, the real-time countdown and the saving of the five bonuses.
#include "economy/BonusesManager.h"

#include "economy/GameTimeManager.h"
#include "engine/time/Time.h"

namespace stratum {

void BonusesManager::ButtonAddTimeBonusProfitMultiplier(float value, int seconds) {
    bonusProfitMultiplier.AddTimeBonus(value, static_cast<float>(seconds));
    SaveBonuses();
}

void BonusesManager::ButtonAddTimeBonusSpeed(float value, int seconds) {
    bonusSpeed.AddTimeBonus(value, static_cast<float>(seconds));
    SaveBonuses();
}

void BonusesManager::ButtonAddTimeBonusDamage(float value, int seconds) {
    bonusDamage.AddTimeBonus(value, static_cast<float>(seconds));
    SaveBonuses();
}

void BonusesManager::ButtonAddTimeBonusClock(int seconds) {
    bonusClock.AddTimeBonus(1.0f, static_cast<float>(seconds));
    SaveBonuses();
}

void BonusesManager::ButtonAddTimeBonusLightning(int seconds) {
    bonusLightning.AddTimeBonus(1.0f, static_cast<float>(seconds));
    SaveBonuses();
}

void BonusesManager::SaveBonuses() const {
    bonusProfitMultiplier.Save(KeyProfitMultiplier);
    bonusSpeed.Save(KeySpeed);
    bonusDamage.Save(KeyDamage);
    bonusClock.Save(KeyClock);
    bonusLightning.Save(KeyLightning);
}

void BonusesManager::LoadBonuses() {
    bonusProfitMultiplier.Load(KeyProfitMultiplier);
    bonusSpeed.Load(KeySpeed);
    bonusDamage.Load(KeyDamage);
    bonusClock.Load(KeyClock);
    bonusLightning.Load(KeyLightning);
}

float BonusesManager::CountdownDelta() {
    // The engine's scale is the game-time manager's scale while the game
    // runs, so dividing it out leaves the real length of the frame, whatever
    // tapping and the speed bonus do.
    const float scale = GameTimeManager::Instance().CurrentTimeScale();
    const float delta = scale != 0.0f ? engine::Time::deltaTime() / scale : engine::Time::unscaledDeltaTime();
    // A stall (say, the app held in the background) must not eat the bonuses.
    return delta > 1.0f ? engine::Time::deltaTime() : delta;
}

void BonusesManager::Start() { LoadBonuses(); }

void BonusesManager::Update() {
    if (!isTimers) return;
    const float delta = CountdownDelta();
    bonusProfitMultiplier.TakeTime(delta);
    bonusSpeed.TakeTime(delta);
    bonusDamage.TakeTime(delta);
    bonusClock.TakeTime(delta);
    bonusLightning.TakeTime(delta);
}

void BonusesManager::OnApplicationPause(bool paused) {
    if (paused) SaveBonuses();
}

void BonusesManager::OnApplicationQuit() { SaveBonuses(); }

}  // namespace stratum
