/*
 * Starts the next scene's load one frame after this one begins, then copies the load's progress
 * into the text and the bar once a frame until it is done.
 */
#include "shell/StartLoadingScreen.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/scene/World.h"
#include "engine/time/Routine.h"

namespace stratum {

void StartLoadingScreen::Start() {
    currentValueProgress = 0.0f;
    StartRoutine(Load());
}

std::string StartLoadingScreen::ProgressText(float value) {
    // The cast cuts off the fraction: 0.456 reads 45%.
    return fmt::format("LOADING {}%", static_cast<int>(value * 100.0f));
}

float StartLoadingScreen::Climb(float current, float target) {
    // Landing on the target when it is near prevents swinging around it: from 0.25 to 0.5 the
    // values are 0.35, 0.45, 0.5.
    if (std::abs(target - current) < MaxStep) return target;
    return current + (target > current ? MaxStep : -MaxStep);
}

engine::Routine StartLoadingScreen::Load() {
    co_await engine::NextFrame();
    // The new scene replaces this one (and ends this routine) once it is built.
    operation_ = engine::World::Current().LoadSceneAsync(nextSceneName);
    while (!operation_->isDone) {
        targetValueProgress = operation_->progress;
        currentValueProgress = Climb(currentValueProgress, targetValueProgress);
        if (progress) progress->text = ProgressText(currentValueProgress);
        if (bar) bar->fillAmount = currentValueProgress;
        co_await engine::NextFrame();
    }
}

}  // namespace stratum
