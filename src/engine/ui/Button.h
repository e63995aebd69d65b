// A clickable widget: runs onClick when clicked while interactable, and tints
// its Graphic while pressed or disabled.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Button : public Component, public PointerHandler {
public:
    Event<> onClick;
    bool interactable = true;
    Color pressedTint{0.85f, 0.85f, 0.85f, 1.0f};
    Color disabledTint{0.62f, 0.62f, 0.62f, 0.8f};

    // Interactable here and in every CanvasGroup above.
    bool IsInteractable() const;
    bool Pressed() const { return pressed_; }
    // The tint the renderer multiplies into this object's graphic.
    Color CurrentTint() const;

    // The same as a pointer click: what the driver's "click" does.
    void Click();

    void OnPointerDown(const PointerEventData&) override { pressed_ = IsInteractable(); }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
    void OnPointerClick(const PointerEventData&) override { Click(); }
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
