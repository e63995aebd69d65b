// The screen shown when a level is dug out, with the button that builds the
// next level and goes back to the main screen.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace stratum {

class LevelGenerator;

class CompleteLevelScreen : public engine::Component {
public:
    engine::Ref<engine::Button> buttonNextLevel;
    // Found in the scene when not set.
    engine::Ref<LevelGenerator> levelGenerator;

    void Start() override;
    // "TapButton", the next level, then the main screen.
    void ButtonNextLevel();
};

}  // namespace stratum
