// A burst of confetti each time its object is shown: paper bits in the UI's
// accent colours fall and sway for a few real seconds. Cosmetic: drawn from
// the cosmetic random stream, and nothing at all where nobody watches.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace stratum {

class Confetti : public engine::Component {
public:
    static constexpr int Count = 48;
    // Real seconds a bit falls.
    static constexpr float FallTime = 2.6f;

    int Falling() const;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Bit {
        engine::Ref<engine::GameObject> object;
        float age = -1.0f;  // < 0: resting
        glm::vec2 at{0.0f}, velocity{0.0f};
        float sway = 0.0f, phase = 0.0f;
    };
    std::vector<Bit> bits_;
};

}  // namespace stratum
