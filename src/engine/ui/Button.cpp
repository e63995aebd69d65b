/*
 * Works out a button's look from little state: a pressed flag and the real times of the last pop
 * and refusal. CurrentTint and CurrentEffect compute from these on each call, so nothing needs
 * ticking or resetting when an animation ends. Changes of state advance the DrawEpoch, and
 * Animating tells whether time alone still moves the look.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/DrawEpoch.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiPreferences.h"

namespace engine {

Ref<Button> Button::clicking_;

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

// Disabled wins over pressed: a button held while a group above switches off turns to disabledTint
// at once, though pressed_ stays set until release.
Color Button::CurrentTint() const {
    if (!IsInteractable()) return disabledTint;
    if (pressed_) return pressedTint;
    return {1, 1, 1, 1};
}

Button::Effect Button::CurrentEffect() const {
    Effect e;
    if (pressed_ && IsInteractable()) e.scale = PressedScale;
    // Half a sine wave, multiplied onto the pressed scale: 0.15 s into a pop the phase is 0.5 and
    // the factor 1.14, or about 1.07 while held.
    if (const double popped = PopPhase(); popped < 1.0)
        e.scale *= 1.0f + 0.14f * static_cast<float>(std::sin(popped * 3.14159265));
    if (const float t = RefusalProgress(); t < 1.0f) {
        // A few quick swings either way, dying out.
        if (!UiPreferences::ReducedMotion()) e.offset.x = 16.0f * (1.0f - t) * std::sin(t * 6.0f * 3.14159265f);
        e.flash = 1.0f - t;
    }
    return e;
}

void Button::Click() {
    if (!IsInteractable()) {
        // A fade's pass-through is no refusal; a button switched off is.
        if (!interactable && IsActiveAndEnabled()) Refuse();
        return;
    }
    // Handlers may click another button; restoring the outer one keeps Clicking() right for the
    // rest of the first handler.
    const Ref<Button> outer = clicking_;
    clicking_ = this;
    onClick.Invoke();
    clicking_ = outer;
}

void Button::OnPointerClick(const PointerEventData& data) {
    if (!CanvasGroup::TakesPressFrom(gameObject(), data.pressTime)) return;
    Click();
}

void Button::Pop() {
    poppedAt_ = Time::unscaledTime();
    DrawEpoch::Advance();  // the swell that follows is drawn as it runs
}

void Button::Refuse() {
    refusedAt_ = Time::unscaledTime();
    DrawEpoch::Advance();  // the shake that follows is drawn as it runs
}

void Button::SetPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    DrawEpoch::Advance();
}

bool Button::Refusing() const {
    return RefusalProgress() < 1.0f;
}

bool Button::Animating() const { return Refusing() || PopPhase() < 1.0; }

// A stamp later than the clock gives a negative phase, which counts as over.
double Button::PopPhase() const {
    const double popped = (Time::unscaledTime() - poppedAt_) / PopTime;
    return popped >= 0.0 ? popped : 1.0;
}

Button* Button::Clicking() {
    return clicking_.Get();
}

float Button::RefusalProgress() const {
    return static_cast<float>(std::clamp((Time::unscaledTime() - refusedAt_) / RefusalTime, 0.0, 1.0));
}

}  // namespace engine
