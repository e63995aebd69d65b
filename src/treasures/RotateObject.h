// Turns its object (an exhibit) about the world vertical by the gallery
// panel's drag: -speedRotate x InputX degrees a frame. Let go, it keeps
// turning and slows down, in real time, so it turns while the game is paused
// (not with reduced motion: it stops where the drag left it).
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace stratum {

class InputPanel;

class RotateObject : public engine::Component {
public:
    // Degrees per unit of InputX (one screen width of drag).
    float speedRotate = 1.0f;
    engine::Ref<InputPanel> inputPanel;
    // Real seconds for the coasting turn to lose most of its speed.
    float coastTime = 0.6f;

    void Update() override;
    // Degrees per real second the exhibit still turns after a drag.
    float CoastSpeed() const { return coastSpeed; }

private:
    float coastSpeed = 0.0f;
};

}  // namespace stratum
