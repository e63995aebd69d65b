// The one owner of the engine's time scale: tap acceleration times the speed
// bonus, and 0 while the game is paused (the gallery pauses it).
#pragma once

#include "core/Singleton.h"
#include "economy/TapInput.h"
#include "engine/core/Ref.h"

namespace stratum {

class GameTimeManager : public Singleton<GameTimeManager> {
public:
    // Designer-set source of acceleration; may be absent (no acceleration).
    engine::Ref<TapInput> tapInput;

    // The scale the game wants; while paused, the scale resuming restores.
    // 0 until the first acceleration, speed-bonus change or pause sets it.
    float CurrentTimeScale() const { return currentTimeScale; }

    // Recomputes the wanted scale from the acceleration and the speed bonus's
    // value of this moment, and applies it unless the game is paused.
    void UpdateTimeScale();
    // Stops game time and the bonus countdown. Pausing again while paused
    // keeps the scale of before the first pause.
    void PauseGame();
    // Applies the wanted scale and restarts the bonus countdown. While the
    // game is not paused the scale is left alone.
    void ResumeGame();

    // Subscribes to the tap panel and the speed bonus, before any first frame
    // (the bonuses are restored on theirs and must find these subscribers).
    void Awake() override;

private:
    float currentTimeScale = 0.0f;
    bool isTap = false;
    bool isBonus = false;
};

}  // namespace stratum
