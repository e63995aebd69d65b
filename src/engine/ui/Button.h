// A clickable widget: runs onClick when clicked while interactable. It looks
// pressed while held (a shade darker and a little smaller, with everything on
// it) and answers a refused press with a short shake (none with reduced
// motion) and a red flash: a click while it is not interactable, or a
// Refuse() from whoever turned the click down.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Drawn.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Button : public Component, public PointerHandler {
public:
    // Real seconds of a refusal's shake and flash.
    static constexpr double RefusalTime = 0.4;
    // The size of a pressed button, against its own.
    static constexpr float PressedScale = 0.94f;

    Button() { MarkDraws(); }

    Event<> onClick;
    Drawn<bool> interactable{true};
    Drawn<Color> pressedTint{Color{0.85f, 0.85f, 0.85f, 1.0f}};
    Drawn<Color> disabledTint{Color{0.62f, 0.62f, 0.62f, 0.8f}};
    Drawn<Color> refusedTint{Color{1.0f, 0.55f, 0.5f, 1.0f}};

    // Interactable here and in every CanvasGroup above.
    bool IsInteractable() const;
    bool Pressed() const { return pressed_; }
    // The tint the renderer multiplies into this object's graphic: pressed
    // or disabled.
    Color CurrentTint() const;
    // What a press or a refusal does on top: the button and everything on it
    // scaled about the button's centre, then moved (canvas units), and the
    // button's tint pulled toward refusedTint by `flash` (0..1).
    struct Effect {
        float scale = 1.0f;
        glm::vec2 offset{0.0f};
        float flash = 0.0f;
    };
    Effect CurrentEffect() const;

    // The same as a pointer click: what the driver's "click" does. A click
    // on a button switched off (not during a fade) is a refused press.
    void Click();
    // Shows that a press was turned down (the caller shows why).
    void Refuse();
    // A short swell that says the press did something (a purchase went through).
    void Pop();
    // Real seconds of the swell.
    static constexpr double PopTime = 0.3;
    bool Refusing() const;
    // Whether CurrentEffect moves with the clock now (a shake or a swell
    // under way): what is drawn of the button changes from frame to frame.
    bool Animating() const;
    // The button whose onClick is running, if any: a handler that turns the
    // click down deep inside (a purchase the money does not cover) finds
    // the button to shake here.
    static Button* Clicking();

    void OnPointerDown(const PointerEventData&) override { SetPressed(IsInteractable()); }
    void OnPointerUp(const PointerEventData&) override { SetPressed(false); }
    // A press that began before a group above took presses is dropped, with
    // no refusal: it was meant for whatever lay here before.
    void OnPointerClick(const PointerEventData& data) override;
    void OnDisable() override { SetPressed(false); }

private:
    void SetPressed(bool pressed);
    // 0 at the refusal, 1 once it is over.
    float RefusalProgress() const;
    // 0 at the pop, 1 and over once it is over (or before any).
    double PopPhase() const;

    bool pressed_ = false;
    double refusedAt_ = -1e9;
    double poppedAt_ = -1e9;
    static Ref<Button> clicking_;
};

}  // namespace engine
