// The lasting profit multiplier of the fresh starts taken, in the top bar
// ("x2.3 profit"), hidden until there is one. Read each frame from the
// upgrade manager, which applies it to every block's profit.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace stratum {

class MultiplierBadge : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    // Shown while the multiplier is above 1; the text's own object when not set.
    engine::Ref<engine::GameObject> target;

    void LateUpdate() override;

private:
    float shown_ = -1.0f;
};

}  // namespace stratum
