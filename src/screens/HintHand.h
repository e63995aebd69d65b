// A pointing hand that bobs toward what it hints at, in real time, so it
// keeps moving while the game is paused or sped up.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

namespace stratum {

class HintHand : public engine::Component {
public:
    // Canvas units the hand travels toward its target and back.
    glm::vec2 direction{0.0f, -40.0f};
    // Bobs per real second.
    float rate = 1.2f;
    // Where it rests, in canvas units, while its parent is laid out wider
    // than tall (a landscape main screen); unset: where it was placed.
    std::optional<glm::vec2> landscapeRest;

    void Awake() override;
    void LateUpdate() override;

private:
    glm::vec2 rest{0.0f};
};

}  // namespace stratum
