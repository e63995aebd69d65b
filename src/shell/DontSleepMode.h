// Keeps the screen awake while the game runs (the screen saver off on desktop).
#pragma once

#include "engine/scene/Component.h"

namespace stratum {

class DontSleepMode : public engine::Component {
public:
    void Start() override;
};

}  // namespace stratum
