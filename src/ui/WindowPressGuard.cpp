/*
 * Arm blocks presses by giving the window's canvas group an infinite start time, and Update swaps
 * in a finite one once the fade reaches full alpha.
 */
#include "ui/WindowPressGuard.h"

#include <algorithm>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace Korvel::UI {

namespace {

engine::CanvasGroup& GroupOf(engine::GameObject& window) {
    if (auto* group = window.GetComponent<engine::CanvasGroup>()) return *group;
    return window.AddComponent<engine::CanvasGroup>();
}

}  // namespace

void WindowPressGuard::Arm() {
    appearedAt_ = engine::Time::unscaledTime();
    waiting_ = true;
    GroupOf(gameObject()).pressesFrom = std::numeric_limits<double>::infinity();
}

bool WindowPressGuard::Ready() const {
    const auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    return !waiting_ && (!group || engine::Time::unscaledTime() >= group->pressesFrom);
}

void WindowPressGuard::Update() {
    if (!waiting_) return;
    engine::CanvasGroup& group = GroupOf(gameObject());
    // Still fading in: its buttons wait for the fade's end.
    if (group.alpha < 1.0f) return;
    waiting_ = false;
    // With the default 0.3, a window armed at 10.0 and opaque at 10.2 takes presses from 10.3;
    // opaque at 10.5, from 10.5.
    group.pressesFrom = std::max(engine::Time::unscaledTime(), appearedAt_ + static_cast<double>(minimumShownSeconds));
}

}  // namespace Korvel::UI
