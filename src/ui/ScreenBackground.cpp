/*
 * Hands a screen's stored sprite name and tint to another object's Image, overwriting what that
 * Image had.
 */
#include "ui/ScreenBackground.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace Korvel::UI {

void ScreenBackground::SetBackground(engine::GameObject& background) const {
    auto* image = background.GetComponent<engine::Image>();
    if (!image) return;
    image->sprite = sprite;
    image->color = color;
}

}  // namespace Korvel::UI
