/*
 * Derives whether a button takes input, and from that its tint and whether a click runs onClick.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

Color Button::CurrentTint() const {
    // Tested before pressed_, so a button disabled while held shows the disabled tint.
    if (!IsInteractable()) return disabledTint;
    if (pressed_) return pressedTint;
    return {1, 1, 1, 1};
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
