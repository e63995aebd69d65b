/*
 * Keeps one process-wide pair of settings behind static accessors; a changed text scale advances
 * the layout epoch, while reduced motion is only stored.
 */
#include "engine/ui/UiPreferences.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct State {
    float textScale = 1.0f;
    bool reducedMotion = false;
};

State& Current() {
    static State state;
    // Subscribes once, on the first access; a reset before then would find only defaults.
    static const bool resetWithWorld = (World::OnReset().Subscribe([] {
        if (state.textScale != 1.0f) LayoutEpoch::Advance();
        state = State{};
    }), true);
    (void)resetWithWorld;
    return state;
}

}  // namespace

float UiPreferences::TextScale() { return Current().textScale; }

void UiPreferences::SetTextScale(float scale) {
    scale = std::clamp(scale, MinTextScale, MaxTextScale);
    // Compared after clamping, so asking for 5 at scale 2 changes nothing.
    if (scale == Current().textScale) return;
    Current().textScale = scale;
    LayoutEpoch::Advance();
}

bool UiPreferences::ReducedMotion() { return Current().reducedMotion; }

void UiPreferences::SetReducedMotion(bool reduced) { Current().reducedMotion = reduced; }

}  // namespace engine
