// The scenery around the pit, built in code from the current level: the
// grass ring and earth walls, bedrock under the last row, the hut at the
// spawn point, the lift shaft at the stairs, fence posts, rocks and trees.
// Added to each placed environment copy; builds itself once the level is set.
#pragma once

#include "engine/scene/Component.h"

namespace stratum {

class EnvironmentDecor : public engine::Component {
public:
    void Start() override;
};

}  // namespace stratum
