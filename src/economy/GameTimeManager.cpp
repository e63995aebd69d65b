// Combining tap acceleration, the speed bonus and pausing into the time scale.
#include "economy/GameTimeManager.h"

#include <functional>

#include "economy/BonusesManager.h"
#include "engine/time/Time.h"

namespace stratum {

void GameTimeManager::UpdateTimeScale() {
    currentTimeScale = 1.0f;
    float multiplier = 1.0f;
    if (isTap) {
        if (TapInput* tap = tapInput.Get()) multiplier = tap->accelerateTimeMultiplier;
        currentTimeScale = multiplier;
    }
    if (isBonus) currentTimeScale = multiplier * BonusesManager::Instance().bonusSpeed.Value();
    if (engine::Time::timeScale() != 0.0f) engine::Time::SetTimeScale(currentTimeScale);
}

void GameTimeManager::PauseGame() {
    if (engine::Time::timeScale() == 0.0f) return;
    currentTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    BonusesManager::Instance().SetIsTimers(false);
}

void GameTimeManager::ResumeGame() {
    // Not paused: the engine already runs at the wanted scale, except before
    // anything has set one, when applying the initial 0 would freeze the game.
    if (engine::Time::timeScale() == 0.0f) engine::Time::SetTimeScale(currentTimeScale);
    if (BonusesManager::HasInstance()) BonusesManager::Instance().SetIsTimers(true);
}

void GameTimeManager::Awake() {
    // The tap panel and the bonuses may outlive this manager: every handler
    // checks that it is still there.
    const engine::Ref<GameTimeManager> self = this;
    const auto handler = [self](void (*change)(GameTimeManager&)) {
        return [self, change] {
            if (GameTimeManager* manager = self.Get()) {
                change(*manager);
                manager->UpdateTimeScale();
            }
        };
    };
    if (TapInput* tap = tapInput.Get()) {
        tap->OnStartAcceleration().Subscribe(handler([](GameTimeManager& m) { m.isTap = true; }));
        tap->OnFinishAcceleration().Subscribe(handler([](GameTimeManager& m) { m.isTap = false; }));
    }
    Bonus& speed = BonusesManager::Instance().bonusSpeed;
    speed.OnStart().Subscribe(handler([](GameTimeManager& m) { m.isBonus = true; }));
    speed.OnFinish().Subscribe(handler([](GameTimeManager& m) { m.isBonus = false; }));
}

}  // namespace stratum
